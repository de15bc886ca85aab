#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AtomicFileWriter.h"

namespace vesu {

class PackageAssets;

// Where the app finds its packaged assets and where it may write its data.
//
// Two hosts lay files out differently:
//  - Jni: assets are packaged as on a phone, so the full path of an asset
//    name is "assets/" + name. Its bytes come from the app's package file (a
//    zip, see PackageAssets) once the host has named it (usePackage), else
//    from the search roots, which stand in for the package's asset folder.
//    The writable folder defaults to the app's Android data folder.
//  - Desktop: the full path of an asset name is an absolute path under the
//    first search root that holds it. The writable folder defaults to a
//    per-user XDG data folder ($XDG_DATA_HOME/vesutarvok, else
//    ~/.local/share/vesutarvok).
// Folder paths are kept without a trailing slash; callers append names that
// start with "/". Configure from the engine thread before other threads read.
class FileUtils {
public:
    enum class Host { Desktop, Jni };
    static constexpr const char* kAndroidDataPath = "/data/data/com.kavro.vesutarvok";
    static constexpr const char* kPackagedPrefix = "assets/";

    explicit FileUtils(Host host = Host::Desktop);

    // The process-wide instance (Desktop until the JNI entry switches it).
    static FileUtils& getInstance();

    void setHost(Host host);
    Host getHost() const { return host_; }

    // The Jni host's package file: its "assets/..." entries are looked up
    // before the search roots. False (logged) when it cannot be opened as a
    // zip; the package used before (if any) is then dropped. "" drops it.
    bool usePackage(const std::string& packagePath);
    [[nodiscard]] const PackageAssets* getPackage() const { return package_.get(); }

    // Folders searched in order for asset names. Empty folders are ignored.
    void setSearchRoots(const std::vector<std::string>& roots);
    void addSearchRoot(const std::string& root);
    const std::vector<std::string>& getSearchRoots() const { return roots_; }

    // Full path of an asset name: "" for "", an absolute name unchanged,
    // "assets/" + name on the Jni host; on the desktop the first root holding
    // the file, else the name under the first root (the name itself with no
    // roots), so a missing asset still yields a path that fails to open.
    std::string fullPathForFilename(const std::string& name) const;

    // True when a regular file is at the path; a full path of the Jni host
    // ("assets/...") is looked up in the package, then the search roots. False for "".
    bool isFileExist(const std::string& path) const;

    // Where the bytes of an asset name (or a full path as above) are, for
    // code that reads files itself (pictures and fonts through FileBytes,
    // text through getContents): on the desktop the full path; on the Jni
    // host the full path "assets/..." itself when the package holds it (it
    // has no file on disk), else the file under the first search root that
    // holds it. "" when there is no such asset.
    std::string diskPathForAsset(const std::string& nameOrPath) const;

    // Reads the whole file at a full path (as above, a packaged entry too) into
    // out. False, with a log line, when it cannot be read; out is then empty.
    // Any thread once configured (the picture decoders read through it).
    bool getContents(const std::string& path, std::string& out) const;
    // Reads the regular file at a plain disk path, as above; false (logged)
    // for anything else (a folder, a FIFO: never blocks) or a file larger
    // than maxBytes.
    static bool readFile(const std::string& diskPath, std::string& out, std::size_t maxBytes = SIZE_MAX);

    // The app's writable data folder (see the class comment). Setting ""
    // restores the host's default.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& folder);

    // mkdir -p. True when the folder exists afterwards; logs why not.
    static bool createDirectories(const std::string& folder);

    // The writer every file of the reader's goes through (AtomicFileWriter).
    [[nodiscard]] AtomicFileWriter getFileWriter() const { return AtomicFileWriter(*calls_); }
    // The system calls that writer uses: the real ones unless a test hands in
    // its own (which must outlive every writer taken from here).
    void setFileSystemCalls(FileSystemCalls& calls) { calls_ = &calls; }
    // The process-wide instance's writer, for callers that hold no FileUtils.
    static bool writeFileAtomically(const std::string& path, const std::string& data) {
        return getInstance().getFileWriter().write(path, data);
    }

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    std::string diskPathOf(const std::string& path) const;
    static std::string defaultDesktopDataPath();

    [[nodiscard]] bool isPackaged(const std::string& path) const;

    Host host_;
    std::shared_ptr<const PackageAssets> package_;
    std::vector<std::string> roots_;
    std::string writablePath_;
    FileSystemCalls* calls_ = &FileSystemCalls::real();
};

}  // namespace vesu
