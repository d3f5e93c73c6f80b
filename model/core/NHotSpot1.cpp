/*
 * Holds a hot-spot screen's spots as a vector of ScreenRecord, with current_ picking the spot that
 * the per-spot getters and setters act on. Editing goes through makeSpot, killSpot or
 * setCurrentSpot and then those setters, and clone replays the same path spot by spot. When shown,
 * spotLayout builds what the view draws. click stores an answer through setAnswer, which copies
 * the spot's score into answervalue_, and feedback pops up that spot's text through the host.
 * transferBody moves the spot list in records and resets the selection; printPage lists scores and
 * feedback and draws a scaled map of the spots.
 */
#include "model/core/NHotSpot1.h"

#include "model/core/BinaryFile.h"
#include "model/core/MessageChannel.h"
#include "model/core/PickedAnswer.h"
#include "model/core/QuestionSet.h"
#include "model/core/RecordForms.h"
#include "model/core/ScreenHost.h"
#include "model/core/ScreenPage.h"
#include "platform/core/Error.h"
#include "platform/core/PrintTarget.h"
#include "platform/core/Problem.h"
#include "platform/core/Random.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"
#include "shell/core/Startup.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz {

namespace {

// A spot keeps its feedback where the question area keeps its style, and its
// score where the area keeps its shuffle flag.
std::string& feedbackField(ScreenRecord& spot) { return spot.how; }
const std::string& feedbackField(const ScreenRecord& spot) { return spot.how; }
// The score lives in a 16-bit field, so a spot's score stays within the int16 range.
std::int16_t& scoreField(ScreenRecord& spot) { return spot.shuffle; }
std::int16_t scoreField(const ScreenRecord& spot) { return spot.shuffle; }

} // namespace

NHotSpot1::NHotSpot1() { debugSay("initialise node"); }

// The view is told first so that it stops holding a pointer to this screen.
NHotSpot1::~NHotSpot1() {
  if (view_)
    view_->screenGone();
  debugSay("terminate node");
}

// --- answer and marking

int NHotSpot1::answeredSpot() const { return answeredItem(answer_, spotCount()); }

// k is 1-based, and 0 means the text names no spot. For example, with 3 spots "2" stores "2" and
// takes spots_[1]'s score as answervalue_.
void NHotSpot1::setAnswer(const std::string& answer) {
  const int k = pickedItem(answer, spotCount());
  if (k == 0)
    return;
  answer_ = std::to_string(k);
  answervalue_ = scoreField(spots_[std::size_t(k - 1)]);
}

// The best value is the highest score among the spots and the worst the lowest.
std::int16_t NHotSpot1::bestAnswerValue() const {
  return highestScore(spots_, [](const ScreenRecord& s) { return scoreField(s); });
}

std::int16_t NHotSpot1::worstAnswerValue() const {
  return lowestScore(spots_, [](const ScreenRecord& s) { return scoreField(s); });
}

// --- spots

ScreenRecord* NHotSpot1::current() {
  // An out-of-range index gives null, so the getters return 0 or empty text and the setters do
  // nothing, as with a list that has no spots.
  return current_ >= 0 && current_ < spotCount() ? &spots_[std::size_t(current_)] : nullptr;
}

const ScreenRecord* NHotSpot1::current() const {
  return current_ >= 0 && current_ < spotCount() ? &spots_[std::size_t(current_)] : nullptr;
}

// The returned count is also the new spot's 1-based number.
int NHotSpot1::makeSpot() {
  // The count is stored in 16 bits.
  if (spotCount() >= kMostItems) {
    reportProblem(problem("Unable to create hot spot (" + std::to_string(err::overflow) + ")\r" +
                              errorDescription(err::overflow),
                          Buttons::Ok, Icon::None, {}, err::overflow));
    return 0;
  }
  ScreenRecord spot;
  spot.left = 120;
  spot.top = 120;
  spot.width = 240;
  spot.height = 240;
  spots_.push_back(spot);
  return spotCount();
}

