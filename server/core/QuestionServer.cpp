#include "server/core/QuestionServer.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerPath.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"
#include "net/core/NetWait.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/RetryBackoff.h"
#include "server/core/GivingWay.h"
#include "server/core/RequestAssembly.h"
#include "shell/core/Startup.h"

#include <algorithm>
#include <climits>
#include <deque>

namespace qz {

namespace {

constexpr const char* kRefusal = "You may not connect to this question server.";
constexpr const char* kTestUnavailable = "Test unavailable";
// A newcomer beyond the connections the server serves.
constexpr const char* kTooManyConnections = "Unable to accept connection (24024) ";
// What one connection may write before the others have their turn: a
// transfer of a megabyte at once would keep a class's short requests waiting.
constexpr std::size_t kBytesPerTurn = 256 * 1024;
// What a parked save holds beside its answer's text (its fields, its place in
// the reply queue).
constexpr std::size_t kParkedSaveBytes = 256;
// How long before its learner's network wait runs out a parked save is
// answered: the reply still has to cross the network.
constexpr std::int64_t kReplyMarginMs = 500;
// Sockets the program keeps for itself (files, the web responder, messages)
// when the system's limit bounds the connections.
constexpr int kSocketsKeptBack = 32;
// How often the rests of answers that wait for their file try again, when
// no save into that file has shown sooner that it takes records.
constexpr std::int64_t kRestRetryMs = 2000;

std::string firstOf(const std::string& text, std::size_t n) { return text.substr(0, n); }

// What a record of the text adds to its answer file.
std::int64_t recordBytes(const std::string& text) {
  return std::int64_t(kAnswerRecordFixedSize + text.size());
}

// How long a parked save may wait for its answer file from when its request
// was taken as whole: its learner began to wait for the reply a request gap
// before that, and waits no longer than the network wait rule allows.
std::int64_t replyWithinMs(std::int64_t requestGapMs) {
  return std::max<std::int64_t>(0, NetWait::limitSeconds() * 1000 - requestGapMs - kReplyMarginMs);
}

// One try of saves; a failure raised inside it is their own unexpected
// error, told to the learners as such rather than left to stall the queue.
std::vector<ServerSaveTry> trySaver(const QuestionServer::AnswerSaver& saver, QuestionSet& test,
                                    const std::vector<ServerRecord>& records,
                                    const ServerSaveSteps& steps) {
  try {
    std::vector<ServerSaveTry> tried = saver(test, records, steps);
    tried.resize(records.size(), ServerSaveTry{kInvalidAnswerRequest});
    return tried;
  } catch (const std::exception& e) {
    const Error error = errorOf(e);
    return std::vector<ServerSaveTry>(
        records.size(), ServerSaveTry{"Trouble saving answers (" + std::to_string(error.number()) +
                                          ")" + error.description(),
                                      false, error.number(), error.description()});
  }
}

} // namespace

struct QuestionServer::Reply {
  std::shared_ptr<const std::string> bytes;
  std::size_t offset = 0;
  std::size_t cost = 0; // bytes of its own (a shared transfer costs little)
  bool ready = true;
  bool closeAfter = false;
  int element = 0;
  std::uint64_t generation = 0;
};

struct QuestionServer::ParkedSave {
  std::weak_ptr<Reply> reply;
  QuestionSetRef test;
  std::string file;
  std::string answers; // the answer file
  std::string peer;
  std::int32_t question = 0;
  std::int32_t mark = 0;
  std::int32_t attempt = 0;
  std::string text;
  bool continued = false; // the whole text again of an answer already stored
  // The answer's chain: it and the rests of it stored whole again
  // (LatestAnswers); set once the answer is stored.
  std::uint64_t chain = 0;
  int tries = 0;
  RetryBackoff backoff;
  std::int64_t nextTry = 0; // after a busy try: when the back-off lets it try again
  std::int64_t due = 0;     // when its learner's wait runs out, less a margin
};

struct QuestionServer::Connection {
  std::unique_ptr<Socket> socket;
  bool inUse = false;
  std::uint64_t generation = 0;
  std::uint64_t order = 0; // of accepting: the lower, the older
  std::int64_t releasedAt = 0;
  std::string peer;
  std::string gathered;
  std::int64_t requestBegan = 0; // the first byte of the request being gathered
  bool fixedIn = false;
  bool completedOne = false; // a request has been handled
  // The last request, while it was an answer that is stored (attempt: its
  // slot) or waits for its file (reply: the learner's): what more of its
  // text continues.
  std::optional<ParkedSave> lastAnswer;
  bool ending = false; // an unrecognised request: no more are taken
  ServerTimers::Id gapTimer = 0;
  ServerTimers::Id deadlineTimer = 0;
  ServerTimers::Id idleTimer = 0;
  ServerTimers::Id lingerTimer = 0; // a graceful end that takes too long is reset
  std::int64_t lastProgress = 0;
  std::deque<std::shared_ptr<Reply>> replies;
  std::size_t queued = 0;
  bool pumping = false;
};

QuestionServer::QuestionServer(ActiveTests& tests, ServerLog& log, ServerTimers& timers,
                               SocketMaker makeSocket)
    : tests_(tests), log_(log), timers_(timers), makeSocket_(std::move(makeSocket)),
      saver_(saveAnswerRequestsOnce), listener_(makeSocket_()),
      rounds_(timers, [this](int i) { pump(i); }), alive_(std::make_shared<bool>(true)) {
  listener_->onAccept = [this](std::int64_t id) { accepted(id); };
}

QuestionServer::~QuestionServer() {
  *alive_ = false;
  for (auto& c : connections_) {
    timers_.cancel(c->gapTimer);
    timers_.cancel(c->deadlineTimer);
    timers_.cancel(c->idleTimer);
    timers_.cancel(c->lingerTimer);
    c->socket->onRead = nullptr;
    c->socket->onDisconnect = nullptr;
    c->socket->onWritable = nullptr;
  }
  for (const auto& [file, id] : parkTimers_)
    timers_.cancel(id);
  for (const auto& [file, id] : restTimers_)
    timers_.cancel(id);
  timers_.cancel(beginTimer_);
  listener_->onAccept = nullptr;
}

Socket* QuestionServer::element(int i) const {
  if (i < 1 || i > elements())
    return nullptr;
  return connections_[std::size_t(i - 1)]->socket.get();
}

int QuestionServer::connectionsInUse() const {
  return int(std::count_if(connections_.begin(), connections_.end(),
                           [](const auto& c) { return c->inUse; }));
}

std::size_t QuestionServer::parkedSaves() const {
  std::size_t n = 0;
  for (const auto& [file, waiting] : parked_)
    n += waiting.saves.size();
  for (const auto& [file, rests] : rests_)
    n += rests.size();
  return n;
}

std::size_t QuestionServer::parkedBytes() const {
  std::size_t n = 0;
  for (const auto& [file, waiting] : parked_)
    for (const ParkedSave& save : waiting.saves)
      n += save.text.size();
  for (const auto& [file, rests] : rests_)
    for (const ParkedSave& rest : rests)
      n += rest.text.size();
  return n;
}

int QuestionServer::startListening() { return listener_->listen(); }

void QuestionServer::stopListening() {
  listener_->close();
  for (int i = 1; i <= elements(); ++i) {
    if (connections_[std::size_t(i - 1)]->inUse)
      drop(i);
  }
  for (const auto& [file, id] : parkTimers_)
    timers_.cancel(id);
  parkTimers_.clear();
  parked_.clear();
  for (const auto& [file, id] : restTimers_)
    timers_.cancel(id);
  restTimers_.clear();
  for (const auto& [file, rests] : rests_)
    for (const ParkedSave& rest : rests)
      continuationTold(rest, "the server stopped");
  rests_.clear();
  timers_.cancel(beginTimer_);
  beginTimer_ = 0;
  beginning_.clear();
}

void QuestionServer::accepted(std::int64_t id) {
  const int most =
      std::max(1, std::min(limits_.connections, listener_->mostSockets() - kSocketsKeptBack));
  // At the limit the newcomer takes the place of a connection that may give
  // way to it, which its address decides: it is taken first to learn it.
  const bool full = connectionsInUse() >= most;
  // The lowest element free and closed; one still closing is taken only when
  // it has had an idle time to finish, so a reply that is still leaving is
  // not cut short.
  int i = 0;
  const std::int64_t now = clock().tickMs();
  for (int k = 1; k <= elements() && i == 0; ++k) {
    const Connection& c = *connections_[std::size_t(k - 1)];
    if (!c.inUse && c.socket->state() == SocketState::NotInUse)
      i = k;
  }
  for (int k = 1; k <= elements() && i == 0; ++k) {
    const Connection& c = *connections_[std::size_t(k - 1)];
    if (!c.inUse && now - c.releasedAt >= limits_.idleMs)
      i = k;
  }
  if (i == 0) {
    auto made = std::make_unique<Connection>();
    made->socket = makeSocket_();
    connections_.push_back(std::move(made));
    i = elements();
    Socket& socket = *connections_.back()->socket;
    socket.setSendBufferSize(kConnectionSendBuffer);
    socket.onRead = [this, i](std::int32_t) { arrived(i); };
    socket.onDisconnect = [this, i] { peerClosed(i); };
    socket.onWritable = [this, i] { pump(i); };
  }
  log_.tcpGridRows(i + 1);
  Connection& c = *connections_[std::size_t(i - 1)];
  const int result = c.socket->accept(id);
  if (result != 0) {
    listener_->refuse(id);
    log_.tcpTextSay("Unable to accept connection (" + std::to_string(result) + ") " +
                        socketErrorText(result),
                    ServerLogLevel::Problems);
    return;
  }
  const std::string peer = c.socket->peerAddress();
  if (const int held = connectionsFrom(peer); held >= limits_.connectionsPerAddress) {
    c.socket->close();
    c.releasedAt = now;
    log_.tcpTextSay("Refusing another connection from " + peer + " (" + std::to_string(held) +
                        " open)",
                    ServerLogLevel::Problems);
    return;
  }
  const int makesRoom = full ? givesWay(std::size_t(connectionsFrom(peer))) : 0;
  if (full && makesRoom == 0) {
    c.socket->close();
    c.releasedAt = now;
    log_.tcpTextSay(kTooManyConnections, ServerLogLevel::Problems);
    return;
  }
  if (makesRoom != 0) {
    const Connection& old = *connections_[std::size_t(makesRoom - 1)];
    log_.tcpTextSay("Peer (" + old.peer + ", " + std::to_string(connectionsFrom(old.peer)) +
                        " open) gave way: connection " + std::to_string(makesRoom) +
                        " closed for a newcomer",
                    ServerLogLevel::Problems);
    drop(makesRoom);
  }
  c.inUse = true;
  ++c.generation;
  c.order = ++accepts_;
  c.peer = peer;
  ++openFrom_[peer];
  c.gathered.clear();
  c.fixedIn = false;
  c.completedOne = false;
  c.lastAnswer.reset();
  c.ending = false;
  c.replies.clear();
  c.queued = 0;
  const std::string number = std::to_string(i);
  log_.tcpGridSay(i, servergrid::number, number);
  log_.tcpGridSay(0, servergrid::status, "Incoming redirected (" + std::to_string(id) + ")");
  log_.tcpGridSay(i, servergrid::status, "Peer (" + c.peer + ") connected");
  log_.tcpTextSay("Incoming (" + std::to_string(id) + ") redirected to " + number +
                      " now 0=" + std::to_string(int(listener_->state())),
                  ServerLogLevel::Traffic);
  touch(i);
  const std::uint64_t generation = c.generation;
  c.idleTimer = timers_.after(limits_.idleMs, [this, i, generation] { idleCheck(i, generation); });
}

int QuestionServer::connectionsFrom(const std::string& peer) const {
  const auto found = openFrom_.find(peer);
  return found == openFrom_.end() ? 0 : int(found->second);
}

int QuestionServer::givesWay(std::size_t newcomerHeld) const {
  std::vector<ConnectionStanding> inUse;
  inUse.reserve(connections_.size());
  for (int k = 1; k <= elements(); ++k) {
    const Connection& c = *connections_[std::size_t(k - 1)];
    if (!c.inUse)
      continue;
    const ConnectionProgress progress = c.fixedIn || !c.replies.empty() ? ConnectionProgress::Served
                                        : c.completedOne ? ConnectionProgress::BetweenRequests
                                                         : ConnectionProgress::NoRequest;
    inUse.push_back({k, c.order, progress, std::size_t(connectionsFrom(c.peer))});
  }
  return whoGivesWay(inUse, openFrom_.size(), newcomerHeld);
}

void QuestionServer::arrived(int i) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse || c.ending) {
    readPending(i);
    return;
  }
  if (!readPending(i))
    return;
  take(i);
}

