/*
 * Keeps one shared texture per key and decodes picture files ahead of need on worker threads.
 * prefetch() queues paths, workers turn them into prepared pixels, and addImage() collects the
 * result or decodes the file itself, then stores the texture. The cache holds one reference to
 * each texture, so a count of 1 means nobody else uses it. The map of textures, the groups and the
 * drawn scales are used without a lock by the calling thread; what the workers share lives in
 * Decodes behind its mutex.
 */
#include "engine/gfx/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/gfx/Texture.h"

namespace vesu {

// The queue shared with the workers; its mutex must be held for every access. A job moves from
// waiting to running to done. A running decode cannot be stopped, so its path's generation is
// bumped instead: a job started at generation 0 finds 1 when it finishes, and its result is thrown
// away.
struct TextureCache::Decodes {
    struct Job {
        std::string path;
        uint64_t generation = 0;
        int reduction = 1;
    };

    mutable std::mutex mutex;
    // One condition serves several waits: workers for a job or the stop, addImage() for one path,
    // waitForDecodes() for an idle queue. Hence notify_all(); notify_one() could wake a thread
    // whose condition still does not hold.
    mutable std::condition_variable changed;
    std::deque<Job> waiting;
    std::vector<Job> running;  // the decodes under way, one a worker
    std::unordered_map<std::string, Texture::Prepared> done;
    // Entries stay after their jobs are gone. If one were erased, counting would restart at 0 and
    // an old running job could pass for a current one.
    std::unordered_map<std::string, uint64_t> generations;  // bumped to throw a decode away
    bool stopping = false;

    // Waiting, running or done.
    bool isAsked(const std::string& path) const {
        return isRunning(path) || done.count(path) ||
               std::any_of(waiting.begin(), waiting.end(), [&](const Job& job) { return job.path == path; });
    }

    // A worker decodes it now, and its result will be kept.
    bool isRunning(const std::string& path) const {
        // A job whose generation has been bumped does not count, so a path dropped in mid-decode
        // can be queued again at once.
        auto generation = generations.find(path);
        return generation != generations.end() &&
               std::any_of(running.begin(), running.end(), [&](const Job& job) {
                   return job.path == path && job.generation == generation->second;
               });
    }

    // Forgets a path in all three stages. A running job stays in the list until its worker ends,
    // and the bump makes that worker discard the result.
    void drop(const std::string& path) {
        ++generations[path];
        done.erase(path);
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [&](const Job& job) { return job.path == path; }),
                      waiting.end());
    }

    // A worker: decodes one waiting picture after another until told to stop.
    void work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !waiting.empty(); });
            // Tested before the queue, so jobs still waiting at shutdown are abandoned.
            if (stopping) {
                SDL_TLSCleanup();  // a failed decode's error text, which SDL frees only on threads of its own
                return;
            }
            decodeFirst(lock);
        }
    }

    // With the lock held and a job waiting: decodes the first (unlocked meanwhile).
    void decodeFirst(std::unique_lock<std::mutex>& lock) {
        // A local copy, because `running` may be changed by other threads while the lock is
        // released.
        const Job job = std::move(waiting.front());
        waiting.pop_front();
        running.push_back(job);
        lock.unlock();
        // Logs a file that does not decode.
        Texture::Prepared prepared = Texture::prepareFile(job.path, job.reduction);
        lock.lock();
        // Matched by generation as well as path, since a path dropped and queued again can be
        // running twice. The entry is sure to be found: jobs leave this list only here, each by
        // the thread that added it.
        running.erase(std::find_if(running.begin(), running.end(), [&](const Job& other) {
            return other.path == job.path && other.generation == job.generation;
        }));
        // A failed decode is not stored, so a later addImage() tries the file itself and reports
        // the result to its caller.
        if (generations[job.path] == job.generation && !prepared.devicePixels.empty())
            done[job.path] = std::move(prepared);
        changed.notify_all();
    }
};

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

TextureCache::TextureCache() : decodes_(std::make_shared<Decodes>()) {}

// The flag is set under the mutex, so a worker about to sleep cannot miss it. Joining waits for
// decodes already under way, and only then are the textures released.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(decodes_->mutex);
        decodes_->stopping = true;
    }
    decodes_->changed.notify_all();
    for (std::thread& worker : workers_) worker.join();
    removeAllTextures();
}

void TextureCache::forgetDecodes(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(decodes_->mutex);
    decodes_->drop(fullPath);
}

// The key is a reference into the map's node, so the map entry must go last. Only `entry` becomes
// invalid; iterators to other entries stay usable.
void TextureCache::eraseEntry(std::unordered_map<std::string, Texture*>::iterator entry) {
    forgetDecodes(entry->first);
    prefetchGroups_.erase(entry->first);
    entry->second->release();
    textures_.erase(entry);
}

