#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <json/value.h>

namespace vesu {

// The text of a scene file turned into a JSON tree, with the limits that keep
// a hostile or broken file from costing more than a real one: size, nesting
// depth, an empty file, text that is not JSON, a top level that is not an
// object. Any thread.
class SceneDocument {
public:
    static constexpr const char* kExtension = ".scene.json";
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxNesting = 200;
    static constexpr int kFormatVersion = 1;

    // The file name of a scene name: "Page1" -> "Page1.scene.json".
    [[nodiscard]] static std::string fileNameFor(const std::string& sceneName) { return sceneName + kExtension; }

    // True and the tree in `out` when `text` is a JSON object within the
    // limits; false with a one-line reason in `error` otherwise ("line 3,
    // column 7: missing ','" ...).
    static bool parse(const std::string& text, Json::Value& out, std::string& error);
    // The parsed scene file `fileName` (found through FileUtils), from the
    // document cache or read and parsed now (and cached); null with `error` set.
    // Engine thread only.
    static std::shared_ptr<const Json::Value> load(const std::string& fileName, std::string& error);
};

}  // namespace vesu