bool QuestionServer::readPending(int i) {
  Connection& c = *connections_[std::size_t(i - 1)];
  std::string piece;
  bool any = false;
  while (c.socket->read(piece, 65536) > 0) {
    any = true;
    if (c.inUse && !c.ending)
      c.gathered += piece;
    // A peer that floods is stopped at the limit, not after it.
    if (c.gathered.size() > kMaxRequestBytes)
      break;
  }
  if (any && c.inUse && !c.ending) {
    touch(i);
    log_.tcpGridSay(i, servergrid::status, "Peer (" + c.peer + ") speaks");
  }
  return any && c.inUse && !c.ending;
}

void QuestionServer::take(int i) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (c.gathered.size() > kMaxRequestBytes) {
    timers_.cancel(c.gapTimer);
    timers_.cancel(c.deadlineTimer);
    c.gapTimer = c.deadlineTimer = 0;
    unrecognised(i, std::exchange(c.gathered, {}));
    return;
  }
  const std::uint64_t generation = c.generation;
  const std::int64_t now = clock().tickMs();
  if (!c.fixedIn && c.deadlineTimer == 0)
    c.requestBegan = now;
  // A request's bytes must all be in by its deadline, however slowly they
  // come; the pause that ends it may end later. A peer still sending after
  // it is cut off, and nothing of the request is stored.
  if (c.fixedIn && now - c.requestBegan > limits_.requestMs) {
    log_.tcpTextSay("Peer (" + c.peer + ") was still sending a request " +
                        std::to_string(limits_.requestMs / 1000) +
                        " s after its first byte: connection " + std::to_string(i) + " closed",
                    ServerLogLevel::Problems);
    drop(i);
    return;
  }
  // After an answer nothing more is a request: its rest ends when the peer
  // falls quiet, whatever its first bytes look like.
  if (c.lastAnswer)
    c.fixedIn = true;
  if (!c.fixedIn) {
    const RequestProgress progress = requestProgress(c.gathered);
    if (progress == RequestProgress::FixedPartComing) {
      // The deadline counts from the request's first byte, whatever follows.
      if (c.deadlineTimer == 0)
        c.deadlineTimer = timers_.after(limits_.fixedPartMs,
                                        [this, i, generation] { deadlinePassed(i, generation); });
      return;
    }
    timers_.cancel(c.deadlineTimer);
    c.deadlineTimer = 0;
    c.fixedIn = true;
    if (progress == RequestProgress::Whole) {
      complete(i);
      return;
    }
  }
  timers_.cancel(c.gapTimer);
  c.gapTimer =
      timers_.after(limits_.requestGapMs, [this, i, generation] { gapEnded(i, generation); });
}

