#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace qz {

// The small window "Quenza Task" in which a task document offers a choice:
// its text, a button per option and Restart. It never waits: it is shown
// and the caller goes on; `picked` is called once with the option's index
// from 0, kTaskWindowRestart for Restart or kTaskWindowClosed when the
// window is closed any other way.
class TaskWindow final : public QDialog {
  Q_OBJECT
public:
  static constexpr int kTaskWindowClosed = -1;
  static constexpr int kTaskWindowRestart = -2;

  TaskWindow(const std::string& text, const std::vector<std::string>& options,
             std::function<void(int picked)> picked);
  ~TaskWindow() override;

  QLabel* textLabel() const { return text_; }
  // The option buttons in order, then Restart.
  const std::vector<QPushButton*>& optionButtons() const { return buttons_; }
  QPushButton* restartButton() const { return restart_; }
  // Closes without telling the caller (the document went away).
  void dismiss();
  // The task windows open now.
  static std::vector<TaskWindow*> openWindows();

  // Escape closes the window as its close box does.
  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void finish(int picked);
  // Within the screen's room, title bar and borders included.
  void fitScreen();

  QLabel* text_;
  QScrollArea* options_;
  std::vector<QPushButton*> buttons_;
  QPushButton* restart_;
  std::function<void(int)> picked_;
};

// Shows a task window; the returned function closes it without a call.
std::function<void()> showTaskWindow(const std::string& text,
                                     const std::vector<std::string>& options,
                                     std::function<void(int picked)> picked);

} // namespace qz
