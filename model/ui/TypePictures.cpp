#include "model/ui/TypePictures.h"

#include "model/core/Picture.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/ScreenForm.h"
#include "shell/core/TypeTables.h"
#include "shell/ui/KindIcons.h"

#include <map>
#include <utility>

namespace qz {

namespace {

class KindIconSource final : public TypePictureSource {
public:
  PictureRef nodePicture(int index, bool small) override {
    return pictureOf(nodeTypes(), index, small, nodeCache_);
  }
  PictureRef resourcePicture(int index, bool small) override {
    return pictureOf(resourceTypes(), index, small, resourceCache_);
  }

private:
  using Cache = std::map<std::pair<int, bool>, PictureRef>;

  // Painted once per kind and size; every screen of that kind shares it.
  static PictureRef pictureOf(const std::vector<TypeEntry>& table, int index, bool small,
                              Cache& cache) {
    if (index < 0 || index >= int(table.size()))
      return nullptr;
    auto& picture = cache[{index, small}];
    if (!picture) {
      const QPixmap pixmap =
          small ? smallPictOf(table[std::size_t(index)]) : pictOf(table[std::size_t(index)]);
      if (!pixmap.isNull())
        picture = std::make_shared<ImagePicture>(pixmap.toImage());
    }
    return picture;
  }

  Cache nodeCache_;
  Cache resourceCache_;
};

} // namespace

void installTypePictures() {
  ensureKindFaces();
  static KindIconSource source;
  setTypePictureSource(&source);
}

} // namespace qz
