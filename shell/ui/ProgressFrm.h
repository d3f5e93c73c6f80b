#pragma once

#include "shell/core/Progress.h"

#include <QWidget>

class QLabel;

namespace qz {

// The progress window: a percentage and a bar, above every other window. It
// shows itself when made; its owner destroys it when the work ends.
class ProgressFrm final : public QWidget, public ProgressSink {
  Q_OBJECT
public:
  // The bar's full width, in twips.
  static constexpr int kBarTwips = 5000;

  explicit ProgressFrm(QWidget* parent = nullptr);

  void maximum(std::int32_t max, const std::string& caption) override;
  void done(std::int32_t n) override;

  QString percentText() const;
  // The bar's width in twips: 50 for each percent.
  int barTwips() const { return barTwips_; }

private:
  QLabel* percent_;
  QLabel* background_;
  QLabel* front_;
  std::int32_t maximum_ = 0;
  int barTwips_ = 0;
};

} // namespace qz
