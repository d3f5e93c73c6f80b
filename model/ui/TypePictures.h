#pragma once

#include "model/core/Picture.h"

namespace qz {

class QuestionSet;

// The painted icons of the screen and resource kinds (the pictures of the type
// tables), which screens carry and print. The programs call
// installTypePictures once at start; until then (core tests, tools without a
// display) no icon is painted and every picture is empty.
void installTypePictures();

// A kind's icon by its type table index (0 is the unknown kind).
PictureRef nodeTypePicture(int index, bool small);
PictureRef resourceTypePicture(int index, bool small);

// Gives every screen (large and small icon) and resource (large icon; an
// unknown kind's resource the unknown screen's) of a set just read its kind's
// icons. Every window that opens a set calls it once the read went through.
void assignTypePictures(QuestionSet& set);

} // namespace qz
