#pragma once

#include <string>

namespace vesu {

// Prefix tests on text, for schemes of links and the like. Any thread.
class TextPrefix {
public:
    // True when `text` begins with `lowerCasePrefix`, ASCII letters compared
    // without regard to case (the prefix is given in lower case).
    [[nodiscard]] static bool startsWithNoCase(const std::string& text, const char* lowerCasePrefix);
};

}  // namespace vesu
