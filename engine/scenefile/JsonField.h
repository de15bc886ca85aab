#pragma once

#include <json/value.h>

#include <cstring>
#include <string>

namespace vesu {

// The field of a scene-file object by key: null when the value is not an
// object, or the field is absent or JSON null.
inline const Json::Value* fieldOf(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    const Json::Value* value = object.find(key, key + std::strlen(key));
    return value && !value->isNull() ? value : nullptr;
}

// A string field's text; "" when it is absent or not a string.
inline std::string stringField(const Json::Value& object, const char* key) {
    const Json::Value* value = fieldOf(object, key);
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace vesu
