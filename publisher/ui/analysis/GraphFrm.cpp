#include "publisher/ui/analysis/GraphFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/KeyboardRules.h"
#include "platform/ui/WindowAccessible.h"
#include "publisher/core/analysis/GraphPrinting.h"
#include "publisher/ui/analysis/GraphPicture.h"

#include <QPushButton>
#include <QResizeEvent>

#include <exception>

namespace qz {

namespace {

// The window as designed, in pixels: the picture above a row of three
// buttons whose last ends where the picture ends.
constexpr int kDesignWidth = 234;
constexpr int kDesignHeight = 267;
constexpr int kMargin = 4;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 4;
constexpr int kFineWidth = 70;
constexpr int kCoarseWidth = 70;
constexpr int kPrintWidth = 74;
// Neither side is made smaller than this (1600 twips).
constexpr int kSmallestSide = 107;

} // namespace

GraphFrm::GraphFrm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  markAsWindow(*this);
  closesOnEscape(*this);
  picture_ = new GraphPicture(this);
  fine_ = new QPushButton(QStringLiteral("&Fine"), this);
  coarse_ = new QPushButton(QStringLiteral("&Coarse"), this);
  print_ = new QPushButton(QStringLiteral("&Print"), this);
  connect(fine_, &QPushButton::clicked, this, [this] { fine(); });
  connect(coarse_, &QPushButton::clicked, this, [this] { coarse(); });
  connect(print_, &QPushButton::clicked, this, [this] { print(); });
  for (QPushButton* button : {fine_, coarse_, print_})
    clickOnKeys(*button, [button] { button->click(); });
  setMinimumSize(kSmallestSide, kSmallestSide);
  resize(kDesignWidth, kDesignHeight);
  layOut();
  loadForm(*this, QStringLiteral("GraphFrm"), Placement::Kept, Border::Sizable);
}

void GraphFrm::attach(std::vector<std::int32_t> scores, std::int32_t maximum) {
  scores_ = std::move(scores);
  maximum_ = maximum;
  // The window opens large enough for its labels; made smaller later, it
  // cuts them as the person sizing it sees.
  if (isPublish()) {
    const QSize room = picture_->size();
    const QSize needed = graphSizeFitting(room, picture_->font(), scores_, maximum_, bars_.drawn());
    if (needed != room)
      resize(size() + (needed - room));
  }
  picture_->showGraph(scores_, maximum_, bars_.drawn());
}

void GraphFrm::fine() {
  if (!isPublish())
    return;
  bars_.finer();
  afterButton(true);
}

void GraphFrm::coarse() {
  if (!isPublish())
    return;
  bars_.coarser();
  afterButton(true);
}

void GraphFrm::print() {
  if (!isPublish())
    return;
  if (const auto failure = printScoreGraph(scores_, maximum_, bars_.drawn(), fromQt(windowTitle())))
    tell(graphWindowProblem(failure->number, failure->box.text));
  afterButton(false);
}

void GraphFrm::afterButton(bool redraw) {
  fine_->setEnabled(bars_.fineEnabled());
  coarse_->setEnabled(bars_.coarseEnabled());
  if (redraw)
    picture_->showGraph(scores_, maximum_, bars_.drawn());
}

void GraphFrm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isPublish() && !isMinimized())
    layOut();
}

void GraphFrm::layOut() {
  const int w = std::max(width(), kSmallestSide);
  const int h = std::max(height(), kSmallestSide);
  const int pictureWidth = w - 2 * kMargin;
  const int pictureHeight = h - 3 * kMargin - kButtonHeight;
  picture_->setGeometry(kMargin, kMargin, pictureWidth, pictureHeight);
  const int buttonsTop = kMargin + pictureHeight + kMargin;
  const int printLeft = kMargin + pictureWidth - kPrintWidth;
  print_->setGeometry(printLeft, buttonsTop, kPrintWidth, kButtonHeight);
  fine_->setGeometry(kMargin, buttonsTop, kFineWidth, kButtonHeight);
  coarse_->setGeometry(kMargin + kFineWidth + kButtonGap, buttonsTop, kCoarseWidth, kButtonHeight);
  // "&Fine" and "&Coarse" keep their places; each shows only while it lies
  // wholly left of "&Print", which follows the picture's right edge.
  fine_->setVisible(fine_->geometry().right() < printLeft);
  coarse_->setVisible(coarse_->geometry().right() < printLeft);
}

} // namespace qz
