#pragma once

#include <string>

// The photo picker's two host calls. The JNI build calls static methods of
// the engine's Java activity base class "org/vesu/engine/VesuActivity"; the
// desktop build answers them itself. Engine thread only.

// The host opens its picture picker (camera, gallery, or deleting the photo).
void openImageJNI();
// The path of the picture the host prepared; "" when the host cannot be
// asked or returns nothing.
std::string getImagePathJNI();
