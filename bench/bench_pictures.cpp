// Pictures: a question set of 300 pictures of 180 x 180 at 8 bits read
// beside a plain read of the same file, and a placed picture of that size
// drawn 1,000 times beside a ready image of that size drawn as often.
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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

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

void BM_PlainRead(benchmark::State& state) {
  ensureSet();
  const auto size = std::filesystem::file_size(setPath());
  std::string buffer;
  for (auto _ : state) {
    std::ifstream in(setPath(), std::ios::binary);
    buffer.resize(size);
    in.read(buffer.data(), std::streamsize(size));
    benchmark::DoNotOptimize(buffer.data());
  }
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
  reporter.printRatio("BM_ReadPictures", "BM_PlainRead",
                      "300 pictures of 180 x 180 read/plain read", 2.0);
  reporter.printRatio("BM_DrawPlaced", "BM_DrawReady",
                      "placed picture drawn/ready image drawn, 1,000 times", 1.5);
  benchmark::Shutdown();
  return 0;
}
