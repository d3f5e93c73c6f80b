#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qz {

class QuestionSet;

// The designer's question-set window as the document sees it.
class QuestionSetWindow {
public:
  virtual ~QuestionSetWindow() = default;
  // Centres the window on the screen and shows it.
  virtual void showWindow() = 0;
};

// Makes the window for a set (the designer installs it). Without a factory a
// set has no window and showQuestionSet does nothing.
using QuestionSetWindowFactory = std::function<QuestionSetWindow*(QuestionSet& set)>;
QuestionSetWindowFactory setQuestionSetWindowFactory(QuestionSetWindowFactory factory);
QuestionSetWindow* makeQuestionSetWindow(QuestionSet& set);

// The designer's window showing a set, if it has one. The document knows
// nothing of windows: the designer keeps them here, by the set's run identity
// (its jUID), and forgets a window (nullptr) when it closes.
QuestionSetWindow* questionSetWindow(const QuestionSet& set);
void setQuestionSetWindow(const QuestionSet& set, QuestionSetWindow* window);
// Shows the set's window, making one through the factory first when needed.
void showQuestionSet(QuestionSet& set);

} // namespace qz
