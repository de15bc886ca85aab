#pragma once

#include <string>

namespace vesu {

// One entry of a node's "custom" block in a scene file: a named value of one
// of four types, offered to the owner's member assigner.
struct CustomProperty {
    enum class Type { Bool, Int, Float, String };

    std::string name;
    Type type = Type::Int;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

}  // namespace vesu