void QuestionServer::gapEnded(int i, std::uint64_t generation) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse || c.generation != generation || c.ending)
    return;
  c.gapTimer = 0;
  // Bytes and a close that came while this wait ran, but whose events have
  // not run yet, count first: the request is not over, or its peer has gone
  // and nothing of it is stored.
  if (readPending(i)) {
    take(i);
    return;
  }
  if (!c.socket->connected()) {
    peerClosed(i);
    return;
  }
  complete(i);
}

void QuestionServer::deadlinePassed(int i, std::uint64_t generation) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse || c.generation != generation || c.fixedIn || c.ending)
    return;
  c.deadlineTimer = 0;
  log_.tcpTextSay("Peer (" + c.peer + ") sent no whole request in " +
                      std::to_string(limits_.fixedPartMs / 1000) + " s: connection " +
                      std::to_string(i) + " closed",
                  ServerLogLevel::Problems);
  drop(i);
}

void QuestionServer::complete(int i) {
  Connection& c = *connections_[std::size_t(i - 1)];
  c.fixedIn = false;
  c.completedOne = true;
  const std::string request = std::exchange(c.gathered, {});
  const std::string peer = c.peer;
  try {
    // An answer's own bytes that came after a pause longer than the gap: the
    // answer before them was taken as whole without them.
    if (c.lastAnswer) {
      continueAnswer(i, request);
      return;
    }
    handle(i, request);
  } catch (const std::exception& e) {
    // The request ends unanswered; the connection and the server go on.
    const Error error = errorOf(e);
    log_.beep();
    log_.tcpTextSay("Error writing to " + peer + "(" + std::to_string(error.number()) + ") " +
                        error.description(),
                    ServerLogLevel::Problems);
  }
}

void QuestionServer::handle(int i, const std::string& request) {
  Connection& c = *connections_[std::size_t(i - 1)];
  log_.tcpTextSay("Peer of (" + std::to_string(i) + ") says " + firstOf(request, 40) + "...",
                  ServerLogLevel::Traffic);
  const RequestCommand command = requestCommand(request);
  if (command != RequestCommand::None && !addressAllowed(range_, c.peer)) {
    log_.tcpTextSay("Refusing an unauthorised " + std::string(commandName(command)) + " from " +
                        c.peer,
                    ServerLogLevel::Problems);
    reply(i, kRefusal, kRefusal);
    return;
  }
  switch (command) {
  case RequestCommand::GetTests: {
    const std::string count = fiveDigits(std::min(tests_.highest(), 99999));
    reply(i, count, count);
    return;
  }
  case RequestCommand::GetInfo:
    handleGetInfo(i, request);
    return;
  case RequestCommand::GetFile:
    handleGetFile(i, request);
    return;
  case RequestCommand::PutAnswer:
    handlePutAnswer(i, request);
    return;
  case RequestCommand::None:
    break;
  }
  if (request.compare(0, 3, "PUT") == 0)
    log_.tcpTextSay("Peer (" + c.peer + ") answered " +
                        (request.size() > 107 ? request.substr(107) : std::string()) + ".",
                    ServerLogLevel::Problems);
  unrecognised(i, request);
}

void QuestionServer::handleGetInfo(int i, const std::string& request) {
  const std::string number = request.substr(9);
  if (number.empty() ||
      !std::all_of(number.begin(), number.end(), [](char d) { return d >= '0' && d <= '9'; })) {
    unrecognised(i, request);
    return;
  }
  // A number outside the table (however long) is a test that is not there.
  const std::size_t significant = number.find_first_not_of('0');
  int k = 0;
  if (significant != std::string::npos && number.size() - significant <= 9)
    k = std::stoi(number.substr(significant));
  if (k >= 1 && k <= tests_.highest() && tests_.entry(k).live()) {
    const ActiveTest& e = tests_.entry(k);
    const std::string info = e.code + e.test->hName();
    reply(i, info, info);
    return;
  }
  reply(i, kTestFinishedReply, kTestFinishedReply);
}

