#pragma once

#include "Classes/NarratedStoryPage.h"
#include "engine/base/Create.h"

// What each story page class has of its own beside its game: creation, its
// latest instance and its table. Page derives StoryPageOf<Page> (or
// StoryPageOf<Page, StoryPage> for a page that does not listen for its
// narration), defines `static constexpr SceneList kScene` and
// `static const vesu::SceneClass<Page>& sceneClass()`, and keeps its default
// constructor defaulted, so a new page starts zero-filled.
template <typename Page, typename Base = NarratedStoryPage>
class StoryPageOf : public Base {
public:
    // Autoreleased; null when init fails.
    static Page* create() { return vesu::createZeroed<Page>(); }
    // The page created last; callers use it only while it is the running scene.
    static Page* getInstance() { return static_cast<Page*>(sharedInstance); }
    [[nodiscard]] const vesu::SceneClassBase& ownerTable() const override { return Page::sceneClass(); }

protected:
    // NOTE: kept as this base, not as Page: while this constructor (or the
    // destructor) runs the object is not a Page yet (or any more).
    StoryPageOf() : Base(Page::kScene) { sharedInstance = this; }
    ~StoryPageOf() override {
        if (sharedInstance == this) sharedInstance = nullptr;
    }

private:
    static inline StoryPageOf* sharedInstance = nullptr;
};
