/*
 * Walks the parsed JSON of a scene file, gathering what it declares in a Found and recording each
 * fault as a line of text. checkFile drives the work: walkNode descends the node tree and hands
 * known kinds to checkAssets, which calls walkNode again for a sub-file without a class.
 * readTimelines adds the timelines, and compareWithOwner comes last because it needs the Found
 * complete. Each file is compared as it is checked, so the owner table has to be set first. A
 * Found lasts for one file, while problems and the file count add up over calls.
 */
#include "tools/scenecheck/SceneChecker.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <cstring>

#include "engine/platform/FileUtils.h"
#include "engine/scenefile/JsonField.h"
#include "engine/scenefile/NodeKind.h"
#include "engine/scenefile/NodeKindTable.h"
#include "engine/scenefile/SceneDocument.h"

namespace vesu {

namespace {
// stat follows symbolic links, so a link to a file passes, while a folder or a missing path does
// not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Gives one spelling per file, so that paths can be compared as strings. A path that cannot be
// resolved comes back unchanged; realpath allocates the buffer here, so it is freed on both ways,
// and free accepts null.
std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    std::string out = resolved ? resolved : path;
    std::free(resolved);
    return out;
}

std::string assetTypeName(AssetReference::Type type) {
    switch (type) {
        case AssetReference::Type::Picture: return "picture";
        case AssetReference::Type::Font: return "font";
        case AssetReference::Type::Text: return "text";
        case AssetReference::Type::SubFile: return "sub-file";
    }
    return "asset";
}
}  // namespace

SceneChecker::SceneChecker(std::vector<std::string> assetRoots) : roots_(std::move(assetRoots)) {}

// Leaves out the place and its colon when place is empty: "a.json: cannot be read" against
// "a.json: root: missing...".
void SceneChecker::problem(const std::string& file, const std::string& place, const std::string& what) {
    problems_.push_back(file + ": " + (place.empty() ? "" : place + ": ") + what);
}

bool SceneChecker::loadExpectations(const std::string& path) {
    std::string text, error;
    Json::Value table;
    // When readFile fails, parse is not run and error stays empty, which is how the message below
    // tells a file that cannot be read from one that does not parse.
    if (!FileUtils::readFile(path, text) || !SceneDocument::parse(text, table, error)) {
        problem(path, "", "owner table unreadable: " + (error.empty() ? std::string("cannot read the file") : error));
        return false;
    }
    return setExpectations(table, path);
}

bool SceneChecker::setExpectations(const Json::Value& table, const std::string& label) {
    const Json::Value* owners = fieldOf(table, "owners");
    if (!owners || !owners->isObject()) {
        problem(label, "owners", "the owner table needs \"owners\", an object of class: expectations");
        return false;
    }
    // Replaces the whole earlier table rather than merging into it; a table refused above leaves
    // the earlier one in place.
    expectations_ = *owners;
    return true;
}

// An absolute name skips the roots. Otherwise the first root holding a regular file of that name
// wins, and an empty result means not found.
std::string SceneChecker::findAsset(const std::string& name) const {
    if (FileUtils::isAbsolutePath(name)) return isRegularFile(name) ? name : "";
    for (const std::string& root : roots_) {
        std::string path = root + "/" + name;
        if (isRegularFile(path)) return path;
    }
    return "";
}

