#pragma once

#include "model/core/DescribedBody.h"
#include "model/core/Node.h"
#include "model/core/ScreenFace.h"
#include "model/core/ScreenRecord.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// The form's side of a hot-spot screen while the learner answers.
class SpotView {
public:
  virtual ~SpotView() = default;
  // The answered spot's outline is the marked one, every other the plain one
  // (their visibility is left to hovering).
  virtual void showAnswered(int spot) = 0;
  // The screen point of the spot's region, in twips.
  virtual std::pair<int, int> spotPoint(int spot) const = 0;
  // The screen is going away: the view must forget it.
  virtual void screenGone() = 0;
};

// How a spot's outline looks: marked (the answer, or a scoring spot in the
// preview) or plain.
struct SpotOutline {
  int borderWidth = 0;
  std::uint32_t borderColour = 0; // 0x00BBGGRR
};
inline constexpr SpotOutline kMarkedOutline{3, 0x00C000};
inline constexpr SpotOutline kPlainOutline{2, 0x0080FF};

// One spot as the view shows it.
struct SpotShow {
  int spot = 0; // 1-based
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // Live view: the outline is marked and on show.
  bool marked = false;
  // Layout view: the spot box's caption (lines end with CR).
  std::string caption;
  // Live view: the spot's own description, kept in its record's spare text
  // (empty when it has none).
  std::string ownName;
};

struct SpotLayout {
  std::vector<SpotShow> spots;
  // The answered spot whose feedback pops up (the review after a test); 0 for none.
  int reviewFeedback = 0;
};

// What a screen reader hears of the spot shown at `position` (from 0) on a
// screen area of that size: its own description, or its number and where the
// rectangle lies ("Hot spot 2, rectangle at the top right"), and a
// description with its number of how many and its size and place. A spot
// whose own description is the same as another's is named by its number
// first.
SpokenAnswer spokenSpot(const std::vector<SpotShow>& spots, std::size_t position, int areaWidth,
                        int areaHeight);

class NHotSpot1;
extern template class DescribedBody<NHotSpot1, Node>;

// A screen answered by clicking one of several rectangular spots, usually
// laid over a picture; each spot has a score and a feedback text. Kind
// "HOTS1". A spot is kept in the question area's record: its rectangle, a
// spare text, the feedback in the style's place and the score in the
// shuffle flag's.
class NHotSpot1 final : public DescribedBody<NHotSpot1, Node> {
public:
  NHotSpot1();
  ~NHotSpot1() override;

  std::string kind() const override { return "HOTS1"; }
  std::string className() const override { return "NHotSpot1"; }
  bool hasSocketForm() const override { return true; }

  // The chosen spot's number as decimal text; empty before the first answer.
  std::string answer() const override { return answer_; }
  // Takes a spot number: stores it and sets Answervalue to that spot's score.
  // A text that names no spot changes nothing.
  void setAnswer(const std::string& answer) override;
  std::int16_t bestAnswerValue() const override;
  std::int16_t worstAnswerValue() const override;
  bool answerable() const override { return true; }
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override;
  // The automatic looping test's answer: a click on a random spot (Receiver only).
  void fakeAnswer() override;

  int spotCount() const { return int(spots_.size()); }
  // Appends a spot at 120, 120, 240 x 240 with score 0; the new count, or 0
  // after a box when no more fit. The changed flag is not touched.
  int makeSpot();
  // Deletes the current spot; the last one left cannot be deleted. The
  // current spot then addresses the following one (or the new last).
  void killSpot();
  // Selects spot n (1..spotCount) for the spot members; others are ignored.
  void setCurrentSpot(int n);
  int currentSpot() const { return current_ + 1; }
  std::int16_t left() const;
  std::int16_t top() const;
  std::int16_t width() const;
  std::int16_t height() const;
  void setLeft(std::int16_t value);
  void setTop(std::int16_t value);
  void setWidth(std::int16_t value);
  void setHeight(std::int16_t value);
  // The score as decimal text; assigning stores the text's leading number, rounded.
  std::string spotScore() const;
  void setSpotScore(const std::string& text);
  std::string spotFeedback() const;
  void setSpotFeedback(const std::string& text);

  // Pops up the answered spot's feedback beside the screen point (twips);
  // nothing without an answered spot.
  void feedback(int xTwips, int yTwips);

  // What a showing shows: counts it, and gives each spot's rectangle with
  // its outline marked (live: the preview's scoring spots, the learner's
  // answer) or its caption (layout view).
  SpotLayout spotLayout(bool live);
  // Which outlines show while the learner's mouse is over a click region
  // (all of them) or elsewhere (only the answer's); entry i is spot i + 1.
  std::vector<bool> outlinesShown(bool overRegion) const;
  // A click on spot k's region (Receiver only): ignored in a secured test,
  // without a test and once the test's tries are used up. Otherwise k
  // becomes the answer (every accepted click counts a try), the view and the
  // player panel are told and, when the test gives feedback after each
  // attempt, the feedback pops up. True when the click was taken.
  bool click(int k);
  // The spot the answer names; 0 for none.
  int answeredSpot() const;

  int showCount() const { return showCount_; }
  const std::vector<ScreenRecord>& spots() const { return spots_; }

  void setView(SpotView* view) { view_ = view; }
  SpotView* view() const { return view_; }

protected:
  void printPage(PrintTarget& printer, const Picture* stagePicture) override;

private:
  friend class DescribedBody<NHotSpot1, Node>;
  template <class Form> bool transferBody(Form& form);
  ScreenRecord* current();
  const ScreenRecord* current() const;

  std::string answer_;
  std::vector<ScreenRecord> spots_;
  mutable int current_ = 0; // Clone leaves it on the last spot
  int showCount_ = 0;
  SpotView* view_ = nullptr;
};

// The spot map of the printed page: the square's side beside a stage
// picture whose top lies at stageTop on a page pageWidth wide (millimetres);
// no map when it is not above 0.
double spotMapSide(double pageWidth, double stageTop);

} // namespace qz
