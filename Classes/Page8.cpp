/*
 * Runs the puzzle as a loop: introDone calls randomBoard, which slides a board to pickupPoint and
 * sets the hand going; the touch methods move selectedBoard; touchEnded calls attachBoard on a
 * fit, and that calls randomBoard again or, after the tenth board, nextStory. Boards are numbered
 * from 1 in remainingBoards and attachBoard but indexed from 0 in board, boardPos and
 * boardAttached. prepare has to run before introDone, since it sets pickupPoint.
 */
#include "Classes/Page8.h"

#include <algorithm>
#include <initializer_list>

#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"

using vesu::Point;

namespace {

const Point kHandPark(-420, 110);

// One axis of a clamped drag step: a board at or past an edge of the screen
// is put back just inside it, otherwise it follows the finger.
float stepWithin(float at, float delta, float low, float high) {
    // The test looks at the position before the step, so one step can carry a board past the edge
    // and the next, ignoring delta, brings it back. With low 0 and high 1024, a board at 1020
    // dragged by 10 goes to 1030, then to 1023.
    if (at <= low) return low + 1;
    if (at >= high) return high - 1;
    return at + delta;
}

void setZOrders(std::initializer_list<vesu::Node*> nodes, int z) {
    for (vesu::Node* node : nodes)
        if (node) node->setZOrder(z);
}

}  // namespace

const vesu::SceneClass<Page8>& Page8::sceneClass() {
    static const auto table = [] {
        auto t = commonMembers<Page8>(kScene);
        static const char* const boards[kBoards] = {"board01", "board02", "board03", "board04", "board05",
                                                    "board06", "board07", "board08", "board09", "board10"};
        static const char* const places[kBoards] = {"boardPos01", "boardPos02", "boardPos03", "boardPos04",
                                                    "boardPos05", "boardPos06", "boardPos07", "boardPos08",
                                                    "boardPos09", "boardPos10"};
        // Index i ties a board to its place, so both name lists must keep the same order:
        // "board03" and "boardPos03" share index 2.
        for (int i = 0; i < kBoards; ++i) {
            t.member(boards[i], &Page8::board, i);
            t.member(places[i], &Page8::boardPos, i);
        }
        t.member("bgNarration", &Page8::bgNarration)
            .member("hand", &Page8::hand)
            .member("storyTextI02", &Page8::storyTextI02)
            .member("storyTextE02", &Page8::storyTextE02)
            .member("bgAfter", &Page8::bgAfter)
            .member("patih", &Page8::patih)
            .member("branch", &Page8::branch);
        return t;
    }();
    return table;
}

void Page8::prepare() {
    for (vesu::Sprite* b : board)
        if (b) b->setZOrder(0);
    if (hand) hand->setZOrder(2);
    firstMove = true;
    // Read before any board has moved, since board[0] may itself be slid away later. With board01
    // at (100, 300) the pickup point is (500, 300).
    if (board[0]) pickupPoint = board[0]->getPosition() + Point(kPickupOffsetX, 0);
}

void Page8::introDone() {
    StoryPage::introDone();
    vesu::Label* second = isIndonesian() ? storyTextI02 : storyTextE02;
    if (second) second->setVisible(true);
    randomBoard();
}

void Page8::randomBoard() {
    if (remainingBoards.empty()) return;
    // The cast keeps the index from being negative, and the check above keeps the modulo from
    // dividing by zero. With {2, 5, 9} left, a draw of 7 gives index 1, so k is 5 and board[4]
    // slides out.
    auto index = static_cast<unsigned long>(draw.seedAndDraw()) % remainingBoards.size();
    const int k = remainingBoards[index];
    if (board[k - 1]) board[k - 1]->runAction(vesu::MoveTo::create(1.0f, pickupPoint));
    if (!hand || !boardPos[k - 1]) return;
    // One round takes 4.5 s (2 + 0.5 + 1 + 0.5 + 0.5) and repeats until parkHand stops it.
    hand->runAction(vesu::RepeatForever::create(
        vesu::Sequence::create({vesu::DelayTime::create(2.0f), vesu::FadeIn::create(0.5f),
                                vesu::MoveTo::create(1.0f, boardPos[k - 1]->getPosition()),
                                vesu::FadeOut::create(0.5f), vesu::MoveTo::create(0.5f, kHandPark)})));
}

