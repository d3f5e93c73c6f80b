// The question server under a class on the loopback network: N learners (50,
// 200, 500, 1,000), each on its own 127.x.y.z, fetch a test of about 1 MB at
// once, then log on and send answers one after another, while a prober asks
// for the test list every 50 ms. Beside it, in the same run, a plain
// loopback sender writes the same bytes to the same number of connections.
// The server has the program's limits (its request gap among them).
//
// Printed per N, each goal held at every N: requests per second while
// answering, GET FILE MB/s and its time over the plain sender's (goal: at
// most 1.5x), p50 and p99 of PUT ANSWER (goal: p99 at most the request gap
// + 50 ms), and the worst list probe (goal: at most 1 s). The fetch is timed
// in rounds, the server's and the plain sender's in turn, and the medians
// are compared: other programs on the machine make single rounds vary by
// more than the goal.
//
// Then the server under crowds that take too much, with a prober from an
// address of its own: 300 learners fetching a test of 4.8 MB at once, and
// 400 peers that ask for it and never read (goal: the worst probe at most 1 s
// in each, the median of the rounds' worsts given with the worst of all;
// the machine's TCP memory is given too); and, while another program holds
// the answer file, 50 connections from one address sending 65 KB answers
// every 400 ms for 10 s, and 10 addresses x 30 connections sending them every
// 500 ms for 30 s, neither reading their replies (goal: the program grows by
// at most 60 MB). Last, 400 learners, each from an address of its own, log on
// at once with the attempts' owners kept on disk: the p50 and p99 of their
// replies and the worst probe (goal: each at most 1 s, printed beside the
// machine's load), and how many syncs of the owners a logon took.
//
// bench_server [--folder=DIR] [--learners=N] [--runs=R]: the answer file goes
// into DIR, outside every temporary folder; by default beside the program.
// One class of N learners instead of the four; R rounds of the fetch on each
// side, and of each crowd (5 unless given).

#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "model/core/QuestionSet.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/Startup.h"
#include "testsupport/common/OpenFiles.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAnswers = 10;
int gRounds = qz::bench::kDefaultRuns;

std::string learnerAddress(int i) {
  return "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(2 + i % 250);
}

double msSince(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

// A plain sender: accepts n connections and writes the bytes to each as it
// comes, with poll and non-blocking writes, as fast as the loopback takes
// them.
void plainSender(int listenFd, int n, const std::string& bytes) {
  std::vector<int> fds;
  std::vector<std::size_t> sent;
  int left = n;
  std::vector<pollfd> polls;
  while (left > 0) {
    polls.clear();
    polls.push_back({int(fds.size()) < n ? listenFd : -1, POLLIN, 0});
    for (std::size_t k = 0; k < fds.size(); ++k)
      polls.push_back({sent[k] < bytes.size() ? fds[k] : -1, POLLOUT, 0});
    ::poll(polls.data(), polls.size(), 100);
    if (polls[0].revents & POLLIN) {
      const int fd = ::accept(listenFd, nullptr, nullptr);
      if (fd >= 0) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        fds.push_back(fd);
        sent.push_back(0);
      }
    }
    for (std::size_t k = 0; k + 1 < polls.size(); ++k) {
      auto& s = sent[k];
      if (s >= bytes.size() || !(polls[k + 1].revents & POLLOUT))
        continue;
      const ssize_t w = ::send(fds[k], bytes.data() + s, bytes.size() - s, MSG_NOSIGNAL);
      if (w > 0)
        s += std::size_t(w);
      if (s >= bytes.size())
        --left;
    }
  }
  for (const int fd : fds)
    ::close(fd);
}