void QuestionServer::handleGetFile(int i, const std::string& request) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (tests_.empty()) {
    unrecognised(i, request);
    return;
  }
  const std::string code = request.substr(9);
  const int k = tests_.liveEntryWithCode(code);
  if (k == 0) {
    log_.tcpTextSay("A test (" + code + ") requested by an Internet client was unavailable.",
                    ServerLogLevel::Problems);
    reply(i, kTestUnavailable, kTestUnavailable);
    return;
  }
  const ActiveTest& e = tests_.entry(k);
  if (!e.transfer.ok()) {
    log_.tcpTextSay(e.transfer.refusal, ServerLogLevel::Problems);
    log_.tcpTextSay("Couldn't send all of test (" + e.test->jUIDPublished() + ") data to peer " +
                        c.peer,
                    ServerLogLevel::Problems);
    reply(i, kTestUnavailable, kTestUnavailable);
    return;
  }
  const auto sent = queue(i, e.transfer.bytes, true, true);
  if (!sent)
    return;
  log_.tcpTextSay("Told peer (" + c.peer + ") \"" + code + "\".", ServerLogLevel::Problems);
  pump(i);
}

void QuestionServer::handlePutAnswer(int i, const std::string& request) {
  Connection& c = *connections_[std::size_t(i - 1)];
  log_.tcpTextSay("Peer (" + c.peer + ") answered " + request.substr(107) + ".",
                  ServerLogLevel::Problems);
  if (tests_.empty()) {
    reply(i, "", "");
    unrecognised(i, request);
    return;
  }
  const PutAnswerRead read = readPutAnswer(request);
  if (!read.fields) {
    unrecognised(i, request);
    return;
  }
  const PutAnswerFields& asked = *read.fields;
  const int k = tests_.liveEntryWithCode(asked.code);
  if (k == 0) {
    const std::string text = "The test (" + asked.code + ") you tried to answer was unavailable.";
    reply(i, text, text);
    return;
  }
  ParkedSave save;
  save.attempt = asked.slot;
  save.question = asked.question;
  save.mark = asked.mark;
  save.text = asked.text;
  save.test = tests_.entry(k).test;
  save.file = save.test->fileName();
  save.answers = answerFilePath(save.file, answerFolderSwitch()).value_or(save.file);
  save.peer = c.peer;
  if (const std::optional<AttemptGuard::Refusal> refused = refusal(save)) {
    log_.tcpTextSay(refused->logged, ServerLogLevel::Problems);
    reply(i, refused->reply, refused->reply);
    return;
  }
  tests_.addClient(k, c.peer,
                   save.question != 0
                       ? c.peer
                       : c.peer + " (" + (save.text.size() > 32 ? save.text.substr(32) : "") + ")");
  // A logon is stored with the others of this pass, its owner kept with
  // theirs; its reply keeps its place among this connection's.
  if (const auto waiting = parked_.find(save.file);
      save.attempt == 0 && (waiting == parked_.end() || waiting->second.saves.empty())) {
    const std::int64_t now = clock().tickMs();
    if (const std::optional<std::string> tooMuch =
            bytesRefusal(save.peer, recordBytes(save.text), now)) {
      log_.tcpTextSay(*tooMuch, ServerLogLevel::Problems);
      reply(i, kTooMuchAnswerText, kTooMuchAnswerText);
      return;
    }
    if (awaitsReply(i, save)) {
      // Counted as it begins to wait, stored or not, as a save that waits is.
      answerBytes_.spend(save.peer, recordBytes(save.text), now);
      beginAttempt(std::move(save));
    }
    return;
  }
  if (const std::optional<ServerSaveTry> tried = saveFirst(save, RefusalAsked::Yes)) {
    if (isSlotReply(tried->reply)) {
      c.lastAnswer = save;
      c.lastAnswer->attempt = std::int32_t(std::stol(tried->reply));
    }
    reply(i, tried->reply, tried->reply);
    return;
  }
  // Past the saves that may wait, it is told at once, as if its tries had
  // run out.
  if (const std::optional<std::string> refused = waitRefusal(save)) {
    log_.tcpTextSay(*refused, ServerLogLevel::Problems);
    const std::string text = unavailableReply(save.question, parked_[save.file].busy);
    reply(i, text, text);
    return;
  }
  // Behind a save that waits for the same file, or waiting itself.
  if (awaitsReply(i, save))
    park(std::move(save));
}

bool QuestionServer::awaitsReply(int i, ParkedSave& save) {
  Connection& c = *connections_[std::size_t(i - 1)];
  // The reply keeps its place among this connection's replies, and the
  // answer it holds counts against the connection's budget.
  const auto later = queue(i, nullptr, false, false, kParkedSaveBytes + save.text.size());
  if (!later)
    return false;
  save.reply = later;
  // The waiting save holds the text; the connection learns it once stored.
  std::string text = std::exchange(save.text, {});
  c.lastAnswer = save;
  save.text = std::move(text);
  return true;
}

std::optional<std::string> QuestionServer::bytesRefusal(const std::string& peer, std::int64_t bytes,
                                                        std::int64_t now) {
  const std::int64_t spent = answerBytes_.inLastMinute(peer, now);
  if (spent + bytes <= limits_.answerBytesPerMinute)
    return std::nullopt;
  return "Refusing " + std::to_string(bytes) + " bytes of answer from " + peer + ": " +
         std::to_string(spent) + " stored from it in the last minute";
}

std::size_t QuestionServer::waitingBytesFor(const std::string& file) const {
  std::size_t n = 0;
  if (const auto found = parked_.find(file); found != parked_.end())
    for (const ParkedSave& save : found->second.saves)
      n += save.text.size();
  if (const auto found = rests_.find(file); found != rests_.end())
    for (const ParkedSave& rest : found->second)
      n += rest.text.size();
  return n;
}

