#include "Classes/SceneTable.h"

#include "Classes/MainMenuScene.h"
#include "Classes/Page0.h"
#include "Classes/Page1.h"
#include "Classes/Page2.h"
#include "Classes/Page3.h"
#include "Classes/Page4.h"
#include "Classes/Page5.h"
#include "Classes/PageSelection.h"
#include "Classes/SplashScreen.h"

namespace {

struct SceneName {
    SceneList scene;
    const char* name;
};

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
    };
    return scenes;
}

const SceneEntry* SceneTable::find(SceneList scene) {
    for (const SceneEntry& entry : entries())
        if (entry.scene == scene) return &entry;
    return nullptr;
}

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
    tables.push_back(&PageSelection::sceneClass());
    return tables;
}
