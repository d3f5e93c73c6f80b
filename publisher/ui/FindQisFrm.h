#pragma once

#include "publisher/core/TestFinder.h"
#include "publisher/ui/FileChooser.h"

namespace qz {

// "Load a Published Test": browse folders for a published test, or search
// every Location for the test with given identity parts.
class FindQisFrm final : public FileChooser {
  Q_OBJECT
public:
  explicit FindQisFrm(QWidget* parent = nullptr);

  // Shows the chooser modally (through qz::runModal), starting in the folder
  // of path, and gives the chosen test's full path, or "" when the user
  // cancelled. The identity parts restrict "&Search" for this call only. In
  // the Receiver nothing is shown and the answer is "".
  static std::string find(const std::string& path, const TestIdentity& identity = {},
                          QWidget* parent = nullptr);

  // Starts a find on this window: the result forgotten, the identity this one.
  void start(const std::string& path, const TestIdentity& identity);

  void open() override;
  void details() override;
  // Looks through the Locations for a matching test, asking on the way.
  void search();
  void rowDoubleClicked(int row) override;

  QPushButton* searchButton() const { return search_; }

protected:
  std::vector<std::string> filesIn(const std::string& folder) const override;
  // The test's descriptive name (listedTestName).
  std::string kindText(const std::string& name) const override;

private:
  TestFinder finder_;
  QPushButton* search_ = nullptr;
};

} // namespace qz
