#pragma once

#include "testsupport/core/PrinterScope.h"
#include "testsupport/core/RecordingPrintTarget.h"

#include <memory>
#include <string>
#include <vector>

namespace qz::test {

// The printer while it lives: every job is a RecordingPrintTarget that fails
// as told. The printing code lets each job go when it is done, so the printer
// keeps what the jobs leave behind.
class RecordingPrinter final : public PrinterFactory {
public:
  explicit RecordingPrinter(
      RecordingPrintTarget::Failure failure = RecordingPrintTarget::Failure::None)
      : failure_(failure) {}

  std::unique_ptr<PrintTarget> open(const std::string& documentName) override;

  // How many jobs were opened, and how many of them ended (endDoc).
  int opened() const { return opened_; }
  int ended() const { return ended_; }
  // The lines each ended job printed, job after job.
  const std::vector<std::string>& lines() const { return lines_; }
  // The last job as it stood when the printing code let it go.
  const RecordingPrintTarget& lastJob() const { return lastJob_; }

private:
  class Job;

  RecordingPrintTarget::Failure failure_;
  int opened_ = 0;
  int ended_ = 0;
  std::vector<std::string> lines_;
  RecordingPrintTarget lastJob_;
  PrinterScope installed_{this};
};

} // namespace qz::test
