#pragma once

#include <string>

// One book of the maker's catalogue, a plain copyable value.
struct DLCListProperties {
    int ID = 0;
    std::string TITLE;
    std::string IMG_URL;
    std::string LINK_URL;
    std::string PACKAGE_NAME;
};
