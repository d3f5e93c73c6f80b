#pragma once

#include "platform/core/Socket.h"
#include "server/core/ActiveTests.h"
#include "server/core/AddressRange.h"
#include "server/core/AttemptGuard.h"
#include "server/core/LatestAnswers.h"
#include "server/core/MinuteTally.h"
#include "server/core/ServerAnswers.h"
#include "server/core/ServerLog.h"
#include "server/core/ServerSettings.h"
#include "server/core/ServerTimers.h"
#include "server/core/WritingRounds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qz {

// How much the server gives each connection.
struct ServerLimits {
  // Silence that ends a request whose end its layout does not fix, once its
  // fixed part is in.
  std::int64_t requestGapMs = kDefaultRequestGapMs;
  // A request's fixed part must be in this long after its first byte,
  // however the bytes come; otherwise the connection is closed.
  std::int64_t fixedPartMs = kFixedPartMs;
  // A whole request must be in this long after its first byte: a byte of it
  // that comes later closes the connection and nothing of it is stored. The
  // peer's pause that ends the request may end after it.
  std::int64_t requestMs = kDefaultRequestSeconds * 1000;
  // A connection that neither sends nor takes any of its replies for this
  // long is dropped.
  std::int64_t idleMs = 30000;
  // Connections served at once. A newcomer beyond them takes the place of a
  // connection of the address holding the most, its own address counted
  // (whoGivesWay); with none that may give way it is closed.
  int connections = 1000;
  // Connections served at once from one peer address; a newcomer beyond
  // them is closed.
  int connectionsPerAddress = kDefaultConnectionsPerAddress;
  // A connection with more bytes than this held for it (replies waiting to
  // go, answers waiting for their file) is dropped.
  std::size_t replyQueueBytes = std::size_t(1) << 20;
  // Saves waiting at once for one answer file, the bytes of answer they hold,
  // and the saves waiting from one peer address; one beyond them is answered
  // at once that the file is unavailable. A fifth of what may wait for a file
  // is kept for addresses that have none waiting for it.
  int waitingSavesPerFile = kDefaultWaitingSavesPerFile;
  std::int64_t waitingBytesPerFile = kDefaultWaitingBytesPerFile;
  int waitingSavesPerAddress = kDefaultWaitingSavesPerAddress;
  // Attempts one peer address may begin in a minute; more logons are refused.
  int attemptsPerMinute = kDefaultAttemptsPerMinute;
  // Bytes of records (answers and logons) one peer address may have stored in
  // a minute, a waiting save's as it begins to wait; more are refused.
  std::int64_t answerBytesPerMinute = kDefaultAnswerBytesPerMinute;
  // Records an attempt may store for each screen of its test, its logon
  // besides; more are refused.
  int recordsPerScreen = kDefaultRecordsPerScreen;
};

// What the system may hold for sending on each connection (it grows it to
// megabytes when left to itself). A peer that reads nothing pins no more of
// the machine's memory, and a turn at writing hands the system no more at
// once; a learner on a school network still gets a test at tens of megabytes
// a second.
inline constexpr std::int32_t kConnectionSendBuffer = 128 * 1024;

// The question server: a listening socket (element 0) on the test port and
// one connection element per client (1, 2, ...: the lowest free one is
// reused, their number never goes down). It answers GET TESTS, GET INFO,
// GET FILE and PUT ANSWER from the table of tests being served, stores
// answers in each test's answer file, and tells the log what it does.
//
// Nothing here waits or asks: requests are gathered across reads; GET TESTS
// and GET FILE are answered once their fixed part is in, the others when
// the peer falls quiet for the request gap (the scheduler's timer), and a
// peer that closes before then, or is still sending at the request's
// deadline, has nothing stored. Replies queue per
// connection and go out as the socket makes room, in turns of bounded
// rounds (WritingRounds), and a save that finds its answer file locked is
// parked and retried by a timer while every other learner is served; it is
// answered before its learner's network wait runs out. A connection the
// server ends for a rule it broke is reset, never left to linger.
//
// Only a logon record begins an attempt, and an attempt belongs to the
// address that logged it on: an answer to it from another address, and a
// second logon record for it, are refused. Who owns each attempt is kept on
// disk (keepOwnersIn) before its logon record is written, so a restart
// changes nothing of it: the logons that end in one pass of the timers are
// stored together once the pass's other timers have run, their owners kept
// in one write and sync, and each is acknowledged after it. One address
// begins only so many attempts a minute and has only so many bytes stored a
// minute, and an attempt stores only so many records.
//
// A learner's program sends one request a connection, so every byte that
// comes on a connection after an answer that was stored (or waits for its
// file) is the rest of that answer, delayed longer than the gap: the whole
// text is stored again as a later record of the same attempt and question,
// which is the one that counts. A rest that finds the file held or no room
// on the disk waits and is stored once it can be; one whose question has had
// a newer answer stored meanwhile is only logged.
class QuestionServer {
public:
  using SocketMaker = std::function<std::unique_ptr<Socket>()>;
  // One try of saving records into a test's answer file together
  // (saveAnswerRequestsOnce unless a test says otherwise).
  using AnswerSaver = std::function<std::vector<ServerSaveTry>(
      QuestionSet& test, const std::vector<ServerRecord>& records, const ServerSaveSteps& steps)>;