// Both sides are resolved first, so a relative or linked path still matches its root. The slash
// ending the prefix keeps root "/a/pages" from claiming "/a/pages2/x.json". With that root,
// "/a/pages/one/x.json" is labelled "one/x.json".
std::string SceneChecker::labelOf(const std::string& path) const {
    std::string real = realPath(path);
    for (const std::string& root : roots_) {
        std::string prefix = realPath(root) + "/";
        if (real.compare(0, prefix.size(), prefix) == 0) return real.substr(prefix.size());
    }
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SceneChecker::checkFile(const std::string& path) {
    // Counted before reading, so a file that cannot be read or parsed is in the total too.
    ++filesChecked_;
    std::string file = labelOf(path);
    std::string text, error;
    Json::Value document;
    if (!FileUtils::readFile(path, text)) {
        problem(file, "", "cannot be read");
        return;
    }
    if (!SceneDocument::parse(text, document, error)) {
        problem(file, "", "does not parse: " + error);
        return;
    }
    const Json::Value* root = fieldOf(document, "root");
    if (!root || !root->isObject()) {
        problem(file, "root", "missing: a scene file needs \"root\", an object");
        return;
    }
    Found found;
    // The stack starts with this file itself, so a sub-file that leads back to it is caught as
    // well.
    std::vector<std::string> stack{realPath(path)};
    walkNode(*root, file, "root", found, stack, true);
    readTimelines(document, file, found);
    compareWithOwner(found, file);
}

// Visits a node, then its children, depth first. A node of an unknown kind is reported but still
// has its member and children looked at, so one mistake does not hide those beneath it.
void SceneChecker::walkNode(const Json::Value& node, const std::string& file, const std::string& rawPlace,
                            Found& found, std::vector<std::string>& stack, bool isRoot) {
    std::string name = stringField(node, "member");
    if (name.empty()) name = stringField(node, "name");
    // The name, taken from "member" or else "name", is added for the message only. Children extend
    // rawPlace, so names do not pile up: a grandchild reads root/children[2]/children[0]
    // ("title").
    std::string place = name.empty() ? rawPlace : rawPlace + " (\"" + name + "\")";
    if (!node.isObject()) {
        problem(file, place, "a node must be an object");
        return;
    }
    std::string kind = stringField(node, "kind");
    if (kind.empty() || !NodeKindTable::shared().find(kind)) {
        problem(file, place, kind.empty() ? "\"kind\" missing" : "unknown kind \"" + kind + "\"");
    } else {
        // Only known kinds get here, because checkAssets uses the result of find without testing
        // it.
        checkAssets(node, kind, file, place, found, stack);
    }
    std::string className = stringField(node, "class");
    // For a class-less sub-file this stays empty, since checkAssets walks only roots without a
    // class.
    if (isRoot && found.rootClass.empty()) found.rootClass = className;
    std::string member = stringField(node, "member");
    // Assigned after checkAssets has merged any sub-file, so this node's kind replaces one the
    // sub-file gave the same member. Within one file the last node with the name wins.
    if (!member.empty()) found.members[member] = kind;
    // Selectors count only on a menuItemImage; on other kinds the keys are ignored.
    for (const char* key : {"selector", "controlSelector"}) {
        std::string selector = kind == "menuItemImage" ? stringField(node, key) : "";
        if (!selector.empty()) found.menuSelectors.insert(selector);
    }
    const Json::Value* children = fieldOf(node, "children");
    if (children && !children->isArray()) problem(file, place, "\"children\" must be an array");
    for (Json::ArrayIndex i = 0; children && children->isArray() && i < children->size(); ++i)
        walkNode((*children)[i], file, rawPlace + "/children[" + std::to_string(i) + "]", found, stack, false);
}

// Looks up each asset the node's kind lists. A missing one is reported and the rest still checked;
// pictures, fonts and texts need only exist, while sub-files are also opened for what they
// declare.
void SceneChecker::checkAssets(const Json::Value& node, const std::string& kind, const std::string& file,
                               const std::string& place, Found& found, std::vector<std::string>& stack) {
    std::vector<AssetReference> assets;
    NodeKindTable::shared().find(kind)->listAssets(node, assets);
    for (const AssetReference& asset : assets) {
        bool subFile = asset.type == AssetReference::Type::SubFile;
        std::string fileName = subFile ? SceneDocument::fileNameFor(asset.name) : asset.name;
        std::string path = findAsset(fileName);
        if (path.empty()) {
            problem(file, place, assetTypeName(asset.type) + " \"" + fileName + "\" not found");
            continue;
        }
        if (!subFile) continue;
        // The stack holds the files now being walked, not all those seen, so using one sub-file
        // twice side by side is fine. Only a file found inside itself is refused, which also keeps
        // the recursion finite.
        if (std::find(stack.begin(), stack.end(), realPath(path)) != stack.end()) {
            problem(file, place, "sub-file \"" + fileName + "\" includes the file that includes it");
            continue;
        }
        // A sub-file without a class of its own binds its members to this file's owner.
        std::string text, error;
        Json::Value document;
        if (!FileUtils::readFile(path, text) || !SceneDocument::parse(text, document, error)) continue;
        const Json::Value* root = fieldOf(document, "root");
        // A sub-file whose root names a class keeps its members to that class, so nothing of it is
        // merged.
        if (!root || !stringField(*root, "class").empty()) continue;
        Found inner;
        // The push and pop must stay paired around the walk, or a later sibling using the same
        // sub-file would be taken for a cycle.
        stack.push_back(realPath(path));
        walkNode(*root, fileName, "root", inner, stack, true);
        stack.pop_back();
        // insert keeps entries already there, so a member this file has declared beats the
        // sub-file's, and of two sub-files the earlier wins. Timelines and callbacks are not
        // gathered from sub-files.
        found.members.insert(inner.members.begin(), inner.members.end());
        found.menuSelectors.insert(inner.menuSelectors.begin(), inner.menuSelectors.end());
    }
}

void SceneChecker::readTimelines(const Json::Value& document, const std::string& file, Found& found) {
    const Json::Value* timelines = fieldOf(document, "timelines");
    if (!timelines) return;
    if (!timelines->isArray()) {
        problem(file, "timelines", "must be an array");
        return;
    }
    for (Json::ArrayIndex i = 0; i < timelines->size(); ++i) {
        const Json::Value& timeline = (*timelines)[i];
        std::string name = stringField(timeline, "name");
        if (name.empty()) {
            problem(file, "timelines[" + std::to_string(i) + "]", "a timeline needs a \"name\"");
            // A nameless timeline gives no name or callbacks, but its "next" is still checked in
            // the second pass.
            continue;
        }
        found.timelines.insert(name);
        const Json::Value* callbacks = fieldOf(timeline, "callbacks");
        for (Json::ArrayIndex c = 0; callbacks && callbacks->isArray() && c < callbacks->size(); ++c) {
            std::string selector = stringField((*callbacks)[c], "selector");
            if (!selector.empty()) found.callbacks.insert(selector);
        }
    }
    // A second pass, because a timeline may chain to one listed after it. With "a" chaining to "b"
    // and "b" second in the array, a check in the first pass would report "b" as lacking.
    for (Json::ArrayIndex i = 0; i < timelines->size(); ++i) {
        std::string next = stringField((*timelines)[i], "next");
        if (!next.empty() && !found.timelines.count(next))
            problem(file, "timelines[" + std::to_string(i) + "]", "chains to \"" + next + "\", which the file lacks");
    }
    std::string autoplay = stringField(document, "autoplay");
    if (!autoplay.empty() && !found.timelines.count(autoplay))
        problem(file, "autoplay", "names \"" + autoplay + "\", which the file lacks");
}

// Does nothing for a file whose root has no class, or whose class the table does not list.
void SceneChecker::compareWithOwner(const Found& found, const std::string& file) {
    if (found.rootClass.empty()) return;
    const Json::Value* owner = fieldOf(expectations_, found.rootClass.c_str());
    if (!owner) return;
    const NodeKindTable& kinds = NodeKindTable::shared();
    std::string who = "class \"" + found.rootClass + "\"";
    for (const char* key : {"members", "optionalMembers"}) {
        const Json::Value* members = fieldOf(*owner, key);
        bool required = std::string(key) == "members";
        for (const std::string& name : members && members->isObject() ? members->getMemberNames()
                                                                       : std::vector<std::string>()) {
            // An expectation that is not a string asks for "node".
            std::string wanted = (*members)[name].isString() ? (*members)[name].asString() : "node";
            auto it = found.members.find(name);
            if (it == found.members.end()) {
                if (required) problem(file, "members", "lacks member \"" + name + "\" (" + wanted + ") that " + who + " binds");
            } else if (!kinds.isA(it->second, wanted)) {
                problem(file, "members", "member \"" + name + "\" is a " + it->second + "; " + who + " wants a " +
                                             wanted);
            }
        }
    }
    // names is a reference, so the sets in found are not copied; found outlives the loop.
    struct Listed {
        const char* key;
        const std::set<std::string>& names;
        const char* what;
    };
    for (const Listed& listed : {Listed{"menuSelectors", found.menuSelectors, "menu selector"},
                                 Listed{"callbacks", found.callbacks, "timeline callback"},
                                 Listed{"timelines", found.timelines, "timeline"}}) {
        const Json::Value* wanted = fieldOf(*owner, listed.key);
        for (Json::ArrayIndex i = 0; wanted && wanted->isArray() && i < wanted->size(); ++i) {
            // Entries that are not strings become empty and are passed over.
            std::string name = (*wanted)[i].isString() ? (*wanted)[i].asString() : "";
            if (!name.empty() && !listed.names.count(name))
                problem(file, listed.key, std::string("lacks ") + listed.what + " \"" + name + "\" that " + who +
                                              " expects");
        }
    }
}

}  // namespace vesu
