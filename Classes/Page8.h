#pragma once

#include <vector>

#include "Classes/ClockSeededDraw.h"
#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The board puzzle: the child drags ten boards onto their places on the
// little house's frame while a hand shows where the board put out at the
// pickup point belongs. The tenth board plays "Story02" and the second half
// of the narration; the page completes when that has ended.
class Page8 : public StoryPageOf<Page8> {
public:
    static constexpr SceneList kScene = SceneList::Page8;
    static constexpr int kBoards = 10;
    static constexpr float kPickupOffsetX = 400.0f;
    static constexpr int kSecondVoiceIndonesian = 59;  // pg_08b
    static constexpr int kSecondVoiceEnglish = 80;
    static const vesu::SceneClass<Page8>& sceneClass();
    Page8() = default;

    void introDone() override;
    // Puts out one of the boards left (drawn from the clock-seeded
    // generator) at the pickup point and loops the hand toward its place.
    void randomBoard();
    // Board `number` (1-10) snaps onto `target`.
    void attachBoard(vesu::Sprite* board, vesu::Node* target, int number);
    // Step 1 (after the tenth board): "Story02" and the second narration;
    // step 2: the completion. The template calls it only once "Story02" has ended.
    void nextStory() override;

    // A fixed seed in place of the clock, so tests see the same order.
    void setBoardSeed(long seed) { draw.setFixedSeed(seed); }
    [[nodiscard]] const std::vector<int>& getRemainingBoards() const { return remainingBoards; }
    [[nodiscard]] vesu::Sprite* getSelectedBoard() const { return selectedBoard; }
    [[nodiscard]] int getAttachedCount() const { return attachedCount; }
    [[nodiscard]] vesu::Point getPickupPoint() const { return pickupPoint; }

protected:
    void prepare() override;
    void touchBegan(const vesu::Point& local) override;
    void touchMoved(const vesu::Point& local, const vesu::Point& previousLocal, bool curled) override;
    void touchEnded(const vesu::Point& local, int turn) override;
    [[nodiscard]] bool curlFollowsFinger() const override { return !selectedBoard; }

private:
    void dragWithinScreen(const vesu::Point& local, const vesu::Point& previousLocal);
    void parkHand();

    vesu::Sprite* bgNarration = nullptr;
    vesu::Sprite* hand = nullptr;
    vesu::Label* storyTextI02 = nullptr;
    vesu::Label* storyTextE02 = nullptr;
    vesu::Sprite* board[kBoards] = {};
    vesu::Node* boardPos[kBoards] = {};
    vesu::Sprite* bgAfter = nullptr;
    vesu::Sprite* patih = nullptr;
    vesu::Sprite* branch = nullptr;

    std::vector<int> remainingBoards = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    bool boardAttached[kBoards] = {};
    vesu::Sprite* selectedBoard = nullptr;  // NOTE: not owned; one of `board` while it is dragged
    int attachedCount = 0;
    bool firstMove = false;
    vesu::Point pickupPoint;
    ClockSeededDraw draw;
};
