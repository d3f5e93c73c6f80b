/*
 * Holds the report window's choices and keeps them consistent: unticking a box disables the sort
 * that depends on its column and falls back to Unsorted. The choices are saved and restored as a
 * digit string under the Startup topic. fromSetting replays a stored string through the same calls
 * a click makes, so a stored combination the window could not produce is corrected on reading.
 */
#include "publisher/core/analysis/ReportOptions.h"

#include "shell/core/Settings.h"

namespace qz {

// Boxes Name through Rank start ticked; Questions and Summary start unticked.
ReportOptions::ReportOptions() {
  for (int box = IncludeName; box <= IncludeRank; ++box)
    included_[std::size_t(box)] = true;
}

void ReportOptions::chooseDestination(ReportDestination destination) { destination_ = destination; }

// A disabled sort is ignored, leaving the current one in place.
void ReportOptions::chooseSort(ReportSort sort) {
  if (sortEnabled(sort))
    sort_ = sort;
}

void ReportOptions::chooseDescending(bool descending) { descending_ = descending; }

void ReportOptions::setIncluded(int box, bool ticked) {
  included_.at(std::size_t(box)) = ticked;
  const auto follow = [this](ReportSort sort, bool enabled) {
    sortEnabled_[std::size_t(sort)] = enabled;
    if (!enabled && sort_ == sort)
      sort_ = ReportSort::Unsorted;
  };
  switch (box) {
  case IncludeName:
    follow(ReportSort::ByName, ticked);
    break;
  case IncludeStart:
    follow(ReportSort::ByTimeStarted, ticked);
    break;
  case IncludePercent:
  // Score sorting needs either column, so it stays enabled while Percent or Rank is ticked and is
  // disabled only when both are unticked.
  case IncludeRank:
    follow(ReportSort::ByScore, included(IncludePercent) || included(IncludeRank));
    break;
  default:
    break;
  }
}

bool ReportOptions::includeEnabled(int box) const {
  // Every box is enabled except Summary, which is enabled only for the printer; includeMask leaves
  // out a Summary that is ticked but disabled.
  return box != IncludeSummary || destination_ == ReportDestination::Printer;
}

bool ReportOptions::sortEnabled(ReportSort sort) const { return sortEnabled_[std::size_t(sort)]; }

std::string ReportOptions::outputCaption() const {
  return destination_ == ReportDestination::Printer ? "Print" : "Export...";
}

int ReportOptions::includeMask() const {
  int mask = 0;
  for (int box = 0; box < kReportIncludeCount; ++box)
    if (included(box) && includeEnabled(box))
      mask |= 1 << box;
  return mask;
}

// Printer, by score, ascending, with Name, Percent and Rank ticked gives "0201010100".
std::string ReportOptions::setting() const {
  std::string digits;
  digits += char('0' + int(destination_));
  digits += char('0' + int(sort_));
  digits += descending_ ? '1' : '0';
  for (int box = 0; box < kReportIncludeCount; ++box)
    digits += included(box) ? '1' : '0';
  return digits;
}

ReportOptions ReportOptions::fromSetting(const std::string& setting) {
  // The digit at `at`, or 0 when it is missing, not a digit or above `most`.
  const auto digit = [&setting](std::size_t at, int most) {
    if (at >= setting.size() || setting[at] < '0' || setting[at] > '9')
      return 0;
    const int value = setting[at] - '0';
    return value <= most ? value : 0;
  };
  // Destination and sort are applied before the boxes, so an unticked box can still cancel the
  // stored sort: "0000111100" sorts by name until box Name, stored as 0, switches it to Unsorted.
  ReportOptions options;
  options.chooseDestination(ReportDestination(digit(0, 2)));
  options.chooseSort(ReportSort(digit(1, 3)));
  options.chooseDescending(digit(2, 1) == 1);
  for (int box = 0; box < kReportIncludeCount; ++box)
    options.setIncluded(box, digit(std::size_t(3 + box), 1) == 1);
  return options;
}

std::string storedReportSetting() { return readSetting("Startup", "Report"); }

void storeReportSetting(const std::string& digits) { writeSetting("Startup", "Report", digits); }

} // namespace qz
