/*
 * Holds the story pages' rows and the chained setters that fill them. A row starts with its scene,
 * names and music plus the defaults of the struct; each setter overrides a few fields and returns
 * the same row, so one expression describes a page. Rules are built the same way, from whenStep or
 * after, and are copied into the row. The table is built on the first lookup and afterwards only
 * searched.
 */
#include "Classes/PageProfile.h"

#include <vector>

#include "Classes/SoundManager.h"

using Rule = PageProfile::StoryRule;
using vesu::MemberKind;

namespace {

// Built once, on the first call. Each chain yields a reference to a temporary row, which the
// vector copies before the temporary dies; the strings are literals, so the copied pointers stay
// valid.
const std::vector<PageProfile>& rows() {
    using S = SceneList;
    // The English voice is 21 above the Indonesian one in each row that has voices, but the
    // numbers skip 59, 63 and 70, so they cannot be derived from the page number. The last
    // argument of turns names the page completed by going forward: Page9 gives 0 because 9b
    // follows it, and Page9b gives 10.
    static const std::vector<PageProfile> table = {
        PageProfile(S::Page1, "Page1", "1", music_kerajaan).voices(51, 72).turns(S::Page0, S::Page2, 2)
            .backNode(MemberKind::ColorLayer).story(Rule::whenStep(1).advance(2)).restoreAtStep(2)
            .endsPlayTimeOnLeave(),
        PageProfile(S::Page2, "Page2", "2", music_kerajaan).voices(52, 73).turns(S::Page1, S::Page3, 3)
            .story(Rule::whenStep(1).andAfter("Story01").advance(2).withoutCompletion()).restoreAfter("Story02"),
        PageProfile(S::Page3, "Page3", "3", music_kerajaan).voices(53, 74).turns(S::Page2, S::Page4, 4)
            .story(Rule::whenStep(1).andAfter("Story01").once()).restoreAfter("Story02"),
        PageProfile(S::Page4, "Page4", "4", music_mistis).voices(54, 75).turns(S::Page3, S::Page5, 5)
            .restoreAfter("Story05"),
        PageProfile(S::Page5, "Page5", "5", music_mistis).voices(55, 76).labels("storyTextI", "storyTextE")
            .turns(S::Page4, S::Page6, 6).story(Rule::after("Intro").once()).restoreAfter("Intro"),
        PageProfile(S::Page6, "Page6", "6", music_kerajaan).voices(56, 77).turns(S::Page5, S::Page7, 7)
            .story(Rule::whenStep(1).andAfter("Story01").once().advance(2)).restoreAfter("Story02"),
        PageProfile(S::Page7, "Page7", "7", music_kerajaan).voices(57, 78).turns(S::Page6, S::Page8, 8)
            .story(Rule::whenStep(1).andAfter("Story01").once().advance(2)).restoreAfter("Story02"),
        PageProfile(S::Page8, "Page8", "8", music_hutan).voices(58, 79).turns(S::Page7, S::Page9, 9)
            .storyCalledOnlyAfter("Story02").burstAt(2).restoreAfter("Story02"),
        PageProfile(S::Page9, "Page9", "9", music_hutan).voices(60, 81).labels("storyTextI", "storyTextE")
            .turns(S::Page8, S::Page9b, 0).story(Rule::after("Intro").once()).restoreAfter("Intro"),
        PageProfile(S::Page9b, "Page9b", "9b", music_hutan).voices(61, 82).labels("storyTextI", "storyTextE")
            .turns(S::Page9, S::Page10, 10),
        PageProfile(S::Page10, "Page10", "10", music_hutan).voices(62, 83).turns(S::Page9b, S::Page11, 11)
            .voiceDoneDoesNothing().touchEndSkipsStory(),
        PageProfile(S::Page11, "Page11", "11", music_hutan).voices(64, 85).turns(S::Page10, S::Page12, 12),
        PageProfile(S::Page12, "Page12", "12", music_kerajaan).voices(65, 86).labels("storyTextI", "storyTextE")
            .turns(S::Page11, S::Page13, 13).story(Rule::after("Intro").once()).restoreAfter("Intro"),
        PageProfile(S::Page13, "Page13", "13", music_kontes).voices(66, 87).turns(S::Page12, S::Page13b, 14)
            .voiceDoneDoesNothing().touchEndSkipsStory(),
        PageProfile(S::Page13b, "Page13b", "13b", music_kontes).labels(nullptr, nullptr)
            .turns(S::Page13, S::Page14, 14),
        PageProfile(S::Page14, "Page14", "14", music_kontes).voices(67, 88).labels("storyTextI", "storyTextE")
            .turns(S::Page13b, S::Page15, 15).backNode(MemberKind::Sprite).story(Rule::after("Loop").once())
            .restoreAfter("Loop").stopsEffects(),
        PageProfile(S::Page15, "Page15", "15", music_kontes).voices(68, 89).turns(S::Page14, S::Page16, 16)
            .story(Rule::whenStep(1).andAfter("Story01").advance(2)).restoreAfter("Story02"),
        PageProfile(S::Page16, "Page16", "16", music_kontes).voices(69, 90).turns(S::Page15, S::Page17, 17)
            .restoreAfter("Story05"),
        PageProfile(S::Page17, "Page17", "17", music_kerajaan).voices(71, 92).turns(S::Page16, S::PageMoral, 0)
            .story(Rule::whenStep(1).advance(2)).restoreAfter("Story02").stopsEffects(),
    };
    return table;
}

}  // namespace

