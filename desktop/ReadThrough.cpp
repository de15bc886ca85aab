#include "desktop/ReadThrough.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "Classes/MainMenuScene.h"
#include "Classes/PageMoral.h"
#include "Classes/PageSelection.h"
#include "Classes/SceneTable.h"
#include "Classes/StoryPage.h"
#include "Classes/VisibleRect.h"
#include "Classes/misc/TurnablePage.h"
#include "desktop/ContactSheet.h"
#include "desktop/PagePlay.h"
#include "desktop/bridge/DesktopServices.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/gfx/Image.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextField.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace vesu::desktop {

namespace {

// Time limits, in seconds. A phase's time is the shorter of the real clock's
// (the narration plays in real time) and the book's (its animations advance
// one 60th of a second a frame, however long the frame takes to draw), so a
// slow build is given the frames an animation needs and a fast headless run
// still waits for the narration.
constexpr double kOpenLimit = 20;       // a scene switched to is running
constexpr double kCompleteLimit = 120;  // a page is complete: its intro, its game and its narration
constexpr double kTurnRetry = 6;        // a turn that did not take is tried again ...
constexpr int kTurnTries = 3;           // ... this many times in all
constexpr double kBrowserLimit = 5;     // the page browser opens or closes
constexpr double kSettle = 0.5;         // a complete page is looked at before its picture
constexpr double kFramesPerSecond = 60;  // the book's clock
constexpr int kDialogFrames = 20;        // a host dialog is shown this long before the bot answers it
// Stray touches keep this far (design points) from what they must not hit.
constexpr float kStrayMargin = 24;
// The curl's corner, in design points from the bottom right (TurnablePage's touch area).
constexpr float kCurlCorner = 200;
// A frame half way through a curl differs from the flat page in at least this
// share of its pixels (a page rolled over shows another picture, or the back
// of the paper); a curl drawn behind the page changes next to nothing.
constexpr double kMidCurlDiffering = 0.08;
constexpr int kPixelDifference = 24;  // in any of red, green, blue
constexpr int kPictureWaitFrames = 600;  // a picture asked for is written within this many frames

// The share of pixels (every other one in each direction) that differ noticeably; 1 for pictures of other sizes.
double differingShare(const Image& a, const Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.isEmpty()) return 1;
    long differing = 0, counted = 0;
    for (int y = 0; y < a.getHeight(); y += 2)
        for (int x = 0; x < a.getWidth(); x += 2, ++counted) {
            const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (std::abs(p.r - q.r) > kPixelDifference || std::abs(p.g - q.g) > kPixelDifference ||
                std::abs(p.b - q.b) > kPixelDifference)
                ++differing;
        }
    return double(differing) / double(counted);
}

// Scenes of other classes have no intro to wait for here and count as ready at once.
bool isReady(SceneOwner& owner) {
    if (auto* page = dynamic_cast<StoryPage*>(&owner)) return page->getIsIntroDone();
    if (auto* cover = dynamic_cast<MainMenuScene*>(&owner)) return cover->getIsIntroDone();
    if (auto* moral = dynamic_cast<PageMoral*>(&owner)) return moral->getIsIntroDone();
    return true;
}

// A stop's own isComplete rule takes the place of the general one. Otherwise a story page is done
// when it says so or when its next button shows, and a scene that is not a story page can be
// turned at once.
bool isTurnable(SceneOwner& owner, const RoadStop& stop, PagePlay& play) {
    if (stop.isComplete) return stop.isComplete(play);
    auto* page = dynamic_cast<StoryPage*>(&owner);
    if (!page) return true;
    Node* next = owner.getMember("nextButton");
    return page->isPageComplete() || (next && next->isVisible());
}

