/*
 * RAutoDoc keeps a document's bytes with its type code, file type, server class name, refresh flag
 * and a properties text, and runs a question in it through an automation server. doYourStuff
 * starts the server or reuses a live one, writes the bytes to a temporary file under a random
 * name, opens that file and runs the document's Ask macro. listenForAnswer is then polled and
 * reads the document's CTL, ANS, VAL and FEE variables to learn what happened. app_, doc_,
 * tempPath_, attached_ and forceNew_ are shared by these steps: closeServer sets forceNew_, so any
 * later start makes a new instance. Records carry the same fields through binary files and message
 * channels.
 */
#include "model/core/RAutoDoc.h"
#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/ScreenHost.h"
#include "platform/core/Error.h"
#include "platform/core/Problem.h"
#include "platform/core/Random.h"
#include "platform/core/WholeFile.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"

#include "BuildSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

namespace {

// Starting a server gets longer timeouts than a running one; startServer sets the starting pair,
// and it sets the running pair again before each throw it makes and at its end.
constexpr int kStartingRequestPending = 30000;
constexpr int kStartingServerBusy = 30000;
constexpr int kRequestPending = 5000;
constexpr int kServerBusy = 10000;
// Names tried before the temporary name is given up.
constexpr int kNameTries = 100;
// The longest answer an answer record stores.
constexpr std::size_t kMostAnswerBytes = 65535;

// One row per type code: the class asked for when no server is named, and the name used in
// messages. "GEN" has no class, so it can only run with an explicit server_.
struct TypeRow {
  const char* type;
  const char* progId;
  const char* name;
};
constexpr TypeRow kTypes[] = {
    {"ACC", "Access.Application", "Microsoft Access"},
    {"EXL", "Excel.Application", "Microsoft Excel"},
    {"WRD", "Word.Application", "Microsoft Word"},
    {"PPT", "Powerpoint.Application", "Microsoft PowerPoint"},
    {"GEN", "", "Server"},
};

// A linear search over the rows. It returns nullptr for a code not in the table, and callers then
// fall back to "Server" as the name and "" as the class.
const TypeRow* typeRow(const std::string& type) {
  for (const TypeRow& row : kTypes)
    if (type == row.type)
      return &row;
  return nullptr;
}

void setTimeouts(int requestPending, int serverBusy) {
  automationRegistry().setTimeouts(requestPending, serverBusy);
}

// lstat does not follow links, so a dangling link still counts as taken. Name choice and deletion
// both rely on this.
bool fileExistsNoFollow(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The regular file's bytes equal `bytes` (a link or anything else: no).
bool sameBytes(const std::string& path, const std::string& bytes) {
  // O_NOFOLLOW makes the open fail on a link, so a link never compares as the same bytes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st {};
  // Sizes are compared before reading: a 10-byte document against a 12-byte file is false without
  // a read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) != bytes.size()) {
    ::close(fd);
    return false;
  }
  std::string buffer(std::size_t(64 * 1024), '\0');
  std::size_t at = 0;
  bool same = true;
  while (same) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    // The bound test keeps compare within bytes if the file grew after fstat.
    if (at + std::size_t(n) > bytes.size() ||
        bytes.compare(at, std::size_t(n), buffer.data(), std::size_t(n)) != 0)
      same = false;
    at += std::size_t(n);
  }
  ::close(fd);
  // at must reach the full size, which catches a file that shrank after fstat and ended the reads
  // early.
  return same && at == bytes.size();
}

// The document's bytes, refused with 6 when the file holds more than a
// document may.
std::string readDocument(const std::string& path) {
  // A size that cannot be read skips this first test; the bounded read below still enforces the
  // limit.
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) > std::uint64_t(kMostDocumentBytes) && !ec)
    throw Error(err::overflow, errorDescription(err::overflow));
  // Reading at most one byte past the limit catches a file that grew after the size test, without
  // reading all of it.
  std::string bytes = readFileStart(path, std::size_t(kMostDocumentBytes) + 1);
  if (bytes.size() > std::size_t(kMostDocumentBytes))
    throw Error(err::overflow, errorDescription(err::overflow));
  return bytes;
}

} // namespace

// --- life

RAutoDoc::RAutoDoc() {
  // Each new resource gets a fresh jUID with the "AUDOC" prefix and starts out unchanged.
  juid_ = freshJuid("AUDOC");
  debugSay("create automation resource");
  setOwnChanged(false);
}

// The end of life runs from dispose(), where a failure can still be logged;
// the temporary file goes with the private folder at exit in any case.
RAutoDoc::~RAutoDoc() { debugSay("terminate automation resource"); }

