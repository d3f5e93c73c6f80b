/*
 * Carries out the common dialog service with Qt's own dialogs, each run modally over the active
 * window. A file request becomes a Qt filter list and a starting path, runs as an open or save
 * dialog, and its first chosen file comes back as file-system bytes. Print setup edits the shared
 * printer and reports its copy count, and the font and colour dialogs convert between the
 * service's values and QFont or QColor. A cancelled dialog gives std::nullopt in every case.
 */
#include "platform/ui/WidgetCommonDialog.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/QtPrintTarget.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace qz {

QString qtFilterOf(const std::string& filter, int index, QString* selected) {
  const QStringList parts = toQt(filter).split(QLatin1Char('|'));
  QStringList entries;
  // Parts are taken as description and pattern pairs, so an odd trailing part with no patterns is
  // dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that already has "(" stays as it is; "Tests|*.qis;*.qiz" becomes "Tests (*.qis
    // *.qiz)".
    if (!description.contains(QLatin1Char('(')))
      description += QStringLiteral(" (") + patterns + QLatin1Char(')');
    entries << description;
  }
  // With the header's example, index 2 selects "All (*.*)"; 0, a negative index or one past the
  // last entry selects nothing.
  if (selected && index >= 1 && index <= entries.size())
    *selected = entries[index - 1];
  return entries.join(QStringLiteral(";;"));
}

QString dialogStartOf(const FileDialogRequest& request) {
  QString start = QFile::decodeName(QByteArray::fromStdString(request.initialFolder));
  // A proposed full path says where to start by itself.
  if (!request.fileName.empty() && request.fileName.front() == '/')
    return QFile::decodeName(QByteArray::fromStdString(request.fileName));
  // A relative name is joined to the folder with exactly one "/": folder "/tests" and name "a.qis"
  // give "/tests/a.qis". An empty folder leaves the name on its own.
  if (!request.fileName.empty()) {
    if (!start.isEmpty() && !start.endsWith(QLatin1Char('/')))
      start += QLatin1Char('/');
    start += QFile::decodeName(QByteArray::fromStdString(request.fileName));
  }
  return start;
}

std::string pathFromDialog(const QString& chosen) {
  return QFile::encodeName(chosen).toStdString();
}

namespace {

std::optional<std::string> run(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(QApplication::activeWindow(), toQt(request.title), dialogStartOf(request));
  QString selected;
  dialog.setNameFilter(qtFilterOf(request.filter, request.filterIndex, &selected));
  // An empty selection means the index matched no entry, and the dialog keeps its default filter.
  if (!selected.isEmpty())
    dialog.selectNameFilter(selected);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.overwritePrompt)
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.defaultExtension.empty())
    dialog.setDefaultSuffix(toQt(request.defaultExtension));
  // Cancelling and accepting with no file both count as no choice, and only the first selected
  // file is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return pathFromDialog(dialog.selectedFiles().constFirst());
}

} // namespace

std::optional<std::string> WidgetCommonDialog::openFile(const FileDialogRequest& request) {
  return run(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> WidgetCommonDialog::saveFile(const FileDialogRequest& request) {
  return run(request, QFileDialog::AcceptSave);
}

std::optional<PrintSetup> WidgetCommonDialog::printSetup(const std::string& title) {
  QPrintDialog dialog(&sharedPrinter(), QApplication::activeWindow());
  dialog.setWindowTitle(toQt(title));
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  // The dialog writes its settings into the shared printer, so the copy count is read back from
  // the printer.
  return PrintSetup{sharedPrinter().copyCount()};
}

std::optional<FontChoice> WidgetCommonDialog::chooseFont(const FontChoice& initial) {
  QFont font(toQt(initial.face));
  // A size of zero or less keeps the font's default point size.
  if (initial.size > 0)
    font.setPointSizeF(initial.size);
  font.setBold(initial.bold);
  font.setItalic(initial.italic);
  font.setUnderline(initial.underline);
  font.setStrikeOut(initial.strikethrough);
  bool accepted = false;
  const QFont chosen = QFontDialog::getFont(&accepted, font, QApplication::activeWindow());
  if (!accepted)
    return std::nullopt;
  FontChoice choice;
  choice.face = fromQt(chosen.family());
  // A font sized in pixels reports a point size of -1, and the size asked for is kept then.
  choice.size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : initial.size;
  choice.bold = chosen.bold();
  choice.italic = chosen.italic();
  choice.underline = chosen.underline();
  choice.strikethrough = chosen.strikeOut();
  return choice;
}

std::optional<std::uint32_t> WidgetCommonDialog::chooseColour(std::uint32_t initial) {
  // The value is packed with red in the low byte, green next and blue above it: 0x0000FF is pure
  // red and 0xFF0000 is pure blue.
  const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
  // A cancelled colour dialog gives an invalid colour.
  if (!chosen.isValid())
    return std::nullopt;
  return std::uint32_t(chosen.red()) | (std::uint32_t(chosen.green()) << 8) |
         (std::uint32_t(chosen.blue()) << 16);
}

} // namespace qz
