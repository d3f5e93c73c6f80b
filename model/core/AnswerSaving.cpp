#include "model/core/AnswerSaving.h"

#include "platform/core/Pointer.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/AnswerPath.h"
#include "model/core/Identifiers.h"
#include "model/core/QFile.h"
#include "net/core/MdlIP.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/Role.h"
#include "platform/core/Socket.h"
#include "shell/core/Log.h"
#include "shell/core/Startup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <utility>

namespace qz {

namespace {

AnswerLocationChooser gChooser;
LogonWaitHook gLogonWait;

constexpr const char* kTemporaryReason =
    "As things stand you might be accidentally saving your answers into a temporary folder.";
constexpr const char* kReadOnlyReason = "You cannot write your answers to a read-only file.";
constexpr const char* kOverrideRefused = "Unable to override answer location";

Error asError(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e))
    return *error;
  return Error(err::InvalidCall, e.what());
}

std::string number(const Error& e) { return std::to_string(e.number()); }

// Where a learner whose answer location fails is offered to keep answers.
std::string learnerHomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "";
}

// Waits, on the monotonic clock, until more whole seconds than backoff have
// passed; window, socket and timer events run meanwhile.
void waitBackoff(std::int64_t backoffSeconds) {
  const std::int64_t start = clock().tickMs();
  for (;;) {
    const std::int64_t elapsed = clock().tickMs() - start;
    if (elapsed / 1000 > backoffSeconds)
      return;
    clock().pause((backoffSeconds + 1) * 1000 - elapsed, ServiceEvents::Yes);
  }
}

// The next back-off: a random 0 to 2 seconds more, rounded half to even.
std::int64_t grownBackoff(std::int64_t backoff) {
  return std::int64_t(std::nearbyint(double(backoff) + 2.0 * randomSource().next()));
}

// One save into the answer file, locally (questions and boxes for the
// learner) or on the server (failure texts, never a window).
class FileSave {
public:
  FileSave(QFile& test, bool server, int question, int mark, const std::string& text, int slot)
      : test_(test), server_(server), question_(question), mark_(mark), text_(text), slot_(slot) {}

  // True when stored (or, locally, when the learner chose to store nothing).
  bool run();
  // The server's reply.
  const std::string& told() const { return told_; }

private:
  bool refuse(const std::string& shown, Icon icon, const std::string& told);
  bool serverRequestFits() const;
  // Asks for another location; an empty answer means no answers are stored.
  void askForLocation(const std::string& proposed, const std::string& reason);
  // After a failed open: true to try again, false when the save has ended
  // unstored.
  bool afterFailedOpen(const Error& error);
  void resetRetries();
  bool appendTo(BinaryFile& file);
  void takeSlot(int slot);

  QFile& test_;
  bool server_;
  int question_;
  int mark_;
  const std::string& text_;
  int slot_;
  std::string path_;
  std::string told_;
  int triesLeft_ = 0;
  std::int64_t backoff_ = 0;
};

bool FileSave::refuse(const std::string& shown, Icon icon, const std::string& told) {
  if (server_)
    told_ = told;
  else
    msgBox(shown, Buttons::Ok, icon);
  return false;
}

// What a peer sends is checked against the test before the file is touched:
// a slot that cannot exist, a screen the test does not have, a mark its
// screen cannot give or a text no record can hold would put a record into the
// file that every reader trips over.
bool FileSave::serverRequestFits() const {
  if (slot_ < 0 || slot_ > 32767)
    return false;
  if (question_ < 0 || question_ > test_.Nodes.Count())
    return false;
  if (question_ == 0) {
    if (mark_ != 0)
      return false;
  } else {
    const auto& node = test_.Nodes.Item(question_);
    const int best = node->BestAnswerValue();
    const int worst = node->WorstAnswerValue();
    if (mark_ < std::min(best, worst) || mark_ > std::max(best, worst))
      return false;
  }
  return text_.size() <= kMaxAnswerText;
}

void FileSave::askForLocation(const std::string& proposed, const std::string& reason) {
  const std::string chosen = getNewAns(proposed, reason);
  test_.answerState().answerPathOverride = chosen;
  if (chosen.empty())
    test_.setDontAnswer(true);
}

void FileSave::resetRetries() {
  triesLeft_ = startup().NetRetries;
  backoff_ = startup().NetBackoff;
}

