#pragma once

#include <string>

namespace vesu {

// What receives typed text while it is attached to the keyboard.
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    // UTF-8 text as the host delivers it; "\n" is the return key.
    virtual void insertText(const std::string& text) = 0;
    // Removes the last whole character.
    virtual void deleteBackward() = 0;
    // Told when another delegate takes the keyboard or it is detached.
    virtual void didDetachFromKeyboard() {}
};

}  // namespace vesu
