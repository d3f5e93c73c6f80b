/*
 * Paints kind icons on first request and caches them by table index and size, so all screens of a
 * kind share one picture. installTypePictures creates the only cache and publishes its address.
 * Until then both lookups give nullptr. assignTypePictures walks a read set and gives each node
 * its large and small icons, and each resource its large one.
 */
#include "model/ui/TypePictures.h"

#include "model/core/QuestionSet.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/ScreenForm.h"
#include "shell/core/TypeTables.h"
#include "shell/ui/KindIcons.h"

#include <map>
#include <utility>

namespace qz {

namespace {

class KindIcons {
public:
  PictureRef nodePicture(int index, bool small) {
    return pictureOf(nodeTypes(), index, small, nodeCache_);
  }
  PictureRef resourcePicture(int index, bool small) {
    return pictureOf(resourceTypes(), index, small, resourceCache_);
  }

private:
  using Cache = std::map<std::pair<int, bool>, PictureRef>;

  // Painted once per kind and size; every screen of that kind shares it.
  static PictureRef pictureOf(const std::vector<TypeEntry>& table, int index, bool small,
                              Cache& cache) {
    // An index outside the table gives nullptr and caches nothing.
    if (index < 0 || index >= int(table.size()))
      return nullptr;
    // operator[] adds an empty slot. A null pixmap leaves the slot empty, so the next request
    // tries to paint again.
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

// The icons once the program installed them; painting needs a display.
KindIcons*& installed() {
  static KindIcons* icons = nullptr;
  return icons;
}

} // namespace

void installTypePictures() {
  // Registers the kinds and their pictures before any icon can be painted from the tables.
  ensureKindFaces();
  // A function-local static, so repeated calls keep the same cache.
  static KindIcons icons;
  installed() = &icons;
}

PictureRef nodeTypePicture(int index, bool small) {
  return installed() ? installed()->nodePicture(index, small) : nullptr;
}

PictureRef resourceTypePicture(int index, bool small) {
  return installed() ? installed()->resourcePicture(index, small) : nullptr;
}

void assignTypePictures(QuestionSet& set) {
  for (const NodeRef& node : set.nodes) {
    // An index that the table does not cover leaves both pictures null.
    const int type = nodeTypeIndex(node->kind());
    node->pict = nodeTypePicture(type, false);
    node->smallPict = nodeTypePicture(type, true);
  }
  for (const ResourceRef& resource : set.resources)
    resource->pict = resource->isGeneric()
                         ? nodeTypePicture(0, false)
                         : resourceTypePicture(resourceTypeIndex(resource->kind()), false);
}

} // namespace qz
