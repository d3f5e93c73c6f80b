#pragma once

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

// "dd/mmm hh:mm" with the language's short month name: the attempt grid's start.
std::string gridStartText(double days);
// The language's short date, then the time "hh:mm:ss"; only the date when
// the time is midnight, only the time when the date is 0.
std::string generalDateText(double days);

} // namespace qz
