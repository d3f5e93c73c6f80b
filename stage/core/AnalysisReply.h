#pragma once

#include "platform/core/WaitPolicy.h"

#include <optional>
#include <string>
#include <vector>

namespace qz {

class Socket;
struct PerformanceReport;

// What the final window's "Further analysis" frame shows after Submit.
struct AnalysisReply {
  // The web page the analysis server named: only an http or https address is
  // ever offered; empty means no "Web page" button.
  std::string address;
  // The frame's text: the advice sentence, CR LF CR LF, then the server's analysis.
  std::string text;
  bool operator==(const AnalysisReply&) const = default;
};

// Splits the server's reply at its first CR LF into a web address and the
// analysis after it. An address that is not an http or https web address counts
// as none; a reply without any CR LF is all analysis. Nothing for an empty reply.
std::optional<AnalysisReply> analysisReply(const std::string& reply);

// An absolute http or https address with a host and no blanks or control
// characters: the only kind the window hands to the web browser.
bool isWebAddress(const std::string& address);

// "&Submit": posts the report's record to the analysis server over the socket.
// Nothing is sent for a record that stopped early (there was no highest score
// to rate against); nothing comes back when the upload failed, and problems
// then holds what the learner is to be told, in order. The waits follow the
// policy.
std::optional<AnalysisReply> submitAnalysis(const PerformanceReport& report, Socket& socket,
                                            WaitPolicy& waits, std::vector<Problem>& problems);

// "&Save": asks for a text file (replacing an existing one only after "File
// already exists. Replace?") and writes the text with a final line end, every
// line ended by CR LF whatever line breaks the text had. False when
// cancelled, declined or failed (the failure has been shown).
bool saveAnalysisText(const std::string& text);

// The title of the window's boxes about opening the web page.
std::string webPageErrorTitle(const std::string& address);

} // namespace qz