// A failure to close the server is logged, not shown, and the temporary file is still deleted
// afterwards.
void RAutoDoc::dispose() {
  try {
    closeServer();
  } catch (const Error& e) {
    writeLog("Error closing automation server (" + std::to_string(e.number()) + ") " +
                 e.description(),
             1);
  }
  deleteTempFileLogging();
}

void RAutoDoc::markChanged() { setOwnChanged(true); }

// --- properties

void RAutoDoc::setDescription(const std::string& description) {
  Resource::setDescription(description);
}

// The server was started for the old choice, so changing the type or class closes it first.
void RAutoDoc::setAutomationType(const std::string& type) { changeServerChoice(type_, type); }

void RAutoDoc::setServer(const std::string& server) { changeServerChoice(server_, server); }

// An equal value returns early: no close and no change flag.
void RAutoDoc::changeServerChoice(std::string& field, const std::string& value) {
  if (value == field)
    return;
  closeServerReporting();
  field = value;
  markChanged();
}

// The extension is part of the temporary name, so the old file is deleted and the path cleared.
void RAutoDoc::setFileType(const std::string& fileType) {
  if (fileType == fileType_)
    return;
  deleteTempFileLogging();
  // The next run makes a new name with the new extension.
  tempPath_.clear();
  fileType_ = fileType;
  markChanged();
}

// The flag decides whether the temporary file is left read-only. The old file is deleted, but its
// path is kept, so the next write reuses the name.
void RAutoDoc::setRefreshing(bool refreshing) {
  if (refreshing == refreshing_)
    return;
  deleteTempFileLogging();
  refreshing_ = refreshing;
  markChanged();
}

void RAutoDoc::setProperties(const std::string& properties) {
  if (properties == properties_)
    return;
  properties_ = properties;
  markChanged();
}