void NHotSpot1::killSpot() {
  // At least one spot always remains.
  if (spotCount() < 2) {
    reportProblem(problem("You cannot delete all the hot spots!"));
    return;
  }
  // The clamp keeps the erase inside the list even if current_ is out of range. After the erase,
  // current_ already indexes the following spot; when the last spot went, it steps back. For
  // example, with 3 spots and current_ 2, the count becomes 2 and current_ becomes 1.
  const auto at = std::size_t(std::clamp(current_, 0, spotCount() - 1));
  spots_.erase(spots_.begin() + std::ptrdiff_t(at));
  if (current_ >= spotCount())
    current_ = spotCount() - 1;
}

void NHotSpot1::setCurrentSpot(int n) {
  if (n >= 1 && n <= spotCount())
    current_ = n - 1;
}

std::int16_t NHotSpot1::left() const { return current() ? current()->left : 0; }
std::int16_t NHotSpot1::top() const { return current() ? current()->top : 0; }
std::int16_t NHotSpot1::width() const { return current() ? current()->width : 0; }
std::int16_t NHotSpot1::height() const { return current() ? current()->height : 0; }

void NHotSpot1::setLeft(std::int16_t value) {
  if (ScreenRecord* s = current())
    assign(s->left, value);
}
void NHotSpot1::setTop(std::int16_t value) {
  if (ScreenRecord* s = current())
    assign(s->top, value);
}
void NHotSpot1::setWidth(std::int16_t value) {
  if (ScreenRecord* s = current())
    assign(s->width, value);
}
void NHotSpot1::setHeight(std::int16_t value) {
  if (ScreenRecord* s = current())
    assign(s->height, value);
}

std::string NHotSpot1::spotScore() const {
  const ScreenRecord* s = current();
  return s ? std::to_string(scoreField(*s)) : std::string();
}

void NHotSpot1::setSpotScore(const std::string& text) {
  if (ScreenRecord* s = current())
    assign(scoreField(*s), leadingInt16(text));
}

std::string NHotSpot1::spotFeedback() const {
  const ScreenRecord* s = current();
  return s ? recordTextOf(feedbackField(*s)) : std::string();
}

void NHotSpot1::setSpotFeedback(const std::string& text) {
  if (ScreenRecord* s = current())
    assign(feedbackField(*s), recordText(text));
}

// --- copying

std::shared_ptr<Node> NHotSpot1::clone(QuestionSet* newParent) const {
  // The loop moves this screen's mutable current_ to each spot in turn to read it through the
  // getters, so the source is left on its last spot. A failed makeSpot abandons the copy.
  auto copy = std::make_shared<NHotSpot1>();
  if (!cloneCommonInto(*copy, newParent))
    return nullptr;
  for (int n = 1; n <= spotCount(); ++n) {
    current_ = n - 1;
    if (copy->makeSpot() == 0)
      return nullptr;
    copy->setCurrentSpot(n);
    copy->setTop(top());
    copy->setLeft(left());
    copy->setWidth(width());
    copy->setHeight(height());
    copy->setSpotScore(spotScore());
    copy->setSpotFeedback(spotFeedback());
  }
  copy->setDescription(description());
  return copy;
}

// --- the learner's view

