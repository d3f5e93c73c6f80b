// What framing costs: one framed message written and read back over a
// loopback connection, beside the same bytes sent unframed and read raw.
#include "net/core/MdlIP.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "testsupport/common/RoleScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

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

void plain(benchmark::State& state) {
  const std::string text = payload(std::size_t(state.range(0)));
  std::string received;
  std::string chunk;
  for (auto _ : state) {
    if (!ipSend(gLink->served, text, 0, gWaits))
      state.SkipWithError("plain write failed");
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

BENCHMARK(framed)->Arg(1024)->Arg(32 * 1024);
BENCHMARK(plain)->Arg(1024)->Arg(32 * 1024);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!openLink()) {
    std::fprintf(stderr, "no loopback connection\n");
    return 1;
  }
  qz::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const std::string size : {"1024", "32768"})
    reporter.printRatio("framed/" + size, "plain/" + size, "framed/plain at " + size + " bytes",
                        1.5);
  benchmark::Shutdown();
  gLink.reset();
  return 0;
}