// Properties are written as "{!NAME!value!}". For "{!QUENZAVN!000100020003!}", asking for QUENZAVN
// gives "000100020003". A missing key gives "", and a missing "!}" gives the rest of the text.
std::string RAutoDoc::getProperty(const std::string& name) const {
  const std::string opening = "{!" + name + "!";
  const std::size_t at = properties_.find(opening);
  if (at == std::string::npos)
    return {};
  const std::size_t from = at + opening.size();
  const std::size_t end = properties_.find("!}", from);
  return properties_.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// required must be 12 digits holding four-digit major, minor and revision; anything else is never
// too old. Fields are compared in order: "000200010000" against 2.0.5 gives want {2,1,0} and have
// {2,0,5}, and 0 < 1 at minor makes it too old.
bool RAutoDoc::versionTooOld(const std::string& required, int major, int minor, int revision) {
  if (required.size() != 12)
    return false;
  for (const char c : required)
    if (c < '0' || c > '9')
      return false;
  const int want[3] = {std::stoi(required.substr(0, 4)), std::stoi(required.substr(4, 4)),
                       std::stoi(required.substr(8, 4))};
  const int have[3] = {major, minor, revision};
  for (int i = 0; i < 3; ++i) {
    if (have[i] != want[i])
      return have[i] < want[i];
  }
  return false;
}

// The answer is cached in badVersion_, which readRecord and receiveRecord clear when new
// properties arrive.
bool RAutoDoc::badQuenzaVersion() {
  if (!badVersion_)
    badVersion_ = versionTooOld(getProperty("QUENZAVN"), build::kVersionMajor, build::kVersionMinor,
                                build::kVersionRevision);
  return *badVersion_;
}

std::string RAutoDoc::serverTypeName() const {
  const TypeRow* row = typeRow(type_);
  return row ? row->name : "Server";
}

std::string RAutoDoc::standardProgId() const {
  const TypeRow* row = typeRow(type_);
  return row ? row->progId : "";
}

// A failure deleting the old temporary file is reported as a readin error too, though data_
// already holds the new bytes.
bool RAutoDoc::loadData(const std::string& path) {
  try {
    data_ = readDocument(path);
    markChanged();
    deleteTempFile();
    return true;
  } catch (const Error& e) {
    reportProblem(problem("Error during AutoDoc readin (" + std::to_string(e.number()) + ")\r" +
                              e.description(),
                          Buttons::Ok, Icon::None, {}, e.number()));
    return false;
  }
}

// Unlike loadData, a failure deleting the old temporary file is only logged here.
void RAutoDoc::setData(std::string bytes) {
  data_ = std::move(bytes);
  markChanged();
  deleteTempFileLogging();
}

// The file is replaced whole with owner-only access. A failure is shown to the person and gives
// false.
bool RAutoDoc::saveData(const std::string& path) {
  try {
    replaceWholeFile(path, data_, FileAccess::OwnerOnly);
    return true;
  } catch (const Error& e) {
    reportProblem(problem("Error during AutoDoc saveout (" + std::to_string(e.number()) + ")\r" +
                              e.description(),
                          Buttons::Ok, Icon::None, {}, e.number()));
    return false;
  }
}

// --- the server

void RAutoDoc::createServer(const std::string& progId) {
  // forceNew_ (set by closeServer) skips looking for a running instance. Otherwise a running
  // instance is used, except for ACC when it already has a database open. attached_ records that
  // an instance was used rather than made, so closeServer leaves it running.
  AutomationRegistry& registry = automationRegistry();
  if (forceNew_) {
    app_ = registry.createObject(progId);
    attached_ = false;
    return;
  }
  AutoApplicationRef running = registry.runningObject(progId);
  if (!running) {
    app_ = registry.createObject(progId);
    attached_ = false;
    return;
  }
  if (type_ == "ACC") {
    bool hasDatabase = true;
    // A running instance whose database cannot be read counts as having none and is attached to.
    try {
      hasDatabase = running->currentDb() != nullptr;
    } catch (const Error&) {
      hasDatabase = false;
    }
    if (hasDatabase) {
      app_ = registry.createObject(progId);
      attached_ = false;
      return;
    }
  }
  app_ = running;
  attached_ = true;
}

// The named class server_ is tried first. If it cannot be created, the type's standard class is
// tried; if that fails too, the error says which program must be installed. Errors other than
// kCannotCreateObject are thrown at once.
void RAutoDoc::startServer() {
  setTimeouts(kStartingRequestPending, kStartingServerBusy);
  const TypeRow* row = typeRow(type_);
  const std::string standard = standardProgId();
  auto cannotOpen = [&] {
    setTimeouts(kRequestPending, kServerBusy);
    throw Error(kAutomationError,
                "Could not open automation server " + server_ + (row ? "" : " of unknown type"));
  };
  // Only registered classes are asked for: any other name takes the path of
  // a class that is not there.
  std::string progId = server_.empty() ? standard : server_;
  // usingServer marks the one fallback still open, so the standard class is tried at most once.
  bool usingServer = !server_.empty();
  if (progId.empty())
    cannotOpen();
  for (;;) {
    try {
      createServer(progId);
      break;
    } catch (const Error& e) {
      if (e.number() != kCannotCreateObject) {
        setTimeouts(kRequestPending, kServerBusy);
        app_.reset();
        throw;
      }
      app_.reset();
      if (usingServer) {
        usingServer = false;
        progId = standard;
        if (progId.empty())
          cannotOpen();
        continue;
      }
      setTimeouts(kRequestPending, kServerBusy);
      throw Error(kAutomationError,
                  "Could not open automation server " + server_ + "\r\n" + serverTypeName() +
                      (type_ == "WRD" ? " for Office 97 or later" : "") +
                      " must be installed on this machine for this question to work.");
    }
  }
  // The version probe runs only after a successful create, and before the server is shown.
  if (serverTooOld()) {
    // Not kept: the next start would find it alive and use it after all.
    setTimeouts(kRequestPending, kServerBusy);
    try {
      closeServer();
    } catch (const Error&) {
    }
    throw Error(kAutomationError,
                "The version of " + serverTypeName() + " installed on this machine is too old.");
  }
  // WRD and EXL are made visible, ACC gets user control; every type is then minimised.
  if (type_ == "WRD" || type_ == "EXL")
    app_->setVisible(true);
  else if (type_ == "ACC" && !app_->userControl())
    app_->setUserControl(true);
  minimiseServer();
  setTimeouts(kRequestPending, kServerBusy);
}

// ACC counts as old when its modules cannot be counted. EXL and PPT count as old when their
// version cannot be read; PPT with a readable version passes. EXL must have a major version above
// 7: "8.0" passes, "7.0" fails, and a major that is not digits fails. Other types never fail.
bool RAutoDoc::serverTooOld() {
  if (!app_)
    return true;
  if (type_ == "ACC") {
    try {
      app_->modulesCount();
      return false;
    } catch (const Error&) {
      return true;
    }
  }
  if (type_ == "EXL" || type_ == "PPT") {
    std::string version;
    try {
      version = app_->version();
    } catch (const Error&) {
      return true;
    }
    if (type_ == "PPT")
      return false;
    // The major version is the text before the first dot, or the whole version when there is none;
    // six digits at most keeps stoi from overflowing.
    const std::string major = version.substr(0, version.find('.'));
    if (major.empty() || major.size() > 6 ||
        major.find_first_not_of("0123456789") != std::string::npos)
      return true;
    return std::stoi(major) <= 7;
  }
  return false;
}

// A cheap property read shows whether the server still answers. Any Error means it is gone.
bool RAutoDoc::serverAlive() {
  if (!app_)
    return false;
  try {
    if (type_ == "ACC")
      app_->hWndAccessApp();
    else
      app_->name();
    return true;
  } catch (const Error&) {
    return false;
  }
}

// ACC has no doc_; there, an open document means a current database.
bool RAutoDoc::documentOpen() {
  try {
    if (type_ == "ACC")
      return app_ && app_->currentDb() != nullptr;
    if (!doc_)
      return false;
    doc_->name();
    return true;
  } catch (const Error&) {
    return false;
  }
}

// Failures of ACC's command are ignored; window-state failures of other types reach the caller.
void RAutoDoc::minimiseServer() {
  if (!app_)
    return;
  if (type_ == "ACC") {
    try {
      app_->runCommand(11);
    } catch (const Error&) {
    }
  } else if (type_ == "EXL") {
    app_->setWindowState(-4140);
  } else {
    app_->setWindowState(2);
  }
}

// When the screen's host has expired, the unshown host stands in.
std::shared_ptr<ScreenHost> RAutoDoc::host() const {
  if (auto host = host_.lock())
    return host;
  return unshownHost();
}

// Minimising failures are ignored, so the stage always comes back to the front.
void RAutoDoc::minimiseServerAndReturn() {
  try {
    minimiseServer();
  } catch (const Error&) {
  }
  host()->bringStageToFront();
}

// doc_ is released first. A dead server is simply dropped.
void RAutoDoc::closeServer() {
  doc_.reset();
  if (!serverAlive()) {
    app_.reset();
    return;
  }
  try {
    if (type_ == "ACC")
      app_->runCommand(11);
    else
      minimiseServer();
  } catch (const Error&) {
  }
  // app_ is emptied before quit is called, so a failing quit still leaves no server held.
  AutoApplicationRef app = std::move(app_);
  app_.reset();
  // Any later start makes a new instance instead of finding one left running.
  forceNew_ = true;
  // Only an instance this resource created is told to quit; an attached one stays open for its
  // user.
  if (!attached_)
    app->quit(type_ == "ACC" ? 2 : -1);
  attached_ = false;
}

// Same as closeServer, but a failure is shown as a box instead of thrown.
void RAutoDoc::closeServerReporting() {
  try {
    closeServer();
  } catch (const Error& e) {
    reportProblem(problem("Error closing automation server (" + std::to_string(e.number()) +
                              ") \r\n" + e.description(),
                          Buttons::Ok, Icon::Exclamation, {}, e.number()));
  }
}

// --- the temporary file

bool RAutoDoc::validFileType(const std::string& fileType) {
  // Only 1 to 8 letters, digits, '$' or '_' are allowed, so no dot, separator or "..": "docx"
  // passes and "../x" fails.
  if (fileType.empty() || fileType.size() > 8)
    return false;
  for (const char c : fileType) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '$' || c == '_';
    if (!ok)
      return false;
  }
  return true;
}

