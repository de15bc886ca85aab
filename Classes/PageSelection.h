#pragma once

#include "Classes/SceneManager.h"
#include "engine/base/Point.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class TimelinePlayer;
}

// The thumbnail browser that slides in over a page: a strip of one picture
// per story page (dragged and flung, gliding to the nearest page), a row of
// page numbers following at half speed, and a home button. A tap on a page
// already reached zooms its picture and opens it; a tap elsewhere closes the
// browser. One layer for the whole book: the scene manager keeps it and adds
// it to every scene it builds. Engine thread only.
class PageSelection : public vesu::Layer, public vesu::SceneOwner {
public:
    static constexpr int kPages = 17;
    static constexpr int kSnapPositions = 18;
    static constexpr float kThumbnailWidth = 600.0f;
    static constexpr float kNumberWidth = 300.0f;

    static PageSelection* create();
    static const vesu::SceneClass<PageSelection>& sceneClass();
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    PageSelection() = default;
    ~PageSelection() override;
    bool init() override;
    // Its per-frame update does nothing.
    [[nodiscard]] float getUpdateRest() const override { return vesu::Scheduler::kUntilInput; }

    void keyBackClicked() override;
    void keyMenuClicked() override;
    virtual bool getIsSelecting() const { return isSelecting; }
    virtual void setIsSelecting(bool selecting) { isSelecting = selecting; }
    virtual bool getIsMoved() const { return isMoved; }
    virtual void setIsMoved(bool moved) { isMoved = moved; }
    virtual bool getIsClosed() const { return isClosed; }
    virtual void setIsClosed(bool closed) { isClosed = closed; }

    [[nodiscard]] vesu::Node* getLayerNode() const { return layerNode; }
    [[nodiscard]] vesu::Node* getPageNumberNode() const { return pageNumberNode; }
    // The file's timeline player; the browser keeps one reference to it.
    [[nodiscard]] vesu::TimelinePlayer* getAnimationManager() const { return animationManager; }
    void setAnimationManager(vesu::TimelinePlayer* player);

    // Thumbnails of pages reached white, the others dark grey.
    void loadSceneLock();
    // Glides both strips to the snap position nearest to `point`.
    void snapToPage(const vesu::Point& point);
    // Zooms `sprite` and then switches to `scene`.
    void runSelection(vesu::Sprite* sprite, SceneList scene);
    void pressedHome();
    void openPageSelectionDone();
    void closePageSelectionDone();

    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    [[nodiscard]] SceneList getTargetScene() const { return static_cast<SceneList>(targetScene); }
    [[nodiscard]] vesu::Sprite* getThumbnail(int page) const;
    // The thumbnail (1 to 17) that opens `scene`, or 0 for a scene with none.
    [[nodiscard]] static int thumbnailOf(SceneList scene);
    [[nodiscard]] const vesu::Point& getLayerPosition(int index) const { return layerPositions[index]; }

protected:
    void onLoaded(vesu::Node* root) override;

private:
    void stopStrips();
    void selectAt(const vesu::Point& location);

    float dragDistance = 0;  // kept fractional: a slow drag moves under a point per event
    float lastDragDx = 0;
    vesu::Node* layerNode = nullptr;
    vesu::Node* pageNumberNode = nullptr;
    vesu::Sprite* mainMenuButton = nullptr;
    vesu::Sprite* pageButtons[kPages] = {};
    float thumbnailHeights[kPages] = {};  // as the file placed them; a chosen thumbnail moves to the middle
    vesu::Sprite* bg = nullptr;
    vesu::MenuItemImage* homeButton = nullptr;
    int targetScene = 0;
    vesu::Point layerPositions[kSnapPositions];
    vesu::Point numberPositions[kSnapPositions];
    bool isSelecting = false;
    bool isMoved = false;
    bool isClosed = false;
    vesu::TimelinePlayer* animationManager = nullptr;
};

using PageSelectionLoader = vesu::SceneLoader<PageSelection>;
