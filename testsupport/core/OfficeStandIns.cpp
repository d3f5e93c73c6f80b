/*
 * Implements the application and document objects for the automation interface, each application
 * bound to one type code ("ACC", "EXL", "WRD", "PPT" or anything else). Every type-specific member
 * first calls need(), which checks alive(), so after a quit every such member throws. Members that
 * change state append a text line to `calls`. Document variables, tags, database properties and
 * the EXL "Response" procedure all read the current document's `values` map through value().
 * StandInOffice registers a creator per class name in the automation registry and unregisters each
 * name when it is destroyed.
 */
#include "testsupport/core/OfficeStandIns.h"
#include "platform/core/Error.h"

namespace qz::test {

namespace {
constexpr int kGone = 462;
constexpr int kNoDocument = 4248;
} // namespace

// --- document

std::string StandInDocument::name() {
  // alive() comes first, so a quit application reports itself gone even when the document is also
  // closed. variable, setVariable, tag and close call name() as their guard, so they all fail the
  // same way on a closed document.
  app_.alive();
  if (closed)
    throw Error(kNoDocument, "This command is not available because no document is open.");
  // For "/tmp/a/q.doc" the result is "q.doc"; a path with no slash is returned whole.
  const std::size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string StandInDocument::variable(const std::string& name) {
  // The type check runs before name(), so on an unsupported type the missing member is reported
  // even when the document is closed.
  app_.need(app_.type_ == "WRD" || app_.type_ == "GEN", "Variables");
  this->name();
  return app_.value(name);
}

void StandInDocument::setVariable(const std::string& name, const std::string& value) {
  app_.need(app_.type_ == "WRD" || app_.type_ == "GEN", "Variables");
  this->name();
  app_.calls.push_back("Variables " + name + " = " + value);
  // value() reads through the application's current document, so a write here is read back only
  // while this document is still the one the application holds.
  values[name] = value;
}

std::string StandInDocument::tag(const std::string& name) {
  app_.need(app_.type_ == "PPT", "Tags");
  this->name();
  return app_.value(name);
}

// The view type is held on the application and shared with activeWindowViewType. These window
// members do not check `closed`.
int StandInDocument::windowViewType() {
  app_.need(app_.type_ == "WRD", "Windows");
  return app_.viewType_;
}

void StandInDocument::setWindowViewType(int type) {
  app_.need(app_.type_ == "WRD", "Windows");
  app_.viewType_ = type;
}

void StandInDocument::setWindowShowHiddenText(bool) {
  app_.need(app_.type_ == "WRD", "Windows");
  if (app_.knobs_.showHiddenTextFails)
    throw Error(4605, "This method or property is not available");
}

void StandInDocument::close(int saveChanges) {
  name();
  // This runs after name(), so a closed document reports the missing document first. When it
  // throws, nothing is recorded and `closed` stays false.
  if (const auto& fails = app_.knobs_.closeFails)
    throw Error(fails->first, fails->second);
  app_.calls.push_back("Close " + std::to_string(saveChanges));
  closed = true;
}

// There is no type check here; a property read fails only as value() does.
std::string StandInDatabase::property(const std::string& name) { return app_.value(name); }

// --- application

void StandInApplication::alive() const {
  if (quit_)
    throw Error(kGone, "The remote server machine does not exist or is unavailable");
}

// Every type-gated member passes through here. alive() runs before the type test, so a quit
// application is reported in preference to a missing member.
void StandInApplication::need(bool has, const std::string& member) const {
  alive();
  if (!has)
    noSuchMember(member);
}

// With no document, or with a name that is not set, this returns an empty string, so callers
// cannot tell an unset value from an empty one.
std::string StandInApplication::value(const std::string& name) {
  alive();
  if (knobs_.readFails)
    throw Error(knobs_.readFails->first, knobs_.readFails->second);
  if (!doc_)
    return {};
  const auto it = doc_->values.find(name);
  return it == doc_->values.end() ? std::string() : it->second;
}

std::string StandInApplication::name() {
  need(type_ != "ACC", "Name");
  return "Stand-in " + type_;
}

std::int32_t StandInApplication::hWndAccessApp() {
  need(type_ == "ACC", "hWndAccessApp");
  return 4242;
}

// This member is not type-gated. The knob defaults to "10.0", and only an empty optional makes it
// throw.
std::string StandInApplication::version() {
  alive();
  if (!knobs_.version)
    throw Error(438, "Object doesn't support this property or method");
  return *knobs_.version;
}

int StandInApplication::modulesCount() {
  need(type_ == "ACC", "Modules");
  if (knobs_.modulesFail)
    throw Error(2467, "The expression refers to an object that is closed or doesn't exist");
  return 0;
}

std::shared_ptr<AutoDatabase> StandInApplication::currentDb() {
  need(type_ == "ACC", "CurrentDB");
  // It throws only when neither a document is open nor the knob is set. The database returned
  // reads the application's current document on every property call, not the document open at this
  // moment.
  if (!doc_ && !knobs_.hasCurrentDatabase)
    throw Error(2467, "There is no current database");
  return std::make_shared<StandInDatabase>(*this);
}

bool StandInApplication::visible() {
  need(type_ != "ACC", "Visible");
  return visible_;
}

void StandInApplication::setVisible(bool visible) {
  need(type_ != "ACC", "Visible");
  calls.push_back(std::string("Visible ") + (visible ? "True" : "False"));
  visible_ = visible;
}

bool StandInApplication::userControl() {
  need(type_ == "ACC", "UserControl");
  return userControl_;
}

void StandInApplication::setUserControl(bool control) {
  need(type_ == "ACC", "UserControl");
  calls.push_back(std::string("UserControl ") + (control ? "True" : "False"));
  userControl_ = control;
}

void StandInApplication::setWindowState(int state) {
  need(type_ != "ACC", "WindowState");
  calls.push_back("WindowState " + std::to_string(state));
  windowState_ = state;
}

void StandInApplication::runCommand(int command) {
  need(type_ == "ACC", "RunCommand");
  calls.push_back("RunCommand " + std::to_string(command));
}

// The document is kept. A second quit throws from alive(), because quit_ is already set.
void StandInApplication::quit(int option) {
  alive();
  calls.push_back("Quit " + std::to_string(option));
  quit_ = true;
}

AutoValue StandInApplication::run(const std::string& procedure,
                                  const std::vector<AutoValue>& args) {
  alive();
  // The line is recorded before the procedure is looked up, so even unknown or failing procedures
  // appear in `calls`. An array argument becomes "[ a b ]" within the line.
  std::string line = "Run " + procedure;
  for (const AutoValue& a : args) {
    if (a.type == AutoValue::Type::Array) {
      line += " [";
      for (const AutoValue& item : a.items)
        line += " " + item.asText();
      line += " ]";
    } else {
      line += " " + a.asText();
    }
  }
  calls.push_back(line);
  // The first argument names the value to read; with no arguments, the name "" is read.
  if (type_ == "EXL" && procedure == "Response")
    return AutoValue::ofText(value(args.empty() ? std::string() : args[0].asText()));
  if (type_ == "ACC" && procedure == "ReadyToClose") {
    if (knobs_.noReadyToClose)
      throw Error(2517, "Cannot find the procedure 'ReadyToClose.'");
    return {};
  }
  // The expected name depends on the type. For a PPT document at "/x/q.ppt" it is
  // "/x/q.ppt!MdlQuenza.Ask", so PPT needs an open document. Types other than WRD and PPT expect
  // plain "Ask".
  const bool ask = (type_ == "WRD" && procedure == "MdlQuenza.Ask") ||
                   (type_ == "PPT" && doc_ && procedure == doc_->path() + "!MdlQuenza.Ask") ||
                   (type_ != "WRD" && type_ != "PPT" && procedure == "Ask");
  if (!ask)
    throw Error(2517, "Cannot find the procedure '" + procedure + "'.");
  if (knobs_.askFails)
    throw Error(knobs_.askFails->first, knobs_.askFails->second);
  // With no document, Ask succeeds without reaching onAsk.
  if (!doc_)
    return {};
  std::string question;
  std::int32_t window = 0;
  if (type_ == "WRD") {
    // operator[] inserts empty "QTN" and "WIN" entries when they are missing. An empty WIN becomes
    // 0, and a non-numeric one makes std::stoi throw.
    question = doc_->values["QTN"];
    window = std::stoi(doc_->values["WIN"].empty() ? "0" : doc_->values["WIN"]);
  } else if (type_ == "PPT") {
    // Any other shape of arguments leaves the question empty and the window 0, yet onAsk still
    // runs.
    if (!args.empty() && args[0].items.size() == 2) {
      question = args[0].items[0].asText();
      window = args[0].items[1].number;
    }
  } else if (args.size() == 2) {
    question = args[0].asText();
    window = args[1].number;
  }
  if (onAsk)
    onAsk(question, window, *doc_);
  return {};
}

// This replaces doc_, so an earlier document stops being current. There is no alive() check here;
// the public callers' need() performs it. For a read-only document the line is, for example,
// "Documents.Open ReadOnly /p".
std::shared_ptr<AutoDocument> StandInApplication::open(const std::string& path,
                                                       const std::string& how) {
  calls.push_back(how + " " + path);
  doc_ = std::make_shared<StandInDocument>(*this, path);
  return doc_;
}

std::shared_ptr<AutoDocument> StandInApplication::openPresentation(const std::string& path,
                                                                   const OpenOptions& o) {
  need(type_ == "PPT", "Presentations");
  return open(path, std::string("Presentations.Open") + (o.readOnly ? " ReadOnly" : ""));
}

std::shared_ptr<AutoDocument> StandInApplication::openDocument(const std::string& path,
                                                               const OpenOptions& o) {
  need(type_ == "WRD" || type_ == "GEN", "Documents");
  return open(path, std::string("Documents.Open") + (o.readOnly ? " ReadOnly" : ""));
}

std::shared_ptr<AutoDocument> StandInApplication::openWorkbook(const std::string& path,
                                                               const OpenOptions& o) {
  need(type_ == "EXL", "Workbooks");
  return open(path, std::string("Workbooks.Open") + (o.readOnly ? " ReadOnly" : ""));
}

void StandInApplication::openCurrentDatabase(const std::string& path) {
  need(type_ == "ACC", "OpenCurrentDatabase");
  // The new document is kept only as doc_; the returned pointer is discarded.
  open(path, "OpenCurrentDatabase");
}

void StandInApplication::closeCurrentDatabase() {
  need(type_ == "ACC", "CloseCurrentDatabase");
  calls.push_back("CloseCurrentDatabase");
  // The document is dropped without being marked closed.
  doc_.reset();
}

int StandInApplication::activeWindowViewType() {
  need(type_ == "WRD", "ActiveWindow");
  return viewType_;
}

void StandInApplication::setActiveWindowViewType(int type) {
  need(type_ == "WRD", "ActiveWindow");
  calls.push_back("ActiveWindow.View.Type " + std::to_string(type));
  viewType_ = type;
}

void StandInApplication::setActiveWindowShowHiddenText(bool) {
  need(type_ == "WRD", "ActiveWindow");
  if (knobs_.showHiddenTextFails)
    throw Error(4605, "This method or property is not available");
}

void StandInApplication::displayDialog(int number, int timeOut) {
  need(type_ == "WRD", "Dialogs");
  calls.push_back("Dialogs " + std::to_string(number) + " Display " + std::to_string(timeOut));
}

// Marking the document closed makes its name() throw. For ACC, doc_ is also dropped, so value()
// returns empty and currentDb throws unless hasCurrentDatabase is set. Other types keep doc_, so
// Ask still reaches onAsk.
void StandInApplication::userClosesDocument() {
  if (doc_)
    doc_->closed = true;
  if (type_ == "ACC")
    doc_.reset();
}

// --- registration

std::string StandInOffice::standardClass(const std::string& type) {
  // "GEN" and any unknown code fall through to "StandIn.Generic".
  if (type == "ACC")
    return "Access.Application";
  if (type == "EXL")
    return "Excel.Application";
  if (type == "WRD")
    return "Word.Application";
  if (type == "PPT")
    return "Powerpoint.Application";
  return "StandIn.Generic";
}

StandInOffice::StandInOffice() = default;

// The creators capture `this`; removing them here keeps the registry from calling into a destroyed
// object.
StandInOffice::~StandInOffice() {
  for (const auto& [progId, entry] : entries_)
    automationRegistry().unregisterClass(progId);
}

void StandInOffice::install(const std::string& type, StandInKnobs knobs,
                            const std::string& progId) {
  const std::string name = progId.empty() ? standardClass(type) : progId;
  // Installing the same name again replaces its type, its knobs and any running instance.
  entries_[name] = Entry{type, knobs, nullptr};
  AutomationClass kind;
  // The entry is looked up at each creation, so a later reinstall takes effect. onAsk is copied
  // when the application is made, so later changes reach only later applications.
  kind.create = [this, name] {
    const Entry& entry = entries_.at(name);
    auto app = std::make_shared<StandInApplication>(entry.type, entry.knobs);
    app->onAsk = onAsk;
    created.push_back(app);
    return AutoApplicationRef(app);
  };
  // This returns the startRunning instance until that instance quits, and nullptr after.
  kind.running = [this, name]() -> AutoApplicationRef {
    const Entry& entry = entries_.at(name);
    if (entry.running && !entry.running->hasQuit())
      return entry.running;
    return nullptr;
  };
  automationRegistry().registerClass(name, std::move(kind));
}

std::shared_ptr<StandInApplication> StandInOffice::startRunning(const std::string& progId) {
  // This takes the class name, not the type code; at() throws std::out_of_range when the name was
  // never installed. The instance is not added to `created`.
  Entry& entry = entries_.at(progId);
  entry.running = std::make_shared<StandInApplication>(entry.type, entry.knobs);
  entry.running->onAsk = onAsk;
  return entry.running;
}

} // namespace qz::test
