/*
 * Locates the runtime assets relative to the binary: the program's folder gives two candidate
 * paths, and the first one holding the marker file wins. An empty string stands for "not found"
 * throughout.
 */
#include "desktop/AssetFolder.h"

#include <SDL.h>

#include <filesystem>

namespace vesu::desktop {

namespace {

// A file every complete asset folder has.
constexpr const char* kMarker = "MainMenu.scene.json";

}  // namespace

std::vector<std::string> AssetFolder::candidates(const std::string& programFolder) {
    // For /opt/app/bin/ this gives /opt/app/share/vesutarvok/assets, then /opt/app/assets.
    std::filesystem::path here(programFolder);
    return {(here / ".." / "share" / "vesutarvok" / "assets").lexically_normal().string(),
            (here / ".." / "assets").lexically_normal().string()};
}

std::string AssetFolder::find(const std::string& programFolder) {
    // An empty folder would make the candidates relative to the current directory.
    if (programFolder.empty()) return "";
    std::error_code error;
    for (const std::string& folder : candidates(programFolder))
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / kMarker, error)) return folder;
    return "";
}

std::string AssetFolder::programFolder() {
    char* base = SDL_GetBasePath();  // needs no SDL_Init
    if (!base) return "";
    std::string folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace vesu::desktop
