/*
 * Opens the job that the Print commands use. It is the installed printer's job if one opens;
 * otherwise a box offers a PDF file, the save dialog asks for its path, and a PDF job opens there.
 * A refusal, a cancel or an empty path gives nullptr.
 */
#include "platform/core/PrintJob.h"

#include "platform/core/CommonDialog.h"

#include <algorithm>
#include <cstdlib>

namespace qz {

namespace {

constexpr const char* kNoPrinter = "There is no printer set up on this computer.";

// Uses the folder the dialogs last used, else $HOME, else an empty folder.
std::string pdfFolder() {
  if (!commonDialogFolder().empty())
    return commonDialogFolder();
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

} // namespace

MessageRequest noPrinterOffer(bool pdfPossible) {
  MessageRequest request;
  request.title = "No printer";
  if (!pdfPossible) {
    request.text = kNoPrinter;
    request.icon = Icon::Information;
    return request;
  }
  // The two CRs leave a blank line between the sentences, since the box shows each CR as a line
  // break.
  request.text = std::string(kNoPrinter) +
                 "\r\rWould you like to save the pages as a PDF file instead, to print or "
                 "send them later?";
  request.buttons = Buttons::YesNo;
  request.icon = Icon::Question;
  return request;
}

std::unique_ptr<PrintTarget> openPrintJob(const std::string& documentName) {
  if (std::unique_ptr<PrintTarget> printer = openPrinter(documentName))
    return printer;
  const bool pdfPossible = canWritePdfFiles();
  const MessageRequest offer = noPrinterOffer(pdfPossible);
  const Answer answer = messageService().show(offer);
  // Without a PDF factory the box had only OK, so no answer leads on to the dialog.
  if (!pdfPossible || answer != Answer::Yes)
    return nullptr;
  FileDialogRequest request;
  request.title = "Save as PDF";
  request.filter = "PDF files (*.pdf)|*.pdf";
  request.initialFolder = pdfFolder();
  // A name may hold no folder: a "/" of the document's name becomes "-".
  std::string name = documentName;
  // For example, "Week 3/4" is proposed as "Week 3-4.pdf".
  std::replace(name.begin(), name.end(), '/', '-');
  request.fileName = name + ".pdf";
  request.defaultExtension = "pdf";
  request.overwritePrompt = true;
  const std::optional<std::string> path = commonDialog().saveFile(request);
  if (!path || path->empty())
    return nullptr;
  // The job keeps documentName as its name; the chosen path is only where the file goes.
  return openPdfFile(documentName, *path);
}

} // namespace qz
