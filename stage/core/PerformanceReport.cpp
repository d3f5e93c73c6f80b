/*
 * Sums a test's scored nodes, rates the result as a rounded percent and builds the performance
 * report: the CR LF record sent to the analysis server and the score lines for the final window.
 * When no highest score exists, the record stops after nine header lines and the error is shown.
 */
#include "stage/core/PerformanceReport.h"

#include "model/core/ScoreBox.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Problem.h"
#include "stage/core/TimeLimit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

const char* const kFinalWindowAdvice =
    "You can now print a summary of your performance (if you have a correctly configured printer "
    "available). Alternatively you can return to reviewing the test by clicking on 'OK'. For "
    "some tests it is possible to have a more detailed analysis performed by submitting your "
    "results to a special Internet server. In order to do this you will need an active Internet "
    "connection. Click on the 'Submit' button below to try to send your answers now.";

const char* const kModuleAdvice =
    "If you are taking this test as part of a professional development programme (eg Quillmark) "
    "then you are STRONGLY recommended to print your test performance for use in accreditation "
    "- this will form a permanent record of your test performance - and try submitting your "
    "result to an accrediting Web site.";

ScoreTotals scoreTotals(const QuestionSet& test) {
  ScoreTotals totals;
  for (const auto& node : test.nodes) {
    // Nodes that do not count are left out of all three totals alike.
    if (!countsInScores(*node))
      continue;
    totals.achieved += node->answervalue();
    totals.highest += node->bestAnswerValue();
    totals.lowest += node->worstAnswerValue();
  }
  return totals;
}

// Zero highest gives no rate. 7 of 8 is 87.5 and gives 88; 5 of 8 is 62.5 and gives 62.
std::optional<long> successRate(long achieved, long highest) {
  if (highest == 0)
    return std::nullopt;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return long(std::nearbyint(double(achieved) * 100.0 / double(highest)));
}

std::string recordNumber(long value) {
  char text[32];
  // At least five digits padded with zeros, sign before them: 42 gives "00042", -42 gives
  // "-00042", 123456 stays whole.
  std::snprintf(text, sizeof text, "%s%05ld", value < 0 ? "-" : "", std::labs(value));
  return text;
}

namespace {

void addLine(std::string& record, const std::string& line) { record += line + "\r\n"; }

} // namespace

PerformanceReport showPerformance(const QuestionSet& test, std::int16_t minutesLeft,
                                  const std::vector<UnsavedAnswer>& unsaved) {
  PerformanceReport report;
  report.unsaved = unsaved;
  report.unsavedText = unsavedAnswersText(unsaved);
  try {
    const std::int16_t limit = timeLimitMinutes(test);
    // Never negative: a 30-minute limit with 12 left gives 18 taken; more left than the limit
    // gives 0.
    report.minutesTaken = std::int16_t(std::max(0, limit - minutesLeft));
    auto kept = test.clone();
    // A failed clone is told, yet its value is still kept.
    if (!kept.ok())
      tell(*kept.problem);
    report.kept = kept.value;
    // The module advice goes before whatever advice the report already held, separated by CR CR.
    if (test.hName().compare(0, 6, "Module") == 0)
      report.advice = std::string(kModuleAdvice) + "\r\r" + report.advice;

    std::string& record = report.record;
    addLine(record, "00000");
    addLine(record, test.hName());
    addLine(record, recordNumber(test.tries()));
    addLine(record, recordNumber(limit));
    addLine(record, recordNumber(test.feedbackEach() ? 1 : 0));
    addLine(record, recordNumber(test.feedbackReview() ? 1 : 0));
    addLine(record, recordNumber(test.feedbackFinal() ? 1 : 0));
    addLine(record, recordNumber(report.minutesTaken));
    addLine(record, recordNumber(test.nodes.count()));

    const ScoreTotals totals = scoreTotals(test);
    const std::optional<long> rate = successRate(totals.achieved, totals.highest);
    // The throw leaves the nine lines already written in the record, before canSubmit is set true
    // or any score text is written; the catch below shows the error and this partial report is
    // still returned.
    if (!rate)
      throw Error(err::divisionByZero, errorDescription(err::divisionByZero));

    addLine(record, test.jUIDs());
    addLine(record, recordNumber(totals.achieved));
    addLine(record, recordNumber(totals.highest));
    addLine(record, recordNumber(totals.lowest));
    // Every node adds its identifier and answer, including those left out of the totals.
    for (const auto& node : test.nodes) {
      addLine(record, node->jUID());
      addLine(record, node->answer());
    }
    report.canSubmit = true;

    report.score = "You achieved a score of " + std::to_string(totals.achieved) + " out of " +
                   std::to_string(totals.highest);
    report.rate = "This is a success rate of " + std::to_string(*rate) + "%";
    report.lowest = "The lowest possible score was " + std::to_string(totals.lowest);
    // The lowest-score line shows only when that score is not 0.
    report.lowestVisible = totals.lowest != 0;
  } catch (const Error& e) {
    msgBox("Error analysing performance (" + std::to_string(e.number()) + ")\r" + e.description(),
           Buttons::Ok, Icon::Exclamation);
  }
  return report;
}

} // namespace qz
