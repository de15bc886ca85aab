#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct zip;

namespace vesu {

// The entries of the app's package file, read in place: on a phone the
// package (an APK) is a zip archive whose "assets/..." entries are the asset
// folder. The directory is read once, when the package is opened; each read
// then finds its entry by name without a search and inflates it.
//
// Thread-safe: the texture cache's decoders read pictures on their own
// threads while the engine thread reads scene files. Reads are serialised
// on one lock (the zip reader keeps one position per archive).
class PackageAssets {
public:
    // An entry claiming more bytes than this is refused rather than read.
    static constexpr std::uint64_t kMaxEntryBytes = 256ull << 20;

    // Null (logged) when the file cannot be opened or is not a zip archive,
    // and always in the web build, which reads no package file.
    [[nodiscard]] static std::unique_ptr<PackageAssets> open(const std::string& packagePath);
    ~PackageAssets();
    PackageAssets(const PackageAssets&) = delete;
    PackageAssets& operator=(const PackageAssets&) = delete;

    [[nodiscard]] const std::string& getPath() const { return path_; }
    // Whether a file entry of that exact name is in the package ("assets/x.png").
    [[nodiscard]] bool contains(const std::string& entry) const;
    // The file entries listed (folders are not).
    [[nodiscard]] std::size_t getEntryCount() const { return entries_.size(); }

    // The entry's whole content into out. False (logged) when it is missing,
    // larger than kMaxEntryBytes, or damaged (the inflated bytes do not match
    // its size or checksum); out is then empty.
    bool read(const std::string& entry, std::string& out) const;

private:
    struct Entry {
        std::uint64_t index = 0;
        std::uint64_t size = 0;
    };

    PackageAssets(std::string path, zip* archive);
    void readDirectory();
    bool readEntry(const std::string& name, const Entry& entry, std::string& out) const;

    std::string path_;
    zip* archive_ = nullptr;
    std::unordered_map<std::string, Entry> entries_;
    mutable std::mutex readLock_;
};

}  // namespace vesu
