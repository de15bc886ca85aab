/*
 * Prepares the director, surface, sounds and first scene at launch, and halts and restarts frames,
 * music and media as the app leaves and re-enters the foreground. Launch order matters: the
 * surface is attached and given its design size before the shelf's picture scales are declared,
 * and the host's settings go in before the scene is built. The two foreground methods mirror each
 * other, except that music returns only when its setting allows it.
 */
#include "Classes/BookApplication.h"

#include "Classes/Library.h"
#include "Classes/SceneManager.h"
#include "Classes/SplashScreen.h"
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scenefile/ScenePictures.h"

using vesu::AudioEngine;
using vesu::Director;
using vesu::Surface;

namespace {
constexpr float kDesignHeight = 768.0f;
constexpr float kMaxDesignWidth = 1366.0f;
}  // namespace

bool BookApplication::applicationDidFinishLaunching() {
    // The title card and the page browser the scene manager builds before the
    // card is shown: their pictures decode on the texture cache's workers
    // while launch goes on, and the engine thread joins in when it needs them.
    vesu::ScenePictures::readAhead(vesu::TextureCache::getInstance(), {"SplashScreen", "PageSelection"});
    Director* director = Director::getInstance();
    Surface& surface = Surface::shared();
    director->setSurface(&surface);
    director->setDisplayStats(false);
    director->setProjection(vesu::Projection::TwoD);
    director->setAnimationInterval(1.0 / 60);

    vesu::Size visible = surface.getVisibleSize();
    // The design height stays 768 and the width follows the screen's shape: 1024 x 768 gives 1024,
    // 1920 x 1080 about 1365, and 2400 x 1080 would give about 1707 and is cut to 1366.
    float designWidth = visible.width / visible.height * kDesignHeight;
    if (designWidth > kMaxDesignWidth) designWidth = kMaxDesignWidth;
    surface.setDesignResolutionSize(designWidth, kDesignHeight, vesu::ResolutionPolicy::NoBorder);
    // The shelf's double-size pictures are decoded no larger than they show on this screen.
    Library::declarePictureScales(vesu::TextureCache::getInstance());

    vesu::Size frame = surface.getFrameSize();
    vesu::Log::info("frame size %f x %f", static_cast<double>(frame.width), static_cast<double>(frame.height));
    // Read again, since the value above was taken before the design size was set.
    visible = director->getVisibleSize();
    vesu::Log::info("visible size %f x %f", static_cast<double>(visible.width),
                    static_cast<double>(visible.height));

    AudioEngine::getInstance().preloadEffect("sounds/sfx/sfx_applause.mp3");
    AudioEngine::getInstance().preloadEffect("sounds/sfx/sfx_cring.mp3");

    applyHostSettings(*SceneManager::getInstance());
    director->runWithScene(SplashScreen::scene(afterSplash_));
    return true;
}

void BookApplication::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->pause();
    director->stopAnimation();
    AudioEngine::getInstance().pauseBackgroundMusic();
    MediaPlayer::ZvMediaPlayer::sharedEngine()->pauseMedia();
}

void BookApplication::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->resume();
    director->startAnimation();
    // The pause was unconditional, so the setting is checked here; otherwise music the reader had
    // turned off could start on return.
    if (SceneManager::getInstance()->getBGMEnabled()) AudioEngine::getInstance().resumeBackgroundMusic();
    MediaPlayer::ZvMediaPlayer::sharedEngine()->resumeMedia();
    SceneManager::getInstance()->initDLC();
    ZvNativeCalls::closeLoadingDialog();
}