// The first call picks 'R' for a learner or 'P' otherwise, plus 7 random capitals, plus the file
// type, in the automation temp folder. It tries up to kNameTries names with exclusive creation.
// Later calls reuse tempPath_.
void RAutoDoc::writeTempOnce() {
  if (tempPath_.empty()) {
    const std::string folder = automationTempFolder();
    const char first = host()->forLearner() ? 'R' : 'P';
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
      std::string name(1, first);
      for (int i = 0; i < 7; ++i) {
        // Clamping keeps the letter within A..Z even if next() returns 1.0.
        int k = int(randomSource().next() * 26);
        name += char('A' + std::min(std::max(k, 0), 25));
      }
      const std::string path = folder + name + "." + fileType_;
      try {
        createExclusive(path, data_);
      } catch (const Error& e) {
        // A name counts as taken when the error says so or when something now exists under it; any
        // other error ends the search.
        if (e.number() == err::fileAlreadyExists || fileExistsNoFollow(path))
          continue;
        throw;
      }
      tempPath_ = path;
      // Unless refreshing, the file is made read-only for its owner.
      if (!refreshing_)
        ::chmod(path.c_str(), 0400);
      return;
    }
    throw Error(err::fileAlreadyExists, "Could not find a free name for the temporary file");
  }
  if (fileExistsNoFollow(tempPath_)) {
    // Reused only when it still holds the document: learners could edit it.
    if (!refreshing_ && sameBytes(tempPath_, data_))
      return;
    ::chmod(tempPath_.c_str(), 0600);
    // A stale or edited file is made writable, removed, and made again under the same name.
    if (::unlink(tempPath_.c_str()) != 0)
      throw errorFromErrno(errno, tempPath_);
  }
  createExclusive(tempPath_, data_);
  if (!refreshing_)
    ::chmod(tempPath_.c_str(), 0400);
}