std::optional<ServerSaveTry> QuestionServer::saveFirst(ParkedSave& save, RefusalAsked asked) {
  const std::int64_t now = clock().tickMs();
  if (const std::optional<std::string> refused =
          bytesRefusal(save.peer, recordBytes(save.text), now)) {
    log_.tcpTextSay(*refused, ServerLogLevel::Problems);
    return ServerSaveTry{kTooMuchAnswerText};
  }
  if (const auto waiting = parked_.find(save.file);
      waiting != parked_.end() && !waiting->second.saves.empty())
    return std::nullopt;
  ServerSaveTry tried = saveNow(save, asked);
  if (!tried.busy) {
    if (isSlotReply(tried.reply))
      answerBytes_.spend(save.peer, recordBytes(save.text), now);
    return tried;
  }
  save.tries = 1;
  parked_[save.file].busy = std::move(tried);
  return std::nullopt;
}

void QuestionServer::park(ParkedSave save) {
  const std::string file = save.file;
  const std::int64_t now = clock().tickMs();
  save.backoff = RetryBackoff(startup().netBackoff);
  // A learner waits for its reply no longer than its network wait.
  save.due = now + replyWithinMs(limits_.requestGapMs);
  if (save.tries > 0) {
    save.nextTry = now + save.backoff.waitMs();
    save.backoff.grow();
  }
  // What waits is counted against its address's bytes as it begins to wait,
  // stored or not.
  answerBytes_.spend(save.peer, recordBytes(save.text), now);
  parked_[file].saves.push_back(std::move(save));
  scheduleTry(file, now);
}

void QuestionServer::scheduleTry(const std::string& file, std::int64_t now) {
  const std::vector<ParkedSave>& saves = parked_.at(file).saves;
  std::int64_t next = saves.front().tries > 0 ? saves.front().nextTry : now;
  for (const ParkedSave& save : saves)
    next = std::min(next, save.due);
  retryLater(file, std::max<std::int64_t>(next - now, 0));
}

std::optional<std::string> QuestionServer::waitRefusal(const ParkedSave& save) const {
  const std::string& peer = save.peer;
  std::size_t forFile = 0;
  std::size_t bytesForFile = 0;
  std::size_t peerForFile = 0;
  std::size_t fromPeer = 0;
  const auto count = [&](const std::string& waitedFor, const std::vector<ParkedSave>& saves) {
    for (const ParkedSave& s : saves) {
      const bool thisFile = waitedFor == save.file;
      forFile += thisFile;
      bytesForFile += thisFile ? s.text.size() : 0;
      peerForFile += thisFile && s.peer == peer;
      fromPeer += s.peer == peer;
    }
  };
  for (const auto& [waitedFor, waiting] : parked_)
    count(waitedFor, waiting.saves);
  for (const auto& [waitedFor, rests] : rests_)
    count(waitedFor, rests);
  // A fifth of what may wait for a file is kept for addresses with none
  // waiting for it, so a few addresses cannot fill it for the whole class.
  const std::size_t mostSaves = std::size_t(std::max(limits_.waitingSavesPerFile, 0));
  const std::size_t mostBytes = std::size_t(std::max<std::int64_t>(limits_.waitingBytesPerFile, 0));
  const std::size_t keptSaves = peerForFile == 0 ? 0 : mostSaves / 5;
  const std::size_t keptBytes = peerForFile == 0 ? 0 : mostBytes / 5;
  if (forFile + keptSaves >= mostSaves || bytesForFile + save.text.size() + keptBytes > mostBytes)
    return std::to_string(forFile) + " saves wait for " + save.file + ", holding " +
           std::to_string(bytesForFile) + " bytes, " + std::to_string(peerForFile) +
           " of them from " + peer + ": its next is told the file is unavailable";
  if (fromPeer >= std::size_t(std::max(limits_.waitingSavesPerAddress, 0)))
    return "Peer (" + peer + ") has " + std::to_string(fromPeer) +
           " saves waiting: the next is told the answer file is unavailable";
  return std::nullopt;
}

std::optional<AttemptGuard::Refusal> QuestionServer::refusal(const ParkedSave& save) {
  // The logons of this pass count among what their address has begun.
  int beginning = 0;
  for (const auto& [file, saves] : beginning_)
    beginning += int(std::count_if(saves.begin(), saves.end(),
                                   [&](const ParkedSave& s) { return s.peer == save.peer; }));
  return guard_.refusal({save.answers, save.peer, save.question, save.attempt,
                         save.test->nodes.count(), save.continued, beginning},
                        clock().tickMs(), limits_.attemptsPerMinute, limits_.recordsPerScreen);
}

ServerSaveTry QuestionServer::saveNow(ParkedSave& save, RefusalAsked asked) {
  // The rest of an older try never overrides a newer answer to its question.
  if (save.continued && !latest_.isLatest(save.answers, save.attempt, save.question, save.chain))
    return {"a later answer to that question was stored before it"};
  // A save that waited is asked again: the attempt's owner or budget may
  // have changed meanwhile.
  if (asked == RefusalAsked::No) {
    if (const std::optional<AttemptGuard::Refusal> refused = refusal(save)) {
      log_.tcpTextSay(refused->logged, ServerLogLevel::Problems);
      return {refused->reply};
    }
  }
  return saveTogether({&save}).front();
}

std::vector<ServerSaveTry> QuestionServer::saveTogether(const std::vector<ParkedSave*>& saves) {
  std::vector<AttemptRecord> records;
  std::vector<ServerRecord> asked;
  for (const ParkedSave* save : saves) {
    records.push_back({save->answers, save->peer, save->question, save->attempt,
                       save->test->nodes.count(), save->continued});
    asked.push_back({save->question, save->mark, save->text, save->attempt});
  }
  QuestionSet& test = *saves.front()->test;
  const AttemptGuard::Saved saved = guard_.save(
      records, [&](const ServerSaveSteps& steps) { return trySaver(saver_, test, asked, steps); },
      clock().tickMs());
  for (const std::string& line : saved.logged)
    log_.tcpTextSay(line, ServerLogLevel::Problems);
  for (std::size_t k = 0; k < saves.size(); ++k)
    wasStored(*saves[k], saved.tries[k]);
  return saved.tries;
}

void QuestionServer::wasStored(ParkedSave& save, const ServerSaveTry& tried) {
  if (save.continued || !isSlotReply(tried.reply))
    return;
  const int slot = std::stoi(tried.reply);
  if (save.attempt == 0)
    latest_.attemptBegun(save.answers, slot);
  save.chain = latest_.began(save.answers, slot, save.question);
  // The file took a record: rests that found no room may fit now.
  if (rests_.count(save.file) != 0)
    restsLater(save.file, 0);
}

