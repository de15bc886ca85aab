/*
 * Opens a zip package with libzip, lists its file entries once in a map from name to index and
 * size, and inflates entries on request. open() fills the map before it hands the object out, and
 * nothing changes it later, so contains() and the lookup in read() take no lock. read() checks the
 * name and listed size against the map, then holds readLock_ while readEntry() works on the shared
 * archive handle. With __EMSCRIPTEN__ defined, versions that open and read nothing take their
 * place.
 */
#include "engine/platform/PackageAssets.h"

#include "engine/base/Log.h"

#ifndef __EMSCRIPTEN__
#include <zip.h>

namespace vesu {

namespace {

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Closes the entry on each way out of readEntry(), including the early returns.
struct OpenEntry {
    zip_file_t* file = nullptr;
    ~OpenEntry() {
        if (file) zip_fclose(file);
    }
};

}  // namespace

std::unique_ptr<PackageAssets> PackageAssets::open(const std::string& packagePath) {
    if (packagePath.empty()) {
        Log::error("PACKAGE: no package path given");
        return nullptr;
    }
    int code = 0;
    zip_t* archive = zip_open(packagePath.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        Log::error("PACKAGE: cannot open %s: %s", packagePath.c_str(), zipErrorText(code).c_str());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. From here the object owns
    // the archive, and its destructor closes it.
    std::unique_ptr<PackageAssets> package(new PackageAssets(packagePath, archive));
    package->readDirectory();
    Log::info("PACKAGE: %s holds %zu files", packagePath.c_str(), package->getEntryCount());
    return package;
}

PackageAssets::PackageAssets(std::string path, zip* archive) : path_(std::move(path)), archive_(archive) {}

PackageAssets::~PackageAssets() {
    if (archive_) zip_discard(archive_);
}

void PackageAssets::readDirectory() {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(archive_, zip_uint64_t(i), 0, &info) != 0) continue;
        // libzip marks in valid which fields it filled in; an entry without a name could not be
        // looked up, and one without a size could not be checked.
        if (!(info.valid & ZIP_STAT_NAME) || !(info.valid & ZIP_STAT_SIZE)) continue;
        std::string name = info.name;
        if (name.empty() || name.back() == '/') continue;
        // When two entries share a name, the later index replaces the earlier one and the name
        // counts once.
        entries_[name] = Entry{zip_uint64_t(i), info.size};
    }
}

bool PackageAssets::contains(const std::string& entry) const { return entries_.count(entry) != 0; }

bool PackageAssets::read(const std::string& entry, std::string& out) const {
    out.clear();
    auto found = entries_.find(entry);
    if (found == entries_.end()) {
        Log::error("PACKAGE: %s has no entry %s", path_.c_str(), entry.c_str());
        return false;
    }
    // readEntry() allocates the listed size up front, so the limit is tested before any memory is
    // taken. An entry of exactly 268435456 bytes still passes.
    if (found->second.size > kMaxEntryBytes) {
        Log::error("PACKAGE: %s in %s claims %llu bytes, more than the %llu an asset may have; not read",
                   entry.c_str(), path_.c_str(), (unsigned long long)found->second.size,
                   (unsigned long long)kMaxEntryBytes);
        return false;
    }
    std::lock_guard<std::mutex> lock(readLock_);
    if (readEntry(entry, found->second, out)) return true;
    // A failed readEntry() can leave out resized and partly filled.
    out.clear();
    return false;
}

bool PackageAssets::readEntry(const std::string& name, const Entry& entry, std::string& out) const {
    OpenEntry open{zip_fopen_index(archive_, entry.index, 0)};
    if (!open.file) {
        Log::error("PACKAGE: cannot open %s in %s: %s", name.c_str(), path_.c_str(), zip_strerror(archive_));
        return false;
    }
    out.resize(std::size_t(entry.size));
    std::uint64_t done = 0;
    // One zip_fread() may deliver less than asked, so the loop continues from done. An empty entry
    // skips it and goes straight to the end check.
    while (done < entry.size) {
        zip_int64_t n = zip_fread(open.file, &out[std::size_t(done)], entry.size - done);
        if (n <= 0) break;
        done += std::uint64_t(n);
    }
    // One more read past the end: the reader checks the checksum there, and a
    // stream longer than its listed size shows up.
    char extra = 0;
    // Only a tail of 0 passes. An entry listed as 10 bytes that holds 12 gives 1; one that stops
    // after 7 skips the extra read and gives -1.
    zip_int64_t tail = done == entry.size ? zip_fread(open.file, &extra, 1) : -1;
    if (done != entry.size || tail != 0) {
        Log::error("PACKAGE: %s in %s is damaged (%s)", name.c_str(), path_.c_str(),
                   tail < 0 && done == entry.size ? zip_file_strerror(open.file) : "its bytes do not match its size");
        return false;
    }
    return true;
}

}  // namespace vesu

#else  // __EMSCRIPTEN__

namespace vesu {

// The web build reads its assets from the page's file system and has no zip reader.
std::unique_ptr<PackageAssets> PackageAssets::open(const std::string& packagePath) {
    Log::error("PACKAGE: %s not opened: the web build reads no package file", packagePath.c_str());
    return nullptr;
}

PackageAssets::~PackageAssets() = default;

bool PackageAssets::contains(const std::string&) const { return false; }

bool PackageAssets::read(const std::string& entry, std::string& out) const {
    out.clear();
    Log::error("PACKAGE: %s not read: the web build reads no package file", entry.c_str());
    return false;
}

}  // namespace vesu

#endif  // __EMSCRIPTEN__
