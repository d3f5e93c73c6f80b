#include "receiver/core/PrintSummary.h"

#include "BuildSettings.h"
#include "model/core/QuestionSet.h"
#include "model/core/ScoreBox.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/PrintJob.h"
#include "platform/core/Role.h"
#include "shell/core/TextUtils.h"
#include "stage/core/PerformanceReport.h"
#include "stage/core/TimeLimit.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <functional>

namespace qz {

namespace {

// The pattern "##.0": no leading zero, one decimal ("75.0", ".0", "-5.0").
std::string rateText(long rate) {
  return (rate == 0 ? std::string() : std::to_string(rate)) + ".0";
}

// The system's long date and long time (without a time zone, which a time
// of day alone does not have).
std::string printedOn() {
  const LocalTime now = clock().now();
  const QLocale locale = QLocale::system();
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t'));
  const QString date = locale.toString(QDate(now.year, now.month, now.day), QLocale::LongFormat);
  const QString time = QTime(now.hour, now.minute, now.second).toString(timeFormat.trimmed());
  return "Printed on " + fromQt(date) + " at " + fromQt(time);
}

void heading(PrintTarget& target, const std::string& text) {
  target.setCurrentY(target.currentY() + 10);
  target.setFontBold(true);
  printAt(target, text, 10, std::nullopt, 14);
  target.setFontBold(false);
}

Error printerError() { return Error(err::printerError, errorDescription(err::printerError)); }

void throwIfFailed(const PrintTarget& target) {
  if (target.failed())
    throw printerError();
}

void tellPrintingError(const Error& e) {
  msgBox("Printing error (" + std::to_string(e.number()) + ")\r" + e.description(), Buttons::Ok,
         Icon::Exclamation, "Printing error");
}

void listLine(PrintTarget& target, const std::string& text) {
  printAt(target, text, 15, std::nullopt, 9);
}

// One of the four lists: the answerable screens that `taken` picks. A list
// printed `always` shows its heading and "None" when empty; the part-credit
// list only appears when it holds a screen.
void screenList(PrintTarget& target, const QuestionSet& test, const std::string& title, bool always,
                const std::function<bool(const Node&)>& taken) {
  if (always)
    heading(target, title);
  bool any = false;
  for (const auto& node : test.nodes) {
    if (!node->answerable() || !taken(*node))
      continue;
    if (!any && !always)
      heading(target, title);
    any = true;
    listLine(target, node->description());
  }
  if (!any && always)
    listLine(target, "None");
}

} // namespace

bool printSummary(PrintTarget& target, const QuestionSet* test, std::int16_t minutesTaken,
                  const std::string& learnerName) {
  if (!test) {
    msgBox("Can't print summary.\rNot a question file.", Buttons::Ok, Icon::Exclamation,
           "Printing error");
    return false;
  }
  if (isPublish()) {
    msgBox("Summary printout is only\ravailable from Receiver.", Buttons::Ok, Icon::Information,
           "Sorry. Can't print");
    return false;
  }
  try {
    const ScoreTotals totals = scoreTotals(*test);
    const std::optional<long> rate = successRate(totals.achieved, totals.highest);
    if (!rate)
      throw Error(err::divisionByZero, errorDescription(err::divisionByZero));

    target.setFontName("");
    target.print("");
    // The first line starts the job: without a printer there is no page.
    throwIfFailed(target);
    target.setFontName("Arial");
    const double cx = std::nearbyint(target.scaleWidth() / 2);
    const std::string center = "Center";

    printAt(target, test->hName(), cx, 10, 12, center);
    printAt(target,
            "Printed from Quenza Receiver (" + std::to_string(build::kVersionMajor) + "." +
                std::to_string(build::kVersionMinor) + "." +
                std::to_string(build::kVersionRevision) + ") " + test->branding(),
            cx, 16, 6, center);
    printAt(target, printedOn(), cx, 22, 6, center);
    printAt(target, learnerName, cx, 29, 14, center);
    target.setFontBold(true);
    printAt(target,
            "Scored " + std::to_string(totals.achieved) + " out of " +
                std::to_string(totals.highest) + " (" + rateText(*rate) + "%)",
            cx, 37, 12, center);
    target.setFontBold(false);
    const int limit = timeLimitMinutes(*test);
    if (limit > 0)
      printAt(target,
              "Took approximately " + std::to_string(minutesTaken) + " minutes (Time limit was " +
                  std::to_string(limit) + " minutes)",
              cx, 43, 12, center);

    // The lists that speak of answers need an answer: a skipped screen can
    // hold its best mark (nothing, where a wrong answer loses marks) or one
    // between its worst and best without earning it, and is "not answered".
    screenList(target, *test, "Questions answered correctly", true, answeredBest);
    screenList(target, *test, "Questions for which part credit awarded", false, answeredBetween);
    screenList(target, *test, "Questions answered wrongly", true, answeredWorst);
    screenList(target, *test, "Questions not answered", true,
               [](const Node& n) { return n.answer().empty(); });

    const double signedAt = std::nearbyint(target.currentY() + 20);
    printAt(target, "Signed", 10, signedAt, 9);
    printAt(target, std::string(78, '.'), 30, signedAt, 9);
    const double datedAt = std::nearbyint(target.currentY() + 10);
    printAt(target, "Dated", 10, datedAt, 9);
    printAt(target, std::string(37, '.'), 30, datedAt, 9);
    throwIfFailed(target);
  } catch (const Error& e) {
    tellPrintingError(e);
    return false;
  }
  return true;
}

bool printSummaryJob(const QuestionSet* test, std::int16_t minutesTaken,
                     const std::string& learnerName) {
  std::unique_ptr<PrintTarget> job = openPrintJob("Test performance summary");
  if (!job)
    return false;
  const bool printed = printSummary(*job, test, minutesTaken, learnerName);
  // Ended even after a failure: what was printed stays in the job.
  job->endDoc();
  if (printed && job->failed()) {
    tellPrintingError(printerError());
    return false;
  }
  return printed;
}

} // namespace qz
