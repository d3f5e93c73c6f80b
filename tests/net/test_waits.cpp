/*
 * Tests how network writes, connects, reads and reply-header reads wait on a fake socket and a
 * fake clock, and when they stop to ask whether to keep trying. Each test sets the retry switches
 * through the fixture, gives the socket its behaviour and the message boxes their expected text
 * and answers, then runs ipSend, ipConnect, ipRead, ipReadLength or waitForReplyHeader with
 * learner or unattended waits. It checks the result through tell, the pauses the clock recorded
 * and the socket's call counts. The last test checks the NetWait limit rule directly: retries
 * times back-off seconds, ended either at the limit or past it.
 */
#include "AsTheLearner.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"
#include "net/core/NetWait.h"
#include "platform/core/Role.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <QMetaObject>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace qz {
namespace {

using test::FakeSocket;
using test::ScriptedMessages;

// Every test in this fixture starts from the default switches, in the Publish role, with its own
// fake clock.
class Waits : public ::testing::Test {
protected:
  // The reading tests switch this to Receiver before they read.
  test::RoleScope role_{Role::Publish};
  test::StartupScope startup_;
  // Resets to an empty switch line, so a test that sets no switches gets the defaults, such as 5
  // retries of 1 second.
  void SetUp() override { useSwitches(""); }
  // Clears the command line so the switches of the last case do not reach later suites.
  void TearDown() override { setCommandLine(""); }
  static void useSwitches(const std::string& line) {
    // Resetting first drops the values read for an earlier loop case; the switches are read only
    // after the new line is in place.
    resetStartup();
    setCommandLine(line);
    readStartupSwitches();
  }
  // With N bytes sent so far, status("x") gives "[x, N total]". It is built before the send, and a
  // refused write adds nothing, so N still matches when the question is shown.
  static std::string status(const std::string& error) {
    return "[" + error + ", " + std::to_string(ipBytesSent()) + " total]";
  }

