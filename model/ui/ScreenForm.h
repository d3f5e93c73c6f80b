#pragma once

#include "model/core/ScreenFace.h"
#include "model/ui/ControlArray.h"
#include "model/ui/ShapeControl.h"
#include "shell/ui/KindIcons.h"

#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QGroupBox;

namespace qz {

class Node;

// The base of every screen kind's form: the one window that is both the
// kind's editor and the face the stage shows. It only shows what the kind's
// logic decided and forwards what the user does; the screen it serves is
// attached by Node::Configure.
//
// Conventions: a child of the stage, 489 x 430 pixels, no border, white, at
// 0,0; an editing panel "Content and marking" that stays hidden unless the
// stage's marking mode shows it; display controls are control arrays whose
// element 0 is a hidden template named with a leading "A" (ControlArray.h).
class ScreenForm : public QWidget, public ScreenFace {
  Q_OBJECT
public:
  // formName as "NMULTIFrm"; nodeClass as "NMultipleChoice"; createdText is
  // the form's own creation line for the log ("NMULTIFrm initialize").
  ScreenForm(const QString& formName, std::string nodeClass, const std::string& createdText,
             QWidget* parent = nullptr);
  ~ScreenForm() override; // logs the form's unload

  // Says "Trying to configure with wrong node type" for a screen of another
  // class; otherwise marks the form attached. Fills none of the controls.
  bool attach(Node& node) override;
  // The default shows nothing; each kind's form lays its screen out.
  void showNode(Node& node, bool live) override;

  // Editing controls write to the screen only while attached.
  bool attached() const { return attached_; }
  Node* attachedNode() const { return node_; }
  QString formName() const { return objectName(); }
  const std::string& nodeClass() const { return nodeClass_; }

  // The highest control-array element created so far (0 after loading).
  int topControl = 0;
  // Hides every control whose name begins with "A" (before the stage shows
  // the screen again in another mode).
  void hideArrayControls();
  // Where the keys go once the screen has been shown: its first answer, or
  // else the form itself when it takes the focus, or else its first control
  // on show that Tab reaches; nullptr when there is none.
  virtual QWidget* firstControl() const;
  // What the screen says before its answers: its question and the texts
  // placed on it, in reading order (down the screen, then left to right),
  // one a line.
  QString spokenScreen() const;
  // Tells assistive technology what the screen says once it has been shown:
  // the form, the group of its answers, is described by spokenScreen(), and
  // so is its first control, before that control's own description, so the
  // question is heard with the first answer the keys rest on.
  void introduce();
  // The hidden frame "Content and marking" that holds the kind's editing controls.
  QGroupBox* editingPanel() const { return panel_; }

  // The controls the stage makes for the items placed on a screen: text
  // items, shapes, and the designer's labelled placeholders (whose element 0
  // stands for a live item that draws on the form itself).
  ControlArray<QLabel>& aLabel() { return *labels_; }
  ControlArray<ShapeControl>& aShape() { return *shapes_; }
  ControlArray<QLabel>& aPlaceholder() { return *placeholders_; }
  // A picture placed on the screen is drawn on the form itself; element i
  // stands where slot i's picture lies for assistive technology alone (an
  // image named by its resource), and takes neither the focus nor the mouse.
  ControlArray<QWidget>& aPicture() { return *pictures_; }

  // The form's own drawing (placed pictures): kept until cleared and painted
  // under every control of the form.
  QImage& surface() { return surface_; }
  void clearSurface();

protected:
  void paintEvent(QPaintEvent* event) override;
  // Any drag over the form asks the layout editor's drag-over check, and a
  // drop that still arrives goes to its drop procedure.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  std::string nodeClass_;
  bool attached_ = false;
  Node* node_ = nullptr;
  QGroupBox* panel_;
  std::unique_ptr<ControlArray<QLabel>> labels_;
  std::unique_ptr<ControlArray<ShapeControl>> shapes_;
  std::unique_ptr<ControlArray<QLabel>> placeholders_;
  std::unique_ptr<ControlArray<QWidget>> pictures_;
  QImage surface_;
};

// How a kind's form is made.
using ScreenFormMaker = std::function<ScreenForm*()>;
// The widget side of a kind, registered once per kind from
// registerBuiltInForms: its picture and, for a kind that has one, how its
// form (the form name of the kind's description) is made.
void registerKindFace(const std::string& tag, KindDrawing drawing, ScreenFormMaker make = {});
// A form under a name of its own (tests).
void registerScreenForm(const std::string& formName, ScreenFormMaker make);
void unregisterScreenForm(const std::string& formName);
// Registers every kind's widget side of this version.
void registerBuiltInForms();
// Registers the kinds (ensureBuiltInKinds) and then their widget sides, once
// per run; the factories, installScreenForms and installTypePictures call it.
void ensureKindFaces();

// The loaded form of that name (the most recently loaded first) or a new,
// not yet shown one; for a name without a form says "Unable to find a form"
// CR "called 'name'." and gives nullptr.
ScreenForm* findScreenForm(const std::string& formName);
// Unloads every form without a parent that findScreenForm made (a form that
// belongs to a window goes with it).
void unloadScreenForms();
// Registers every kind's form here, where the stage and the designer find
// them for their screens. The programs call it once at start.
void installScreenForms();

// Set while a placed item or region is dragged on a form.
bool& layoutDragging();

} // namespace qz
