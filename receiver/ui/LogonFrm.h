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

  // The logon record waits for the answer file (before each wait).
  void waitForAnswerFile();

  // Grows the window and its lists by extra twips of height (below 0 counts as 0).
  void doSize(int extra);
  // A problem that blocks the logon: told under the problem frame's text,
  // which covers the window until the learner chooses another source.
  void showProblem(const std::string& text);
  // "Begin" is usable exactly when a test is chosen and a name given.
  void updateBeginButton();

  // The page's controls.
  QTabWidget* logonTab() const { return tabs_; }
  // Under the tabs: the problem that blocks the logon.
  QGroupBox* problemFrame() const { return problemFrame_; }
  QLabel* problemText() const { return problemText_; }
  // "Choose Another Source": the problem goes and "&Connection" is usable,
  // whatever the teacher preset.
  QPushButton* anotherSourceButton() const { return anotherSourceButton_; }
  // "&Connection": a frame per source and the button that shows it, or the
  // teacher's preset source; "Connect" lists the chosen source's tests.
  QGroupBox* sourceFrame(SourceFrame source) const { return sourceFrames_[std::size_t(source)]; }
  QPushButton* sourceButton(SourceFrame source) const {
    return sourceButtons_[std::size_t(source)];
  }
  QLabel* presetSourceLabel() const { return presetSourceLabel_; }
  QLineEdit* fileText() const { return fileText_; }
  QListWidget* folderList() const { return folderList_; }
  // Beside the folder list: why the folder shows no tests.
  QLabel* folderNote() const { return folderNote_; }
  QListWidget* fileList() const { return fileList_; }
  QRadioButton* hostOption() const { return hostOption_; }
  QRadioButton* addressOption() const { return addressOption_; }
  QLineEdit* hostText() const { return hostText_; }
  // The four parts of an address, left to right.
  QLineEdit* addressPart(int i) const { return addressParts_[std::size_t(i)]; }
  QLineEdit* codeText() const { return codeText_; }
  // "&Test": the list of tests, or the teacher's preset test.
  QGroupBox* testFrame() const { return testFrame_; }
  QLabel* testHint() const { return testHint_; }
  QLabel* testListLabel() const { return testListLabel_; }
  QListWidget* qFileList() const { return testList_; }
  QGroupBox* presetTestFrame() const { return presetTestFrame_; }
  QLabel* presetTestLabel() const { return presetTestLabel_; }
  // "&Identity".
  QLabel* nameNote() const { return nameNote_; }
  QLineEdit* nameText() const { return nameText_; }
  QListWidget* nameList() const { return nameList_; }
  QPushButton* beginButton() const { return beginButton_; }
  // The folder the folder list shows.
  const std::string& dirPath() const { return dirPath_; }
  const TestList& testList() const { return list_; }
  const ListFilters& filters() const { return filters_; }

public slots:
  // The end of the load, once the window shows: "Connect" is pressed when a
  // preset or stored source waits to be listed. Runs once.
  void finishLoad();
  // "Local Network", "Internet" or "Quenza Code": the source's frame shows.
  void chooseSource(SourceFrame source);
  // "Connect".
  void connectClicked();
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
  void chooseAnotherSource();
  void showSourceFrame();
  ConnectionPage connectionPage() const;
  AddressBoxes addressBoxes() const;
  void setOption(int option, bool selected);
  void fileTextChanged();
  // The folder list shows the folder's sub-folders; false when it cannot be read.
  bool listFolders(const std::string& folder);
  void tabChanged(int page);
  void enterIdentityPage();
  // Highlights line `row` of the name list (none for -1); the highlighted
  // line's name goes into the name box.
  void chooseNameLine(int row);
  void nameLineChosen();
  void nameTextEdited();
  void nameTextChanged();
  bool nameKeyPressed(int key);
  bool addressKeyPressed(int box, int key);
  QControlFrm* panel() const;

  QShowFrm& stage_;
  QTabWidget* tabs_ = nullptr;
  QGroupBox* connectingFrame_ = nullptr;
  QGroupBox* problemFrame_ = nullptr;
  QLabel* problemText_ = nullptr;
  std::string problemLabel_; // the problem frame's text, lines ended by CR
  QPushButton* anotherSourceButton_ = nullptr;
  std::array<QGroupBox*, 3> sourceFrames_{}; // by SourceFrame
  std::array<QPushButton*, 3> sourceButtons_{};
  QPushButton* connectButton_ = nullptr;
  QGroupBox* presetSourceFrame_ = nullptr;
  QLabel* presetSourceLabel_ = nullptr;
  QLineEdit* fileText_ = nullptr;
  QListWidget* folderList_ = nullptr;
  QLabel* folderNote_ = nullptr;
  QListWidget* fileList_ = nullptr;
  QRadioButton* hostOption_ = nullptr;
  QRadioButton* addressOption_ = nullptr;
  QLineEdit* hostText_ = nullptr;
  std::array<QLineEdit*, 4> addressParts_{};
  QLineEdit* codeText_ = nullptr;
  QGroupBox* testFrame_ = nullptr;
  QLabel* testHint_ = nullptr;
  QLabel* testListLabel_ = nullptr;
  QPushButton* updateButton_ = nullptr;
  QListWidget* testList_ = nullptr;
  QGroupBox* presetTestFrame_ = nullptr;
  QLabel* presetTestLabel_ = nullptr;
  QGroupBox* whoFrame_ = nullptr;
  QLabel* nameNote_ = nullptr;
  QLineEdit* nameText_ = nullptr;
  QListWidget* nameList_ = nullptr;
  QPushButton* beginButton_ = nullptr;
  QPushButton* rejoinButton_ = nullptr;

  SourceFrame frame_ = SourceFrame::Network;
  bool sourcesLocked_ = false;
  ListFilters filters_;
  TestList list_;
  std::string dirPath_;
  std::string nameFilledFor_; // the test the name page was filled for
  bool nameFixed_ = false;
  bool fileHintShown_ = false;
  bool pressConnect_ = false;
  bool loadFinished_ = false;
  bool blocked_ = false;
  std::string nameBefore_; // the name box's text before the learner's edit
};

} // namespace qz
