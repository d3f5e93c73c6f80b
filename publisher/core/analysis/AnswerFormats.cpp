#include "publisher/core/analysis/AnswerFormats.h"

#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"

#include <QDate>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>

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
  Wide scale = 100;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  const Wide num = (numerator < 0 ? -Wide(numerator) : Wide(numerator)) * scale;
  const Wide den = denominator < 0 ? -Wide(denominator) : Wide(denominator);
  // Units of the last decimal shown; halves round away from zero.
  Wide units = num / den;
  if ((num % den) * 2 >= den)
    ++units;
  std::string all;
  do {
    all.insert(all.begin(), char('0' + int(units % 10)));
    units /= 10;
  } while (units > 0);
  const std::size_t places = std::size_t(decimals);
  if (all.size() < places + 1)
    all.insert(all.begin(), places + 1 - all.size(), '0');
  const std::string digits =
      places > 0 ? all.substr(0, all.size() - places) + "." + all.substr(all.size() - places) : all;
  return signed_(negative, digits) + "%";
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

std::string gridStartText(double days) {
  const LocalTime t = LocalTime::fromDateNumber(days);
  const QString month = QLocale().monthName(t.month, QLocale::ShortFormat);
  return two(t.day) + "/" + fromQt(month) + " " + two(t.hour) + ":" + two(t.minute);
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
