// Writing and reading a question set of 2,000 screens, each with one placed
// text item (the argument is the placed text of the whole set in bytes). The
// read, with the set's creation and freeing, is held to a bare walk over the
// same record layout: the file read at once, each field taken in order into
// plain structures that own their strings, and freed again (goal: at most
// 4x). For comparison: a plain read of the file alone.
//
// bench_model_question_file [--runs=N] [benchmark flags]: each measurement N
// times (5 unless given); the ratios are of the medians.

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

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
    auto set = std::make_unique<qz::QuestionSet>();
    if (!qz::readQuestionFile(*set, path, qz::ReadPurpose::Publisher).ok ||
        set->nodes.count() != kScreens) {
      state.SkipWithError("read failed");
      break;
    }
    qz::disposeQuestionSet(set.get());
    set.reset();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}

// The file's records in plain structures that own their strings.
struct BareScreen {
  std::string kind;
  std::string description;
  std::vector<std::pair<std::string, std::string>> placed; // What and How, then the jUID
  std::int16_t best = 0;
  std::string question;
};

struct BareSet {
  std::string header;
  std::string branding;
  std::array<std::string, 3> identities;
  std::string name;
  std::array<std::int16_t, 10> settings{};
  std::vector<std::string> names;
  std::string feedbackPrefs;
  std::string moreParameters;
  std::array<std::int16_t, 2> more{};
  std::vector<BareScreen> screens;
};

// Takes the fields of a file held in memory in order; anything that runs
// past the end or cannot be right throws.
class BareFields {
public:
  explicit BareFields(const std::string& bytes) : bytes_(bytes) {}
  void seek(std::size_t at) {
    if (at > bytes_.size())
      throw std::runtime_error("past the end");
    at_ = at;
  }
  std::string fixed(std::size_t width) {
    need(width);
    std::string text(bytes_, at_, width);
    at_ += width;
    return text;
  }
  std::int16_t int16() {
    need(2);
    const auto low = std::uint8_t(bytes_[at_]);
    const auto high = std::uint8_t(bytes_[at_ + 1]);
    at_ += 2;
    return std::int16_t(low | (high << 8));
  }
  std::string text() {
    need(4);
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
      length = (length << 8) | std::uint8_t(bytes_[at_ + std::size_t(i)]);
    at_ += 4;
    if (length > 32767)
      throw std::runtime_error("text too long");
    return fixed(length);
  }

private:
  void need(std::size_t n) const {
    if (n > bytes_.size() - at_)
      throw std::runtime_error("past the end");
  }
  const std::string& bytes_;
  std::size_t at_ = 0;
};

std::unique_ptr<BareSet> bareWalk(const std::string& bytes) {
  auto set = std::make_unique<BareSet>();
  BareFields file(bytes);
  set->header = file.text();
  set->branding = file.fixed(48);
  for (std::string& identity : set->identities)
    identity = file.fixed(32);
  const int screens = file.int16();
  const int resources = file.int16();
  set->name = file.text();
  for (std::int16_t& setting : set->settings)
    setting = file.int16();
  set->names.resize(std::size_t(std::max<int>(file.int16(), 0)));
  for (std::string& name : set->names)
    name = file.text();
  set->feedbackPrefs = file.text();
  set->moreParameters = file.text();
  for (std::int16_t& number : set->more)
    number = file.int16();
  if (file.text() != "%HEADEREND" || screens < 0 || resources != 0)
    throw std::runtime_error("not the expected layout");
  // The record offsets (from 1) at the end, after "OFFSETS:".
  const std::size_t records = std::size_t(screens);
  constexpr std::size_t kDigits = 8;
  if (bytes.size() < kDigits * (records + 2))
    throw std::runtime_error("no offsets");
  file.seek(bytes.size() - kDigits * (records + 2));
  if (file.fixed(kDigits) != "OFFSETS:")
    throw std::runtime_error("no offsets");
  std::vector<std::size_t> offsets(records + 1);
  for (std::size_t& offset : offsets)
    offset = std::stoul(file.fixed(kDigits));
  set->screens.resize(records);
  for (std::size_t i = 0; i < records; ++i) {
    BareScreen& screen = set->screens[i];
    file.seek(offsets[i] - 1);
    screen.kind = file.text();
    screen.description = file.text();
    screen.placed.resize(std::size_t(std::max<int>(file.int16(), 0)));
    for (auto& [what, how] : screen.placed) {
      what = file.text();
      how = file.text();
    }
    screen.best = file.int16();
    screen.question = file.text();
  }
  return set;
}

// The whole file in a buffer the walk keeps from one read to the next, as a
// program that reads files again and again keeps one: a fresh block of 50 MB
// is mapped anew each time and touching its pages would swamp the walk (the
// set's reader takes its memory from the heap, which keeps it).
const std::string& plainReadAll(const std::string& path) {
  static std::string bytes;
  std::ifstream in(path, std::ios::binary);
  bytes.resize(std::filesystem::file_size(path));
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

void BM_BareWalk(benchmark::State& state) {
  ensureFile(state.range(0));
  const std::string path = pathFor(state.range(0));
  for (auto _ : state) {
    try {
      std::unique_ptr<BareSet> set = bareWalk(plainReadAll(path));
      if (set->screens.size() != std::size_t(kScreens)) {
        state.SkipWithError("walk failed");
        break;
      }
      benchmark::DoNotOptimize(set.get());
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}

void BM_PlainRead(benchmark::State& state) {
  ensureFile(state.range(0));
  const std::string path = pathFor(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(plainReadAll(path).data());
  state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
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
BENCHMARK(BM_BareWalk) QZ_SIZES;
BENCHMARK(BM_PlainRead) QZ_SIZES;
BENCHMARK(BM_NewSet)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder().path());
  qz::test::SilentMessages quiet;
  qz::setMessageService(&quiet);
  // Making the set's 2,000 identifiers would otherwise wait 10 ms each for
  // the tick, and a new set's two as well (BM_NewSet shows that wait alone).
  // Reading and writing make none.
  qz::test::QuickClock clock;
  qz::setClock(&clock);
  qz::test::TestKinds kinds;
  const int runs = qz::bench::initialize(argc, argv, "bench_model_question_file");
  if (runs == 0)
    return 2;
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  for (const std::string size : {"51200", "52428800"}) {
    reporter.printRatio("BM_Read/" + size, "BM_BareWalk/" + size,
                        "read/bare walk of the records, " + size + " bytes of placed text", 4.0);
    reporter.printRatio("BM_Read/" + size, "BM_PlainRead/" + size,
                        "read/plain read of the file, " + size + " bytes of placed text",
                        std::nullopt);
  }
  benchmark::Shutdown();
  return 0;
}
