/*
 * Parses a line-based task script and runs it as an automation document inside a small automation
 * application. parseTaskDocument turns the text into handler blocks of actions, where each choice
 * holds option blocks. TaskApplication opens files into TaskDocuments and hands Ask, Response and
 * ReadyToClose to the newest open document, giving it the application's host first.
 * TaskDocument::resume walks a stack of frames and pauses at delays and choices by capturing that
 * stack in a callback. run_ rises on each ask, readyToClose and close, so callbacks left from an
 * earlier run do nothing.
 */
#include "model/core/TaskDocument.h"
#include "platform/core/Error.h"
#include "shell/core/URLCoding.h"

#include <fstream>

namespace qz {

namespace {

constexpr int kProcedureNotFound = 2517;
constexpr int kServerGone = 462;
constexpr int kDocumentGone = 4198;

// Every parse failure throws a corrupt-file error naming the 1-based line.
[[noreturn]] void notTask(int line) {
  throw corruptFile("not a task document, line " + std::to_string(line));
}

// Splits on runs of spaces and tabs only; other characters stay inside words.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    if (i >= line.size())
      break;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t')
      ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Digits only, at most `most`.
std::optional<int> wholeNumber(const std::string& text, long most) {
  // Refuses more than nine digits before stol, so the conversion cannot overflow. Signs are
  // refused too, and "0500" gives 500.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const long v = std::stol(text);
  if (v > most)
    return std::nullopt;
  return int(v);
}

} // namespace

TaskScript parseTaskDocument(const std::string& bytes) {
  // An overlong document is reported at the line reached at the byte limit, found by counting
  // newlines in its first kMostTaskBytes bytes.
  if (bytes.size() > kMostTaskBytes) {
    int line = 1;
    for (std::size_t i = 0; i < kMostTaskBytes; ++i)
      line += bytes[i] == '\n';
    notTask(line);
  }
  std::vector<std::string> lines;
  {
    std::size_t from = 0;
    // The `<=` makes a text ending in a newline give a final empty line, and makes empty input
    // give one empty line.
    while (from <= bytes.size()) {
      std::size_t to = bytes.find('\n', from);
      if (to == std::string::npos)
        to = bytes.size();
      std::string l = bytes.substr(from, to - from);
      // Dropping a trailing CR lets CR LF line endings parse the same as LF.
      if (!l.empty() && l.back() == '\r')
        l.pop_back();
      lines.push_back(std::move(l));
      from = to + 1;
    }
  }
  // The first line must match the header exactly, with no surrounding blanks.
  if (lines.empty() || lines[0] != "QUENZA TASK 1")
    notTask(1);

  TaskScript script;
  // The open blocks: the handler's, then each option's inside a choice.
  struct Open {
    std::vector<TaskAction>* block;
    TaskAction* choice; // the choice whose option this is; nullptr for the handler
  };
  // Empty before the first handler. Its first entry is the handler's block, and each further entry
  // is an option block, innermost last.
  std::vector<Open> open;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const int lineNo = int(n) + 1;
    // Any control character other than tab fails the document, even on a line that holds nothing
    // else.
    for (const char c : lines[n])
      if (static_cast<unsigned char>(c) < 32 && c != '\t')
        notTask(lineNo);
    const std::vector<std::string> w = words(lines[n]);
    if (w.empty())
      continue;
    const std::string& verb = w[0];
    if (verb == "option") {
      if (w.size() != 2 || open.empty())
        notTask(lineNo);
      std::vector<TaskAction>& block = *open.back().block;
      TaskAction* choice = nullptr;
      // If the current block ends with a choose that has no options yet, this option opens it.
      // Otherwise, if the innermost block is an option, this line ends that option and starts the
      // next one of the same choice. In "choose x", "option a", "set y", "option b", the second
      // option pops a's block and pushes b's.
      if (!block.empty() && block.back().type == TaskAction::Type::Choose &&
          block.back().options.empty()) {
        choice = &block.back(); // the first option of a new choice
      } else if (open.back().choice) {
        choice = open.back().choice; // the next option of the open choice
        open.pop_back();
      } else {
        notTask(lineNo);
      }
      // Labels are URL-decoded, so one word can carry an encoded space.
      choice->options.push_back(TaskOption{urlDecode(w[1]), {}});
      open.push_back(Open{&choice->options.back().actions, choice});
      continue;
    }
    // A choice must be followed by its first option.
    if (!open.empty()) {
      const std::vector<TaskAction>& block = *open.back().block;
      if (!block.empty() && block.back().type == TaskAction::Type::Choose &&
          block.back().options.empty())
        notTask(lineNo);
    }
    if (verb == "on") {
      // A handler opens only at top level, and each one only once. Replacing open ends the
      // previous handler's block.
      if (w.size() != 2 || open.size() > 1)
        notTask(lineNo);
      if (w[1] == "Ask" && !script.hasAsk) {
        script.hasAsk = true;
        open = {Open{&script.ask, nullptr}};
      } else if (w[1] == "ReadyToClose" && !script.hasReadyToClose) {
        script.hasReadyToClose = true;
        open = {Open{&script.readyToClose, nullptr}};
      } else {
        notTask(lineNo);
      }
      continue;
    }
    if (open.empty())
      notTask(lineNo);
    if (verb == "end") {
      // end closes the innermost option, which ends its choice; it is refused directly inside a
      // handler.
      if (w.size() != 1 || !open.back().choice)
        notTask(lineNo);
      open.pop_back();
      continue;
    }
    std::vector<TaskAction>& block = *open.back().block;
    TaskAction action;
    if (verb == "expect") {
      if (w.size() < 2 || w.size() > 3 || w[1] != "question")
        notTask(lineNo);
      action.type = TaskAction::Type::ExpectQuestion;
      // Without a third word, the step expects the empty question.
      action.text = w.size() == 3 ? urlDecode(w[2]) : std::string();
    } else if (verb == "set") {
      if (w.size() < 2 || w.size() > 3)
        notTask(lineNo);
      action.type = TaskAction::Type::Set;
      action.name = urlDecode(w[1]);
      action.text = w.size() == 3 ? urlDecode(w[2]) : std::string();
    } else if (verb == "delay") {
      // Takes exactly one whole number, at most kMostTaskDelayMs.
      const auto ms = w.size() == 2 ? wholeNumber(w[1], kMostTaskDelayMs) : std::nullopt;
      if (!ms)
        notTask(lineNo);
      action.type = TaskAction::Type::Delay;
      action.number = *ms;
    } else if (verb == "signal") {
      if (w.size() != 2 || (w[1] != "key" && w[1] != "paint"))
        notTask(lineNo);
      action.type = w[1] == "key" ? TaskAction::Type::SignalKey : TaskAction::Type::SignalPaint;
    } else if (verb == "fail") {
      const auto number =
          w.size() >= 2 && w.size() <= 3 ? wholeNumber(w[1], 2147483647L) : std::nullopt;
      if (!number || *number == 0)
        notTask(lineNo);
      action.type = TaskAction::Type::Fail;
      action.number = *number;
      action.text = w.size() == 3 ? urlDecode(w[2]) : std::string();
    } else if (verb == "choose") {
      // A choose is refused once more than kMostTaskNesting blocks are open.
      if (w.size() != 2 || int(open.size()) > kMostTaskNesting)
        notTask(lineNo);
      action.type = TaskAction::Type::Choose;
      action.text = urlDecode(w[1]);
    } else {
      notTask(lineNo);
    }
    block.push_back(std::move(action));
  }
  // Every choice must be ended, and none left without its options.
  if (open.size() > 1)
    notTask(int(lines.size()));
  // A handler whose last line is a choose with no options also fails.
  if (!open.empty()) {
    const auto& block = *open.back().block;
    if (!block.empty() && block.back().type == TaskAction::Type::Choose &&
        block.back().options.empty())
      notTask(int(lines.size()));
  }
  return script;
}

