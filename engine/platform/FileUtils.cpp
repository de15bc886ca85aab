#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/PackageAssets.h"

namespace vesu {

namespace {

std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool fsyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

bool FileUtils::readFile(const std::string& diskPath, std::string& out) {
    out.clear();
    int fd = ::open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::error("FILE: cannot read %s: %s", diskPath.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::error("FILE: cannot read %s: %s", diskPath.c_str(), std::strerror(errno));
            out.clear();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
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
        pos = folder.find('/', pos + 1);
        path = folder.substr(0, pos);
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            Log::error("FILE: cannot create folder %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Log::error("FILE: %s is not a folder", folder.c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    if (path.empty()) {
        Log::error("FILE: cannot write a file with an empty path");
        return false;
    }
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("FILE: cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    const char* failedStep = nullptr;
    if (!writeAll(fd, data)) failedStep = "write";
    else if (::fsync(fd) != 0) failedStep = "fsync";
    int savedErrno = errno;
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        savedErrno = errno;
    }
    if (!failedStep && ::rename(temp.c_str(), path.c_str()) != 0) {
        failedStep = "rename";
        savedErrno = errno;
    }
    if (failedStep) {
        Log::error("FILE: cannot replace %s (%s failed: %s)", path.c_str(), failedStep, std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (!fsyncFolderOf(path)) {
        // The new file is in place; only its durability across a power cut is in doubt.
        Log::error("FILE: replaced %s but could not fsync its folder: %s", path.c_str(), std::strerror(errno));
    }
    return true;
}

}  // namespace vesu
