/*
 * Supports the filter chooser. A name ending ".tx_" is a package and is shown by its kind alone.
 * For a filter, up to its first 256 bytes are read to show its leading name. filterDetails stops
 * at the first read error, while listedFilterName falls back to "Filter".
 */
#include "publisher/core/publishing/FilterFinder.h"

#include "platform/core/Error.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/FolderListing.h"
#include "shell/core/TextUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qz {

namespace {

constexpr std::size_t kDetailBytes = 256;

} // namespace

bool isFilterPackageName(std::string_view name) {
  if (name.size() < 4)
    return false;
  const std::string_view tail = name.substr(name.size() - 4);
  // OR-ing 0x20 lowercases only the letters, so "A.TX_" and "a.tx_" both match. The underscore is
  // compared exactly, since 0x20 would turn it into another byte.
  return tail[0] == '.' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 'x' && tail[3] == '_';
}

std::string filterKindText(std::string_view name) {
  return isFilterPackageName(name) ? "Package of Filters" : "Filter";
}

std::string listedFilterName(const std::string& folder, const std::string& name) {
  // Packages are never opened; only their kind is shown.
  if (isFilterPackageName(name))
    return filterKindText(name);
  const Result<std::string> named = filterDetailsOfFile(folder + name);
  return named.ok() ? named.value : filterKindText(name);
}

std::string filterOpenCaption(std::string_view name) {
  return isFilterPackageName(name) ? "Unpack" : "Open";
}

Problem unpackQuestion() {
  return problem("You are about to unpack a set of\rfilter files. Are you sure?", Buttons::YesNo,
                 Icon::Question);
}

std::string filterDetailsName(std::string_view firstBytes) {
  std::string text(firstBytes.substr(0, kDetailBytes));
  std::string name = splitLeadingName(text);
  return name.empty() ? "- No name defined" : name;
}

Result<std::string> filterDetailsOfFile(const std::string& path) {
  Result<std::string> result;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes(kDetailBytes, '\0');
  std::size_t got = 0;
  // errno is read before any read call that could change it.
  int failure = file.get() < 0 ? errno : 0;
  // Keeps reading until 256 bytes have arrived or the file ends. Short reads add up, and EINTR
  // retries the read.
  while (failure == 0 && got < kDetailBytes) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, kDetailBytes - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      failure = errno;
    else if (n == 0)
      break;
    else
      got += std::size_t(n);
  }
  if (failure != 0) {
    const Error error = errorFromErrno(failure, path);
    result.problem = problem("Error reading detail (" + std::to_string(error.number()) + ")\r" +
                                 error.description(),
                             Buttons::Ok, Icon::None, {}, error.number());
    return result;
  }
  // A file shorter than 256 bytes is cut to what was read, so no padding NULs reach the name.
  bytes.resize(got);
  result.value = filterDetailsName(bytes);
  return result;
}

std::vector<std::string> filterFilesIn(const std::string& folder) {
  return filesIn(folder, [](const std::string& name) {
    return hasExtension(name, ".txt") || hasExtension(name, ".tx_");
  });
}

Result<std::vector<std::string>> filterDetails(const std::string& folder,
                                               const std::vector<std::string>& names) {
  std::string base = folder;
  // The separator is added once, so "filters" and "filters/" both give "filters/a.txt".
  if (!base.empty() && base.back() != '/')
    base += '/';
  Result<std::vector<std::string>> result;
  for (const std::string& name : names) {
    if (isFilterPackageName(name)) {
      result.value.push_back(filterKindText(name));
      continue;
    }
    Result<std::string> details = filterDetailsOfFile(base + name);
    // The first failure ends the walk, and value keeps the rows done before it.
    if (!details.ok()) {
      result.problem = std::move(details.problem);
      return result;
    }
    result.value.push_back(std::move(details.value));
  }
  return result;
}

} // namespace qz
