// What framing costs: one framed message written and read back over a
// loopback connection, beside the same bytes sent unframed and read raw.
#include "net/core/MdlIP.h"
#include "platform/core/Role.h"
#include "platform/ui/TcpSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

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
  if (link.listener.Listen() != 0)
    return false;
  link.listener.onAccept = [&link](std::int64_t id) { link.served.Accept(id); };
  link.client.setHostAddress("127.0.0.1");
  link.client.setRemotePort(link.listener.LocalPort());
  if (!IPConnect(link.client))
    return false;
  QElapsedTimer elapsed;
  elapsed.start();
  while (!link.served.Connected() && elapsed.elapsed() < 5000)
    QCoreApplication::processEvents();
  return link.served.Connected();
}

std::string payload(std::size_t size) {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i)
    text[i] = char((i * 131 + 7) & 0xFF);
  return text;
}

void Framed(benchmark::State& state) {
  const std::string text = payload(std::size_t(state.range(0)));
  std::string received;
  for (auto _ : state) {
    setRole(Role::Publish);
    if (!IPWrite(gLink->served, text))
      state.SkipWithError("framed write failed");
    setRole(Role::Receiver);
    if (!IPRead(gLink->client, received) || received.size() != text.size())
      state.SkipWithError("framed read failed");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

void Plain(benchmark::State& state) {
  const std::string text = payload(std::size_t(state.range(0)));
  std::string received;
  std::string chunk;
  for (auto _ : state) {
    if (!IPSend(gLink->served, text, 0))
      state.SkipWithError("plain write failed");
    received.clear();
    while (received.size() < text.size()) {
      const std::int32_t waiting = gLink->client.RecvNext();
      if (waiting > 0 && gLink->client.Read(chunk, waiting) > 0)
        received += chunk;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

BENCHMARK(Framed)->Arg(1024)->Arg(32 * 1024);
BENCHMARK(Plain)->Arg(1024)->Arg(32 * 1024);

// Keeps each run's time per frame so the ratio can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!openLink()) {
    std::fprintf(stderr, "no loopback connection\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* size : {"1024", "32768"}) {
    const auto framed = reporter.times.find(std::string("Framed/") + size);
    const auto plain = reporter.times.find(std::string("Plain/") + size);
    if (framed == reporter.times.end() || plain == reporter.times.end() || plain->second <= 0)
      continue;
    std::printf("framed/plain at %s bytes: %.2fx (goal: at most 1.5x)\n", size,
                framed->second / plain->second);
  }
  benchmark::Shutdown();
  gLink.reset();
  return 0;
}
