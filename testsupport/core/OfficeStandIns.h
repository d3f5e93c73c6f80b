#pragma once

#include "platform/core/Automation.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {

class StandInApplication;

// A stand-in office document: named values (variables, tags, database
// properties and Excel's "Response" all read the same map) and a close the
// user may have done already.
class StandInDocument final : public AutoDocument {
public:
  explicit StandInDocument(StandInApplication& app, std::string path)
      : app_(app), path_(std::move(path)) {}
  std::string name() override;
  std::string variable(const std::string& name) override;
  void setVariable(const std::string& name, const std::string& value) override;
  std::string tag(const std::string& name) override;
  int windowViewType() override;
  void setWindowViewType(int type) override;
  void setWindowShowHiddenText(bool show) override;
  void close(int saveChanges) override;

  std::map<std::string, std::string> values;
  bool closed = false;
  const std::string& path() const { return path_; }

private:
  StandInApplication& app_;
  std::string path_;
};

class StandInDatabase final : public AutoDatabase {
public:
  explicit StandInDatabase(StandInApplication& app) : app_(app) {}
  std::string property(const std::string& name) override;

private:
  StandInApplication& app_;
};

// The knobs of a stand-in application.
struct StandInKnobs {
  // The application's Version; nothing: reading it fails.
  std::optional<std::string> version = "10.0";
  // Reading Modules fails (an Access too old).
  bool modulesFail = false;
  // ShowHiddenText fails with 4605 (a Word without a document window).
  bool showHiddenTextFails = false;
  // A running instance already has a current database (Access).
  bool hasCurrentDatabase = false;
  // The procedure ReadyToClose is missing (Access).
  bool noReadyToClose = false;
  // The Ask call fails with this number and text.
  std::optional<std::pair<int, std::string>> askFails;
  // Reading a value fails with this number and text.
  std::optional<std::pair<int, std::string>> readFails;
  // Closing the document fails with this number and text.
  std::optional<std::pair<int, std::string>> closeFails;
};

// A stand-in office application of one type ("ACC", "EXL", "WRD", "PPT" or
// "GEN"): it has exactly the members the automation document uses for that
// type and records every call in `calls` ("Run Ask Q1 20737").
class StandInApplication final : public AutoApplication,
                                 public std::enable_shared_from_this<StandInApplication> {
public:
  StandInApplication(std::string type, StandInKnobs knobs)
      : type_(std::move(type)), knobs_(std::move(knobs)) {}

  std::string name() override;
  std::int32_t hWndAccessApp() override;
  std::string version() override;
  int modulesCount() override;
  std::shared_ptr<AutoDatabase> currentDb() override;
  bool visible() override;
  void setVisible(bool visible) override;
  bool userControl() override;
  void setUserControl(bool control) override;
  void setWindowState(int state) override;
  void runCommand(int command) override;
  void quit(int option) override;
  AutoValue run(const std::string& procedure, const std::vector<AutoValue>& args) override;
  std::shared_ptr<AutoDocument> openPresentation(const std::string& path,
                                                 const OpenOptions& options) override;
  std::shared_ptr<AutoDocument> openDocument(const std::string& path,
                                             const OpenOptions& options) override;
  std::shared_ptr<AutoDocument> openWorkbook(const std::string& path,
                                             const OpenOptions& options) override;
  void openCurrentDatabase(const std::string& path) override;
  void closeCurrentDatabase() override;
  int activeWindowViewType() override;
  void setActiveWindowViewType(int type) override;
  void setActiveWindowShowHiddenText(bool show) override;
  void displayDialog(int number, int timeOut) override;

  // The document's Ask: the question and window, and the open document (for
  // WRD the question came through its variables).
  std::function<void(const std::string& question, std::int32_t window, StandInDocument& doc)> onAsk;

  // The user closes the application or the document behind the program's back.
  void userQuits() { quit_ = true; }
  void userClosesDocument();

  const std::string& type() const { return type_; }
  StandInKnobs& knobs() { return knobs_; }
  std::vector<std::string> calls;
  bool hasQuit() const { return quit_; }
  bool isVisible() const { return visible_; }
  int windowState() const { return windowState_; }
  // The document open now (the current database for ACC); nullptr when none.
  std::shared_ptr<StandInDocument> document() const { return doc_; }

private:
  friend class StandInDocument;
  friend class StandInDatabase;
  void alive() const;
  void need(bool has, const std::string& member) const;
  std::shared_ptr<AutoDocument> open(const std::string& path, const std::string& how);
  std::string value(const std::string& name);

  std::string type_;
  StandInKnobs knobs_;
  bool quit_ = false;
  bool visible_ = false;
  bool userControl_ = false;
  int windowState_ = 0;
  int viewType_ = 4;
  std::shared_ptr<StandInDocument> doc_;
};

// Registers stand-ins under a class name (the standard ones by default) for
// the lifetime of the object, and removes them after. `running` gives the
// instance found running, if any.
class StandInOffice {
public:
  StandInOffice();
  ~StandInOffice();
  StandInOffice(const StandInOffice&) = delete;
  StandInOffice& operator=(const StandInOffice&) = delete;

  // Registers type's stand-in under progId (the type's standard class when empty).
  void install(const std::string& type, StandInKnobs knobs = {}, const std::string& progId = {});
  // An instance of that class is running already.
  std::shared_ptr<StandInApplication> startRunning(const std::string& progId);
  // Every application created, in order.
  std::vector<std::shared_ptr<StandInApplication>> created;
  std::shared_ptr<StandInApplication> last() const {
    return created.empty() ? nullptr : created.back();
  }
  // The Ask of every application created from now on.
  std::function<void(const std::string& question, std::int32_t window, StandInDocument& doc)> onAsk;

  static std::string standardClass(const std::string& type);

private:
  struct Entry {
    std::string type;
    StandInKnobs knobs;
    std::shared_ptr<StandInApplication> running;
  };
  std::map<std::string, Entry> entries_;
};

} // namespace qz::test
