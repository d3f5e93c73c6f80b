#pragma once

#include "model/core/QuestionSet.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTimer;

namespace qz {

// "Find Questions and Resources": a phrase or "Find all unused resources"
// and a list of what was found. The search itself finds nothing yet, so the
// list stays empty and its double click has nothing to open.
class FoundFrm final : public QWidget {
  Q_OBJECT
public:
  explicit FoundFrm(QWidget* parent = nullptr);

  const QuestionSetRef& qParent() const { return set_; }
  void setQParent(QuestionSetRef set) { set_ = std::move(set); }

  QLineEdit* searchPhrase() const { return phrase_; }
  QRadioButton* descriptionOption() const { return description_; }
  QRadioButton* unusedOption() const { return unused_; }
  QTimer* searchTimer() const { return searchTimer_; }
  QString searchTimerTag() const { return searchTag_; }
  QTableWidget* resultsGrid() const { return results_; }
  // The row a release recorded (row + 1), or nothing for "None".
  std::optional<int> resultsTag() const { return resultsTag_; }
  QString resizeTimerTag() const { return resizeTag_; }

public slots:
  void searchTick();
  void resizeTick();
  void releaseResults(int row);
  void openResult();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void phraseChanged();
  QuestionSetRef set_;
  QLineEdit* phrase_ = nullptr;
  QRadioButton* description_ = nullptr;
  QRadioButton* unused_ = nullptr;
  QTimer* searchTimer_ = nullptr;
  QString searchTag_;
  QTableWidget* results_ = nullptr;
  std::optional<int> resultsTag_;
  QString resizeTag_;
  int found_ = 0; // the search finds nothing yet
};

} // namespace qz
