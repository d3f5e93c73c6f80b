/*
 * Keeps the designer's hooks in two file-scope globals: the installed window factory and a map
 * from a set's jUID to its window. showQuestionSet looks the window up, makes and registers one
 * through the factory when none is known, then shows it.
 */
#include "model/core/DesignerHooks.h"

#include "model/core/QuestionSet.h"

#include <map>
#include <string>

namespace qz {

namespace {
QuestionSetWindowFactory gWindowFactory;
std::map<std::string, QuestionSetWindow*> gWindows;
} // namespace

QuestionSetWindowFactory setQuestionSetWindowFactory(QuestionSetWindowFactory factory) {
  // Returns the factory it replaced, so a caller can put it back later.
  auto previous = std::move(gWindowFactory);
  gWindowFactory = std::move(factory);
  return previous;
}

QuestionSetWindow* makeQuestionSetWindow(QuestionSet& set) {
  return gWindowFactory ? gWindowFactory(set) : nullptr;
}

QuestionSetWindow* questionSetWindow(const QuestionSet& set) {
  const auto found = gWindows.find(set.jUID());
  return found == gWindows.end() ? nullptr : found->second;
}

void setQuestionSetWindow(const QuestionSet& set, QuestionSetWindow* window) {
  if (window)
    gWindows[set.jUID()] = window;
  else
    gWindows.erase(set.jUID());
}

void showQuestionSet(QuestionSet& set) {
  QuestionSetWindow* window = questionSetWindow(set);
  if (!window) {
    window = makeQuestionSetWindow(set);
    // Registering nullptr here erases the set's entry, so a factory that makes no window leaves
    // nothing behind.
    setQuestionSetWindow(set, window);
  }
  if (window)
    window->showWindow();
}

} // namespace qz