namespace {

// Retry writes again; Abort and Ignore give the failure up.
Ask writeAgainAsk(const Error& e) {
  Problem box =
      problem("Error writing temporary file for automation question:\r\n" + e.description(),
              Buttons::AbortRetryIgnore, Icon::Critical, {}, e.number());
  box.box.defaultButton = 2;
  // Only Retry asks writeTempFile to try again.
  return {std::move(box), [](Answer answer) { return AskOutcome{answer == Answer::Retry, {}}; }};
}

} // namespace

// Each failure is offered again through ask. With no asker, or when the person gives up, the error
// is rethrown.
void RAutoDoc::writeTempFile(const Asker& ask) {
  // The file type comes with the document: no second try can mend it, so it
  // is refused before the box that offers one.
  if (!validFileType(fileType_))
    throw Error(err::badFileName, "Invalid File Type");
  for (;;) {
    try {
      writeTempOnce();
      return;
    } catch (const Error& e) {
      // For ACC, a permission error becomes a message asking the person to close the database and
      // try again.
      if (e.number() == err::permissionDenied && type_ == "ACC")
        throw Error(kAutomationError,
                    "Quenza could not close the database file in Access. Please switch to Access "
                    "and close the database, then try again.");
      if (ask && ask(writeAgainAsk(e)))
        continue;
      throw;
    }
  }
}

void RAutoDoc::deleteTempFileLogging() {
  try {
    deleteTempFile();
  } catch (const Error& e) {
    writeLog(
        "Error deleting temporary file (" + std::to_string(e.number()) + ") " + e.description(), 1);
  }
}

// An empty path or a missing file means nothing to do. Owner write access is restored before the
// file is unlinked.
void RAutoDoc::deleteTempFile() {
  if (tempPath_.empty() || !fileExistsNoFollow(tempPath_))
    return;
  ::chmod(tempPath_.c_str(), 0600);
  if (::unlink(tempPath_.c_str()) != 0)
    throw errorFromErrno(errno, tempPath_);
}

// --- the document

void RAutoDoc::openDocument() {
  // Any open document is closed first. Every typed open is read-only.
  if (documentOpen())
    closeDocument();
  if (type_ == "PPT") {
    if (!app_->visible())
      app_->setVisible(true);
    OpenOptions o;
    o.readOnly = true;
    doc_ = app_->openPresentation(tempPath_, o);
  } else if (type_ == "WRD") {
    if (!app_->visible())
      app_->setVisible(true);
    try {
      // The view-type and hidden-text steps are best effort; only error 4605 leads to the dialog
      // call.
      if (app_->activeWindowViewType() == 4)
        app_->setActiveWindowViewType(1);
    } catch (const Error&) {
    }
    try {
      app_->setActiveWindowShowHiddenText(true);
      app_->setActiveWindowShowHiddenText(false);
    } catch (const Error& e) {
      if (e.number() == 4605) {
        try {
          app_->displayDialog(112, 1);
        } catch (const Error&) {
        }
      }
    }
    OpenOptions o;
    o.confirmConversions = false;
    o.format = 0;
    o.readOnly = true;
    o.addToRecentFiles = false;
    doc_ = app_->openDocument(tempPath_, o);
  } else if (type_ == "EXL") {
    if (!app_->visible())
      app_->setVisible(true);
    OpenOptions o;
    o.updateLinks = 0;
    o.readOnly = true;
    doc_ = app_->openWorkbook(tempPath_, o);
  } else if (type_ == "ACC") {
    // ACC opens the file as its current database and leaves doc_ unchanged.
    app_->openCurrentDatabase(tempPath_);
  } else {
    doc_ = app_->openDocument(tempPath_, OpenOptions{});
  }
}

// Throws 91 when no server is held, or when no document is held for a type other than ACC. Any
// later failure closes the whole server and rethrows.
void RAutoDoc::closeDocument() {
  // Nothing held is what a late-bound call on an empty object meets.
  const auto need = [](bool held) {
    if (!held)
      throw Error(91, "Object variable or With block variable not set");
  };
  need(app_ != nullptr);
  if (type_ != "ACC")
    need(doc_ != nullptr);
  try {
    if (type_ == "ACC") {
      // The document's ReadyToClose macro must run first. If it fails, the server is closed
      // instead of just the database.
      bool ready = true;
      try {
        app_->setHost(host());
        app_->run("ReadyToClose", {});
      } catch (const Error&) {
        ready = false;
      }
      if (!ready)
        closeServer();
      else
        app_->closeCurrentDatabase();
    } else if (type_ == "WRD") {
      try {
        if (doc_->windowViewType() == 4)
          doc_->setWindowViewType(1);
      } catch (const Error&) {
      }
      try {
        doc_->setWindowShowHiddenText(true);
        doc_->setWindowShowHiddenText(false);
      } catch (const Error& e) {
        // Only error 4605 is met with the dialog; any other goes to the outer handler.
        if (e.number() != 4605)
          throw;
        app_->displayDialog(112, 1);
      }
      doc_->close(0);
      doc_.reset();
    } else if (type_ == "EXL") {
      doc_->close(0);
      doc_.reset();
    } else {
      if (doc_)
        doc_->close(-1);
      doc_.reset();
    }
  } catch (const Error&) {
    try {
      closeServer();
    } catch (const Error&) {
    }
    throw;
  }
}

