#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/gfx/Color.h"

namespace vesu {

class SceneFileRead;
class Texture;

// One node's entry of a scene file while it is being read: typed access to its
// fields, each checked, with a log line naming the file and the place of the
// node for any field of the wrong type or out of range (that field is then
// ignored). Engine thread only.
class NodeDescription {
public:
    // Largest magnitude accepted for positions, sizes and other lengths.
    static constexpr double kMaxLength = 1.0e6;

    NodeDescription(const Json::Value& json, std::string place, SceneFileRead& file, Size parentSize);

    [[nodiscard]] const Json::Value& json() const { return json_; }
    [[nodiscard]] const std::string& place() const { return place_; }
    [[nodiscard]] SceneFileRead& file() const { return file_; }
    // The content size of the parent (the visible size for a file's root).
    [[nodiscard]] const Size& parentSize() const { return parentSize_; }

    [[nodiscard]] bool has(const char* key) const;
    // The field `key`; null when it is absent or JSON null (or the entry is not an object).
    [[nodiscard]] const Json::Value* field(const char* key) const;
    // Each returns true and sets `out` when the field is present and valid;
    // false, leaving `out` alone, when it is absent or invalid (logged).
    bool readString(const char* key, std::string& out) const;
    bool readBool(const char* key, bool& out) const;
    bool readInt(const char* key, int& out, int min, int max) const;
    bool readNumber(const char* key, float& out, double min, double max) const;
    bool readPoint(const char* key, Point& out, double limit = kMaxLength) const;
    bool readSize(const char* key, Size& out) const;
    bool readRect(const char* key, Rect& out) const;
    bool readColor(const char* key, Color3B& out) const;
    // The picture named by the string field `key`, through the texture cache.
    // Null when the field is absent, and (logged) when the asset is not a
    // readable picture file; `name` receives the asset name either way.
    Texture* readPicture(const char* key, std::string& name) const;

    // "SCENE: <file>: <place>: <what>" at error level.
    void error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // Checks a value against the same rules (keyframe values use them); `out`
    // may be partly written when it returns false.
    static bool numbersOf(const Json::Value& value, int count, double limit, float* out);

private:
    // The entry's members, listed once: a node asks for some twenty fields and
    // has a handful, and a scan of these is cheaper than as many tree lookups.
    struct Member {
        const char* name;
        std::size_t length;
        const Json::Value* value;
    };

    const Json::Value& json_;
    std::vector<Member> members_;
    std::string place_;
    SceneFileRead& file_;
    Size parentSize_;
};

}  // namespace vesu
