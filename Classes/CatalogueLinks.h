#pragma once

#include <string>

// What the shelf of other books hands to the host from a catalogue that came
// over the network: the host opens any link it is given and starts any app
// it is named, so only a web or app-store link and a well-formed package
// name go to it. Pure functions; any thread.
class CatalogueLinks {
public:
    // An http://, https:// or market:// link (scheme in any case) with
    // something after the scheme, no blank or control character, at most
    // 4096 bytes.
    [[nodiscard]] static bool isWebOrStoreLink(const std::string& url);
    // An Android package name: two or more dot-separated parts, each a
    // letter followed by letters, digits or "_"; at most 255 bytes.
    [[nodiscard]] static bool isPackageName(const std::string& name);
};