std::string lastTimelineOf(SceneOwner& owner) {
    auto* page = dynamic_cast<StoryPage*>(&owner);
    if (!page || !page->getAnimationManager()) return "";
    return page->getAnimationManager()->getLastCompletedSequenceName();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A member smaller than a third of the screen: a piece a touch may act on,
// not a backdrop.
bool isPiece(Node* member, const Size& screen) {
    Rect box = member->getBoundingBoxInWorld();
    return box.size.width * box.size.height < screen.width * screen.height / 3;
}

bool isNear(const Rect& box, const Point& point) {
    return point.x >= box.getMinX() - kStrayMargin && point.x <= box.getMaxX() + kStrayMargin &&
           point.y >= box.getMinY() - kStrayMargin && point.y <= box.getMaxY() + kStrayMargin;
}

// True when a visible node under `node` that a touch there would act on is
// near `point`: a button, a text field, or one of `members` (the scene
// classes' pieces: the games' pieces, the links, the photo, the recorder).
bool isTouchable(Node* node, const std::set<Node*>& members, const Point& point) {
    if (!node->isVisible()) return false;
    bool acts = dynamic_cast<MenuItem*>(node) || dynamic_cast<TextField*>(node) || members.count(node);
    if (acts && isNear(node->getBoundingBoxInWorld(), point)) return true;
    for (Node* child : node->getChildren())
        if (isTouchable(child, members, point)) return true;
    return false;
}

}  // namespace

ReadThrough::ReadThrough(const DesktopOptions& options)
    : road_(readingRoad()),
      pictureFolder_(options.readThroughOut),
      curl_(options.turn == "curl"),
      bookClock_(options.bookClock),
      reads_(options.reads) {
    std::error_code error;
    std::filesystem::create_directories(pictureFolder_, error);
    if (options.hasExtraTouches) {
        Log::info("READ-THROUGH: stray touches and keys from seed %u", options.extraTouchesSeed);
        strays_ = std::make_unique<StrayTouches>(options.extraTouchesSeed);
    }
    PageRecord first;
    first.name = SceneTable::nameOf(road_.front().scene);
    pages_.push_back(first);
    startRead();
}

std::string ReadThrough::beforeFrame(InputDispatcher& input) {
    if (phase_ == Phase::Finished) return "";
    ++framesInPhase_;
    ++frames_;
    if (answerDialog()) return "";
    addStrays(input);
    if (!strays_ || !strays_->hasFingersDown()) hand_.deliver(input);
    SceneOwner* owner = runningOwnerOf(stop().scene);
    switch (phase_) {
        case Phase::Arriving:
            if (owner) {
                arrive(*owner);
            } else if (secondsInPhase() > kOpenLimit) {
                fail("the scene did not open within " + std::to_string(int(kOpenLimit)) + " s");
            }
            return "";
        case Phase::Reading:
            if (owner) read(*owner);
            return "";
        case Phase::Shooting:
            return shoot();
        case Phase::Shot:  // the frame of the picture has been drawn
            if (owner && !browserVisited_ && dynamic_cast<StoryPage*>(owner)) {
                openBrowser(*owner);
            } else {
                turn();
            }
            return "";
        case Phase::OpeningBrowser: {
            PageSelection* browser = SceneManager::getInstance()->getPageSelectionLayer();
            if (browser && browser->isVisible() && browser->isTouchEnabled() && hand_.isIdle()) {
                moveTo(Phase::InBrowser);
                return browserChoice_ ? "" : picturePath("PageSelection");
            }
            if (secondsInPhase() > kBrowserLimit) fail("the page browser did not open");
            return "";
        }
        case Phase::InBrowser:
            if (secondsInPhase() > kSettle && browserChoice_) {
                chooseInBrowser();
            } else if (secondsInPhase() > kSettle) {
                hand_.tapAt(PagePlay::pixelsOf(Point(700, 60)));  // above the thumbnails: closes it
                moveTo(Phase::ClosingBrowser);
            }
            return "";
        case Phase::ClosingBrowser: {
            auto* page = dynamic_cast<StoryPage*>(owner);
            if (page && !page->getIsChoosingPage() && hand_.isIdle() && secondsInPhase() > 1.0) {
                turn();
            } else if (secondsInPhase() > kBrowserLimit) {
                fail("the page browser did not close");
            }
            return "";
        }
        case Phase::Turning: {
            if (midCurlTaken_) compareMidCurl();  // once the picture asked for is written
            if (midCurlTaken_ || phase_ != Phase::Turning) return "";  // the page turned to waits for it
            std::string midCurl = watchCurl();
            if (!midCurl.empty()) return midCurl;
            if (SceneOwner* next = runningOwnerOf(road_[size_t(target_)].scene)) {
                if (newRead_) {
                    finishRead();
                    pages_.clear();
                    startRead();
                }
                index_ = size_t(target_);
                PageRecord record;
                record.name = SceneTable::nameOf(stop().scene);
                record.part = stop().part;
                pages_.push_back(record);
                current_ = pages_.size() - 1;
                arrive(*next);
            } else if (owner && hand_.isIdle() && secondsInPhase() > kTurnRetry) {
                turnAgain(*owner);
            }
            return "";
        }
        case Phase::Finished: return "";
    }
    return "";
}