void TextureCache::prefetch(const std::vector<std::string>& paths, const std::string& group) {
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(decodes_->mutex);
        for (const std::string& path : paths) {
            if (path.empty()) continue;
            const std::string fullPath = resolve(path);
            // Recorded even for a texture already cached, so that removeTexturesLeftBehind()
            // spares it.
            prefetchGroups_[fullPath].insert(group);
            if (textures_.count(fullPath) || decodes_->isAsked(fullPath)) continue;
            // The resolver and the reduction lookup run with the mutex held, so the callbacks
            // behind them must not call cache methods that lock it. The reduction is fixed now; a
            // later setDrawnScale() does not change a queued job.
            decodes_->waiting.push_back({fullPath, decodes_->generations[fullPath], reductionOf(fullPath)});
            queued = true;
        }
    }
    if (!queued) return;
    startWorkers();
    decodes_->changed.notify_all();
}

// Takes the groups not in `keep` off each path and drops the paths left with none. With groups {a,
// b} and keep {b}, a path stays under b; with {a} alone its decode is forgotten, and its texture
// goes too unless someone else holds a reference.
void TextureCache::keepPrefetchedGroups(const std::vector<std::string>& keep) {
    for (auto it = prefetchGroups_.begin(); it != prefetchGroups_.end();) {
        std::set<std::string>& groups = it->second;
        for (auto group = groups.begin(); group != groups.end();)
            group = std::find(keep.begin(), keep.end(), *group) == keep.end() ? groups.erase(group) : ++group;
        if (!groups.empty()) {
            ++it;
            continue;
        }
        // Copied, because erasing the entry destroys the key.
        const std::string fullPath = it->first;
        it = prefetchGroups_.erase(it);
        forgetDecodes(fullPath);
        auto cached = textures_.find(fullPath);
        if (cached != textures_.end() && cached->second->getReferenceCount() == 1) eraseEntry(cached);
    }
}

// Counts four bytes per pixel of each cached texture, whether or not a renderer has a copy of it,
// plus the decoded pictures not yet collected. A 256 x 128 texture adds 131072 bytes.
std::size_t TextureCache::getByteCount() const {
    std::size_t bytes = 0;
    for (const auto& entry : textures_)
        bytes += std::size_t(entry.second->getPixelWidth()) * std::size_t(entry.second->getPixelHeight()) * 4;
    std::lock_guard<std::mutex> lock(decodes_->mutex);
    for (const auto& done : decodes_->done) bytes += done.second.devicePixels.size();
    return bytes;
}

std::size_t TextureCache::getPendingDecodeCount() const {
    std::lock_guard<std::mutex> lock(decodes_->mutex);
    return decodes_->waiting.size() + decodes_->running.size();
}

std::size_t TextureCache::getDecodedCount() const {
    std::lock_guard<std::mutex> lock(decodes_->mutex);
    return decodes_->done.size();
}

// Decodes one waiting picture on the calling thread and returns once it is finished; false means
// nothing was waiting.
bool TextureCache::decodeAhead() {
    std::unique_lock<std::mutex> lock(decodes_->mutex);
    if (decodes_->waiting.empty()) return false;
    decodes_->decodeFirst(lock);
    return true;
}

void TextureCache::waitForDecodes() const {
#ifdef VESU_NO_THREADS
    // With no workers to empty the queue, this thread must do the jobs itself, or the wait below
    // would never end.
    while (const_cast<TextureCache*>(this)->decodeAhead()) {
    }
#endif
    std::unique_lock<std::mutex> lock(decodes_->mutex);
    decodes_->changed.wait(lock, [&] { return decodes_->waiting.empty() && decodes_->running.empty(); });
}

void TextureCache::startWorkers() {
#ifndef VESU_NO_THREADS
    if (!workers_.empty()) return;
    // Leave a core to the engine thread, which decodes what it needs now itself.
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown, which gives one worker, as
    // one core does. Eight cores give seven, or kMaxWorkers if that is less.
    const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
    // Each worker holds its own shared pointer to the queue and never touches the cache object.
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([decodes = decodes_] { decodes->work(); });
#endif
    // Built without threads, the host decodes ahead between frames (decodeAhead).
}

std::string TextureCache::resolve(const std::string& key) const { return resolver_ ? resolver_(key) : key; }

// A scale outside 0 to 1, NaN included, removes the entry, and the file is then decoded at full
// size. Textures already cached keep the reduction they have.
void TextureCache::setDrawnScale(const std::string& path, float scale) {
    if (scale > 0.0f && scale < 1.0f) drawnScales_[resolve(path)] = scale;
    else drawnScales_.erase(resolve(path));
}

int TextureCache::getReductionFor(const std::string& path) const { return reductionOf(resolve(path)); }

