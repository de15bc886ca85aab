#pragma once

#include <string>
#include <vector>

#include "Classes/SceneManager.h"
#include "desktop/FrameDriver.h"

namespace vesu::desktop {

// `vesutarvok --scene-sheet FILE`: every built scene of the book, one after
// the other, each opened by the book's own scene switch (no transition) and
// pictured once its intro has played, then all the pictures on one contact
// sheet (ContactSheet). The splash is pictured while it shows, before it
// hands over to the cover. The pictures wait in a temporary folder, removed
// once the sheet is written. The sheet is a PNG or, named .jpg, a JPEG.
// Engine thread only.
class SceneSheet : public FrameDriver {
public:
    // Frames (at 60 a second) a scene runs before its picture is taken.
    static constexpr int kSettleFrames = 360;
    static constexpr int kSplashFrames = 60;
    // After the splash's 3 s and its 1 s fade to the cover.
    static constexpr int kCoverFrames = 300;

    explicit SceneSheet(std::string sheetPath);
    ~SceneSheet() override;

    std::string beforeFrame(InputDispatcher& input) override;
    void afterFrame(double, double) override {}
    [[nodiscard]] bool isFinished() const override { return finished_; }

    // After the run: writes the sheet; false (logged) when a picture is
    // missing, the sheet cannot be written or no temporary folder could be made.
    [[nodiscard]] bool write() const;

private:
    struct Shot {
        SceneList scene;
        int frame;  // the frame whose picture is taken
    };
    [[nodiscard]] std::string pictureOf(SceneList scene) const;

    std::string sheetPath_;
    std::string folder_;
    std::vector<Shot> shots_;
    size_t next_ = 0;
    int frame_ = 0;
    bool opened_ = false;  // the scene of shots_[next_] has been opened
    bool finished_ = false;
};

}  // namespace vesu::desktop