void ReadThrough::arrive(SceneOwner& owner) {
    Log::info("READ-THROUGH: reading %s", current().name.c_str());
    pageStart_ = Clock::now();
    pageStartFrame_ = frames_;
    ready_ = false;
    moveTo(Phase::Reading);
    read(owner);
}

void ReadThrough::read(SceneOwner& owner) {
    PagePlay play(owner, hand_);
    if (!ready_) {
        if (!isReady(owner)) {
            if (secondsInPhase() > kCompleteLimit) fail("its intro did not end within " + std::to_string(int(kCompleteLimit)) + " s");
            return;
        }
        ready_ = true;
        if (stop().play) stop().play(play);
    } else if (hand_.isIdle() && isTurnable(owner, stop(), play)) {
        current().secondsToComplete = seconds(pageStart_, pageStartFrame_);
        moveTo(Phase::Shooting);
    } else if (secondsInPhase() > kCompleteLimit) {
        fail("not complete after " + std::to_string(int(kCompleteLimit)) + " s (last timeline \"" +
             lastTimelineOf(owner) + "\")");
    } else if (stop().replays && hand_.isIdle()) {
        stop().play(play);  // the game's next move
    }
    if (!play.getFault().empty()) fail(play.getFault());
}

std::string ReadThrough::shoot() {
    if (secondsInPhase() < kSettle) return "";
    char name[64];
    // index_ counts from 0, the file names from 1: index 4 gives a name that starts with "05-".
    std::snprintf(name, sizeof name, "%02zu-%s", index_ + 1, current().name.c_str());
    moveTo(Phase::Shot);
    return current().picture = picturePath(name);
}

void ReadThrough::openBrowser(SceneOwner& owner) {
    // The browser is tried once a run, after the first story page's picture; ClosingBrowser then
    // goes straight on to turn().
    browserVisited_ = true;
    PagePlay play(owner, hand_);
    play.pause(0.1f);  // the page's picture first
    play.tap("pageSelectionButton");
    if (!play.getFault().empty()) return fail(play.getFault());
    moveTo(Phase::OpeningBrowser);
}

void ReadThrough::turn() {
    target_ = nextBuiltStop();
    for (size_t skipped = index_ + 1; skipped < (target_ < 0 ? road_.size() : size_t(target_)); ++skipped) {
        PageRecord record;
        record.name = SceneTable::nameOf(road_[skipped].scene);
        record.skipped = true;
        pages_.push_back(record);
    }
    if (target_ < 0 && int(readRecords_.size()) + 1 < reads_) {
        // Once more from the cover.
        target_ = int(std::find_if(road_.begin(), road_.end(), [](const RoadStop& s) { return s.scene == SceneList::MainMenu; }) - road_.begin());
        newRead_ = true;
    }
    if (target_ < 0) {
        finishRead();
        moveTo(Phase::Finished);
        return;
    }
    turnTries_ = 0;
    SceneOwner* owner = runningOwnerOf(stop().scene);
    if (!owner) return fail("the page was gone before it was turned");
    moveTo(Phase::Turning);
    startTurn(*owner);  // may fail: a button the page lacks
}

