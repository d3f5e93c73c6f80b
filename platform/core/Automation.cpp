/*
 * Gives every automation object a base that fails each member with error 438 naming that member,
 * so a registered class overrides only the members it has. The registry maps lower-cased class
 * names to factory functions: createObject calls a class's create function and fails with 429 when
 * there is none or it yields nothing, while runningObject asks the class's running function.
 * Time-out settings are kept both as the current value and as a history of every call.
 */
#include "platform/core/Automation.h"
#include "platform/core/Error.h"

#include <algorithm>
#include <cctype>

namespace qz {

AutoValue AutoValue::ofText(std::string t) {
  AutoValue v;
  v.type = Type::Text;
  v.text = std::move(t);
  return v;
}

AutoValue AutoValue::ofNumber(std::int32_t n) {
  AutoValue v;
  v.type = Type::Number;
  v.number = n;
  return v;
}

AutoValue AutoValue::ofArray(std::vector<AutoValue> values) {
  AutoValue v;
  v.type = Type::Array;
  v.items = std::move(values);
  return v;
}

// Empty and Array have no text form and give an empty string; a number prints in plain decimal, so
// -5 gives "-5".
std::string AutoValue::asText() const {
  switch (type) {
  case Type::Text:
    return text;
  case Type::Number:
    return std::to_string(number);
  default:
    return {};
  }
}

// Declared noreturn, which lets the bodies below end at this call without returning a value.
void noSuchMember(const std::string& member) {
  throw Error(kNoSuchMember, "Object doesn't support this property or method (" + member + ")");
}

AutoDocument::~AutoDocument() = default;
std::string AutoDocument::name() { noSuchMember("Name"); }
std::string AutoDocument::variable(const std::string&) { noSuchMember("Variables"); }
void AutoDocument::setVariable(const std::string&, const std::string&) {
  noSuchMember("Variables");
}
std::string AutoDocument::tag(const std::string&) { noSuchMember("Tags"); }
int AutoDocument::windowViewType() { noSuchMember("Windows"); }
void AutoDocument::setWindowViewType(int) { noSuchMember("Windows"); }
void AutoDocument::setWindowShowHiddenText(bool) { noSuchMember("Windows"); }
void AutoDocument::close(int) { noSuchMember("Close"); }

AutoDatabase::~AutoDatabase() = default;
std::string AutoDatabase::property(const std::string&) { noSuchMember("Properties"); }

AutoApplication::~AutoApplication() = default;
std::string AutoApplication::name() { noSuchMember("Name"); }
std::int32_t AutoApplication::hWndAccessApp() { noSuchMember("hWndAccessApp"); }
std::string AutoApplication::version() { noSuchMember("Version"); }
int AutoApplication::modulesCount() { noSuchMember("Modules"); }
std::shared_ptr<AutoDatabase> AutoApplication::currentDb() { noSuchMember("CurrentDB"); }
bool AutoApplication::visible() { noSuchMember("Visible"); }
void AutoApplication::setVisible(bool) { noSuchMember("Visible"); }
bool AutoApplication::userControl() { noSuchMember("UserControl"); }
void AutoApplication::setUserControl(bool) { noSuchMember("UserControl"); }
void AutoApplication::setWindowState(int) { noSuchMember("WindowState"); }
void AutoApplication::runCommand(int) { noSuchMember("RunCommand"); }
// The only base member that does not fail: handing a host to an application that has no use for it
// is allowed and ignored.
void AutoApplication::setHost(std::weak_ptr<AutomationHost>) {}
void AutoApplication::quit(int) { noSuchMember("Quit"); }
AutoValue AutoApplication::run(const std::string&, const std::vector<AutoValue>&) {
  noSuchMember("Run");
}
std::shared_ptr<AutoDocument> AutoApplication::openPresentation(const std::string&,
                                                                const OpenOptions&) {
  noSuchMember("Presentations");
}
std::shared_ptr<AutoDocument> AutoApplication::openDocument(const std::string&,
                                                            const OpenOptions&) {
  noSuchMember("Documents");
}
std::shared_ptr<AutoDocument> AutoApplication::openWorkbook(const std::string&,
                                                            const OpenOptions&) {
  noSuchMember("Workbooks");
}
void AutoApplication::openCurrentDatabase(const std::string&) {
  noSuchMember("OpenCurrentDatabase");
}
void AutoApplication::closeCurrentDatabase() { noSuchMember("CloseCurrentDatabase"); }
int AutoApplication::activeWindowViewType() { noSuchMember("ActiveWindow"); }
void AutoApplication::setActiveWindowViewType(int) { noSuchMember("ActiveWindow"); }
void AutoApplication::setActiveWindowShowHiddenText(bool) { noSuchMember("ActiveWindow"); }
void AutoApplication::displayDialog(int, int) { noSuchMember("Dialogs"); }

std::string AutomationRegistry::key(const std::string& progId) {
  // Lower-cases byte by byte through unsigned char, so "Quenza.Task" and "QUENZA.TASK" share one
  // key.
  std::string k = progId;
  std::transform(k.begin(), k.end(), k.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return k;
}

bool AutomationRegistry::registerClass(const std::string& progId, AutomationClass kind) {
  // Checked before the assignment, which would otherwise create the entry and make had always
  // true.
  const bool had = classes_.count(key(progId)) > 0;
  classes_[key(progId)] = std::move(kind);
  return had;
}

void AutomationRegistry::unregisterClass(const std::string& progId) { classes_.erase(key(progId)); }

bool AutomationRegistry::isRegistered(const std::string& progId) const {
  // An empty name never counts as registered, even if a class was stored under the empty key.
  return !progId.empty() && classes_.count(key(progId)) > 0;
}

AutoApplicationRef AutomationRegistry::createObject(const std::string& progId) {
  // An empty name skips the lookup and is treated as an unknown class.
  const auto it = progId.empty() ? classes_.end() : classes_.find(key(progId));
  if (it == classes_.end() || !it->second.create)
    throw Error(kCannotCreateObject, "ActiveX component can't create object");
  AutoApplicationRef made = it->second.create();
  // A factory that returns nullptr fails in the same way as a missing class.
  if (!made)
    throw Error(kCannotCreateObject, "ActiveX component can't create object");
  return made;
}

AutoApplicationRef AutomationRegistry::runningObject(const std::string& progId) {
  const auto it = progId.empty() ? classes_.end() : classes_.find(key(progId));
  if (it == classes_.end() || !it->second.running)
    return nullptr;
  // Whatever the running function gives, nullptr included, is passed on unchanged.
  return it->second.running();
}

void AutomationRegistry::setTimeouts(int requestPending, int serverBusy) {
  timeouts_ = OleTimeouts{requestPending, serverBusy};
  // Each call is recorded, even one that repeats the current values, so tests can see every
  // setting in order.
  history_.push_back(timeouts_);
}

AutomationRegistry& automationRegistry() {
  // A function-local static: created on the first call and shared by every caller after that.
  static AutomationRegistry registry;
  return registry;
}

} // namespace qz
