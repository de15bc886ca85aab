/*
 * Runs a read from file or text: it gets a parsed document, then has a SceneFileRead build the
 * tree. Both public entry points set up a Session and meet in readTopLevel(); sub-files come in
 * through readSubFile() with the same Session, so they share its limits, parsed documents and
 * stack of open files. The Session lives on the entry point's stack and so outlasts the whole
 * build.
 */
#include "engine/scenefile/SceneReader.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/SceneFileRead.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace vesu {

SceneReader* SceneReader::create(NodeLoaderLibrary* library) { return createZeroed<SceneReader>(library); }

bool SceneReader::init(NodeLoaderLibrary* library) {
    if (!library) library = NodeLoaderLibrary::create();
    if (!library) return false;
    assignRetained(library_, library);
    return true;
}

SceneReader::~SceneReader() { releaseAndClear(library_); }

Node* SceneReader::readNodeGraphFromFile(const std::string& name) {
    Session session;
    std::string fileName = SceneDocument::fileNameFor(name);
    std::string error;
    const Json::Value* document = loadDocument(session, fileName, error);
    // The top-level file goes on the stack before the build, so a sub-file that names it again is
    // caught as a cycle.
    session.fileStack.push_back(fileName);
    return readTopLevel(fileName, document, error, session);
}

Node* SceneReader::readNodeGraphFromString(const std::string& text, const std::string& label) {
    Session session;
    std::string error;
    Json::Value document;
    bool parsed = SceneDocument::parse(text, document, error);
    session.fileStack.push_back(label);
    return readTopLevel(label, parsed ? &document : nullptr, error, session);
}

Node* SceneReader::readTopLevel(const std::string& label, const Json::Value* document, const std::string& error,
                                Session& session) {
    // Cleared first so that a failed read cannot leave the player of an earlier tree behind.
    player_ = nullptr;
    if (!document) {
        Log::error("SCENE: %s: %s; no root", label.c_str(), error.c_str());
        return nullptr;
    }
    Size reference = Director::getInstance()->getVisibleSize();
    SceneFileRead file(*this, session, label, nullptr, reference);
    Node* root = file.build(*document);
    // Only the top-level read sets player_; readSubFile() leaves it alone.
    player_ = root ? file.getPlayer() : nullptr;
    return root;
}

// The pointer returned belongs to the session's shared_ptr and stays valid as the map grows.
// Failures are not cached, so a file that failed is tried again at its next use, and each use gets
// its own error text.
const Json::Value* SceneReader::loadDocument(Session& session, const std::string& fileName, std::string& error) {
    auto cached = session.documents.find(fileName);
    if (cached != session.documents.end()) return cached->second.get();
    std::shared_ptr<const Json::Value> document = SceneDocument::load(fileName, error);
    if (!document) return nullptr;
    return session.documents.emplace(fileName, std::move(document)).first->second.get();
}

Node* SceneReader::readSubFile(Session& session, const std::string& name, Node* outerOwner, const Size& reference,
                               const std::string& fromLabel, const std::string& place) {
    std::string fileName = SceneDocument::fileNameFor(name);
    auto logError = [&](const std::string& what) {
        Log::error("SCENE: %s: %s: sub-file \"%s\" %s; node skipped", fromLabel.c_str(), place.c_str(),
                   name.c_str(), what.c_str());
    };
    auto& stack = session.fileStack;
    if (std::find(stack.begin(), stack.end(), fileName) != stack.end()) {
        std::string chain;
        for (const std::string& file : stack) chain += file + " -> ";
        logError("includes itself (" + chain + fileName + ")");
        return nullptr;
    }
    // The stack counts the top-level file too: the eighth nested sub-file finds 8 entries and is
    // read, the ninth finds 9 and is refused.
    if (int(stack.size()) > kMaxSubFileDepth) {
        logError("nests deeper than " + std::to_string(kMaxSubFileDepth) + " files");
        return nullptr;
    }
    std::string error;
    const Json::Value* document = loadDocument(session, fileName, error);
    if (!document) {
        logError(error);
        return nullptr;
    }
    stack.push_back(fileName);
    SceneFileRead file(*this, session, fileName, outerOwner, reference);
    Node* root = file.build(*document);
    // Popped whether or not a root was built, so a later sibling may include the same file without
    // being taken for a cycle.
    stack.pop_back();
    if (!root) logError("has no root");
    return root;
}

}  // namespace vesu