void ReadThrough::startTurn(SceneOwner& owner) {
    ++turnTries_;
    PageRecord& record = current();
    record.turnLongest = std::max(record.turnLongest, 0.0);
    curlWatched_ = false;
    midCurlTaken_ = false;
    const RoadStop& next = road_[size_t(target_)];
    if (size_t(target_) != index_ + 1 || next.reachedByJump) {
        record.turnedBy = "jump";
        SceneManager::getInstance()->switchPage(next.scene, TransitionList::None, false);
        return;
    }
    PagePlay play(owner, hand_);
    if (stop().leave) {
        record.turnedBy = "own way";
        stop().leave(play);
    } else if (stop().leavesByBrowser) {
        record.turnedBy = "browser";
        browserChoice_ = PageSelection::thumbnailOf(next.scene);
        if (!browserChoice_) return fail(std::string(SceneTable::nameOf(next.scene)) + " has no thumbnail to open it by");
        play.tap("pageSelectionButton");
        moveTo(Phase::OpeningBrowser);
    } else if (stop().turnsBack && curl_) {
        record.turnedBy = "curl back";
        curlWatched_ = true;
        play.curlBack();
    } else if (stop().curls && curl_) {
        record.turnedBy = "curl";
        curlWatched_ = true;
        play.curlForward();
    } else if (stop().button) {
        record.turnedBy = "button";
        play.tap(stop().button);
    } else {
        record.turnedBy = "itself";
    }
    if (!play.getFault().empty()) fail(play.getFault());
}

std::string ReadThrough::watchCurl() {
    if (!curlWatched_ || midCurlTaken_ || hand_.stepsLeft() != size_t(PagePlay::kCurlMoves / 2 + 1)) return "";
    // Only a curl the page follows is judged: one it does not take (its touch is off for a moment after it
    // completes, as a stray touch can make it) is tried again as any turn that does not take.
    auto* turnable = dynamic_cast<TurnablePage*>(runningOwnerOf(stop().scene));
    if (!turnable || turnable->curlArea == TurnablePage::kNoCurl) {
        Log::info("READ-THROUGH: %s does not follow this curl; not judged", current().name.c_str());
        curlWatched_ = false;
        return "";
    }
    midCurlTaken_ = true;
    char name[80];
    std::snprintf(name, sizeof name, "%02zu-%s-mid-curl", index_ + 1, current().name.c_str());
    return current().midCurlPicture = picturePath(name);
}

void ReadThrough::compareMidCurl() {
    // The picture is written on the host's worker (whole, under its name at the end).
    if (!std::filesystem::exists(current().midCurlPicture)) {
        if (++midCurlWaitFrames_ > kPictureWaitFrames) fail("its mid-curl picture was not written");
        return;
    }
    midCurlTaken_ = false;
    curlWatched_ = false;
    midCurlWaitFrames_ = 0;
    const Image flat = Image::loadFromFile(current().picture);
    const Image curled = Image::loadFromFile(current().midCurlPicture);
    if (flat.isEmpty() || curled.isEmpty()) return fail("its picture or its mid-curl picture could not be read");
    const double share = differingShare(flat, curled);
    Log::info("READ-THROUGH: %s half way through its curl: %.0f%% of the picture differs from the flat page",
              current().name.c_str(), share * 100);
    if (share < kMidCurlDiffering)
        fail("half way through its curl (" + current().turnedBy + ") the frame looks like the flat page (" +
             std::to_string(int(share * 100 + 0.5)) + "% of it differs): the curl is not seen");
}

