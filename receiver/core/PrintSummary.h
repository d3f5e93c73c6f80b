#pragma once

#include <cstdint>
#include <string>

namespace qz {

class PrintTarget;
class QuestionSet;

// The learner's one-page summary of a finished test, on a print job the
// caller has opened and ends afterwards: the test's name, where and when it was
// printed, the learner's name, the score and rate, the time taken, the
// questions answered correctly, with part credit, wrongly and not at all, and
// lines to sign and date. test is the final window's kept copy (nullptr: "Can't
// print summary."); learnerName the name the player panel shows. A failure
// (such as a test without any counted screen, or a job that cannot start or
// fails on the way) says "Printing error (n)"; what was printed stays in the
// job. The Publisher only says the printout is the Receiver's. True when the
// whole page went into the job.
bool printSummary(PrintTarget& target, const QuestionSet* test, std::int16_t minutesTaken,
                  const std::string& learnerName);

// The final window's "&Print": opens a job (openPrintJob: the printer, or a
// PDF file where there is none), prints the summary and ends the job. False
// when no job was opened (the learner declined the PDF file), and, after the
// "Printing error (" box, when the summary failed or the job failed as it ended.
bool printSummaryJob(const QuestionSet* test, std::int16_t minutesTaken,
                     const std::string& learnerName);

} // namespace qz
