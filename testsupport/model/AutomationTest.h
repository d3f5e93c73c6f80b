#pragma once

#include "testsupport/model/MultipleChoiceTest.h"

#include <memory>
#include <string>
#include <vector>

namespace qz {
class NAutomation;
class QuestionSet;
class RAutoDoc;
} // namespace qz

namespace qz::test {

// An automation question made by this program's own document and writer,
// run by a task document (or set for an office application).
struct AutomationSpec {
  std::string description = "Colour task";
  std::string question = "Q1";
  // The task document's text after its first line.
  std::string task;
  // "GEN" with the server "Quenza.Task" runs the task; any other type waits
  // for an office application.
  std::string type = "GEN";
  std::string server = "Quenza.Task";
  // The temporary file's extension.
  std::string fileType = "$$$";
  std::string properties;
  std::int16_t best = 3;
  std::int16_t worst = 0;
  bool autoStart = false;
  bool autoSkip = false;
};

// A task that asks which colour the sky is, with three answers (3, 0 and 1).
std::string skyTask(const std::string& question = "Q1");

// Adds the document and the question (at the end) to a test in memory.
std::shared_ptr<NAutomation> addAutomationQuestion(QuestionSet& test, const AutomationSpec& spec);

// The test of `spec`'s multiple-choice screens with the automation question
// added first (position 1); written as a published test.
bool writeAutomationTest(const std::string& path, const TestSpec& spec,
                         const AutomationSpec& automation);
// The same with several automation questions first, in the order given,
// each with a document of its own.
bool writeAutomationTest(const std::string& path, const TestSpec& spec,
                         const std::vector<AutomationSpec>& automations);

} // namespace qz::test