// Every exception is swallowed, including ones that are not Error.
void RAutoDoc::closeDocumentQuietly() {
  try {
    closeDocument();
  } catch (...) {
  }
}

// The question and the stage window number go to the Ask macro. WRD passes them as document
// variables QTN and WIN. PPT names the macro through the temporary file's path and passes one
// array. Other types pass two arguments.
void RAutoDoc::runAskMacro(const std::string& question) {
  const std::int32_t window = host()->stageWindowNumber();
  // The document signals, waits and asks through the windows of the screen
  // it runs for.
  app_->setHost(host());
  if (type_ == "WRD") {
    doc_->setVariable("QTN", question);
    doc_->setVariable("WIN", std::to_string(window));
    app_->run("MdlQuenza.Ask", {});
  } else if (type_ == "PPT") {
    app_->run(tempPath_ + "!MdlQuenza.Ask",
              {AutoValue::ofArray({AutoValue::ofText(question), AutoValue::ofNumber(window)})});
  } else {
    app_->run("Ask", {AutoValue::ofText(question), AutoValue::ofNumber(window)});
  }
}

// --- the run operations

std::string RAutoDoc::problemText(int number, const std::string& text) const {
  // Number 5 and "bad" give "(5) bad", with line breaks made to suit the type.
  return fixLineBreaks("(" + std::to_string(number) + ") " + text);
}

// Returns "" on success. Otherwise it returns the error text, closes the document quietly,
// minimises the server and brings the stage forward. A live server is reused from question to
// question.
std::string RAutoDoc::doYourStuff(const std::string& question, const Asker& ask) {
  try {
    if (!serverAlive())
      startServer();
    writeTempFile(ask);
    openDocument();
    runAskMacro(question);
    return {};
  } catch (const Error& e) {
    const std::string text = problemText(e.number(), e.description());
    closeDocumentQuietly();
    minimiseServerAndReturn();
    return text;
  }
}

// A failure closing the old document is returned, and the question is then not run again.
std::string RAutoDoc::restart(const std::string& question, const Asker& ask) {
  try {
    if (serverAlive() && documentOpen())
      closeDocument();
  } catch (const Error& e) {
    const std::string text = problemText(e.number(), e.description());
    minimiseServerAndReturn();
    return text;
  }
  return doYourStuff(question, ask);
}

// Closes any open document and minimises a live server. "" means done.
std::string RAutoDoc::cancelQuestion() {
  try {
    if (serverAlive()) {
      if (documentOpen())
        closeDocument();
      minimiseServer();
    }
    return {};
  } catch (const Error& e) {
    const std::string text = problemText(e.number(), e.description());
    minimiseServerAndReturn();
    return text;
  }
}

// ACC reads a database property and WRD a document variable; for these two a failure gives "". EXL
// runs its "Response" macro and PPT reads a tag; their failures reach the caller.
std::string RAutoDoc::docVariable(const std::string& name) {
  if (type_ == "ACC") {
    try {
      auto db = app_->currentDb();
      return db ? db->property(name) : std::string();
    } catch (const Error&) {
      return {};
    }
  }
  if (type_ == "WRD") {
    try {
      return doc_->variable(name);
    } catch (const Error&) {
      return {};
    }
  }
  if (type_ == "EXL")
    return app_->run("Response", {AutoValue::ofText(name)}).asText();
  if (type_ == "PPT")
    return doc_->tag(name);
  return doc_->variable(name);
}

namespace {
// A whole 16-bit number, optionally signed, with blanks around it.
std::optional<std::int16_t> wholeInt16(const std::string& text) {
  // Only spaces are trimmed. At most 6 digits after the sign, so stol cannot overflow: " -12 "
  // gives -12, while "40000", "+" and "" give nothing.
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos)
    return std::nullopt;
  const std::size_t to = text.find_last_not_of(' ');
  std::string t = text.substr(from, to - from + 1);
  std::size_t i = 0;
  if (t[0] == '-' || t[0] == '+')
    i = 1;
  if (i == t.size() || t.size() - i > 6 ||
      t.find_first_not_of("0123456789", i) != std::string::npos)
    return std::nullopt;
  const long v = std::stol(t);
  if (v < -32768 || v > 32767)
    return std::nullopt;
  return std::int16_t(v);
}

