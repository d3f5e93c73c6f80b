// Pictures: a question set of 300 pictures of 180 x 180 at 8 bits read
// beside a plain program's work: one read of the same file into memory
// already touched and each picture's pixels copied into a buffer of its own
// (goal: at most 2x); for comparison, the read of the file alone. And a
// placed picture of that size drawn 1,000 times beside a ready image of that
// size drawn as often.
//
// bench_pictures [--runs=N] [benchmark flags]: each measurement N times (5
// unless given); the ratios are of the medians.

#include "model/core/KindRegistry.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/RPicture.h"
#include "model/ui/PictureImage.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "testsupport/common/BitmapFiles.h"
#include "testsupport/common/QuickClock.h"
#include "testsupport/common/SilentMessages.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPictures = 300;
constexpr int kDraws = 1000;
constexpr int kSide = 180;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

std::string setPath() { return folder().path().toStdString() + "/pictures.ego"; }

qz::Bitmap bitmap() {
  qz::test::BmpSpec spec;
  spec.width = kSide;
  spec.height = kSide;
  spec.bits = 8;
  return *qz::readBitmapBytes(qz::test::bmpFile(spec)).bitmap;
}

void ensureSet() {
  if (std::filesystem::exists(setPath()))
    return;
  qz::QuestionSet set;
  set.setHName("Pictures");
  const qz::Bitmap picture = bitmap();
  for (int i = 0; i < kPictures; ++i) {
    auto resource = std::dynamic_pointer_cast<qz::RPicture>(qz::newResource("PICCY"));
    resource->setDescription("Picture " + std::to_string(i));
    resource->takeBitmap(picture);
    set.resources.add(resource);
  }
  if (!qz::writeQuestionFile(set, setPath(), true).ok())
    std::abort();
}

void BM_ReadPictures(benchmark::State& state) {
  ensureSet();
  for (auto _ : state) {
    state.PauseTiming(); // a new set makes identifiers, which wait for the clock
    auto set = std::make_unique<qz::QuestionSet>();
    state.ResumeTiming();
    if (!qz::readQuestionFile(*set, setPath(), qz::ReadPurpose::Publisher).ok ||
        set->resources.count() != kPictures)
      state.SkipWithError("read failed");
    state.PauseTiming();
    set.reset();
    state.ResumeTiming();
  }
}

// The whole file in a buffer kept from one read to the next, as a program
// that reads files again and again keeps one: touching fresh pages would
// measure the system's page provisioning, not reading.
const std::string& plainReadAll() {
  static std::string bytes;
  std::ifstream in(setPath(), std::ios::binary);
  bytes.resize(std::filesystem::file_size(setPath()));
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

std::uint32_t little32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | std::uint8_t(bytes.at(at + i));
  return value;
}

// Each picture's pixels copied out of the file's bytes into a buffer of its
// own: the records found through the offsets at the end of the file, the
// fields before the pixels stepped over.
std::vector<std::unique_ptr<char[]>> copyPixels(const std::string& bytes) {
  constexpr std::size_t kDigits = 8;
  constexpr std::size_t kJuid = 32;
  constexpr std::size_t kHeader = 1064;
  std::vector<std::unique_ptr<char[]>> pixels;
  pixels.reserve(kPictures);
  const std::size_t offsets = bytes.size() - kDigits * (kPictures + 1);
  for (std::size_t i = 0; i < std::size_t(kPictures); ++i) {
    std::size_t at = std::stoul(bytes.substr(offsets + kDigits * i, kDigits)) - 1;
    at += 4 + little32(bytes, at); // the tag
    at += 4 + little32(bytes, at); // the description
    at += kJuid + 2 + kHeader;
    const std::size_t length = little32(bytes, at);
    at += 4;
    if (length > bytes.size() - at)
      throw std::runtime_error("past the end");
    auto& copy = pixels.emplace_back(new char[length]);
    std::memcpy(copy.get(), bytes.data() + at, length);
  }
  return pixels;
}

void BM_PlainReadAndCopy(benchmark::State& state) {
  ensureSet();
  for (auto _ : state) {
    try {
      auto pixels = copyPixels(plainReadAll());
      benchmark::DoNotOptimize(pixels.data());
      state.PauseTiming(); // as the set is freed outside the measured read
      pixels.clear();
      state.ResumeTiming();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
}

void BM_PlainRead(benchmark::State& state) {
  ensureSet();
  for (auto _ : state)
    benchmark::DoNotOptimize(plainReadAll().data());
}

void BM_DrawPlaced(benchmark::State& state) {
  qz::RPicture picture;
  picture.takeBitmap(bitmap());
  QImage surface(489, 430, QImage::Format_ARGB32_Premultiplied);
  QLabel placeholder;
  for (auto _ : state) {
    for (int i = 0; i < kDraws; ++i)
      qz::showPictureInstance(picture, &surface, placeholder, "010010180180", true);
    benchmark::DoNotOptimize(surface.bits());
  }
}

void BM_DrawReady(benchmark::State& state) {
  const qz::Bitmap b = bitmap();
  const QImage ready = qz::bitmapImage(b.header, b.pixels);
  QImage surface(489, 430, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (int i = 0; i < kDraws; ++i)
      qz::drawImageAt(surface, ready, 10, 10, kSide, kSide);
    benchmark::DoNotOptimize(surface.bits());
  }
}

BENCHMARK(BM_ReadPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPlaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawReady)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder().path());
  qz::test::SilentMessages quiet;
  qz::setMessageService(&quiet);
  qz::test::QuickClock clock;
  qz::setClock(&clock);
  const int runs = qz::bench::initialize(argc, argv, "bench_pictures");
  if (runs == 0)
    return 2;
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  reporter.printRatio("BM_ReadPictures", "BM_PlainReadAndCopy",
                      "300 pictures of 180 x 180 read/plain read and copy of the pixels", 2.0);
  reporter.printRatio("BM_ReadPictures", "BM_PlainRead",
                      "300 pictures of 180 x 180 read/plain read of the file", std::nullopt);
  reporter.printRatio("BM_DrawPlaced", "BM_DrawReady",
                      "placed picture drawn/ready image drawn, 1,000 times", 1.5);
  benchmark::Shutdown();
  return 0;
}
