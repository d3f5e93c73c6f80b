// The question server under a class on the loopback network: N learners (50,
// 200, 500, 1,000), each on its own 127.x.y.z, fetch a test of about 1 MB at
// once, then log on and send answers one after another, while a prober asks
// for the test list every 50 ms. Beside it, in the same run, a plain
// loopback sender writes the same bytes to the same number of connections.
// The server has the program's limits (its request gap among them).
//
// Printed per N: requests per second while answering, GET FILE MB/s and its
// time over the plain sender's (goal: at most 1.5x at N = 200), p50 and p99
// of PUT ANSWER (goal: p99 at most the request gap + 50 ms at N = 200), and
// the worst list probe (goal: under 1 s at N = 1,000). The fetch is timed in
// several rounds on each side and the medians are compared: other programs
// on the machine make single rounds vary by more than the goal.
//
// bench_server [--folder=DIR] [--learners=N] [--runs=R]: the answer file goes
// into DIR, outside every temporary folder; by default beside the program.
// One class of N learners instead of the four; R rounds of the fetch on each
// side (5 unless given).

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
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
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
  std::vector<double> fileMs; // each round's

  int fileWhole = 0;
  double answerPhaseMs = 0;
  int requests = 0;
  std::vector<double> putMs;
  double worstProbeMs = 0;
};

// Runs the event loop until done() holds.
void serveUntil(const std::function<bool()>& done) {
  QTimer wake;
  wake.start(10);
  while (!done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// Runs learner(i) for i from 0 to n - 1, each on a thread of its own, while
// this thread serves: threads are started and joined elsewhere, so the
// server's event loop never stands still for them.
void serveAClass(int n, const std::function<void(int)>& learner) {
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
  serveUntil([&] { return done.load(); });
  launcher.join();
}

Measured serve(int n, const std::string& folder) {
  using namespace qz;
  Measured m;
  test::TestSpec spec = test::threeScreenTest();
  // About 1 MB of names travels with the test.
  for (int k = 0; k < 10000; ++k)
    spec.names.push_back("Learner " + std::to_string(k) + " " + std::string(90, 'n'));
  auto served = test::makeTest(spec);
  served->setJUIDCreated("QZ001CREATED 1403260926000011111");
  served->setJUIDModified("QZ001MODIFIED1403260926000011111");
  served->setJUIDPublished("QZ001PUBLISHD1403260931000067890");
  served->setMaxAnswers(2000);
  const std::string path = folder + "/bench-server-" + std::to_string(n) + ".qis";
  std::filesystem::remove(folder + "/bench-server-" + std::to_string(n) + ".ans");
  served->setFileName(path);

  ActiveTests tests;
  ServerLog log;
  ServerTimers timers;
  timers.runWithEventLoop();
  QuestionServer server(tests, log, timers, [] { return std::make_unique<TcpSocket>(); });
  ServerLimits limits;
  limits.connections = 2000;
  server.setLimits(limits);
  tests.add(served, path);
  const std::string code = tests.entry(1).code;
  const std::string bytes = *tests.entry(1).transfer.bytes;
  m.transfer = bytes;
  server.startListening();
  const auto port = std::uint16_t(server.listener().localPort());

  std::atomic<bool> probing{true};
  std::atomic<double> worst{0};
  std::thread prober([&] {
    while (probing) {
      const auto began = Clock::now();
      test::RawLearner probe("127.0.3.1", port, 10000);
      const bool ok = probe.send("GET TESTS") && probe.readFrame() == "00001";
      const double took = ok ? msSince(began) : 1e9;
      double seen = worst;
      while (took > seen && !worst.compare_exchange_weak(seen, took)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });

  // Every learner fetches the test at once, in rounds.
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
  probing = false;
  std::atomic<bool> proberDone{false};
  std::thread waiter([&] {
    prober.join();
    proberDone = true;
  });
  serveUntil([&] { return proberDone.load(); });
  waiter.join();
  m.worstProbeMs = worst;
  server.stopListening();
  return m;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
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
  qz::test::raiseOpenFileLimit(rlim_t(4 * *std::max_element(sizes.begin(), sizes.end()) + 512));
  qz::test::RoleScope role{qz::Role::Publish};
  qz::resetStartup();
  qz::setTestTransferBuilder(qz::framedTestTransfer);
  for (const int n : sizes) {
    const Measured m = serve(n, *folder);
    // The same bytes, the same number of connections, a plain sender.
    const std::string& sample = m.transfer;
    std::vector<double> plainRounds;
    for (int round = 0; round < gRounds; ++round)
      plainRounds.push_back(plainTimeMs(n, sample));
    const double fileMs = *qz::bench::medianOf(m.fileMs);
    const double plainMs = *qz::bench::medianOf(plainRounds);
    const double mb = double(sample.size()) * n / 1e6;
    std::printf("N = %d: test of %.2f MB; %d of %d transfers whole in every round\n", n,
                double(sample.size()) / 1e6, m.fileWhole, n);
    std::printf("  GET FILE, median of %d rounds: %.0f ms, %.1f MB/s; plain sender %.0f ms\n",
                gRounds, fileMs, mb / (fileMs / 1000), plainMs);
    qz::bench::printGoalRatio("  GET FILE/plain sender", fileMs / plainMs,
                              n == 200 ? std::optional<double>(1.5) : std::nullopt);
    std::printf("  PUT ANSWER: %d requests in %.0f ms, %.0f requests/s; p50 %.1f ms, p99 %.1f ms "
                "(goal at N = 200: at most the gap %lld + 50 ms)\n",
                m.requests, m.answerPhaseMs, m.requests / (m.answerPhaseMs / 1000),
                percentile(m.putMs, 0.5), percentile(m.putMs, 0.99),
                static_cast<long long>(qz::ServerLimits{}.requestGapMs));
    std::printf("  worst GET TESTS probe: %.1f ms (goal at N = 1,000: under 1000 ms)\n",
                m.worstProbeMs);
  }
  return 0;
}