void ReadThrough::chooseInBrowser() {
    PageSelection* browser = SceneManager::getInstance()->getPageSelectionLayer();
    Sprite* thumbnail = browser ? browser->getThumbnail(browserChoice_) : nullptr;
    const int chosen = browserChoice_;
    browserChoice_ = 0;
    if (!thumbnail) return fail("the page browser has no thumbnail " + std::to_string(chosen));
    // The part of the thumbnail on screen (the neighbours of the page's own one show in part).
    const Size screen = VisibleRect::size();
    const Rect box = thumbnail->getBoundingBoxInWorld();
    const float left = std::max(0.0f, box.getMinX()), right = std::min(screen.width, box.getMaxX());
    const float bottom = std::max(0.0f, box.getMinY()), top = std::min(screen.height, box.getMaxY());
    if (right - left < 8 || top - bottom < 8)
        return fail("the thumbnail of page " + std::to_string(chosen) + " is not on screen");
    hand_.tapAt(PagePlay::pixelsOf(Point((left + right) / 2, (bottom + top) / 2)));
    moveTo(Phase::Turning);
}

void ReadThrough::turnAgain(SceneOwner& owner) {
    // A page that turns by itself has nothing to try again. For the others, if the hand is idle by
    // then, tries come at about 0, 6 and 12 s and the failure at about 18 s.
    if (current().turnedBy == "itself" || turnTries_ >= kTurnTries) {
        fail("could not be left for " + std::string(SceneTable::nameOf(road_[size_t(target_)].scene)) + " (" +
             std::to_string(turnTries_) + " tries by " + current().turnedBy + ")");
        return;
    }
    Log::info("READ-THROUGH: %s did not turn; again", current().name.c_str());
    startTurn(owner);
    // Restarts only the clock: moveTo(Phase::Turning) would undo a Finished set by a failure in
    // startTurn().
    restartPhaseClock();
}

void ReadThrough::afterFrame(double milliseconds, double cpuMilliseconds) {
    if (phase_ == Phase::Finished) return;
    PageRecord& record = current();
    if (milliseconds > 16.0) ++record.over16;
    if (milliseconds > 33.0) ++record.over33;
    record.longest = std::max(record.longest, milliseconds);
    record.longestCpu = std::max(record.longestCpu, cpuMilliseconds);
    if (phase_ == Phase::Turning) {
        record.turnLongest = std::max(record.turnLongest, milliseconds);
        record.turnLongestCpu = std::max(record.turnLongestCpu, cpuMilliseconds);
    }
}

void ReadThrough::fail(const std::string& reason) {
    if (phase_ == Phase::Finished) return;
    failure_ = current().name + ": " + reason;
    if (reads_ > 1) failure_ = "read " + std::to_string(readRecords_.size() + 1) + ": " + failure_;
    Log::error("READ-THROUGH: %s", failure_.c_str());
    moveTo(Phase::Finished);
}

void ReadThrough::moveTo(Phase phase) {
    phase_ = phase;
    restartPhaseClock();
}

void ReadThrough::restartPhaseClock() {
    phaseStart_ = Clock::now();
    framesInPhase_ = 0;
}

double ReadThrough::secondsInPhase() const { return seconds(phaseStart_, frames_ - framesInPhase_); }

double ReadThrough::seconds(Clock::time_point since, int frameSince) const {
    double book = (frames_ - frameSince) / kFramesPerSecond;
    if (bookClock_) return book;
    return std::min(std::chrono::duration<double>(Clock::now() - since).count(), book);
}

void ReadThrough::startRead() {
    newRead_ = false;
    browserVisited_ = false;
    readStart_ = Clock::now();
    readStartFrame_ = frames_;
    readStartCpu_ = cpuSeconds();
    peakReset_ = vesu::ProcessMemory::resetPeak();
}

