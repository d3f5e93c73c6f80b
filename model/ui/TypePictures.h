#pragma once

namespace qz {

// Gives the model the painted icons of the screen and resource kinds (the
// pictures of the type tables), so screens carry them and print them. The
// programs call it once at start.
void installTypePictures();

} // namespace qz
