#pragma once

#include "publisher/core/analysis/AnswerMerge.h"

#include <QGroupBox>

#include <functional>

#include <string>
#include <vector>

class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qz {

class FileListModel;

// "Advanced handling of answer files": one answer file of the locations is
// chosen as the base, the others of its test are listed, and those chosen
// are merged with it into a new answer file.
class PAAFrame final : public QGroupBox {
  Q_OBJECT
public:
  explicit PAAFrame(QWidget* parent = nullptr);

  // The answer files of the locations, as the file lists were rebuilt; with
  // none, the line to show instead (the list is then disabled). The base's
  // name is hidden and the matches reset.
  void showAnswerFiles(std::vector<std::string> paths, const std::string& emptyLine);
  // Choosing a base asks again whether to lock other users out.
  void clearLockOutMark() { lockOutAccepted_ = false; }

  // The controls' actions.
  void baseChosen();
  void matchTypeChosen();
  void matchesChosen();
  void merge();
  // After a merge that wrote its file: the file lists are rebuilt.
  std::function<void()> afterMerging;

  QListView* allFiles() const { return aaList_; }
  QRadioButton* matchType(MatchType type) const {
    return type == MatchType::QuestionSet ? byQuestionSet_ : byPublishedTest_;
  }
  QLabel* baseNameLabel() const { return advancedName_; }
  QListWidget* matchingFiles() const { return chosenList_; }
  QPushButton* mergeButton() const { return mergeButton_; }

private:
  MatchType chosenMatchType() const;
  void resetMatches(const char* line);
  std::vector<std::string> paths_;
  std::vector<std::string> matches_;
  bool lockOutAccepted_ = false;
  QListView* aaList_ = nullptr;
  FileListModel* aaModel_ = nullptr;
  QRadioButton* byQuestionSet_ = nullptr;
  QRadioButton* byPublishedTest_ = nullptr;
  QLabel* advancedName_ = nullptr;
  QListWidget* chosenList_ = nullptr;
  QPushButton* mergeButton_ = nullptr;
};

} // namespace qz
