// A 50 MB automation document: writing its temporary file beside a plain
// write (goal: at most 1.5x), the check that lets a run reuse it beside a
// plain chunked read of the same file compared with the document (1.5x), and
// its question-file record written and read back beside a plain write and
// read (2x).
//
// bench_model_auto_doc [--runs=N] [benchmark flags]: each measurement N times
// (5 unless given); the ratios are of the medians.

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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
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

// What a plain program does to learn whether a file still holds some bytes:
// compare the length, then read the file a piece at a time and compare each
// piece.
bool plainSameBytes(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && std::size_t(st.st_size) == bytes.size();
  static char piece[64 * 1024];
  for (std::size_t at = 0; same && at < bytes.size();) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    same = n > 0 && std::size_t(n) <= bytes.size() - at &&
           std::memcmp(piece, bytes.data() + at, std::size_t(n)) == 0;
    at += n > 0 ? std::size_t(n) : 0;
  }
  ::close(fd);
  return same;
}

void BM_PlainCompare(benchmark::State& state) {
  const std::string path = folder().path().toStdString() + "/plain.bin";
  plainWrite(path);
  for (auto _ : state) {
    if (!plainSameBytes(path, documentBytes())) {
      state.SkipWithError("the plain file differs");
      break;
    }
  }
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
BENCHMARK(BM_PlainCompare)->Unit(benchmark::kMillisecond);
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
  const int runs = qz::bench::initialize(argc, argv, "bench_model_auto_doc");
  if (runs == 0)
    return 2;
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  reporter.printRatio("BM_WriteTempFile", "BM_PlainWrite", "temporary file/plain write", 1.5);
  reporter.printRatio("BM_ReuseCheck", "BM_PlainCompare",
                      "reuse check/plain chunked read and compare", 1.5);
  reporter.printRatio("BM_RecordRoundTrip", "BM_PlainWriteAndRead",
                      "record round trip/plain write and read", 2.0);
  qz::removeAutomationTempFolder();
  benchmark::Shutdown();
  return 0;
}