double plainTimeMs(int n, const std::string& bytes) {
  const int listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listenFd, 1024);
  ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &size);
  const auto port = ntohs(address.sin_port);
  const auto began = Clock::now();
  std::thread sender(plainSender, listenFd, n, std::cref(bytes));
  std::vector<std::thread> readers;
  std::atomic<int> whole{0};
  for (int i = 0; i < n; ++i)
    readers.emplace_back([&, i] {
      qz::test::RawLearner learner(learnerAddress(i), port, 60000);
      if (learner.readsExactly(bytes))
        whole++;
    });
  for (auto& t : readers)
    t.join();
  sender.join();
  ::close(listenFd);
  const double ms = msSince(began);
  if (whole != n)
    std::printf("plain sender: only %d of %d got every byte\n", whole.load(), n);
  return ms;
}

struct Measured {
  std::string transfer;
  std::vector<double> fileMs;  // each round's
  std::vector<double> plainMs; // the plain sender's, in the same rounds

  int fileWhole = 0;
  double answerPhaseMs = 0;
  int requests = 0;
  std::vector<double> putMs;
  double worstProbeMs = 0;
};

// Runs the event loop until done() holds; `between` runs between events.
void serveUntil(const std::function<bool()>& done, const std::function<void()>& between = {}) {
  QTimer wake;
  wake.start(10);
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (between)
      between();
  }
}

// Runs learner(i) for i from 0 to n - 1, each on a thread of its own, while
// this thread serves: threads are started and joined elsewhere, so the
// server's event loop never stands still for them. `between` runs here
// between events.
void serveAClass(int n, const std::function<void(int)>& learner,
                 const std::function<void()>& between = {}) {
  std::atomic<bool> done{false};
  std::thread launcher([&] {
    std::vector<std::thread> learners;
    learners.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
      learners.emplace_back(learner, i);
    for (auto& t : learners)
      t.join();
    done = true;
  });
  serveUntil([&] { return done.load(); }, between);
  launcher.join();
}

// One test served on loopback with the program's limits, its answer file
// new in the folder.
struct BenchServer {
  BenchServer(const std::string& folder, const std::string& name, std::size_t nameBytes) {
    auto served = qz::test::classTest(nameBytes, 2000);
    const std::string path = folder + "/bench-server-" + name + ".qis";
    answers = folder + "/bench-server-" + name + ".ans";
    std::filesystem::remove(answers);
    served->setFileName(path);
    timers.runWithEventLoop();
    qz::ServerLimits limits;
    limits.connections = 2000;
    server.setLimits(limits);
    tests.add(served, path);
    code = tests.entry(1).code;
    if (!tests.entry(1).transfer.ok())
      throw std::runtime_error("the test cannot be served: " + tests.entry(1).transfer.refusal);
    bytes = *tests.entry(1).transfer.bytes;
    server.startListening();
    port = std::uint16_t(server.listener().localPort());
  }
  ~BenchServer() { server.stopListening(); }

  qz::ActiveTests tests;
  qz::ServerLog log;
  qz::ServerTimers timers;
  qz::QuestionServer server{tests, log, timers, [] { return std::make_unique<qz::TcpSocket>(); }};
  std::string answers;
  std::string code;
  std::string bytes;
  std::uint16_t port = 0;
};

