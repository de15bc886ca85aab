#pragma once

#include <string>
#include <vector>

#include "Classes/SceneManager.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneLoader.h"

namespace vesu {
class NodeLoader;
class TimelinePlayer;
}  // namespace vesu

// What the scene manager knows of one scene it can build: its file (named
// after its SceneList enumerator), the loader of its owner class, how the
// owner is handed the file's timeline player, and the owner's table of
// members and selectors (which the scene-file checker reads too).
struct SceneEntry {
    SceneList scene;
    const char* file;
    vesu::NodeLoader* (*makeLoader)();
    void (*giveTimelinePlayer)(vesu::TimelinePlayer* player);
    const vesu::SceneClassBase& (*sceneClass)();
};

// The entry of owner class T for scene `scene`, read from the file `file`.
// T has create(), sceneClass() and, when it takes the timeline player,
// getInstance() and setAnimationManager().
template <typename T>
SceneEntry sceneEntry(SceneList scene, const char* file);

// Every scene of the book by name, and the ones built so far. Engine thread
// only (the table itself is constant).
class SceneTable {
public:
    // The built scenes, in the order the table lists them.
    static const std::vector<SceneEntry>& entries();
    // The entry of a built scene; null for a scene not built yet.
    static const SceneEntry* find(SceneList scene);
    // Whether `scene` is built; when not, logs "<from>: <Scene> is not built
    // yet; the page stays" (a scene asked to switch to it stays as it is).
    static bool isBuilt(SceneList scene, const char* from);
    // The scene named `name` as the scene list names it ("Page9b",
    // "PageParent"); false for a name not in the list.
    static bool sceneFromName(const std::string& name, SceneList& out);
    // The scene list's name of `scene`; "" for a value outside the list.
    static const char* nameOf(SceneList scene);
    // Every name of the scene list, in its order.
    static std::vector<std::string> allNames();
    // The tables of every owner class the book reads scene files for: the
    // built scenes' and the page browser's (the scene-file checker reads them).
    static std::vector<const vesu::SceneClassBase*> ownerTables();
};

namespace scene_table_detail {
template <typename T, typename = void>
struct TakesTimelines {
    static void give(vesu::TimelinePlayer*) {}
};
template <typename T>
struct TakesTimelines<T, std::void_t<decltype(T::getInstance()->setAnimationManager(nullptr))>> {
    static void give(vesu::TimelinePlayer* player) {
        if (T* owner = T::getInstance()) owner->setAnimationManager(player);
    }
};
}  // namespace scene_table_detail

template <typename T>
SceneEntry sceneEntry(SceneList scene, const char* file) {
    return SceneEntry{scene, file, [] { return static_cast<vesu::NodeLoader*>(vesu::SceneLoader<T>::loader()); },
                      &scene_table_detail::TakesTimelines<T>::give,
                      []() -> const vesu::SceneClassBase& { return T::sceneClass(); }};
}