SpotLayout NHotSpot1::spotLayout(bool live) {
  // Every call counts, the layout view included.
  ++showCount_;
  writeLog("Showing HOTS1 question for " + std::to_string(showCount_) + "th time", 3);
  SpotLayout layout;
  // On the learner's side only the answered spot is marked; elsewhere, as in a preview, each spot
  // with a positive score is marked.
  const bool receiver = host()->forLearner();
  const int answered = answeredSpot();
  for (int i = 1; i <= spotCount(); ++i) {
    const ScreenRecord& s = spots_[std::size_t(i - 1)];
    SpotShow show;
    show.spot = i;
    show.left = s.left;
    show.top = s.top;
    show.width = s.width;
    show.height = s.height;
    if (live) {
      show.marked = receiver ? i == answered : scoreField(s) > 0;
      show.ownName = recordTextOf(s.question);
    } else {
      show.caption =
          "Region for hot spot " + std::to_string(i) + "\r" + recordTextOf(feedbackField(s));
    }
    layout.spots.push_back(std::move(show));
  }
  // The answer's feedback pops up only in a live learner view of an answered screen whose set is
  // secured and reviews feedback.
  if (live && receiver && answered && qParent && qParent->feedbackReview() && qParent->secured())
    layout.reviewFeedback = answered;
  return layout;
}

namespace {

// Where a rectangle lies on the screen area, in thirds of its width and height.
std::string placeWords(const SpotShow& spot, int areaWidth, int areaHeight) {
  static const char* const rows[3] = {"top", "middle", "bottom"};
  static const char* const columns[3] = {"left", "centre", "right"};
  // The centre (from + size/2) is scaled to thirds, doubled to stay in whole numbers, then clamped
  // to 0..2; an area of 0 gives the middle. For example, left 120, width 240 on 600 gives
  // 1440/1200 = 1 (centre), and top 0, height 100 on 400 gives 300/800 = 0 (top).
  const auto third = [](int from, int size, int whole) {
    return whole > 0 ? std::clamp((2 * from + size) * 3 / (2 * whole), 0, 2) : 1;
  };
  const int row = third(spot.top, spot.height, areaHeight);
  const int column = third(spot.left, spot.width, areaWidth);
  if (row == 1 && column == 1)
    return "centre";
  return std::string(rows[row]) + " " + columns[column];
}

} // namespace

SpokenAnswer spokenSpot(const std::vector<SpotShow>& spots, std::size_t position, int areaWidth,
                        int areaHeight) {
  SpokenAnswer spoken;
  // A position past the list gives an empty answer.
  if (position >= spots.size())
    return spoken;
  const SpotShow& spot = spots[position];
  const std::string number = "Hot spot " + std::to_string(spot.spot);
  const std::string place = placeWords(spot, areaWidth, areaHeight);
  const std::string& own = spot.ownName;
  // The count includes the spot itself, so more than 1 means another spot has the same name. An
  // empty name is handled before this matters.
  const bool shared = std::count_if(spots.begin(), spots.end(), [&](const SpotShow& other) {
                        return other.ownName == own;
                      }) > 1;
  spoken.name = own.empty() ? number + ", rectangle at the " + place
                : shared    ? number + ": " + own
                            : own;
  spoken.description = number + " of " + std::to_string(spots.size()) + ": a rectangle " +
                       std::to_string(spot.width) + " by " + std::to_string(spot.height) +
                       " pixels at the " + place + ", " + std::to_string(spot.left) +
                       " from the left and " + std::to_string(spot.top) + " from the top";
  return spoken;
}

std::vector<bool> NHotSpot1::outlinesShown(bool overRegion) const {
  std::vector<bool> shown(std::size_t(spotCount()), overRegion);
  // Away from the regions, only the answer's outline stays on.
  if (!overRegion) {
    if (const int answered = answeredSpot())
      shown[std::size_t(answered - 1)] = true;
  }
  return shown;
}

bool NHotSpot1::click(int k) {
  // Without a test to answer, no click is taken; this covers the refused cases.
  const QuestionSet* test = answeringTest(*this);
  if (!test)
    return false;
  if (k < 1 || k > spotCount())
    return false;
  // The answer is stored and marked unsaved, and the try is counted, before the view and the
  // player panel are told.
  setAnswer(std::to_string(k));
  setAnswerSaved(false);
  ++tries;
  if (view_)
    view_->showAnswered(k);
  host()->showTries();
  if (test->feedbackEach()) {
    // Without a view the feedback pops up at 0, 0.
    const auto [x, y] = view_ ? view_->spotPoint(k) : std::pair<int, int>{0, 0};
    feedback(x, y);
  }
  return true;
}