// --- the document

TaskDocument::TaskDocument(std::string name, TaskScript script)
    : name_(std::move(name)), script_(std::move(script)) {}

// Closes any choice still shown when the document goes.
TaskDocument::~TaskDocument() { stopChoice(); }

std::string TaskDocument::name() {
  if (closed_)
    throw Error(kDocumentGone, "The document has been closed");
  return name_;
}

std::string TaskDocument::variable(const std::string& name) {
  if (closed_)
    throw Error(kDocumentGone, "The document has been closed");
  // A failure left by a fail step outside a call is raised by every read until the next ask clears
  // it.
  if (pendingFailure_)
    throw Error(pendingFailure_->first, pendingFailure_->second);
  const auto it = values_.find(name);
  // An unknown name gives empty text, not an error.
  return it == values_.end() ? std::string() : it->second;
}

void TaskDocument::setVariable(const std::string& name, const std::string& value) {
  if (closed_)
    throw Error(kDocumentGone, "The document has been closed");
  values_[name] = value;
}

// tag reads the same values as variable.
std::string TaskDocument::tag(const std::string& name) { return variable(name); }

void TaskDocument::close(int) {
  if (closed_)
    throw Error(kDocumentGone, "The document has been closed");
  closed_ = true;
  // Raising run_ makes pending timer and choice callbacks of this run do nothing.
  ++run_;
  stopChoice();
}

