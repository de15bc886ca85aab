#pragma once

#include "Classes/SoundLock.h"
#include "Classes/StoryPageOf.h"

namespace vesu {
class Label;
class Sprite;
}  // namespace vesu

// The turn of the tale: touching the monkey sets off a burst of debris, he
// becomes a prince, the garden glows and the second half of the narration
// starts. Before that the elder sister laughs when touched, after it the
// heroine gasps; the two share one lock of 1.48 s.
class Page16 : public StoryPageOf<Page16> {
public:
    static constexpr SceneList kScene = SceneList::Page16;
    static constexpr float kLineLockSeconds = 1.48f;
    static constexpr float kGlowSeconds = 0.5f;
    static constexpr int kSecondVoiceIndonesian = 70;
    static constexpr int kSecondVoiceEnglish = 91;
    static constexpr const char* kDebrisTexture = "ccbResources/pg16/debris1.png";
    static const vesu::SceneClass<Page16>& sceneClass();
    Page16() = default;

    void introDone() override;
    // The transformation (once, at the first touch on the hero).
    void poof();
    // Before the transformation the story waits; then it runs "Story02" with
    // the second narration, and completes once "Story02" has ended.
    void nextStory() override;

    [[nodiscard]] bool isTransformed() const { return transformed; }
    [[nodiscard]] const SoundLock& getTouchLock() const { return touchSound; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;
    void frameWork(float dt) override;
    [[nodiscard]] float frameWorkRest() const override { return touchSound.rest(); }

private:
    vesu::Sprite* bg2 = nullptr;
    vesu::Node* ombrakan = nullptr;
    vesu::Node* ombrasi = nullptr;
    vesu::Node* tarvok = nullptr;
    vesu::Label* storyTextI02 = nullptr;
    vesu::Label* storyTextE02 = nullptr;
    bool transformed = false;
    SoundLock touchSound{kLineLockSeconds};
};
