#pragma once

#include <cstdint>
#include <string>

namespace qz {

class PrintTarget;
class QFile;

// The learner's one-page summary of a finished test, on a print job the
// caller has opened and ends afterwards: the test's name, where and when it was
// printed, the learner's name, the score and rate, the time taken, the
// questions answered correctly, with part credit, wrongly and not at all, and
// lines to sign and date. test is the final window's kept copy (nullptr: "Can't
// print summary."); learnerName the name the player panel shows. A failure
// (such as a test without any counted screen) says "Printing error (n)"; what
// was printed stays in the job. The Publisher only says the printout is the
// Receiver's.
void PrintSummary(PrintTarget& target, const QFile* test, std::int16_t minutesTaken,
                  const std::string& learnerName);

// The final window's "&Print": opens a job on the printer, prints the summary
// and ends the job (abandoning it when it cannot be ended cleanly). False when
// no printer could be opened.
bool printSummaryJob(const QFile* test, std::int16_t minutesTaken, const std::string& learnerName);

} // namespace qz