bool FileSave::afterFailedOpen(const Error& error) {
  --triesLeft_;
  if (triesLeft_ > 0) {
    if (question_ == 0 && !server_ && gLogonWait)
      gLogonWait();
    changePointer(PointerShape::NoDrop);
    waitBackoff(backoff_);
    backoff_ = grownBackoff(backoff_);
    return true;
  }
  if (question_ != 0) {
    if (server_) {
      told_ = "Answer file unavailable (" + number(error) + ") " + error.description();
      return false;
    }
    if (msgBox("Answer file unavailable (" + number(error) + ")\r" + path_ + "\r" +
                   error.description() + "\rKeep trying?",
               Buttons::YesNo, Icon::Question, "Answer file inaccessible") != Answer::Yes)
      return false;
    resetRetries();
    return true;
  }
  if (server_) {
    told_ = "Critical error saving answer. Permission denied? (" + number(error) + ").";
    return false;
  }
  if (msgBox("Cannot access answer file (" + number(error) + ")\r" + error.description() +
                 "\rKeep trying?",
             Buttons::RetryCancel, Icon::Question, "Trouble saving answers") == Answer::Retry) {
    resetRetries();
    return true;
  }
  const std::string home = learnerHomeFolder();
  askForLocation(home + "/" + answerFileName(path_),
                 "There was an error (" + number(error) + ", " + error.description() +
                     ") accessing the answer location " + path_ +
                     ". You could try saving your answers in your home folder " + home + ".");
  return true;
}

void FileSave::takeSlot(int slot) {
  slot_ = slot;
  if (!server_)
    test_.answerState().attemptSlot = std::int16_t(slot);
}

bool FileSave::appendTo(BinaryFile& file) {
  // Only the header is read, however long the file has grown.
  file.setReadAhead(4096);
  const std::int64_t length = file.length();
  if (length > 0) {
    AnswerFileHeader header;
    readAnswerFileIdentifiers(file, header);
    if (header.jUIDCreated != test_.jUIDCreated() || header.jUIDModified != test_.jUIDModified() ||
        header.jUIDPublished != test_.jUIDPublished()) {
      file.close();
      return refuse("The answer file and question file are\rout of sync. Cannot save answers.",
                    Icon::Critical,
                    "The answer file and question file are out of sync. Cannot save answers.");
    }
    readAnswerFileTexts(file, header);
    std::string& map = header.SlotMap;
    if (server_ && slot_ != 0 &&
        (std::size_t(slot_) > map.size() || map[std::size_t(slot_ - 1)] != kSlotInUse)) {
      file.close();
      told_ = kInvalidAnswerRequest;
      return false;
    }
    if (slot_ == 0) {
      const std::size_t free = map.find(kSlotFree);
      if (free == std::string::npos) {
        file.close();
        const std::string most = std::to_string(test_.MaxAnswers());
        return refuse("The maximum number of students (" + most +
                          ")\rare already answering this question file.\r"
                          "Speak to your system administrator.",
                      Icon::Critical,
                      "The maximum number of students (" + most +
                          ")are already answering this question file.");
      }
      map[free] = kSlotInUse;
      file.seek(header.slotMapPosition);
      file.write(map);
      takeSlot(int(free) + 1);
    }
  } else {
    if (slot_ != 0) {
      file.close();
      return refuse("Critical error saving answer. Answer\rfile has disappeared or been emptied.",
                    Icon::Critical,
                    "Critical error saving answer. Answer file has disappeared or been emptied.");
    }
    writeAnswerFileHeader(file, newAnswerFileHeader(test_));
    takeSlot(1);
  }
  AnswerRecord record;
  record.attempt = std::int16_t(slot_);
  record.question = std::int16_t(question_);
  record.mark = std::int16_t(mark_);
  record.date = clock().now().toDateNumber();
  record.text = text_;
  file.seek(file.length());
  writeAnswerRecord(file, record);
  file.close();
  if (server_)
    told_ = slotReply(slot_);
  return true;
}

bool FileSave::run() {
  if (server_ && !serverRequestFits()) {
    told_ = kInvalidAnswerRequest;
    return false;
  }
  auto& state = test_.answerState();
  try {
    const std::string folder = answerFolderSwitch();
    const auto path = answerFilePath(test_.FileName(), folder);
    if (!path) {
      if (!folder.empty())
        return refuse(kOverrideRefused, Icon::Critical, kOverrideRefused);
      path_ = test_.FileName();
      throw Error(err::BadFileName, errorDescription(err::BadFileName));
    }
    path_ = *path;
    if (text_.size() > kMaxAnswerText)
      encodeAnswerRecord(AnswerRecord{0, 0, 0, 0, text_}); // throws: the learner is told why
    if (state.answerPathOverride.empty() && isInTemporaryFolder(path_)) {
      if (server_)
        return refuse({}, Icon::None, kTemporaryReason);
      askForLocation(path_, kTemporaryReason);
    }
    resetRetries();
    for (;;) {
      if (test_.DontAnswer()) {
        // The learner chose to go on without storing answers.
        takeSlot(42);
        return true;
      }
      if (!state.answerPathOverride.empty())
        path_ = state.answerPathOverride;
      // A read-only file is told apart from a busy one: the system refuses
      // to open it for writing (or, for the administrator, it has no write
      // permission at all). Asking only then spares every save a look.
      const auto readOnly = [&] {
        if (server_)
          return refuse({}, Icon::None, kReadOnlyReason);
        askForLocation(path_, kReadOnlyReason);
        return true;
      };
      BinaryFile file;
      try {
        file = openAnswerFile(path_, AnswerFileUse::Update);
      } catch (const Error& e) {
        if (isReadOnlyFile(path_) ? readOnly() : afterFailedOpen(e))
          continue;
        return false;
      }
      if ((file.mode() & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        file.close();
        if (readOnly())
          continue;
        return false;
      }
      return appendTo(file);
    }
  } catch (const std::exception& e) {
    const Error error = asError(e);
    if (server_) {
      told_ = "Trouble saving answers (" + number(error) + ")" + error.description();
    } else {
      msgBox("Trouble saving answers (" + number(error) + ")\r" + path_ + "\r" +
             error.description());
    }
    return false;
  }
}

std::string rightAligned(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 5)
    text.insert(0, 5 - text.size(), ' ');
  return text;
}

} // namespace

