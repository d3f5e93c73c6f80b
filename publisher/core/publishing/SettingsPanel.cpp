/*
 * Moves a set's settings into the settings panel and back. fillSettingsPanel writes the name, the
 * score summary, the time limit, the tries, the six check boxes and the file name.
 * readSettingsPanel reads the editable ones back and parses the numbers with panelNumber. The
 * store-answers box is touched only in the Publisher, and only when the panel has one.
 */
#include "publisher/core/publishing/SettingsPanel.h"

#include "model/core/QuestionSet.h"
#include "platform/core/Role.h"
#include "publisher/core/publishing/ScoreSummary.h"

#include <array>
#include <cmath>

namespace qz {

namespace {

constexpr std::array kChecks{PanelCheck::AllowSkip,      PanelCheck::AllowJump,
                             PanelCheck::ShowWhere,      PanelCheck::FeedbackEach,
                             PanelCheck::FeedbackReview, PanelCheck::FeedbackFinal};

bool flagOf(const QuestionSet& set, PanelCheck box) {
  switch (box) {
  case PanelCheck::AllowSkip:
    return set.allowSkip();
  case PanelCheck::AllowJump:
    return set.allowJump();
  case PanelCheck::ShowWhere:
    return set.showWhere();
  case PanelCheck::FeedbackEach:
    return set.feedbackEach();
  case PanelCheck::FeedbackReview:
    return set.feedbackReview();
  case PanelCheck::FeedbackFinal:
    // FeedbackFinal, and any value outside the listed cases, falls through to the final feedback
    // flag; setFlag does the same.
    break;
  }
  return set.feedbackFinal();
}

void setFlag(QuestionSet& set, PanelCheck box, bool on) {
  switch (box) {
  case PanelCheck::AllowSkip:
    return set.setAllowSkip(on);
  case PanelCheck::AllowJump:
    return set.setAllowJump(on);
  case PanelCheck::ShowWhere:
    return set.setShowWhere(on);
  case PanelCheck::FeedbackEach:
    return set.setFeedbackEach(on);
  case PanelCheck::FeedbackReview:
    return set.setFeedbackReview(on);
  case PanelCheck::FeedbackFinal:
    break;
  }
  set.setFeedbackFinal(on);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

void fillSettingsPanel(SettingsPanel& panel, const QuestionSet& set) {
  // Every box is cleared before the set's flags tick some, so none stays ticked from a set shown
  // earlier.
  for (const PanelCheck box : kChecks)
    panel.setTicked(box, false);
  panel.setText(PanelText::Name, set.hName());
  showScoreSummary(panel, set);
  panel.setText(PanelText::TimeLimit, std::to_string(set.timeLimit()));
  panel.setText(PanelText::Tries, std::to_string(set.tries()));
  for (const PanelCheck box : kChecks) {
    if (flagOf(set, box))
      panel.setTicked(box, true);
  }
  panel.setFileNameText(set.fileName());
  if (panel.hasAnswerCheck() && isPublish())
    panel.setStoreAnswers(!set.dontAnswer());
}

void readSettingsPanel(const SettingsPanel& panel, QuestionSet& set) {
  set.setHName(panel.text(PanelText::Name));
  // The Marks box is read back as the points-per setting.
  set.setPointsPer(panelNumber(panel.text(PanelText::Marks)));
  set.setTimeLimit(panelNumber(panel.text(PanelText::TimeLimit)));
  set.setTries(panelNumber(panel.text(PanelText::Tries)));
  for (const PanelCheck box : kChecks)
    setFlag(set, box, panel.ticked(box));
  if (panel.hasAnswerCheck() && isPublish())
    set.setDontAnswer(!panel.storeAnswers());
}

std::int16_t panelNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  // A sign counts only right after the leading blanks.
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    negative = text[i++] == '-';
  double value = 0;
  bool any = false;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && isDigit(text[i]); ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
      any = true;
    }
  }
  if (!any)
    return 0;
  // Halves go to the even neighbour, the usual rounding of whole-number settings.
  value = std::nearbyint(negative ? -value : value);
  if (value > 32767)
    return 32767;
  if (value < -32768)
    return -32768;
  return std::int16_t(value);
}

bool isCountText(std::string_view text, std::size_t width) {
  // Only plain digits pass, with no sign or blank allowed; empty text passes because it holds no
  // other character. "123" fails at width 2.
  if (text.size() > width)
    return false;
  for (const char c : text) {
    if (!isDigit(c))
      return false;
  }
  return true;
}

} // namespace qz