  // totalPausedMs grows across a whole test, so loop cases measure the difference from a value
  // taken before the call.
  test::FakeClock clock_;
};

// --- writing

struct RefusedWrites {
  const char* switches;
  // How many writes the socket refuses, which is also the number of write calls expected.
  int refusals;
  std::int64_t pausedBeforeQuestionMs;
};

TEST_F(Waits, RefusedWritesPauseThenAsk) {
  // Each refusal pauses retries x back-off seconds while the retry count
  // lasts; the refusal after the last retry asks. With 5 retries of 1 second
  // that is five pauses of 5 seconds: 25 s before the sixth refusal asks.
  const RefusedWrites cases[] = {{"/n 5.1", 6, 25000}, {"", 6, 25000}, {"/n 2.3", 3, 12000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches);
    useSwitches(c.switches);
    FakeSocket socket;
    socket.refuseWrites(c.refusals);
    const std::int64_t pausedBefore = clock_.totalPausedMs();
    ScriptedMessages boxes;
    boxes.expect("Nothing written . Keep trying?\r" +
                     status("Socket would block on this operation"),
                 Answer::No);
    // With No, the send gives up after the question, so the number of write calls equals the
    // number of refusals.
    EXPECT_FALSE(tell(ipSend(socket, "abc", 3, learnerWaits())));
    EXPECT_EQ(c.pausedBeforeQuestionMs, clock_.totalPausedMs() - pausedBefore);
    EXPECT_EQ(c.refusals, socket.writeCalls());
    EXPECT_EQ(Icon::Question, boxes.last().icon);
    EXPECT_EQ(Buttons::YesNo, boxes.last().buttons);
  }
}

TEST_F(Waits, KeepTryingAfterRefusedWritesStartsAFreshRound) {
  useSwitches("/n 5.1");
  FakeSocket socket;
  // Of the seven refusals, the first five pause 5 s each and the sixth asks. After Yes, the
  // seventh pauses another 5 s, so 25000 + 5000 = 30000 ms. The eighth call writes.
  socket.refuseWrites(7);
  const std::int64_t sentBefore = ipBytesSent();
  ScriptedMessages boxes;
  boxes.expect("Nothing written . Keep trying?\r" + status("Socket would block on this operation"),
               Answer::Yes);
  EXPECT_TRUE(tell(ipSend(socket, "abc", 3, learnerWaits())));
  // Five pauses, the question, one more refusal and pause, then the write.
  EXPECT_EQ(30000, clock_.totalPausedMs());
  EXPECT_EQ("abc", socket.written());
  // The counter rises only by the three bytes that were actually written; refused attempts add
  // nothing.
  EXPECT_EQ(sentBefore + 3, ipBytesSent());
  // A plain would-block refusal discards nothing, unlike the no-buffer-space case below.
  EXPECT_EQ(0, socket.flushCalls());
}

TEST_F(Waits, KeepTryingWithoutBufferSpaceDiscardsWhatWaits) {
  // With zero retries there is nothing to pause for, so the first refusal asks straight away.
  useSwitches("/n 0.1");
  FakeSocket socket;
  socket.refuseWrites(1, sockerr::noBufferSpace);
  ScriptedMessages boxes;
  // For this error the status carries only its number, with no description.
  boxes.expect("Nothing written . Keep trying?\r" + status("24055"), Answer::Yes);
  EXPECT_TRUE(tell(ipSend(socket, "abc", 3, learnerWaits())));
  // Answering Yes after a no-buffer-space refusal is expected to flush the socket exactly once.
  EXPECT_EQ(1, socket.flushCalls());
}

TEST_F(Waits, WritesThatTakeLittleGoOnUntilAllIsWritten) {
  FakeSocket socket;
  // 100 bytes taken at most 7 at a time need 15 calls: 14 × 7 = 98, then 2. Each call takes
  // something, so nothing pauses.
  socket.takeAtMost(7);
  const std::string text(100, 'w');
  EXPECT_TRUE(tell(ipSend(socket, text, 0, learnerWaits())));
  EXPECT_EQ(text, socket.written());
  EXPECT_EQ(15, socket.writeCalls());
  EXPECT_EQ(0, clock_.totalPausedMs());
}

TEST_F(Waits, ASocketThatStaysUnwritableAsksAfterTheLimitHasPassed) {
  FakeSocket socket;
  socket.setWritable(false);
  socket.setPeerAddress("127.0.0.9");
  socket.setLastError(sockerr::wouldBlock);
  ScriptedMessages boxes;
  const std::string question = "Waiting to write to 127.0.0.9. Keep trying?\r" +
                               status("Socket would block on this operation");
  // The question names the peer address and the socket's last error. The first Yes starts another
  // full round, and the second answer, No, ends the send.
  boxes.expect(question, Answer::Yes).expect(question, Answer::No);
  EXPECT_FALSE(tell(ipSend(socket, "abc", 1, learnerWaits())));
  // The limit of 5 seconds has passed when 6 whole seconds have gone, twice.
  EXPECT_EQ(12000, clock_.totalPausedMs());
  // The socket never becomes writable, so no write is even tried.
  EXPECT_EQ(0, socket.writeCalls());
}

TEST_F(Waits, AWriteGoesAsSoonAsTheSocketBecomesWritable) {
  FakeSocket socket;
  socket.setWritable(false);
  // The pause callback gets the paused time so far; the socket becomes writable once 2000 ms have
  // gone.
  clock_.onPause([&socket](std::int64_t paused) {
    if (paused >= 2000)
      socket.setWritable(true);
  });
  EXPECT_TRUE(tell(ipSend(socket, "abc", 1, learnerWaits())));
  EXPECT_EQ("abc", socket.written());
  EXPECT_GE(clock_.totalPausedMs(), 2000);
  // The upper bound of 2100 ms shows that the writer notices writability within 100 ms.
  EXPECT_LT(clock_.totalPausedMs(), 2100);
}

TEST_F(Waits, WritingToAConnectionThatEndedFailsWithoutAsking) {
  FakeSocket socket;
  socket.setConnected(false);
  // A connection that has ended fails at once, without pausing or asking.
  EXPECT_FALSE(tell(ipSend(socket, "abc", 1, learnerWaits())));
  EXPECT_EQ(0, clock_.totalPausedMs());
}

TEST_F(Waits, NothingToSendIsDoneAtOnce) {
  FakeSocket socket;
  socket.setConnected(false);
  // Empty text counts as sent even on a socket that is not connected.
  EXPECT_TRUE(tell(ipSend(socket, "", 3, learnerWaits())));
}

// --- connecting

TEST_F(Waits, ConnectRefusedAtOnceShowsTheNumberAndAnyWords) {
  // A refusal shows only its number; a time-out also adds its description after the carriage
  // return.
  const std::pair<int, std::string> cases[] = {
      {sockerr::connectionRefused, "Unable to connect (24061)."},
      {sockerr::timedOut, "Unable to connect (24060).\rOperation timed out before completion"},
  };
  for (const auto& [code, text] : cases) {
    FakeSocket socket;
    socket.setConnected(false);
    socket.setConnectResult(code);
    ScriptedMessages boxes;
    boxes.expect(text);
    EXPECT_FALSE(tell(ipConnect(socket, learnerWaits())));
    // An immediate failure gives an exclamation box with no offer to keep trying.
    EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  }
}

TEST_F(Waits, AConnectedSocketIsNotConnectedAgain) {
  FakeSocket socket;
  EXPECT_TRUE(tell(ipConnect(socket, learnerWaits())));
  // An already connected socket succeeds without any connect call.
  EXPECT_EQ(0, socket.connectCalls());
}

TEST_F(Waits, ConnectWaitsForTheAttemptToComplete) {
  FakeSocket socket;
  socket.setConnected(false);
  socket.completeConnectAfter(50);
  EXPECT_TRUE(tell(ipConnect(socket, learnerWaits())));
  EXPECT_EQ(1, socket.connectCalls());
  // The attempt completes well within the first second, so the connector pauses less than 1000 ms.
  EXPECT_LT(clock_.totalPausedMs(), 1000);
}

TEST_F(Waits, AnAttemptThatNeverCompletesAsksAndIsAbandoned) {
  FakeSocket socket;
  socket.setConnected(false);
  socket.setHostAddress("127.0.0.5");
  // The attempt never completes. Two rounds pass the limit at 6 s each (12000 ms), Yes keeps
  // waiting on the same attempt, and No abandons it with one cleanup.
  socket.completeConnectAfter(1'000'000'000);
  ScriptedMessages boxes;
  // "(0)" is there because the pending attempt has reported no error.
  boxes.expect("Not yet connected to host 127.0.0.5\r(0) Keep trying?", Answer::Yes)
      .expect("Not yet connected to host 127.0.0.5\r(0) Keep trying?", Answer::No);
  EXPECT_FALSE(tell(ipConnect(socket, learnerWaits())));
  EXPECT_EQ(12000, clock_.totalPausedMs());
  EXPECT_EQ(1, socket.cleanupCalls());
  EXPECT_EQ(1, socket.connectCalls());
}

TEST_F(Waits, AHostNotYetResolvedIsNamedInTheQuestion) {
  FakeSocket socket;
  socket.setConnected(false);
  // With no address yet, the host name is used in the question instead.
  socket.setHostName("localhost");
  socket.completeConnectAfter(1'000'000'000);
  ScriptedMessages boxes;
  boxes.expect("Not yet connected to host localhost\r(0) Keep trying?", Answer::No);
  EXPECT_FALSE(tell(ipConnect(socket, learnerWaits())));
}

TEST_F(Waits, KeepTryingAfterAFailedAttemptStartsAnother) {
  FakeSocket socket;
  socket.setConnected(false);
  socket.setHostAddress("127.0.0.5");
  // The attempt fails with a refusal, and the question shows that number.
  socket.completeConnectAfter(-1, sockerr::connectionRefused);
  ScriptedMessages boxes;
  boxes.expect("Not yet connected to host 127.0.0.5\r(24061) Keep trying?", Answer::Yes);
  // The callback makes the connect started after Yes complete, which gives two connect calls in
  // all.
  clock_.onPause([&socket](std::int64_t paused) {
    if (paused >= 6000)
      socket.completeConnectAfter(0);
  });
  EXPECT_TRUE(tell(ipConnect(socket, learnerWaits())));
  EXPECT_EQ(2, socket.connectCalls());
}

// --- reading

TEST_F(Waits, ReadingWaitsUntilTheLimitIsReachedThenAsks) {
  role_.switchTo(Role::Receiver);
  FakeSocket socket;
  socket.arrive("00005");
  ScriptedMessages boxes;
  // The question is asked once, at the 5 s limit. Yes keeps reading, and data that arrives at 7000
  // ms completes the read without a second box.
  boxes.expect("Waiting for data from host (Received 0 of 5). Keep trying?", Answer::Yes);
  bool delivered = false;
  clock_.onPause([&](std::int64_t paused) {
    if (paused >= 7000 && !delivered) {
      delivered = true;
      socket.arrive("00500Hello");
    }
  });
  std::string text;
  EXPECT_TRUE(tell(ipRead(socket, text, learnerWaits())));
  EXPECT_EQ("Hello", text);
  EXPECT_EQ(Icon::Question, boxes.last().icon);
  ASSERT_EQ(1u, boxes.shown().size());
}

TEST_F(Waits, ReadingAsksWithTheLimitReachedNotPassed) {
  role_.switchTo(Role::Receiver);
  FakeSocket socket;
  ScriptedMessages boxes;
  boxes.expect("Waiting for data from host (Received 0 of 5). Keep trying?", Answer::No);
  std::string text;
  EXPECT_FALSE(tell(ipRead(socket, text, learnerWaits())));
  // Reading asks exactly at the 5000 ms limit, where the writer waits until 6000 ms have passed.
  EXPECT_EQ(5000, clock_.totalPausedMs());
}

// The reader and the header reader poll without letting other events run;
// the writer and the connector let them run while they wait.
TEST_F(Waits, OnlyWritingAndConnectingLetOtherEventsRun) {
  // Whether an event posted before the wait had run when its first pause ended.
  const auto servicesEvents = [this](const std::function<void()>& wait) {
    // Records, at the first pause of the wait, whether an event queued before the wait has already
    // run.
    QObject receiver;
    bool ran = false;
    std::optional<bool> ranAtFirstPause;
    QMetaObject::invokeMethod(
        &receiver, [&ran] { ran = true; }, Qt::QueuedConnection);
    clock_.onPause([&](std::int64_t) {
      if (!ranAtFirstPause)
        ranAtFirstPause = ran;
    });
    wait();
    // Clears the callback before ran and ranAtFirstPause go out of scope.
    clock_.onPause({});
    // Runs any event still queued, so each wait starts with nothing left waiting.
    serviceEvents();
    // A wait that never paused counts as one that let no events run.
    return ranAtFirstPause.value_or(false);
  };
  ScriptedMessages boxes;
  // Each wait ends at its first question.
  boxes.answerAllWith(Answer::No);
  FakeSocket socket;
  std::string text;
  EXPECT_FALSE(
      servicesEvents([&] { EXPECT_FALSE(tell(ipReadLength(socket, text, 5, learnerWaits()))); }));
  EXPECT_FALSE(servicesEvents(
      [&] { EXPECT_FALSE(tell(waitForReplyHeader(socket, text, "HTTP", learnerWaits()))); }));
  // One refusal makes the writer pause once; the connect below is likewise given a short wait, so
  // it pauses too.
  socket.refuseWrites(1);
  EXPECT_TRUE(servicesEvents([&] { EXPECT_TRUE(tell(ipSend(socket, "x", 1, learnerWaits()))); }));
  socket.setConnected(false);
  socket.completeConnectAfter(3);
  EXPECT_TRUE(servicesEvents([&] { EXPECT_TRUE(tell(ipConnect(socket, learnerWaits()))); }));
}

// Unattended waits (a server, batch work) never ask and never let events run:
// a wait that runs out gives up and says nothing.
TEST_F(Waits, UnattendedWaitsNeverAskAndNeverLetEventsRun) {
  bool ran = false;
  QObject receiver;
  const auto postEvent = [&] {
    ran = false;
    QMetaObject::invokeMethod(
        &receiver, [&ran] { ran = true; }, Qt::QueuedConnection);
  };
  ScriptedMessages boxes; // any box fails the test
  FakeSocket socket;
  std::string text;
  // The socket is shared: the read and header waits run first on a connected socket, then each
  // later wait sets up the state it needs.
  const std::function<StepOutcome()> waits[] = {
      [&] { return ipReadLength(socket, text, 5, unattendedWaits()); },
      [&] { return waitForReplyHeader(socket, text, "HTTP", unattendedWaits()); },
      [&] {
        socket.setWritable(false);
        return ipSend(socket, "x", 1, unattendedWaits());
      },
      [&] {
        socket.setConnected(false);
        socket.completeConnectAfter(1'000'000'000);
        return ipConnect(socket, unattendedWaits());
      },
  };
  for (const auto& wait : waits) {
    postEvent();
    const std::int64_t before = clock_.totalPausedMs();
    const StepOutcome outcome = wait();
    EXPECT_FALSE(outcome.ok);
    // The message after << is only evaluated when the expectation fails, so front() is reached
    // only when problems is not empty.
    EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front().box.text;
    // Giving up still comes after the full wait, not at once.
    EXPECT_GT(clock_.totalPausedMs(), before) << "it waited its full time first";
    // No event runs during an unattended wait; the event runs only when serviceEvents is called
    // next.
    EXPECT_FALSE(ran);
    serviceEvents();
    EXPECT_TRUE(ran);
  }
  EXPECT_TRUE(boxes.shown().empty());
}

// A problem is reported, not shown: the caller decides who hears of it.
TEST_F(Waits, ARefusedConnectionReportsItsBoxWithoutShowingIt) {
  FakeSocket socket;
  socket.setConnected(false);
  socket.setConnectResult(sockerr::connectionRefused);
  ScriptedMessages boxes;
  // Even unattended, the failure keeps its box and number in the outcome; showing it is left to
  // the caller.
  const StepOutcome outcome = ipConnect(socket, unattendedWaits());
  EXPECT_FALSE(outcome.ok);
  ASSERT_EQ(1u, outcome.problems.size());
  EXPECT_EQ(sockerr::connectionRefused, outcome.problems[0].number);
  EXPECT_EQ("Unable to connect (24061).", outcome.problems[0].box.text);
  EXPECT_EQ(Icon::Exclamation, outcome.problems[0].box.icon);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(WaitPolicy, AnUnattendedQuestionGetsTheAnswerThatGivesUp) {
  // Each button set is answered with the choice that gives up: Cancel where there is one, No for
  // Yes/No, Abort for Abort/Retry/Ignore, and Ok when Ok is the only button.
  const std::pair<Buttons, Answer> cases[] = {
      {Buttons::Ok, Answer::Ok},
      {Buttons::OkCancel, Answer::Cancel},
      {Buttons::YesNo, Answer::No},
      {Buttons::YesNoCancel, Answer::Cancel},
      {Buttons::RetryCancel, Answer::Cancel},
      {Buttons::AbortRetryIgnore, Answer::Abort},
  };
  ScriptedMessages boxes;
  for (const auto& [buttons, answer] : cases) {
    EXPECT_EQ(answer, unattendedWaits().ask(problem("Keep trying?", buttons, Icon::Question)));
  }
  EXPECT_FALSE(unattendedWaits().asks());
  EXPECT_TRUE(boxes.shown().empty());
}

// --- reply headers

TEST_F(Waits, ReplyHeaderArrivingInPieces) {
  FakeSocket socket;
  // The header arrives in several pieces, with no pauses in between; the reply must start with the
  // whole header.
  socket.arriveSlowly("HTTP/1.0 200 OK\r\nContent-length: 2\r\n\r\nhi", 3);
  std::string reply;
  EXPECT_TRUE(tell(waitForReplyHeader(socket, reply, "", learnerWaits())));
  EXPECT_EQ(0u, reply.find("HTTP/1.0 200 OK\r\nContent-length: 2\r\n\r\n"));
  EXPECT_EQ(0, clock_.totalPausedMs());
}

TEST_F(Waits, ACompleteHeaderReturnsAfterTheFirstReadThatBringsMore) {
  FakeSocket socket;
  socket.arrive("abc");
  std::string reply;
  // The start text already holds a complete header; the one read that brings "abc" adds it and
  // returns.
  EXPECT_TRUE(tell(waitForReplyHeader(socket, reply, "H\r\n\r\n", learnerWaits())));
  EXPECT_EQ("H\r\n\r\nabc", reply);
}

TEST_F(Waits, ACompleteHeaderReturnsWithoutAskingWhenNothingMoreComes) {
  FakeSocket socket;
  std::string reply;
  EXPECT_TRUE(tell(waitForReplyHeader(socket, reply, "H\r\n\r\n", learnerWaits())));
  EXPECT_EQ("H\r\n\r\n", reply);
  // A complete header with nothing more arriving returns ok at the 5 s limit, without asking.
  EXPECT_EQ(5000, clock_.totalPausedMs());
}

TEST_F(Waits, AnIncompleteHeaderAsksAndGivesWhatCame) {
  FakeSocket socket;
  socket.arrive("HTTP/1.0 200");
  ScriptedMessages boxes;
  boxes.expect("Waiting for reply. Keep trying?", Answer::Yes)
      .expect("Waiting for reply. Keep trying?", Answer::No);
  std::string reply;
  EXPECT_FALSE(tell(waitForReplyHeader(socket, reply, "", learnerWaits())));
  EXPECT_EQ("HTTP/1.0 200", reply);
  // An incomplete header asks at each 5 s limit: Yes then No make 10000 ms. The reply keeps the
  // partial header.
  EXPECT_EQ(10000, clock_.totalPausedMs());
}

TEST_F(Waits, HeaderReadingEndsOnAFailedReadAClosedConnectionOrAnEndlessHeader) {
  {
    FakeSocket socket;
    socket.arrive("HTTP");
    socket.failReads();
    std::string reply;
    EXPECT_FALSE(tell(waitForReplyHeader(socket, reply, "x", learnerWaits())));
    // A failed read keeps only the start text; the "HTTP" that was waiting is not added.
    EXPECT_EQ("x", reply);
  }
  {
    FakeSocket socket;
    socket.arrive("HTTP/1.0 200 OK\r\n");
    socket.closeByPeer();
    std::string reply;
    EXPECT_FALSE(tell(waitForReplyHeader(socket, reply, "", learnerWaits())));
    EXPECT_EQ("HTTP/1.0 200 OK\r\n", reply);
  }
  {
    FakeSocket socket;
    // One byte over kReplyLimit with no header end makes the reader give up; every byte read stays
    // in the reply.
    socket.arrive(std::string(kReplyLimit + 1, 'h'));
    std::string reply;
    EXPECT_FALSE(tell(waitForReplyHeader(socket, reply, "", learnerWaits())));
    EXPECT_EQ(kReplyLimit + 1, reply.size());
  }
  // None of these three endings pauses.
  EXPECT_EQ(0, clock_.totalPausedMs());
}

TEST(NetWaitRule, CountsWholeSecondsOnTheSteadyClock) {
  StartupValues values;
  values.netRetries = 3;
  values.netBackoff = 2;
  test::StartupScope scope(values);
  test::FakeClock clock;
  NetWait atLimit(NetWait::Ends::AtLimit);
  NetWait pastLimit(NetWait::Ends::PastLimit);
  // The limit is retries × back-off: 3 × 2 = 6 seconds.
  EXPECT_EQ(6, NetWait::limitSeconds());
  clock.advance(5999);
  EXPECT_FALSE(atLimit.ranOut());
  clock.advance(1);
  // AtLimit runs out once 6000 ms have gone.
  EXPECT_TRUE(atLimit.ranOut());
  EXPECT_FALSE(pastLimit.ranOut());
  clock.advance(999);
  EXPECT_FALSE(pastLimit.ranOut());
  clock.advance(1);
  // PastLimit needs more than 6 whole seconds, so it runs out only at 7000 ms.
  EXPECT_TRUE(pastLimit.ranOut());
  // restart counts from the current time again.
  atLimit.restart();
  EXPECT_FALSE(atLimit.ranOut());
  // The wall clock may jump; the wait does not notice.
  clock.set(LocalTime{2030, 1, 1, 0, 0, 0, 0});
  // Only the steady clock counts, so setting the wall clock does not end the wait.
  EXPECT_FALSE(atLimit.ranOut());
}

} // namespace
} // namespace qz
