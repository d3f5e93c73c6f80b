#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace qz {

// Whether the user may resize a window; fixed windows keep their designed size
// when a stored placement is applied.
enum class Border { Fixed, Sizable };

// Keeps window placements between runs; the shell installs the one that uses the settings store.
class PlacementKeeper {
public:
  virtual ~PlacementKeeper() = default;
  virtual void restore(QWidget& window, Border border) = 0;
  virtual void save(QWidget& window) = 0;
};
PlacementKeeper* setPlacementKeeper(PlacementKeeper* keeper);

enum class Placement {
  Kept,  // restored when first shown, saved whenever it hides or closes
  Placed // a child of the stage: the stage places it
};

// Makes `window` a loaded form named `name`: it is listed by loadedForms() from
// now until it is destroyed, in load order. Call from the window's constructor.
void loadForm(QWidget& window, const QString& name, Placement placement = Placement::Kept,
              Border border = Border::Sizable);
// Restores a kept window's placement now rather than when it is first shown,
// for a window that places itself afterwards (a dialog centred on the screen).
void restorePlacementNow(QWidget& window);
QStringList loadedForms();
// The loaded forms themselves, in load order.
QList<QWidget*> loadedFormWidgets();
QWidget* findForm(const QString& name);

// Runs a modal window. Tests install a runner that drives the window and closes it.
class ModalRunner {
public:
  virtual ~ModalRunner() = default;
  virtual int exec(QDialog& dialog) = 0;
};
int runModal(QDialog& dialog);
ModalRunner* setModalRunner(ModalRunner* runner);

} // namespace qz