// The text from position from on, or "" when the text is no longer than that.
std::string fivePast(const std::string& text, std::size_t from) {
  return text.size() > from ? text.substr(from) : std::string();
}
} // namespace

// Called repeatedly while the question runs. An empty CTL means no answer yet (Nothing). CAN and
// RST leave both the document and the server open.
ListenCode RAutoDoc::listenForAnswer(std::string& answer, std::int16_t& score,
                                     std::string& feedback) {
  if (!serverAlive()) {
    minimiseServerAndReturn();
    feedback = "Error in automation: Server has been closed";
    return ListenCode::Error;
  }
  if (!documentOpen()) {
    minimiseServerAndReturn();
    feedback = "Error in automation: Document has been closed";
    return ListenCode::Error;
  }
  // After a bad answer or a document error, the document and the server are both closed, so the
  // next run starts a new instance.
  auto closeBoth = [&] {
    closeDocumentQuietly();
    try {
      closeServer();
    } catch (const Error&) {
    }
  };
  try {
    const std::string ctl = docVariable("CTL");
    if (ctl.empty())
      return ListenCode::Nothing;
    if (ctl == "CAN")
      return ListenCode::Cancelled;
    if (ctl == "RST")
      return ListenCode::Restart;
    // FEE, ANS and VAL are read in that order. A missing answer or score, or an answer longer than
    // kMostAnswerBytes, is an error that replaces the feedback.
    if (ctl == "ANS") {
      feedback = fixLineBreaks(docVariable("FEE"));
      answer = docVariable("ANS");
      if (answer.empty()) {
        feedback = "Error: Automation question did not return an answer";
        closeBoth();
        return ListenCode::Error;
      }
      if (answer.size() > kMostAnswerBytes) {
        answer.clear();
        feedback = "Error: Automation question returned an answer too long to store";
        closeBoth();
        return ListenCode::Error;
      }
      const auto value = wholeInt16(docVariable("VAL"));
      if (!value) {
        feedback = "Error: Automation question did not return a score";
        closeBoth();
        return ListenCode::Error;
      }
      score = *value;
      // After a good answer, only the document is closed; the server stays for the next question.
      closeDocument();
      minimiseServer();
      return ListenCode::Answered;
    }
    // The code is the five characters after the four-character prefix: "ERR:VBERR:Overflow" gives
    // "VBERR", and its detail, taken from position 10, is "Overflow".
    const std::string code = ctl.size() >= 9 ? ctl.substr(4, 5) : fivePast(ctl, 4);
    // An "ER2:" message is fatal to the question (Fatal), not just an error.
    if (ctl.rfind("ER2:", 0) == 0) {
      if (code == "BADQN")
        feedback = "Automation resource does not recognise this question, skipping";
      else if (code == "BADWN")
        feedback = "Automation resource improperly started, skipping";
      else
        feedback = "Unknown fatal error from Automation document: " + fivePast(ctl, 4);
      feedback = fixLineBreaks(feedback);
      closeBoth();
      return ListenCode::Fatal;
    }
    if (ctl.rfind("ERR:", 0) == 0) {
      if (code == "FGTQN")
        feedback = "The document code was reset, and so was unable to process your answer.";
      else if (code == "VBERR")
        feedback = "There was an error processing this question: " + fivePast(ctl, 10);
      else
        feedback = "Unknown error from Automation document: " + fivePast(ctl, 4);
    } else {
      feedback = "Unknown message from Automation document: " + ctl;
    }
    feedback = fixLineBreaks(feedback);
    closeBoth();
    return ListenCode::Error;
  } catch (const Error& e) {
    feedback = fixLineBreaks("Error in automation: (" + std::to_string(e.number()) + ") \r\n" +
                             e.description());
    closeDocumentQuietly();
    minimiseServerAndReturn();
    return ListenCode::Error;
  }
}

// For EXL and WRD, a lone \n becomes \r\n: "a\nb\r\nc" gives "a\r\nb\r\nc". For ACC, each '@'
// becomes \r\n and "@@" gives only one: "x@@y" gives "x\r\ny". Other types are unchanged.
std::string RAutoDoc::fixLineBreaks(const std::string& text) const {
  std::string out;
  if (type_ == "EXL" || type_ == "WRD") {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
        out += "\r\n";
      else
        out += text[i];
    }
    return out;
  }
  if (type_ == "ACC") {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '@') {
        out += "\r\n";
        if (i + 1 < text.size() && text[i + 1] == '@')
          ++i;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  return text;
}

