/*
 * Builds the Internet service and switches it on and off. The constructor installs a test transfer
 * builder that writes into the service log, then makes the question server and the web responder;
 * both share one table of tests, one log and one scheduler. It then copies the settings into the
 * server's limits and sets both ports. startServing starts the question server before the web
 * responder, and stopServing closes them in that same order. The destructor puts back the plain
 * builder before either server goes.
 */
#include "server/core/QuestionService.h"

#include "net/core/MdlIP.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/Log.h"
#include "shell/core/Settings.h"

namespace qz {

namespace {

constexpr int kDefaultTestPort = 1013;

} // namespace

Problem networkNotEstablishedProblem(int error) {
  return problem("Network connection could not\rbe established (" + socketErrorText(error) + ").",
                 Buttons::Ok, Icon::Critical, {}, error);
}

Problem webResponderNotStartedProblem() {
  return problem("Web responder could not be started.\rPerhaps there is a Web server\ralready "
                 "running on this machine.",
                 Buttons::Ok, Icon::Exclamation);
}

Problem testsStillRunningProblem() {
  return problem("You cannot disable Internet features\rwhile tests are still being run.",
                 Buttons::Ok, Icon::Information);
}

Problem internetSocketNotClosedProblem(int error) {
  return problem("Unable to disconnect Internet socket\rdue to error (" + socketErrorText(error) +
                     ").",
                 Buttons::Ok, Icon::Exclamation, {}, error);
}

Problem webSocketNotClosedProblem(int error) {
  return problem("Unable to disconnect Web socket\rdue to error (" + socketErrorText(error) + ").",
                 Buttons::Ok, Icon::Exclamation, {}, error);
}

QuestionService::QuestionService(SocketMaker makeSocket, const ServerSettings& settings) {
  // What the records say while a served test is built goes to this log.
  setTestTransferBuilder(framedTestTransferLoggingTo([this](const std::string& text, int level) {
    // Level 0 goes to the log as a problem; any other level is logged as traffic.
    log_.tcpTextSay(text, level == 0 ? ServerLogLevel::Problems : ServerLogLevel::Traffic);
  }));
  // Both servers keep references to tests_, log_ and timers_. These are members declared before
  // them, so they outlive both servers.
  server_ = std::make_unique<QuestionServer>(tests_, log_, timers_, makeSocket);
  web_ = std::make_unique<WebResponder>(tests_, log_, timers_, makeSocket);
  // Fields not copied below keep their ServerLimits defaults: the fixed-part time and the reply
  // queue bytes.
  ServerLimits limits;
  limits.requestGapMs = settings.requestGapMs;
  // The settings give seconds and the limits want milliseconds, so 60 seconds becomes 60000.
  limits.requestMs = settings.requestSeconds * 1000;
  limits.idleMs = settings.idleSeconds * 1000;
  limits.connections = settings.connections;
  limits.connectionsPerAddress = settings.connectionsPerAddress;
  limits.waitingSavesPerFile = settings.waitingSavesPerFile;
  limits.waitingSavesPerAddress = settings.waitingSavesPerAddress;
  limits.waitingBytesPerFile = settings.waitingBytesPerFile;
  limits.attemptsPerMinute = settings.attemptsPerMinute;
  limits.answerBytesPerMinute = settings.answerBytesPerMinute;
  limits.recordsPerScreen = settings.recordsPerScreen;
  server_->setLimits(limits);
  server_->keepOwnersIn(programDataFolder() + kAttemptOwnersFolder);
  server_->listener().setLocalPort(kDefaultTestPort);
  web_->listener().setLocalPort(settings.webPort);
  web_->setTexts(settings.webObtainText, settings.webContactText);
  web_->setRequestGapMs(settings.requestGapMs);
  // The scheduler is tied to the event loop only after both servers and all their settings are in
  // place.
  timers_.runWithEventLoop();
}

QuestionService::~QuestionService() {
  // Tests put on a server later are still framed, without this log.
  setTestTransferBuilder(framedTestTransfer);
  web_.reset();
  server_.reset();
}

// Each problem goes both to the service's own log, at problem level, and to the program's general
// log.
void QuestionService::logProblem(const std::string& text) {
  log_.tcpTextSay(text, ServerLogLevel::Problems);
  writeLog(text, 2);
}

QuestionService::Start QuestionService::startServing(const AddressRange& range) {
  Start start;
  server_->setRange(range);
  const int result = server_->startListening();
  // On failure the web responder is never tried; serving_ stays false and listening stays false.
  if (result != 0) {
    logProblem("Unable to listen on port " + std::to_string(testListener().localPort()) + " (" +
               std::to_string(result) + ") " + socketErrorText(result));
    start.problems.push_back(networkNotEstablishedProblem(result));
    return start;
  }
  // Serving counts as on once the test port listens, even if the web responder then fails.
  start.listening = true;
  serving_ = true;
  const int webResult = web_->startListening();
  if (webResult != 0) {
    logProblem("Unable to listen on web port " + std::to_string(webListener().localPort()) + " (" +
               std::to_string(webResult) + ") " + socketErrorText(webResult));
    // A web failure is only a warning: listening stays true and the question server keeps running.
    start.problems.push_back(webResponderNotStartedProblem());
  }
  return start;
}

std::optional<Problem> QuestionService::stopServing() {
  // Any live test refuses the switch-off before anything is closed.
  if (tests_.anyLive())
    return testsStillRunningProblem();
  const int result = testListener().close();
  // If the test listener fails to close, nothing else is stopped and serving_ stays true.
  if (result != 0)
    return internetSocketNotClosedProblem(result);
  // A web responder marked dead after a failed start has no listener to close here.
  if (!web_->dead()) {
    const int webResult = web_->stopListening();
    if (webResult != 0)
      return webSocketNotClosedProblem(webResult);
  }
  server_->stopListening();
  web_->stopListening();
  // The table is emptied only after both servers have ended their connections.
  tests_.clear();
  serving_ = false;
  return std::nullopt;
}

} // namespace qz
