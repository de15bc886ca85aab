#include "engine/gfx/TextureCache.h"

#include <new>
#include <vector>

#include "engine/base/Log.h"
#include "engine/gfx/Texture.h"

namespace vesu {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::resolve(const std::string& key) const { return resolver_ ? resolver_(key) : key; }

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        Log::error("TEXTURE: addImage with an empty path");
        return nullptr;
    }
    const std::string fullPath = resolve(path);
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second;
    Texture* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    if (!texture->initWithFile(fullPath)) {
        texture->release();
        return nullptr;
    }
    textures_.emplace(fullPath, texture);  // the cache keeps the creation reference
    return texture;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty() || image.isEmpty()) {
        Log::error("TEXTURE: addImage needs a key and a non-empty image (key \"%s\")", key.c_str());
        return nullptr;
    }
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    Texture* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    textures_.emplace(key, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found == textures_.end()) found = textures_.find(resolve(key));
    return found == textures_.end() ? nullptr : found->second;
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    auto found = textures_.find(key);
    if (found == textures_.end()) found = textures_.find(resolve(key));
    if (found == textures_.end()) return false;
    found->second->release();
    textures_.erase(found);
    return true;
}

bool TextureCache::removeTexture(const Texture* texture) {
    if (!texture) return false;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            textures_.erase(it);
            return true;
        }
    }
    return false;
}

std::size_t TextureCache::removeUnusedTextures() {
    std::size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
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
    for (auto& entry : textures) entry.second->release();
}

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
