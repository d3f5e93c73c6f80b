// The resources' dialogs open centred on the screen, whatever place a dialog
// had when it was last closed: the automation document's always, the
// picture's when it holds a bitmap (then sized to the picture).

#include "model/core/MdlBitmap.h"
#include "model/core/RAutoDoc.h"
#include "model/core/RPicture.h"
#include "model/ui/RAUDOCFrm.h"
#include "model/ui/RPICCYFrm.h"
#include "model/ui/ResourceViews.h"
#include "platform/ui/Forms.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/KindsTest.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include <gtest/gtest.h>

namespace qz {
namespace {

// A keeper whose stored place for every window is the screen's top left.
class CornerKeeper final : public PlacementKeeper {
public:
  void restore(QWidget& window, Border) override {
    ++restores;
    window.move(0, 0);
  }
  void save(QWidget&) override {}
  int restores = 0;
};

QPoint screenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

// Within a pixel (an odd size has no exact middle) and the frame's width: the
// frame is not known before a window is first shown.
void expectCentred(const QWidget& window) {
  const QPoint off = window.frameGeometry().center() - screenCentre();
  const int frame = std::max(window.geometry().left() - window.frameGeometry().left(),
                             window.geometry().top() - window.frameGeometry().top());
  EXPECT_LE(std::abs(off.x()), frame + 1) << off.x();
  EXPECT_LE(std::abs(off.y()), frame + 1) << off.y();
  EXPECT_LE(frame, 40);
}

class ResourceDialogsPlaced : public ::testing::Test {
protected:
  ResourceDialogsPlaced() { previous = setPlacementKeeper(&keeper); }
  ~ResourceDialogsPlaced() override { setPlacementKeeper(previous); }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Publish};
  CornerKeeper keeper;
  PlacementKeeper* previous = nullptr;
};

TEST_F(ResourceDialogsPlaced, TheAutomationDocumentsDialogOpensCentred) {
  RAutoDoc doc;
  bool ran = false;
  modal.on("RAUDOCFrm", [&](QDialog& dialog) {
    ran = true;
    dialog.show();
    QApplication::processEvents();
    expectCentred(dialog);
    return 0;
  });
  openResourceDialog(doc);
  EXPECT_TRUE(ran);
}

TEST_F(ResourceDialogsPlaced, APicturesDialogIsSizedToItAndCentred) {
  test::PictureSpec spec;
  spec.description = "Logo";
  spec.width = 200;
  spec.height = 60;
  auto picture = test::makePicture(spec);
  ASSERT_TRUE(picture->loadedFlag());
  bool ran = false;
  modal.on("RPICCYFrm", [&](QDialog& dialog) {
    ran = true;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(QSize(200, 60), dialog.size());
    EXPECT_EQ("Logo (200,60)", dialog.windowTitle().toStdString());
    expectCentred(dialog);
    return 0;
  });
  openResourceDialog(*picture);
  EXPECT_TRUE(ran);
  EXPECT_EQ(1, keeper.restores);
}

// A picture wider or taller than the screen: the dialog stays on the screen,
// and Save is there to be clicked.
TEST_F(ResourceDialogsPlaced, APictureLargerThanTheScreenKeepsItsDialogAndSaveOnIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct { int width, height, bits; } cases[] = {{32000, 1, 1}, {4, 8000, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    test::PictureSpec spec;
    spec.description = "Strip";
    spec.width = c.width;
    spec.height = c.height;
    spec.bits = c.bits;
    auto picture = test::makePicture(spec);
    ASSERT_TRUE(picture->loadedFlag());
    test::TempDir dir;
    const std::string path = dir.file("strip.bmp");
    test::ScriptedDialogs dialogs;
    dialogs.choose(path);
    modal.on("RPICCYFrm", [&](QDialog& dialog) {
      dialog.show();
      QApplication::processEvents();
      EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
          << dialog.width() << " x " << dialog.height();
      auto& form = static_cast<RPICCYFrm&>(dialog);
      QPushButton& save = *form.saveButton();
      EXPECT_TRUE(save.isVisible());
      EXPECT_TRUE(screen.contains(QRect(save.mapToGlobal(QPoint(0, 0)), save.size())));
      test::click(save);
      return 0;
    });
    openResourceDialog(*picture);
    EXPECT_EQ(bitmapFileBytes(picture->header(), picture->pixels()), test::readFileBytes(path));
  }
}

TEST_F(ResourceDialogsPlaced, AnEmptyPicturesDialogKeepsItsPlace) {
  RPicture picture;
  bool ran = false;
  modal.on("RPICCYFrm", [&](QDialog& dialog) {
    ran = true;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(QPoint(0, 0), dialog.pos());
    return 0;
  });
  openResourceDialog(picture);
  EXPECT_TRUE(ran);
}

} // namespace
} // namespace qz
