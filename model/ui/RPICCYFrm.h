#pragma once

#include <QDialog>
#include <QImage>

#include <string>

class QLabel;
class QPushButton;

namespace qz {

class RPicture;
class Resource;

// The picture's dialog: loads a bitmap file into the picture, shows it in
// its own size and saves the held bitmap as a bitmap file.
class RPICCYFrm final : public QDialog {
  Q_OBJECT
public:
  RPICCYFrm();
  ~RPICCYFrm() override;

  // Opens the dialog modally for the resource: a held bitmap sizes it and
  // names it in the caption first.
  static void configure(Resource& resource);

  // Says "Trying to configure with wrong resource type" for anything but a picture.
  bool attach(Resource& resource);
  RPicture* picture() const { return picture_; }

  // The client area fits the held picture, never less than its buttons need
  // and never more than keeps the dialog on the screen; the caption names the
  // picture and its size.
  void sizeToPicture(const std::string& name);
  // Draws the held picture at 0,0 in its own size and offers Reload and Save.
  void activate();

  // The buttons' actions.
  void loadClicked();
  void saveClicked();

  QPushButton* loadButton() const { return load_; }
  QPushButton* saveButton() const { return save_; }
  QLabel* placeholder() const { return placeholder_; }
  // The dialog's own drawing (the picture).
  const QImage& surface() const { return surface_; }

  // The file name offered when saving: the description's first 8 characters
  // with ".bmp", without blanks, "/" or control characters.
  static std::string proposedSaveName(const std::string& description);

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  RPicture* picture_ = nullptr;
  QPushButton* load_;
  QPushButton* save_;
  QPushButton* test_;
  QLabel* placeholder_;
  QImage surface_;
};

} // namespace qz
