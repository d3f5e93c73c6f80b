#include "model/core/DesignerHooks.h"

namespace qz {

namespace {
std::function<void()> gUpdateMenu;
QuestionSetWindowFactory gWindowFactory;
} // namespace

void updateMenu() {
  if (gUpdateMenu)
    gUpdateMenu();
}

std::function<void()> setUpdateMenu(std::function<void()> refresh) {
  auto previous = std::move(gUpdateMenu);
  gUpdateMenu = std::move(refresh);
  return previous;
}

QuestionSetWindowFactory setQuestionSetWindowFactory(QuestionSetWindowFactory factory) {
  auto previous = std::move(gWindowFactory);
  gWindowFactory = std::move(factory);
  return previous;
}

QuestionSetWindow* makeQuestionSetWindow(QFile& set) {
  return gWindowFactory ? gWindowFactory(set) : nullptr;
}

} // namespace qz
