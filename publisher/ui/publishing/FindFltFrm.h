#pragma once

#include "publisher/ui/FileChooser.h"

namespace qz {

// "Load a Filter": browse folders for a filter file, and unpack packages of
// filters (files ending ".TX_") into their own folder.
class FindFltFrm final : public FileChooser {
  Q_OBJECT
public:
  explicit FindFltFrm(QWidget* parent = nullptr);

  // Shows the chooser modally (through qz::runModal), starting in the folder
  // of path, and gives the chosen filter file's full path, or "" when the
  // user cancelled. In the Receiver nothing is shown and the answer is "".
  static std::string find(const std::string& path, QWidget* parent = nullptr);

  // Starts a find on this window: the result forgotten.
  void start(const std::string& path);

  // The first button: "Open" takes the clicked file; "Unpack" asks, unpacks
  // the package of the grid's current row and lists the folder again.
  void open() override;
  void details() override;
  void rowDoubleClicked(int row) override;

protected:
  std::vector<std::string> filesIn(const std::string& folder) const override;
  std::string kindText(const std::string& name) const override;
  void fileClicked(const std::string& name) override;
};

} // namespace qz
