#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <map>

namespace qz {

// Copies what a new element of a control array takes from its template: the
// name, look and size (and a label's or button's own settings).
void copyControlLook(const QWidget& from, QWidget& to);

// A screen form's indexed list of display controls. Element 0 is the hidden
// template the form designs; further elements are made from it on first use
// (hidden, for the form to place and show) and are only ever hidden, never
// destroyed, between screens.
template <class W> class ControlArray {
public:
  using Maker = std::function<W*(const W& templ)>;

  explicit ControlArray(W* templ, Maker maker = {}) : maker_(std::move(maker)) {
    templ->hide();
    elements_[0] = templ;
  }

  // Element i, made from the template when it does not exist yet.
  W* operator()(int i) {
    if (const auto found = elements_.find(i); found != elements_.end())
      return found->second;
    W* element = maker_ ? maker_(*templ()) : makeFromTemplate();
    element->hide();
    elements_[i] = element;
    return element;
  }
  bool exists(int i) const { return elements_.count(i) != 0; }
  // The highest index made so far (0 with only the template).
  int upperBound() const { return elements_.rbegin()->first; }
  W* templ() const { return elements_.at(0); }
  // Hides the elements from `first` on.
  void hideFrom(int first) {
    for (auto& [index, element] : elements_) {
      if (index >= first)
        element->hide();
    }
  }

private:
  W* makeFromTemplate() {
    auto* element = new W(templ()->parentWidget());
    copyControlLook(*templ(), *element);
    return element;
  }

  Maker maker_;
  std::map<int, W*> elements_; // owned by their parent widget
};

} // namespace qz
