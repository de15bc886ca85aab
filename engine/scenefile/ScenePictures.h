#pragma once

#include <string>
#include <vector>

namespace vesu {

class TextureCache;

// The pictures a scene file draws, read from the file (its sub-files
// included) without building a node, and the texture cache asked to decode
// them ahead of need. The scene manager calls readAhead() with the page being
// read and its neighbours: their pictures are decoded on the cache's worker,
// and what was asked ahead for any other page is dropped. Loading a scene
// stays as it was (synchronous); it only finds its pictures decoded already.
// Engine thread only.
class ScenePictures {
public:
    // The picture names of scene `sceneName` ("Page1" reads "Page1.scene.json"),
    // sub-files included, each once, in the order the file names them. A file
    // that is missing or broken lists nothing (the reader logs it when it loads).
    [[nodiscard]] static std::vector<std::string> list(const std::string& sceneName);
    // Asks `cache` for the pictures of each scene and lets it drop the
    // pictures asked ahead for every scene not named.
    static void readAhead(TextureCache& cache, const std::vector<std::string>& sceneNames);
};

}  // namespace vesu