  // The listener is made at once; it takes its port from the program (/p).
  QuestionServer(ActiveTests& tests, ServerLog& log, ServerTimers& timers, SocketMaker makeSocket);
  ~QuestionServer();
  QuestionServer(const QuestionServer&) = delete;
  QuestionServer& operator=(const QuestionServer&) = delete;

  // Element 0: the listening socket.
  Socket& listener() { return *listener_; }
  void setLimits(const ServerLimits& limits) { limits_ = limits; }
  const ServerLimits& limits() const { return limits_; }
  void setRange(const AddressRange& range) { range_ = range; }
  void setAnswerSaver(AnswerSaver saver) { saver_ = std::move(saver); }
  // Keeps the attempts' owners in files of that folder (SlotOwners); until
  // then they are kept in memory only.
  void keepOwnersIn(const std::string& folder) { guard_.keepOwnersIn(folder); }

  // Starts listening on the listener's port; 0 or the socket's error number.
  int startListening();
  // Stops listening and ends every connection; parked saves of those
  // connections are dropped (nothing is stored for a learner gone).
  void stopListening();

  // Connection elements loaded (numbered 1..elements()); their sockets stay
  // for reuse. element(i) is null outside that range.
  int elements() const { return int(connections_.size()); }
  Socket* element(int i) const;
  int connectionsInUse() const;
  // Saves waiting for their answer file (rests of answers included), and the
  // bytes of answer they hold.
  std::size_t parkedSaves() const;
  std::size_t parkedBytes() const;
  // How many times the attempts' owners have been synced to the disk.
  std::uint64_t ownerSyncs() const { return guard_.ownerSyncs(); }

private:
  struct Reply;
  struct Connection;
  struct ParkedSave;

  enum class Ending { Reset, Graceful };

  void accepted(std::int64_t id);
  int connectionsFrom(const std::string& peer) const;
  // The connection that gives way to a newcomer whose address holds
  // `newcomerHeld` (whoGivesWay); 0 for none.
  int givesWay(std::size_t newcomerHeld) const;
  void arrived(int i);
  bool readPending(int i);
  void take(int i);
  void gapEnded(int i, std::uint64_t generation);
  void deadlinePassed(int i, std::uint64_t generation);
  void complete(int i);
  void handle(int i, const std::string& request);
  void handleGetInfo(int i, const std::string& request);
  void handleGetFile(int i, const std::string& request);
  void handlePutAnswer(int i, const std::string& request);
  void unrecognised(int i, const std::string& request);
  // The rest of connection i's last answer: stored with it.
  void continueAnswer(int i, const std::string& more);

  // Adds a reply to connection i's queue (shared: bytes every transfer of a
  // test shares); null when the queue is over its limit and the connection
  // was closed.
  std::shared_ptr<Reply> queue(int i, std::shared_ptr<const std::string> bytes, bool ready,
                               bool shared, std::size_t held = 0);
  void reply(int i, const std::string& text, const std::string& told);
  void fill(const std::shared_ptr<Reply>& reply, const std::string& text);
  // A waiting answer was stored (or refused): its connection's last answer.
  void settled(const std::shared_ptr<Reply>& reply, ParkedSave made, const std::string& text);
  void pump(int i);
  void touch(int i);
  void idleCheck(int i, std::uint64_t generation);
  // Ends connection i: by a reset unless it ends gracefully after its
  // replies, and then still by a reset when it has not finished closing
  // within an idle time.
  void drop(int i, Ending ending = Ending::Reset);
  void peerClosed(int i);

