/*
 * Rewrites the folder options in place as absolute paths, then tests each one on disk. The data
 * folder is tested when one is given, the output folder when a read-through is asked for. The
 * first folder that fails ends the check, with the option's name and full path put before the
 * reason.
 */
#include "desktop/OptionChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/platform/FileUtils.h"

namespace vesu::desktop {

bool OptionChecks::prepare(DesktopOptions& options, std::string& error) {
    std::string why;
    if (!options.dataDir.empty()) {
        options.dataDir = absolute(options.dataDir);
        if (!isWritableFolder(options.dataDir, why)) {
            error = "--data-dir " + options.dataDir + ": " + why;
            return false;
        }
    }
    if (options.readThrough) {
        options.readThroughOut = absolute(options.readThroughOut);
        if (!isWritableFolder(options.readThroughOut, why)) {
            error = "--read-through-out " + options.readThroughOut + ": " + why;
            return false;
        }
    }
    return true;
}

bool OptionChecks::isWritableFolder(const std::string& folder, std::string& why) {
    struct stat info {};
    // A path that does not exist makes stat fail and goes on to be created below; stat follows
    // links, so a link to a folder passes.
    if (::stat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        why = "not a folder";
        return false;
    }
    if (!FileUtils::createDirectories(folder)) {
        why = "cannot be made a folder";
        return false;
    }
    // mkstemp replaces the X's in this buffer with the name it made, which unlink then removes.
    std::string probe = folder + "/.vesutarvok-probe-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = std::string("takes no file: ") + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string OptionChecks::absolute(const std::string& path) {
    if (path.empty() || FileUtils::isAbsolutePath(path)) return path;
    // With a null buffer getcwd allocates the result, hence the free below. In /home/u, "out"
    // becomes "/home/u/out"; ".." parts are kept as they are.
    char* here = ::getcwd(nullptr, 0);
    if (!here) return path;
    std::string whole = std::string(here) + "/" + path;
    std::free(here);
    return whole;
}

}  // namespace vesu::desktop
