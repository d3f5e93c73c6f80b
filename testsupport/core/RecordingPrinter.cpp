#include "testsupport/core/RecordingPrinter.h"

namespace qz::test {

// Hands its lines to the printer as it ends and its whole record as it goes.
class RecordingPrinter::Job final : public RecordingPrintTarget {
public:
  explicit Job(RecordingPrinter& printer) : printer_(printer) { setFailure(printer.failure_); }
  ~Job() override { printer_.lastJob_ = *this; }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  void endDoc() override {
    RecordingPrintTarget::endDoc();
    ++printer_.ended_;
    for (std::string& text : texts())
      printer_.lines_.push_back(std::move(text));
  }

private:
  RecordingPrinter& printer_;
};

std::unique_ptr<PrintTarget> RecordingPrinter::open(const std::string&) {
  ++opened_;
  return std::make_unique<Job>(*this);
}

} // namespace qz::test
