#pragma once

#include "model/core/QuestionSet.h"
#include "stage/core/UnsavedAnswer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// The sums of a finished test over the screens that count in scores (they take
// an answer and their best mark is not below their worst): marks achieved (S),
// highest marks (M) and lowest marks (L). Kept wide, so a long test cannot
// overflow them.
struct ScoreTotals {
  long achieved = 0;
  long highest = 0;
  long lowest = 0;
};
ScoreTotals scoreTotals(const QuestionSet& test);

// achieved x 100 / highest, rounded to the nearest whole number with halves to
// the even one; nothing when there is no highest score to divide by.
std::optional<long> successRate(long achieved, long highest);

// A number of the analysis record: at least five digits with leading zeros,
// a minus sign before the digits ("00042", "-00015").
std::string recordNumber(long value);

// The advice the final performance window shows before it is filled.
extern const char* const kFinalWindowAdvice;
// Put above it for a test whose name begins with "Module".
extern const char* const kModuleAdvice;

// What the final performance window ("Test performance") shows and keeps for a
// finished test: the three sentences, the advice text, the record that Submit
// sends and the copy of the test that Print prints. The window fills its
// labels from it and offers Submit only when canSubmit is set.
struct PerformanceReport {
  std::int16_t minutesTaken = 0;
  std::string advice = kFinalWindowAdvice;
  std::string score = ".";
  std::string rate = ".";
  std::string lowest = ".";
  bool lowestVisible = true;
  // The AnalysisRecord: lines ending in CR LF. When the rate cannot be
  // computed it stops after its ninth line.
  std::string record;
  // The record is complete: there is a highest score, so the analysis server
  // gets something it can use.
  bool canSubmit = false;
  // The answers the run could not store, named under the sentences.
  std::vector<UnsavedAnswer> unsaved;
  std::string unsavedText;
  // A copy of the test sharing its screens (and so their answers), for Print;
  // nothing when the copy could not be made.
  QuestionSetRef kept;
};

// FinalFrm.showPerformance: fills the report from the test and the whole
// minutes of the time limit left when it ended. A failure while computing says
// "Error analysing performance (n)" and leaves the sentences at ".".
PerformanceReport showPerformance(const QuestionSet& test, std::int16_t minutesLeft,
                                  const std::vector<UnsavedAnswer>& unsaved = {});

} // namespace qz