// ---- touches ----

void Page8::touchBegan(const Point& local) {
    if (!isIntroDone || isChoosingPage) return;
    // The loop has no break, so where boards overlap the highest index wins. Any board not yet
    // attached can be taken, not just the one put out.
    for (int i = 0; i < kBoards; ++i)
        if (!boardAttached[i] && contains(board[i], local)) selectedBoard = board[i];
    if (selectedBoard) selectedBoard->setZOrder(1);
}

void Page8::touchMoved(const Point& local, const Point& previousLocal, bool) {
    if (!isIntroDone || isChoosingPage || !selectedBoard) return;
    // The first step after prepare or after an attached board skips the clamp, so a board lying at
    // or past an edge is not put back at once.
    if (firstMove) {
        selectedBoard->setPosition(selectedBoard->getPosition() + (local - previousLocal));
        firstMove = false;
        return;
    }
    dragWithinScreen(local, previousLocal);
}

// The clamp is the screen's, so the board's position goes to the screen and
// back through its parent, whatever the parent's transform.
void Page8::dragWithinScreen(const Point& local, const Point& previousLocal) {
    vesu::Node* parent = selectedBoard->getParent();
    if (!parent || !nodeRoot) return;
    const vesu::Rect screen = VisibleRect::getVisibleRect();
    const Point at = parent->convertToWorldSpace(selectedBoard->getPosition());
    // Subtracting two converted points cancels nodeRoot's offset but keeps its scale and rotation.
    const Point delta = nodeRoot->convertToWorldSpace(local) - nodeRoot->convertToWorldSpace(previousLocal);
    const Point to(stepWithin(at.x, delta.x, screen.getMinX(), screen.getMaxX()),
                   stepWithin(at.y, delta.y, screen.getMinY(), screen.getMaxY()));
    selectedBoard->setPosition(parent->convertToNodeSpace(to));
}

void Page8::touchEnded(const Point&, int) {
    if (!isIntroDone || isChoosingPage || !selectedBoard) return;
    for (int i = 0; i < kBoards; ++i) {
        // Only the board's own place counts; let go elsewhere, it stays there and can be taken
        // again.
        if (boardAttached[i] || selectedBoard != board[i] || !boardPos[i]) continue;
        if (!board[i]->getBoundingBox().intersectsRect(boardPos[i]->getBoundingBox())) continue;
        attachBoard(board[i], boardPos[i], i + 1);
        boardAttached[i] = true;
    }
    selectedBoard = nullptr;
}

// ---- the puzzle ----

void Page8::attachBoard(vesu::Sprite* placed, vesu::Node* target, int number) {
    placed->setPosition(target->getPosition());
    // The number must leave the list before randomBoard below draws, or the board just placed
    // could be pulled off again.
    remainingBoards.erase(std::remove(remainingBoards.begin(), remainingBoards.end(), number),
                          remainingBoards.end());
    selectedBoard = nullptr;
    firstMove = true;
    ++attachedCount;
    SoundManager* sound = SoundManager::getInstance();
    sound->playSFX(sfx_hammer, false);
    for (vesu::Sprite* b : board)
        if (b) b->setZOrder(0);
    setZOrders({patih, branch}, 1);
    setZOrders({bgNarration, storyTextE01, storyTextE02, storyTextI01, storyTextI02}, 2);
    if (attachedCount < kBoards) {
        parkHand();
        randomBoard();
        return;
    }
    sound->playSFX(sfx_hore, false);
    setZOrders({bgAfter, pageSelectionButton, storyTextE02, storyTextI02}, 2);
    nextStory();
}

void Page8::parkHand() {
    if (!hand) return;
    hand->stopAllActions();
    // Stopping can catch the hand in mid-fade or mid-flight, so opacity and position are reset for
    // the next loop.
    hand->setOpacity(0);
    hand->setPosition(kHandPark);
}

void Page8::nextStory() {
    if (storyStep == 1) {
        if (animationManager) animationManager->runTimeline("Story02");
        storyStep = 2;
        if (pageSelectionButton) pageSelectionButton->setZOrder(2);
        showTextAndNarrate(nullptr, nullptr, kSecondVoiceIndonesian, kSecondVoiceEnglish);
    } else if (storyStep == 2) {
        storyStep = 3;
        completeStory();
    }
}
