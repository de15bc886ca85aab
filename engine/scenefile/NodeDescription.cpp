/*
 * Turns one JSON object of a scene file into typed, range-checked values. The constructor lists
 * the object's members once; the readers search that list for a key, check the value and then
 * write it to the caller's variable, so a default set beforehand survives a bad field. Complaints
 * are formatted by error() and passed, with the node's place, to the SceneFileRead. The list
 * points into the JSON tree, so the tree must outlive the description and stay unchanged
 * meanwhile.
 */
#include "engine/scenefile/NodeDescription.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scenefile/AssetPathMemo.h"
#include "engine/scenefile/SceneFileRead.h"

namespace vesu {

NodeDescription::NodeDescription(const Json::Value& json, std::string place, SceneFileRead& file, Size parentSize)
    : json_(json), place_(std::move(place)), file_(file), parentSize_(parentSize) {
    // A value that is not an object leaves the list empty, so every field then reads as absent.
    if (!json_.isObject()) return;
    members_.reserve(json_.size());
    for (auto it = json_.begin(), end = json_.end(); it != end; ++it) {
        const char* nameEnd = nullptr;
        // The key is used in place, not copied; its length comes from the end pointer.
        const char* name = it.memberName(&nameEnd);
        // Dropping JSON null here makes a null field count as absent for has() and the readers,
        // without a log line.
        if (!it->isNull()) members_.push_back({name, std::size_t(nameEnd - name), &*it});
    }
}

const Json::Value* NodeDescription::field(const char* key) const {
    std::size_t length = std::strlen(key);
    for (const Member& member : members_)
        if (member.length == length && std::memcmp(member.name, key, length) == 0) return member.value;
    return nullptr;
}

bool NodeDescription::has(const char* key) const { return field(key) != nullptr; }

bool NodeDescription::readString(const char* key, std::string& out) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    if (!value->isString()) {
        error("\"%s\" must be a string; ignored", key);
        return false;
    }
    out = value->asString();
    return true;
}

bool NodeDescription::readBool(const char* key, bool& out) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    if (!value->isBool()) {
        error("\"%s\" must be true or false; ignored", key);
        return false;
    }
    out = value->asBool();
    return true;
}

bool NodeDescription::readInt(const char* key, int& out, int min, int max) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    // The order matters: asInt() throws on a value that does not fit, so isInt() must come first.
    // With a range of 0 to 10, 10 passes, while 11, 2.5 and "3" are refused.
    if (!value->isInt() || value->asInt() < min || value->asInt() > max) {
        error("\"%s\" must be a whole number from %d to %d; ignored", key, min, max);
        return false;
    }
    out = value->asInt();
    return true;
}

bool NodeDescription::readNumber(const char* key, float& out, double min, double max) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    // NaN stands for "not a number at all". It fails both comparisons below, so a string ends in
    // the same error branch as an out-of-range number; testing number < min || number > max
    // instead would let it through.
    double number = value->isNumeric() ? value->asDouble() : std::nan("");
    if (!(number >= min && number <= max)) {
        error("\"%s\" must be a number from %g to %g; ignored", key, min, max);
        return false;
    }
    out = float(number);
    return true;
}

// For a count of 1 both 5 and [5] are accepted; larger counts need an array of exactly that
// length.
bool NodeDescription::numbersOf(const Json::Value& value, int count, double limit, float* out) {
    if (count == 1 && value.isNumeric()) {
        double number = value.asDouble();
        if (!(std::fabs(number) <= limit)) return false;
        out[0] = float(number);
        return true;
    }
    if (!value.isArray()) return false;
    int i = 0;
    for (const Json::Value& item : value) {  // not value[i], a tree lookup, nor size(), another tree call
        // Testing i before the write protects `out`: with count 2, the third item of [1, 2, 3]
        // returns false before out[2] is touched.
        if (i == count || !item.isNumeric()) return false;
        double number = item.asDouble();
        if (!(std::fabs(number) <= limit)) return false;
        out[i++] = float(number);
    }
    // Catches arrays that are too short: [1] with count 2 ends with i at 1.
    return i == count;
}

bool NodeDescription::readPoint(const char* key, Point& out, double limit) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    // A local array takes the numbers because numbersOf may fail halfway, and `out` must then keep
    // its old value.
    float xy[2];
    if (!numbersOf(*value, 2, limit, xy)) {
        error("\"%s\" must be [x, y], numbers within %g; ignored", key, limit);
        return false;
    }
    out = Point(xy[0], xy[1]);
    return true;
}

bool NodeDescription::readSize(const char* key, Size& out) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    float wh[2];
    // The limit bounds the magnitude only, so negative sizes need their own test.
    if (!numbersOf(*value, 2, kMaxLength, wh) || wh[0] < 0 || wh[1] < 0) {
        error("\"%s\" must be [width, height], numbers from 0 to %g; ignored", key, kMaxLength);
        return false;
    }
    out = Size(wh[0], wh[1]);
    return true;
}

bool NodeDescription::readRect(const char* key, Rect& out) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    float r[4];
    // Only width and height must not be negative; [-5, -5, 10, 10] is a valid rectangle.
    if (!numbersOf(*value, 4, kMaxLength, r) || r[2] < 0 || r[3] < 0) {
        error("\"%s\" must be [x, y, width, height] with sizes from 0 to %g; ignored", key, kMaxLength);
        return false;
    }
    out = Rect(r[0], r[1], r[2], r[3]);
    return true;
}

bool NodeDescription::readColor(const char* key, Color3B& out) const {
    const Json::Value* value = field(key);
    if (!value) return false;
    float rgb[3];
    if (!numbersOf(*value, 3, 255, rgb) || rgb[0] < 0 || rgb[1] < 0 || rgb[2] < 0) {
        error("\"%s\" must be [r, g, b], each from 0 to 255; ignored", key);
        return false;
    }
    // Fractions are rounded after the range check, so 127.5 becomes 128 but 255.4 has already been
    // refused, and the result fits a byte.
    out = Color3B(uint8_t(std::lround(rgb[0])), uint8_t(std::lround(rgb[1])), uint8_t(std::lround(rgb[2])));
    return true;
}

Texture* NodeDescription::readPicture(const char* key, std::string& name) const {
    // An empty name means no picture and is not logged.
    if (!readString(key, name) || name.empty()) return nullptr;
    // Only regular files go to the decoder (a folder's name is not a picture).
    std::string path = AssetPathMemo::shared().find(name);
    Texture* texture = path.empty() ? nullptr : TextureCache::getInstance().addImage(path);
    if (!texture) error("\"%s\" picture \"%s\" is missing or not a picture; nothing shown", key, name.c_str());
    return texture;
}

void NodeDescription::error(const char* format, ...) const {
    // Longer messages are cut to 511 characters plus the terminator.
    char what[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof(what), format, args);
    va_end(args);
    file_.logError(place_, what);
}

}  // namespace vesu
