#pragma once

#include "Classes/ClockSeededDraw.h"
#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The magic spring: the child flicks away ten stones in four groups; when a
// group's last stone is gone its water, stream, sparkle and splash appear.
// With all four the hero's spots fade, he shines, and the second half of the
// narration starts. A hand points at a stone still to throw every 5 s.
class Page10 : public StoryPageOf<Page10> {
public:
    static constexpr SceneList kScene = SceneList::Page10;
    static constexpr int kStones = 10;
    static constexpr int kGroups = 4;
    static constexpr float kThrowSeconds = 10.0f;
    static constexpr float kHintSeconds = 5.0f;
    static constexpr int kSecondVoiceIndonesian = 63;  // pg_10b
    static constexpr int kSecondVoiceEnglish = 84;
    static const vesu::SceneClass<Page10>& sceneClass();
    Page10() = default;

    // The group (0-3) of stone `index`, in the order of the stone members.
    [[nodiscard]] static int groupOf(int index);

    // Throws the selected stone by the ending touch's last step.
    void throwStone(const vesu::Point& delta);
    // Points the hand at a stone not yet thrown.
    void randomTutorial();
    // The second narration, once (storyStep 1 -> 2); only the cure calls it.
    void nextStory() override;

    void setHintSeed(long seed) { draw.setFixedSeed(seed); }
    [[nodiscard]] vesu::Sprite* getSelectedStone() const { return selectedStone; }
    [[nodiscard]] vesu::Sprite* getHintStone() const { return hintStone; }
    [[nodiscard]] bool isWaterShown(int group) const { return waterShown[group]; }
    [[nodiscard]] bool getAllWaterShown() const { return allWaterShown; }

protected:
    void prepare() override;
    void touchBegan(const vesu::Point& local) override;
    void touchMoved(const vesu::Point& local, const vesu::Point& previousLocal, bool curled) override;
    void touchEnded(const vesu::Point& local, int turn) override;
    // The hint timer runs from the end of the intro on.
    void frameWork(float dt) override;
    // The rest of the wait for the next hint while stones are left to throw.
    [[nodiscard]] float frameWorkRest() const override {
        return isIntroDone && !allWaterShown ? kHintSeconds - hintTimer : vesu::Scheduler::kUntilInput;
    }
    [[nodiscard]] bool curlFollowsFinger() const override { return !selectedStone; }
    [[nodiscard]] bool isStoryComplete() const override { return allWaterShown; }

private:
    void showGroup(int group, bool shown);
    void cure();

    vesu::Sprite* hand = nullptr;
    vesu::Label* storyTextI02 = nullptr;
    vesu::Label* storyTextE02 = nullptr;
    // stoneDL01, stoneDL02, stoneUL01 .. 03, stoneUR01 .. 03, stoneDR01, stoneDR02
    vesu::Sprite* stone[kStones] = {};
    vesu::Sprite* water[kGroups] = {};
    vesu::Node* stream[kGroups] = {};
    vesu::Node* effect[kGroups] = {};
    vesu::Node* splash[kGroups] = {};
    vesu::Sprite* spot = nullptr;
    vesu::Sprite* cured = nullptr;
    vesu::Node* tarvok = nullptr;

    vesu::Sprite* selectedStone = nullptr;  // NOTE: not owned; one of `stone` while it is dragged
    bool stoneThrown[kStones] = {};
    bool waterShown[kGroups] = {};
    bool allWaterShown = false;
    float hintTimer = 0;
    vesu::Sprite* hintStone = nullptr;  // NOTE: not owned
    ClockSeededDraw draw;
};
