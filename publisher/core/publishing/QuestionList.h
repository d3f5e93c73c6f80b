#pragma once

#include "model/core/Picture.h"
#include "platform/core/Problem.h"

#include <functional>
#include <string>

namespace qz {

class PrintTarget;
class QuestionSet;

// Whether screen n (from 1) of the loaded set is included in what is published.
using ScreenAlive = std::function<bool(int n)>;

// The marks the list draws in its "Active?" column, 3 mm square.
struct IncludeMarks {
  PictureRef included;
  PictureRef excluded;
};
// A tick and a cross drawn in lines, as the question grid shows them.
IncludeMarks drawnIncludeMarks();

// Prints the one-line-per-screen list of the set on a job the caller opened,
// and ends the job. Each page starts with "Question list from " and the
// descriptive name, then the column headings; each row gives the screen's
// number, its Receiver number (the included screens that can be answered,
// counted from 1; "-" for an included one that cannot; nothing for an
// excluded one), the include mark, kind, best mark ("-" when it cannot be
// answered) and description. A page is started only for a row that needs
// it, so a full last page is followed by none. An error abandons the job and
// comes back as "Error in printing (" n ")" CR description.
Outcome printQuestionList(PrintTarget& job, const QuestionSet& set, const ScreenAlive& alive,
                          const std::string& descriptiveName,
                          const IncludeMarks& marks = drawnIncludeMarks());

// "Print &List" after its question: opens a job (openPrintJob: the printer, or
// a PDF file where there is none) and prints the list; nothing when declined.
Outcome printQuestionListJob(const QuestionSet& set, const ScreenAlive& alive,
                             const std::string& descriptiveName);

} // namespace qz
