#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class AutomationHost;

// The office automation layer: the application and document objects an
// automation document runs in, reached by class name through a registry.
// No office application exists on this system; the programs register their
// own class ("Quenza.Task") and tests register stand-ins under the standard
// names. Every member may fail: it throws qz::Error with a number and text,
// as a late-bound call does. A member an object does not have fails with 438.

inline constexpr int kNoSuchMember = 438;
inline constexpr int kCannotCreateObject = 429;

// A value handed to or returned by Run.
struct AutoValue {
  enum class Type { Empty, Text, Number, Array };
  Type type = Type::Empty;
  std::string text;
  std::int32_t number = 0;
  std::vector<AutoValue> items;

  static AutoValue ofText(std::string t);
  static AutoValue ofNumber(std::int32_t n);
  static AutoValue ofArray(std::vector<AutoValue> values);
  // The value as text (a number in decimal; empty for Empty and Array).
  std::string asText() const;
};

// How a document is opened (the arguments the opening steps name).
struct OpenOptions {
  bool readOnly = false;
  bool confirmConversions = true;
  int format = 0;
  bool addToRecentFiles = true;
  int updateLinks = 0;
};

// An open document: a database, workbook, document or presentation.
class AutoDocument {
public:
  virtual ~AutoDocument();
  virtual std::string name();
  // The document's variable (Variables(name).Value).
  virtual std::string variable(const std::string& name);
  virtual void setVariable(const std::string& name, const std::string& value);
  // The presentation's tag (Tags(name)).
  virtual std::string tag(const std::string& name);
  // The view of the document's first window (Windows(1).View).
  virtual int windowViewType();
  virtual void setWindowViewType(int type);
  virtual void setWindowShowHiddenText(bool show);
  // Close; saveChanges < 0 means the argument is not given.
  virtual void close(int saveChanges);
};

// The current database of a database application (CurrentDB).
class AutoDatabase {
public:
  virtual ~AutoDatabase();
  // Properties(name).Value
  virtual std::string property(const std::string& name);
};

// An application object.
class AutoApplication {
public:
  virtual ~AutoApplication();
  virtual std::string name();
  virtual std::int32_t hWndAccessApp();
  virtual std::string version();
  // Modules.Count: reading it is what matters.
  virtual int modulesCount();
  virtual std::shared_ptr<AutoDatabase> currentDb();
  virtual bool visible();
  virtual void setVisible(bool visible);
  virtual bool userControl();
  virtual void setUserControl(bool control);
  virtual void setWindowState(int state);
  virtual void runCommand(int command);
  // The windows around the screen whose document this application runs (the
  // question gives them before each run). Only this system's own
  // applications use them; an office application has windows of its own.
  virtual void setHost(std::weak_ptr<AutomationHost> host);
  // Quit; option < 0 means the argument is not given.
  virtual void quit(int option);
  // Run(procedure, arguments...)
  virtual AutoValue run(const std::string& procedure, const std::vector<AutoValue>& args);
  // Presentations.Open, Documents.Open, Workbooks.Open
  virtual std::shared_ptr<AutoDocument> openPresentation(const std::string& path,
                                                         const OpenOptions& options);
  virtual std::shared_ptr<AutoDocument> openDocument(const std::string& path,
                                                     const OpenOptions& options);
  virtual std::shared_ptr<AutoDocument> openWorkbook(const std::string& path,
                                                     const OpenOptions& options);
  virtual void openCurrentDatabase(const std::string& path);
  virtual void closeCurrentDatabase();
  // ActiveWindow.View
  virtual int activeWindowViewType();
  virtual void setActiveWindowViewType(int type);
  virtual void setActiveWindowShowHiddenText(bool show);
  // Dialogs(number).Display(timeOut)
  virtual void displayDialog(int number, int timeOut);
};

using AutoApplicationRef = std::shared_ptr<AutoApplication>;

// Fails a member an object does not have (438).
[[noreturn]] void noSuchMember(const std::string& member);

// How a class makes its objects and finds a running one.
struct AutomationClass {
  std::function<AutoApplicationRef()> create;
  // The running instance, or nullptr when none runs.
  std::function<AutoApplicationRef()> running;
};

// The OLE time-outs a program sets, in milliseconds.
struct OleTimeouts {
  int requestPending = 0;
  int serverBusy = 0;
  bool operator==(const OleTimeouts&) const = default;
};

// The class registry: creates objects and finds running ones by class name
// (compared without regard to case, as class names are).
class AutomationRegistry {
public:
  // Replaces a class of that name; returns whether one was there.
  bool registerClass(const std::string& progId, AutomationClass kind);
  void unregisterClass(const std::string& progId);
  bool isRegistered(const std::string& progId) const;

  // A new object; an unknown class fails with 429.
  AutoApplicationRef createObject(const std::string& progId);
  // The running object of the class; nullptr when none runs or the class is unknown.
  AutoApplicationRef runningObject(const std::string& progId);

  void setTimeouts(int requestPending, int serverBusy);
  OleTimeouts timeouts() const { return timeouts_; }
  // Every setting made, in order.
  const std::vector<OleTimeouts>& timeoutHistory() const { return history_; }
  void clearTimeoutHistory() { history_.clear(); }

private:
  static std::string key(const std::string& progId);
  std::map<std::string, AutomationClass> classes_;
  OleTimeouts timeouts_;
  std::vector<OleTimeouts> history_;
};

AutomationRegistry& automationRegistry();

} // namespace qz
