#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/gfx/Image.h"

namespace vesu {

class Texture;

// Textures by key: a file's path (after the path resolver), or a caller's key
// for textures made from pixels. Each picture is decoded once and then shared.
// The cache holds one reference to each texture it lists. Works with no
// renderer at all (headless: sizes are known from decoding). Pictures asked
// for ahead (prefetch) are decoded by worker threads (one fewer than the
// cores, at most five), in the order asked; addImage() takes a picture decoded
// ahead, waits for one a worker is decoding, and decodes one still waiting
// itself. Built without threads, the host decodes ahead instead (decodeAhead).
// Engine thread only (the workers are the cache's own).
class TextureCache {
public:
    using PathResolver = std::function<std::string(const std::string&)>;

    // The process-wide cache the engine uses; tests may build their own.
    static TextureCache& getInstance();

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Maps a name as the caller gives it to the file to open (identity if none set).
    void setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

    // Pictures drawn much smaller than their pixels are decoded reduced (see
    // Texture): the file at `path` (resolved now: set the resolver first) is
    // drawn at `scale` of its size at most, in design points, wherever it is
    // used. With the screen's pixels per design point (asked of the source below
    // each time a reduction is chosen; 1 while there is none), a picture
    // at least twice as large as it shows is decoded a whole number of times
    // smaller on each side, no smaller than it shows. Applies to decodes asked
    // for from then on; a scale of 1 or more, or not positive, forgets the path's.
    void setDrawnScale(const std::string& path, float scale);
    // Engine thread. The director gives its surface's, so a reduction follows the screen's size.
    void setPixelsPerPointSource(std::function<float()> source) { pixelsPerPoint_ = std::move(source); }
    // How many times smaller than its file the picture at `path` is decoded now (1: not reduced).
    [[nodiscard]] int getReductionFor(const std::string& path) const;

    // The cached texture for `path`, or a new one decoded from the file and
    // cached. Null on failure (the image decoder logs the file once); failures
    // are not cached, so a file that appears later loads.
    // NOTE: the pointer is not retained for the caller; retain it to keep it.
    Texture* addImage(const std::string& path);
    // Caches a texture made from `image` under `key`; an existing entry for
    // the key is returned as it is. Null (logged) for an empty image or key.
    Texture* addImage(const Image& image, const std::string& key);
    // Null if nothing is cached under `key` (a path is resolved first).
    [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;

    // Each returns whether something was removed. Users holding a reference keep their texture alive.
    bool removeTextureForKey(const std::string& key);
    bool removeTexture(const Texture* texture);
    // Drops the textures nobody but the cache holds; returns how many.
    std::size_t removeUnusedTextures();
    // The same, but keeps what a group asked ahead for (see prefetch): once
    // a scene has gone, this lets go of the pictures it left behind.
    std::size_t removeTexturesLeftBehind();
    void removeAllTextures();

    // Lost-context recovery: every file texture is re-decoded from its file,
    // every other texture drops its device copy to be remade on next draw.
    // Returns how many reloaded; failures are logged and the texture draws nothing.
    std::size_t reloadAllTextures();
    // Drops every device copy (the renderer is going away or was lost).
    void releaseAllDeviceTextures();

    [[nodiscard]] std::size_t getTextureCount() const { return textures_.size(); }
    // The pixels held for the textures it lists and for the decodes done ahead
    // and not taken yet, in bytes (4 a pixel).
    [[nodiscard]] std::size_t getByteCount() const;

    // Asks for the pictures at `paths` (names as addImage takes them) to be
    // decoded ahead, on behalf of `group` (a scene's name, say). Pictures
    // already cached or already asked for are not decoded again.
    void prefetch(const std::vector<std::string>& paths, const std::string& group);
    // Keeps what was asked ahead for these groups and drops the rest asked
    // ahead for any other: decodes waiting or done, and cached textures that
    // nobody but the cache holds. Keeps memory bounded while a reader pages on.
    void keepPrefetchedGroups(const std::vector<std::string>& groups);
    // Decodes asked for and not done yet.
    [[nodiscard]] std::size_t getPendingDecodeCount() const;
    // Decoded pictures that addImage() has not taken yet.
    [[nodiscard]] std::size_t getDecodedCount() const;
    // Blocks until no decode is waiting or running (benchmarks and tests).
    void waitForDecodes() const;
    // Decodes the first picture asked ahead and not begun, on the calling
    // (engine) thread; false when none waits. Built without threads
    // (VESU_NO_THREADS: the web build) no worker starts, and the host calls
    // this between frames, a few pictures at a time.
    bool decodeAhead();

private:
    struct Decodes;  // what the engine thread and the workers share

    static constexpr unsigned kMaxWorkers = 5;
    static constexpr int kMaxReduction = 8;

    // Started by the first prefetch; joined by the destructor.
    void startWorkers();
    [[nodiscard]] std::string resolve(const std::string& key) const;
    [[nodiscard]] int reductionOf(const std::string& fullPath) const;
    // Drops the decodes of `fullPath`, waiting, running or done.
    void forgetDecodes(const std::string& fullPath);
    // Drops the textures only the cache holds, but for those asked ahead when `keepAskedAhead`.
    std::size_t removeUnused(bool keepAskedAhead);
    // Releases the texture and the decodes listed under that entry.
    void eraseEntry(std::unordered_map<std::string, Texture*>::iterator entry);

    std::unordered_map<std::string, Texture*> textures_;
    PathResolver resolver_;
    std::shared_ptr<Decodes> decodes_;
    std::vector<std::thread> workers_;
    std::unordered_map<std::string, std::set<std::string>> prefetchGroups_;  // full path -> groups that asked
    std::unordered_map<std::string, float> drawnScales_;  // full path -> largest scale it is drawn at
    std::function<float()> pixelsPerPoint_;
};

}  // namespace vesu
