#pragma once

#include "publisher/core/LocationFolder.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qz {

// "Add/Remove Locations": browse folders, see which question sets, published
// tests and answer files a folder holds, add it to the Locations or remove
// one, try a typed path, and choose whether a file's folder is added only
// after asking. Changes reach the one Locations list at once; the main window
// stores it at exit and rebuilds its file lists when this window closes.
class LocationFrm final : public QDialog {
  Q_OBJECT
public:
  explicit LocationFrm(QWidget* parent = nullptr);

  // Opens the window modally (through qz::runModal). Nothing in the Receiver.
  static void showModal(QWidget* parent = nullptr);

  // Looks at a folder: its subfolders, its relevant files and what may be
  // done with it. False, with the view as it was, when it cannot be opened.
  Result<LocationFolder> goToFolder(const std::string& folder);
  // Updates "Add This Folder" and the note that the folder is a Location.
  void confirmPathOK();

  // The buttons' actions.
  void likelyProblem();
  void removeLocation();
  void addThisFolder();
  void finish();
  void networkPath();
  void details();
  // A Location chosen in the list: the view moves there.
  void locationChosen(int row);
  // The row of the Location the user selected; -1 when none is.
  int selectedLocationRow() const;
  // A line of the folder list activated: ".." or a subfolder.
  void folderActivated(int row);

  const std::string& folder() const { return view_.folder; }
  QListWidget* locationList() const { return locationList_; }
  QListWidget* folderList() const { return folderList_; }
  QLabel* folderLabel() const { return folderLabel_; }
  QTableWidget* fileGrid() const { return fileGrid_; }
  QPushButton* likelyProblemButton() const { return likelyProblem_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* finishButton() const { return finish_; }
  QPushButton* networkPathButton() const { return network_; }
  QPushButton* detailsButton() const { return details_; }
  QCheckBox* warnCheck() const { return addCare_; }
  QLabel* alreadyLabel() const { return already_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void fillLocations();
  void fillFolders();
  void fillFiles();

  LocationFolder view_;
  bool looked_ = false;
  QListWidget* locationList_ = nullptr;
  QListWidget* folderList_ = nullptr;
  QLabel* folderLabel_ = nullptr;
  QTableWidget* fileGrid_ = nullptr;
  QPushButton* likelyProblem_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* finish_ = nullptr;
  QPushButton* network_ = nullptr;
  QPushButton* details_ = nullptr;
  QCheckBox* addCare_ = nullptr;
  QLabel* already_ = nullptr;
};

} // namespace qz
