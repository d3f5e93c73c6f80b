#pragma once

#include "model/core/NAutomation.h"
#include "model/ui/ScreenForm.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;

namespace qz {

class RAutoDoc;

// The automation question's form: a status box, a start/restart button and a
// cancel button on the stage, and a one-pixel detector picture that the
// document may have repainted. While the question runs the form takes the
// document's key signal (Ctrl+Alt+F8) ahead of its controls (KeyPreview);
// either signal makes the screen listen once the signal's event is over.
class NAUTOMFrm final : public ScreenForm, public AutomationView {
  Q_OBJECT
public:
  NAUTOMFrm();
  ~NAUTOMFrm() override;

  void showNode(Node& node, bool live) override;

  void setStatus(const std::string& text) override;
  void setRestartEnabled(bool enabled) override;
  void setRestartCaption(const std::string& caption) override;
  void setCancelEnabled(bool enabled) override;
  void setRunning(bool running) override;
  void listenSoon() override;
  void screenGone() override;
  // The screen's questions (leaving a running question, writing its document
  // again) are asked here, through the platform layer.
  bool ask(const Ask& ask) override;

  // The running state as the form shows it.
  bool keyPreview() const { return keyPreview_; }
  QWidget* detector() const { return detector_; }
  QPlainTextEdit* statusBox() const { return status_; }
  // The status text exactly as the screen gave it.
  const std::string& statusText() const { return statusText_; }
  QPushButton* restartButton() const { return restart_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* statusPlaceholder() const { return placeholder_; }
  NAutomation* shownScreen() const { return shown_; }

  // The editing controls of "Content and marking".
  QLineEdit* inputDescription() const { return description_; }
  QLineEdit* txtAutoDoc() const { return autoDoc_; }
  QLineEdit* txtBest() const { return best_; }
  QCheckBox* chkAutoSkip() const { return autoSkip_; }
  // Fills the editing controls from the attached screen.
  void fillEditingControls();
  // A resource dropped on the form or the content panel.
  void formChangeDocument(const RAutoDoc& document);
  // The automation document a drag carries (the designer's resource grid
  // drags a resource's jUID as kResourceDragType); nullptr for anything else.
  const RAutoDoc* draggedDocument(const QMimeData* data) const;
  // A drop on the form or the content panel: true when it was a document.
  bool dropResource(const QMimeData* data);

  // The document signalled (tests may call it as the event would).
  void signalled();

  // A double click on the status box's placeholder configures its style
  // through the designer's item configuration (nothing without a designer).
  void statusPlaceholderDoubleClicked();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void colourPlaceholder(bool active);
  void listenLater();
  NAutomation* editedScreen() const;
  void buildEditor();

  QWidget* detector_ = nullptr;
  QPlainTextEdit* status_ = nullptr;
  QPushButton* restart_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* placeholder_ = nullptr;
  NAutomation* shown_ = nullptr;
  bool keyPreview_ = false;
  bool listenQueued_ = false;
  std::string statusText_;

  QLineEdit* description_ = nullptr;
  QLineEdit* question_ = nullptr;
  QLineEdit* autoDoc_ = nullptr;
  QPushButton* autoDocButton_ = nullptr;
  QLineEdit* best_ = nullptr;
  QLineEdit* worst_ = nullptr;
  QCheckBox* autoStart_ = nullptr;
  QCheckBox* autoSkip_ = nullptr;
};

} // namespace qz
