// A framed message written and read back over a loopback connection, beside
// what a plain program does with the same bytes: a raw non-blocking send and
// recv loop over loopback offering at most 4,096 bytes a call, as framed
// messages go out (goal: framed at most 1.5x that). For comparison: the
// same raw loop offering everything at once, and the project's own
// unframed send of the text (what framing alone costs).
//
// bench_net_framing [--runs=N] [benchmark flags]: each measurement N times
// (5 unless given), a twentieth of a second each unless
// --benchmark_min_time says otherwise; the ratios are of the medians.
#include "net/core/MdlIP.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "testsupport/common/RoleScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// Waits as the learner's program does, letting the socket's events run, but
// never asks: a benchmark has no one to answer.
class ServicingWaits final : public qz::WaitPolicy {
public:
  bool asks() const override { return false; }
  qz::Answer ask(const qz::Problem& question) override {
    return qz::givingUp(question.box.buttons);
  }
  void pause(std::int64_t ms, qz::ServiceEvents wanted) override { qz::clock().pause(ms, wanted); }
};
ServicingWaits gWaits;

using namespace qz;

struct Link {
  TcpSocket listener;
  TcpSocket served;
  TcpSocket client;
};
std::unique_ptr<Link> gLink;

bool openLink() {
  gLink = std::make_unique<Link>();
  Link& link = *gLink;
  if (link.listener.listen() != 0)
    return false;
  link.listener.onAccept = [&link](std::int64_t id) { link.served.accept(id); };
  link.client.setHostAddress("127.0.0.1");
  link.client.setRemotePort(link.listener.localPort());
  if (!ipConnect(link.client, gWaits))
    return false;
  QElapsedTimer elapsed;
  elapsed.start();
  while (!link.served.connected() && elapsed.elapsed() < 5000)
    QCoreApplication::processEvents();
  return link.served.connected();
}

std::string payload(std::size_t size) {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i)
    text[i] = char((i * 131 + 7) & 0xFF);
  return text;
}

void framed(benchmark::State& state) {
  const std::string text = payload(std::size_t(state.range(0)));
  std::string received;
  test::RoleScope role{Role::Publish};
  for (auto _ : state) {
    role.switchTo(Role::Publish);
    if (!ipWrite(gLink->served, text, gWaits))
      state.SkipWithError("framed write failed");
    role.switchTo(Role::Receiver);
    if (!ipRead(gLink->client, received, gWaits) || received.size() != text.size())
      state.SkipWithError("framed read failed");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

// The project's own unframed send of the text, read back as it arrives.
void unframed(benchmark::State& state) {
  const std::string text = payload(std::size_t(state.range(0)));
  std::string received;
  std::string chunk;
  for (auto _ : state) {
    if (!ipSend(gLink->served, text, 0, gWaits))
      state.SkipWithError("unframed write failed");
    received.clear();
    while (received.size() < text.size()) {
      const std::int32_t waiting = gLink->client.recvNext();
      if (waiting > 0 && gLink->client.read(chunk, waiting) > 0)
        received += chunk;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

// Two ends of a plain loopback connection, both non-blocking and sending at
// once (as the project's sockets do), closed with the program.
struct RawPair {
  int sender = -1;
  int receiver = -1;
  ~RawPair() {
    for (const int fd : {sender, receiver})
      if (fd >= 0)
        ::close(fd);
  }
};
RawPair gRaw;

bool openRawPair() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool listening =
      listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::listen(listener, 1) == 0 &&
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  gRaw.receiver = listening ? ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
  const bool connected =
      gRaw.receiver >= 0 &&
      ::connect(gRaw.receiver, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  gRaw.sender = connected ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
  if (listener >= 0)
    ::close(listener);
  if (gRaw.sender < 0)
    return false;
  const int on = 1;
  for (const int fd : {gRaw.sender, gRaw.receiver}) {
    if (::fcntl(fd, F_SETFL, O_NONBLOCK) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
      return false;
  }
  return true;
}

// The bytes a framed message puts on the wire: ten digits and the text.
std::string wireBytes(std::size_t size) { return std::string(10, '0') + payload(size); }

// Sends the bytes offering at most `most` a call for as long as the
// connection takes them, then receives what has come; again until every
// byte is back. Neither end sleeps.
bool rawRoundTrip(const std::string& bytes, std::size_t most, std::string& received) {
  static char buffer[64 * 1024];
  received.clear();
  std::size_t sent = 0;
  while (received.size() < bytes.size()) {
    while (sent < bytes.size()) {
      const ssize_t n = ::send(gRaw.sender, bytes.data() + sent,
                               std::min(most, bytes.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK)
          return false;
        break;
      }
      sent += std::size_t(n);
    }
    const ssize_t n = ::recv(gRaw.receiver, buffer, sizeof buffer, 0);
    if (n > 0)
      received.append(buffer, std::size_t(n));
    else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
      return false;
  }
  return received == bytes;
}

void raw(benchmark::State& state, std::size_t most) {
  const std::string bytes = wireBytes(std::size_t(state.range(0)));
  std::string received;
  received.reserve(bytes.size());
  for (auto _ : state) {
    if (!rawRoundTrip(bytes, most, received)) {
      state.SkipWithError("raw loop failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

// What one call offers in the framed path.
constexpr std::size_t kPlainPiece = 4096;

void rawFourKilobytes(benchmark::State& state) { raw(state, kPlainPiece); }
void rawAtOnce(benchmark::State& state) { raw(state, std::size_t(-1)); }

BENCHMARK(framed)->Arg(1024)->Arg(32 * 1024);
BENCHMARK(rawFourKilobytes)->Arg(1024)->Arg(32 * 1024);
BENCHMARK(rawAtOnce)->Arg(1024)->Arg(32 * 1024);
BENCHMARK(unframed)->Arg(1024)->Arg(32 * 1024);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A twentieth of a second each (some thousands of round trips) unless the
  // flags say otherwise, so that a round of all eight takes half a second:
  // the load of a shared machine comes and goes over seconds, and a subject
  // measured seconds away from its reference meets another load than it.
  std::vector<char*> arguments(argv, argv + argc);
  char shortMeasurements[] = "--benchmark_min_time=0.05";
  arguments.insert(arguments.begin() + 1, shortMeasurements);
  int count = int(arguments.size());
  arguments.push_back(nullptr);
  const int runs = qz::bench::initialize(count, arguments.data(), "bench_net_framing");
  if (runs == 0)
    return 2;
  if (!openLink() || !openRawPair()) {
    std::fprintf(stderr, "no loopback connection\n");
    return 1;
  }
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  for (const std::string size : {"1024", "32768"}) {
    reporter.printRatio("framed/" + size, "rawFourKilobytes/" + size,
                        "framed/raw loop of 4 KB sends at " + size + " bytes", 1.5);
    reporter.printRatio("framed/" + size, "rawAtOnce/" + size,
                        "framed/raw loop sending all at once at " + size + " bytes", std::nullopt);
    reporter.printRatio("framed/" + size, "unframed/" + size,
                        "framed/the project's unframed send at " + size + " bytes", 1.5);
  }
  benchmark::Shutdown();
  gLink.reset();
  return 0;
}
