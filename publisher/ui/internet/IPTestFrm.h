#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace qz {

// The window of one served test (caption: its name; tag: its code): the
// hosts that have connected, a text to send them, and ending the test.
class IPTestFrm final : public QWidget {
  Q_OBJECT
public:
  // Sends a text to client `which` (0: all) of the test `code`, among the
  // clients the window shows (`shown`); `done` hears later whether every
  // learner got all of it.
  using TextSender =
      std::function<void(const std::string& code, const std::string& text, int which,
                         const std::vector<std::string>& shown, std::function<void(bool)> done)>;
  using TestEnder = std::function<void(const std::string& code)>;

  IPTestFrm(const std::string& name, std::string code, TextSender send, TestEnder end,
            QWidget* parent = nullptr);

  const std::string& tag() const { return tag_; }
  // Fills the hosts' list: "All hosts" and each client, or "No hosts have
  // connected"; the first line is chosen.
  void listClients(const std::vector<std::string>& hosts);

  QComboBox* hostList() const { return combo2_; }
  QComboBox* textBox() const { return combo1_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* endButton() const { return end_; }
  QPushButton* cancelButton() const { return cancel_; }

private:
  void sendClicked();
  void endClicked();

  std::string tag_;
  std::vector<std::string> hosts_; // the clients listed
  TextSender sender_;
  TestEnder ender_;
  QComboBox* combo2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* end_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

} // namespace qz