// --- records

namespace {
// A socket's length message: digits only, within a question file's limit.
bool documentLength(const std::string& message, std::int64_t& length) {
  // Spaces are trimmed, and at most 10 digits are allowed, so stoll cannot overflow. The length
  // must also be within kMostDocumentBytes.
  const std::size_t from = message.find_first_not_of(' ');
  if (from == std::string::npos)
    return false;
  const std::size_t to = message.find_last_not_of(' ');
  const std::string digits = message.substr(from, to - from + 1);
  if (digits.empty() || digits.size() > 10 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  length = std::stoll(digits);
  return length <= kMostDocumentBytes;
}
} // namespace

// After the head come type, file type, server, flag, length, bytes and properties, the order
// readRecord reads them.
bool RAutoDoc::writeRecord(BinaryFile& file) {
  putRecordHead(file, "AUDOC");
  putString(file, type_);
  putString(file, fileType_);
  putString(file, server_);
  putBool(file, refreshing_);
  putInt32(file, dataLen());
  file.write(data_);
  putString(file, properties_);
  setOwnChanged(false);
  return true;
}

// Every field is read into a local first, so a corrupt length leaves the resource as it was. The
// length is checked against the limit and the bytes left before anything is allocated.
bool RAutoDoc::readRecord(BinaryFile& file) {
  std::string description = getString(file);
  std::string juid = getFixed(file, kJuidLength);
  std::string type = getString(file);
  std::string fileType = getString(file);
  std::string server = getString(file);
  const bool refreshing = getBool(file);
  const std::int32_t length = getInt32(file);
  if (length < 0 || std::int64_t(length) > kMostDocumentBytes)
    throw corruptFile("Document too long");
  if (std::int64_t(length) > file.remaining())
    throw corruptFile("Unexpected end of file");
  std::string data = file.readBytes(std::size_t(length));
  std::string properties = getString(file);
  takeRecordHead(description, std::move(juid));
  type_ = std::move(type);
  fileType_ = std::move(fileType);
  server_ = std::move(server);
  refreshing_ = refreshing;
  data_ = std::move(data);
  properties_ = std::move(properties);
  badVersion_.reset();
  setOwnChanged(false);
  return true;
}

// Stops at the first failed send. The document goes as a long text.
bool RAutoDoc::sendRecord(MessageChannel& channel) {
  if (!channel.send("AUDOC") || !channel.send(description()) || !channel.send(juid_) ||
      !channel.send(type_) || !channel.send(fileType_) || !channel.send(server_) ||
      !sendBool(channel, refreshing_) || !sendLongText(channel, LongText::fromText(data_)) ||
      !channel.send(properties_))
    return false;
  writeLog("Sent automation document " + description(), 1);
  setOwnChanged(false);
  return true;
}

// Every field arrives before any is stored, so a failed receive leaves the resource unchanged.
bool RAutoDoc::receiveRecord(MessageChannel& channel) {
  std::string description, juid, type, fileType, server, lengthText, properties;
  bool refreshing = false;
  if (!channel.receive(description) || !channel.receive(juid) || !channel.receive(type) ||
      !channel.receive(fileType) || !channel.receive(server) || !receiveBool(channel, refreshing) ||
      !channel.receive(lengthText))
    return false;
  std::int64_t length = 0;
  if (!documentLength(lengthText, length))
    return false;
  std::string data;
  // At most 1 MiB is reserved, so a claimed length does not allocate the whole size up front.
  data.reserve(std::size_t(std::min<std::int64_t>(length, 1 << 20)));
  // The body comes as whole chunks of kLongTextChunk bytes and then a message with the rest. A
  // length of two chunks and a bit arrives as two full messages and one short one; an exact
  // multiple ends with an empty message.
  const std::int64_t chunks = length / kLongTextChunk;
  std::string message;
  for (std::int64_t i = 0; i < chunks; ++i) {
    if (!channel.receive(message) || message.size() != std::size_t(kLongTextChunk))
      return false;
    data += message;
  }
  if (!channel.receive(message) || std::int64_t(message.size()) != length % kLongTextChunk)
    return false;
  data += message;
  if (!channel.receive(properties))
    return false;
  // A jUID of the wrong length is padded with blanks or cut to kJuidLength.
  if (juid.size() != kJuidLength)
    juid.resize(kJuidLength, ' ');
  takeRecordHead(description, std::move(juid));
  type_ = std::move(type);
  fileType_ = std::move(fileType);
  server_ = std::move(server);
  refreshing_ = refreshing;
  data_ = std::move(data);
  properties_ = std::move(properties);
  badVersion_.reset();
  debugSay(Resource::description());
  setOwnChanged(false);
  return true;
}

} // namespace qz
