// "Search" of the chooser of published tests over one location of 1,000
// published tests of one megabyte each, the only match being the last one,
// beside the plain step it cannot do without: listing the folder and reading
// the first 4 KB of every file.
//
// bench_finder [--folder=DIR] [--runs=N] [benchmark flags]: the tests are
// written into DIR (a gigabyte), which must lie outside every temporary
// folder, where a gigabyte would be unwelcome; by default beside the program,
// else the home folder, else /var/tmp. They are removed at the end. Each
// measurement runs N times (5 unless given); the ratios are of the medians.

#include "model/core/AnswerPath.h"
#include "platform/core/Role.h"
#include "publisher/core/TestFinder.h"
#include "shell/core/Locations.h"
#include "testsupport/common/QuestionFileBytes.h"
#include "testsupport/common/RoleScope.h"

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kTests = 1000;
constexpr std::size_t kTestBytes = 1024 * 1024;
constexpr std::size_t kBaselineRead = 4096;

std::string gBase;
std::string gFolder;

std::string createdPart(int i) {
  char part[40];
  std::snprintf(part, sizeof part, "QZ001CREATED 1403260926%09d", i);
  return part;
}

// Writes the tests: a real header, then filler up to a megabyte.
bool writeTests() {
  gFolder = (std::filesystem::path(gBase) / "bench-finder").string() + "/";
  std::filesystem::remove_all(gFolder);
  std::filesystem::create_directories(gFolder);
  const std::string filler(kTestBytes, 'x');
  for (int i = 0; i < kTests; ++i) {
    qz::test::Header header;
    header.created = createdPart(i);
    header.published = "QZ001PUBLISH 1403260926000300000";
    std::string bytes = qz::test::questionFile(header, {});
    bytes += filler.substr(0, kTestBytes - bytes.size());
    char name[32];
    std::snprintf(name, sizeof name, "t%04d.qis", i);
    std::ofstream out(gFolder + name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
      return false;
  }
  return true;
}

void search(benchmark::State& state) {
  qz::test::RoleScope publisher{qz::Role::Publish};
  qz::LocationList locations;
  locations.assign({gFolder});
  qz::TestFinder finder;
  for (auto _ : state) {
    finder.start({createdPart(kTests - 1), {}, {}});
    int asked = 0;
    const qz::SearchEnd end = finder.search(locations, [&](const qz::Problem&) {
      ++asked;
      return qz::Answer::Yes;
    });
    if (asked != 1 || end.chosen.empty()) {
      state.SkipWithError("the search did not find the one match");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kTests);
}

void listAndReadFourKilobytes(benchmark::State& state) {
  std::vector<char> buffer(kBaselineRead);
  for (auto _ : state) {
    DIR* dir = ::opendir(gFolder.c_str());
    if (!dir) {
      state.SkipWithError("the folder cannot be listed");
      break;
    }
    std::size_t total = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() < 4 || name.substr(name.size() - 4) != ".qis")
        continue;
      const int fd = ::open((gFolder + name).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0)
        continue;
      const ssize_t got = ::read(fd, buffer.data(), buffer.size());
      total += got > 0 ? std::size_t(got) : 0;
      ::close(fd);
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kTests);
}

} // namespace

BENCHMARK(search)->Unit(benchmark::kMillisecond);
BENCHMARK(listAndReadFourKilobytes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const int runs = qz::bench::initialize(argc, argv, "bench_finder");
  if (runs == 0)
    return 2;
  const std::optional<std::string> folder = qz::bench::benchFolder(
      argc, argv, "bench_finder", "a gigabyte of tests does not belong there.");
  if (!folder)
    return 2;
  gBase = *folder;
  std::error_code ec;
  if (!writeTests()) {
    std::fprintf(stderr, "bench_finder: the tests could not be written into %s\n", gBase.c_str());
    std::filesystem::remove_all(gFolder, ec);
    return 2;
  }
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  reporter.printRatio("search", "listAndReadFourKilobytes",
                      "Search/listing and reading 4 KB of each test", 3.0);
  benchmark::Shutdown();
  std::filesystem::remove_all(gFolder, ec);
  return 0;
}
