/*
 * Builds the one page that browsers are answered with, and serves it through callbacks on two
 * kinds of socket. A listener accepts each connection, and a single browser socket reads the
 * request, writes the page and closes. Control runs from accepted through arrived to answer, then
 * pump, and ends in finish. generation_ is bumped on each accept and each finish, so timers and
 * write callbacks left over from an earlier browser see a different number and do nothing.
 * Finished sockets wait in closing_ until they report NotInUse.
 */
#include "server/core/WebResponder.h"

#include "net/core/MdlIP.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"

#include <algorithm>
#include <cctype>

namespace qz {

namespace {

// A second browser while one is being served: an operation in progress.
constexpr int kBusy = sockerr::inProgress;

// A character of an HTTP method (a token).
bool tokenCharacter(char c) {
  // Letters, digits and the punctuation allowed in an HTTP token.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

} // namespace

// Only the first line counts, and a request with no newline yet is false. For example, "GET /
// HTTP/1.1\r\n" splits at its first and last blanks into "GET", "/" and "HTTP/1.1", which passes.
// A line that begins with a blank fails, and so does one without a non-empty target between two
// distinct blanks.
bool beginsWithHttpRequestLine(std::string_view request) {
  const std::size_t end = request.find('\n');
  if (end == std::string_view::npos)
    return false;
  std::string_view line = request.substr(0, end);
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  if (first == std::string_view::npos || first == 0 || last <= first + 1)
    return false;
  const std::string_view method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, last - first - 1);
  const std::string_view version = line.substr(last + 1);
  const auto visible = [](char c) { return c > ' ' && c != '\x7f'; };
  // A target holding a blank fails the visible check, because the split uses only the first and
  // last blanks.
  return std::all_of(method.begin(), method.end(), tokenCharacter) &&
         std::all_of(target.begin(), target.end(), visible) && version.size() == 8 &&
         version.substr(0, 7) == "HTTP/1." &&
         std::isdigit(static_cast<unsigned char>(version[7])) != 0;
}

// Only these four characters are replaced; a single quote passes through unchanged.
std::string htmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    case '"':
      escaped += "&quot;";
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}

std::string webPage(const ActiveTests& tests, std::string_view obtainText,
                    std::string_view contactText) {
  std::string page = "<HTML><HEAD><TITLE>Quenza Question System</TITLE></HEAD>"
                     "<BODY BGCOLOR=WHITE><H2>Welcome to the <CITE>Quenza Question "
                     "System</CITE></H2>"
                     "<P>You have just tried to connect to a test published using <CITE>Quenza "
                     "Publisher</CITE>, part of the <CITE>Quenza Question System</CITE>.</P>"
                     "<P>Unfortunately you cannot take part in a test using a Web browser. You "
                     "need a copy of <CITE>Quenza Receiver</CITE>.";
  page += obtainText;
  page += "</P><HR><H3>Tests which would be available from this question server:</H3>";
  if (tests.empty()) {
    page += "<P>None</P>";
  } else {
    page += "<P><OL>";
    // Entries run from 1 through highest(), so every slot up to the highest one is listed, live or
    // not.
    for (int k = 1; k <= tests.highest(); ++k) {
      const ActiveTest& e = tests.entry(k);
      if (e.live())
        page += "<LI>" + htmlEscaped(e.test->hName());
      else
        page += "<LI>Test unavailable - shut down by administrator";
    }
    page += "</OL></P>";
  }
  page += "<HR><H3>For more information</H3>";
  page += contactText;
  page += "</BODY></HTML>";
  return page;
}

WebResponder::WebResponder(ActiveTests& tests, ServerLog& log, ServerTimers& timers,
                           SocketMaker makeSocket)
    : tests_(tests), log_(log), timers_(timers), makeSocket_(std::move(makeSocket)),
      listener_(makeSocket_()) {
  // The destructor clears this callback, because it captures this.
  listener_->onAccept = [this](std::int64_t id) { accepted(id); };
}

