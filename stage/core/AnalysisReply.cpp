/*
 * Turns the analysis server's reply into the final window's web address and text, posts a
 * performance report and parses what comes back, and writes the shown text to a file the learner
 * picks. An address line must pass isWebAddress before it is offered to the browser.
 */
#include "stage/core/AnalysisReply.h"

#include "shell/core/TextUtils.h"

#include "net/core/AnalysisUpload.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "stage/core/PerformanceReport.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace qz {

namespace {

const char* const kKeepAdvice =
    "You should consider storing this analysis text for future review; do this by selecting "
    "'Save' below. If you select 'Copy' then the text will be placed in the Clipboard ready to "
    "be pasted into a word-processing application.";

} // namespace

bool isWebAddress(const std::string& address) {
  std::size_t rest = 0;
  if (startsWithNoCase(address, "http://"))
    rest = 7;
  else if (startsWithNoCase(address, "https://"))
    rest = 8;
  else
    return false;
  // The whole address, scheme included, is scanned: a space, any control character or DEL rejects
  // it.
  for (const char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7F)
      return false;
  }
  // A host must follow the scheme.
  return rest < address.size() && address[rest] != '/' && address[rest] != '?' &&
         address[rest] != '#';
}

std::optional<AnalysisReply> analysisReply(const std::string& reply) {
  if (reply.empty())
    return std::nullopt;
  AnalysisReply result;
  // Only the first CR LF splits: later ones stay in the analysis, so "x\r\nA\r\nB" keeps "A\r\nB".
  const std::size_t split = reply.find("\r\n");
  std::string analysis = reply;
  if (split != std::string::npos) {
    const std::string address = reply.substr(0, split);
    analysis = reply.substr(split + 2);
    // An address line that fails the check is still cut off the analysis; it only offers no
    // button.
    if (isWebAddress(address))
      result.address = address;
  }
  if (result.address.empty())
    result.text = std::string(kKeepAdvice) + "\r\n\r\n" + analysis;
  else
    result.text = "More information has been made available at a Web page, which can be reached "
                  "by clicking the 'Web page' button below. In order to access this page (" +
                  result.address +
                  ") you will need a suitably configured Web browser and Internet connection. If "
                  "you do not have Internet access at the moment then you should consider storing "
                  "this analysis text for future review; do this by selecting 'Save' below. If "
                  "you select 'Copy' then the text will be placed in the Clipboard ready to be "
                  "pasted into a word-processing application.\r\n\r\n" +
                  analysis;
  return result;
}

std::optional<AnalysisReply> submitAnalysis(const PerformanceReport& report, Socket& socket,
                                            WaitPolicy& waits, std::vector<Problem>& problems) {
  if (!report.canSubmit)
    return std::nullopt;
  std::string reply;
  StepOutcome posted = ipPostAnswers(report.record, socket, waits, reply);
  // problems is replaced, not appended to, with the upload's list.
  problems = std::move(posted.problems);
  // An empty reply gives nothing.
  return analysisReply(reply);
}

bool saveAnalysisText(const std::string& text) {
  FileDialogRequest request;
  request.fileName = ".txt";
  request.filter = "Filters (*.txt)|*.txt";
  const std::optional<std::string> path = commonDialog().saveFile(request);
  if (!path)
    return false;
  std::error_code ec;
  // The error_code overload keeps a failed existence check from throwing; the file then counts as
  // absent and no question is asked.
  if (std::filesystem::exists(*path, ec) &&
      msgBox("File already exists. Replace?", Buttons::YesNo, Icon::Question) != Answer::Yes)
    return false;
  // Binary mode writes the CR LF line ends exactly as built.
  std::FILE* file = std::fopen(path->c_str(), "wb");
  bool written = false;
  int failure = 0;
  if (file) {
    // The window shows the text with its own line breaks: the file has CR LF
    // throughout, as the programs' other text files.
    const std::string bytes = crLfLineEnds(text) + "\r\n";
    written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written)
      failure = errno;
    // A close failure counts only when the write had succeeded, so the errno of the first failure
    // is the one reported.
    if (std::fclose(file) != 0 && written) {
      written = false;
      failure = errno;
    }
  } else {
    failure = errno;
  }
  if (!written) {
    const Error error = errorFromErrno(failure, *path);
    msgBox("Error (" + std::to_string(error.number()) + ")\r" + error.description(), Buttons::Ok,
           Icon::Exclamation);
  }
  return written;
}

std::string webPageErrorTitle(const std::string& address) { return "Error: " + address; }

} // namespace qz
