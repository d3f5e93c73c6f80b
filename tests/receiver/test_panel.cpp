// The player panel's pieces that are plain values: the clock, the pace gauge,
// the map's place, the try icons, the name's fitting, the port switch, the
// administrator's messages and the take-test text.
#include "model/core/QuestionSet.h"
#include "platform/core/Socket.h"
#include "receiver/core/AdminMessages.h"
#include "receiver/core/ClockFace.h"
#include "receiver/core/MapGrid.h"
#include "receiver/core/PaceGauge.h"
#include "receiver/core/PortPreset.h"
#include "receiver/core/TakeTestText.h"
#include "shell/core/KindCatalogue.h"
#include "stage/core/NameLabel.h"
#include "stage/core/TryIcons.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qz {
namespace {

using test::FakeSocket;
using test::ScriptedMessages;

// The expected digits are the six time digits plus an offset set by how the time left compares
// with the warning: 0 above twice the warning, 12 above the warning up to and including twice, and
// 24 at or below it. The colon gets 10 plus the same offset. For example, 720 with a warning of
// 360 is 00:12:00, so digits 0,0,1,2,0,0 each gain 12.
TEST(Clock, DigitsAndColoursOfTheTimeLeft) {
  struct Case {
    std::int32_t seconds;
    std::int32_t warning;
    ClockFace face;
  };
  const Case cases[] = {
      {3723, 360, {{0, 1, 0, 2, 0, 3}, 10}},      // 01:02:03
      {720, 360, {{12, 12, 13, 14, 12, 12}, 22}}, // 00:12:00, twice the threshold
      {361, 360, {{12, 12, 12, 18, 12, 13}, 22}}, // 00:06:01
      {360, 360, {{24, 24, 24, 30, 24, 24}, 34}}, // at the threshold
      {0, 0, {{24, 24, 24, 24, 24, 24}, 34}},     // no limit at all
      {-30, 60, {{24, 24, 24, 24, 24, 24}, 34}},  // never below 0
      {359999, 0, {{9, 9, 5, 9, 5, 9}, 10}},      // 99:59:59
  };
  for (const auto& c : cases) {
    // Several cases share one loop, so the trace tags a failure with the seconds of the case that
    // failed.
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(c.face, clockFace(c.seconds, c.warning));
  }
  // The time-up face sits outside the offset scheme: all six digits are 35 and the colon is -1.
  const ClockFace up = timeUpClockFace();
  EXPECT_EQ(std::vector<int>(6, 35), std::vector<int>(up.digits.begin(), up.digits.end()));
  EXPECT_EQ(-1, up.colon);
}

// Tracing the cases: 30 s is half a minute and rounds to 0, 90 s (1.5) rounds to 2, 150 s (2.5) to
// 2 and 210 s (3.5) to 4. Negative time gives 0, not a negative count.
TEST(Clock, MinutesLeftRoundHalvesToEven) {
  const std::pair<std::int32_t, std::int16_t> cases[] = {
      {0, 0}, {-90, 0}, {29, 0}, {30, 0}, {31, 1}, {90, 2}, {150, 2}, {210, 4}, {3600, 60}};
  for (const auto& [seconds, minutes] : cases)
    EXPECT_EQ(minutes, minutesLeftOf(seconds)) << seconds;
}

// The limit reads as minutes, since 10 with 300 seconds left is called half time. Pace is 0 when
// nothing is saved, when there is no limit, when the best marks are all zero or total below zero,
// and when more time is left than the limit. Time past its end still gives a value: half saved
// reads -64, while a quarter saved exactly at the end reads -96.
TEST(Pace, AheadBehindAndNothingToDivideBy) {
  const std::vector<std::int16_t> best = {10, 10, 10, 10};
  struct Case {
    const char* name;
    std::vector<std::int16_t> best;
    std::vector<int> saved;
    std::int16_t limit;
    std::int32_t left;
    double pace;
  };
  const Case cases[] = {
      {"half done at half time", best, {1, 1, 0, 0}, 10, 300, 0},
      {"all done at half time", best, {1, 1, 1, 1}, 10, 300, 64 * std::sqrt(0.5)},
      {"one done at the end", best, {1, 0, 0, 0}, 10, 0, -96},
      {"nothing saved", best, {0, 0, 0, 0}, 10, 300, 0},
      {"no time limit", best, {1, 1, 0, 0}, 0, 0, 0},
      {"no marks to share", {0, 0}, {1, 1}, 10, 300, 0},
      {"marks below nothing", {-10, 5}, {0, 1}, 10, 300, 0},
      {"time beyond the limit", best, {1, 1, 1, 1}, 10, 900, 0},
      {"time past its end", best, {1, 1, 0, 0}, 10, -60, -64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A tolerance is used because the all-done case involves sqrt(0.5), which an exact comparison
    // could miss.
    EXPECT_NEAR(c.pace, pace(c.best, c.saved, c.limit, c.left), 1e-9);
  }
}

TEST(Pace, TheGaugesWidthAndColours) {
  // Width rises 7.5 per unit of pace from 960 at zero: 64 gives 960 + 480 = 1440, 128 gives 1920
  // and -128 gives 0. The first colour's middle byte goes 0x80, 0xC0, 0xFF as pace goes 0, 64,
  // 128, while the second colour's low byte falls 0x80, 0x40, 0x00, and the reverse happens below
  // zero.
  EXPECT_EQ((PaceGauge{960, 0x008000, 0x000080}), paceGauge(0));
  EXPECT_EQ((PaceGauge{1920, 0x00FF00, 0x000000}), paceGauge(128));
  EXPECT_EQ((PaceGauge{0, 0x000000, 0x0000FF}), paceGauge(-128));
  EXPECT_EQ((PaceGauge{1440, 0x00C000, 0x000040}), paceGauge(64));
}

TEST(MapGrid, PlacementAndScrolling) {
  // Each placement's first two fields sum to less than the input: 2400 + 3855 = 6255 of 6765, and
  // 1560 + 4735 = 2000 + 4295 = 6295. With an input of 1000 the second field is 0 rather than
  // negative.
  EXPECT_EQ((GridPlacement{2400, 3855, false}), gridPlacement(6765, true, false));
  EXPECT_EQ((GridPlacement{1560, 4735, false}), gridPlacement(6765, false, false));
  EXPECT_EQ((GridPlacement{2000, 4295, true}), gridPlacement(6765, false, true));
  EXPECT_EQ((GridPlacement{2400, 0, false}), gridPlacement(1000, true, false));

  // The top row must show both the chosen row and the one after it. Row 12 with 10 visible needs
  // rows 12 and 13, so top = 13 - 10 + 1 = 4; the last row, 19, has no next row, so top = 19 - 10
  // + 1 = 10. A row above the top becomes the top. Zero visible acts as one, so row 5 must bring
  // row 6 into view, giving top 6.
  struct Case {
    int row, top, visible, count, result;
  };
  const Case cases[] = {
      {3, 0, 10, 20, 0},   // already in view with the next one
      {9, 0, 10, 20, 1},   // in view, the next one not
      {12, 0, 10, 20, 4},  // below: down until it and the next show
      {19, 5, 10, 20, 10}, // the last row has no next one
      {2, 8, 10, 20, 2},   // above: it becomes the top row
      {5, 0, 0, 20, 6},    // a map without room shows one row
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.result, mapTopRowFor(c.row, c.top, c.visible, c.count)) << c.row;
}

// A learner who cannot see the map's pictures hears each cell in words, and
// the whole row from whichever cell the keys rest on.
TEST(MapGrid, EachCellAndTheWholeRowInWords) {
  // Registering TESTQ supplies the "Test question" name spoken below; forgetKind at the end
  // removes it so other tests do not see it.
  describeKind({"TESTQ", true, "Test question", "NTestScreen", ""});
  struct Case {
    MapRow row;
    MapRowSpeech speech;
  };
  // Each row sentence is number, kind, a colon and the description, then the mark. An empty
  // description fills its field with "No description" but drops the colon part. Wrong and
  // PartRight outcomes extend the mark, while Untold adds nothing. An empty number gives "Not a
  // question" and "No answer needed", and the unregistered OTHER kind is spoken as its code.
  const Case cases[] = {
      {{"1", "TESTQ", MapMark::Current, "Capital of France"},
       {"Question 1", "Test question", "Shown now", "Capital of France",
        "Question 1, Test question: Capital of France. Shown now."}},
      {{"2", "TESTQ", MapMark::AnsweredBookmarked, "Boiling water"},
       {"Question 2", "Test question", "Answered, bookmarked", "Boiling water",
        "Question 2, Test question: Boiling water. Answered, bookmarked."}},
      {{"3", "TESTQ", MapMark::Answered, "Primes", ReviewOutcome::Wrong},
       {"Question 3", "Test question", "Answered, wrong", "Primes",
        "Question 3, Test question: Primes. Answered, wrong."}},
      {{"4", "TESTQ", MapMark::Current, "", ReviewOutcome::PartRight},
       {"Question 4", "Test question", "Shown now, part right", "No description",
        "Question 4, Test question. Shown now, part right."}},
      {{"5", "TESTQ", MapMark::Skipped, "Even numbers"},
       {"Question 5", "Test question", "Skipped", "Even numbers",
        "Question 5, Test question: Even numbers. Skipped."}},
      {{"6", "TESTQ", MapMark::SkippedBookmarked, "Odd", ReviewOutcome::Untold},
       {"Question 6", "Test question", "Skipped, bookmarked", "Odd",
        "Question 6, Test question: Odd. Skipped, bookmarked."}},
      {{"7", "TESTQ", MapMark::None, "Shapes"},
       {"Question 7", "Test question", "Not visited", "Shapes",
        "Question 7, Test question: Shapes. Not visited."}},
      {{"", "OTHER", MapMark::None, "Break"},
       {"Not a question", "OTHER", "No answer needed", "Break",
        "Not a question, OTHER: Break. No answer needed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speech.row);
    const MapRowSpeech speech = mapRowSpeech(c.row);
    EXPECT_EQ(c.speech.number, speech.number);
    EXPECT_EQ(c.speech.kind, speech.kind);
    EXPECT_EQ(c.speech.mark, speech.mark);
    EXPECT_EQ(c.speech.description, speech.description);
    EXPECT_EQ(c.speech.row, speech.row);
  }
  forgetKind("TESTQ");
}

TEST(TryIcons, RowAndPictures) {
  // Zero and negative counts both give an empty row.
  EXPECT_EQ(0, tryIconRow(0).count);
  EXPECT_EQ(0, tryIconRow(-2).count);
  const TryIconRow three = tryIconRow(3);
  EXPECT_EQ(3, three.count);
  EXPECT_EQ(51, three.statusShift);

  test::StandInScreen multr("MULTR");
  multr.tries = 6;
  // The call returns the reader it replaces, which is put back at the end so later tests see the
  // original. With 6 tries and 4 choices, usedTries gives 1.5.
  const ChoiceCountReader previous = setChoiceCountReader([](const Node&) { return 4; });
  EXPECT_DOUBLE_EQ(1.5, usedTries(multr));
  EXPECT_EQ((std::vector<TryIcon>{TryIcon::Bad, TryIcon::Good, TryIcon::Good}),
            tryIcons(3, &multr));
  // Zero choices still yields a full row of Bad icons rather than failing.
  setChoiceCountReader([](const Node&) { return 0; });
  EXPECT_EQ(std::vector<TryIcon>(3, TryIcon::Bad), tryIcons(3, &multr));
  setChoiceCountReader(previous);

  test::StandInScreen alert("ALERT");
  // A screen that cannot be answered, or no screen at all, gives None icons; a count of 0 gives no
  // icons even for an answerable screen.
  alert.canAnswer = false;
  EXPECT_EQ(std::vector<TryIcon>(2, TryIcon::None), tryIcons(2, &alert));
  EXPECT_EQ(std::vector<TryIcon>(2, TryIcon::None), tryIcons(2, nullptr));
  EXPECT_TRUE(tryIcons(0, &multr).empty());
}

// A label whose text is textLength twips per point long, wrapped at its width
// into lines 20 twips high per point; the font takes the nearest of its sizes.
class FakeNameLabel final : public NameLabelSurface {
public:
  FakeNameLabel(double size, std::vector<double> sizes) : size_(size), sizes_(std::move(sizes)) {}
  // The strict comparison keeps the earlier of two equally near sizes, and the size actually set
  // is returned.
  double setFontSize(double points) override {
    double nearest = sizes_.front();
    for (const double s : sizes_)
      if (std::abs(s - points) < std::abs(nearest - points))
        nearest = s;
    size_ = nearest;
    return size_;
  }
  double fontSize() const override { return size_; }
  void setWidth(int twips) override { width_ = twips; }
  int width() const override { return width_; }
  // Lines are multiplied by a per-line height truncated to whole twips; for example, 14.25 points
  // gives 285.
  int height() const override { return lines() * int(20 * size_); }
  // At 14.25 points a 268-long text on 1905 twips is 3819 / 1905 ≈ 2.005, so three lines; at 14
  // points it is 3752 / 1905 ≈ 1.97, so two lines.
  int lines() const override { return int(std::ceil(textLength * size_ / width_)); }
  double textLength = 100;

private:
  double size_;
  std::vector<double> sizes_;
  int width_ = 0;
};

TEST(NameLabel, ShrinksALongNameAndGrowsAShortOne) {
  // Sizes run 6 to 72 in steps of 2, plus the 14.25 each label starts at, so the start is one of
  // the font's own sizes.
  std::vector<double> sizes;
  for (int s = 6; s <= 72; s += 2)
    sizes.push_back(s);
  sizes.push_back(14.25);

  FakeNameLabel longName(14.25, sizes);
  longName.textLength = 2000; // too high at every size
  // Fitting also sets the label's width to the first argument, which is checked just below.
  const double shrunk = fitNameLabel(longName, 1905, 1890);
  EXPECT_EQ(8, shrunk) << "the first size below 9";
  EXPECT_EQ(1905, longName.width());

  FakeNameLabel fitsSmaller(14.25, sizes);
  fitsSmaller.textLength = 268; // three lines at 14.25 points, two at 14
  EXPECT_EQ(14, fitNameLabel(fitsSmaller, 1905, 1890)) << "the first size that fits";

  FakeNameLabel shortName(14.25, sizes);
  shortName.textLength = 20;
  const double grown = fitNameLabel(shortName, 1905, 1890);
  EXPECT_EQ(grown, shortName.fontSize());
  EXPECT_LE(shortName.height(), kNameLabelMaxHeight) << "it still fits";
  EXPECT_GT(grown, 14.25);

  // Two words on one line grow only while they stay on one line, and never
  // reach the rule under the name.
  FakeNameLabel twoWords(14.25, sizes);
  twoWords.textLength = 105; // one line up to 18 points; two lines at 20 would fit the height
  const double kept = fitNameLabel(twoWords, 1905, 1890);
  EXPECT_EQ(18, kept);
  EXPECT_EQ(1, twoWords.lines());
  EXPECT_LE(twoWords.height(), 960 - 120 - 15);

  FakeNameLabel stuck(14.25, {14.25});
  EXPECT_EQ(14.25, fitNameLabel(stuck, 1905, 1890)) << "a font with one size ends the search";
}

TEST(NameLabel, FitsFourTicksAfterAChange) {
  // tick is false before start. After start(), the fourth tick returns true and stops the clock,
  // and start(1) makes the first tick fire.
  NameLabelClock clock;
  EXPECT_FALSE(clock.tick());
  clock.start();
  EXPECT_FALSE(clock.tick());
  EXPECT_FALSE(clock.tick());
  EXPECT_FALSE(clock.tick());
  EXPECT_TRUE(clock.tick());
  EXPECT_FALSE(clock.running());
  clock.start(1);
  EXPECT_TRUE(clock.tick());
}

TEST(PortPreset, TestAndMessagePorts) {
  struct Case {
    const char* value;
    int testPort;
    int messagePort;
    std::vector<std::string> boxes;
  };
  // The value is "test.message". A single number sets the message port one above it (1013 to
  // 1014), and an empty value leaves the sockets at 1013 and 1014. A refused or failed part keeps
  // its socket's port and shows its box, while the other part still applies: 70000.2014 keeps test
  // 1013 but sets message 2014. A lone refused 80 leaves both ports as they were.
  const Case cases[] = {
      {"2013.2014", 2013, 2014, {}},
      {"1013", 1013, 1014, {}},
      {"", 1013, 1014, {}},
      {"80", 1013, 1014, {"Not allowed test port as 80"}},
      {"1013.80", 1013, 1014, {"Not allowed message port as 80"}},
      {"2013.2013", 2013, 1014, {"Not allowed message port as 2013"}},
      {"70000.2014", 1013, 2014, {"Failed to set test port to 70000"}},
      {"2013.99999", 2013, 1014, {"Failed to set message port to 99999"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Only rx's remote port and message's local port are under test, so only those are seeded.
    FakeSocket rx, message;
    rx.setRemotePort(1013);
    message.setLocalPort(1014);
    ScriptedMessages boxes;
    // Each listed box text is queued as expected before the preset is applied.
    for (const auto& text : c.boxes)
      boxes.expect(text);
    applyPortPreset(c.value, rx, message);
    EXPECT_EQ(c.testPort, rx.remotePort());
    EXPECT_EQ(c.messagePort, message.localPort());
  }
}

TEST(AdminMessages, OnlyFromTheTestsServerCappedAndPlain) {
  // Text is returned only when the sender's address equals the server's, and an empty server
  // address refuses everything. The NUL byte, kept in the string by the explicit 8-byte length,
  // becomes a space while CR, LF and tab stay. Oversized text is cut to kAdminMessageLimit.
  EXPECT_EQ(std::optional<std::string>("Ten minutes left"),
            adminMessageText("Ten minutes left", "10.0.0.5", "10.0.0.5"));
  EXPECT_FALSE(adminMessageText("Hi", "10.0.0.6", "10.0.0.5"));
  EXPECT_FALSE(adminMessageText("Hi", "10.0.0.6", ""));
  EXPECT_EQ(std::optional<std::string>("a b\r\nc\td"),
            adminMessageText(std::string("a\0b\r\nc\td", 8), "1.2.3.4", "1.2.3.4"));
  EXPECT_EQ(kAdminMessageLimit,
            adminMessageText(std::string(5000, 'x'), "1.2.3.4", "1.2.3.4")->size());
}

TEST(AdminMessages, ShowsTheServersMessageAndListensAgain) {
  FakeSocket socket;
  socket.setConnected(false);
  AdminMessages messages(socket, [] { return std::string("10.0.0.5"); });
  ASSERT_TRUE(messages.start());
  ScriptedMessages boxes;
  // The same message is sent first from the server and then from another machine, and only the
  // server's is shown. Each connection is accepted, read and closed by the peer, after which the
  // socket must be listening and no longer gathering.
  for (const char* peer : {"10.0.0.5", "10.0.0.9"}) {
    socket.setPeerAddress(peer);
    messages.onAccept(1);
    socket.arrive("Please finish now");
    if (std::string(peer) == "10.0.0.5")
      boxes.expect("Please finish now");
    // 17 is the length of "Please finish now".
    messages.onRead(17);
    // For the other machine the check holds trivially, since its message is never shown.
    EXPECT_TRUE(boxes.shown().empty() || std::string(peer) != "10.0.0.5")
        << "nothing is shown before the sender closes";
    socket.closeByPeer();
    messages.onDisconnect();
    EXPECT_EQ(SocketState::Listening, socket.state()) << peer;
    EXPECT_FALSE(messages.gathering());
  }
  ASSERT_EQ(1u, boxes.shown().size()) << "the other machine's message is not shown";
  EXPECT_EQ("Message from administrator", boxes.shown()[0].title);
  EXPECT_EQ(Icon::Information, boxes.shown()[0].icon);
}

// A message arriving in pieces is one message; what is past the cap is read
// and dropped.
TEST(AdminMessages, PiecesGatherUntilTheSenderCloses) {
  FakeSocket socket;
  socket.setConnected(false);
  AdminMessages messages(socket, [] { return std::string("10.0.0.5"); });
  ASSERT_TRUE(messages.start());
  ScriptedMessages boxes;
  socket.setPeerAddress("10.0.0.5");
  messages.onAccept(1);
  // 19 + 9 + 3000 bytes exceed the cap: everything is drained from the socket, but only the first
  // kAdminMessageLimit bytes are kept, starting with the joined pieces.
  for (const std::string& piece :
       std::vector<std::string>{"This test will end ", "shortly; ", std::string(3000, 'x')}) {
    socket.arrive(piece);
    messages.onRead(std::int32_t(piece.size()));
  }
  EXPECT_EQ(0u, socket.waiting()) << "everything sent is read, kept or not";
  ASSERT_TRUE(boxes.shown().empty());
  // This scripts the reply to the box that appears once the sender closes.
  boxes.answer(Answer::Ok);
  socket.closeByPeer();
  messages.onDisconnect();
  ASSERT_EQ(1u, boxes.shown().size());
  const std::string shown = boxes.shown()[0].text;
  EXPECT_EQ(kAdminMessageLimit, shown.size());
  EXPECT_EQ(0u, shown.find("This test will end shortly; xxx"));
}

// A sender that never closes is cut off at the network wait limit: what came
// is shown, and the socket listens for the next message.
TEST(AdminMessages, ASenderThatNeverClosesIsCutOffAtTheWaitLimit) {
  // The fake clock drives the wait: after 4000 the message is still gathering, and after 1000 more
  // it is cut off. The limit therefore lies past 4000 and at most 5000 of the clock's units.
  test::FakeClock clock;
  FakeSocket socket;
  socket.setConnected(false);
  AdminMessages messages(socket, [] { return std::string("10.0.0.5"); });
  ASSERT_TRUE(messages.start());
  ScriptedMessages boxes;
  socket.setPeerAddress("10.0.0.5");
  messages.onAccept(1);
  socket.arrive("Stop now");
  messages.onRead(8);
  clock.advance(4000);
  messages.onTimer();
  EXPECT_TRUE(messages.gathering());
  EXPECT_TRUE(boxes.shown().empty());
  clock.advance(1000);
  boxes.expect("Stop now");
  messages.onTimer();
  EXPECT_FALSE(messages.gathering());
  ASSERT_EQ(1u, boxes.shown().size());
  EXPECT_EQ("Stop now", boxes.shown()[0].text);
  EXPECT_EQ(SocketState::Listening, socket.state());
}

TEST(TakeTestText, TheTestParameters) {
  // The receiver role holds for the whole test through this scope.
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  struct Case {
    const char* name;
    std::function<void(QuestionSet&)> set;
    std::string parameters;
  };
  // By default there is no time limit, the map is shown, each question gets three tries and no
  // feedback is given, with lines joined by carriage returns.
  const std::string defaults = "This test has no time limit\rYou will be shown the map of the "
                               "test\rYou can try each question 3 times\rYou will receive no "
                               "feedback on your performance";
  // A try count of 1 reads "once", 2 "twice" and 0 "as many times as you like", and a negative
  // limit reads as no limit. With feedback on, the lines after "feedback:" list each attempt, the
  // end and the review in that order, whatever order the setters were called in.
  const Case cases[] = {
      {"defaults", [](QuestionSet&) {}, defaults},
      {"strict and timed",
       [](QuestionSet& q) {
         q.setTimeLimit(20);
         q.setShowWhere(false);
         q.setTries(1);
         q.setAllowSkip(false);
         q.setAllowJump(false);
         // Setting this adds the closing line saying answers will not be recorded.
         q.setDontAnswer(true);
       },
       "You have 20 minutes to complete this test.\rYou will not be shown the map of the "
       "test\rYou can try each question once\rYou must answer each question before moving "
       "on\rYou must answer the questions in order. You cannot go back to a question\rYou will "
       "receive no feedback on your performance\rYour answers will not be recorded"},
      {"twice, all feedback",
       [](QuestionSet& q) {
         q.setTries(2);
         q.setFeedbackEach(true);
         q.setFeedbackReview(true);
         q.setFeedbackFinal(true);
       },
       "This test has no time limit\rYou will be shown the map of the test\rYou can try each "
       "question twice\rYou will receive feedback:\r\xB7   After each attempt at a "
       "question\r\xB7   At the end of the test\r\xB7   When reviewing the test"},
      {"unlimited tries, a negative limit",
       [](QuestionSet& q) {
         q.setTries(0);
         q.setTimeLimit(-3);
       },
       "This test has no time limit\rYou will be shown the map of the test\rYou can try each "
       "question as many times as you like\rYou will receive no feedback on your performance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionSet q;
    q.setHName("Rivers of Europe");
    // Spaces around the branding are trimmed before it becomes testFor.
    q.setBranding("  Northfield College  ");
    c.set(q);
    const TakeTestText text = takeTestText(q, "Alice Smith");
    EXPECT_EQ("Rivers of Europe", text.testName);
    EXPECT_EQ("Alice Smith", text.who);
    EXPECT_EQ("Northfield College", text.testFor);
    EXPECT_EQ(c.parameters, text.parameters);
  }
}

} // namespace
} // namespace qz
