// The feedback pop-up: it shows a text beside a point, grows with the text,
// stays on the screen vertically and goes at the learner's next click without
// taking that click.

#include "model/ui/ClickableLabel.h"
#include "stage/ui/FeedbackFrm.h"
#include "testsupport/core/ScriptedMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Sends a press and then a release at local (2, 2) straight to the widget with sendEvent. The
// window system's routing is skipped, so only the widget and any event filters see them. The
// release reports no button held.
void press(QWidget& widget) {
  const QPointF at(2, 2);
  QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &up);
}

// The pop-up is one shared instance reached through static calls. Each test unloads it and flushes
// deferred deletes, so no test finds the previous pop-up still loaded.
class Feedback : public ::testing::Test {
protected:
  ~Feedback() override {
    FeedbackFrm::unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }
  test::ScriptedMessages boxes;
};

TEST_F(Feedback, ShowsTheTextFortyPixelsRightOfThePointCentredOnIt) {
  // Coordinates go in at 15 units per pixel, so 1500 and 4500 name the point (100, 300). The left
  // edge lands at 100 + 40 = 140, and the top at 300 less half the window's height.
  FeedbackFrm::present("Right: Paris.", 100 * 15, 300 * 15);
  FeedbackFrm* frm = FeedbackFrm::loaded();
  ASSERT_TRUE(frm);
  EXPECT_TRUE(frm->isVisible());
  EXPECT_EQ("Feedback", frm->windowTitle());
  EXPECT_TRUE(frm->windowFlags() & Qt::Tool);
  EXPECT_EQ("Right: Paris.", frm->feedback()->text());
  EXPECT_EQ(Qt::PlainText, frm->feedback()->textFormat());
  EXPECT_EQ("Your next click or key press will remove this feedback", frm->dismissNote()->text());
  EXPECT_EQ(140, frm->x());
  EXPECT_EQ(300 - frm->height() / 2, frm->y());
  EXPECT_GT(frm->dismissNote()->y(), frm->feedback()->geometry().bottom());
  EXPECT_LE(frm->dismissNote()->geometry().bottom(), frm->height());
}

TEST_F(Feedback, ALongTextGrowsTheWindowByTheLabelsGrowth) {
  // Each say() lays the pop-up out again. The window and the dismiss note grow by exactly the
  // label's growth and return to the short height when the text shrinks.
  FeedbackFrm& frm = FeedbackFrm::load();
  frm.say("Short.", 0, 3000);
  const int height = frm.height();
  const int label = frm.feedback()->height();
  const int note = frm.dismissNote()->y();
  const std::string longText(12, ' ');
  frm.say("This feedback is long enough to wrap over several lines of the pop-up, so the "
          "window has to grow to hold it all & keep its note below.",
          0, 3000);
  const int growth = frm.feedback()->height() - label;
  EXPECT_GT(growth, 0);
  EXPECT_EQ(height + growth, frm.height());
  EXPECT_EQ(note + growth, frm.dismissNote()->y());
  EXPECT_GT(frm.dismissNote()->y(), frm.feedback()->geometry().bottom());
  // The ampersand stays in the label's text rather than being taken as a shortcut marker.
  EXPECT_NE(std::string::npos, frm.feedback()->text().toStdString().find("all & keep"));
  frm.say("Short.", 0, 3000);
  EXPECT_EQ(height, frm.height()); // and shrinks back
}

TEST_F(Feedback, BlanksOrALeadingNulCloseThePopUp) {
  // The text is blanks, a string whose first byte is NUL (built with length 4 so the NUL is kept),
  // or empty. Each closes the loaded pop-up.
  for (const std::string& text : {std::string("   "), std::string("\0abc", 4), std::string()}) {
    FeedbackFrm::present("Shown", 0, 0);
    ASSERT_TRUE(FeedbackFrm::loaded());
    FeedbackFrm::loaded()->say(text, 0, 0);
    EXPECT_EQ(nullptr, FeedbackFrm::loaded());
  }
  // With no pop-up loaded, a blank text loads none.
  FeedbackFrm::present("  ", 0, 0); // nothing loaded: nothing shown
  EXPECT_EQ(nullptr, FeedbackFrm::loaded());
}

TEST_F(Feedback, ThePopUpStaysOnTheScreenVertically) {
  const QRect area = screen();
  // A point 2 px from the top would centre the pop-up above the screen, so its top is clamped to
  // the screen's top. Near the bottom, its bottom is aligned with the screen's bottom.
  FeedbackFrm::present("Near the top", 0, 2 * 15);
  EXPECT_EQ(area.top(), FeedbackFrm::loaded()->y());
  FeedbackFrm::present("Near the bottom", 0, (area.bottom() - 2) * 15);
  FeedbackFrm* frm = FeedbackFrm::loaded();
  EXPECT_EQ(area.top() + area.height() - frm->height(), frm->y());
  // Not moved back from the right edge.
  FeedbackFrm::present("Far right", (area.right() - 10) * 15, 3000);
  // Horizontally there is no clamp: the left edge stays 40 px right of the point, even past the
  // screen's edge.
  EXPECT_EQ(area.right() - 10 + 40, FeedbackFrm::loaded()->x());
}

TEST_F(Feedback, AClickOnThePopUpClosesIt) {
  FeedbackFrm::present("Shown", 0, 3000);
  press(*FeedbackFrm::loaded()->dismissNote());
  EXPECT_EQ(nullptr, FeedbackFrm::loaded());
}

// A press on another window's label closes the pop-up, and the label still counts exactly one
// click.
TEST_F(Feedback, TheNextClickElsewhereClosesItAndStillLands) {
  QWidget window;
  auto* answer = new ClickableLabel(&window);
  answer->resize(50, 20);
  window.show();
  int clicks = 0;
  QObject::connect(answer, &ClickableLabel::clicked, [&] { ++clicks; });
  FeedbackFrm::present("Shown", 0, 3000);
  press(*answer);
  EXPECT_EQ(nullptr, FeedbackFrm::loaded());
  EXPECT_EQ(1, clicks);
}

TEST_F(Feedback, LosingTheFocusClosesIt) {
  QWidget other;
  other.show();
  FeedbackFrm::present("Shown", 0, 3000);
  QApplication::processEvents();
  ASSERT_TRUE(FeedbackFrm::loaded());
  ASSERT_TRUE(FeedbackFrm::loaded()->isActiveWindow());
  // Activating another window takes activation from the pop-up, and that alone unloads it.
  other.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(nullptr, FeedbackFrm::loaded());
}

} // namespace
} // namespace qz