// Asks for the test list every 50 ms from an address no crowd uses, while it
// runs; keeps the worst time a probe took (a probe not answered counts as
// 10^9 ms).
class Prober {
public:
  explicit Prober(std::uint16_t port)
      : thread_([this, port] {
          while (probing_) {
            const auto began = Clock::now();
            qz::test::RawLearner probe("127.0.3.1", port, 10000);
            const bool ok = probe.send("GET TESTS") && probe.readFrame() == "00001";
            const double took = ok ? msSince(began) : 1e9;
            double seen = worst_;
            while (took > seen && !worst_.compare_exchange_weak(seen, took)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }) {}
  ~Prober() {
    probing_ = false;
    if (thread_.joinable())
      thread_.join();
  }
  // Stops, serving meanwhile (the last probe needs the server); the worst.
  double stop() {
    probing_ = false;
    std::atomic<bool> joined{false};
    std::thread waiter([&] {
      thread_.join();
      joined = true;
    });
    serveUntil([&] { return joined.load(); });
    waiter.join();
    return worst_;
  }

private:
  std::atomic<bool> probing_{true};
  std::atomic<double> worst_{0};
  std::thread thread_;
};

Measured serve(int n, const std::string& folder) {
  using namespace qz;
  Measured m;
  // About 1 MB of names travels with the test.
  BenchServer served(folder, std::to_string(n), 1000 * 1000);
  const std::string& code = served.code;
  const std::string& bytes = served.bytes;
  const std::uint16_t port = served.port;
  m.transfer = bytes;
  Prober prober(port);

  // Every learner fetches the test at once, in rounds, each followed by the
  // plain sender sending the same bytes as often.
  for (int round = 0; round < gRounds; ++round) {
    std::atomic<int> whole{0};
    const auto began = Clock::now();
    serveAClass(n, [&](int i) {
      test::RawLearner learner(learnerAddress(i), port, 60000);
      if (learner.send("GET FILE " + code) && learner.readsExactly(bytes))
        whole++;
    });
    m.fileMs.push_back(msSince(began));
    m.fileWhole = round == 0 ? whole.load() : std::min(m.fileWhole, whole.load());
    m.plainMs.push_back(plainTimeMs(n, bytes));
  }

  // Then each logs on and answers, one request after another.
  std::mutex mutex;
  const auto began = Clock::now();
  std::atomic<int> requests{0};
  serveAClass(n, [&](int i) {
    test::RawLearner learner(learnerAddress(i), port, 60000);
    std::vector<double> times;
    int slot = 0;
    for (int a = 0; a <= kAnswers; ++a) {
      const std::string text = a == 0 ? std::string(32, 'I') + "Learner" : "answer";
      const std::string request = *putAnswerRequest(code, slot, a == 0 ? 0 : 1, 0,
                                                    LocalTime{2026, 3, 14, 12, 0, 0, 0}, text);
      const auto sent = Clock::now();
      if (!learner.send(request))
        break;
      const auto reply = learner.readFrame();
      times.push_back(msSince(sent));
      requests++;
      if (!reply || !isSlotReply(*reply))
        break;
      slot = std::stoi(*reply);
    }
    std::lock_guard<std::mutex> lock(mutex);
    m.putMs.insert(m.putMs.end(), times.begin(), times.end());
  });
  m.answerPhaseMs = msSince(began);
  m.requests = requests;
  m.worstProbeMs = prober.stop();
  return m;
}

// The machine's memory in TCP buffers (/proc/net/sockstat), in MB.
double tcpMemoryMB() {
  std::ifstream stat("/proc/net/sockstat");
  std::string line;
  while (std::getline(stat, line)) {
    if (line.rfind("TCP:", 0) != 0)
      continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word)
      if (word == "mem" && words >> word)
        return std::stod(word) * double(::sysconf(_SC_PAGESIZE)) / 1e6;
  }
  return 0;
}

// This program's resident memory (/proc/self/status), in MB.
double residentMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) / 1000;
  return 0;
}

struct CrowdRounds {
  std::vector<double> worstProbeMs; // each round's
  std::vector<double> extra;        // each round's figure of the crowd's own
};

void printCrowd(const char* what, const CrowdRounds& rounds, const char* extra) {
  const double median = *qz::bench::medianOf(rounds.worstProbeMs);
  const double worst = *std::max_element(rounds.worstProbeMs.begin(), rounds.worstProbeMs.end());
  std::printf("%s: worst GET TESTS probe, median of %zu rounds %.1f ms, worst %.1f ms "
              "(goal: at most 1000 ms)%s; %s %.1f\n",
              what, rounds.worstProbeMs.size(), median, worst, qz::bench::missedMark(median, 1000),
              extra, *qz::bench::medianOf(rounds.extra));
}

