// Where the file dialog starts and what path a choice gives: paths are the
// file system's bytes, whatever their letters.
#include "platform/ui/WidgetCommonDialog.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Folder and name are joined with one slash. A name that is already a full path is used alone, an
// empty name gives the folder, and an empty folder gives the name.
TEST(CommonDialogPaths, StartFolderJoinsTheProposedName) {
  struct Case {
    const char* what;
    std::string folder;
    std::string name;
    std::string start;
  };
  const Case cases[] = {
      {"folder and name", "/home/me/tests", "Weekone.txt", "/home/me/tests/Weekone.txt"},
      {"folder with its slash", "/home/me/tests/", "a.txt", "/home/me/tests/a.txt"},
      {"a full path stands alone", "/home/me/", "/home/me/lists/n.txt", "/home/me/lists/n.txt"},
      {"folder only", "/home/me/", "", "/home/me/"},
      {"accented folder only", "/home/teacher/Kurs \xC3\xA9t\xC3\xA9", "",
       "/home/teacher/Kurs \xC3\xA9t\xC3\xA9"},
      {"name only", "", "filter.txt", "filter.txt"},
      {"UTF-8 letters",
       "/home/me/Pr\xC3\xBC"
       "fungen/",
       "Zo\xC3\xAB.txt",
       "/home/me/Pr\xC3\xBC"
       "fungen/Zo\xC3\xAB.txt"},
  };
  for (const Case& c : cases) {
    FileDialogRequest request;
    request.initialFolder = c.folder;
    request.fileName = c.name;
    // The returned QString is turned back into file-system bytes, so each case compares the raw
    // UTF-8 bytes.
    EXPECT_EQ(QFile::encodeName(dialogStartOf(request)).toStdString(), c.start) << c.what;
  }
}

TEST(CommonDialogPaths, AChosenFileKeepsItsBytes) {
  const std::string path = "/home/me/Pr\xC3\xBC"
                           "fung.qis";
  // The bytes taken from disk, decoded for the dialog, come back from pathFromDialog unchanged.
  EXPECT_EQ(pathFromDialog(QFile::decodeName(QByteArray::fromStdString(path))), path);
  EXPECT_EQ(pathFromDialog(QStringLiteral("/tmp/a.qis")), "/tmp/a.qis");
}

} // namespace
} // namespace qz
