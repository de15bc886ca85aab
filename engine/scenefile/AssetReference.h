#pragma once

#include <string>

namespace vesu {

// A file a scene-file node names: a picture, a font, a text or another scene file.
struct AssetReference {
    enum class Type { Picture, Font, Text, SubFile };

    Type type = Type::Picture;
    std::string name;
};

}  // namespace vesu
