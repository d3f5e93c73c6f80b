// A test taken from a question server keeps that server: its answers go back
// to it, wherever the learner's socket was pointed since.
#include "model/core/AnswerStore.h"
#include "model/core/QuestionSet.h"
#include "net/core/MessageFrame.h"
#include "receiver/core/LearnerAnswers.h"
#include "receiver/core/LearnerWaits.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(ServerOrigin, AnswersGoToTheServerTheTestCameFrom) {
  test::RoleScope receiver(Role::Receiver);
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  QuestionSet taken;
  taken.setJUIDCreated(std::string(32, 'C'));
  taken.setJUIDModified(std::string(32, 'M'));
  taken.setJUIDPublished(std::string(32, 'P'));
  taken.setOrigin(TestOrigin::onServer("10.0.0.5", 2013, 2014));

  test::FakeSocket socket;
  // A later list was asked of another server.
  socket.setHostName("other.example");
  socket.setRemotePort(1013);
  socket.setConnected(false);
  socket.arrive(messageFrame("00007"));
  SocketAnswerTransport transport(taken, socket, learnerWaits());
  AnswerStore store(taken, transport);
  EXPECT_TRUE(store.save(0, 0, std::string(32, 'L') + "Ann Lee").ok);
  EXPECT_EQ("10.0.0.5", socket.hostAddress());
  EXPECT_EQ("", socket.hostName());
  EXPECT_EQ(2013, socket.remotePort());
  EXPECT_EQ(0u, socket.written().find("PUT ANSWER " + taken.jUIDs()));
  EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace qz
