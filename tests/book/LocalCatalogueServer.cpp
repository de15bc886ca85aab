/*
 * Runs the Python catalogue server as a child process for as long as the object lives. The two
 * sides talk through files in a scratch folder: the child writes its address to one, which the
 * constructor polls for, and its requests to another, which is read afresh on each query.
 */
#include "tests/book/LocalCatalogueServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace book::testkit {

LocalCatalogueServer::LocalCatalogueServer(const std::string& root, const std::string& fault) {
    char pattern[] = "/tmp/vesu-catalogue-server-XXXXXX";
    if (!mkdtemp(pattern)) return;
    scratch_ = pattern;
    std::string portFile = scratch_ + "/address";
    std::string requestLog = scratch_ + "/requests";
    std::vector<std::string> args = {
        VESU_PYTHON, VESU_CATALOGUE_SERVER, "--root",  root, "--fault", fault, "--port-file",
        portFile,    "--request-log",       requestLog};
    std::vector<char*> argv;
    // The pointers lead into args, which must stay unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // With -1 both the wait below and the destructor's kill are skipped.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends on an address or after ten seconds; url_ is still empty in the latter case.
    while (pid_ > 0 && url_.empty() && std::chrono::steady_clock::now() < deadline) {
        std::ifstream(portFile) >> url_;
        if (url_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

LocalCatalogueServer::~LocalCatalogueServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps the child, so it has ended before its folder is removed.
        waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
}

std::vector<std::string> LocalCatalogueServer::requests() const {
    std::vector<std::string> lines;
    std::ifstream log(scratch_ + "/requests");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> LocalCatalogueServer::coverRequests() const {
    std::vector<std::string> covers;
    // The prefix has 9 characters: "/dlc/res/cover1.png" becomes "cover1.png".
    for (const std::string& path : requests())
        if (path.rfind("/dlc/res/", 0) == 0) covers.push_back(path.substr(9));
    return covers;
}

}  // namespace book::testkit
