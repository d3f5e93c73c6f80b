// The file dialog's paths are file-system bytes both ways: a file with an
// accented name is offered under its own name and gives back a path that
// opens.
#include "platform/ui/WidgetCommonDialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace qz {
namespace {

TEST(CommonDialogPaths, AChosenAccentedNameGivesThePathOnDisk) {
  const QString chosen = QStringLiteral("/home/teacher/Pr\u00fcfung.qis");
  // The path as the file system holds it (UTF-8 here), not code page 1252.
  EXPECT_EQ(pathFromDialog(chosen), "/home/teacher/Pr\xC3\xBC"
                                    "fung.qis");
}

TEST(CommonDialogPaths, TheDialogStartsAtTheFolderAndNameAsStored) {
  struct Case {
    const char* folder;
    const char* name;
    QString start;
  };
  const Case cases[] = {
      {"/home/teacher/Kurs \xC3\xA9t\xC3\xA9", "",
       QStringLiteral("/home/teacher/Kurs \u00e9t\u00e9")},
      {"/sets/",
       "Pr\xC3\xBC"
       "fung.qis",
       QStringLiteral("/sets/Pr\u00fcfung.qis")},
      {"/sets", "week.qis", QStringLiteral("/sets/week.qis")},
      {"", "week.qis", QStringLiteral("week.qis")},
  };
  for (const Case& c : cases) {
    FileDialogRequest request;
    request.initialFolder = c.folder;
    request.fileName = c.name;
    EXPECT_EQ(dialogStartOf(request), c.start) << c.folder << " " << c.name;
  }
}

} // namespace
} // namespace qz