WebResponder::~WebResponder() {
  // Both timer callbacks capture this, so they are cancelled before the responder goes.
  timers_.cancel(gapTimer_);
  timers_.cancel(silenceTimer_);
  listener_->onAccept = nullptr;
  if (browser_) {
    browser_->onRead = nullptr;
    browser_->onDisconnect = nullptr;
    browser_->onWritable = nullptr;
  }
}

void WebResponder::setTexts(std::string obtainText, std::string contactText) {
  obtainText_ = std::move(obtainText);
  contactText_ = std::move(contactText);
}

int WebResponder::startListening() {
  const int result = listener_->listen();
  // A non-empty tag is what dead() tests, so a failed listen makes accepted() refuse every
  // browser.
  listener_->setTag(result == 0 ? std::string() : std::string(kWebDeadMark));
  return result;
}

int WebResponder::stopListening() {
  if (browser_)
    finish(nullptr);
  return listener_->close();
}

void WebResponder::accepted(std::int64_t id) {
  if (dead()) {
    log_.tcpTextSay("Incoming web connection rejected", ServerLogLevel::Traffic);
    listener_->refuse(id);
    return;
  }
  if (browser_) {
    listener_->refuse(id);
    log_.tcpTextSay("Unable to accept Web connection (" + std::to_string(kBusy) + ") " +
                        socketErrorText(kBusy),
                    ServerLogLevel::Problems);
    return;
  }
  // Sockets that have finished closing are dropped before a new browser socket is made.
  retire();
  browser_ = makeSocket_();
  const int result = browser_->accept(id);
  if (result != 0) {
    browser_.reset();
    listener_->refuse(id);
    log_.tcpTextSay("Unable to accept Web connection (" + std::to_string(result) + ") " +
                        socketErrorText(result),
                    ServerLogLevel::Problems);
    return;
  }
  // Each bump gives the new browser's timers a generation that the previous browser's callbacks no
  // longer match.
  ++generation_;
  request_.clear();
  page_.clear();
  sent_ = 0;
  answered_ = false;
  browser_->onRead = [this](std::int32_t) { arrived(); };
  browser_->onDisconnect = [this] { finish("Web client has disconnected"); };
  browser_->onWritable = [this] { pump(); };
  log_.tcpTextSay("Incoming web connection accepted", ServerLogLevel::Traffic);
  lastProgress_ = clock().tickMs();
  const std::uint64_t generation = generation_;
  silenceTimer_ = timers_.after(kSilentMs, [this, generation] { silenceCheck(generation); });
}

void WebResponder::arrived() {
  if (!browser_)
    return;
  std::string piece;
  bool any = false;
  // Reading continues until read returns nothing. The request stops growing once it reaches 65536
  // bytes, although one last piece can take it past that.
  while (browser_->read(piece, 65536) > 0) {
    any = true;
    // Only the beginning is looked at; the rest is read out and let go.
    if (!answered_ && request_.size() < 65536)
      request_ += piece;
  }
  if (!any)
    return;
  lastProgress_ = clock().tickMs();
  // Once the page is out, pump reads out what is left and closes. Until then, writing goes on
  // through onWritable.
  if (answered_) {
    if (sent_ == page_.size())
      pump();
    return;
  }
  if (request_.find("\r\n\r\n") != std::string::npos ||
      request_.find("\n\n") != std::string::npos || request_.size() >= 65536) {
    answer();
    return;
  }
  // The gap timer restarts on each arrival, so a request with no blank line is answered only after
  // gapMs_ with nothing new.
  timers_.cancel(gapTimer_);
  const std::uint64_t generation = generation_;
  gapTimer_ = timers_.after(gapMs_, [this, generation] {
    if (browser_ && generation == generation_ && !answered_)
      answer();
  });
}

void WebResponder::answer() {
  timers_.cancel(gapTimer_);
  gapTimer_ = 0;
  answered_ = true;
  try {
    log_.tcpTextSay("Peer of (1) says " + request_.substr(0, 20) + "...", ServerLogLevel::Traffic);
    page_ = webPage(tests_, obtainText_, contactText_);
    // A request without an HTTP request line gets the bare page, with no status line.
    if (beginsWithHttpRequestLine(request_))
      page_.insert(0, kWebPageHeader);
  } catch (const std::exception& e) {
    // This browser goes unanswered; the responder serves the next.
    const Error error = errorOf(e);
    log_.beep();
    log_.tcpTextSay("Error writing to web client " + browser_->peerAddress() + "(" +
                        std::to_string(error.number()) + ") " + error.description(),
                    ServerLogLevel::Problems);
    finish(nullptr);
    return;
  }
  sent_ = 0;
  pump();
}

