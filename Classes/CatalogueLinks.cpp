/*
 * Checks the form of links and package names by plain ASCII rules, independent of the locale,
 * without looking anything up.
 */
#include "Classes/CatalogueLinks.h"

#include <cstring>

#include "engine/base/TextPrefix.h"

namespace {

constexpr size_t kLongestLink = 4096;
constexpr size_t kLongestPackage = 255;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool CatalogueLinks::isWebOrStoreLink(const std::string& url) {
    size_t schemeLength = 0;
    for (const char* scheme : {"http://", "https://", "market://"})
        if (vesu::TextPrefix::startsWithNoCase(url, scheme)) schemeLength = std::strlen(scheme);
    if (schemeLength == 0 || url.size() <= schemeLength || url.size() > kLongestLink) return false;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, aren't negative and taken for
    // control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool CatalogueLinks::isPackageName(const std::string& name) {
    if (name.empty() || name.size() > kLongestPackage) return false;
    int parts = 0;
    bool partStart = true;
    for (char c : name) {
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
        } else if (partStart) {
            if (!isAsciiLetter(c)) return false;
            partStart = false;
            ++parts;
        } else if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') {
            return false;
        }
    }
    // "a.b1" has two parts and passes; "a." ends still waiting for a part and "abc" has only one,
    // so both fail.
    return !partStart && parts >= 2;
}
