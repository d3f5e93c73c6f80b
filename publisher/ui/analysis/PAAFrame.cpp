/*
 * Runs the merging panel. The user picks a base from the locations' answer files, agrees once to
 * lock others out, and the panel scans for files matching that base by question set or by
 * published test. The user then selects some of them and merges them with the base into a new file
 * chosen in a save dialog. paths_ matches the first list and matches_ the second, row for row, so
 * selected rows map back to paths by index. Errors from scanning disable the lists; problems from
 * merging are told in order.
 */
#include "publisher/ui/analysis/PAAFrame.h"

#include "publisher/ui/FileListModel.h"

#include "model/core/FileNames.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "platform/ui/KeyClick.h"
#include "publisher/core/UnusedName.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace qz {

namespace {

// decodeName turns the 8-bit path into text using the local file-name encoding.
QString pathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

QLabel* textLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// A list is named by the label above it, read without its colon.
QString listName(const char* label) {
  QString name = QString::fromLatin1(label);
  if (name.endsWith(QLatin1Char(':')))
    name.chop(1);
  return name;
}

// Ok counts as going on, like Yes, so a problem offering only an Ok button does not stop the work.
bool shownAndAnsweredYes(const Problem& p) {
  const Answer answer = tell(p);
  return answer == Answer::Yes || answer == Answer::Ok;
}

} // namespace