void NHotSpot1::fakeAnswer() {
  // A pick of 0 means no spot, so nothing is clicked.
  if (const int k = fakePick(*this, spotCount()))
    click(k);
}

void NHotSpot1::feedback(int xTwips, int yTwips) {
  // A screen without an answered spot shows no feedback.
  const int k = answeredSpot();
  if (k == 0)
    return;
  host()->showFeedback(recordTextOf(feedbackField(spots_[std::size_t(k - 1)])), xTwips, yTwips);
}

// --- records

template <class Form> bool NHotSpot1::transferBody(Form& form) {
  // A negative stored count is refused. Reading puts the selection back on the first spot.
  form.list(spots_, NegativeCount::Refused);
  if constexpr (Form::reads)
    current_ = 0;
  return form.ok();
}

// DescribedBody reaches transferBody through the friend declaration.
template class DescribedBody<NHotSpot1, Node>;

// --- printing

double spotMapSide(double pageWidth, double stageTop) {
  // For example, page width 210 and stage top 150 give min(150 - 53, 210 - (105 + 10)) = min(97,
  // 95) = 95. The square keeps to the right half with a 10 margin and ends 3 above the stage.
  return std::min(stageTop - 53, pageWidth - (std::round(pageWidth / 2) + 10));
}

void NHotSpot1::printPage(PrintTarget& printer, const Picture* stagePicture) {
  ScreenPage page;
  page.title = "Hot Spot Question: ";
  page.description = description();
  page.pict = pict;
  page.kindLines = [](PrintTarget& p, double cx) {
    p.setFontBold(true);
    printAt(p, "Feedback and scoring (see map below)", cx, 40, 10, std::string("Centre"));
    p.setFontBold(false);
  };
  std::vector<PageItem> items;
  for (int i = 1; i <= spotCount(); ++i) {
    const ScreenRecord& s = spots_[std::size_t(i - 1)];
    items.push_back(
        PageItem{"Hot Spot " + std::to_string(i),
                 "(" + std::to_string(scoreField(s)) + ")" + recordTextOf(feedbackField(s))});
  }
  page.items = std::move(items);
  page.itemsInLeftHalf = true;
  // The spots are captured by value, so the lambda keeps its own list.
  const std::vector<ScreenRecord> spots = spots_;
  page.besideStage = [spots](PrintTarget& p, double stageTop, const Picture& stage) {
    const double side = spotMapSide(p.scaleWidth(), stageTop);
    if (side <= 0 || stage.width() <= 0 || stage.height() <= 0)
      return;
    // The map is right-aligned with a 10 margin.
    const double mx = std::round(p.scaleWidth() - (side + 10));
    constexpr double kMapTop = 50;
    p.setForeColor(0);
    p.box(mx, kMapTop, mx + side, kMapTop + side, false);
    // The stage picture is scaled into the square on each axis on its own, so a stage that is not
    // square is stretched. For example, stage 600 x 400 on side 95 gives sx about 0.158 and sy
    // 0.2375.
    const double sx = side / stage.width();
    const double sy = side / stage.height();
    for (std::size_t i = 0; i < spots.size(); ++i) {
      const ScreenRecord& s = spots[i];
      const double x = mx + s.left * sx;
      const double y = kMapTop + s.top * sy;
      // The map's points are not rounded to whole millimetres as lines of text are.
      p.setFontSize(6);
      p.setCurrentX(x);
      p.setCurrentY(y);
      // Each spot's number is printed at its top-left corner before its box is drawn.
      p.print(std::to_string(i + 1), true);
      p.box(x, y, x + s.width * sx, y + s.height * sy, false);
    }
  };
  printScreenPage(printer, page, stagePicture);
}

} // namespace qz
