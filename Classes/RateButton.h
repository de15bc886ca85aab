#pragma once

namespace vesu {
class MenuItemImage;
}

// The "rate this book" button's picture in the chosen language: the whole
// 318 x 74 region of the English or the Indonesian picture, for its normal and
// its selected look. Engine thread only.
class RateButton {
public:
    // Nothing for a null button.
    static void showInLanguage(vesu::MenuItemImage* button, bool indonesian);
};
