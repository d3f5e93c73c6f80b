#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

class QuestionSet;

// The text boxes of a test settings panel.
enum class PanelText {
  Name,         // the descriptive name
  Marks,        // read only: highest and lowest question marks, "hi/lo" or "-"
  TimeLimit,    // minutes, at most three digits
  Tries,        // one digit
  LowestScore,  // read only: the minimum possible score
  HighestScore, // read only: the maximum possible score
};

// The behaviour and feedback check boxes of a test settings panel.
enum class PanelCheck {
  AllowSkip,
  AllowJump,
  ShowWhere,
  FeedbackEach,
  FeedbackReview,
  FeedbackFinal
};

// A test settings panel as the code that fills and reads it sees it. The
// Publisher's question-set panel and the designer's question-file window
// carry the same controls and implement this; the code below never knows
// which window it was given.
class SettingsPanel {
public:
  virtual ~SettingsPanel() = default;

  virtual std::string text(PanelText box) const = 0;
  virtual void setText(PanelText box, const std::string& text) = 0;
  virtual bool ticked(PanelCheck box) const = 0;
  virtual void setTicked(PanelCheck box, bool ticked) = 0;
  // The label that shows the set's path.
  virtual void setFileNameText(const std::string& path) = 0;
  // The suggested time label: the text to show, or nothing to hide it.
  virtual void showSuggestion(const std::optional<std::string>& text) = 0;

  // "Store their answers?" is on the Publisher's panel only.
  virtual bool hasAnswerCheck() const { return false; }
  virtual bool storeAnswers() const { return true; }
  virtual void setStoreAnswers(bool) {}

  // Whether question n (1-based) goes into the test to be published; the
  // designer's panel includes every question.
  virtual bool isNodeAlive(int) const { return true; }
};

// Copies the set's name, settings, path and score summary into the panel.
void fillSettingsPanel(SettingsPanel& panel, const QuestionSet& set);

// Copies the panel back into the set: name, marks per question (the highest
// mark of the summary), time limit, tries, behaviour and feedback, and on the
// Publisher's panel whether answers are stored. Only values that differ mark
// the set changed. Nothing is validated here.
void readSettingsPanel(const SettingsPanel& panel, QuestionSet& set);

// The number a panel box holds: the number at the start of the text (blanks
// before it skipped, an optional sign and decimal point), rounded half to
// even and held within -32768..32767; 0 when the text starts with no number.
std::int16_t panelNumber(std::string_view text);

// The widths of the time and tries boxes.
inline constexpr std::size_t kTimeLimitWidth = 3;
inline constexpr std::size_t kTriesWidth = 1;

// May a time or tries box hold this text: digits only (typed, pasted or
// dropped alike), at most `width` of them; an empty box is allowed.
bool isCountText(std::string_view text, std::size_t width);

} // namespace qz