void QuestionServer::beginAttempt(ParkedSave save) {
  beginning_[save.file].push_back(std::move(save));
  // Due now: it runs once the timers due in this pass have run, so every
  // logon whose request ended in it is among them.
  if (beginTimer_ == 0)
    beginTimer_ = timers_.after(0, [this] { beginAttempts(); });
}

void QuestionServer::beginAttempts() {
  beginTimer_ = 0;
  for (auto& [file, saves] : std::exchange(beginning_, {})) {
    // Nothing is stored for a learner who has gone meanwhile.
    std::erase_if(saves, [](const ParkedSave& save) { return save.reply.expired(); });
    if (saves.empty())
      continue;
    // A save that found the file held meanwhile goes first.
    if (const auto waiting = parked_.find(file);
        waiting != parked_.end() && !waiting->second.saves.empty()) {
      for (ParkedSave& save : saves)
        parkBehind(std::move(save));
      continue;
    }
    std::vector<ParkedSave*> together;
    for (ParkedSave& save : saves)
      together.push_back(&save);
    const std::vector<ServerSaveTry> tried = saveTogether(together);
    for (std::size_t k = 0; k < saves.size(); ++k) {
      if (tried[k].busy) {
        parked_[file].busy = tried[k];
        saves[k].tries = parked_[file].saves.empty() ? 1 : 0;
        parkBehind(std::move(saves[k]));
        continue;
      }
      if (const std::shared_ptr<Reply> reply = saves[k].reply.lock())
        endWaiting(reply, std::move(saves[k]), tried[k].reply);
    }
  }
}

void QuestionServer::parkBehind(ParkedSave save) {
  if (const std::optional<std::string> refused = waitRefusal(save)) {
    log_.tcpTextSay(*refused, ServerLogLevel::Problems);
    const std::shared_ptr<Reply> reply = save.reply.lock();
    const std::string text = unavailableReply(save.question, parked_[save.file].busy);
    if (reply)
      endWaiting(reply, std::move(save), text);
    return;
  }
  park(std::move(save));
}

void QuestionServer::continueAnswer(int i, const std::string& more) {
  Connection& c = *connections_[std::size_t(i - 1)];
  ParkedSave& last = *c.lastAnswer;
  const std::string told = "Peer (" + c.peer + ") sent " + std::to_string(more.size()) +
                           " more characters of its answer to question " +
                           std::to_string(last.question) + " after a pause";
  // Still waiting for its file: it is stored whole the first time.
  const bool waiting = !last.reply.expired();
  ParkedSave* whole = &last;
  if (waiting) {
    const auto sameReply = [&last](const ParkedSave& save) {
      return !save.reply.owner_before(last.reply) && !last.reply.owner_before(save.reply);
    };
    if (const auto parked = parked_.find(last.file); parked != parked_.end())
      for (ParkedSave& save : parked->second.saves)
        if (sameReply(save))
          whole = &save;
    if (const auto beginning = beginning_.find(last.file); beginning != beginning_.end())
      for (ParkedSave& save : beginning->second)
        if (sameReply(save))
          whole = &save;
  }
  // No learner's program sends more than an answer holds.
  if (whole->text.size() + more.size() > kMaxAnswerText) {
    log_.tcpTextSay(told + ", more than an answer holds: connection " + std::to_string(i) +
                        " closed",
                    ServerLogLevel::Problems);
    drop(i);
    return;
  }
  // The rest counts as answers do: against its address's bytes a minute
  // (joining a save that waits, its own bytes; stored again, the whole
  // record), and, while it waits, against what may wait for its file.
  ParkedSave* waitingRest = waiting ? nullptr : waitingRestOf(last);
  const bool joinsAWait = waiting || waitingRest;
  const std::int64_t adds =
      joinsAWait ? std::int64_t(more.size()) : recordBytes(whole->text) + std::int64_t(more.size());
  const std::int64_t now = clock().tickMs();
  std::optional<std::string> refused = bytesRefusal(c.peer, adds, now);
  if (!refused && joinsAWait &&
      waitingBytesFor(last.file) + more.size() > std::size_t(limits_.waitingBytesPerFile))
    refused = std::to_string(waitingBytesFor(last.file)) + " bytes wait for " + last.file;
  if (refused) {
    log_.tcpTextSay(told + ", not taken: " + *refused, ServerLogLevel::Problems);
    // Not yet acknowledged: its learner's program sends the whole again.
    if (waiting)
      drop(i);
    return;
  }
  answerBytes_.spend(c.peer, adds, now);
  whole->text += more;
  if (waiting) {
    log_.tcpTextSay(told + "; it waits to be stored whole", ServerLogLevel::Problems);
    return;
  }
  log_.tcpTextSay(told + ": stored again whole as a later record of attempt " +
                      std::to_string(last.attempt),
                  ServerLogLevel::Problems);
  // A rest of it that still waits takes these bytes too: one record holds
  // the whole text.
  if (waitingRest) {
    waitingRest->text = last.text;
    return;
  }
  ParkedSave again = last;
  again.continued = true;
  again.reply.reset();
  saveContinuation(std::move(again));
}

void QuestionServer::saveContinuation(ParkedSave save) {
  const ServerSaveTry tried = saveNow(save);
  if (tried.busy || lacksRoom(tried.number)) {
    waitAsRest(std::move(save));
    return;
  }
  continuationTold(save, tried.reply);
}

QuestionServer::ParkedSave* QuestionServer::waitingRestOf(const ParkedSave& answer) {
  const auto found = rests_.find(answer.file);
  if (found == rests_.end())
    return nullptr;
  for (ParkedSave& rest : found->second)
    if (rest.chain == answer.chain)
      return &rest;
  return nullptr;
}

void QuestionServer::waitAsRest(ParkedSave rest) {
  if (waitRefusal(rest)) {
    continuationTold(rest, "too many saves wait for its file");
    return;
  }
  const std::string file = rest.file;
  rests_[file].push_back(std::move(rest));
  if (restTimers_.count(file) == 0)
    restsLater(file, kRestRetryMs);
}

void QuestionServer::restsLater(const std::string& file, std::int64_t ms) {
  setFileTimer(restTimers_, file, ms, [this, file] { tryRests(file); });
}

