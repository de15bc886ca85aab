#pragma once

#include "Classes/SceneManager.h"
#include "engine/scenefile/MemberKind.h"

// One story page's row of the book's page table: everything the story page
// template needs to know of a page besides the code of its own game. Rows
// are built with the chained setters below, one expression per page, in
// PageProfile.cpp. Read-only after start; any thread.
struct PageProfile {
    // The test nextStory makes. A rule that is not active never holds (pages
    // whose game decides instead override nextStory).
    struct StoryRule {
        bool active = false;
        int step = 0;                          // storyStep must be this (0: any)
        const char* lastCompleted = nullptr;   // the last completed timeline must be this
        bool onlyOnce = false;                 // the page is not complete and nextButton is hidden
        int advancesTo = 0;                    // storyStep becomes this when the rule holds (0: unchanged)
        bool completes = true;                 // the standard completion follows

        static StoryRule whenStep(int s);
        static StoryRule after(const char* timeline);
        StoryRule& andAfter(const char* timeline);
        StoryRule& once();
        StoryRule& advance(int to);
        StoryRule& withoutCompletion();
    };
    // The test blurDone makes before bringing the curled corner back.
    struct RestoreTest {
        int minStep = 0;                       // storyStep is at least this
        const char* lastCompleted = nullptr;   // or the last completed timeline is this
    };
    enum class PlayTimeEnd { OnDestroy, OnLeave };

    SceneList scene = SceneList::Page1;
    const char* className = "";   // also the scene file's name
    const char* number = "";      // as the class name numbers it: "1", "9b"
    int music = -1;
    int voiceIndonesian = -1;     // narration of introDone; -1: none
    int voiceEnglish = -1;
    const char* labelIndonesian = "storyTextI01";
    const char* labelEnglish = "storyTextE01";
    SceneList back = SceneList::MainMenu;
    SceneList next = SceneList::MainMenu;
    int completesPage = 0;        // whose completion setter a forward turn calls first; 0: none
    vesu::MemberKind backNodeKind = vesu::MemberKind::Node;
    StoryRule rule;
    RestoreTest restore;
    bool voiceDoneCallsNextStory = true;
    bool touchEndCallsStory = true;           // the template's touch end calls nextStory
    const char* storyCallsOnlyAfter = nullptr; // those calls wait for this timeline to complete last
    int burstZOrder = 0;          // z-order of the completion burst in nodeRoot
    PlayTimeEnd playTimeEnd = PlayTimeEnd::OnDestroy;
    bool stopsEffectsOnLeave = false;

    // The row of a story page; a row with an empty class name for any other scene.
    static const PageProfile& of(SceneList scene);

    PageProfile() = default;
    PageProfile(SceneList scene, const char* className, const char* number, int music);
    PageProfile& voices(int indonesian, int english);
    PageProfile& labels(const char* indonesian, const char* english);
    PageProfile& turns(SceneList backTo, SceneList nextTo, int completes);
    PageProfile& backNode(vesu::MemberKind kind);
    PageProfile& story(const StoryRule& r);
    PageProfile& restoreAtStep(int step);
    PageProfile& restoreAfter(const char* timeline);
    PageProfile& voiceDoneDoesNothing();
    PageProfile& touchEndSkipsStory();
    PageProfile& storyCalledOnlyAfter(const char* timeline);
    PageProfile& burstAt(int z);
    PageProfile& endsPlayTimeOnLeave();
    PageProfile& stopsEffects();
};