void WebResponder::pump() {
  // pumping_ stops a nested call, made from a callback during write, from writing the same bytes
  // again.
  if (!browser_ || !answered_ || pumping_)
    return;
  pumping_ = true;
  while (sent_ < page_.size()) {
    // The offer is the smaller of what remains and largestSend(), and at least 1. For example,
    // 3000 bytes left with a largest send of 1024 offers 1024; a largest send of 0 offers 1.
    const auto offer = std::int32_t(std::min<std::size_t>(
        page_.size() - sent_, std::size_t(std::max(1, browser_->largestSend()))));
    const std::uint64_t generation = generation_;
    const std::int32_t written = browser_->write(std::string_view(page_).substr(sent_), offer);
    // A finish during write (socket gone or generation moved on) ends this pump without touching
    // the new state.
    if (!browser_ || generation != generation_) {
      pumping_ = false;
      return;
    }
    if (written > 0) {
      sent_ += std::size_t(written);
      lastProgress_ = clock().tickMs();
      continue;
    }
    pumping_ = false;
    // A write of 0 on a connected socket is left to wait for onWritable.
    if (written < 0 || !browser_->connected()) {
      const int number = browser_->lastError();
      log_.beep();
      log_.tcpTextSay("Error writing to web client " + browser_->peerAddress() + "(" +
                          std::to_string(number) + ") " + socketErrorText(number),
                      ServerLogLevel::Problems);
      finish(nullptr);
    }
    return;
  }
  pumping_ = false;
  // The page is out: what the browser still sends is read out first, so
  // closing never answers it with a reset that cuts the page.
  std::string rest;
  while (browser_->read(rest, 65536) > 0) {
  }
  browser_->disconnect();
  finish("Web client disconnected");
}

void WebResponder::silenceCheck(std::uint64_t generation) {
  if (!browser_ || generation != generation_)
    return;
  // The check is rescheduled for the rest of the silence. For example, progress 2000 ms ago sets a
  // new timer for 3000 ms.
  const std::int64_t quiet = clock().tickMs() - lastProgress_;
  if (quiet < kSilentMs) {
    silenceTimer_ =
        timers_.after(kSilentMs - quiet, [this, generation] { silenceCheck(generation); });
    return;
  }
  silenceTimer_ = 0;
  log_.tcpTextSay("Web client " + browser_->peerAddress() + " silent: connection closed",
                  ServerLogLevel::Traffic);
  finish(nullptr);
}

// A null line logs nothing. The socket's callbacks are cleared before it is moved to closing_, so
// it can no longer call back into the responder.
void WebResponder::finish(const char* line) {
  if (!browser_)
    return;
  timers_.cancel(gapTimer_);
  timers_.cancel(silenceTimer_);
  gapTimer_ = silenceTimer_ = 0;
  if (line)
    log_.tcpTextSay(line, ServerLogLevel::Traffic);
  browser_->onRead = nullptr;
  browser_->onDisconnect = nullptr;
  browser_->onWritable = nullptr;
  // close() is called only on a socket that is not already unused or closing.
  if (browser_->state() != SocketState::NotInUse && browser_->state() != SocketState::Closing)
    browser_->close();
  closing_.push_back(std::move(browser_));
  ++generation_;
}

void WebResponder::retire() {
  std::erase_if(closing_,
                [](const auto& socket) { return socket->state() == SocketState::NotInUse; });
  // Browsers that never take the end of their page are cut off in the end.
  constexpr std::size_t kMostClosing = 16;
  // Only the newest 16 are kept: with 18 closing, the oldest 2 are erased.
  if (closing_.size() > kMostClosing)
    closing_.erase(closing_.begin(), closing_.end() - kMostClosing);
}

} // namespace qz