void QuestionServer::tryRests(const std::string& file) {
  restTimers_.erase(file);
  const auto found = rests_.find(file);
  if (found == rests_.end())
    return;
  std::vector<ParkedSave>& rests = found->second;
  while (!rests.empty()) {
    const ServerSaveTry tried = saveNow(rests.front());
    // Still held, or still no room: the others would find the same.
    if (tried.busy || lacksRoom(tried.number))
      break;
    const ParkedSave made = std::move(rests.front());
    rests.erase(rests.begin());
    continuationTold(made, tried.reply);
  }
  if (rests.empty()) {
    rests_.erase(found);
    return;
  }
  restsLater(file, kRestRetryMs);
}

void QuestionServer::continuationTold(const ParkedSave& save, const std::string& reply) {
  if (isSlotReply(reply))
    return;
  log_.tcpTextSay("The rest of (" + save.peer + ")'s answer to question " +
                      std::to_string(save.question) + " of attempt " +
                      std::to_string(save.attempt) + " was not stored: " + reply,
                  ServerLogLevel::Problems);
}

void QuestionServer::retryLater(const std::string& file, std::int64_t ms) {
  setFileTimer(parkTimers_, file, ms, [this, file] { trySave(file); });
}

void QuestionServer::setFileTimer(std::map<std::string, ServerTimers::Id>& timers,
                                  const std::string& file, std::int64_t ms,
                                  std::function<void()> task) {
  ServerTimers::Id& timer = timers[file];
  timers_.cancel(timer);
  timer = timers_.after(ms, std::move(task));
}

void QuestionServer::trySave(const std::string& file) {
  parkTimers_.erase(file);
  const auto found = parked_.find(file);
  if (found == parked_.end())
    return;
  WaitingFile& waiting = found->second;
  const int tries = std::max<int>(1, startup().netRetries);
  const std::int64_t now = clock().tickMs();
  const auto overdue = [now](const ParkedSave& save) { return save.due <= now; };
  while (!waiting.saves.empty()) {
    ParkedSave& save = waiting.saves.front();
    const std::shared_ptr<Reply> reply = save.reply.lock();
    if (!reply) {
      // The learner has gone: nothing is stored for a reply no one reads.
      waiting.saves.erase(waiting.saves.begin());
      continue;
    }
    // A learner whose wait is running out, this one's or one behind, cuts
    // the back-off short: one more try now.
    if (save.tries > 0 && now < save.nextTry &&
        std::none_of(waiting.saves.begin(), waiting.saves.end(), overdue))
      break;
    const ServerSaveTry tried = saveNow(save);
    ++save.tries;
    if (tried.busy)
      waiting.busy = tried;
    if (tried.busy && save.tries < tries && !overdue(save)) {
      save.nextTry = now + save.backoff.waitMs();
      save.backoff.grow();
      break;
    }
    ParkedSave made = std::move(save);
    waiting.saves.erase(waiting.saves.begin());
    endWaiting(reply, std::move(made), tried.reply);
  }
  // The file is still held: those behind whose learners can wait no longer
  // are told so now, as their tries would have.
  std::vector<ParkedSave> late;
  for (auto it = waiting.saves.begin(); it != waiting.saves.end();) {
    if (it == waiting.saves.begin() || !overdue(*it)) {
      ++it;
      continue;
    }
    late.push_back(std::move(*it));
    it = waiting.saves.erase(it);
  }
  const ServerSaveTry busy = waiting.busy;
  for (ParkedSave& made : late) {
    const std::shared_ptr<Reply> reply = made.reply.lock();
    if (reply)
      endWaiting(reply, std::move(made), unavailableReply(made.question, busy));
  }
  if (waiting.saves.empty()) {
    parked_.erase(found);
    return;
  }
  scheduleTry(file, now);
}

void QuestionServer::endWaiting(const std::shared_ptr<Reply>& reply, ParkedSave made,
                                const std::string& text) {
  settled(reply, std::move(made), text);
  fill(reply, text);
}

void QuestionServer::forgetOrphanedSaves() {
  // Files stay listed (a try under way may hold one); the next try of each
  // forgets those left with no saves.
  const auto orphaned = [](const ParkedSave& save) { return save.reply.expired(); };
  for (auto& [file, waiting] : parked_) {
    auto& saves = waiting.saves;
    const bool firstGone = !saves.empty() && orphaned(saves.front());
    saves.erase(std::remove_if(saves.begin(), saves.end(), orphaned), saves.end());
    // The one that comes first now may not have been tried: its turn is at once.
    if (firstGone)
      retryLater(file, 0);
  }
}

std::shared_ptr<QuestionServer::Reply>
QuestionServer::queue(int i, std::shared_ptr<const std::string> bytes, bool ready, bool shared,
                      std::size_t held) {
  Connection& c = *connections_[std::size_t(i - 1)];
  auto reply = std::make_shared<Reply>();
  reply->ready = ready;
  reply->element = i;
  reply->generation = c.generation;
  // A shared transfer costs its place in the queue, not its size; a reply
  // still to come, what is held for it.
  reply->cost = shared ? 4096 : bytes ? bytes->size() : held;
  reply->bytes = std::move(bytes);
  if (c.queued + reply->cost > limits_.replyQueueBytes) {
    log_.tcpTextSay("Peer (" + c.peer + ") is not taking its replies: connection " +
                        std::to_string(i) + " closed",
                    ServerLogLevel::Problems);
    drop(i);
    return nullptr;
  }
  c.queued += reply->cost;
  c.replies.push_back(reply);
  return reply;
}

void QuestionServer::reply(int i, const std::string& text, const std::string& told) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!queue(i, std::make_shared<const std::string>(messageFrame(text)), true, false))
    return;
  if (!told.empty())
    log_.tcpTextSay("Told peer (" + c.peer + ") \"" + told + "\".", ServerLogLevel::Problems);
  pump(i);
}

void QuestionServer::settled(const std::shared_ptr<Reply>& reply, ParkedSave made,
                             const std::string& text) {
  Connection& c = *connections_[std::size_t(reply->element - 1)];
  if (!c.inUse || c.generation != reply->generation || !c.lastAnswer ||
      c.lastAnswer->reply.lock() != reply)
    return;
  // Stored: what more comes of it goes into that attempt; refused: nothing.
  if (!isSlotReply(text)) {
    c.lastAnswer.reset();
    return;
  }
  made.attempt = std::int32_t(std::stol(text));
  made.reply.reset();
  c.lastAnswer = std::move(made);
}