void TaskDocument::stopChoice() {
  // The closer is moved out and cleared before it runs, so a closer that reaches back into the
  // document finds no choice to close again.
  if (auto closer = std::move(closeChoice_)) {
    closeChoice_ = nullptr;
    closer();
  }
}

std::shared_ptr<AutomationHost> TaskDocument::host() const {
  // Without a live host, whether it was never set or is gone, a shared default AutomationHost
  // serves.
  if (auto host = host_.lock())
    return host;
  static const auto none = std::make_shared<AutomationHost>();
  return none;
}

void TaskDocument::ask(const std::string& question, std::int32_t window) {
  if (closed_)
    throw Error(kDocumentGone, "The document has been closed");
  // Starts a new run: stale callbacks are ignored, and the question, window and pending failure
  // are replaced. Without an Ask handler nothing more happens.
  ++run_;
  stopChoice();
  question_ = question;
  window_ = window;
  pendingFailure_.reset();
  if (script_.hasAsk)
    resume({Frame{&script_.ask, 0}}, true);
}

void TaskDocument::readyToClose() {
  if (closed_)
    throw Error(kDocumentGone, "The document has been closed");
  // A missing ReadyToClose handler is an error, unlike a missing Ask handler, which is silent.
  if (!script_.hasReadyToClose)
    throw Error(kProcedureNotFound, "Quenza Task cannot find the procedure 'ReadyToClose'.");
  ++run_;
  stopChoice();
  resume({Frame{&script_.readyToClose, 0}}, true);
}

void TaskDocument::resume(std::vector<Frame> stack, bool inCall) {
  // The run number and a weak self are captured so callbacks neither keep the document alive nor
  // resume after a close or a newer run.
  const std::uint64_t run = run_;
  std::weak_ptr<TaskDocument> self = weak_from_this();
  while (!stack.empty()) {
    Frame& top = stack.back();
    // A finished block is popped, and its parent frame goes on after the choose that pushed it.
    if (top.next >= top.block->size()) {
      stack.pop_back();
      continue;
    }
    // next is advanced before the action runs, so any stack captured below resumes at the
    // following action.
    const TaskAction& action = (*top.block)[top.next++];
    switch (action.type) {
    case TaskAction::Type::ExpectQuestion:
      if (question_ != action.text) {
        // A question mismatch stores the error marker in CTL, signals a key and stops the run.
        values_["CTL"] = "ER2:BADQN";
        host()->signalWindow(window_, AutomationSignal::Key);
        return;
      }
      break;
    case TaskAction::Type::Set:
      values_[action.name] = action.text;
      break;
    case TaskAction::Type::Delay:
      // The stack is copied with next already past the delay; when the timer fires, resume
      // continues there with inCall false.
      host()->startTaskTimer(action.number, [self, run, stack] {
        auto doc = self.lock();
        if (doc && !doc->closed_ && doc->run_ == run)
          doc->resume(stack, false);
      });
      return;
    case TaskAction::Type::SignalKey:
      host()->signalWindow(window_, AutomationSignal::Key);
      // The signal may have closed this document (the answer was read).
      if (closed_ || run_ != run)
        return;
      break;
    case TaskAction::Type::SignalPaint:
      host()->signalWindow(window_, AutomationSignal::Paint);
      if (closed_ || run_ != run)
        return;
      break;
    case TaskAction::Type::Fail:
      // Inside an ask or readyToClose call, the failure is thrown to that caller.
      if (inCall)
        throw Error(action.number, action.text);
      // Outside a call, the next value read fails so.
      pendingFailure_ = std::make_pair(action.number, action.text);
      return;
    case TaskAction::Type::Choose: {
      std::vector<std::string> labels;
      for (const TaskOption& option : action.options)
        labels.push_back(option.label);
      // The callback keeps a pointer into script_'s actions, and nothing in this file changes
      // script_ after construction.
      const TaskAction* choice = &action;
      closeChoice_ =
          host()->showTaskChoice(action.text, labels, [self, run, stack, choice](int picked) {
            auto doc = self.lock();
            // A pick that arrives after a close or a newer run, or after the document is gone, is
            // ignored.
            if (!doc || doc->closed_ || doc->run_ != run)
              return;
            doc->closeChoice_ = nullptr;
            // A valid index pushes the chosen option's block onto the saved stack, so once the
            // option's actions finish the run goes on after the choose.
            if (picked >= 0 && picked < int(choice->options.size())) {
              std::vector<Frame> next = stack;
              next.push_back(Frame{&choice->options[std::size_t(picked)].actions, 0});
              doc->resume(std::move(next), false);
              return;
            }
            // Any other pick stores RST for kChoiceRestart and CAN otherwise, then signals a key.
            doc->values_["CTL"] = picked == kChoiceRestart ? "RST" : "CAN";
            doc->host()->signalWindow(doc->window_, AutomationSignal::Key);
          });
      return;
    }
    }
  }
}

