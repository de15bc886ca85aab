#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

namespace vesu {

// Checks scene files the way content authors need: every file that does not
// parse, every node of an unknown kind, every missing picture, font or
// sub-file, and, against a table of what each owner class expects (members
// with their kinds, menu selectors, timeline callbacks, timelines), every
// member, selector or timeline a file lacks or has of the wrong kind. It reads
// files only; it makes no nodes. Any thread (one checker per thread).
class SceneChecker {
public:
    // Asset names are looked up in these folders, in order.
    explicit SceneChecker(std::vector<std::string> assetRoots);

    // The owner table: {"owners": {"Page1": {"members": {"nextButton":
    // "menuItemImage"}, "optionalMembers": {...}, "menuSelectors": [...],
    // "callbacks": [...], "timelines": [...]}}} (optional members are checked
    // for their kind only where a file has them). False, with a problem recorded, when it is not
    // such a table.
    bool loadExpectations(const std::string& path);
    bool setExpectations(const Json::Value& table, const std::string& label);

    // Checks one scene file given by its path on disk.
    void checkFile(const std::string& path);

    // One line per problem: "<file>: <place>: <what>".
    [[nodiscard]] const std::vector<std::string>& getProblems() const { return problems_; }
    [[nodiscard]] int getFilesChecked() const { return filesChecked_; }

private:
    // What one file (with its class-less sub-files) declares.
    struct Found {
        std::string rootClass;
        std::map<std::string, std::string> members;  // name -> kind
        std::set<std::string> menuSelectors;
        std::set<std::string> callbacks;
        std::set<std::string> timelines;
    };

    void walkNode(const Json::Value& node, const std::string& file, const std::string& place, Found& found,
                  std::vector<std::string>& stack, bool isRoot);
    void checkAssets(const Json::Value& node, const std::string& kind, const std::string& file,
                     const std::string& place, Found& found, std::vector<std::string>& stack);
    void readTimelines(const Json::Value& document, const std::string& file, Found& found);
    void compareWithOwner(const Found& found, const std::string& file);
    [[nodiscard]] std::string findAsset(const std::string& name) const;
    // The path relative to the asset root holding it, else its last part.
    [[nodiscard]] std::string labelOf(const std::string& path) const;
    void problem(const std::string& file, const std::string& place, const std::string& what);

    std::vector<std::string> roots_;
    Json::Value expectations_;
    std::vector<std::string> problems_;
    int filesChecked_ = 0;
};

}  // namespace vesu