PAAFrame::PAAFrame(QWidget* parent) : QGroupBox(QString::fromLatin1(kMergingCaption), parent) {
  aaList_ = new QListView(this);
  aaModel_ = new FileListModel(aaList_);
  aaList_->setModel(aaModel_);
  aaList_->setAccessibleName(listName(kAllAnswerFilesLabel));
  aaList_->setSelectionMode(QAbstractItemView::SingleSelection);
  aaList_->setAccessibleName(QStringLiteral("All answer files"));
  byQuestionSet_ = new QRadioButton(QString::fromLatin1(kMatchByQuestionSet), this);
  byPublishedTest_ = new QRadioButton(QString::fromLatin1(kMatchByPublishedTest), this);
  // Matching by published test is the default choice.
  byPublishedTest_->setChecked(true);
  advancedName_ = new QLabel(this);
  advancedName_->setTextFormat(Qt::PlainText);
  advancedName_->hide();
  chosenList_ = new QListWidget(this);
  chosenList_->setAccessibleName(listName(kMatchingFilesLabel));
  chosenList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  chosenList_->setAccessibleName(QStringLiteral("Matching answer files"));
  mergeButton_ = new QPushButton(QString::fromLatin1(kBeginMerge), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(textLabel(kMergingIntro, this), 0, 0, 1, 2);
  layout->addWidget(textLabel(kAllAnswerFilesLabel, this), 1, 0, 1, 2);
  layout->addWidget(aaList_, 2, 0, 1, 2);
  layout->addWidget(byQuestionSet_, 3, 0);
  layout->addWidget(byPublishedTest_, 3, 1);
  layout->addWidget(advancedName_, 4, 0, 1, 2);
  layout->addWidget(textLabel(kMatchingFilesLabel, this), 5, 0, 1, 2);
  layout->addWidget(chosenList_, 6, 0, 1, 2);
  layout->addWidget(textLabel(kMergeLimitNote, this), 7, 0);
  layout->addWidget(mergeButton_, 7, 1);

  // A click and Space/Return both choose the base in the same way.
  connect(aaList_, &QListView::clicked, this, [this] { baseChosen(); });
  clickOnKeys(*aaList_, [this] { baseChosen(); });
  connect(byQuestionSet_, &QRadioButton::clicked, this, [this] { matchTypeChosen(); });
  connect(byPublishedTest_, &QRadioButton::clicked, this, [this] { matchTypeChosen(); });
  connect(chosenList_, &QListWidget::itemSelectionChanged, this, [this] { matchesChosen(); });
  connect(mergeButton_, &QPushButton::clicked, this, [this] { merge(); });
  clickOnKeys(*mergeButton_, [this] { mergeButton_->click(); });
  // Space or Return on each radio button clicks it, so the clicked signal and its rescan follow.
  for (QRadioButton* option : {byQuestionSet_, byPublishedTest_})
    clickOnKeys(*option, [option] { option->click(); });
  // The panel starts with an empty, disabled list showing its prompt line.
  showAnswerFiles({}, "Add locations to see files");
}

MatchType PAAFrame::chosenMatchType() const {
  return byQuestionSet_->isChecked() ? MatchType::QuestionSet : MatchType::PublishedTest;
}

// The blocker keeps clearing the list from firing itemSelectionChanged. Clearing matches_ leaves
// merge() with nothing to do.
void PAAFrame::resetMatches(const char* line) {
  matches_.clear();
  const QSignalBlocker quiet(chosenList_);
  chosenList_->clear();
  chosenList_->addItem(QString::fromLatin1(line));
  chosenList_->setEnabled(false);
  mergeButton_->setEnabled(false);
}

// Every rebuild hides the base name and resets the matches, since the rows may now be different
// files.
void PAAFrame::showAnswerFiles(std::vector<std::string> paths, const std::string& emptyLine) {
  paths_ = std::move(paths);
  aaModel_->show(paths_, emptyLine);
  aaList_->setEnabled(!paths_.empty());
  advancedName_->hide();
  resetMatches(kNoAnswerFilesToMerge);
}

void PAAFrame::baseChosen() {
  // The current index can outlive a cleared selection, so a selection is required as well.
  const int row = aaList_->currentIndex().row();
  if (paths_.empty() || row < 0 || row >= int(paths_.size()) ||
      !aaList_->selectionModel()->hasSelection())
    return;
  // The lock-out question is asked once, until clearLockOutMark() is called. Declining undoes the
  // choice of base.
  if (!lockOutAccepted_) {
    if (tell(mergeLockOutQuestion()) != Answer::Yes) {
      aaList_->clearSelection();
      return;
    }
    lockOutAccepted_ = true;
  }
  try {
    std::optional<MatchScan> scan;
    {
      // The busy pointer lasts while the scan runs. While a problem is being asked, the callback
      // shows the normal pointer.
      PointerScope busy(PointerShape::Busy);
      scan = findMatchingFiles(paths_[std::size_t(row)], paths_, chosenMatchType(),
                               [](const Problem& p) {
                                 PointerScope normal(PointerShape::Normal);
                                 return shownAndAnsweredYes(p);
                               });
    }
    // With no scan result, the base choice is undone and the matching list stays as it was.
    if (!scan) {
      aaList_->clearSelection();
      return;
    }
    advancedName_->setText(toQtDisplay(scan->baseName));
    advancedName_->show();
    if (scan->matches.empty()) {
      resetMatches(kNoMatchingFiles);
      return;
    }
    // matches_ takes the scan's files in the same order as the rows added. Merge stays disabled
    // until matchesChosen sees a selection.
    const QSignalBlocker quiet(chosenList_);
    chosenList_->clear();
    matches_ = scan->matches;
    for (const std::string& path : matches_)
      chosenList_->addItem(pathText(path));
    chosenList_->setEnabled(true);
    mergeButton_->setEnabled(false);
  } catch (const Error& e) {
    chosenList_->setEnabled(false);
    mergeButton_->setEnabled(false);
    tell(selectingErrorProblem(e.number(), e.description()));
  } catch (const std::exception& e) {
    chosenList_->setEnabled(false);
    mergeButton_->setEnabled(false);
    tell(selectingErrorProblem(0, e.what()));
  }
}

void PAAFrame::matchTypeChosen() {
  // A new match type rescans only when a base is selected.
  if (aaList_->isEnabled() && aaList_->selectionModel()->hasSelection())
    baseChosen();
}

void PAAFrame::matchesChosen() {
  mergeButton_->setEnabled(!matches_.empty() && !chosenList_->selectedItems().isEmpty());
}

void PAAFrame::merge() {
  const int baseRow = aaList_->currentIndex().row();
  if (matches_.empty() || baseRow < 0 || baseRow >= int(paths_.size()))
    return;
  std::vector<std::string> chosen;
  // The loop is bounded by both counts, so a row outside matches_ is never used.
  for (int i = 0; i < chosenList_->count() && i < int(matches_.size()); ++i)
    if (chosenList_->item(i)->isSelected())
      chosen.push_back(matches_[std::size_t(i)]);
  if (chosen.empty())
    return;
  FileDialogRequest request;
  request.filter = kAnswerFilesFilter;
  request.initialFolder = folderOf(matches_.front());
  // Only a new file is written: the name offered ("Merged.ans", else
  // "Merged2.ans" ...) is one not yet taken in that folder.
  const std::string& folder = request.initialFolder;
  // unusedFileName works on the full path; the folder part is cut off so the dialog gets only the
  // file name to offer.
  request.fileName = unusedFileName(folder + kMergedStem, ".ans").substr(folder.size());
  request.defaultExtension = "ans";
  const std::optional<std::string> target = commonDialog().saveFile(request);
  // A cancelled dialog, or an empty name, writes nothing.
  if (!target || target->empty())
    return;
  std::vector<Problem> problems;
  int attempts = 0;
  {
    // mergeAnswerFiles fills attempts through the pointer; the count is used in the done message.
    PointerScope busy(PointerShape::Busy);
    problems = mergeAnswerFiles(
        paths_[std::size_t(baseRow)], chosen, *target,
        [](const Problem& p) {
          PointerScope normal(PointerShape::Normal);
          return shownAndAnsweredYes(p);
        },
        &attempts);
  }
  // After any problem there is no done message and no rebuild of the lists.
  if (!problems.empty()) {
    tellInOrder(problems);
    return;
  }
  tell(mergeDoneMessage(attempts, *target));
  // The new file is listed with the others of the locations.
  if (afterMerging)
    afterMerging();
}

} // namespace qz
