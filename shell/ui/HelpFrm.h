#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qz {

// Where to find help: support, the manuals and how to reach the maker.
class HelpFrm final : public QDialog {
  Q_OBJECT
public:
  explicit HelpFrm(QWidget* parent = nullptr);
  // The text shown, paragraphs separated by an empty line.
  static QString helpText();
  QPlainTextEdit* textBox() const { return text_; }

private:
  QPlainTextEdit* text_;
};

} // namespace qz