// --- the application

void TaskApplication::checkAlive() const {
  // Once quit, every application call throws kServerGone.
  if (quit_)
    throw Error(kServerGone, "The remote server machine does not exist or is unavailable");
}

std::string TaskApplication::name() {
  checkAlive();
  return "Quenza Task";
}

std::string TaskApplication::version() {
  checkAlive();
  return "1.0";
}

bool TaskApplication::visible() {
  checkAlive();
  return visible_;
}

void TaskApplication::setVisible(bool visible) {
  checkAlive();
  visible_ = visible;
}

void TaskApplication::setWindowState(int state) {
  checkAlive();
  windowState_ = state;
}

void TaskApplication::quit(int) {
  checkAlive();
  // Closes each document still open, then drops them all.
  for (const auto& doc : documents_)
    if (!doc->isClosed())
      doc->close(0);
  documents_.clear();
  quit_ = true;
}

std::shared_ptr<TaskDocument> TaskApplication::activeDocument() const {
  // The active document is the newest one not closed, found by searching from the back.
  for (auto it = documents_.rbegin(); it != documents_.rend(); ++it)
    if (!(*it)->isClosed())
      return *it;
  return nullptr;
}

AutoValue TaskApplication::run(const std::string& procedure, const std::vector<AutoValue>& args) {
  checkAlive();
  std::shared_ptr<TaskDocument> doc = activeDocument();
  if (!doc)
    throw Error(kProcedureNotFound, "Quenza Task cannot find the procedure '" + procedure + "'.");
  // The host is set on each call, so the document's callbacks reach the current host.
  doc->setHost(host_);
  if (procedure == "Ask") {
    // Missing arguments give the empty question and window 0.
    const std::string question = args.size() > 0 ? args[0].asText() : std::string();
    const std::int32_t window = args.size() > 1 ? args[1].number : 0;
    doc->ask(question, window);
    return {};
  }
  if (procedure == "Response")
    return AutoValue::ofText(doc->variable(args.empty() ? std::string() : args[0].asText()));
  if (procedure == "ReadyToClose") {
    doc->readyToClose();
    return {};
  }
  throw Error(kProcedureNotFound, "Quenza Task cannot find the procedure '" + procedure + "'.");
}

std::shared_ptr<AutoDocument> TaskApplication::openDocument(const std::string& path,
                                                            const OpenOptions&) {
  checkAlive();
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw Error(err::fileNotFound, errorDescription(err::fileNotFound));
  // Reads one byte past the limit so an overlong file reaches parseTaskDocument and is refused
  // rather than cut short.
  std::string bytes(kMostTaskBytes + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  // The document's name is the part of the path after the last slash.
  const std::size_t slash = path.find_last_of('/');
  auto doc = std::make_shared<TaskDocument>(
      slash == std::string::npos ? path : path.substr(slash + 1), parseTaskDocument(bytes));
  documents_.push_back(doc);
  // Closed documents are dropped as new ones open.
  std::erase_if(documents_, [](const auto& d) { return d->isClosed(); });
  return doc;
}

void registerTaskClass() {
  AutomationClass kind;
  kind.create = [] { return std::make_shared<TaskApplication>(); };
  // running always gives an empty reference, so no running instance is offered to attach to.
  kind.running = [] { return AutoApplicationRef(); };
  automationRegistry().registerClass(kTaskClass, std::move(kind));
}

} // namespace qz
