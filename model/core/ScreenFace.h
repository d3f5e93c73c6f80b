#pragma once

#include <string>

namespace qz {

class Node;

// What assistive technology hears of one answer of a screen: the name it is
// known by among the screen's answers, and a description that adds to it.
struct SpokenAnswer {
  std::string name;
  std::string description;
  bool operator==(const SpokenAnswer&) const = default;
};

// A screen kind's form as the model sees it: the face the stage shows and, in
// the designer, the kind's editor. The widget layer implements it (one form
// per kind, found or loaded by the form's name); the model never includes a
// widget.
class ScreenFace {
public:
  virtual ~ScreenFace() = default;
  // Attaches the screen when it is of the form's class; otherwise says
  // "Trying to configure with wrong node type" and gives False.
  virtual bool attach(Node& node) = 0;
  // Lays the screen out on the form: live False is the designer's layout
  // view, True the view the learner gets. The kind's logic has decided what
  // to show; the form only shows it.
  virtual void showNode(Node& node, bool live) = 0;
};

} // namespace qz
