// The question server's request assembly and handling under arbitrary
// peers: the input is a script of connections, bytes in arbitrary pieces
// (some held back from the server's events, as when its event loop is busy),
// closes (some likewise held back), and time passing on a scripted clock,
// all over an in-memory network. The server must not crash or hang, and
// every answer it stores must be one that a whole request asked for: a PUT
// ANSWER on one connection whose next byte, and whose close, came no sooner
// than the request gap after its last.

#include "model/core/QuestionSet.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Clock.h"
#include "platform/core/Role.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/ServerAnswers.h"
#include "server/core/ServerLog.h"
#include "server/core/ServerTimers.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/common/SilentMessages.h"
#include "testsupport/core/MemoryNet.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qz;

// Time as the script moves it.
class ScriptedClock final : public Clock {
public:
  LocalTime now() const override { return LocalTime{2026, 3, 14, 9, 26, 53, 0}; }
  std::int64_t tickMs() const override { return tick_; }
  void pause(std::int64_t ms, ServiceEvents) override { tick_ += ms > 0 ? ms : 0; }
  void advance(std::int64_t ms) { tick_ += ms; }

private:
  std::int64_t tick_ = 1'000'000;
};

const std::string kLiveCode =
    "QZ001CREATED 1403260926000011111" + std::string(32, '\0') + "QZ001PUBLISHD1403260931000067890";
const std::string kEndedCode =
    "QZ001CREATED 1403260926000022222" + std::string(32, '\0') + "QZ001PUBLISHD1403260931000067890";

QuestionSetRef servedTest(const std::string& created, const std::string& path) {
  auto test = std::make_shared<QuestionSet>();
  test->setJUIDCreated(created);
  test->setJUIDModified(std::string(32, '\0'));
  test->setJUIDPublished("QZ001PUBLISHD1403260931000067890");
  test->setHName("Served");
  test->setFileName(path);
  return test;
}

// Pieces a learner's program sends, so that the script reaches every command.
const std::vector<std::string>& pieces() {
  static const std::vector<std::string> all{
      "GET TESTS",
      "GET INFO ",
      "GET INFO 1",
      "GET FILE " + kLiveCode,
      "GET FILE " + kEndedCode,
      "PUT ANSWER " + kLiveCode,
      "PUT ANSWER " + kEndedCode,
      "PUT ANSWER " + kLiveCode + "    0    0    0120000QZ001ANSWERER1403260927000011111Ann",
      "    1    1    5120000",
      "    2    0    0120000",
      "0x001",
      "PUT",
      "get tests",
  };
  return all;
}

// One peer as the server met it: every byte that reached its socket, with
// when it arrived, and when it closed.
struct Peer {
  test::MemoryNet::Client* client = nullptr;
  std::string stream;
  std::vector<std::int64_t> arrived; // per byte
  std::optional<std::int64_t> closedAt;
};

struct Stored {
  std::int32_t question;
  std::int32_t mark;
  std::string text;
  std::int32_t attempt;
};

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

// Whether some peer sent a PUT ANSWER with the record's question, mark and
// text and a slot that `slotFits`, and `holds` holds for it (the request
// runs from a to b in the peer's stream).
template <typename SlotFits, typename Holds>
bool someRequest(const std::vector<Peer>& peers, const Stored& stored, SlotFits slotFits,
                 Holds holds) {
  for (const Peer& peer : peers) {
    for (std::size_t a = peer.stream.find(kPutAnswerPrefix); a != std::string::npos;
         a = peer.stream.find(kPutAnswerPrefix, a + 1)) {
      const std::size_t b = a + kPutAnswerFixedLength + stored.text.size();
      if (b > peer.stream.size())
        continue;
      const PutAnswerRead read = readPutAnswer(std::string_view(peer.stream).substr(a, b - a));
      if (read.fields && read.fields->text == stored.text &&
          read.fields->question == stored.question && read.fields->mark == stored.mark &&
          slotFits(read.fields->slot) && holds(peer, a, b))
        return true;
    }
  }
  return false;
}

// Whether some peer sent a whole PUT ANSWER that asks for exactly this.
bool askedForWhole(const std::vector<Peer>& peers, const Stored& stored, std::int64_t gap) {
  return someRequest(
      peers, stored, [&](std::int32_t slot) { return slot == stored.attempt; },
      [gap](const Peer& peer, std::size_t, std::size_t b) {
        const std::int64_t last = peer.arrived[b - 1];
        const bool quietAfter = b == peer.stream.size() || peer.arrived[b] >= last + gap;
        const bool openThrough = !peer.closedAt || *peer.closedAt >= last + gap;
        return quietAfter && openThrough;
      });
}

