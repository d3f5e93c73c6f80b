// Pictures and user alerts on the stage: a placed picture's exact pixels,
// its placeholder when it cannot be drawn, its default size, the picture
// dialog, and an alert ended by its countdown or by clicks.

#include "StandInPlayer.h"
#include "model/core/GInstancesArray.h"
#include "model/core/KindRegistry.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionSet.h"
#include "model/core/RPicture.h"
#include "model/ui/NALERTFrm.h"
#include "model/ui/PictureImage.h"
#include "model/ui/RPICCYFrm.h"
#include "model/ui/ResourceViews.h"
#include "stage/ui/PlacedItems.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/BitmapFiles.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace qz {
namespace {

using test::bmpFile;
using test::BmpSpec;

// A 2 x 2 picture at 8 bits with three colours: stored rows bottom-up, so the
// top row holds indices 2 and 200 (beyond the count: black), the bottom row 0 and 1.
Bitmap twoByTwo() {
  BmpSpec s;
  s.width = 2;
  s.height = 2;
  s.bits = 8;
  s.colours = 3;
  s.pixelsGiven = true;
  // Each row holds two index bytes and two padding bytes, because bitmap rows are padded to a
  // multiple of four bytes.
  s.pixels = std::string{0, 1, 0, 0} + std::string{2, char(200), 0, 0};
  const BitmapRead read = readBitmapBytes(bmpFile(s));
  EXPECT_TRUE(read.ok());
  return *read.bitmap;
}

// A mouse press and release on the widget (two of them with a double click
// between, as a double click arrives).
void mouse(QWidget& widget, bool doubleClick) {
  // Events go to the widget's centre. Presses and double clicks report the left button held, and
  // releases report none, matching what Qt delivers for a real double click.
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  const QPointF global = widget.mapToGlobal(at);
  const auto send = [&](QEvent::Type type) {
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  };
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  if (doubleClick) {
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
  }
}

void key(QWidget& widget, int code) {
  // Only a key press is sent, with no release, carrying a space as its text.
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(&widget, &press);
}

// The colour of table entry i as bmpFile writes it.
QRgb tableColour(int i) { return qRgb((i * 3) & 0xFF, 255 - i, i); }

class PictureAlertStage : public ::testing::Test {
protected:
  PictureAlertStage() {
    installScreenForms();
    setReceiverParts({[this](QShowFrm& stage) {
                        player = new test::StandInPlayer(stage);
                        return player;
                      },
                      {},
                      {},
                      {}});
  }
  ~PictureAlertStage() override {
    setReceiverParts({});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // An alert placing the picture by `how` in a set of its own.
  std::shared_ptr<NUserAlert> alertWithPicture(const std::string& how) {
    // The picture resource is made through the kind registry, described as "Logo" and put in the
    // set's resources. The alert is made the same way and given one instance, keyed by the
    // picture's jUID with the placement `how`.
    picture = std::dynamic_pointer_cast<RPicture>(newResource("PICCY"));
    picture->setDescription("Logo");
    set.resources.add(picture);
    auto alert = std::dynamic_pointer_cast<NUserAlert>(newNode("ALERT", &set));
    alert->instances()->add(picture->jUID(), how);
    set.nodes.add(alert);
    return alert;
  }

  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Receiver};
  test::StandInPlayer* player = nullptr;
  QuestionSet set;
  std::shared_ptr<RPicture> picture;
};

TEST_F(PictureAlertStage, APlacedPictureIsDrawnStretchedWithExactPixels) {
  auto alert = alertWithPicture("995010008008");
  picture->takeBitmap(twoByTwo());
  QShowFrm stage;
  ASSERT_TRUE(stage.showScreen(*alert, true));
  const QImage& surface = stage.child->surface();
  // Left -5, top 10, 8 x 8: each source pixel is a 4 x 4 block, so the left
  // column (x -5 to -2) lies off the form and the right one covers x 0 to 2.
  const auto at = [&surface](int x, int y) { return surface.pixel(x, y); };
  for (int x = 0; x <= 2; ++x) {
    for (int y = 10; y <= 13; ++y)
      EXPECT_EQ(qRgb(0, 0, 0), at(x, y)) << x << "," << y; // index 200: black
    for (int y = 14; y <= 17; ++y)
      EXPECT_EQ(tableColour(1), at(x, y)) << x << "," << y;
  }
  // Alpha 0 shows that the surface outside the drawn picture is left untouched.
  EXPECT_EQ(0, qAlpha(at(3, 10))); // right of the picture nothing is drawn
  EXPECT_EQ(0, qAlpha(at(0, 18))); // nor below it
  EXPECT_EQ(0, qAlpha(at(0, 9)));  // nor above it
  // The left column where it can be seen.
  QImage whole(8, 8, QImage::Format_RGB32);
  whole.fill(Qt::white);
  const Bitmap bitmap = twoByTwo();
  // Drawn at left 1, top 0, 4 x 4, each source pixel becomes a 2 x 2 block. (0,0) stays white;
  // (1,0) and (2,1) get index 2; (3,1) gets index 200, which is black; (1,2) gets index 0; (4,3)
  // gets index 1; (5,3) stays white. A false result means the picture was drawn; the refused
  // header below returns true.
  EXPECT_FALSE(drawDib(whole, bitmap.header, bitmap.pixels, 1, 0, 4, 4));
  EXPECT_EQ(qRgb(255, 255, 255), whole.pixel(0, 0));
  EXPECT_EQ(tableColour(2), whole.pixel(1, 0));
  EXPECT_EQ(tableColour(2), whole.pixel(2, 1));
  EXPECT_EQ(qRgb(0, 0, 0), whole.pixel(3, 1));
  EXPECT_EQ(tableColour(0), whole.pixel(1, 2));
  EXPECT_EQ(tableColour(1), whole.pixel(4, 3));
  EXPECT_EQ(qRgb(255, 255, 255), whole.pixel(5, 3));
  // A position above 500 means the value less 1000.
  EXPECT_FALSE(drawDib(whole, bitmap.header, bitmap.pixels, 999, 998, 4, 4));
  EXPECT_EQ(tableColour(0), whole.pixel(0, 0)); // x -1, y -2: the bottom row's left
  // With the left edge at x -1, the right column covers x 1 to 2, so (1,0) gets the bottom row's
  // index 1.
  EXPECT_EQ(tableColour(1), whole.pixel(1, 0));
  // When the picture is drawn, the placeholder template stays hidden.
  EXPECT_FALSE(stage.child->aPlaceholder().templ()->isVisibleTo(stage.child));

  // The image is kept until the picture changes.
  const PictureRef kept = picture->drawnImage();
  ASSERT_TRUE(kept);
  stage.showInstances(true);
  EXPECT_EQ(kept, picture->drawnImage());
  picture->takeBitmap(twoByTwo());
  EXPECT_FALSE(picture->drawnImage());
}

TEST_F(PictureAlertStage, APictureThatCannotBeDrawnShowsItsPlaceholderWithTheError) {
  auto alert = alertWithPicture("010020030040");
  QShowFrm stage;
  ASSERT_TRUE(stage.showScreen(*alert, false));
  // In the layout view the picture has no bitmap, so its placeholder sits at the placement's
  // rectangle (10, 20, 30, 40). The text is the description, the error number 0 and an empty
  // message, hence the trailing space.
  QLabel* placeholder = stage.child->aPlaceholder()(1);
  EXPECT_TRUE(placeholder->isVisibleTo(stage.child));
  EXPECT_EQ("Logo (0) ", placeholder->text().toStdString());
  EXPECT_EQ(QRect(10, 20, 30, 40), placeholder->geometry());

  // A header that claims more pixels than are held is never drawn.
  Bitmap claims = twoByTwo();
  // The header now claims 50 rows while only two rows of pixels are held.
  claims.header.biHeight = 50;
  picture->takeBitmap(claims);
  ASSERT_TRUE(stage.showScreen(*alert, true));
  QLabel* live = stage.child->aPlaceholder().templ();
  EXPECT_TRUE(live->isVisibleTo(stage.child));
  EXPECT_EQ("Logo (481) Picture larger than its pixels", live->text().toStdString());
  // Column 12 lies inside the placeholder's box, which spans x 10 to 39. None of its 40 rows is
  // painted, since y % 40 keeps y in the rows 20 to 59.
  for (int y = 0; y < 60; ++y)
    EXPECT_EQ(0, qAlpha(stage.child->surface().pixel(12, 20 + y % 40)));
  QImage target(4, 4, QImage::Format_RGB32);
  EXPECT_TRUE(drawDib(target, claims.header, claims.pixels));
}

TEST_F(PictureAlertStage, EveryDepthBecomesTheImageOfItsRowsBottomUp) {
  for (const int bits : {1, 4, 8, 24}) {
    BmpSpec s;
    s.width = 3;
    s.height = 2;
    s.bits = bits;
    const BitmapRead read = readBitmapBytes(bmpFile(s));
    ASSERT_TRUE(read.ok()) << bits;
    const QImage image = bitmapImage(read.bitmap->header, read.bitmap->pixels);
    ASSERT_EQ(QSize(3, 2), image.size()) << bits;
    // bmpFile fills byte i with i: the first stored row is the bottom one.
    const std::string& p = read.bitmap->pixels;
    // Reads a palette index from the stored row, high bits first. For 4 bits and x = 1, the byte
    // offset is 1 * 4 / 8 = 0, two indices share the byte and the shift is (2 - 1 - 1) * 4 = 0, so
    // the low nibble is used. For x = 0 the shift is 4 and the high nibble is used.
    const auto index = [&](int x, int row) {
      const std::size_t rowBytes = std::size_t(test::bmpRow(3, bits));
      const auto byte = std::uint8_t(p[std::size_t(row) * rowBytes + std::size_t(x * bits / 8)]);
      if (bits == 8)
        return int(byte);
      const int perByte = 8 / bits;
      return (byte >> ((perByte - 1 - x % perByte) * bits)) & ((1 << bits) - 1);
    };
    for (int x = 0; x < 3; ++x) {
      for (int row = 0; row < 2; ++row) {
        // Stored row 0 is the image's bottom row, so it is compared with image row 1 - 0 = 1.
        const QRgb got = image.pixel(x, 1 - row);
        if (bits == 24) {
          // At 24 bits a row of 3 pixels takes 9 bytes, padded to 12. Each pixel is stored blue,
          // green, red, so the colour is built from the bytes in reverse.
          const std::size_t at = std::size_t(row) * 12 + std::size_t(x) * 3;
          EXPECT_EQ(qRgb(std::uint8_t(p[at + 2]), std::uint8_t(p[at + 1]), std::uint8_t(p[at])),
                    got)
              << bits;
        } else {
          EXPECT_EQ(tableColour(index(x, row)), got) << bits << " " << x << "," << row;
        }
      }
    }
  }
}

TEST_F(PictureAlertStage, DefaultSizeGivesAPlacedPictureItsOwnSizeAroundItsCentre) {
  test::RoleScope publish(Role::Publish);
  auto alert = alertWithPicture("100100020020");
  picture->takeBitmap(twoByTwo());
  QShowFrm stage;
  ASSERT_TRUE(stage.showScreen(*alert, false));
  // Instance 1 is the placed picture. Its 20 x 20 box has centre (110, 110), and the 2 x 2 picture
  // keeps that centre, so left and top become 109.
  stage.instanceItem = 1;
  stage.defaultSize();
  EXPECT_EQ("109109002002", alert->instances()->how(1).substr(0, 12));
}

TEST_F(PictureAlertStage, TheAlertEndsAtTheTickAfterItsCountReachesZero) {
  auto alert = alertWithPicture("000000002002");
  alert->setTimeToShow("3");
  QShowFrm stage;
  ASSERT_TRUE(stage.showScreen(*alert, true));
  EXPECT_TRUE(stage.showTimer().isActive());
  // With a count of 3, three ticks move nothing. The fourth moves one screen and stops the timer,
  // and any later tick does nothing.
  for (int tick = 1; tick <= 3; ++tick) {
    stage.showTimerTick();
    EXPECT_EQ(0, player->moves) << tick;
  }
  stage.showTimerTick();
  EXPECT_EQ(1, player->moves);
  EXPECT_FALSE(stage.showTimer().isActive());
  stage.showTimerTick();
  EXPECT_EQ(1, player->moves);
}

TEST_F(PictureAlertStage, ADoubleClickOnAnAlertMovesExactlyOneScreen) {
  auto alert = alertWithPicture("000000002002");
  alert->instances()->add("TEXT", "010010100030\rTextContent~Hello");
  alert->setCloseOnClick(true);
  alert->setTimeToShow("2");
  QShowFrm stage;
  ASSERT_TRUE(stage.showScreen(*alert, true));
  stage.show();
  // The alert screen is shown on the stage's child form.
  auto* form = static_cast<NALERTFrm*>(stage.child.data());
  mouse(*form, true);
  // A double click moves exactly one screen. The move is posted, so it happens only once events
  // are processed.
  EXPECT_EQ(0, player->moves); // the end runs after the event
  QApplication::processEvents();
  EXPECT_EQ(1, player->moves);
  // Three ticks, more than the count of 2, and then a click bring no second move after the alert
  // has ended.
  stage.showTimerTick();
  stage.showTimerTick();
  stage.showTimerTick();
  mouse(*form, false);
  QApplication::processEvents();
  EXPECT_EQ(1, player->moves);

  // Shown again, a click on its text ends it, and so does Space.
  ASSERT_TRUE(stage.showScreen(*alert, true));
  // The same form pointer is used after the alert is shown again. Label element 2 shows the text
  // instance, and a click on it ends the alert, as does Space.
  QLabel* text = form->aLabel()(2);
  ASSERT_TRUE(text->isVisibleTo(form));
  mouse(*text, false);
  QApplication::processEvents();
  EXPECT_EQ(2, player->moves);
  ASSERT_TRUE(stage.showScreen(*alert, true));
  key(*form, Qt::Key_Space);
  QApplication::processEvents();
  EXPECT_EQ(3, player->moves);

  // Without close on click, clicks do nothing.
  alert->setCloseOnClick(false);
  // With close on click off, a click on the alert does not end it.
  ASSERT_TRUE(stage.showScreen(*alert, true));
  mouse(*form, false);
  QApplication::processEvents();
  EXPECT_EQ(3, player->moves);
}

TEST_F(PictureAlertStage, TheAlertsEditorJudgesTheTimeBox) {
  test::RoleScope publish(Role::Publish);
  auto alert = alertWithPicture("000000002002");
  QShowFrm stage;
  // The alert is given the stage's host, so that configure opens its editor, which is then found
  // by its form name.
  alert->setHost(stage.screenHost());
  ASSERT_TRUE(alert->configure());
  auto* form = static_cast<NALERTFrm*>(findScreenForm("NALERTFrm"));
  ASSERT_TRUE(form);
  // Typed values are clamped to 1 to 999 seconds, so "-5" shows 1 and "1000" shows 999. "0010" is
  // kept as typed and means 10 seconds. Text that is not a number shows "Forever" and stores 0
  // seconds.
  const std::tuple<const char*, const char*, int> cases[] = {
      {"-5", "1", 1},
      {"1000", "999", 999},
      {"0010", "0010", 10},
      {"soon", "Forever", 0},
  };
  for (const auto& [typed, box, seconds] : cases) {
    form->timeCombo()->setCurrentText(QString::fromLatin1(typed));
    EXPECT_EQ(box, form->timeCombo()->currentText().toStdString()) << typed;
    EXPECT_EQ(seconds, alert->timeToShowSeconds()) << typed;
  }
  form->closeCheck()->click();
  EXPECT_TRUE(alert->closeOnClick());
  boxes.expect("Trying to configure with wrong node type");
  QuestionSet other;
  auto screen = newNode("MULTI", &other);
  EXPECT_FALSE(form->attach(*screen));
}

// Adds a temp directory, scripted file dialogs and a modal handler that runs a callback inside
// each dialog opened by class name, all in the publisher's role.
class PictureDialog : public PictureAlertStage {
protected:
  test::TempDir dir;
  test::ScriptedDialogs dialogs;
  test::ScriptedModal modal;
  test::RoleScope publish{Role::Publish};