  void trySave(const std::string& file);
  // Sets the file's timer: when its first save's back-off ends, or sooner
  // when a learner's wait would run out first.
  void scheduleTry(const std::string& file, std::int64_t now);
  // A waiting save's end: its learner is told.
  void endWaiting(const std::shared_ptr<Reply>& reply, ParkedSave made, const std::string& text);
  // Forgets the saves whose learners have gone: nothing is stored for a
  // reply no one reads, and nothing is held for it.
  void forgetOrphanedSaves();
  void retryLater(const std::string& file, std::int64_t ms);
  // The file's timer among `timers` runs task after ms, in place of one set
  // before.
  void setFileTimer(std::map<std::string, ServerTimers::Id>& timers, const std::string& file,
                    std::int64_t ms, std::function<void()> task);
  // Why the save may not wait for its file (too many saves or bytes wait for
  // it, or from its peer); none when it may.
  std::optional<std::string> waitRefusal(const ParkedSave& save) const;
  // Whether a save's refusal was asked just now, so that its try need not
  // ask again.
  enum class RefusalAsked { No, Yes };
  // The save made at once, when no other waits for its file and the file is
  // free; none otherwise (tried once, when it came first). Refused at once
  // when its address has had its bytes of the minute stored.
  std::optional<ServerSaveTry> saveFirst(ParkedSave& save, RefusalAsked asked);
  // Behind the saves that wait for its file, or first of them (retried
  // after its back-off when it has been tried once).
  void park(ParkedSave save);
  // Why a save may not be made (the log line and the reply); none when it may.
  std::optional<AttemptGuard::Refusal> refusal(const ParkedSave& save);
  // A save's try, refused or made; a stored save teaches the attempt's owner
  // (on disk before the reply goes), counts against its budget and holds the
  // latest record of its question (its chain).
  ServerSaveTry saveNow(ParkedSave& save, RefusalAsked asked = RefusalAsked::No);
  // One try of saves into one answer file together, each allowed just now:
  // the owners they make are kept in one write before any is stored.
  std::vector<ServerSaveTry> saveTogether(const std::vector<ParkedSave*>& saves);
  // A save that was stored holds the latest record of its question.
  void wasStored(ParkedSave& save, const ServerSaveTry& tried);
  // A save that waits is given the reply connection i awaits; false when the
  // connection was closed instead (its budget of bytes held is spent).
  bool awaitsReply(int i, ParkedSave& save);
  // A logon waits for the end of this pass of the timers, when the logons of
  // the pass are stored together and their owners kept in one write.
  void beginAttempt(ParkedSave save);
  void beginAttempts();
  // Behind the saves that wait for its file, or told at once that it is
  // unavailable when no more may wait.
  void parkBehind(ParkedSave save);
  // A continued answer's save, which no one awaits a reply to: made now, or
  // kept among the rests that wait for their file.
  void saveContinuation(ParkedSave save);
  void continuationTold(const ParkedSave& save, const std::string& reply);
  // The rest of that stored answer which still waits to be stored, if any.
  ParkedSave* waitingRestOf(const ParkedSave& answer);
  // Why the address may not have that many more bytes of answer stored now
  // (the log line); none when it may.
  std::optional<std::string> bytesRefusal(const std::string& peer, std::int64_t bytes,
                                          std::int64_t now);
  // The bytes of answer waiting for the file, rests included.
  std::size_t waitingBytesFor(const std::string& file) const;
  // Keeps a rest that the file's holder or a full disk refused, to try again.
  void waitAsRest(ParkedSave rest);
  void tryRests(const std::string& file);
  void restsLater(const std::string& file, std::int64_t ms);

  ActiveTests& tests_;
  ServerLog& log_;
  ServerTimers& timers_;
  SocketMaker makeSocket_;
  AnswerSaver saver_;
  ServerLimits limits_;
  AddressRange range_;
  std::unique_ptr<Socket> listener_;
  std::vector<std::unique_ptr<Connection>> connections_; // element i at i - 1
  WritingRounds rounds_;
  std::unordered_map<std::string, std::size_t> openFrom_; // connections in use by peer address
  // The saves waiting for one answer file, in order, and what the last try
  // of it found.
  struct WaitingFile {
    std::vector<ParkedSave> saves;
    ServerSaveTry busy;
  };
  std::map<std::string, WaitingFile> parked_; // by answer file
  std::map<std::string, ServerTimers::Id> parkTimers_;
  // The rests of stored answers waiting for their file (held, or no room on
  // its disk), by answer file, in the order they came; no learner waits for
  // them, so they keep trying.
  std::map<std::string, std::vector<ParkedSave>> rests_;
  std::map<std::string, ServerTimers::Id> restTimers_;
  // Logons of this pass, by answer file, waiting for their owners to be kept.
  std::map<std::string, std::vector<ParkedSave>> beginning_;
  ServerTimers::Id beginTimer_ = 0;
  AttemptGuard guard_;
  LatestAnswers latest_;
  MinuteTally answerBytes_; // bytes of records stored (or waiting) by peer address
  std::uint64_t accepts_ = 0;
  std::shared_ptr<bool> alive_;
};

} // namespace qz
