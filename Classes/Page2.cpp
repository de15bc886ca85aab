/*
 * Lets the child drag the crown and decides at the touch end whether it is placed or glides back.
 * draggedNode links the three touch handlers: it is set only when a drag may start and cleared
 * when the touch ends. crownHome, stored in prepare, is where a missed crown returns.
 */
#include "Classes/Page2.h"

#include "Classes/SoundManager.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/scene/Sprite.h"

using vesu::MemberKind;
using vesu::Point;

const vesu::SceneClass<Page2>& Page2::sceneClass() {
    static const auto table = commonMembers<Page2>(kScene)
                                  .member("hand", &Page2::hand)
                                  .member("ombrakan", &Page2::ombrakan, MemberKind::SubFile)
                                  .member("ombrasi", &Page2::ombrasi, MemberKind::SubFile)
                                  .member("crown", &Page2::crown)
                                  .member("crownPos", &Page2::crownPos);
    return table;
}

// The position must be read before the first drag, or the crown would glide back to the wrong
// place.
void Page2::prepare() {
    if (crown) crownHome = crown->getPosition();
}

void Page2::touchBegan(const Point& local) {
    if (!isIntroDone || isChoosingPage) return;
    if (contains(crown, local) && isOpenForCompletion()) draggedNode = crown;
}

void Page2::touchMoved(const Point& local, const Point& previousLocal, bool) {
    if (!isIntroDone || isChoosingPage || !draggedNode) return;
    // Adding the finger's step keeps the grip point: a move from (200, 150) to (210, 145) shifts
    // the crown by (10, -5).
    draggedNode->setPosition(draggedNode->getPosition() + (local - previousLocal));
}

void Page2::touchEnded(const Point&, int) {
    if (!draggedNode) return;
    // Any overlap of the two boxes is enough, wherever the finger is; without a crownPos the crown
    // goes home.
    if (crownPos && crownPos->getBoundingBox().intersectsRect(draggedNode->getBoundingBox())) {
        placeCrown();
    } else {
        draggedNode->stopAllActions();
        draggedNode->runAction(vesu::EaseOut::create(vesu::MoveTo::create(kGlideSeconds, crownHome), kGlideRate));
    }
    draggedNode = nullptr;
}

// Needs crown and crownPos to be non-null, which touchEnded ensures: the dragged node is the
// crown, and crownPos is tested first.
void Page2::placeCrown() {
    if (hand) hand->setVisible(false);
    crown->setPosition(crownPos->getPosition());
    runUnlessRunning(ombrakan, "Action");
    runUnlessRunning(ombrasi, "Action");
    SoundManager* sound = SoundManager::getInstance();
    sound->playSFX(sfx_tip, false);
    sound->playSFX(sfx_cring, false);
    sound->playSFX(sfx_hore, false);
    burstAt(crown->getPosition(), 0);
    burstAtCorner(0);
    completePageAfter(1.0f);
    setTouchEnabled(false);
}
