/*
 * Turns a scene file's name into a shared, read-only JSON tree. load() resolves the name to a full
 * path and asks the DocumentCache first; on a miss it reads the text, parses it and stores the
 * tree for the next caller. parse() can be used alone on text already in memory. Both write
 * `error` only on failure, so callers must go by the returned value.
 */
#include "engine/scenefile/SceneDocument.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"
#include "engine/scenefile/DocumentCache.h"
#include "engine/scenefile/StrictJsonReader.h"

namespace vesu {

namespace {
// Empty text counts as blank too.
bool isBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
    return true;
}
}  // namespace

bool SceneDocument::parse(const std::string& text, Json::Value& out, std::string& error) {
    // Checked before anything scans the text, so an oversized file costs no parsing; exactly
    // kMaxBytes is still accepted.
    if (text.size() > kMaxBytes) {
        error = "the file is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxBytes) +
                " a scene file may have";
        return false;
    }
    if (isBlank(text)) {
        error = "the file is empty";
        return false;
    }
    // Nearly every scene file is strict JSON: read quickly. What the quick
    // reader declines goes through jsoncpp, which takes its extras (comments
    // among them) and words the reason for what it refuses too.
    if (StrictJsonReader::readObject(text, kMaxNesting, out)) return true;
    JsonText::Options options;
    options.failIfExtra = true;
    options.maxNesting = kMaxNesting;
    // The slower parse fills a local value, so its failure, or a top level that is not an object,
    // puts nothing into `out`.
    Json::Value value;
    std::string reason;
    if (!JsonText::parse(text, value, reason, options)) {
        // Text nested too deeply may still be valid JSON, so its reason is given without the "not
        // JSON" prefix.
        error = JsonText::nestingDepth(text, kMaxNesting) > kMaxNesting ? reason : "not JSON: " + reason;
        return false;
    }
    // Valid JSON such as [1, 2] gets this far and is refused here.
    if (!value.isObject()) {
        error = "the top level must be an object ({ ... })";
        return false;
    }
    out = std::move(value);
    return true;
}

std::shared_ptr<const Json::Value> SceneDocument::load(const std::string& fileName, std::string& error) {
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(fileName);
    // The key is the resolved path, so names that resolve to the same file share one tree.
    if (auto document = DocumentCache::shared().find(path)) return document;
    if (!files.isFileExist(path)) {
        error = "file not found (looked for " + path + ")";
        return nullptr;
    }
    std::string text;
    if (!files.getContents(path, text)) {
        error = "file could not be read (" + path + ")";
        return nullptr;
    }
    auto document = std::make_shared<Json::Value>();
    if (!parse(text, *document, error)) return nullptr;
    // Reached only after a successful parse, so a file that failed is read and parsed again on the
    // next load.
    DocumentCache::shared().store(path, document);
    return document;
}

}  // namespace vesu
