// A served test whose record cannot go as messages is kept back whole, and
// the server's log names the record and the reason the way it always has.
#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "model/core/TestTransfer.h"
#include "net/core/MessageFrame.h"
#include "server/core/TestTransferBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(TransferRefusal, ARecordTooLongForAFrameIsNamedWithTheReason) {
  test::RoleScope publish(Role::Publish);
  const auto set = test::makeTest(test::threeScreenTest());
  const NodeRef second = set->nodes.item(2);
  second->setDescription("Second sum");
  ASSERT_NE(nullptr, second->instances());
  // A placed item whose How string no frame can carry.
  second->instances()->add("TEXT", std::string(kMaxMessageText + 1, 'h'));

  const TestTransfer transfer = framedTestTransfer(*set);
  EXPECT_FALSE(transfer.ok());
  EXPECT_EQ("Error (24040) sending question (Second sum)", transfer.refusal);

  // Another channel's own reason is named the same way.
  std::vector<std::string> sent;
  MessageChannel refusing(Role::Publish,
                          [&sent](const std::string& text) {
                            if (text.size() > 1000)
                              return false;
                            sent.push_back(text);
                            return true;
                          },
                          {});
  const TransferSend outcome =
      sendTestTransfer(*set, refusing, [] { return std::string("Socket is not connected"); });
  EXPECT_FALSE(outcome.sent);
  EXPECT_EQ(
      std::vector<std::string>{"Error (Socket is not connected) sending question (Second sum)"},
      outcome.logLines);
}

} // namespace
} // namespace qz
