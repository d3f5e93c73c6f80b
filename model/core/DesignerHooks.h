#pragma once

#include <functional>

namespace qz {

class QFile;

// The designer's menu refresh, called when a screen first becomes changed.
// Neither program opens the designer, so by default it does nothing.
void updateMenu();
std::function<void()> setUpdateMenu(std::function<void()> refresh);

// The designer's question-set window as the document sees it.
class QuestionSetWindow {
public:
  virtual ~QuestionSetWindow() = default;
  // Centres the window on the screen and shows it.
  virtual void showWindow() = 0;
};

// Makes the window for a set (the designer installs it). Without a factory a
// set has no window and QFile::Show does nothing.
using QuestionSetWindowFactory = std::function<QuestionSetWindow*(QFile& set)>;
QuestionSetWindowFactory setQuestionSetWindowFactory(QuestionSetWindowFactory factory);
QuestionSetWindow* makeQuestionSetWindow(QFile& set);

} // namespace qz