void ReadThrough::finishRead() {
    ReadRecord record;
    record.peakSinceReadStart = peakReset_;
    record.peakMegabytes =
        peakReset_ ? vesu::ProcessMemory::peakSinceResetMegabytes() : vesu::ProcessMemory::peakMegabytes();
    record.seconds = seconds(readStart_, readStartFrame_);
    record.cpuSeconds = cpuSeconds() - readStartCpu_;
    for (const PageRecord& page : pages_) {
        if (page.longest > record.longest) {
            record.longest = page.longest;
            record.longestPage = page.name;
        }
        if (page.longestCpu > record.longestCpu) {
            record.longestCpu = page.longestCpu;
            record.longestCpuPage = page.name;
        }
    }
    readRecords_.push_back(record);
    Log::info("READ-THROUGH: read %zu done: peak memory %.1f MB, %.1f s of CPU", readRecords_.size(),
              record.peakMegabytes, record.cpuSeconds);
}

bool ReadThrough::answerDialog() {
    DesktopServices& services = DesktopServices::get();
    std::string dialog = services.getShownDialog();
    if (dialog.empty()) {
        dialogFrames_ = 0;
        return false;
    }
    if (++dialogFrames_ >= kDialogFrames) {
        const char* answer = dialog == "quit" ? "no" : "cancel";
        Log::info("READ-THROUGH: the %s dialog is answered \"%s\"", dialog.c_str(), answer);
        services.answer(answer);
        dialogFrames_ = 0;
    }
    return true;
}

void ReadThrough::addStrays(InputDispatcher& input) {
    if (!strays_) return;
    using Moment = StrayTouches::Moment;
    Scene* running = Director::getInstance()->getRunningScene();
    bool waiting = phase_ == Phase::Arriving || phase_ == Phase::Reading || phase_ == Phase::Turning;
    Moment moment = !waiting || !hand_.isIdle() || !running ? Moment::Busy
                    : running->isTransition()               ? Moment::Transition
                                                            : Moment::Calm;
    strays_->beforeFrame(input, moment, VisibleRect::size(), [this](const Point& place) { return isFreePlace(place); });
}

// Free for a stray touch: not in the curl's touch areas (the left and right
// strips and the corner), and not on anything of the running scene that a
// touch acts on. A stray on a button would leave the page (or open the page
// browser, a link, a setting of the parent page), and one on a game's piece
// would play the game out of the order the bot's player follows.
bool ReadThrough::isFreePlace(const Point& place) const {
    Size screen = VisibleRect::size();
    float strip = screen.width / 16 + kStrayMargin;
    if (place.x < strip || place.x > screen.width - strip) return false;
    if (place.x > screen.width - kCurlCorner - kStrayMargin && place.y < kCurlCorner + kStrayMargin) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return false;
    std::set<Node*> members;
    for (Node* child : running->getChildren()) {
        auto* owner = dynamic_cast<SceneOwner*>(child);
        if (!owner) continue;
        for (const SceneClassBase::MemberInfo& info : owner->ownerTable().members())
            if (Node* member = owner->getMember(info.name); member && isPiece(member, screen)) members.insert(member);
    }
    return !isTouchable(running, members, place);
}

int ReadThrough::nextBuiltStop() const {
    for (size_t i = index_ + 1; i < road_.size(); ++i)
        if (SceneTable::find(road_[i].scene)) return int(i);
    return -1;
}

SceneOwner* ReadThrough::runningOwnerOf(SceneList scene) const {
    Scene* running = Director::getInstance()->getRunningScene();
    const SceneEntry* entry = SceneTable::find(scene);
    // During a transition no owner is returned, so a page is not taken as arrived until the
    // transition is over.
    if (!running || running->isTransition() || !entry) return nullptr;
    for (Node* child : running->getChildren()) {
        auto* owner = dynamic_cast<SceneOwner*>(child);
        // Compares addresses: both must be the same table object, not merely equal ones.
        if (owner && &owner->ownerTable() == &entry->sceneClass()) return owner;
    }
    return nullptr;
}

