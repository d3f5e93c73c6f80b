#pragma once

#include "platform/core/Automation.h"
#include "platform/core/AutomationHost.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// Task documents: the automation documents this system runs itself, in a
// small text form. A task answers an automation question's Ask the way an
// office document's code would: it sets named values ("CTL", "ANS", "VAL",
// "FEE") and signals the question's window. Nothing in a task loops, jumps,
// names a path or starts a program.
//
//   QUENZA TASK 1
//   on Ask
//     expect question Q7
//     choose Which+colour+is+the+sky%3F
//     option Blue
//       set ANS blue
//       set VAL 1
//     option Green
//       set ANS green
//       set VAL 0
//     end
//     set CTL ANS
//     signal key
//   on ReadyToClose
//
// Lines may be indented; blank lines are skipped; texts are URL-coded (a
// blank is "+"). Any other line makes the document unreadable.

struct TaskAction;

struct TaskOption {
  std::string label;
  std::vector<TaskAction> actions;
};

struct TaskAction {
  enum class Type { ExpectQuestion, Set, Delay, SignalKey, SignalPaint, Fail, Choose };
  Type type = Type::Set;
  std::string name;                // Set: the value's name
  std::string text;                // the decoded text
  int number = 0;                  // Delay: milliseconds; Fail: the error number
  std::vector<TaskOption> options; // Choose
};

struct TaskScript {
  bool hasAsk = false;
  bool hasReadyToClose = false;
  std::vector<TaskAction> ask;
  std::vector<TaskAction> readyToClose;
};

inline constexpr std::size_t kMostTaskBytes = 64 * 1024;
inline constexpr int kMostTaskDelayMs = 600000;
// How deep choices may sit inside options.
inline constexpr int kMostTaskNesting = 8;
// The class the programs register.
inline constexpr const char* kTaskClass = "Quenza.Task";

// Reads a task document; error 17 "File seems corrupted (not a task
// document, line n)" for anything else (n from 1).
TaskScript parseTaskDocument(const std::string& bytes);

class TaskApplication;

// An open task document: its named values and the run of its handlers.
class TaskDocument final : public AutoDocument, public std::enable_shared_from_this<TaskDocument> {
public:
  TaskDocument(std::string name, TaskScript script);
  ~TaskDocument() override;

  std::string name() override;
  std::string variable(const std::string& name) override;
  void setVariable(const std::string& name, const std::string& value) override;
  std::string tag(const std::string& name) override;
  void close(int saveChanges) override;

  // The windows its runs signal, wait on and show choices in (its
  // application's host); kept only while its giver keeps them.
  void setHost(std::weak_ptr<AutomationHost> host) { host_ = std::move(host); }

  // Runs the Ask handler; a `fail` met before the first delay or choice fails
  // this call.
  void ask(const std::string& question, std::int32_t window);
  // Runs the ReadyToClose handler (a document without one fails with 2517).
  void readyToClose();
  bool isClosed() const { return closed_; }
  const std::map<std::string, std::string>& values() const { return values_; }

private:
  struct Frame {
    const std::vector<TaskAction>* block;
    std::size_t next;
  };
  void resume(std::vector<Frame> stack, bool inCall);
  void stopChoice();
  // The host given, or one that serves nothing.
  std::shared_ptr<AutomationHost> host() const;

  std::string name_;
  TaskScript script_;
  std::map<std::string, std::string> values_;
  std::string question_;
  std::int32_t window_ = 0;
  bool closed_ = false;
  // Each Ask and the close start a new run: timers and windows of an older
  // run do nothing.
  std::uint64_t run_ = 0;
  std::function<void()> closeChoice_;
  std::optional<std::pair<int, std::string>> pendingFailure_;
  std::weak_ptr<AutomationHost> host_;
};

// The application of class "Quenza.Task" (type GEN).
class TaskApplication final : public AutoApplication {
public:
  std::string name() override;
  std::string version() override;
  bool visible() override;
  void setVisible(bool visible) override;
  void setWindowState(int state) override;
  void quit(int option) override;
  // Handed to each document it runs.
  void setHost(std::weak_ptr<AutomationHost> host) override { host_ = std::move(host); }
  AutoValue run(const std::string& procedure, const std::vector<AutoValue>& args) override;
  std::shared_ptr<AutoDocument> openDocument(const std::string& path,
                                             const OpenOptions& options) override;

  int windowState() const { return windowState_; }
  // The document Run serves: the last opened that is still open.
  std::shared_ptr<TaskDocument> activeDocument() const;

private:
  void checkAlive() const;
  bool quit_ = false;
  bool visible_ = false;
  int windowState_ = 0;
  std::vector<std::shared_ptr<TaskDocument>> documents_;
  std::weak_ptr<AutomationHost> host_;
};

// Registers "Quenza.Task" with the class registry (both programs, at start).
void registerTaskClass();

} // namespace qz
