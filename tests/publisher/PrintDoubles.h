#pragma once

// Print jobs and screens that show where each line and page went.

#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "shell/core/TextUtils.h"
#include "testsupport/core/RecordingPrintTarget.h"

#include <memory>
#include <string>
#include <vector>

namespace qz::test {

// A recording job that also keeps the page of every printed line, whether the
// job was abandoned, and can go wrong after a number of lines.
class PagedJob final : public RecordingPrintTarget {
public:
  void print(const std::string& text, bool newLine = true) override {
    RecordingPrintTarget::print(text, newLine);
    pages.push_back(page());
    if (failAfterLines > 0 && int(pages.size()) >= failAfterLines)
      brokenDown = true;
  }
  void killDoc() override { abandoned = true; }
  void endDoc() override {
    RecordingPrintTarget::endDoc();
    ++ends;
  }
  bool failed() const override { return brokenDown || RecordingPrintTarget::failed(); }

  // The texts printed on page p.
  std::vector<std::string> textsOn(int p) const {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] == p)
        result.push_back(printed()[i].text);
    }
    return result;
  }

  std::vector<int> pages;
  int failAfterLines = 0;
  bool brokenDown = false;
  bool abandoned = false;
  int ends = 0;
};

// A screen whose page is one line naming it, and that can fail as it prints.
class PageScreen final : public Node {
public:
  PageScreen(std::string kind, bool canAnswer, std::int16_t best = 0)
      : kind_(std::move(kind)), canAnswer_(canAnswer), best_(best) {}
  std::string kind() const override { return kind_; }
  std::string className() const override { return "NPageScreen"; }
  std::string answer() const override { return {}; }
  std::int16_t bestAnswerValue() const override { return best_; }
  std::int16_t worstAnswerValue() const override { return 0; }
  bool answerable() const override { return canAnswer_; }
  std::shared_ptr<Node> clone(QuestionSet*) const override { return nullptr; }

  bool failPrinting = false;
  const Picture* printedWith = nullptr;

protected:
  void printPage(PrintTarget& printer, const Picture* stagePicture) override {
    printedWith = stagePicture;
    if (failPrinting)
      throw Error(err::printerError, errorDescription(err::printerError));
    printAt(printer, "Page of " + description(), 10, 10, 10);
  }

private:
  std::string kind_;
  bool canAnswer_;
  std::int16_t best_;
};

inline std::shared_ptr<PageScreen> addPageScreen(QuestionSet& set, const std::string& description,
                                                 const std::string& kind = "MULTI",
                                                 bool canAnswer = true, std::int16_t best = 0) {
  auto screen = std::make_shared<PageScreen>(kind, canAnswer, best);
  screen->setDescription(description);
  screen->qParent = &set;
  set.nodes.add(screen);
  return screen;
}

} // namespace qz::test
