#pragma once

#include <string>

#include "Classes/SceneManager.h"

namespace vesu {
class Node;
}

// The line the shelf shows when it has no books and no catalogue server is
// set (an installed book given no address), so the reader sees a friendly
// promise instead of a bare wall. Engine thread only.
class ShelfNotice {
public:
    static constexpr const char* kEnglish = "More books are coming";
    static constexpr const char* kIndonesian = "Buku lain segera hadir";

    [[nodiscard]] static std::string textFor(applicationLanguage language);
    // True when the shelf should show the line: nothing on it, and nothing to ask for.
    [[nodiscard]] static bool isWanted(int books);
    // Adds the line, centred on the visible screen, to `parent`; the label, or
    // null (logged) when it cannot be made. Owned by `parent`.
    static vesu::Node* addTo(vesu::Node* parent, applicationLanguage language);
};
