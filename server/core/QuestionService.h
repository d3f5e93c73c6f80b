#pragma once

#include "platform/core/Problem.h"
#include "platform/core/Socket.h"
#include "server/core/ActiveTests.h"
#include "server/core/AddressRange.h"
#include "server/core/QuestionServer.h"
#include "server/core/ServerLog.h"
#include "server/core/ServerSettings.h"
#include "server/core/ServerTimers.h"
#include "server/core/WebResponder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qz {

// The folder, inside the Publisher's own data folder (programDataFolder), that
// keeps who began each attempt of the served tests' answer files.
inline constexpr const char* kAttemptOwnersFolder = "Attempt owners/";

// The Publisher's Internet service as its main window owns it: the table of
// served tests, the question server on the test port (1013 unless /p says
// otherwise), the web responder on the WebPort setting (80), their log and
// their one scheduler. The Internet menu switches it on and off.
class QuestionService {
public:
  using SocketMaker = std::function<std::unique_ptr<Socket>()>;

  // Sockets from `makeSocket` (the programs give the system's TCP sockets,
  // tests their own); the limits, web port and texts from the settings; the programs'
  // transfer builder installed.
  explicit QuestionService(SocketMaker makeSocket,
                           const ServerSettings& settings = readServerSettings());
  ~QuestionService();
  QuestionService(const QuestionService&) = delete;
  QuestionService& operator=(const QuestionService&) = delete;

  ActiveTests& activeTests() { return tests_; }
  ServerLog& log() { return log_; }
  ServerTimers& timers() { return timers_; }
  QuestionServer& server() { return *server_; }
  WebResponder& web() { return *web_; }
  // The test port's listening socket (TxSocket element 0).
  Socket& testListener() { return server_->listener(); }
  // The web port's listening socket (WebSocket element 0).
  Socket& webListener() { return web_->listener(); }

  // What starting gave: whether the question server listens, and the boxes to
  // show in order (the failure, or the web responder's warning).
  struct Start {
    bool listening = false;
    std::vector<Problem> problems;
  };
  // Internet mode on: the question server listens with the range given (a
  // refusal is the "Network connection could not be established" box and
  // nothing else starts); then the web responder listens, and a refusal
  // there is the "Web responder could not be started." warning and the dead
  // mark. Each refusal is also logged with its reason.
  Start startServing(const AddressRange& range);
  // Internet mode off: refused while a test is live ("You cannot disable
  // Internet features"); otherwise both listeners close, every connection
  // ends and the table is emptied. The box that tells a refusal, none when
  // it stopped.
  std::optional<Problem> stopServing();
  bool serving() const { return serving_; }

private:
  void logProblem(const std::string& text);

  ActiveTests tests_;
  ServerLog log_;
  ServerTimers timers_;
  std::unique_ptr<QuestionServer> server_;
  std::unique_ptr<WebResponder> web_;
  bool serving_ = false;
};

// Boxes of switching the service.
Problem networkNotEstablishedProblem(int error);
Problem webResponderNotStartedProblem();
Problem testsStillRunningProblem();
Problem internetSocketNotClosedProblem(int error);
Problem webSocketNotClosedProblem(int error);

} // namespace qz
