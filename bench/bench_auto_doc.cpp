// A 50 MB automation document: writing its temporary file beside a plain
// write, the check that lets a run reuse it beside a plain read, and its
// question-file record written and read back beside a plain write and read.

#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/RAutoDoc.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "shell/core/Startup.h"
#include "testsupport/common/QuickClock.h"
#include "testsupport/common/SilentMessages.h"

#include <QSettings>
#include <QTemporaryDir>

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr std::size_t kDocumentBytes = 50u * 1024u * 1024u;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

const std::string& documentBytes() {
  static const std::string bytes = [] {
    std::string b(kDocumentBytes, '\0');
    for (std::size_t i = 0; i < b.size(); ++i)
      b[i] = char((i * 131) >> 3);
    return b;
  }();
  return bytes;
}

qz::RAutoDoc& document() {
  static qz::RAutoDoc doc;
  return doc;
}

void plainWrite(const std::string& path) {
  std::filesystem::remove(path);
  std::ofstream out(path, std::ios::binary);
  out.write(documentBytes().data(), std::streamsize(documentBytes().size()));
}

std::string plainRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string buffer(kDocumentBytes, '\0');
  in.read(buffer.data(), std::streamsize(buffer.size()));
  return buffer;
}

void BM_WriteTempFile(benchmark::State& state) {
  qz::RAutoDoc& doc = document();
  doc.setRefreshing(true); // written every time
  for (auto _ : state)
    doc.writeTempFile();
  state.SetBytesProcessed(state.iterations() * std::int64_t(kDocumentBytes));
}

void BM_PlainWrite(benchmark::State& state) {
  const std::string path = folder().path().toStdString() + "/plain.bin";
  for (auto _ : state)
    plainWrite(path);
  state.SetBytesProcessed(state.iterations() * std::int64_t(kDocumentBytes));
}

void BM_ReuseCheck(benchmark::State& state) {
  qz::RAutoDoc& doc = document();
  doc.setRefreshing(false);
  doc.writeTempFile();
  for (auto _ : state)
    doc.writeTempFile(); // the bytes are compared and the file kept
  state.SetBytesProcessed(state.iterations() * std::int64_t(kDocumentBytes));
}

void BM_PlainRead(benchmark::State& state) {
  const std::string path = folder().path().toStdString() + "/plain.bin";
  plainWrite(path);
  for (auto _ : state)
    benchmark::DoNotOptimize(plainRead(path));
  state.SetBytesProcessed(state.iterations() * std::int64_t(kDocumentBytes));
}

void BM_RecordRoundTrip(benchmark::State& state) {
  const std::string path = folder().path().toStdString() + "/record.ego";
  for (auto _ : state) {
    {
      qz::BinaryFile out = qz::BinaryFile::open(path, qz::BinaryFile::Access::Write);
      document().writeOut(out);
      out.close();
    }
    qz::BinaryFile in = qz::BinaryFile::open(path, qz::BinaryFile::Access::Read);
    qz::getString(in);
    qz::RAutoDoc back;
    if (!back.readIn(in) || back.dataLen() != std::int32_t(kDocumentBytes))
      state.SkipWithError("round trip failed");
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kDocumentBytes) * 2);
}

void BM_PlainWriteAndRead(benchmark::State& state) {
  const std::string path = folder().path().toStdString() + "/plain.bin";
  for (auto _ : state) {
    plainWrite(path);
    benchmark::DoNotOptimize(plainRead(path));
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kDocumentBytes) * 2);
}

BENCHMARK(BM_WriteTempFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReuseCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteAndRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder().path());
  qz::test::SilentMessages quiet;
  qz::setMessageService(&quiet);
  qz::test::QuickClock clock;
  qz::setClock(&clock);
  qz::startup().tempFolder = folder().path().toStdString() + "/";
  document().setData(documentBytes());
  benchmark::Initialize(&argc, argv);
  qz::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("BM_WriteTempFile", "BM_PlainWrite", "temporary file/plain write", 1.5);
  reporter.printRatio("BM_ReuseCheck", "BM_PlainRead", "reuse check/plain read", 1.5);
  reporter.printRatio("BM_RecordRoundTrip", "BM_PlainWriteAndRead",
                      "record round trip/plain write and read", 2.0);
  qz::removeAutomationTempFolder();
  benchmark::Shutdown();
  return 0;
}
