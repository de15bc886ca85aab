#pragma once

#include <vector>

#include "Classes/DLCListProperties.h"
#include "engine/base/Point.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class MenuItemImage;
class Ref;
class Sprite;
class TextureCache;
}  // namespace vesu

// The shelf of the maker's other books: their covers stand three to a shelf
// on a wall that scrolls up and down. A book with a link carries a read
// button when its app is installed (it opens the app) or a download button
// (it opens the link); one without a link a coming-soon plate; one that
// arrived during this run a new badge. The books are read from the cached
// catalogue file when the scene file has loaded, and the shelf does not
// change while it shows. Back leads to the cover when the shelf was reached
// from the end of the book, else to the parents' page. Engine thread only.
class Library : public vesu::Layer, public vesu::SceneOwner {
public:
    // Autoreleased; null when init fails.
    static Library* create();
    // The shelf created last; callers use it only while it is the running scene.
    static Library* getInstance();
    static const vesu::SceneClass<Library>& sceneClass();
    // Tells `cache` that the wall, the shelves and the sign are drawn at half
    // their pictures' size (the scene's root sprite is at half scale, and
    // nothing zooms), so they may be decoded reduced and read ahead cheaply.
    static void declarePictureScales(vesu::TextureCache& cache);
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    Library() = default;
    ~Library() override;
    bool init() override;

    // Set by the moral page right after its switch to the shelf.
    [[nodiscard]] virtual bool getIsFromEndScene() const { return isFromEndScene; }
    virtual void setIsFromEndScene(bool fromEnd) { isFromEndScene = fromEnd; }

    virtual void pressedBack();
    // The read and download buttons' handler; the sender's tag is the book's index.
    void onLibraryItemClicked(vesu::Ref* sender);
    // Reads the cached catalogue file into the shelf's books (empty when the
    // file is missing or unreadable).
    void load();
    // Builds the extra shelves, backgrounds, covers, buttons, plates and badges.
    void displayList();

    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    // What the shelf shows, for tests and tools.
    [[nodiscard]] const std::vector<DLCListProperties>& getCatalogue() const { return catalogue; }
    // The container of the covers and buttons (child of the wall at z-order 2, scale 2); null before loading.
    [[nodiscard]] vesu::Layer* getBookLayer() const { return bookLayer; }
    [[nodiscard]] const std::vector<vesu::Sprite*>& getShelves() const { return shelves; }
    [[nodiscard]] const std::vector<vesu::Sprite*>& getBackgrounds() const { return backgrounds; }
    [[nodiscard]] float getScrollLimit() const { return scrollLimit; }

protected:
    void onLoaded(vesu::Node* root) override;

private:
    // Adds book `index`'s cover, its button or plate and its badge; false
    // (logged) when its cover is not on disk.
    bool addBook(int index, vesu::Layer* sprites, vesu::Node* menu, const std::vector<int>& newEntries);
    void addExtraShelves();
    // The bottom of the lowest button or plate on the screen (the wall at rest); 0 with none.
    [[nodiscard]] float lowestButtonBottom() const;
    // The book's app, when its package name may be handed to the host and the host has it.
    [[nodiscard]] static bool isInstalled(const DLCListProperties& book);

    bool isFromEndScene = false;
    vesu::Sprite* m_sprRoot = nullptr;
    vesu::Sprite* m_rakTemplate = nullptr;
    vesu::MenuItemImage* btn_Back = nullptr;
    vesu::Layer* bookLayer = nullptr;  // NOTE: not owned; a child of m_sprRoot
    std::vector<DLCListProperties> catalogue;
    std::vector<vesu::Sprite*> shelves;      // NOTE: not owned; children of m_sprRoot
    std::vector<vesu::Sprite*> backgrounds;  // NOTE: not owned; children of m_sprRoot
    float scrollLimit = 0;
    std::vector<vesu::Node*> buttons;  // NOTE: not owned; the books' buttons and plates in the book layer
    vesu::Point touchStart;
    vesu::Point rootStart;
};

using LibraryLoader = vesu::SceneLoader<Library>;
