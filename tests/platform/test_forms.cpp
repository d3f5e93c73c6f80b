/*
 * Tests the form helpers: a list of loaded forms kept in load order that drops a form when its
 * widget is destroyed, a placement keeper called when kept windows are shown and hidden, modal
 * dialogs run through an installed runner, and a colour depth that tests can override.
 */
#include "platform/ui/Display.h"
#include "platform/ui/Forms.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qz {
namespace {

// Records each call as text, so the test can compare the exact sequence.
class CountingKeeper final : public PlacementKeeper {
public:
  void restore(QWidget& window, Border border) override {
    calls.push_back("restore " + window.objectName().toStdString() +
                    (border == Border::Fixed ? " fixed" : " sizable"));
  }
  void save(QWidget& window) override {
    calls.push_back("save " + window.objectName().toStdString());
  }
  std::vector<std::string> calls;
};

TEST(Forms, LoadedFormsInLoadOrderUntilDestroyed) {
  // Other tests may have left forms loaded, so the expected list is built on this one.
  const QStringList before = loadedForms();
  auto first = std::make_unique<QWidget>();
  QWidget second;
  loadForm(*first, QStringLiteral("FirstFrm"));
  loadForm(second, QStringLiteral("SecondFrm"), Placement::Placed);
  EXPECT_EQ(before + QStringList({"FirstFrm", "SecondFrm"}), loadedForms());
  EXPECT_EQ(&second, findForm(QStringLiteral("SecondFrm")));
  // Destroying the widget removes its form from the list and from lookup.
  first.reset();
  EXPECT_EQ(before + QStringList({"SecondFrm"}), loadedForms());
  EXPECT_EQ(nullptr, findForm(QStringLiteral("FirstFrm")));
}

TEST(Forms, KeptWindowsRestoreOnFirstShowAndSaveOnHide) {
  CountingKeeper keeper;
  // The previous keeper is put back after the block, once both windows have been destroyed.
  PlacementKeeper* previous = setPlacementKeeper(&keeper);
  {
    QWidget kept;
    QWidget placed;
    loadForm(kept, QStringLiteral("KeptFrm"), Placement::Kept, Border::Fixed);
    loadForm(placed, QStringLiteral("PlacedFrm"), Placement::Placed);
    kept.show();
    placed.show();
    kept.hide();
    kept.show();
    placed.hide();
    kept.hide();
  }
  setPlacementKeeper(previous);
  // Only the kept window is handled: it is restored once, on its first show, and saved on each of
  // its two hides.
  EXPECT_EQ((std::vector<std::string>{"restore KeptFrm fixed", "save KeptFrm", "save KeptFrm"}),
            keeper.calls);
}

TEST(Forms, ModalWindowsRunThroughTheInstalledRunner) {
  test::ScriptedModal modal;
  QDialog dialog;
  loadForm(dialog, QStringLiteral("AskFrm"));
  // The runner sees the dialog visible and returns the result that runModal passes back.
  modal.on(QStringLiteral("AskFrm"), [](QDialog& shown) {
    EXPECT_TRUE(shown.isVisible());
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(QDialog::Accepted, runModal(dialog));
  // The dialog is hidden again once the runner returns.
  EXPECT_FALSE(dialog.isVisible());
}

TEST(Display, ColourDepthCanBeOverriddenForTests) {
  EXPECT_GT(colourDepth(), 0);
  setColourDepthOverride(4);
  EXPECT_EQ(4, colourDepth());
  // Zero removes the override, so the real depth is reported again.
  setColourDepthOverride(0);
  EXPECT_NE(4, colourDepth());
}

} // namespace
} // namespace qz
