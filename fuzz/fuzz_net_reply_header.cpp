// A web server's reply, arbitrary bytes in arbitrary pieces: the header
// reader, the header parser and the whole upload exchange.
#include "fuzz_net_support.h"
#include "net/core/AnalysisUpload.h"
#include "net/core/MdlIP.h"
#include "net/core/ReplyHeader.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"
#include "testsupport/common/QuickClock.h"
#include "testsupport/common/SilentMessages.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz;
  static test::QuickClock clock;
  static test::SilentMessages boxes;
  setClock(&clock);
  setMessageService(&boxes);
  setCommandLine("/host 127.0.0.1");
  // A settings file that does not exist: the port stays at its default.
  startup().settingsFile = "/nonexistent/quenza-fuzz-settings";
  if (size < 1)
    return 0;
  const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);

  const ReplyHeader header = parseReplyHeader(reply);
  if (header.bodyStart) {
    const std::size_t end = *header.bodyStart;
    if (end < 4 || end > reply.size() || reply.compare(end - 4, 4, "\r\n\r\n") != 0 ||
        reply.find("\r\n\r\n") != end - 4)
      std::abort();
  }
  if (header.contentLength && *header.contentLength < 0)
    std::abort();

  const std::size_t perPoll = std::size_t(data[0]) * 31 + 1;
  {
    fuzz::InputSocket socket(reply, perPoll, true);
    std::string text;
    if (waitForReplyHeader(socket, text, {}, unattendedWaits()) &&
        text.find("\r\n\r\n") == std::string::npos)
      std::abort();
  }
  {
    fuzz::InputSocket socket(reply, perPoll, true);
    std::string answer;
    ipPostAnswers("fuzz", socket, unattendedWaits(), answer);
    if (answer.size() > reply.size())
      std::abort();
  }
  return 0;
}
