// scenecheck: reports what is wrong with scene files before the book loads them.
//   scenecheck [--assets DIR]... [--expect TABLE.json] FILE.scene.json...
// Prints one line per problem and exits with 1 when there is any.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/scenecheck/SceneChecker.h"

int main(int argc, char** argv) {
    std::vector<std::string> roots, files;
    std::string table;
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--assets") && hasValue) roots.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--expect") && hasValue) table = argv[++i];
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: scenecheck [--assets DIR]... [--expect TABLE.json] FILE.scene.json...\n");
            return 2;
        } else files.push_back(argv[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "scenecheck: no scene files given\n");
        return 2;
    }
    vesu::SceneChecker checker(roots);
    if (!table.empty()) checker.loadExpectations(table);
    for (const std::string& file : files) checker.checkFile(file);
    for (const std::string& line : checker.getProblems()) std::printf("%s\n", line.c_str());
    std::printf("scenecheck: %d file(s), %zu problem(s)\n", checker.getFilesChecked(), checker.getProblems().size());
    return checker.getProblems().empty() ? 0 : 1;
}
