#pragma once

#include "shell/core/Debug.h"

#include <QWidget>

#include <string>

class QPlainTextEdit;
class QTabWidget;

namespace qz {

// The debug window "Debugging": the newest diagnostic lines ("Each"), live
// object counts ("Total") and the loaded windows ("Forms"). While loaded it
// is the debug channel; once the user closes it, the next report loads a
// fresh one (new lines, counts from zero) without showing it.
class BugsForm final : public QWidget, public DebugChannel {
  Q_OBJECT
public:
  enum Tab { Each = 0, Total = 1, Forms = 2 };

  // From now on reports load the window when none is loaded.
  static void installLoader();
  // The loaded window, or nullptr.
  static BugsForm* loaded();
  // The loaded window, loading a hidden one when there is none.
  static BugsForm& load();
  // End of the run: the window goes and reports go nowhere.
  static void shutDown();

  void say(const std::string& text) override;
  void obj(const std::string& className, bool created) override;

  // The three tabs' texts, lines separated by CR LF.
  const std::string& bugsText() const { return bugs_; }
  std::string objectsText() const { return counters_.text(); }
  const std::string& formListText() const { return forms_; }
  QTabWidget* tabs() const { return tabs_; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  explicit BugsForm(QWidget* parent = nullptr);
  ~BugsForm() override;
  void tabChanged(int index);
  void handOver();

  QTabWidget* tabs_;
  QPlainTextEdit* bugsBox_;
  QPlainTextEdit* objectsBox_;
  QPlainTextEdit* formsBox_;
  std::string bugs_;
  std::string forms_;
  DebugCounters counters_;
};

} // namespace qz
