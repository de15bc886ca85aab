/*
 * Replays input scripts on a simulated clock and checks which call hands over each event. The
 * script text is parsed into events, a player is built from them, and takeDue is asked with rising
 * times. An event comes out once, in the call that reaches its time, and isFinished turns true
 * when nothing is left.
 */
#include "desktop/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <map>

#include "desktop/DesktopHost.h"
#include "desktop/InputScript.h"

using vesu::desktop::DesktopHost;
using vesu::desktop::InputScript;
using vesu::desktop::ScriptPlayer;

namespace {

// The frame (0, 1, 2 ... on the headless 1/60 s clock) before which each
// script line is delivered.
std::map<int, int> frameOfEachLine(const std::string& text, int frames) {
    InputScript script;
    EXPECT_TRUE(script.parse(text)) << script.getError();
    ScriptPlayer player(script.getEvents());
    std::map<int, int> frameOfLine;
    for (int frame = 0; frame < frames; ++frame) {
        // The time is multiplied out for each frame, not summed, so rounding cannot pile up over
        // 120 frames.
        for (const auto& event : player.takeDue(frame * DesktopHost::kHeadlessFrameSeconds))
            frameOfLine[event.line] = frame;
    }
    EXPECT_TRUE(player.isFinished());
    return frameOfLine;
}

}  // namespace

TEST(ScriptPlayer, EventsArriveAtTheFrameTheirTimeFallsOn) {
    auto frames = frameOfEachLine("0 back\n"       // line 1: before the first frame
                                  "0.1 back\n"     // 6/60 s
                                  "+0.4 back\n"    // 0.5 s
                                  "0.51 back\n"    // between frames 30 and 31: the later one
                                  "1 back\n"
                                  "1 menu\n"       // same time: same frame
                                  "1.85 back\n",   // 111 * (1 / 60.0) falls a hair short of 1.85
                                  120);
    EXPECT_EQ(frames, (std::map<int, int>{{1, 0}, {2, 6}, {3, 30}, {4, 31}, {5, 60}, {6, 60}, {7, 111}}));
}

TEST(ScriptPlayer, EventsDueTogetherComeInScriptOrder) {
    InputScript script;
    // Finger 2 is written before finger 1, so sorting equal times by finger would show.
    ASSERT_TRUE(script.parse("0.2 touch begin 2 0 0\n0.2 touch begin 1 0 0\n0.2 text a\n"));
    ScriptPlayer player(script.getEvents());
    EXPECT_TRUE(player.takeDue(0.1).empty());
    EXPECT_FALSE(player.isFinished());
    auto due = player.takeDue(0.25);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].finger, 2);
    EXPECT_EQ(due[1].finger, 1);
    EXPECT_EQ(due[2].text, "a");
    EXPECT_TRUE(player.isFinished());
    // A much later time must not hand the same events out again.
    EXPECT_TRUE(player.takeDue(10).empty());
}

TEST(ScriptPlayer, AnEmptyScriptIsFinishedAtOnce) {
    ScriptPlayer player;
    EXPECT_TRUE(player.isFinished());
    EXPECT_TRUE(player.takeDue(0).empty());
}