  // Written in binary mode so the bytes reach the file unchanged.
  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(PictureDialog, LoadShowsThePictureAndSaveWritesItAsABitmapFile) {
  RPicture logo;
  logo.setDescription("My / logo\t2024");
  BmpSpec s;
  s.width = 5;
  s.height = 3;
  s.bits = 4;
  const std::string file = writeFile("in.bmp", bmpFile(s));
  // The first file request loads `file`, and the next two save to the same path.
  dialogs.choose(file);
  const std::string saved = dir.file("out.bmp");
  dialogs.choose(saved);
  dialogs.choose(saved);
  modal.on("RPICCYFrm", [&](QDialog& dialog) {
    auto& form = static_cast<RPICCYFrm&>(dialog);
    EXPECT_EQ("Load image", form.loadButton()->text().toStdString());
    EXPECT_FALSE(form.saveButton()->isVisibleTo(&form));
    form.loadButton()->click();
    EXPECT_EQ(file + " (5,3)", form.windowTitle().toStdString());
    EXPECT_FALSE(form.loadButton()->isVisibleTo(&form));
    EXPECT_TRUE(form.saveButton()->isVisibleTo(&form));
    // Bottom-left pixel (0, 2) comes from the first stored byte, 0, whose high nibble is index 0.
    EXPECT_EQ(tableColour(0), form.surface().pixel(0, 2));
    form.saveButton()->click();
    // The second save targets a file the first save wrote, so an exclamation box reports that it
    // exists.
    boxes.expect("That file already exists.");
    form.saveButton()->click();
    EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
    return 0;
  });
  openResourceDialog(logo);
  EXPECT_TRUE(logo.loadedFlag());
  EXPECT_TRUE(logo.changed());
  ASSERT_EQ(3u, dialogs.requests().size());
  EXPECT_EQ("16 or 256 colour bitmaps (*.bmp)|*.bmp", dialogs.requests()[0].filter);
  // The proposal keeps the first 8 characters of "My / logo\t2024", which are "My / log", and
  // drops the spaces and the slash, giving "Mylog". The other proposals below follow the same
  // rule: "abcdefghij" keeps 8 letters, and "a/\r\n" keeps only "a".
  EXPECT_EQ("Mylog.bmp", dialogs.requests()[1].fileName);
  const BitmapRead back = readBitmapFile(saved);
  ASSERT_TRUE(back.ok());
  // The saved file reads back with the held pixels, colour count and 4-bit depth.
  EXPECT_EQ(logo.pixels(), back.bitmap->pixels);
  EXPECT_EQ(logo.header().colours, back.bitmap->header.colours);
  EXPECT_EQ(4, back.bitmap->header.biBitCount);
}

TEST_F(PictureDialog, ARefusedFileSaysWhyAndKeepsThePicture) {
  RPicture logo;
  logo.takeBitmap(twoByTwo());
  BmpSpec big;
  big.width = 181;
  big.height = 181;
  dialogs.choose(writeFile("big.bmp", bmpFile(big)));
  dialogs.choose(std::nullopt);
  modal.on("RPICCYFrm", [&](QDialog& dialog) {
    auto& form = static_cast<RPICCYFrm&>(dialog);
    EXPECT_EQ("Reload", form.loadButton()->text().toStdString());
    EXPECT_EQ(49, form.loadButton()->width());
    // A 181 x 181 file is refused with this message, and the picture keeps its 2-pixel width. The
    // second Load is cancelled and shows nothing.
    boxes.expect("Unable to read that bitmap.\rIt is larger 32k in size.");
    form.loadButton()->click();
    form.loadButton()->click(); // cancelled: silent
    return 0;
  });
  openResourceDialog(logo);
  EXPECT_EQ(2, logo.width());
  EXPECT_EQ("Mylogo.bmp", RPICCYFrm::proposedSaveName("My logo"));
  EXPECT_EQ("abcdefgh.bmp", RPICCYFrm::proposedSaveName("abcdefghij"));
  EXPECT_EQ("a.bmp", RPICCYFrm::proposedSaveName("a/\r\n"));
}

// Where the learner's pointer finds the button: on it, inside the dialog.
bool reachable(QDialog& dialog, QPushButton& button) {
  // The button's centre must be inside the dialog, and the child found there must be the button
  // itself, not something covering it.
  const QPoint at = button.mapTo(&dialog, button.rect().center());
  return button.isVisible() && dialog.rect().contains(at) && dialog.childAt(at) == &button;
}

// Each side of the dialog is the larger of the picture's side and the buttons' least room, 154 x
// 41. For example, 180 x 20 gives 180 x 41 and 100 x 150 gives 154 x 150.
TEST_F(PictureDialog, TheDialogKeepsThePicturesSizeWhereTheButtonsFitAndNeverLess) {
  const struct {
    int width;
    int height;
    QSize dialog;
  } cases[] = {
      {5, 3, QSize(154, 41)},      // the buttons' least room
      {61, 33, QSize(154, 41)},    //
      {180, 20, QSize(180, 41)},   // wide enough, not high enough
      {100, 150, QSize(154, 150)}, // high enough, not wide enough
      {180, 100, QSize(180, 100)}, // the picture's own size
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ++n;
    RPicture logo;
    logo.setDescription("Logo");
    BmpSpec s;
    s.width = c.width;
    s.height = c.height;
    const std::string file = writeFile("in.bmp", bmpFile(s));
    dialogs.choose(file);
    // Each case saves to its own file, so no "already exists" box interrupts it.
    const std::string saved = dir.file("saved" + std::to_string(n) + ".bmp");
    dialogs.choose(saved);
    modal.on("RPICCYFrm", [&](QDialog& dialog) {
      auto& form = static_cast<RPICCYFrm&>(dialog);
      // The dialog is shown and events are processed so that its geometry is final before
      // reachability is checked.
      dialog.show();
      QApplication::processEvents();
      QPushButton& load = *form.loadButton();
      EXPECT_TRUE(reachable(dialog, load));
      // A real mouse click through QTest lands only on a button the pointer can reach.
      QTest::mouseClick(&load, Qt::LeftButton, Qt::NoModifier, load.rect().center());
      QApplication::processEvents();
      EXPECT_EQ(c.dialog, dialog.size());
      EXPECT_EQ(file + " (" + std::to_string(c.width) + "," + std::to_string(c.height) + ")",
                dialog.windowTitle().toStdString());
      QPushButton& save = *form.saveButton();
      EXPECT_TRUE(reachable(dialog, save));
      QTest::mouseClick(&save, Qt::LeftButton, Qt::NoModifier, save.rect().center());
      return 0;
    });
    openResourceDialog(logo);
    EXPECT_TRUE(std::ifstream(saved).good());
    // Opened again for the picture it holds: Reload and Save.
    modal.on("RPICCYFrm", [&](QDialog& dialog) {
      auto& form = static_cast<RPICCYFrm&>(dialog);
      dialog.show();
      QApplication::processEvents();
      EXPECT_EQ(c.dialog, dialog.size());
      EXPECT_EQ("Reload", form.loadButton()->text().toStdString());
      EXPECT_TRUE(reachable(dialog, *form.loadButton()));
      EXPECT_TRUE(reachable(dialog, *form.saveButton()));
      return 0;
    });
    openResourceDialog(logo);
  }
}

} // namespace
} // namespace qz
