#pragma once

#include "model/core/AnswerFile.h"
#include "platform/core/Problem.h"
#include "publisher/core/analysis/AnswerSet.h"

#include <functional>
#include <string>
#include <vector>

namespace qz {

// The most attempts an answer file can hold.
inline constexpr int kMostAttempts = 32767;

// What files are matched by: "Match by question set" (the first 64
// characters of the test identity) or "Match by published test" (all 96).
enum class MatchType { QuestionSet = 0, PublishedTest = 1 };
std::string matchKey(const AnswerSet& set, MatchType type);

// Whoever is asked while files are read for merging: it shows a problem and
// answers whether the user chose Yes (or OK).
using MergeAsker = std::function<bool(const Problem&)>;

// The files of `all` that match the base by `type`, in list order. The base
// itself, and any file that is the base or an earlier match under another
// name (a link, one folder reached from two locations), are left out. A file
// that cannot be read has been told and is followed by "Loading problems
// encountered. Continue?"; No ends the scan with the matches so far.
struct MatchScan {
  std::string baseName; // the base's descriptive name
  std::vector<std::string> matches;
};
// Nothing when the base could not be read (that has been told).
std::optional<MatchScan> findMatchingFiles(const std::string& basePath,
                                           const std::vector<std::string>& all, MatchType type,
                                           const MergeAsker& ask);

// The new file's header and records: the base's attempts, then each added
// set's attempts numbered on from them, every record present kept (an empty
// text too), and a slot map of kMostAttempts characters. Refused with the
// problem to tell when the attempts together pass kMostAttempts ("Those
// answer files hold more than" ...) or when a set's list of best marks
// differs from the base's ("The approximate match feature has" ...).
Result<AnswerFileContent> mergedAnswers(const AnswerSet& base,
                                        const std::vector<const AnswerSet*>& added);

// Merges the base with the chosen files into a new answer file at target.
// Every file is read and checked before a byte is written; the target is
// created exclusively (an existing name, even an empty file, is refused with
// "Cannot save to " ...) and removed again when writing fails. The problems
// to tell, in order; none when the file was written, and then, when asked
// for, how many attempts it holds. A chosen file that is the base or an
// earlier chosen one under another name is taken once.
std::vector<Problem> mergeAnswerFiles(const std::string& basePath,
                                      const std::vector<std::string>& chosen,
                                      const std::string& target, const MergeAsker& ask,
                                      int* attemptsWritten = nullptr);

// The word that a merge went through: "Merge complete." CR n " attempts
// are now in" CR the path (information icon).
Problem mergeDoneMessage(int attempts, const std::string& path);

// "Cannot save to " path "." CR "That file already exists." (exclamation).
Problem mergeTargetExistsProblem(const std::string& path);
// "Error during merge (" number ")" CR description (critical).
Problem mergeErrorProblem(int number, const std::string& description);
// "Error selecting answer files (" number ")" CR description (critical).
Problem selectingErrorProblem(int number, const std::string& description);
// "Are you sure? While you are analysing" CR "answer files other users,
// including" CR "students, will be locked out." (Yes/No, question icon).
Problem mergeLockOutQuestion();

// The texts of the merging panel.
inline constexpr const char* kMergingCaption = "Advanced handling of answer files";
inline constexpr const char* kMergingIntro =
    "Select one of the answer files from your locations. This will be the basis of a merged "
    "answer file based on the contents of several sets of answers given to one test. Other, "
    "matching, answer files will be added to make a complete list of answer files found for "
    "that test.";
inline constexpr const char* kAllAnswerFilesLabel = "All answer files:";
inline constexpr const char* kMatchingFilesLabel = "Matching answer files:";
inline constexpr const char* kMergeLimitNote =
    "Remember that an answer file can only hold results from 32767 attempts at a test.";
inline constexpr const char* kNoMatchingFiles = "No matching files found";
inline constexpr const char* kNoAnswerFilesToMerge = "No answer files to merge";
inline constexpr const char* kMatchByQuestionSet = "Match by question set";
inline constexpr const char* kMatchByPublishedTest = "Match by published test";
inline constexpr const char* kBeginMerge = "Begin Merge...";
inline constexpr const char* kMergedStem = "Merged";
inline constexpr const char* kAnswerFilesFilter = "Answer files (*.ans)|*.ans";

// The welcome panel's heading and text while the answers tab shows no file.
inline constexpr const char* kManipulatingAnswerFiles = "Manipulating answer files";
std::string answerFilesWelcomeText();

} // namespace qz
