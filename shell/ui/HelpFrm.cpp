/*
 * Builds the "Obtaining help" dialog: a resizable window with a read-only, always-scrolling box
 * that holds the fixed help text, and a Close button. helpText is static, so the text can be read
 * without building a dialog.
 */
#include "shell/ui/HelpFrm.h"

#include "platform/ui/Forms.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qz {

// Paragraphs are separated by blank lines, because the box shows plain text.
QString HelpFrm::helpText() {
  return QStringLiteral(
      "Technical support for the Quenza Question System, answers to common questions and "
      "further question sets ready to publish can be found on the Kelvory web site at "
      "www.example.org/quenza.\n\n"
      "The full user's manual and the getting-started guide are available on the same site as "
      "PDF files, so that you can read them on screen or print the parts you need.\n\n"
      "To view and print the PDF files you need a PDF reader. Most computers already have one; "
      "if yours does not, free readers can be installed from your system's software "
      "collection.\n\n"
      "You can also reach Kelvory by telephone on 01632 960000 or by fax on 01632 960001, or "
      "write to us at Kelvory, 1 Example Street, Sampleton.");
}

HelpFrm::HelpFrm(QWidget* parent) : QDialog(parent), text_(new QPlainTextEdit) {
  // Sizable, unlike the about box, so the user can enlarge the window to read the text; the
  // always-on scroll bar covers smaller sizes.
  loadForm(*this, QStringLiteral("HelpFrm"), Placement::Kept, Border::Sizable);
  setWindowTitle(QStringLiteral("Obtaining help"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  text_->setReadOnly(true);
  text_->setAccessibleName(QStringLiteral("Help text"));
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setPlainText(helpText());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // Close reports rejected, which ends the dialog like Escape does.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  resize(440, 300);
}

} // namespace qz
