/*
 * Prints a set's question list, one row per screen, repeating the heading on each page and drawing
 * tick or cross marks as lines. printQuestionList walks the screens in order, starts a page only
 * when a row needs one and checks the job after every row. A printer failure, thrown as Error, is
 * caught once and turned into a problem. printQuestionListJob opens the job and hands it on.
 */
#include "publisher/core/publishing/QuestionList.h"

#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "platform/core/PrintJob.h"
#include "shell/core/TextUtils.h"

#include <cmath>

namespace qz {

namespace {

// The tick of an included screen, in the box's own rectangle.
class TickMark : public Picture {
public:
  double width() const override { return 3; }
  double height() const override { return 3; }
  // The tick is scaled into the given rectangle: with w = h = 3 the stroke goes from (0, 1.65) to
  // (1.2, 3) and on to (3, 0), relative to x and y.
  void draw(PrintTarget& target, double x, double y, double w, double h) const override {
    target.line(x, y + h * 0.55, x + w * 0.4, y + h);
    target.line(x + w * 0.4, y + h, x + w, y);
  }
};

// The cross of an excluded screen.
class CrossMark : public Picture {
public:
  double width() const override { return 3; }
  double height() const override { return 3; }
  void draw(PrintTarget& target, double x, double y, double w, double h) const override {
    target.line(x, y, x + w, y + h);
    target.line(x, y + h, x + w, y);
  }
};

constexpr double kMarkSize = 3;

Error printerFailure() { return Error(err::printerError, errorDescription(err::printerError)); }

void throwIfFailed(const PrintTarget& job) {
  if (job.failed())
    throw printerFailure();
}

// The heading at the top of each page; the y where the first row goes.
double pageHeading(PrintTarget& job, const std::string& descriptiveName) {
  job.setFontBold(true);
  printAt(job, "Question list from " + descriptiveName, 5, 5, 14);
  // The rows start 4 units below the heading text, rounded to a whole unit.
  const double y = std::nearbyint(job.currentY() + 4);
  printAt(job, "Publisher number", 5, y, 6);
  printAt(job, "Receiver number", 25, y, 6);
  printAt(job, "Active?", 50, y, 10);
  printAt(job, "Type", 70, y);
  printAt(job, "Marks", 90, y);
  printAt(job, "Description", 110, y);
  job.setFontBold(false);
  return std::nearbyint(job.currentY() + 4);
}

Problem printingProblem(const Error& e) {
  return problem("Error in printing (" + std::to_string(e.number()) + ")\r" + e.description(),
                 Buttons::Ok, Icon::None, {}, e.number());
}

} // namespace

IncludeMarks drawnIncludeMarks() {
  return {std::make_shared<TickMark>(), std::make_shared<CrossMark>()};
}

Outcome printQuestionList(PrintTarget& job, const QuestionSet& set, const ScreenAlive& alive,
                          const std::string& descriptiveName, const IncludeMarks& marks) {
  bool ended = false;
  try {
    job.setFontName("Arial");
    // A row starting below this line goes to a new page, which leaves 10 units at the foot.
    const double lastRowTop = job.scaleHeight() - 10;
    bool pageStarted = false;
    // Starting as full makes the first row open the first page, and pageStarted keeps newPage from
    // being called before that.
    bool pageFull = true;
    double y = 0;
    int receiverNumber = 0;
    for (int i = 1; i <= set.nodes.count(); ++i) {
      const Node& screen = *set.nodes.item(i);
      if (pageFull) {
        // A page is begun only for a row that goes on it: a list that ends
        // exactly at the foot of a page leaves no empty page behind.
        if (pageStarted)
          job.newPage();
        pageStarted = true;
        y = pageHeading(job, descriptiveName);
        pageFull = false;
      }
      printAt(job, std::to_string(i), 5, y);
      const bool included = alive(i);
      const PictureRef& mark = included ? marks.included : marks.excluded;
      if (mark)
        mark->draw(job, 50, y, kMarkSize, kMarkSize);
      if (included)
        printAt(job, screen.answerable() ? std::to_string(++receiverNumber) : "-", 25, y);
      printAt(job, screen.kind(), 70, y);
      printAt(job, screen.answerable() ? std::to_string(screen.bestAnswerValue()) : "-", 90, y);
      printAt(job, screen.description(), 110, y);
      // The job is checked after every row, so a failing job stops at the row where it failed.
      throwIfFailed(job);
      y = std::nearbyint(job.currentY() + 1);
      pageFull = y > lastRowTop;
    }
    // Set before endDoc, so an error raised while ending the document does not also kill it.
    ended = true;
    job.endDoc();
    throwIfFailed(job);
  } catch (const Error& e) {
    if (!ended)
      job.killDoc();
    return {printingProblem(e)};
  }
  return {};
}

Outcome printQuestionListJob(const QuestionSet& set, const ScreenAlive& alive,
                             const std::string& descriptiveName) {
  std::unique_ptr<PrintTarget> job = openPrintJob("Question list");
  // A null job, meaning the question was declined, gives an Outcome with no problem.
  if (!job)
    return {};
  return printQuestionList(*job, set, alive, descriptiveName);
}

} // namespace qz