// 300 learners fetch a test of 4.8 MB at once.
CrowdRounds aClassFetchesALargeTest(const std::string& folder) {
  constexpr int kFetchers = 300;
  BenchServer served(folder, "large", 4800 * 1000);
  CrowdRounds rounds;
  for (int round = 0; round < gRounds; ++round) {
    std::atomic<int> whole{0};
    Prober prober(served.port);
    const auto began = Clock::now();
    serveAClass(kFetchers, [&](int i) {
      qz::test::RawLearner learner(learnerAddress(i), served.port, 60000);
      if (learner.send("GET FILE " + served.code) && learner.readsExactly(served.bytes))
        whole++;
    });
    rounds.extra.push_back(msSince(began));
    rounds.worstProbeMs.push_back(prober.stop());
    if (whole != kFetchers)
      std::printf("only %d of %d fetches were whole\n", whole.load(), kFetchers);
  }
  return rounds;
}

// 400 peers ask for the test of 4.8 MB and read nothing for 3 s.
CrowdRounds peersThatNeverRead(const std::string& folder) {
  constexpr int kPeers = 400;
  BenchServer served(folder, "unread", 4800 * 1000);
  CrowdRounds rounds;
  for (int round = 0; round < gRounds; ++round) {
    const double before = tcpMemoryMB();
    double most = before;
    Prober prober(served.port);
    serveAClass(
        kPeers,
        [&](int i) {
          qz::test::RawLearner peer(learnerAddress(i), served.port, 10000);
          peer.send("GET FILE " + served.code);
          std::this_thread::sleep_for(std::chrono::seconds(3));
        },
        [&] { most = std::max(most, tcpMemoryMB()); });
    rounds.worstProbeMs.push_back(prober.stop());
    rounds.extra.push_back(most - before);
    // The peers have gone: the server lets go of their connections.
    serveUntil([&] { return served.server.connectionsInUse() == 0; });
  }
  return rounds;
}

// Connections from a few addresses send 65 KB answers one after another
// without reading their replies while another program holds the answer file.
// The program's growth over the flood, at its most.
struct HeldFlood {
  const char* what;
  int addresses;
  int perAddress; // connections
  int answers;    // each connection sends, one every everyMs while the file is held
  int everyMs;
  // What the rounds saw.
  std::size_t mostParked = 0;      // saves waiting at once for the file held
  std::size_t mostParkedBytes = 0; // and the bytes of answer they held
};

CrowdRounds aFloodWhileTheFileIsHeld(const std::string& folder, HeldFlood& flood) {
  const int connections = flood.addresses * flood.perAddress;
  BenchServer served(folder, "held", 0);
  CrowdRounds rounds;
  for (int round = 0; round < gRounds; ++round) {
    // Addresses of the round's own, so that no budget of a minute is spent
    // by the rounds before.
    const auto from = [&](int i) {
      return "127.2." + std::to_string(round) + "." + std::to_string(1 + i / flood.perAddress);
    };
    std::vector<int> attempts(static_cast<std::size_t>(connections));
    serveAClass(connections, [&](int i) {
      qz::test::RawLearner learner(from(i), served.port, 10000);
      learner.send(*qz::putAnswerRequest(served.code, 0, 0, 0,
                                         qz::LocalTime{2026, 3, 14, 12, 0, 0, 0},
                                         std::string(32, 'I') + "Flood " + std::to_string(i)));
      const auto reply = learner.readFrame();
      attempts[std::size_t(i)] = reply && qz::isSlotReply(*reply) ? std::stoi(*reply) : 0;
    });
    // The peers live in this program: their requests are made, and they
    // connect and wait at a gate, before the program's memory is taken, so
    // that what grows is the server's.
    std::vector<std::string> requests;
    for (int i = 0; i < connections; ++i)
      requests.push_back(*qz::putAnswerRequest(served.code, attempts[std::size_t(i)], 1, 0,
                                               qz::LocalTime{2026, 3, 14, 12, 0, 0, 0},
                                               std::string(65000, 'a')));
    std::optional<qz::BinaryFile> held =
        qz::openAnswerFile(served.answers, qz::AnswerFileUse::Update);
    std::atomic<int> atGate{0};
    std::atomic<bool> gateOpen{false};
    double before = 0;
    double most = 0;
    serveAClass(
        connections,
        [&](int i) {
          qz::test::RawLearner learner(from(i), served.port, 20000);
          ++atGate;
          while (!gateOpen)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          for (int k = 0; k < flood.answers; ++k) {
            learner.send(requests[std::size_t(i)]);
            std::this_thread::sleep_for(std::chrono::milliseconds(flood.everyMs));
          }
        },
        [&] {
          if (!gateOpen) {
            if (atGate < connections)
              return;
            // What the crowds before freed goes back to the system first, so
            // the flood cannot hide in it.
            ::malloc_trim(0);
            before = most = residentMB();
            gateOpen = true;
          }
          most = std::max(most, residentMB());
          flood.mostParked = std::max(flood.mostParked, served.server.parkedSaves());
          flood.mostParkedBytes = std::max(flood.mostParkedBytes, served.server.parkedBytes());
        });
    held.reset();
    rounds.extra.push_back(most - before);
    serveUntil([&] { return served.server.parkedSaves() == 0; });
  }
  return rounds;
}

