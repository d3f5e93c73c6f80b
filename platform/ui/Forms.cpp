/*
 * Keeps a registry of loaded forms as guarded pointers and routes window placement and modal runs
 * through swappable global hooks. A kept form gets a PlacementFilter child that restores its
 * placement at first show, or earlier through restorePlacementNow, then saves it on each hide
 * through the installed keeper. runModal prefers the installed runner over the dialog's own exec.
 */
#include "platform/ui/Forms.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace qz {

namespace {

PlacementKeeper* gKeeper = nullptr;
ModalRunner* gRunner = nullptr;
// Pointers go null when their widget is destroyed; each reader prunes first, so the dereferences
// that follow only see live widgets.
std::vector<QPointer<QWidget>> gLoaded;

// Restores the placement on the first show and saves it on every hide, which
// covers closing a window and a dialog's accept or reject alike.
class PlacementFilter final : public QObject {
public:
  // Owned by the window, so it is destroyed with it and restorePlacementNow can find it among the
  // window's children.
  PlacementFilter(QWidget& window, Border border) : QObject(&window), border_(border) {}

  void restoreOnce(QWidget& window) {
    if (restored_)
      return;
    // Marked before the keeper is called, so a window is restored at most once, whether or not a
    // keeper is installed.
    restored_ = true;
    if (gKeeper)
      gKeeper->restore(window, border_);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && !restored_) {
      restoreOnce(*window);
    } else if (event->type() == QEvent::Hide && restored_ && gKeeper) {
      // Minimising hides too; the keeper stores nothing for a minimised window.
      gKeeper->save(*window);
    }
    // Returning false lets the show or hide event proceed normally.
    return false;
  }

private:
  Border border_;
  bool restored_ = false;
};

void prune() {
  std::erase_if(gLoaded, [](const QPointer<QWidget>& w) { return w.isNull(); });
}

} // namespace

PlacementKeeper* setPlacementKeeper(PlacementKeeper* keeper) {
  PlacementKeeper* previous = gKeeper;
  gKeeper = keeper;
  return previous;
}

void loadForm(QWidget& window, const QString& name, Placement placement, Border border) {
  window.setObjectName(name);
  prune();
  gLoaded.emplace_back(&window);
  if (placement == Placement::Kept)
    window.installEventFilter(new PlacementFilter(window, border));
}

void restorePlacementNow(QWidget& window) {
  for (QObject* child : window.children())
    if (auto* filter = dynamic_cast<PlacementFilter*>(child))
      filter->restoreOnce(window);
}

QStringList loadedForms() {
  prune();
  QStringList names;
  for (const auto& w : gLoaded)
    names << w->objectName();
  return names;
}

QList<QWidget*> loadedFormWidgets() {
  prune();
  QList<QWidget*> forms;
  for (const auto& w : gLoaded)
    forms << w.data();
  return forms;
}

QWidget* findForm(const QString& name) {
  prune();
  for (const auto& w : gLoaded) {
    if (w->objectName() == name)
      return w.data();
  }
  return nullptr;
}

int runModal(QDialog& dialog) { return gRunner ? gRunner->exec(dialog) : dialog.exec(); }

ModalRunner* setModalRunner(ModalRunner* runner) {
  ModalRunner* previous = gRunner;
  gRunner = runner;
  return previous;
}

} // namespace qz
