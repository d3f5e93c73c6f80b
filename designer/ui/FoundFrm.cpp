/*
 * A separate top-level window for finding questions and resources. Typing a phrase, or choosing
 * "Find all unused resources", sets the search tag to WAIT, restarts a one-second timer and hides
 * the results grid. Clearing the phrase stops the timer and shows the grid again. The timer's
 * searchTick does nothing and found_ is never raised above 0, so a click on a row records nothing
 * and a double click opens nothing. resizeEvent sets the resize tag to STARTED the first time and
 * to WAIT after that.
 */
#include "designer/ui/FoundFrm.h"

#include "platform/ui/Forms.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qz {

namespace {
// The search waits this long after the last edit or option click.
constexpr int kSearchDelayMs = 1000;
}

// Qt::Window makes this a top-level window even though it has a parent.
FoundFrm::FoundFrm(QWidget* parent) : QWidget(parent, Qt::Window) {
  loadForm(*this, QStringLiteral("FoundFrm"));
  setWindowTitle(QStringLiteral("Find Questions and Resources"));
  phrase_ = new QLineEdit(this);
  phrase_->setAccessibleName(QStringLiteral("Search phrase"));
  description_ = new QRadioButton(QStringLiteral("Description"), this);
  unused_ = new QRadioButton(QStringLiteral("Find all unused resources"), this);
  description_->setChecked(true);
  searchTimer_ = new QTimer(this);
  searchTimer_->setInterval(kSearchDelayMs);
  connect(searchTimer_, &QTimer::timeout, this, &FoundFrm::searchTick);
  // One cell with both headers hidden; the stretched last section lets the single column fill the
  // grid's width.
  results_ = new QTableWidget(1, 1, this);
  results_->setAccessibleName(QStringLiteral("Results"));
  results_->horizontalHeader()->hide();
  results_->verticalHeader()->hide();
  results_->horizontalHeader()->setStretchLastSection(true);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(phrase_);
  layout->addWidget(description_);
  layout->addWidget(unused_);
  layout->addWidget(results_, 1);
  // textEdited fires only for user edits, so setting the text from code does not start a search.
  connect(phrase_, &QLineEdit::textEdited, this, &FoundFrm::phraseChanged);
  // The unused-resources search starts whatever the phrase holds.
  connect(unused_, &QRadioButton::clicked, this, [this] {
    searchTag_ = QStringLiteral("WAIT");
    searchTimer_->start();
    results_->hide();
  });
  // Choosing Description cancels a pending search only when the phrase is blank; otherwise the
  // pending search keeps running.
  connect(description_, &QRadioButton::clicked, this, [this] {
    if (phrase_->text().trimmed().isEmpty()) {
      searchTimer_->stop();
      results_->show();
    }
  });
  connect(results_, &QTableWidget::cellClicked, this,
          [this](int row, int) { releaseResults(row); });
  connect(results_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { openResult(); });
}

void FoundFrm::phraseChanged() {
  // Any edit switches the option back to Description.
  description_->setChecked(true);
  if (phrase_->text().trimmed().isEmpty()) {
    searchTimer_->stop();
    results_->show();
    return;
  }
  // start() restarts a running timer, so each keystroke pushes the search a further second away.
  searchTag_ = QStringLiteral("WAIT");
  searchTimer_->start();
  results_->hide();
}

void FoundFrm::searchTick() {}

void FoundFrm::resizeTick() {}

void FoundFrm::releaseResults(int row) {
  // Rows are stored one-based, so row 0 gives 1; while found_ is 0 every click clears the tag.
  if (found_ == 0 || row < 0)
    resultsTag_.reset();
  else
    resultsTag_ = row + 1;
}

void FoundFrm::openResult() {
  // Nothing is ever found, so no recorded row names an item to open.
  if (!resultsTag_ || *resultsTag_ > found_)
    return;
}

void FoundFrm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Once the tag is set it is never empty again here, so only the first resize gives STARTED.
  resizeTag_ = resizeTag_.isEmpty() ? QStringLiteral("STARTED") : QStringLiteral("WAIT");
}

} // namespace qz
