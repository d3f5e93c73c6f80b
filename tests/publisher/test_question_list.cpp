// The printed list of a set's screens: columns, numbering, pages and failures.
#include "publisher/core/publishing/QuestionList.h"
#include "tests/publisher/PrintDoubles.h"
#include "testsupport/model/StandInScreen.h"

#include <gtest/gtest.h>

#include <map>

namespace qz {
namespace {

using test::PagedJob;
using test::StandInScreen;

// A mark that notes where it was drawn, by name.
class NotedMark final : public Picture {
public:
  // Appends "name@x,y wxh" to the fixture's notes, with each number cut to an int, so a test can
  // check where and how large each mark was drawn. notes_ is a reference to the fixture's vector,
  // which lives for the whole test.
  NotedMark(std::string name, std::vector<std::string>& notes)
      : name_(std::move(name)), notes_(notes) {}
  // The expected notes show the printer drawing the mark at this 3 by 3 size.
  double width() const override { return 3; }
  double height() const override { return 3; }
  void draw(PrintTarget&, double x, double y, double w, double h) const override {
    notes_.push_back(name_ + "@" + std::to_string(int(x)) + "," + std::to_string(int(y)) + " " +
                     std::to_string(int(w)) + "x" + std::to_string(int(h)));
  }

private:
  std::string name_;
  std::vector<std::string>& notes_;
};

struct Screen {
  const char* kind;
  bool answerable;
  std::int16_t best;
  bool alive;
};

class QuestionListTest : public ::testing::Test {
protected:
  // Each screen gets the description "Screen N" with N 1-based. This lets a printed row be matched
  // to its place in the set. alive[i] holds the flag for screen i + 1.
  void build(const std::vector<Screen>& screens) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
      auto screen = std::make_shared<StandInScreen>(screens[i].kind);
      screen->canAnswer = screens[i].answerable;
      screen->best = screens[i].best;
      screen->setDescription("Screen " + std::to_string(i + 1));
      set.nodes.add(screen);
      alive.push_back(screens[i].alive);
    }
  }
  // Builds count identical screens, each an answerable, included MULTI with best mark 1.
  void buildMany(int count) {
    build(std::vector<Screen>(std::size_t(count), Screen{"MULTI", true, 1, true}));
  }
  // Both marks write to the same notes vector, so the notes keep the order in which ticks and
  // crosses were drawn. The include callback takes a 1-based screen number, and numbers past the
  // end of alive count as included.
  Outcome print() {
    const IncludeMarks marks{std::make_shared<NotedMark>("tick", notes),
                             std::make_shared<NotedMark>("cross", notes)};
    return printQuestionList(
        job, set,
        [this](int n) { return std::size_t(n) > alive.size() || alive[std::size_t(n - 1)]; },
        "Rivers", marks);
  }
  // Text printed at column x in the row that starts with the screen number.
  std::map<int, std::map<int, std::string>> rows() const {
    std::map<int, std::map<int, std::string>> result;
    // This runs in two passes. The first pass maps each (page, y) to the number parsed from the
    // non-bold text at x 5; bold headings at x 5 are skipped. The second pass files every line at
    // that page and y under that number, keyed by its x cut to an int. The page is part of the key
    // because the same y comes back on every page.
    std::map<std::pair<int, double>, int> rowAt;
    // job.pages[i] is read as the page of printed line i.
    for (std::size_t i = 0; i < job.printed().size(); ++i) {
      const auto& line = job.printed()[i];
      if (line.x == 5 && !line.bold)
        rowAt[{job.pages[i], line.y}] = std::stoi(line.text);
    }
    for (std::size_t i = 0; i < job.printed().size(); ++i) {
      const auto& line = job.printed()[i];
      const auto row = rowAt.find({job.pages[i], line.y});
      if (row != rowAt.end())
        result[row->second][int(line.x)] = line.text;
    }
    return result;
  }

  QuestionSet set;
  std::vector<bool> alive;
  PagedJob job;
  std::vector<std::string> notes;
};

// Receiver numbers go only to screens that are both included and answerable, so screen 1 gets 1
// and screen 5 gets 2. The excluded answerable screen 3 gets nothing at x 25. The included alert
// gets "-", and alerts show "-" for marks.
TEST_F(QuestionListTest, ReceiverNumbersCountOnlyIncludedAnswerableScreens) {
  build({{"MULTI", true, 4, true},
         {"ALERT", false, 0, false},
         {"MULTI", true, 2, false},
         {"ALERT", false, 0, true},
         {"MULTR", true, 3, true}});
  ASSERT_TRUE(print().ok());

  // A nullptr receiver means the row must print nothing in the receiver column at x 25.
  struct Expected {
    const char* receiver; // nullptr: nothing printed there
    const char* marks;
    const char* kind;
  };
  const Expected expected[] = {
      {"1", "4", "MULTI"}, {nullptr, "-", "ALERT"}, {nullptr, "2", "MULTI"},
      {"-", "-", "ALERT"}, {"2", "3", "MULTR"},
  };
  const auto table = rows();
  ASSERT_EQ(table.size(), 5u);
  // The columns are read at x 25 (receiver), 70 (type), 90 (marks) and 110 (description).
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const auto& row = table.at(n);
    const Expected& e = expected[n - 1];
    if (e.receiver)
      EXPECT_EQ(row.count(25) ? row.at(25) : "(none)", e.receiver);
    else
      EXPECT_EQ(row.count(25), 0u);
    EXPECT_EQ(row.at(70), e.kind);
    EXPECT_EQ(row.at(90), e.marks);
    EXPECT_EQ(row.at(110), "Screen " + std::to_string(n));
  }
}

