/*
 * Holds one process-wide picture source; swapping returns the previous source, and lookups give
 * nullptr while none is set.
 */
#include "model/core/Picture.h"

namespace qz {

namespace {
TypePictureSource* gSource = nullptr;
}

TypePictureSource* setTypePictureSource(TypePictureSource* source) {
  TypePictureSource* previous = gSource;
  gSource = source;
  return previous;
}

PictureRef nodeTypePicture(int index, bool small) {
  return gSource ? gSource->nodePicture(index, small) : nullptr;
}

PictureRef resourceTypePicture(int index, bool small) {
  return gSource ? gSource->resourcePicture(index, small) : nullptr;
}

} // namespace qz
