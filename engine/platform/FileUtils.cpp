/*
 * Resolves asset names to paths, reads whole files and picks the folder for written data. A name
 * first becomes a full path, whose form depends on the host; that path is then looked up in the
 * package, if one is open, and otherwise turned into a disk path through the search roots. Reads
 * take the same route and end either in the package or in readFile. The lookups take no lock, so
 * the host, package and roots must be set before other threads use them.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/PackageAssets.h"

namespace vesu {

namespace {

// A lone "/" is kept, since cutting it would leave an empty path; "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder of that name
    // does not.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool startsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares unequal, so "ass" does not match "assets/".
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

FileUtils::FileUtils(Host host) : host_(host) {}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setHost(Host host) { host_ = host; }

bool FileUtils::usePackage(const std::string& packagePath) {
    package_.reset();
    if (packagePath.empty()) return true;
    package_ = PackageAssets::open(packagePath);
    return package_ != nullptr;
}

bool FileUtils::isPackaged(const std::string& path) const {
    // Only the Jni host consults the package, so one left open after a switch to Desktop has no
    // effect on lookups.
    return host_ == Host::Jni && package_ && startsWith(path, kPackagedPrefix) && package_->contains(path);
}

void FileUtils::setSearchRoots(const std::vector<std::string>& roots) {
    roots_.clear();
    for (const auto& root : roots) addSearchRoot(root);
}

void FileUtils::addSearchRoot(const std::string& root) {
    if (root.empty()) {
        Log::error("FILE: empty search root ignored");
        return;
    }
    roots_.push_back(withoutTrailingSlash(root));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolutePath(name)) return name;
    // The prefix is added without looking for one: "assets/a.png" would become
    // "assets/assets/a.png", so the callers here test for it first.
    if (host_ == Host::Jni) return kPackagedPrefix + name;
    for (const auto& root : roots_) {
        std::string candidate = root + "/" + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return roots_.empty() ? name : roots_.front() + "/" + name;
}

std::string FileUtils::diskPathOf(const std::string& path) const {
    if (host_ != Host::Jni || !startsWith(path, kPackagedPrefix)) return path;
    std::string name = path.substr(std::strlen(kPackagedPrefix));
    // With roots "/x" and "/y", "assets/a.png" is tried as "/x/a.png", then "/y/a.png". Unlike in
    // fullPathForFilename, a miss gives "" and not a path under the first root.
    for (const auto& root : roots_) {
        std::string candidate = root + "/" + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

std::string FileUtils::diskPathForAsset(const std::string& nameOrPath) const {
    if (nameOrPath.empty()) return std::string();
    bool full = isAbsolutePath(nameOrPath) || startsWith(nameOrPath, kPackagedPrefix);
    std::string path = full ? nameOrPath : fullPathForFilename(nameOrPath);
    if (isPackaged(path)) return path;
    std::string disk = diskPathOf(path);
    // This check covers the paths that diskPathOf returns untested: absolute ones and those of the
    // desktop host.
    return isRegularFile(disk) ? disk : std::string();
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    if (!isAbsolutePath(path) && !startsWith(path, kPackagedPrefix)) {
        std::string full = fullPathForFilename(path);
        return isPackaged(full) || isRegularFile(full);
    }
    return isPackaged(path) || isRegularFile(diskPathOf(path));
}

bool FileUtils::getContents(const std::string& path, std::string& out) const {
    bool plain = isAbsolutePath(path) || startsWith(path, kPackagedPrefix);
    std::string full = plain ? path : fullPathForFilename(path);
    if (isPackaged(full)) return package_->read(full, out);
    std::string disk = diskPathOf(full);
    if (disk.empty()) {
        out.clear();
        Log::error("FILE: cannot read %s: not found", path.c_str());
        return false;
    }
    return readFile(disk, out);
}

bool FileUtils::readFile(const std::string& diskPath, std::string& out, std::size_t maxBytes) {
    out.clear();
    // Not blocking at the open, so a FIFO in a file's place cannot hang the caller.
    int fd = ::open(diskPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Log::error("FILE: cannot read %s: %s", diskPath.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info {};
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::error("FILE: cannot read %s: not a regular file", diskPath.c_str());
        ::close(fd);
        return false;
    }
    // A file of exactly maxBytes passes; a larger one is refused before any of it is read.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        Log::error("FILE: cannot read %s: it holds %lld bytes, more than the %zu allowed", diskPath.c_str(),
                   static_cast<long long>(info.st_size), maxBytes);
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::error("FILE: cannot read %s: %s", diskPath.c_str(), std::strerror(errno));
            // Drops the part already read, so that a failure does not leave a truncated file in
            // out.
            out.clear();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {  // grew while being read
            Log::error("FILE: cannot read %s: more than the %zu bytes allowed", diskPath.c_str(), maxBytes);
            out.clear();
            ::close(fd);
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string FileUtils::getWritablePath() const {
    if (!writablePath_.empty()) return writablePath_;
    return host_ == Host::Jni ? std::string(kAndroidDataPath) : defaultDesktopDataPath();
}

void FileUtils::setWritablePath(const std::string& folder) { writablePath_ = withoutTrailingSlash(folder); }

std::string FileUtils::defaultDesktopDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over like an unset one; "/d/" gives "/d/vesutarvok".
    if (xdg && isAbsolutePath(xdg)) return withoutTrailingSlash(xdg) + "/vesutarvok";
    const char* home = std::getenv("HOME");
    if (home && isAbsolutePath(home)) return withoutTrailingSlash(home) + "/.local/share/vesutarvok";
    return "/tmp/vesutarvok";
}

bool FileUtils::createDirectories(const std::string& folder) {
    if (folder.empty()) {
        Log::error("FILE: cannot create a folder with an empty path");
        return false;
    }
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // The search starts one past the last slash, which skips the root itself: "/a/b" makes
        // "/a", then "/a/b". After the last slash find gives npos, and substr then takes the whole
        // path.
        pos = folder.find('/', pos + 1);
        path = folder.substr(0, pos);
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            Log::error("FILE: cannot create folder %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
    }
    struct stat info {};
    // mkdir reports EEXIST for a plain file too, so this decides whether the path is really a
    // folder.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Log::error("FILE: %s is not a folder", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace vesu
