// Writing and reading a question set of 2,000 screens, beside a plain read of
// a file of the same size. Each screen carries one placed text item; the
// argument is the placed text of the whole set in bytes.

#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "testsupport/common/QuickClock.h"
#include "testsupport/common/SilentMessages.h"
#include "testsupport/model/TestKinds.h"

#include <QSettings>
#include <QTemporaryDir>

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int kScreens = 2000;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

std::string pathFor(std::int64_t placedText) {
  return folder().path().toStdString() + "/bench-" + std::to_string(placedText) + ".ego";
}

std::shared_ptr<qz::QuestionSet> makeSet(std::int64_t placedText) {
  auto set = std::make_shared<qz::QuestionSet>();
  set->setHName("Benchmark set");
  const std::size_t each = std::size_t(placedText / kScreens);
  const std::string text(each, 'x');
  for (int i = 0; i < kScreens; ++i) {
    auto screen = qz::test::testScreen(set.get(), "Screen " + std::to_string(i));
    screen->setQuestion("What is " + std::to_string(i) + " + " + std::to_string(i) + "?");
    screen->setJUID(qz::makeUID("TESTK"));
    screen->instances()->add("TEXT", "010020300040\rFontFace~Arial\rTextContent~" + text);
    set->addNode(screen);
  }
  return set;
}

void ensureFile(std::int64_t placedText) {
  if (!std::filesystem::exists(pathFor(placedText)))
    qz::writeQuestionFile(*makeSet(placedText), pathFor(placedText), true);
}

void BM_Write(benchmark::State& state) {
  const auto set = makeSet(state.range(0));
  const std::string path = pathFor(state.range(0)) + ".w";
  for (auto _ : state)
    benchmark::DoNotOptimize(qz::writeQuestionFile(*set, path, true).ok());
  state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}

void BM_Read(benchmark::State& state) {
  ensureFile(state.range(0));
  const std::string path = pathFor(state.range(0));
  for (auto _ : state) {
    state.PauseTiming(); // a new set makes two identifiers, which wait for the clock's tick
    auto set = std::make_unique<qz::QuestionSet>();
    state.ResumeTiming();
    if (!qz::readQuestionFile(*set, path).ok || set->nodes.count() != kScreens)
      state.SkipWithError("read failed");
    state.PauseTiming();
    set.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}

void BM_PlainRead(benchmark::State& state) {
  ensureFile(state.range(0));
  const std::string path = pathFor(state.range(0));
  const auto size = std::filesystem::file_size(path);
  std::string buffer;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    buffer.resize(size);
    in.read(buffer.data(), std::streamsize(size));
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(size));
}

// A new set on the system clock: its two identifiers wait for the tick.
void BM_NewSet(benchmark::State& state) {
  qz::Clock* quick = qz::setClock(nullptr);
  for (auto _ : state)
    benchmark::DoNotOptimize(std::make_unique<qz::QuestionSet>());
  qz::setClock(quick);
}

// 50 KB of placed text in the set, and 50 MB for a set whose size is mostly text.
#define QZ_SIZES ->Arg(50 * 1024)->Arg(50 * 1024 * 1024)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Write) QZ_SIZES;
BENCHMARK(BM_Read) QZ_SIZES;
BENCHMARK(BM_PlainRead) QZ_SIZES;
BENCHMARK(BM_NewSet)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder().path());
  qz::test::SilentMessages quiet;
  qz::setMessageService(&quiet);
  // Making the set's 2,000 identifiers would otherwise wait 10 ms each for
  // the tick. Reading and writing make none.
  qz::test::QuickClock clock;
  qz::setClock(&clock);
  qz::test::TestKinds kinds;
  benchmark::Initialize(&argc, argv);
  qz::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const std::string size : {"51200", "52428800"})
    reporter.printRatio("BM_Read/" + size, "BM_PlainRead/" + size,
                        "read/plain read, " + size + " bytes of placed text", 4.0);
  benchmark::Shutdown();
  return 0;
}