// The marks are drawn at x 50, the "Active?" column of the heading: a tick for the included screen
// 1 and a cross for the excluded screen 2.
TEST_F(QuestionListTest, AnExcludedAlertHasACrossNoNumberAndNoMarks) {
  build({{"MULTI", true, 4, true}, {"ALERT", false, 0, false}});
  ASSERT_TRUE(print().ok());

  const auto table = rows();
  const auto& alert = table.at(2);
  EXPECT_EQ(alert.count(25), 0u);
  EXPECT_EQ(alert.at(90), "-");
  // Rows start 37 mm down and are 11 mm apart with 10-point lines.
  EXPECT_EQ(notes, (std::vector<std::string>{"tick@50,37 3x3", "cross@50,48 3x3"}));
}

// Every bold line is turned into "text x,y size". The title is 14-point at 5,5, the two number
// headings are 6-point, and the other column headings are 10-point, all at y 23.
TEST_F(QuestionListTest, ThePageHeadingNamesTheSetAndItsColumns) {
  buildMany(1);
  ASSERT_TRUE(print().ok());

  std::vector<std::string> heading;
  for (const auto& line : job.printed()) {
    if (line.bold)
      heading.push_back(line.text + " " + std::to_string(int(line.x)) + "," +
                        std::to_string(int(line.y)) + " " + std::to_string(int(line.fontSize)));
  }
  EXPECT_EQ(heading,
            (std::vector<std::string>{"Question list from Rivers 5,5 14", "Publisher number 5,23 6",
                                      "Receiver number 25,23 6", "Active? 50,23 10",
                                      "Type 70,23 10", "Marks 90,23 10", "Description 110,23 10"}));
  EXPECT_EQ(job.fontName(), "Arial");
}

// Thirty rows overflow the 23 that fit on a page, so a second page is needed. "24" appears twice
// on page 2, once as the publisher number and once as the receiver number. This shows that
// numbering carries on from page 1 and does not restart.
TEST_F(QuestionListTest, EveryPageRepeatsTheHeadingAndNumbersGoOn) {
  buildMany(30);
  ASSERT_TRUE(print().ok());

  EXPECT_EQ(job.page(), 2);
  for (int p = 1; p <= 2; ++p) {
    const auto texts = job.textsOn(p);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Question list from Rivers"), 1) << p;
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Receiver number"), 1) << p;
  }
  const auto secondPage = job.textsOn(2);
  EXPECT_EQ(std::count(secondPage.begin(), secondPage.end(), "24"), 2); // publisher and receiver
  EXPECT_EQ(rows().at(30).at(25), "30");
}

// 23 rows fill a page: the 23rd ends past the last place a row may start.
TEST_F(QuestionListTest, AListThatFillsItsLastPageExactlyLeavesNoBlankPage) {
  struct Case {
    int screens;
    int pages;
  };
  // The cases sit on either side of 23 and 46 rows. A page that ends full must not open an empty
  // page, so 23 rows give 1 page, 46 give 2, and one more row opens the next page. The set, the
  // flags and the job are reset on each pass because the fixture is shared across the loop. The
  // job must also be ended exactly once and never abandoned.
  for (const Case c : {Case{22, 1}, Case{23, 1}, Case{24, 2}, Case{46, 2}, Case{47, 3}}) {
    SCOPED_TRACE(c.screens);
    set.nodes = NodeList();
    alive.clear();
    job = PagedJob();
    buildMany(c.screens);
    ASSERT_TRUE(print().ok());
    EXPECT_EQ(job.page(), c.pages);
    EXPECT_EQ(job.pages.back(), c.pages);
    EXPECT_EQ(job.ends, 1);
    EXPECT_FALSE(job.abandoned);
  }
}

// The job fails at three points: at start, after 150 printed lines (during page 2), or when it
// ends. Every case reports problem 482, with the text "Error in printing (482)" followed by its
// description. The job is abandoned only when it fails before it ends. A failure at the end leaves
// one end call and no abandon.
TEST_F(QuestionListTest, AJobThatFailsIsAbandonedAndSaysWhy) {
  struct Case {
    const char* name;
    test::RecordingPrintTarget::Failure failure;
    int failAfterLines;
    bool abandoned;
  };
  const Case cases[] = {
      {"cannot start", test::RecordingPrintTarget::Failure::AtStart, 0, true},
      {"breaks down on page 2", test::RecordingPrintTarget::Failure::None, 150, true},
      {"fails as it ends", test::RecordingPrintTarget::Failure::AtEnd, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set.nodes = NodeList();
    alive.clear();
    job = PagedJob();
    job.setFailure(c.failure);
    job.failAfterLines = c.failAfterLines;
    buildMany(40);
    const Outcome outcome = print();
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.problem->box.text, "Error in printing (482)\r" + errorDescription(482));
    EXPECT_EQ(outcome.problem->number, 482);
    EXPECT_EQ(job.abandoned, c.abandoned);
    EXPECT_EQ(job.ends, c.abandoned ? 0 : 1);
    // Fewer than six lines may follow the failure point, so printing stops within the row that
    // failed.
    if (c.failAfterLines > 0) { // nothing is printed after the row that failed
      EXPECT_LT(job.printed().size(), std::size_t(c.failAfterLines + 6));
    }
  }
}

} // namespace
} // namespace qz