int TextureCache::reductionOf(const std::string& fullPath) const {
    auto found = drawnScales_.find(fullPath);
    if (found == drawnScales_.end()) return 1;
    // The screen pixels one pixel of the file covers; a little slack keeps 0.5 of 1 at a reduction of 2.
    const float perPoint = pixelsPerPoint_ ? pixelsPerPoint_() : 1.0f;
    const float shown = found->second * (perPoint > 0.0f ? perPoint : 1.0f);
    // Rounded down, so the decoded picture is not noticeably coarser than the screen shows it: a
    // scale of 0.3 at 1 pixel per point gives 3.33 and a reduction of 3. At 0.5 with 3 pixels per
    // point the result is 0, raised to 1.
    return std::clamp(int(std::floor(1.0f / shown + 1e-3f)), 1, kMaxReduction);
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        Log::error("TEXTURE: addImage with an empty path");
        return nullptr;
    }
    const std::string fullPath = resolve(path);
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second;
    Texture::Prepared decoded;
    {
        // Decoded ahead: taken; under way on a worker: waited for and taken. Still
        // waiting: decoded here, now, while the workers go on with the others.
        std::unique_lock<std::mutex> lock(decodes_->mutex);
        decodes_->changed.wait(lock, [&] { return !decodes_->isRunning(fullPath); });
        auto done = decodes_->done.find(fullPath);
        if (done != decodes_->done.end()) {
            decoded = std::move(done->second);
            decodes_->done.erase(done);
        } else {
            // Takes the path out of the queue so that no worker decodes it a second time, and
            // discards a result that could otherwise arrive after the texture is cached.
            decodes_->drop(fullPath);
        }
    }
    Texture* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    const bool made = decoded.devicePixels.empty() ? texture->initWithFile(fullPath, reductionOf(fullPath))
                                                   : texture->initWithPrepared(std::move(decoded));
    if (!made) {
        texture->release();
        return nullptr;
    }
    textures_.emplace(fullPath, texture);  // the cache keeps the creation reference
    return texture;
}

// The key is used as given, without the resolver. If it is already cached, the existing texture is
// returned and the new image is ignored.
Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty() || image.isEmpty()) {
        Log::error("TEXTURE: addImage needs a key and a non-empty image (key \"%s\")", key.c_str());
        return nullptr;
    }
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    forgetDecodes(key);  // a decode of the file under this key must not replace these pixels later
    Texture* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    textures_.emplace(key, texture);
    return texture;
}

// The key as given comes first, which finds textures added from images; the resolved path finds
// those loaded from files. The caller gets no reference of its own.
Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found == textures_.end()) found = textures_.find(resolve(key));
    return found == textures_.end() ? nullptr : found->second;
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    auto found = textures_.find(key);
    if (found == textures_.end()) found = textures_.find(resolve(key));
    if (found == textures_.end()) {
        // Nothing cached, but a decode asked ahead must not bring it back.
        forgetDecodes(resolve(key));
        prefetchGroups_.erase(resolve(key));
        return false;
    }
    eraseEntry(found);
    return true;
}

bool TextureCache::removeTexture(const Texture* texture) {
    if (!texture) return false;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            eraseEntry(it);
            return true;
        }
    }
    return false;
}

std::size_t TextureCache::removeUnusedTextures() { return removeUnused(false); }

std::size_t TextureCache::removeTexturesLeftBehind() { return removeUnused(true); }

// Removes textures that only the cache still references. With `keepAskedAhead`, those belonging to
// a prefetch group stay, even though nobody has used them yet.
std::size_t TextureCache::removeUnused(bool keepAskedAhead) {
    std::size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1 && !(keepAskedAhead && prefetchGroups_.count(it->first))) {
            auto next = std::next(it);
            eraseEntry(it);
            it = next;
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void TextureCache::removeAllTextures() {
    // Moved out first: a texture's destruction must not find itself listed.
    auto textures = std::move(textures_);
    textures_.clear();
    prefetchGroups_.clear();
    {
        std::lock_guard<std::mutex> lock(decodes_->mutex);
        for (const auto& entry : textures) decodes_->drop(entry.first);
        // Paths with no cached texture also need the bump, or a decode now running would put its
        // result into `done` after it is cleared.
        for (const Decodes::Job& job : decodes_->waiting) ++decodes_->generations[job.path];
        for (const Decodes::Job& job : decodes_->running) ++decodes_->generations[job.path];
        decodes_->waiting.clear();
        decodes_->done.clear();
    }
    // Done after the lock is released, so no texture is destroyed while the mutex is held.
    for (auto& entry : textures) entry.second->release();
}

// Textures are reloaded in place, so pointers held elsewhere stay valid. One that fails remains
// cached but draws nothing, and is left out of the count.
std::size_t TextureCache::reloadAllTextures() {
    std::size_t reloaded = 0;
    for (auto& entry : textures_) {
        if (entry.second->reload()) ++reloaded;
    }
    Log::info("TEXTURE: reloaded %zu of %zu textures", reloaded, textures_.size());
    return reloaded;
}

void TextureCache::releaseAllDeviceTextures() {
    for (auto& entry : textures_) entry.second->releaseDeviceTexture();
}

}  // namespace vesu
