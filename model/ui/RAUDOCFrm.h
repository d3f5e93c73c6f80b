#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qz {

class RAutoDoc;
class Resource;

// The automation document's dialog: its type, description, file type, server,
// properties and refreshing flag, and its data loaded from or saved to a file.
class RAUDOCFrm final : public QDialog {
  Q_OBJECT
public:
  RAUDOCFrm();
  ~RAUDOCFrm() override;

  // Keeps the resource; any other kind is refused with a box.
  bool attach(Resource& resource);
  // Fills the boxes from the resource (on activation).
  void showValues();
  // The data state: "Re&load"/"&Load", the save button, the length box.
  void showDataState();
  void loadClicked();
  void saveClicked();
  void editClicked();
  // Checks the type and the file type, stores every box and closes.
  void okClicked();

  QLineEdit* txtType() const { return type_; }
  QLineEdit* txtDesc() const { return desc_; }
  QLineEdit* txtFileType() const { return fileType_; }
  QPlainTextEdit* txtProperties() const { return properties_; }
  QCheckBox* chkRefreshing() const { return refreshing_; }
  QLineEdit* txtDataLen() const { return dataLen_; }
  QPushButton* loadButton() const { return load_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

private:
  RAutoDoc* doc_ = nullptr;
  QLineEdit* type_;
  QLineEdit* desc_;
  QLineEdit* fileType_;
  QLineEdit* server_;
  QPlainTextEdit* properties_;
  QCheckBox* refreshing_;
  QLineEdit* dataLen_;
  QPushButton* load_;
  QPushButton* save_;
  QPushButton* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// RAutoDoc's Configure: the dialog, centred, modal.
void configureAutoDoc(Resource& resource);

} // namespace qz
