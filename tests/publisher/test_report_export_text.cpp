// What an exported report holds, byte for byte: code page 1252 texts as the
// answer file gave them, names that cannot split a cell or a row, and month
// names of the language while numbers keep their decimal point.

#include "AnswerSets.h"

#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerFormats.h"
#include "publisher/core/analysis/ReportExport.h"
#include "publisher/core/analysis/ReportGrid.h"
#include "publisher/core/analysis/ReportOptions.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace qz {
namespace {

// One attempt named `name`, started on 9 December 2025, with 5 of 10.
AnswerSet oneAttempt(const std::string& name) {
  AnswerSet set = test::setWithTotals({5}, 10);
  set.attempts[0].name = name;
  set.attempts[0].start = 46000;
  analyseAnswers(set);
  return set;
}

std::string exported(const AnswerSet& set, const std::string& setting,
                     ReportDestination destination) {
  return reportExportBytes(compileReport(set, {1}, ReportOptions::fromSetting(setting)),
                           destination);
}

TEST(ReportExportText, NamesLeaveAsTheirBytesWithoutSplittingCellsOrRows) {
  struct Case {
    std::string name;
    std::string csv; // the row, as the Name column alone gives it
    std::string tab;
  };
  const Case cases[] = {
      {"Zo\xEB M\xFCller", "\"Zo\xEB M\xFCller\"", "Zo\xEB M\xFCller"},
      {"Ann\rLee", "\"Ann Lee\"", "Ann Lee"},
      {"Ann\r\nLee", "\"Ann  Lee\"", "Ann  Lee"},
      {"Ann\nLee\tJr", "\"Ann Lee Jr\"", "Ann Lee Jr"},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
      {"-Minus", "\"'-Minus\"", "'-Minus"},
      {"+44 123", "\"'+44 123\"", "'+44 123"},
      {"@home", "\"'@home\"", "'@home"},
      {"=1+1", "\"'=1+1\"", "'=1+1"},
      {"\t=1+1", "\" =1+1\"", " =1+1"},
      {"-12", "\"-12\"", "-12"},
      {"", "\"\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AnswerSet set = oneAttempt(c.name);
    // Name alone, unsorted.
    EXPECT_EQ(c.csv + "\r\n", exported(set, "1301000000", ReportDestination::Csv));
    EXPECT_EQ(c.tab + "\r\n", exported(set, "2301000000", ReportDestination::TabSeparated));
  }
}

TEST(ReportExportText, MonthsFollowTheLanguageAndNumbersKeepTheirPoint) {
  struct Case {
    QLocale::Language language;
    QLocale::Territory territory;
    std::string monthHas; // code page 1252 bytes the month name holds
  };
  const Case cases[] = {
      {QLocale::English, QLocale::UnitedKingdom, "Dec"},
      {QLocale::French, QLocale::France, "d\xE9"},
      {QLocale::German, QLocale::Germany, "Dez"},
  };
  const QLocale previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monthHas);
    QLocale::setDefault(QLocale(c.language, c.territory));
    AnswerSet set = oneAttempt("Al");
    set.bestSum = 16;
    set.attempts[0].start = 46000.5;
    // Start and %, unsorted: 5 of 16 is 31.25%, shown 31.3%.
    const std::string csv = exported(set, "1300110000", ReportDestination::Csv);
    EXPECT_EQ(0u, csv.find("\"09/")) << csv;
    EXPECT_NE(std::string::npos, csv.find(c.monthHas)) << csv;
    EXPECT_NE(std::string::npos, csv.find(" 12:00\",\"31.3%\"\r\n")) << csv;
    EXPECT_EQ("31.25%", percentText(5, 16, 2));
    EXPECT_EQ("2.68", fixedText(2.675, 2));
  }
  QLocale::setDefault(previous);
}

} // namespace
} // namespace qz