// Returns the first row that matches. The fallback row keeps the default scene, Page1, so a caller
// has to test for an empty className and not compare the scene. Both kinds of result are static
// and stay valid.
const PageProfile& PageProfile::of(SceneList scene) {
    static const PageProfile none;
    for (const PageProfile& row : rows())
        if (row.scene == scene) return row;
    return none;
}

// Keeps the pointers and not copies of the text, so both strings must outlive the row.
PageProfile::PageProfile(SceneList s, const char* name, const char* n, int m)
    : scene(s), className(name), number(n), music(m) {}

// A row that never calls this keeps -1 for both languages, as Page13b does.
PageProfile& PageProfile::voices(int indonesian, int english) {
    voiceIndonesian = indonesian;
    voiceEnglish = english;
    return *this;
}

// Leaving this call out keeps the default label names; having no label takes explicit nulls, as on
// Page13b.
PageProfile& PageProfile::labels(const char* indonesian, const char* english) {
    labelIndonesian = indonesian;
    labelEnglish = english;
    return *this;
}

// `completes` is a page number, not a flag, and 0 means that no page is completed.
PageProfile& PageProfile::turns(SceneList backTo, SceneList nextTo, int completes) {
    back = backTo;
    next = nextTo;
    completesPage = completes;
    return *this;
}

PageProfile& PageProfile::backNode(vesu::MemberKind kind) {
    backNodeKind = kind;
    return *this;
}

// Replaces the whole rule, so a second call would not add to the first. Without a call the rule
// stays inactive.
PageProfile& PageProfile::story(const StoryRule& r) {
    rule = r;
    return *this;
}

PageProfile& PageProfile::restoreAtStep(int step) {
    restore.minStep = step;
    return *this;
}

// Leaves minStep alone: the two restore conditions are alternatives, unlike the step and timeline
// of a StoryRule, which must both hold.
PageProfile& PageProfile::restoreAfter(const char* timeline) {
    restore.lastCompleted = timeline;
    return *this;
}

PageProfile& PageProfile::voiceDoneDoesNothing() {
    voiceDoneCallsNextStory = false;
    return *this;
}

PageProfile& PageProfile::touchEndSkipsStory() {
    touchEndCallsStory = false;
    return *this;
}

// Limits when the template calls nextStory and does not activate a rule; Page8 uses it without
// having one.
PageProfile& PageProfile::storyCalledOnlyAfter(const char* timeline) {
    storyCallsOnlyAfter = timeline;
    return *this;
}

PageProfile& PageProfile::burstAt(int z) {
    burstZOrder = z;
    return *this;
}

PageProfile& PageProfile::endsPlayTimeOnLeave() {
    playTimeEnd = PlayTimeEnd::OnLeave;
    return *this;
}

PageProfile& PageProfile::stopsEffects() {
    stopsEffectsOnLeave = true;
    return *this;
}

// Returned by value, since the rule is local; the setters chained to it then work on that
// temporary. Step 0 would mean any step.
Rule Rule::whenStep(int s) {
    Rule r;
    r.active = true;
    r.step = s;
    return r;
}

// Leaves step at 0, so only the timeline is tested.
Rule Rule::after(const char* timeline) {
    Rule r;
    r.active = true;
    r.lastCompleted = timeline;
    return r;
}

Rule& Rule::andAfter(const char* timeline) {
    lastCompleted = timeline;
    return *this;
}

Rule& Rule::once() {
    onlyOnce = true;
    return *this;
}

// Cannot set the step back to 0, because 0 stands for unchanged.
Rule& Rule::advance(int to) {
    advancesTo = to;
    return *this;
}

Rule& Rule::withoutCompletion() {
    completes = false;
    return *this;
}
