// The question server under a class on the loopback network: N learners (50,
// 200, 500), each on its own 127.x.y.z, fetch a test of about 1 MB at once,
// then log on and send answers one after another, while a prober asks for
// the test list every 50 ms. Beside it, in the same run, a plain loopback
// sender writes the same bytes to the same number of connections.
//
// Printed per N: requests per second while answering, GET FILE MB/s and its
// time over the plain sender's (goal: at most 2x at N = 200), p50 and p99 of
// PUT ANSWER (goal: p99 under the request gap + 50 ms at N = 200), and the
// worst list probe (goal: under 1 s at N = 500).
//
// bench_server [--folder=DIR] [--learners=N]: the answer file goes into DIR,
// outside every temporary folder; by default beside the program.

#include "model/core/QuestionSet.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include "bench/BenchFolder.h"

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
constexpr std::int64_t kGapMs = 50;

std::string learnerAddress(int i) {
  return "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(2 + i % 250);
}

double msSince(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

std::string padded(int n) {
  std::string text = std::to_string(n);
  return std::string(5 - text.size(), ' ') + text;
}

// A plain sender: accepts n connections and writes the bytes to each, with
// poll and non-blocking writes, as fast as the loopback takes them.
void plainSender(int listenFd, int n, const std::string& bytes) {
  std::vector<int> fds;
  std::vector<std::size_t> sent;
  while (int(fds.size()) < n) {
    const int fd = ::accept(listenFd, nullptr, nullptr);
    if (fd < 0)
      continue;
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    fds.push_back(fd);
    sent.push_back(0);
  }
  int left = n;
  std::vector<pollfd> polls(static_cast<std::size_t>(n));
  while (left > 0) {
    for (int k = 0; k < n; ++k)
      polls[std::size_t(k)] = {sent[std::size_t(k)] < bytes.size() ? fds[std::size_t(k)] : -1,
                               POLLOUT, 0};
    ::poll(polls.data(), polls.size(), 100);
    for (int k = 0; k < n; ++k) {
      auto& s = sent[std::size_t(k)];
      if (s >= bytes.size() || !(polls[std::size_t(k)].revents & POLLOUT))
        continue;
      const ssize_t w =
          ::send(fds[std::size_t(k)], bytes.data() + s, bytes.size() - s, MSG_NOSIGNAL);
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
      if (learner.readBytes(bytes.size()))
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
  double fileMs = 0;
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
  limits.requestGapMs = kGapMs;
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

  // Every learner fetches the test at once.
  std::atomic<int> done{0};
  std::atomic<int> whole{0};
  auto began = Clock::now();
  std::vector<std::thread> learners;
  for (int i = 0; i < n; ++i)
    learners.emplace_back([&, i] {
      test::RawLearner learner(learnerAddress(i), port, 60000);
      if (learner.send("GET FILE " + code) && learner.readBytes(bytes.size()) == bytes)
        whole++;
      done++;
    });
  serveUntil([&] { return done == n; });
  m.fileMs = msSince(began);
  m.fileWhole = whole;
  for (auto& t : learners)
    t.join();
  learners.clear();

  // Then each logs on and answers, one request after another.
  std::mutex mutex;
  done = 0;
  began = Clock::now();
  std::atomic<int> requests{0};
  for (int i = 0; i < n; ++i)
    learners.emplace_back([&, i] {
      test::RawLearner learner(learnerAddress(i), port, 60000);
      std::vector<double> times;
      int slot = 0;
      for (int a = 0; a <= kAnswers; ++a) {
        const std::string text = a == 0 ? std::string(32, 'I') + "Learner" : "answer";
        const std::string request = "PUT ANSWER " + code + padded(slot) + padded(a == 0 ? 0 : 1) +
                                    padded(0) + "120000" + text;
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
      done++;
    });
  serveUntil([&] { return done == n; });
  m.answerPhaseMs = msSince(began);
  m.requests = requests;
  for (auto& t : learners)
    t.join();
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
  std::vector<int> sizes{50, 200, 500};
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
  qz::test::RoleScope role{qz::Role::Publish};
  qz::resetStartup();
  qz::setTestTransferBuilder(qz::framedTestTransfer);
  for (const int n : sizes) {
    const Measured m = serve(n, *folder);
    // The same bytes, the same number of connections, a plain sender.
    const std::string& sample = m.transfer;
    const double plainMs = plainTimeMs(n, sample);
    const double mb = double(sample.size()) * n / 1e6;
    std::printf("N = %d: test of %.2f MB; %d of %d transfers whole\n", n,
                double(sample.size()) / 1e6, m.fileWhole, n);
    std::printf("  GET FILE: %.0f ms, %.1f MB/s; plain sender %.0f ms: %.2fx (goal at N = 200: "
                "at most 2x)\n",
                m.fileMs, mb / (m.fileMs / 1000), plainMs, m.fileMs / plainMs);
    std::printf("  PUT ANSWER: %d requests in %.0f ms, %.0f requests/s; p50 %.1f ms, p99 %.1f ms "
                "(goal at N = 200: under %lld ms)\n",
                m.requests, m.answerPhaseMs, m.requests / (m.answerPhaseMs / 1000),
                percentile(m.putMs, 0.5), percentile(m.putMs, 0.99),
                static_cast<long long>(kGapMs + 50));
    std::printf("  worst GET TESTS probe: %.1f ms (goal at N = 500: under 1000 ms)\n",
                m.worstProbeMs);
  }
  return 0;
}
