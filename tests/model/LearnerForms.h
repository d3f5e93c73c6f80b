#pragma once
// What the tests of the screen kinds' forms share: a mouse click on a control
// and a fixture in which the Receiver runs a test and a form shows screens.

#include "model/core/QuestionSet.h"
#include "model/ui/ImagePicture.h"
#include "platform/ui/QtPrintTarget.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/RecordingHost.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace qz::test {

// A left click (press and release) near the control's top left corner.
inline void click(QWidget& widget) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// The learner takes `test` (giving `tries` tries), and `form` shows its
// screens in the recording host's world.
template <class Form> class LearnerFormTest : public ::testing::Test {
protected:
  explicit LearnerFormTest(std::int16_t tries) { test->setTries(tries); }
  template <class Screen> void show(Screen& screen, bool live = true) {
    screen.setHost(host);
    ASSERT_TRUE(form.attach(screen));
    form.showNode(screen, live);
  }
  // Prints the screen's page to a PDF beside the form's picture as the stage;
  // text takes what the PDF reads.
  void printToPdf(Node& screen, std::string& text) {
    const ImagePicture stage(form.grab().toImage());
    TempDir dir;
    const std::string pdf = dir.file("page.pdf");
    QtPrinterFactory printers;
    printers.setPdfOutput(pdf);
    auto printer = printers.open("Screen");
    ASSERT_TRUE(printer);
    screen.printMe(*printer, &stage, Role::Publish);
    printer->endDoc();
    text = pdfText(pdf);
  }
  FakeClock clock;
  ScriptedMessages boxes;
  RoleScope role{Role::Receiver};
  QuestionSetRef test = std::make_shared<QuestionSet>();
  std::shared_ptr<RecordingHost> host =
      std::make_shared<RecordingHost>(ShownFor::Learner, test.get());
  Form form;
};

} // namespace qz::test
