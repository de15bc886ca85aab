/*
 * Compares byte by byte, lowercasing only the text.
 */
#include "engine/base/TextPrefix.h"

#include <cctype>
#include <cstring>

namespace vesu {

bool TextPrefix::startsWithNoCase(const std::string& text, const char* lowerCasePrefix) {
    const size_t length = std::strlen(lowerCasePrefix);
    if (text.size() < length) return false;
    // tolower needs the value of an unsigned char; most negative values would be undefined
    // behaviour.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerCasePrefix[i]) return false;
    return true;
}

}  // namespace vesu