void QuestionServer::fill(const std::shared_ptr<Reply>& reply, const std::string& text) {
  const int i = reply->element;
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse || c.generation != reply->generation)
    return;
  reply->bytes = std::make_shared<const std::string>(messageFrame(text));
  c.queued = c.queued - reply->cost + reply->bytes->size();
  reply->cost = reply->bytes->size();
  reply->ready = true;
  log_.tcpTextSay("Told peer (" + c.peer + ") \"" + text + "\".", ServerLogLevel::Problems);
  pump(i);
}

void QuestionServer::unrecognised(int i, const std::string& request) {
  Connection& c = *connections_[std::size_t(i - 1)];
  log_.tcpTextSay("Peer (" + c.peer + ") said unrecognised " + request + ".",
                  ServerLogLevel::Problems);
  c.ending = true;
  c.gathered.clear();
  timers_.cancel(c.gapTimer);
  timers_.cancel(c.deadlineTimer);
  c.gapTimer = c.deadlineTimer = 0;
  // The connection ends once what it was already owed has gone.
  auto end = std::make_shared<Reply>();
  end->closeAfter = true;
  end->element = i;
  end->generation = c.generation;
  c.replies.push_back(end);
  pump(i);
}

void QuestionServer::pump(int i) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse || c.pumping)
    return;
  // Once the round has taken its time, writing waits for the next.
  if (!c.replies.empty() && c.replies.front()->ready && !rounds_.haveTime()) {
    rounds_.later(i);
    return;
  }
  c.pumping = true;
  const std::shared_ptr<bool> alive = alive_;
  const std::uint64_t generation = c.generation;
  std::size_t turn = 0;
  while (!c.replies.empty()) {
    // One connection's turn ends after a share of bytes even while the
    // system takes more: every other learner is served in between.
    if (turn >= kBytesPerTurn) {
      rounds_.later(i);
      break;
    }
    // Held here: a write may report the peer gone, which empties the queue.
    const std::shared_ptr<Reply> front = c.replies.front();
    Reply& r = *front;
    if (!r.ready)
      break;
    if (r.bytes && r.offset < r.bytes->size()) {
      const std::size_t rest = r.bytes->size() - r.offset;
      const auto offer = std::int32_t(
          std::min<std::size_t>(rest, std::size_t(std::max(1, c.socket->largestSend()))));
      const std::int32_t written =
          c.socket->write(std::string_view(*r.bytes).substr(r.offset), offer);
      if (!*alive)
        return;
      if (!c.inUse || c.generation != generation) {
        c.pumping = false;
        return;
      }
      if (written > 0) {
        r.offset += std::size_t(written);
        turn += std::size_t(written);
        touch(i);
        continue;
      }
      if (written < 0 || !c.socket->connected()) {
        log_.beep();
        log_.tcpTextSay("Unable to write to " + c.peer, ServerLogLevel::Problems);
        c.pumping = false;
        drop(i);
        return;
      }
      break; // the room-to-write event carries on
    }
    const bool closeAfter = r.closeAfter;
    c.queued -= std::min(c.queued, r.cost);
    c.replies.pop_front();
    if (closeAfter) {
      c.pumping = false;
      const int result = c.socket->disconnect();
      if (result != 0)
        log_.tcpTextSay("Unable to disconnect (" + std::to_string(c.socket->lastError()) + ")",
                        ServerLogLevel::Problems);
      drop(i, Ending::Graceful);
      return;
    }
  }
  c.pumping = false;
}

void QuestionServer::touch(int i) {
  connections_[std::size_t(i - 1)]->lastProgress = clock().tickMs();
}

void QuestionServer::idleCheck(int i, std::uint64_t generation) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse || c.generation != generation)
    return;
  // A connection waiting for a save of its own is waiting for the server,
  // not idle.
  const bool waitingForUs = std::any_of(c.replies.begin(), c.replies.end(),
                                        [](const auto& reply) { return !reply->ready; });
  if (waitingForUs)
    touch(i);
  const std::int64_t quiet = clock().tickMs() - c.lastProgress;
  if (quiet < limits_.idleMs) {
    c.idleTimer =
        timers_.after(limits_.idleMs - quiet, [this, i, generation] { idleCheck(i, generation); });
    return;
  }
  c.idleTimer = 0;
  log_.tcpTextSay("Peer (" + c.peer + ") idle: connection " + std::to_string(i) + " closed",
                  ServerLogLevel::Problems);
  drop(i);
}

void QuestionServer::drop(int i, Ending ending) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse)
    return;
  c.inUse = false;
  if (const auto from = openFrom_.find(c.peer); from != openFrom_.end() && --from->second == 0)
    openFrom_.erase(from);
  c.releasedAt = clock().tickMs();
  timers_.cancel(c.gapTimer);
  timers_.cancel(c.deadlineTimer);
  timers_.cancel(c.idleTimer);
  timers_.cancel(c.lingerTimer);
  c.gapTimer = c.deadlineTimer = c.idleTimer = c.lingerTimer = 0;
  rounds_.forget(i);
  c.gathered.clear();
  c.fixedIn = false;
  c.lastAnswer.reset();
  c.replies.clear(); // parked saves whose reply goes are dropped
  c.queued = 0;
  if (!parked_.empty())
    forgetOrphanedSaves();
  if (ending == Ending::Reset) {
    c.socket->abort();
    return;
  }
  if (c.socket->state() == SocketState::NotInUse)
    return;
  // A peer that does not take the rest keeps the connection no longer than
  // an idle one.
  const std::uint64_t generation = c.generation;
  c.lingerTimer = timers_.after(limits_.idleMs, [this, i, generation] {
    Connection& ended = *connections_[std::size_t(i - 1)];
    if (ended.inUse || ended.generation != generation)
      return;
    ended.lingerTimer = 0;
    if (ended.socket->state() != SocketState::NotInUse)
      ended.socket->abort();
  });
}

void QuestionServer::peerClosed(int i) {
  Connection& c = *connections_[std::size_t(i - 1)];
  if (!c.inUse)
    return;
  // The rest of an answer may come with the close: the learner had the
  // answer acknowledged and has gone, and the rest is stored all the same.
  readPending(i);
  if (c.lastAnswer && !c.ending && !c.gathered.empty())
    continueAnswer(i, std::exchange(c.gathered, {}));
  log_.tcpGridSay(i, servergrid::status, "Client has disconnected");
  log_.tcpTextSay("Client has disconnected from socket " + std::to_string(i),
                  ServerLogLevel::Problems);
  drop(i);
}

} // namespace qz
