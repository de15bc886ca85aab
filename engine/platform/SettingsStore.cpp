/*
 * Holds the settings as one JSON object in memory, filled from the file at construction and
 * written back only by flush(). The typed getters go through valueOf(), which checks the stored
 * type before they convert; the typed setters go through set(), which marks the store dirty only
 * on a real change. flush() hands the whole object to the file writer, and only when the store is
 * dirty. When a file cannot be used, load() has moveAside() rename it and leaves the object empty.
 */
#include "engine/platform/SettingsStore.h"

#include <json/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"

namespace vesu {

namespace {

const char* typeName(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return "null";
        case Json::intValue:
        case Json::uintValue: return "int";
        case Json::realValue: return "float";
        case Json::stringValue: return "string";
        case Json::booleanValue: return "bool";
        case Json::arrayValue: return "array";
        case Json::objectValue: return "object";
    }
    return "value";
}

bool acceptsBool(const Json::Value& v) { return v.type() == Json::booleanValue; }
bool acceptsString(const Json::Value& v) { return v.type() == Json::stringValue; }
// isInt() alone would also accept a real such as 3.0, so the type is tested first. isInt() then
// keeps out whole numbers beyond the int range, such as 3000000000, on which asInt() would throw.
bool acceptsInt(const Json::Value& v) {
    return (v.type() == Json::intValue || v.type() == Json::uintValue) && v.isInt();
}
// A whole number written as 2 in the file parses as an int, so both integer types pass here.
bool acceptsFloat(const Json::Value& v) {
    return v.type() == Json::realValue || v.type() == Json::intValue || v.type() == Json::uintValue;
}

// lstat() does not follow symbolic links, so a link whose target is gone counts as present and
// load() treats it as unreadable, not as a first start.
bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// "/data/app/settings.json" gives "/data/app", "/settings.json" gives "/", and a bare
// "settings.json" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SettingsStore::SettingsStore(std::string filePath) : filePath_(std::move(filePath)) {
    if (filePath_.empty()) {
        Log::error("STORE: no settings file given; values live in memory only");
        return;
    }
    load();
}

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance(FileUtils::getInstance().getWritablePath() + "/" + kFileName);
    return instance;
}

void SettingsStore::load() {
    ::unlink((filePath_ + ".tmp").c_str());  // left behind by a flush that was cut short
    // No file is the normal first start: nothing is logged and the store stays empty.
    if (!pathExists(filePath_)) return;
    std::string text;
    if (!FileUtils::readFile(filePath_, text)) {
        moveAside("it cannot be read");
        return;
    }
    JsonText::Options options;
    options.strict = true;
    options.maxNesting = kMaxNesting;
    Json::Value root;
    std::string errors;
    if (!JsonText::parse(text, root, errors, options)) {
        moveAside("it is not valid JSON (" + errors + ")");
        return;
    }
    // Strict parsing still lets an array through as the root, while the lookups by key need an
    // object.
    if (!root.isObject()) {
        moveAside("it does not hold an object of settings");
        return;
    }
    values_ = std::move(root);
}

void SettingsStore::moveAside(const std::string& reason) {
    std::string aside = FileUtils::getInstance().getFileWriter().setAside(filePath_);
    if (!aside.empty()) {
        Log::error("STORE: settings file %s is damaged: %s; moved it to %s and started from defaults",
                   filePath_.c_str(), reason.c_str(), aside.c_str());
    } else {
        Log::error("STORE: settings file %s is damaged: %s; could not move it aside; started from defaults",
                   filePath_.c_str(), reason.c_str());
    }
    // dirty_ stays false, so no new file is written until a setter changes something.
    values_ = Json::Value(Json::objectValue);
}

// The pointer leads into values_, so the getters copy the value out at once; a later set() may
// overwrite it. find() does not add a missing key, as operator[] on a non-const value would.
const Json::Value* SettingsStore::valueOf(const std::string& key, const char* wanted,
                                          bool (*accepts)(const Json::Value&)) const {
    const Json::Value* value = values_.find(key.data(), key.data() + key.size());
    if (!value) return nullptr;
    if (!accepts(*value)) {
        Log::error("STORE: \"%s\" holds a %s, not a %s; using the default", key.c_str(), typeName(*value), wanted);
        return nullptr;
    }
    return value;
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    const Json::Value* v = valueOf(key, "bool", acceptsBool);
    return v ? v->asBool() : defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Json::Value* v = valueOf(key, "string", acceptsString);
    return v ? v->asString() : defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const Json::Value* v = valueOf(key, "int", acceptsInt);
    return v ? v->asInt() : defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    const Json::Value* v = valueOf(key, "float", acceptsFloat);
    return v ? static_cast<float>(v->asDouble()) : defaultValue;
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, Json::Value(value)); }
void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, Json::Value(value)); }
void SettingsStore::setInt(const std::string& key, int value) { set(key, Json::Value(value)); }

void SettingsStore::setFloat(const std::string& key, float value) {
    // JSON has no number for NaN or infinity, so such a value could not come back from the file as
    // it was set.
    if (!std::isfinite(value)) {
        Log::error("STORE: refused to store a non-finite float under \"%s\"", key.c_str());
        return;
    }
    set(key, Json::Value(static_cast<double>(value)));
}

void SettingsStore::set(const std::string& key, Json::Value value) {
    const Json::Value* old = values_.find(key.data(), key.data() + key.size());
    // Storing an equal value again leaves the store clean and saves a file write. A change of type
    // counts as a change: int 1 replaces float 1.0.
    if (old && old->type() == value.type() && *old == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

bool SettingsStore::hasKey(const std::string& key) const {
    return values_.find(key.data(), key.data() + key.size()) != nullptr;
}

bool SettingsStore::flush() {
    // With nothing changed this succeeds even when no file path was given.
    if (!dirty_) return true;
    if (filePath_.empty()) {
        Log::error("STORE: cannot flush: no settings file given");
        return false;
    }
    if (!FileUtils::createDirectories(folderOf(filePath_))) {
        Log::error("STORE: cannot flush %s: its folder cannot be made", filePath_.c_str());
        return false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    std::string text = Json::writeString(builder, values_);
    text += '\n';
    if (!FileUtils::getInstance().getFileWriter().write(filePath_, text)) {
        Log::error("STORE: flush of %s failed; the previous file is kept", filePath_.c_str());
        return false;
    }
    // Cleared only after a successful write, so after a failure the next flush() tries the whole
    // set again.
    dirty_ = false;
    return true;
}

}  // namespace vesu
