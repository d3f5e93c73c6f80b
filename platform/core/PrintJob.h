#pragma once

#include "platform/core/Messages.h"
#include "platform/core/PrintTarget.h"

#include <memory>
#include <string>

namespace qz {

// The job every Print command prints on: the printer's, or, on a computer
// without a printer, a PDF file of the same pages when the person takes the
// offer. The box says in words that no printer is set up and asks whether to
// save the pages as a PDF file; the common dialog then asks where
// (documentName + ".pdf", each "/" as "-", proposed in the folder the
// dialogs last used, else the home folder). nullptr when the person declined or cancelled: the
// caller prints nothing and says nothing more. A PDF job that cannot write its file fails as a
// printer job does.
std::unique_ptr<PrintTarget> openPrintJob(const std::string& documentName);

// The offer: "There is no printer set up on this computer." and the question
// whether to save as a PDF file (Yes/No, question icon); without a way to
// write PDF files, the first line alone (OK, information icon).
MessageRequest noPrinterOffer(bool pdfPossible);

} // namespace qz
