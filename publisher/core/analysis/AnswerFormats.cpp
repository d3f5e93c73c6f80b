#include "publisher/core/analysis/AnswerFormats.h"

#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"

#include <QDate>
#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace qz {

namespace {

// Digits (no sign, maybe a point) rounded to `decimals` decimals, halves up.
std::string roundDecimalDigits(std::string digits, int decimals) {
  std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    point = digits.size();
    digits += '.';
  }
  std::size_t want = point + 1 + std::size_t(decimals);
  if (digits.size() <= want) {
    digits.append(want - digits.size(), '0');
  } else {
    const bool up = digits[want] >= '5';
    digits.resize(want);
    if (up) {
      std::size_t i = digits.size();
      for (;;) {
        if (i == 0) {
          digits.insert(digits.begin(), '1');
          break;
        }
        --i;
        if (digits[i] == '.')
          continue;
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          break;
        }
      }
    }
  }
  if (decimals == 0)
    digits.pop_back(); // the point
  return digits;
}

std::string signed_(bool negative, const std::string& digits) {
  // A value that rounds to zero shows no sign.
  if (!negative || digits.find_first_not_of("0.") == std::string::npos)
    return digits;
  return "-" + digits;
}

// Every row of a large report's export shows a start time: kept off the
// formatted-print path.
std::string two(int value) {
  if (value >= 0 && value < 100)
    return {char('0' + value / 10), char('0' + value % 10)};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

} // namespace

std::string wholeText(std::int64_t value) { return std::to_string(value); }

std::string percentText(std::int64_t numerator, std::int64_t denominator, int decimals) {
  const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
  // Wide enough for any sum of totals times the scale.
  __extension__ typedef __int128 Wide;
  __extension__ typedef unsigned __int128 WideUnsigned;
  Wide scale = 100;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  const Wide num = (numerator < 0 ? -Wide(numerator) : Wide(numerator)) * scale;
  const Wide den = denominator < 0 ? -Wide(denominator) : Wide(denominator);
  // Units of the last decimal shown; halves round away from zero.
  Wide units = num / den;
  if ((num % den) * 2 >= den)
    ++units;
  // Every row of a large report's export shows a percentage: the digits are
  // made in place, in 64 bits whenever they fit.
  char digits[48];
  char* const end = digits + sizeof digits;
  char* at = end;
  if (units <= Wide(UINT64_MAX)) {
    char shortest[24];
    const auto made = std::to_chars(shortest, shortest + sizeof shortest, std::uint64_t(units));
    at -= made.ptr - shortest;
    std::memcpy(at, shortest, std::size_t(made.ptr - shortest));
  } else {
    for (WideUnsigned left = WideUnsigned(units); left > 0; left /= 10)
      *--at = char('0' + int(left % 10));
  }
  const std::size_t places = std::size_t(decimals);
  while (std::size_t(end - at) < places + 1)
    *--at = '0';
  const std::size_t whole = std::size_t(end - at) - places;
  std::string text;
  text.reserve(std::size_t(end - at) + 3);
  // A value that rounds to zero shows no sign.
  if (negative && units != 0)
    text += '-';
  text.append(at, whole);
  if (places > 0) {
    text += '.';
    text.append(at + whole, places);
  }
  text += '%';
  return text;
}

std::string fixedText(double value, int decimals) {
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string digits = roundDecimalDigits(std::string(buffer, result.ptr), decimals);
  return signed_(std::signbit(value), digits);
}

std::string fractionPercentText(double fraction, int decimals) {
  if (!std::isfinite(fraction))
    return fixedText(fraction, decimals) + "%";
  // The shortest form of the fraction, moved two places: 0.0625 is 6.25.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(fraction), std::chars_format::fixed);
  std::string digits(buffer, result.ptr);
  std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    point = digits.size();
    digits += '.';
  }
  digits.append(2, '0');
  digits.erase(point, 1);
  digits.insert(point + 2, ".");
  // Leading zeros go, but one stays before the point.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos || digits[first] == '.')
    digits = "0" + digits.substr(digits.find('.'));
  else
    digits = digits.substr(first);
  return signed_(std::signbit(fraction), roundDecimalDigits(digits, decimals)) + "%";
}

const MonthNames& shortMonthNames() {
  thread_local QLocale namesOf;
  thread_local MonthNames months;
  const QLocale language;
  if (months[0].empty() || language != namesOf) {
    namesOf = language;
    for (int month = 1; month <= 12; ++month)
      months[std::size_t(month - 1)] = fromQt(language.monthName(month, QLocale::ShortFormat));
  }
  return months;
}

std::string gridStartText(double days) { return gridStartText(days, shortMonthNames()); }

std::string gridStartText(double days, const MonthNames& months) {
  const LocalTime t = LocalTime::fromDateNumber(days);
  // A date no month holds has no month name.
  const std::string_view month =
      t.month >= 1 && t.month <= 12 ? std::string_view(months[std::size_t(t.month - 1)]) : "";
  std::string text;
  text.reserve(month.size() + 10);
  text += two(t.day);
  text += '/';
  text += month;
  text += ' ';
  text += two(t.hour);
  text += ':';
  text += two(t.minute);
  return text;
}

std::string generalDateText(double days) {
  const LocalTime t = LocalTime::fromDateNumber(days);
  const bool hasTime = t.hour != 0 || t.minute != 0 || t.second != 0;
  const bool hasDate = std::trunc(days) != 0;
  std::string text;
  if (hasDate || !hasTime)
    text = fromQt(QLocale().toString(QDate(t.year, t.month, t.day), QLocale::ShortFormat));
  if (hasTime) {
    if (!text.empty())
      text += ' ';
    text += two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
  }
  return text;
}

} // namespace qz