AnswerLocationChooser setAnswerLocationChooser(AnswerLocationChooser chooser) {
  std::swap(gChooser, chooser);
  return chooser;
}

std::string getNewAns(const std::string& path, const std::string& reason) {
  if (!gChooser) {
    WriteLog("No answer location dialog", 2);
    return {};
  }
  return gChooser(path, reason);
}

LogonWaitHook setLogonWaitHook(LogonWaitHook hook) {
  std::swap(gLogonWait, hook);
  return hook;
}

std::optional<std::string> putAnswerRequest(const std::string& testIdentity, int slot, int question,
                                            int mark, const LocalTime& sent,
                                            const std::string& text) {
  std::string request = "PUT ANSWER " + testIdentity;
  for (const int value : {slot, question, mark}) {
    const std::string field = rightAligned(value);
    if (field.size() != 5)
      return std::nullopt;
    request += field;
  }
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d", sent.hour % 100, sent.minute % 100,
                sent.second % 100);
  request += time;
  request += text;
  return request;
}

std::string slotReply(int slot) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", slot);
  return text;
}

bool isSlotReply(const std::string& reply) {
  return reply.size() == 5 && std::all_of(reply.begin(), reply.end(),
                                          [](unsigned char c) { return std::isdigit(c) != 0; });
}

// --- QFile::SaveAnswer

bool QFile::SaveAnswer(std::int16_t question, std::int16_t mark, const std::string& text) {
  if (DontAnswer()) {
    accessedInError("SaveAnswer");
    return false;
  }
  PointerScope busy(PointerShape::Busy);
  FileSave save(*this, false, question, mark, text, answerState().attemptSlot);
  return save.run();
}

std::string QFile::SaveAnswer(std::int32_t question, std::int32_t mark, const std::string& text,
                              std::int32_t attempt) {
  // The question server must never stop for a window: every learner it
  // serves would wait behind it.
  if (DontAnswer())
    return "SaveAnswer accessed in error";
  PointerScope busy(PointerShape::Busy);
  // The slot belongs to this request alone: the server serves many attempts
  // of one test, and another request may be handled while this one waits.
  FileSave save(*this, true, question, mark, text, attempt);
  save.run();
  return save.told();
}

bool QFile::SaveAnswer(std::int16_t question, std::int16_t mark, const std::string& text,
                       Socket& socket) {
  if (DontAnswer()) {
    accessedInError("SaveAnswer");
    return false;
  }
  PointerScope busy(PointerShape::Busy);
  auto& state = answerState();
  try {
    if (text.size() > kMaxAnswerText)
      encodeAnswerRecord(AnswerRecord{0, 0, 0, 0, text}); // throws: the learner is told why
    // A number wider than its field would shift every later field of the
    // request and the server would store a different answer.
    for (const auto& [name, value] : {std::pair<const char*, int>{"Attempt", state.attemptSlot},
                                      {"Question", question},
                                      {"Mark", mark}}) {
      if (rightAligned(value).size() != 5)
        throw Error(err::Overflow, std::string(name) + " " + std::to_string(value) +
                                       " does not fit in five characters");
    }
    const auto request =
        putAnswerRequest(jUIDs(), state.attemptSlot, question, mark, clock().now(), text);
    if (!request)
      throw Error(err::Overflow, errorDescription(err::Overflow));
    const auto failed = [&](int code) {
      msgBox("Failed to read or write to Internet (" + SocketErrorText(code) + ").");
      return false;
    };
    if (!IPConnect(socket))
      return failed(socket.LastError());
    if (socket.Write(*request, std::int32_t(request->size())) != std::int32_t(request->size()))
      return failed(socket.LastError());
    std::string reply;
    if (!IPRead(socket, reply))
      return failed(socket.LastError());
    if (const int refused = socket.Disconnect(); refused != 0)
      return failed(refused);
    if (!isSlotReply(reply) || std::atoi(reply.c_str()) > 32767) {
      msgBox("There was a problem saving your answer. The server said:\r" + reply, Buttons::Ok,
             Icon::Exclamation);
      return false;
    }
    if (state.attemptSlot == 0)
      state.attemptSlot = std::int16_t(std::atoi(reply.c_str()));
    return true;
  } catch (const std::exception& e) {
    const Error error = asError(e);
    msgBox("Trouble sending answers (" + number(error) + ")\r" + error.description());
    return false;
  }
}

} // namespace qz
