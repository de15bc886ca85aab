/*
 * Answers questions about the book's scenes from two separate lists: kNames pairs a scene with its
 * text name, and entries() pairs a scene with the functions that load it. isBuilt() goes through
 * find(), which scans entries(), while sceneFromName(), nameOf() and allNames() read kNames alone.
 * A scene can therefore have a name without being built, and a new scene class needs a line in
 * both lists. Searches run from the top and stop at the first match.
 */
#include "Classes/SceneTable.h"

#include "Classes/Credit.h"
#include "Classes/Library.h"
#include "Classes/MainMenuScene.h"
#include "Classes/Page0.h"
#include "Classes/Page1.h"
#include "Classes/Page2.h"
#include "Classes/Page3.h"
#include "Classes/Page4.h"
#include "Classes/Page5.h"
#include "Classes/Page10.h"
#include "Classes/Page11.h"
#include "Classes/Page12.h"
#include "Classes/Page13.h"
#include "Classes/Page13b.h"
#include "Classes/Page14.h"
#include "Classes/Page15.h"
#include "Classes/Page16.h"
#include "Classes/Page17.h"
#include "Classes/Page6.h"
#include "Classes/Page7.h"
#include "Classes/Page8.h"
#include "Classes/Page9.h"
#include "Classes/Page9b.h"
#include "Classes/PageMoral.h"
#include "Classes/PageParent.h"
#include "Classes/PageSelection.h"
#include "Classes/SplashScreen.h"
#include "engine/base/Log.h"

namespace {

struct SceneName {
    SceneList scene;
    const char* name;
};

// Each scene should appear once: nameOf() and sceneFromName() stop at the first hit, so a
// duplicate further down would be reached by neither. The order here is the order allNames()
// returns, and it differs from that of entries(), which starts with the splash screen.
const SceneName kNames[] = {
    {SceneList::MainMenu, "MainMenu"},     {SceneList::Page0, "Page0"},       {SceneList::Page1, "Page1"},
    {SceneList::Page2, "Page2"},           {SceneList::Page3, "Page3"},       {SceneList::Page4, "Page4"},
    {SceneList::Page5, "Page5"},           {SceneList::Page6, "Page6"},       {SceneList::Page7, "Page7"},
    {SceneList::Page8, "Page8"},           {SceneList::Page9, "Page9"},       {SceneList::Page9b, "Page9b"},
    {SceneList::Page10, "Page10"},         {SceneList::Page11, "Page11"},     {SceneList::Page12, "Page12"},
    {SceneList::Page13, "Page13"},         {SceneList::Page13b, "Page13b"},   {SceneList::Page14, "Page14"},
    {SceneList::Page15, "Page15"},         {SceneList::Page16, "Page16"},     {SceneList::Page17, "Page17"},
    {SceneList::PageMoral, "PageMoral"},   {SceneList::PageParent, "PageParent"}, {SceneList::Library, "Library"},
    {SceneList::Credit, "Credit"},         {SceneList::SplashScreen, "SplashScreen"},
};

}  // namespace

// The vector is built on the first call and kept for the rest of the process. Its entries hold
// function pointers, so filling it creates no loader and no scene.
const std::vector<SceneEntry>& SceneTable::entries() {
    // One line per scene class.
    static const std::vector<SceneEntry> scenes = {
        sceneEntry<SplashScreen>(SceneList::SplashScreen, "SplashScreen"),
        sceneEntry<MainMenuScene>(SceneList::MainMenu, "MainMenu"),
        sceneEntry<Page0>(SceneList::Page0, "Page0"),
        sceneEntry<Page1>(SceneList::Page1, "Page1"),
        sceneEntry<Page2>(SceneList::Page2, "Page2"),
        sceneEntry<Page3>(SceneList::Page3, "Page3"),
        sceneEntry<Page4>(SceneList::Page4, "Page4"),
        sceneEntry<Page5>(SceneList::Page5, "Page5"),
        sceneEntry<Page6>(SceneList::Page6, "Page6"),
        sceneEntry<Page7>(SceneList::Page7, "Page7"),
        sceneEntry<Page8>(SceneList::Page8, "Page8"),
        sceneEntry<Page9>(SceneList::Page9, "Page9"),
        sceneEntry<Page9b>(SceneList::Page9b, "Page9b"),
        sceneEntry<Page10>(SceneList::Page10, "Page10"),
        sceneEntry<Page11>(SceneList::Page11, "Page11"),
        sceneEntry<Page12>(SceneList::Page12, "Page12"),
        sceneEntry<Page13>(SceneList::Page13, "Page13"),
        sceneEntry<Page13b>(SceneList::Page13b, "Page13b"),
        sceneEntry<Page14>(SceneList::Page14, "Page14"),
        sceneEntry<Page15>(SceneList::Page15, "Page15"),
        sceneEntry<Page16>(SceneList::Page16, "Page16"),
        sceneEntry<Page17>(SceneList::Page17, "Page17"),
        sceneEntry<PageMoral>(SceneList::PageMoral, "PageMoral"),
        sceneEntry<PageParent>(SceneList::PageParent, "PageParent"),
        sceneEntry<Library>(SceneList::Library, "Library"),
        sceneEntry<Credit>(SceneList::Credit, "Credit"),
    };
    return scenes;
}

// The pointer leads into the constant vector of entries(), so it stays valid and the caller must
// not delete it.
const SceneEntry* SceneTable::find(SceneList scene) {
    for (const SceneEntry& entry : entries())
        if (entry.scene == scene) return &entry;
    return nullptr;
}

bool SceneTable::isBuilt(SceneList scene, const char* from) {
    if (find(scene)) return true;
    // nameOf() returns an empty string rather than null for an unlisted scene, so the %s always
    // has a string to print.
    vesu::Log::error("%s: %s is not built yet; the page stays", from, nameOf(scene));
    return false;
}

// The match is exact and case-sensitive: "Page9b" is found, "page9b" is not, and "Page1" never
// matches "Page10". On failure `out` keeps the value it had, so callers must test the result
// before they use it.
bool SceneTable::sceneFromName(const std::string& name, SceneList& out) {
    for (const SceneName& entry : kNames) {
        if (name == entry.name) {
            out = entry.scene;
            return true;
        }
    }
    return false;
}

const char* SceneTable::nameOf(SceneList scene) {
    for (const SceneName& entry : kNames)
        if (entry.scene == scene) return entry.name;
    return "";
}

std::vector<std::string> SceneTable::allNames() {
    std::vector<std::string> names;
    for (const SceneName& entry : kNames) names.emplace_back(entry.name);
    return names;
}

std::vector<const vesu::SceneClassBase*> SceneTable::ownerTables() {
    std::vector<const vesu::SceneClassBase*> tables;
    for (const SceneEntry& entry : entries()) tables.push_back(&entry.sceneClass());
    // The page browser has no line in entries(), so its table is added by hand, after those of the
    // built scenes.
    tables.push_back(&PageSelection::sceneClass());
    return tables;
}
