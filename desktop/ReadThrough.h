#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopOptions.h"
#include "desktop/FrameDriver.h"
#include "desktop/Gestures.h"
#include "desktop/ReadingRoad.h"
#include "desktop/StrayTouches.h"

namespace vesu {
class SceneOwner;
}

namespace vesu::desktop {

// The reading bot of `vesutarvok --read-through`: it reads the book along its
// road (ReadingRoad) as a child would. On each scene it waits for the intro,
// plays the page's game through its page player (touches where the members
// are on screen now), waits until the page can be turned (on narrated pages
// that is when the narration has really ended), takes the page's picture and
// turns the page by curl or by button as the book is set. On the first story
// page it also opens the page browser, takes its picture and closes it again.
// A scene the book does not build yet is skipped: the bot goes on to the next
// built one through the book's own scene switch (a "jump").
//
// After the forward reading the road goes backward through the book and
// then opens every page from the page browser (ReadingRoad).
//
// It fails, naming the page and the reason, when a scene does not open, a
// page cannot be completed or left within its time limit, a player asks
// for a member the page lacks, or a frame with the finger half way through a
// curl looks like the page lying flat (the curl is not seen). Each frame's time is counted for the page it
// belongs to (frames over 16 ms and 33 ms, the longest) and, while a turn is
// under way, for the turn.
//
// With --reads N it reads the book N times: after the last scene of the road
// it goes back to the cover by the book's scene switch and reads on from
// there. Each read reports its own peak resident memory: the kernel's
// high-water mark (VmHWM of /proc/self/status), reset when the read begins,
// read when it ends. With --extra-touches it adds stray touches and keys
// (StrayTouches) and answers what they open: the quit question "no" (any
// other dialog "cancel"). The strays keep off the places that would leave or
// change the page (see isFreePlace), so the bot's scripted games and turns
// stay the book's road. With --book-clock every limit and time counts the
// book's clock alone (a 60th of a second a frame). Engine thread only.
class ReadThrough : public FrameDriver {
public:
    // Uses readThroughOut (the picture folder, made if missing), turn ("curl"
    // or else by button), reads, the extra touches and bookClock.
    explicit ReadThrough(const DesktopOptions& options);

    std::string beforeFrame(InputDispatcher& input) override;
    void afterFrame(double milliseconds, double cpuMilliseconds) override;
    [[nodiscard]] bool isFinished() const override { return phase_ == Phase::Finished; }

    // After the run: writes the contact sheet, then prints the summary and one
    // line per page to `out`. True when every built scene of the road was read.
    bool report(std::FILE* out, const std::string& language) const;
    [[nodiscard]] const std::string& getFailure() const { return failure_; }

private:
    enum class Phase { Arriving, Reading, Shooting, Shot, OpeningBrowser, InBrowser, ClosingBrowser, Turning, Finished };
    struct ReadRecord {
        double peakMegabytes = 0;
        bool peakSinceReadStart = false;  // false: the process's peak (the mark could not be reset)
        double seconds = 0;
        double cpuSeconds = 0;
        double longest = 0;
        std::string longestPage;
        double longestCpu = 0;  // the engine thread's CPU time of the frame that used the most
        std::string longestCpuPage;
    };
    struct PageRecord {
        std::string name;
        bool skipped = false;
        double secondsToComplete = -1;
        int over16 = 0;
        int over33 = 0;
        double longest = 0;
        double longestCpu = 0;
        double turnLongest = -1;
        double turnLongestCpu = -1;
        std::string turnedBy;
        std::string picture;
        std::string midCurlPicture;  // a frame of its curl, the finger half way
        RoadStop::Part part = RoadStop::Part::Forward;
    };
    using Clock = std::chrono::steady_clock;

    void arrive(SceneOwner& owner);
    void read(SceneOwner& owner);
    std::string shoot();
    void openBrowser(SceneOwner& owner);
    void turn();
    void turnAgain(SceneOwner& owner);
    void startTurn(SceneOwner& owner);
    // While a curl is dragged: the frame with the finger half way is pictured,
    // and fails the read when it looks like the flat page.
    std::string watchCurl();
    void compareMidCurl();
    // The browser is open for choosing: taps the thumbnail of the stop turned to.
    void chooseInBrowser();
    void fail(const std::string& reason);
    void startRead();
    void finishRead();
    // Answers a shown host dialog after a moment; true while one is shown.
    bool answerDialog();
    void addStrays(InputDispatcher& input);
    [[nodiscard]] bool isFreePlace(const Point& design) const;
    [[nodiscard]] double seconds(Clock::time_point since, int framesSince) const;
    void moveTo(Phase phase);
    void restartPhaseClock();
    [[nodiscard]] double secondsInPhase() const;
    [[nodiscard]] int nextBuiltStop() const;
    [[nodiscard]] SceneOwner* runningOwnerOf(SceneList scene) const;
    [[nodiscard]] const RoadStop& stop() const { return road_[index_]; }
    // The record of the page being read or turned (skipped pages come after it).
    PageRecord& current() { return pages_[current_]; }
    [[nodiscard]] std::string picturePath(const std::string& name) const;

    const std::vector<RoadStop>& road_;
    std::string pictureFolder_;
    bool curl_;
    bool bookClock_;
    int reads_;
    Gestures hand_;
    std::unique_ptr<StrayTouches> strays_;
    int dialogFrames_ = 0;
    int frames_ = 0;  // since the run began
    int pageStartFrame_ = 0;
    Clock::time_point readStart_ = Clock::now();
    int readStartFrame_ = 0;
    double readStartCpu_ = 0;
    bool peakReset_ = false;
    std::vector<ReadRecord> readRecords_;
    bool newRead_ = false;  // the cover being turned to begins the next read
    Phase phase_ = Phase::Arriving;
    Clock::time_point phaseStart_ = Clock::now();
    int framesInPhase_ = 0;
    Clock::time_point pageStart_ = Clock::now();
    size_t index_ = 0;
    int target_ = -1;
    int turnTries_ = 0;
    bool ready_ = false;
    bool browserVisited_ = false;
    int browserChoice_ = 0;     // the thumbnail to tap in the open browser; 0: the browser is only looked at
    bool curlWatched_ = false;  // this turn's curl is watched for its mid-curl frame
    bool midCurlTaken_ = false; // that frame has been asked for and is compared once written
    int midCurlWaitFrames_ = 0;
    std::vector<PageRecord> pages_;
    size_t current_ = 0;
    std::string failure_;
};

}  // namespace vesu::desktop
