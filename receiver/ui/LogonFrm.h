#pragma once

#include "receiver/core/LogonPresets.h"
#include "receiver/core/TestList.h"
#include "receiver/core/TestSource.h"

#include <QWidget>

#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qz {

class QControlFrm;
class QShowFrm;

// "Quenza Logon": the first thing a learner sees. On three pages the learner
// chooses where the tests come from (a folder, a question server by name or
// address, or a Quenza Code), chooses a test and gives a name; "Begin" shows
// the take-test dialog and, when the learner accepts, writes the attempt's
// logon record and starts the run on the player panel. A teacher's presets
// on the command line fill and lock parts of it.
class LogonFrm final : public QWidget {
  Q_OBJECT
public:
  explicit LogonFrm(QShowFrm& stage);
  ~LogonFrm() override;

  // The loaded logon window, or nullptr.
  static LogonFrm* loaded();

  // Grows the window and its lists by extra twips of height (below 0 counts as 0).
  void DoSize(int extra);
  // A problem that blocks the logon for good: told under the problem frame's text.
  void ShowProblem(const std::string& text);
  // "Begin" is usable exactly when a test is chosen and a name given.
  void UpdateBeginButton();

  // The page's controls.
  QTabWidget* LogonTab() const { return tabs_; }
  QLabel* Label(int i) const { return labels_[std::size_t(i)]; }
  QGroupBox* LogonFrame(int i) const { return frames_[std::size_t(i)]; }
  QGroupBox* BaseFrame(int i) const { return baseFrames_[std::size_t(i)]; }
  QPushButton* ConType(int i) const { return conTypes_[std::size_t(i)]; }
  QLineEdit* FileText() const { return fileText_; }
  QListWidget* Dir1() const { return dir1_; }
  QListWidget* FileList() const { return fileList_; }
  QRadioButton* LogonOption(int i) const { return options_[std::size_t(i - 1)]; }
  QLineEdit* HostText() const { return hostText_; }
  QLineEdit* IPText(int i) const { return ipText_[std::size_t(i)]; }
  QLineEdit* CodeText() const { return codeText_; }
  QLabel* LabelTest(int i) const { return labelTest_[std::size_t(i)]; }
  QPushButton* TestListUpdate() const { return updateButton_; }
  QListWidget* QFileList() const { return testList_; }
  QLineEdit* NameText() const { return nameText_; }
  QListWidget* NameList() const { return nameList_; }
  QPushButton* LogonCommand(int i) const { return commands_[std::size_t(i)]; }
  // The folder the folder list shows.
  const std::string& dirPath() const { return dirPath_; }
  const TestList& testList() const { return list_; }
  const ListFilters& filters() const { return filters_; }

public slots:
  // The end of the load, once the window shows: "Connect" is pressed when a
  // preset or stored source waits to be listed. Runs once.
  void finishLoad();
  // ConType(i): 0-2 choose the source frame, 3 "Connect".
  void conTypeClicked(int i);
  // "&Update List".
  void updateList();
  // A click on line `row` of the test list.
  void testListClicked(int row);
  // "Begin" (or "Rejoin").
  void beginClicked();
  // The folder list moves to a folder.
  void setDirPath(const std::string& folder);
  // A click on the folder's file list.
  void fileListClicked();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void buildConnectionPage(QWidget& page);
  void buildTestPage(QWidget& page);
  void buildIdentityPage(QWidget& page);
  void load();
  void showSourceFrame();
  ConnectionPage connectionPage() const;
  AddressBoxes addressBoxes() const;
  void setOption(int option, bool selected);
  void fileTextChanged();
  // The folder list shows the folder's sub-folders; false when it cannot be read.
  bool listFolders(const std::string& folder);
  void tabChanged(int page);
  void enterIdentityPage();
  void nameTextEdited();
  void nameTextChanged();
  bool nameKeyPressed(int key);
  bool addressKeyPressed(int box, int key);
  QControlFrm* panel() const;

  QShowFrm& stage_;
  std::array<QLabel*, 12> labels_{};
  QTabWidget* tabs_ = nullptr;
  std::array<QGroupBox*, 7> frames_{};
  std::array<QGroupBox*, 2> baseFrames_{};
  std::array<QPushButton*, 4> conTypes_{};
  QLineEdit* fileText_ = nullptr;
  QListWidget* dir1_ = nullptr;
  QListWidget* fileList_ = nullptr;
  std::array<QRadioButton*, 2> options_{};
  QLineEdit* hostText_ = nullptr;
  std::array<QLineEdit*, 4> ipText_{};
  QLineEdit* codeText_ = nullptr;
  std::array<QLabel*, 2> labelTest_{};
  QPushButton* updateButton_ = nullptr;
  QListWidget* testList_ = nullptr;
  QLineEdit* nameText_ = nullptr;
  QListWidget* nameList_ = nullptr;
  std::array<QPushButton*, 2> commands_{};

  SourceFrame frame_ = SourceFrame::Network;
  bool sourcesLocked_ = false;
  ListFilters filters_;
  TestList list_;
  std::string dirPath_;
  std::string nameTag_; // the test the name page was filled for
  bool nameFixed_ = false;
  bool fileHintShown_ = false;
  bool pressConnect_ = false;
  bool loadFinished_ = false;
  bool blocked_ = false;
  std::string nameBefore_; // the name box's text before the learner's edit
};

} // namespace qz
