#pragma once

#include <array>
#include <string>

namespace qz {

enum class ReportDestination { Printer = 0, Csv = 1, TabSeparated = 2 };
enum class ReportSort { ByName = 0, ByTimeStarted = 1, ByScore = 2, Unsorted = 3 };
// The include boxes, in the order of the report's columns.
enum ReportInclude : int {
  IncludeName = 0,
  IncludeStart = 1,
  IncludePercent = 2,
  IncludeTried = 3,
  IncludeRank = 4,
  IncludeQuestions = 5,
  IncludeSummary = 6,
};
inline constexpr int kReportIncludeCount = 7;

// The report window's choices and which of them may be made now. Each
// change runs the rules a click runs: a sort whose column is left out is
// disabled (and "Unsorted" chosen in its place), the direction only counts
// for a sort, and the summary only goes to the printer.
class ReportOptions {
public:
  ReportOptions();

  void chooseDestination(ReportDestination destination);
  void chooseSort(ReportSort sort);
  void chooseDescending(bool descending);
  void setIncluded(int box, bool ticked);

  ReportDestination destination() const { return destination_; }
  ReportSort sort() const { return sort_; }
  bool descending() const { return descending_; }
  bool included(int box) const { return included_.at(std::size_t(box)); }
  bool includeEnabled(int box) const;
  bool sortEnabled(ReportSort sort) const;
  bool directionEnabled() const { return sort_ != ReportSort::Unsorted; }
  // "Print" for the printer, "Export..." for a file.
  std::string outputCaption() const;
  // 2 to the power of each box that is ticked and enabled.
  int includeMask() const;
  // The grid shows when a column (boxes 0 to 5) is in the mask.
  bool showsGrid() const { return (includeMask() & 63) != 0; }
  bool onlySummary() const { return includeMask() == 64; }

  // The setting "Report": ten digits, destination, sort, direction, then
  // each include box. Reading applies them as clicks; a digit that is
  // missing, not a digit, or beyond its choices counts as 0.
  std::string setting() const;
  static ReportOptions fromSetting(const std::string& setting);

private:
  ReportDestination destination_ = ReportDestination::Printer;
  ReportSort sort_ = ReportSort::ByName;
  bool descending_ = false;
  std::array<bool, kReportIncludeCount> included_{};
  std::array<bool, 4> sortEnabled_{true, true, true, true};
};

// The setting kept in the topic "Startup"; empty when never stored.
std::string storedReportSetting();
void storeReportSetting(const std::string& digits);

} // namespace qz
