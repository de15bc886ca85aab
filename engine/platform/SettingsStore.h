#pragma once

#include <json/value.h>

#include <string>

namespace vesu {

// The app's persistent key/value settings: bool, string, int and float values
// under string keys, kept as human-readable JSON in one file.
//
// The file is read once, when the store is made. flush() replaces it
// atomically (temporary file, fsync, rename, fsync of the folder), so a crash
// at any instant leaves the last complete set on disk. A damaged or unreadable
// file is moved aside to "<file>.damaged-<n>" (kept for inspection), logged,
// and the store starts empty, so every get returns its default.
//
// A get returns the default when the key is absent, and also, with a log
// line, when the key holds a value of another type (an int is accepted as a
// float, nothing else is converted).
// Not thread-safe: use it from the engine thread.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";
    // The store writes flat values only; a file nesting deeper is not one of ours.
    static constexpr int kMaxNesting = 100;

    explicit SettingsStore(std::string filePath);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process-wide store: "<writable path>/settings.json", with the
    // writable path FileUtils reports at the first call.
    static SettingsStore& getInstance();

    bool getBool(const std::string& key, bool defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    float getFloat(const std::string& key, float defaultValue) const;

    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    // A NaN or infinite value is refused (logged); the key keeps its value.
    void setFloat(const std::string& key, float value);

    bool hasKey(const std::string& key) const;

    // Writes every value to disk if anything changed since the last
    // successful flush. True when the file holds the current set afterwards;
    // false, logged, when it could not be written (the old file is kept).
    bool flush();

    const std::string& getFilePath() const { return filePath_; }

private:
    void load();
    void moveAside(const std::string& reason);
    const Json::Value* valueOf(const std::string& key, const char* wanted, bool (*accepts)(const Json::Value&)) const;
    void set(const std::string& key, Json::Value value);

    std::string filePath_;
    Json::Value values_{Json::objectValue};
    bool dirty_ = false;
};

}  // namespace vesu