void printFlood(HeldFlood& flood, const std::string& folder) {
  const CrowdRounds rounds = aFloodWhileTheFileIsHeld(folder, flood);
  const double grown = *qz::bench::medianOf(rounds.extra);
  std::printf("  %s while the file is held %d s: the program grew %.1f MB at most, median of %zu "
              "rounds (goal: at most 60 MB)%s; at most %zu saves waited, holding %.1f MB\n",
              flood.what, flood.answers * flood.everyMs / 1000, grown, rounds.extra.size(),
              qz::bench::missedMark(grown, 60), flood.mostParked,
              double(flood.mostParkedBytes) / 1e6);
}

// 400 learners, each from an address of its own, log on at once while the
// prober asks from elsewhere; the attempts' owners are kept on disk, in a
// folder of the bench's. Each round serves a new answer file.
struct LogonBurst {
  std::vector<double> replyMs;      // every logon's, all rounds
  std::vector<double> worstProbeMs; // each round's
  std::uint64_t syncs = 0;          // the owners' syncs, all rounds
  int logons = 0;                   // acknowledged with a slot
};

LogonBurst aClassLogsOnAtOnce(const std::string& folder) {
  constexpr int kLearners = 400;
  LogonBurst burst;
  std::mutex mutex;
  for (int round = 0; round < gRounds; ++round) {
    BenchServer served(folder, "logons", 0);
    const std::string owners = folder + "/bench-server-owners";
    std::filesystem::remove_all(owners);
    served.server.keepOwnersIn(owners);
    std::latch connected(kLearners);
    std::atomic<int> given{0};
    Prober prober(served.port);
    serveAClass(kLearners, [&](int i) {
      qz::test::RawLearner learner(learnerAddress(i), served.port, 60000);
      connected.arrive_and_wait();
      const auto sent = Clock::now();
      learner.send(*qz::putAnswerRequest(served.code, 0, 0, 0,
                                         qz::LocalTime{2026, 3, 14, 12, 0, 0, 0},
                                         std::string(32, 'I') + "Learner " + std::to_string(i)));
      const auto reply = learner.readFrame();
      const double took = msSince(sent);
      if (reply && qz::isSlotReply(*reply))
        given++;
      std::lock_guard<std::mutex> lock(mutex);
      burst.replyMs.push_back(took);
    });
    burst.worstProbeMs.push_back(prober.stop());
    burst.syncs += served.server.ownerSyncs();
    burst.logons += given.load();
  }
  return burst;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// The machine's load averages, as uptime gives them.
std::string loadAverage() {
  std::ifstream load("/proc/loadavg");
  std::string one, five, fifteen;
  load >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  gRounds = qz::bench::takeRuns(argc, argv, "bench_server");
  if (gRounds == 0)
    return 2;
  std::vector<int> sizes{50, 200, 500, 1000};
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--learners=", 0) == 0)
      sizes = {std::stoi(arg.substr(11))};
    else
      rest.push_back(argv[i]);
  }
  const auto folder = qz::bench::benchFolder(int(rest.size()), rest.data(), "bench_server",
                                             "the question server keeps answers there.");
  if (!folder)
    return 2;
  // Both ends of every connection are in this program.
  qz::test::raiseOpenFileLimit(
      rlim_t(4 * std::max(*std::max_element(sizes.begin(), sizes.end()), 400) + 512));
  qz::test::RoleScope role{qz::Role::Publish};
  qz::resetStartup();
  qz::setTestTransferBuilder(qz::framedTestTransfer);
  const double mostPutMs = double(qz::ServerLimits{}.requestGapMs) + 50;
  for (const int n : sizes) {
    const Measured m = serve(n, *folder);
    const std::string& sample = m.transfer;
    const double fileMs = *qz::bench::medianOf(m.fileMs);
    const double plainMs = *qz::bench::medianOf(m.plainMs);
    const double mb = double(sample.size()) * n / 1e6;
    std::printf("N = %d: test of %.2f MB; %d of %d transfers whole in every round\n", n,
                double(sample.size()) / 1e6, m.fileWhole, n);
    std::printf("  GET FILE, median of %d rounds: %.0f ms, %.1f MB/s; plain sender %.0f ms\n",
                gRounds, fileMs, mb / (fileMs / 1000), plainMs);
    qz::bench::printGoalRatio("  GET FILE/plain sender", fileMs / plainMs, 1.5);
    const double p99 = percentile(m.putMs, 0.99);
    std::printf("  PUT ANSWER: %d requests in %.0f ms, %.0f requests/s; p50 %.1f ms, p99 %.1f ms "
                "(goal: at most the gap %lld + 50 ms)%s\n",
                m.requests, m.answerPhaseMs, m.requests / (m.answerPhaseMs / 1000),
                percentile(m.putMs, 0.5), p99,
                static_cast<long long>(qz::ServerLimits{}.requestGapMs),
                qz::bench::missedMark(p99, mostPutMs));
    std::printf("  worst GET TESTS probe: %.1f ms (goal: at most 1000 ms)%s\n", m.worstProbeMs,
                qz::bench::missedMark(m.worstProbeMs, 1000));
  }
  std::printf("Crowds, each with a prober from elsewhere (load %s):\n", loadAverage().c_str());
  printCrowd("  300 learners fetching a 4.8 MB test", aClassFetchesALargeTest(*folder),
             "fetch ms, median");
  printCrowd("  400 peers never reading it", peersThatNeverRead(*folder),
             "TCP memory grown MB, median");
  HeldFlood oneAddress{"50 connections from one address pipelining 65 KB answers", 1, 50, 25, 400};
  printFlood(oneAddress, *folder);
  HeldFlood tenAddresses{"10 addresses x 30 connections pipelining 65 KB answers", 10, 30, 60, 500};
  printFlood(tenAddresses, *folder);
  const LogonBurst burst = aClassLogsOnAtOnce(*folder);
  const double p50 = percentile(burst.replyMs, 0.5);
  const double p99 = percentile(burst.replyMs, 0.99);
  const double probe = *qz::bench::medianOf(burst.worstProbeMs);
  std::printf("  400 learners logging on at once, %zu rounds (load %s): reply p50 %.1f ms%s, p99 "
              "%.1f ms%s; worst GET TESTS probe, median of the rounds %.1f ms%s, worst %.1f ms "
              "(goal: each at most 1000 ms); %d of %zu logons given a slot; %.3f syncs of the "
              "owners a logon\n",
              burst.worstProbeMs.size(), loadAverage().c_str(), p50,
              qz::bench::missedMark(p50, 1000), p99, qz::bench::missedMark(p99, 1000), probe,
              qz::bench::missedMark(probe, 1000),
              *std::max_element(burst.worstProbeMs.begin(), burst.worstProbeMs.end()), burst.logons,
              burst.replyMs.size(), double(burst.syncs) / std::max(burst.logons, 1));
  return 0;
}
