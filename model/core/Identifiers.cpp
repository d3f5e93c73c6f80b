#include "model/core/Identifiers.h"

#include "BuildSettings.h"
#include "platform/core/Clock.h"
#include "shell/core/TextUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace qz {

namespace {

constexpr bool printableTag(std::string_view tag) {
  if (tag.size() != 5)
    return false;
  for (const char c : tag) {
    if (c < 0x20 || c == 0x7F)
      return false;
  }
  return true;
}
static_assert(printableTag(build::kInstallationTag),
              "QZ_INSTALLATION_TAG must be five printable characters");

// The last time part issued in this run, shared by every kind.
std::string gLastTimePart;

std::string kindWord(const std::string& kind) {
  const auto first = kind.find_first_not_of(' ');
  std::string word;
  if (first != std::string::npos)
    word = kind.substr(first, kind.find_last_not_of(' ') - first + 1);
  word.resize(8, ' ');
  return word;
}

// Every resource read from a file is made with an identifier before its own
// is read, so this stays off the formatted-print path.
std::string twoDigits(int value) {
  const int last = value % 100;
  if (last < 0) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", last);
    return text;
  }
  return {char('0' + last / 10), char('0' + last % 10)};
}

// Nine digits of the tick count in 10 ms steps, as a 32-bit millisecond
// counter gives them (it wraps after about 24 days; a negative count keeps
// its last nine digits).
std::string tickDigits(std::int64_t tickMs) {
  const auto ms32 = std::int32_t(std::uint32_t(std::uint64_t(tickMs)));
  const auto steps = std::int64_t(std::nearbyint(double(ms32) / 10.0));
  // The last nine digits of the count; a minus sign never reaches them.
  auto rest = std::uint64_t(steps < 0 ? -steps : steps);
  std::string digits(9, '0');
  for (std::size_t i = digits.size(); i-- > 0; rest /= 10)
    digits[i] = char('0' + rest % 10);
  return digits;
}

} // namespace

const std::string& unsetJuid() {
  static const std::string unset(kJuidLength, '\0');
  return unset;
}

bool isUnsetJuid(std::string_view juid) { return juid.empty() || juid[0] == '\0'; }

std::string installationTag() { return upperCase(build::kInstallationTag); }

std::string makeUID(const std::string& kind) {
  const std::string word = kindWord(kind);
  const std::string tag = installationTag();
  LocalTime when;
  std::string timePart;
  for (;;) {
    when = clock().now();
    timePart = twoDigits(when.hour) + twoDigits(when.minute) + tickDigits(clock().tickMs());
    if (timePart != gLastTimePart)
      break;
    clock().pause(1, ServiceEvents::No);
  }
  gLastTimePart = timePart;
  return tag + word + twoDigits(when.day) + twoDigits(when.month) + twoDigits(when.year) + timePart;
}

void testUIDs(int count) {
  for (int i = 0; i < count; ++i)
    makeUID("ATEST");
}

} // namespace qz
