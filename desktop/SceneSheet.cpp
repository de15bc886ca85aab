/*
 * Works out a timetable of frame numbers in the constructor, which beforeFrame() then follows with
 * its own frame counter: it opens a scene, waits, and returns the file its picture goes to, or an
 * empty string for a frame without a picture. write() finds the same files again through
 * pictureOf(), and must run before the destructor removes the folder.
 */
#include "desktop/SceneSheet.h"

#include <stdlib.h>

#include <filesystem>

#include "Classes/SceneTable.h"
#include "desktop/ContactSheet.h"
#include "engine/base/Log.h"

namespace vesu::desktop {

SceneSheet::SceneSheet(std::string sheetPath) : sheetPath_(std::move(sheetPath)) {
    std::error_code failed;
    std::string pattern = (std::filesystem::temp_directory_path(failed) / "vesutarvok-scene-sheet-XXXXXX").string();
    // mkdtemp() fills in the X's inside pattern itself, so folder_ takes the name only after
    // success; an empty folder_ is how write() knows of the failure.
    if (!failed && mkdtemp(pattern.data())) {
        folder_ = pattern;
    } else {
        Log::error("SCENE SHEET: cannot make a temporary folder for the pictures");
    }
    int frame = kCoverFrames;
    for (const SceneEntry& entry : SceneTable::entries()) {
        if (entry.scene == SceneList::SplashScreen) {
            shots_.push_back({entry.scene, kSplashFrames});
            continue;
        }
        // Counting from 300, the first scene after the splash is pictured at frame 660 and the
        // next at 1020.
        frame += kSettleFrames;
        shots_.push_back({entry.scene, frame});
    }
}

SceneSheet::~SceneSheet() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string SceneSheet::pictureOf(SceneList scene) const {
    return folder_ + "/" + SceneTable::nameOf(scene) + ".png";
}

std::string SceneSheet::beforeFrame(InputDispatcher&) {
    const int frame = frame_++;
    if (next_ >= shots_.size()) {
        finished_ = true;  // the last picture was drawn in the frame before
        return "";
    }
    const Shot& shot = shots_[next_];
    // Each scene after the splash is opened kSettleFrames before its picture.
    if (!opened_ && shot.scene != SceneList::SplashScreen && frame >= shot.frame - kSettleFrames) {
        SceneManager::getInstance()->switchPage(shot.scene, TransitionList::None, false);
        opened_ = true;
    }
    if (frame != shot.frame) return "";
    // The following scene opens on the next call, at 661 for a picture at 1020, so the opening
    // test needs >= and not equality.
    ++next_;
    opened_ = false;
    return pictureOf(shot.scene);
}

bool SceneSheet::write() const {
    if (folder_.empty()) return false;
    std::vector<ContactSheet::Picture> pictures;
    for (const Shot& shot : shots_) pictures.push_back({pictureOf(shot.scene), SceneTable::nameOf(shot.scene)});
    if (!ContactSheet::write(pictures, sheetPath_)) return false;
    Log::info("SCENE SHEET: %zu scenes on %s", pictures.size(), sheetPath_.c_str());
    return true;
}

}  // namespace vesu::desktop