std::string ReadThrough::picturePath(const std::string& name) const {
    return (std::filesystem::path(pictureFolder_) / (name + ".png")).string();
}

bool ReadThrough::report(std::FILE* out, const std::string& language) const {
    // One sheet for each part of the road; the backward one shows each page's curl beside it.
    bool sheetWritten = true;
    for (RoadStop::Part part : {RoadStop::Part::Forward, RoadStop::Part::Backward, RoadStop::Part::Browser}) {
        std::vector<ContactSheet::Picture> pictures;
        for (const PageRecord& record : pages_) {
            if (record.part != part || record.picture.empty()) continue;
            pictures.push_back({record.picture, record.name});
            if (part == RoadStop::Part::Backward && !record.midCurlPicture.empty())
                pictures.push_back({record.midCurlPicture, record.name + " mid-curl"});
        }
        if (part == RoadStop::Part::Forward && browserVisited_)
            pictures.push_back({picturePath("PageSelection"), "PageSelection"});
        if (pictures.empty()) continue;
        const bool forward = part == RoadStop::Part::Forward;
        sheetWritten = ContactSheet::write(pictures, picturePath(forward ? "contact-sheet" : std::string("contact-sheet-") + nameOf(part))) && sheetWritten;
    }

    int read = 0;
    int skipped = 0;
    for (const PageRecord& record : pages_) (record.skipped ? skipped : read) += 1;
    bool passed = failure_.empty() && sheetWritten;
    std::fprintf(out, "read-through: %s in %s, pages turned by %s: %d scenes read, %d not built yet; peak memory %.1f MB; "
                 "pictures and %s in %s\n",
                 passed ? "passed" : "FAILED", language == "id" ? "Indonesian" : language == "en" ? "English" : "the stored language", curl_ ? "curl" : "button",
                 read, skipped, vesu::ProcessMemory::peakMegabytes(), sheetWritten ? "the contact sheets" : "NO contact sheet",
                 pictureFolder_.c_str());
    for (size_t i = 0; i < readRecords_.size(); ++i) {
        const ReadRecord& r = readRecords_[i];
        std::fprintf(out,
                     "read-through: read %zu: %.1f s, CPU %.1f s, peak memory %.1f MB (%s), longest frame "
                     "%.1f ms (%s); "
                     "most engine CPU in a frame %.1f ms (%s)\n",
                     i + 1, r.seconds, r.cpuSeconds, r.peakMegabytes,
                     r.peakSinceReadStart ? "VmHWM since the read began" : "the process's peak", r.longest,
                     r.longestPage.c_str(), r.longestCpu, r.longestCpuPage.c_str());
    }
    if (strays_) std::fprintf(out, "read-through: %d stray touches and keys\n", strays_->getCount());
    if (!failure_.empty()) std::fprintf(out, "read-through: failed at %s\n", failure_.c_str());
    for (const PageRecord& record : pages_) {
        if (record.skipped) {
            std::fprintf(out, "%-13s skipped: not built yet\n", record.name.c_str());
            continue;
        }
        std::fprintf(out, "%-13s ", record.name.c_str());
        if (record.secondsToComplete < 0) {
            std::fprintf(out, "not complete      ");
        } else {
            std::fprintf(out, "complete %6.2f s  ", record.secondsToComplete);
        }
        std::fprintf(out, "frames over 16 ms %4d, over 33 ms %3d, longest %6.1f ms (CPU %5.1f ms)",
                     record.over16, record.over33, record.longest, record.longestCpu);
        if (record.turnLongest >= 0) {
            std::fprintf(out, "; turn %.1f ms (CPU %.1f ms) by %s", record.turnLongest, record.turnLongestCpu,
                         record.turnedBy.c_str());
        }
        std::fputc('\n', out);
    }
    return passed;
}

}  // namespace vesu::desktop
