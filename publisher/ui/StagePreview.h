#pragma once

#include "publisher/core/ScreenPreview.h"

namespace qz {

// The Publisher's preview on the stage window: a screen is shown there as the
// learner sees it, its image is the stage's own drawing (never a capture of
// the desktop), and closing unloads the stage.
class StagePreview final : public ScreenPreview {
public:
  bool mayLeave() override;
  bool show(Node& screen) override;
  PictureRef picture() override;
  void close() override;
};

} // namespace qz
