#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qz {

// Number and date texts of the answer analysis. Numbers always use a decimal
// point, whatever the language; halves round away from zero.

// "0": a whole number.
std::string wholeText(std::int64_t value);
// numerator / denominator as a percentage with `decimals` decimals ("0.0%",
// "0.00%"), worked out exactly; the denominator must not be 0.
std::string percentText(std::int64_t numerator, std::int64_t denominator, int decimals);
// A value with `decimals` decimals ("0.00"), rounding the shortest decimal
// form that gives the value back, so 2.675 shows 2.68.
std::string fixedText(double value, int decimals);
// A fraction (1 is 100%) as a percentage, as fixedText rounds.
std::string fractionPercentText(double fraction, int decimals);

// The language's short month names, January first.
using MonthNames = std::array<std::string, 12>;
// Those of the language now: asking the language costs a lock shared by
// every thread, so they are asked for again only once it has changed. The
// names last until this thread next asks.
const MonthNames& shortMonthNames();

// "dd/mmm hh:mm" with the language's short month name: the attempt grid's
// start. Many starts made at once, on several threads, take the names once.
std::string gridStartText(double days);
std::string gridStartText(double days, const MonthNames& months);
// The language's short date, then the time "hh:mm:ss"; only the date when
// the time is midnight, only the time when the date is 0.
std::string generalDateText(double days);

} // namespace qz
