#pragma once

namespace qz {

// The screen a form is the view of while the learner answers. Attaching
// another screen, or the form's going, detaches the one before; the screen's
// going (the view's screenGone) makes it forget.
template <class Screen> class ShownScreen {
public:
  ShownScreen() = default;
  ~ShownScreen() {
    if (screen_)
      screen_->setView(nullptr);
  }
  ShownScreen(const ShownScreen&) = delete;
  ShownScreen& operator=(const ShownScreen&) = delete;

  template <class View> void attach(Screen& screen, View* view) {
    if (screen_ && screen_ != &screen)
      screen_->setView(nullptr);
    screen_ = &screen;
    screen.setView(view);
  }
  void forget() { screen_ = nullptr; }

  Screen* get() const { return screen_; }
  Screen* operator->() const { return screen_; }
  explicit operator bool() const { return screen_ != nullptr; }

private:
  Screen* screen_ = nullptr;
};

} // namespace qz
