#include "Classes/Page16.h"

#include "Classes/SoundManager.h"
#include "engine/actions/FadeIn.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"

const vesu::SceneClass<Page16>& Page16::sceneClass() {
    static const auto table = commonMembers<Page16>(kScene)
                                  .member("bg2", &Page16::bg2)
                                  .member("ombrakan", &Page16::ombrakan)
                                  .member("ombrasi", &Page16::ombrasi)
                                  .member("tarvok", &Page16::tarvok)
                                  .member("storyTextI02", &Page16::storyTextI02)
                                  .member("storyTextE02", &Page16::storyTextE02)
                                  .timeline("Story02");
    return table;
}

// The first label (the text of the second narration) is there but
// transparent, for "Story02" to reveal; the second shows with the first narration.
void Page16::introDone() {
    StoryPage::introDone();
    vesu::Label* hidden = isIndonesian() ? storyTextI01 : storyTextE01;
    vesu::Label* shown = isIndonesian() ? storyTextI02 : storyTextE02;
    if (hidden) hidden->setOpacity(0);
    if (shown) shown->setVisible(true);
}

void Page16::poof() {
    transformed = true;
    SoundManager* sound = SoundManager::getInstance();
    sound->playSFX(sfx_cring, false);
    sound->playSFX(sfx_ombrakan_kaget, false);
    if (tarvok) burstAt(tarvok->getPosition(), 0, kDebrisTexture);
    if (bg2) {
        bg2->setVisible(true);
        bg2->runAction(vesu::FadeIn::create(kGlowSeconds));
    }
    nextStory();
}

// Also called by the template at every touch end and when a narration ends,
// which before the transformation must not move the story on.
void Page16::nextStory() {
    if (!transformed) return;
    if (storyStep == 1) {
        if (animationManager) animationManager->runTimeline("Story02");
        storyStep = 2;
        // The first label holds the second narration's text ("Story02" reveals it): read along on it.
        showTextAndNarrate(storyTextI01, storyTextE01, kSecondVoiceIndonesian, kSecondVoiceEnglish);
    } else if (storyStep == 2 && lastCompletedTimeline() == "Story02") {
        storyStep = 3;
        completeStory();
    }
}

// The template's nextStory at this touch end is the page's step after the transformation.
void Page16::touchEnded(const vesu::Point& local, int) {
    if (!isIntroDone) return;
    if (!transformed && contains(tarvok, local)) poof();
    SoundManager* sound = SoundManager::getInstance();
    if (!transformed && contains(ombrakan, local) && touchSound.tryLock()) sound->playSFX(sfx_ombrakan_tawa, false);
    if (transformed && contains(ombrasi, local) && touchSound.tryLock()) sound->playSFX(sfx_ombrasi_kaget, false);
}

void Page16::frameWork(float dt) { touchSound.update(dt); }
