#pragma once

#include "platform/core/Socket.h"
#include "server/core/ActiveTests.h"
#include "server/core/ServerLog.h"
#include "server/core/ServerSettings.h"
#include "server/core/ServerTimers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The mark the web responder's listening socket keeps in its tag while it
// could not start listening; a later successful listen clears it.
inline constexpr const char* kWebDeadMark = "DEAD";

// The text with & < > and " written as HTML entities.
std::string htmlEscaped(std::string_view text);

// What goes before the page when the request begins with an HTTP/1.x
// request line: browsers and other HTTP clients accept a page without it
// only on port 80. The page's texts are in the system's single-byte code page.
inline constexpr const char* kWebPageHeader =
    "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\n\r\n";
// Whether the request begins with an HTTP/1.x request line: a method, a
// blank, a target, a blank, "HTTP/1." and a digit, and the line's end.
bool beginsWithHttpRequestLine(std::string_view request);

// The page every browser gets: one line of HTML, no status line, no header
// fields, listing the tests of the table (entry 1 on; an ended one as
// "Test unavailable - shut down by administrator"). obtainText follows "You
// need a copy of <CITE>Quenza Receiver</CITE>."; contactText is the
// "For more information" section. Test names are escaped.
std::string webPage(const ActiveTests& tests, std::string_view obtainText,
                    std::string_view contactText);

// The web responder: element 0 listens on the web port while Internet mode
// is on; element 1 serves one browser at a time. A browser's request is
// read (until its header ends, or it pauses for the request gap), the page
// is written whole (after kWebPageHeader for an HTTP request, as it is for
// any other) and the connection closed only then, after what the browser
// sent has been read out. A browser silent for kSilentMs, taking nothing of
// the page, frees the responder. Nothing here waits.
class WebResponder {
public:
  using SocketMaker = std::function<std::unique_ptr<Socket>()>;
  static constexpr std::int64_t kSilentMs = 5000;

  WebResponder(ActiveTests& tests, ServerLog& log, ServerTimers& timers, SocketMaker makeSocket);
  ~WebResponder();
  WebResponder(const WebResponder&) = delete;
  WebResponder& operator=(const WebResponder&) = delete;

  // Element 0; its tag holds kWebDeadMark while it could not listen.
  Socket& listener() { return *listener_; }
  void setTexts(std::string obtainText, std::string contactText);
  void setRequestGapMs(std::int64_t ms) { gapMs_ = ms; }

  // Listens on the listener's port: 0, and the dead mark cleared; or the
  // error number, and the mark set (browsers are then refused).
  int startListening();
  // Stops listening and ends the browser being served.
  int stopListening();
  bool dead() const { return !listener_->tag().empty(); }
  // Whether element 1 is serving a browser.
  bool serving() const { return browser_ != nullptr; }

private:
  void accepted(std::int64_t id);
  void arrived();
  void answer();
  void pump();
  void silenceCheck(std::uint64_t generation);
  void finish(const char* line);
  void retire();

  ActiveTests& tests_;
  ServerLog& log_;
  ServerTimers& timers_;
  SocketMaker makeSocket_;
  std::string obtainText_ = kDefaultWebObtainText;
  std::string contactText_ = kDefaultWebContactText;
  std::int64_t gapMs_ = kDefaultRequestGapMs;
  std::unique_ptr<Socket> listener_;
  std::unique_ptr<Socket> browser_;
  // Served browsers' sockets still closing: kept until they have closed, so
  // the end of a page is never cut off.
  std::vector<std::unique_ptr<Socket>> closing_;
  std::uint64_t generation_ = 0;
  std::string request_;
  std::string page_;
  std::size_t sent_ = 0;
  bool answered_ = false;
  bool pumping_ = false;
  std::int64_t lastProgress_ = 0;
  ServerTimers::Id gapTimer_ = 0;
  ServerTimers::Id silenceTimer_ = 0;
};

} // namespace qz
