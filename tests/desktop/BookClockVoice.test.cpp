// The narration timed by the book's clock: a real narration file "plays" for
// its MP3 length in director time, frame by frame, whatever the wall clock.
#include "desktop/bridge/BookClockVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Mp3Frames.h"

using vesu::Director;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kNarration = "sounds/voice/english/pg_01.mp3";

class BookClockVoiceTest : public testing::Test {
protected:
    void SetUp() override {
        vesu::FileUtils::getInstance().setSearchRoots({VESU_ASSETS_DIR});
        std::string bytes;
        vesu::FileUtils& files = vesu::FileUtils::getInstance();
        ASSERT_TRUE(files.getContents(files.fullPathForFilename(kNarration), bytes));
        length = vesu::Mp3Frames::walk(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).seconds;
        ASSERT_GT(length, 1.0);
    }
    void TearDown() override { Director::destroyInstance(); }

    // Runs frames until the voice ends (again) or `limit` frames have run: the
    // frames run, or -1 without an end.
    int framesUntilEnd(int limit) {
        int before = ends;
        for (int frame = 1; frame <= limit; ++frame) {
            Director::getInstance()->mainLoop(kFrame);
            if (ends > before) return frame;
        }
        return -1;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(kFrame);
    }

    double length = 0;
    int ends = 0;
    BookClockVoice voice{[this] { ++ends; }};
};

}  // namespace

TEST_F(BookClockVoiceTest, EndsOnceWhenTheFilesLengthHasPassedOnTheBookClock) {
    voice.play(kNarration);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.getLength(), length, 1e-9);
    int lengthFrames = int(std::ceil(length * 60));
    int endFrame = framesUntilEnd(lengthFrames + 10);
    // The hook sees the time of the frames before it: the end comes with the frame after the length.
    EXPECT_GE(endFrame, lengthFrames);
    EXPECT_LE(endFrame, lengthFrames + 2);
    EXPECT_FALSE(voice.isPlaying());
    frames(60);
    EXPECT_EQ(ends, 1) << "one end per play";
}

TEST_F(BookClockVoiceTest, PausedTimeDoesNotCountAndRewindStartsAgain) {
    voice.play(kNarration);
    frames(60);
    voice.pause();
    EXPECT_FALSE(voice.isPlaying());
    frames(int(length * 60) + 60);  // longer than the file: paused, it must not end
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(voice.getPosition(), 1.0, 0.05);
    voice.resume();
    int rest = framesUntilEnd(int(length * 60) + 10);
    EXPECT_NEAR(rest, (length - 1.0) * 60, 3);

    voice.rewind();
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(voice.getPosition(), 0.0);
    EXPECT_NEAR(framesUntilEnd(int(length * 60) + 10), length * 60, 3);
    EXPECT_EQ(ends, 2);
}

TEST_F(BookClockVoiceTest, StopAndAnotherPlayDropTheEndOfTheOnePlaying) {
    voice.play(kNarration);
    frames(30);
    voice.stop();
    EXPECT_EQ(framesUntilEnd(int(length * 60) + 60), -1) << "a stopped narration does not end";

    voice.play(kNarration);
    frames(int(length * 60) - 30);
    voice.play(kNarration);  // replaced near its end: the count starts again
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(framesUntilEnd(int(length * 60) + 10), length * 60, 3);
}

TEST_F(BookClockVoiceTest, AFileThatCannotBeTimedPlaysNothingAndNeverEnds) {
    for (const char* path : {"sounds/voice/english/no-such-page.mp3", "story/en/pg_01.txt"}) {
        voice.play(path);
        EXPECT_FALSE(voice.isPlaying()) << path;
        EXPECT_EQ(framesUntilEnd(120), -1) << path;
    }
}