// Whether some peer sent a PUT ANSWER whose text paused longer than the gap
// and then went on to be exactly this: the rest of an answer, stored again
// whole (into the attempt its logon was given, for a logon record).
bool continuedAnswer(const std::vector<Peer>& peers, const Stored& stored, std::int64_t gap) {
  return someRequest(
      peers, stored, [&](std::int32_t slot) { return slot == stored.attempt || slot == 0; },
      [gap](const Peer& peer, std::size_t a, std::size_t b) {
        for (std::size_t k = a + kPutAnswerFixedLength + 1; k < b; ++k) {
          if (peer.arrived[k] >= peer.arrived[k - 1] + gap)
            return true;
        }
        return false;
      });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static test::SilentMessages boxes;
  setMessageService(&boxes);
  static test::RoleScope role{Role::Publish};
  ScriptedClock clock;
  Clock* const previousClock = setClock(&clock);
  resetStartup();
  startup().netRetries = 2;
  startup().netBackoff = 0;
  const TestTransferBuilder previousBuilder = setTestTransferBuilder([](const QuestionSet& test) {
    return TestTransfer{std::make_shared<const std::string>("00004" + test.hName()), {}};
  });

  std::vector<Stored> stored;
  {
    test::MemoryNet net;
    ServerTimers timers;
    ActiveTests tests;
    ServerLog log;
    QuestionServer server(tests, log, timers, net.socketMaker());
    ServerLimits limits;
    limits.connections = 6;
    limits.connectionsPerAddress = 3;
    server.setLimits(limits);
    const std::int64_t gap = limits.requestGapMs;
    tests.add(servedTest("QZ001CREATED 1403260926000022222", "/srv/ended.qis"), "/srv/ended.qis");
    tests.add(servedTest("QZ001CREATED 1403260926000011111", "/srv/live.qis"), "/srv/live.qis");
    tests.endTest(kEndedCode);
    bool fileBusy = false;
    std::int32_t slots = 0;
    server.setAnswerSaver(
        [&](QuestionSet&, const std::vector<ServerRecord>& records, const ServerSaveSteps& steps) {
          if (fileBusy)
            return std::vector<ServerSaveTry>(
                records.size(), ServerSaveTry{"Answer file unavailable (70) Permission denied",
                                              true, 70, "Permission denied"});
          AnswerFileWriting writing;
          for (const ServerRecord& record : records)
            writing.slotOf.push_back(record.attempt != 0 ? record.attempt : ++slots);
          writing.identity = "the fuzzed answer file";
          if (steps.beforeWriting)
            steps.beforeWriting(writing);
          std::vector<ServerSaveTry> tries;
          for (std::size_t k = 0; k < records.size(); ++k) {
            const ServerRecord& r = records[k];
            stored.push_back({r.question, r.mark, r.text, r.attempt});
            tries.push_back({slotReply(writing.slotOf[k])});
          }
          return tries;
        });
    server.listener().setLocalPort(1013);
    server.startListening();

    std::vector<Peer> peers;
    const auto reaches = [&](Peer& peer, std::string_view bytes) {
      if (!peer.client->open())
        return false;
      peer.stream.append(bytes);
      peer.arrived.insert(peer.arrived.end(), bytes.size(), clock.tickMs());
      return true;
    };
    std::size_t at = 0;
    const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    for (int step = 0; step < 400 && at < size; ++step) {
      const std::uint8_t op = next();
      if (op % 10 == 0 || peers.empty()) {
        Peer peer;
        peer.client = &net.connect("10.0.0." + std::to_string(1 + next() % 4), 1013);
        peers.push_back(std::move(peer));
        continue;
      }
      Peer& peer = peers[std::size_t(next()) % peers.size()];
      switch (op % 10) {
      case 1:
      case 2: { // raw bytes from the input, sent or held back
        const std::size_t n = std::min<std::size_t>(next() % 64, size - at);
        const std::string bytes(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        if (reaches(peer, bytes)) {
          if (op % 10 == 1)
            peer.client->send(bytes);
          else
            peer.client->sendUnannounced(bytes);
        }
        break;
      }
      case 3: { // a piece of a learner's request, cut where the input says
        const std::string& piece = pieces()[next() % pieces().size()];
        const std::uint8_t where = next();
        const std::size_t cut = where == 255 ? piece.size() : where % (piece.size() + 1);
        if (reaches(peer, piece.substr(0, cut)))
          peer.client->send(piece.substr(0, cut));
        break;
      }
      case 4:
      case 5: // a close, heard at once or held back
        if (!peer.closedAt && peer.client->open())
          peer.closedAt = clock.tickMs();
        if (op % 10 == 4)
          peer.client->close();
        else
          peer.client->closeUnannounced();
        break;
      case 6:
        peer.client->announce();
        break;
      case 7:
        peer.client->take();
        peer.client->setWindow(next() % 3 == 0 ? 16 : 0);
        break;
      case 8:
        fileBusy = !fileBusy;
        break;
      default: { // time passes, the timers running as it does
        std::int64_t ms = std::int64_t(next()) * 20;
        while (ms > 0) {
          const std::int64_t stepMs = std::min<std::int64_t>(ms, 50);
          clock.advance(stepMs);
          timers.runDue();
          ms -= stepMs;
        }
        break;
      }
      }
    }
    // Everything still waiting runs out.
    fileBusy = false;
    for (int k = 0; k < 200 && timers.pending() > 0; ++k) {
      clock.advance(500);
      timers.runDue();
    }
    for (const Stored& record : stored)
      check(askedForWhole(peers, record, gap) || continuedAnswer(peers, record, gap),
            "an answer was stored that no whole request sent");
    check(server.connectionsInUse() <= limits.connections, "more connections than the limit");
    server.stopListening();
  }
  setTestTransferBuilder(previousBuilder);
  setClock(previousClock);
  return 0;
}
