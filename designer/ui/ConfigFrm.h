#pragma once

#include "designer/core/ConfigExchange.h"

#include <QDialog>

#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qz {

class ShapeControl;

// "Configure Item": offers the settings a request's group codes name, one
// frame per group, and answers the request's form with the settings as
// edited. Font and colour choices go through the common dialog service.
// Closing it any way but "Done" answers the request unchanged.
class ConfigFrm final : public QDialog {
  Q_OBJECT
public:
  explicit ConfigFrm(const std::string& request, QWidget* parent = nullptr);

  // Shows the dialog modally (through qz::runModal), centred on `centre`
  // (global pixels) when given, and gives its result.
  static std::string configure(const std::string& request, const QPoint* centre = nullptr,
                               QWidget* parent = nullptr);

  // The result so far: what "Done" gives, or the request once closed otherwise.
  const std::string& exchange() const { return exchangeText_; }
  // Stores a setting as the dialog's controls do.
  void setParam(const std::string& name, const std::string& value);
  std::string getParam(const std::string& name) const;

  QListWidget* propList() const { return propList_; }
  QPushButton* doneButton() const { return done_; }
  QGroupBox* fontFrame() const { return fontFrame_; }
  QPushButton* fontButton() const { return fontButton_; }
  QLineEdit* fontText() const { return fontText_; }
  QGroupBox* textFrame() const { return textFrame_; }
  QPlainTextEdit* textContent() const { return textContent_; }
  QGroupBox* shapeFrame() const { return shapeFrame_; }
  QComboBox* shapeShapeList() const { return shapeShape_; }
  QComboBox* shapeStyleList() const { return shapeStyle_; }
  QComboBox* shapeWidthList() const { return shapeWidth_; }
  QComboBox* shapeBackList() const { return shapeBack_; }
  ShapeControl* innerShape() const { return innerShape_; }
  QGroupBox* colourFrame() const { return colourFrame_; }
  QPushButton* colourButton(int i) const { return colourButtons_[i]; }

public slots:
  void done(int result) override;
  void chooseProperty(int row);
  void changeFont();
  void changeColour(int button);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fill();
  void showFontText();
  void showColours();
  void commitText();
  void shapeChosen(QComboBox* list, const char* name);

  ConfigExchange config_;
  std::string exchangeText_;
  bool loaded_ = false;
  QListWidget* propList_ = nullptr;
  QPushButton* done_ = nullptr;
  QGroupBox* fontFrame_ = nullptr;
  QPushButton* fontButton_ = nullptr;
  QLineEdit* fontText_ = nullptr;
  QGroupBox* textFrame_ = nullptr;
  QPlainTextEdit* textContent_ = nullptr;
  QGroupBox* shapeFrame_ = nullptr;
  QComboBox* shapeShape_ = nullptr;
  QComboBox* shapeStyle_ = nullptr;
  QComboBox* shapeWidth_ = nullptr;
  QComboBox* shapeBack_ = nullptr;
  ShapeControl* outerShape_ = nullptr;
  ShapeControl* innerShape_ = nullptr;
  QGroupBox* colourFrame_ = nullptr;
  QPushButton* colourButtons_[3] = {};
  ShapeControl* colourShapes_[4] = {};
};

} // namespace qz
