#pragma once

#include <string>
#include <vector>

#include "Classes/DLCListProperties.h"

// Reads the catalogue of other books from its JSON text, as served and as
// cached: an array of objects with the keys "ID", "TITLE", "IMG_URL",
// "LINK_URL" and "PACKAGE_NAME". Pure functions; any thread.
class CatalogueJson {
public:
    // The book's own package id: its entry is never part of the catalogue.
    static constexpr const char* kOwnPackage = "com.kavro.vesutarvok";

    struct Result {
        int elementCount = 0;                    // elements of the array, all of them
        std::vector<DLCListProperties> entries;  // in order, without this book and unreadable elements
        std::vector<std::string> ids;            // each entry's "ID" as the text it came as
    };

    // Everything up to and including the last "]"; "" when there is none.
    static std::string cutAfterLastBracket(const std::string& text);

    // True with `out` filled when `text` is a JSON array (comments allowed);
    // false with a one-line reason otherwise. An element that is not an object,
    // or whose "ID", "TITLE" or "IMG_URL" is not text (a string, a bool or
    // null), or whose link or package is a number, array or object, is left
    // out with a log line. Never throws, whatever the text.
    static bool read(const std::string& text, Result& out, std::string& error);

    // The decimal number the text begins with (blanks, an optional sign,
    // digits), 0 when it begins with none; saturates at the int limits.
    static int leadingNumber(const std::string& text);
};
