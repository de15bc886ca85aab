#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/render/Vec3.h"

namespace vesu {
class Grid3D;
class Node;
}  // namespace vesu

// The page curl, a mix-in base of every page scene. The page drags its
// bottom-right corner (or the left edge strip, for the previous page) and the
// curled node's 3D vertex grid is bent over a roll that follows the finger.
// It draws nothing itself: it only moves the vertices of the grids it lays on
// the page node and on the previous-page picture.
//
// The page area is the visible rectangle: on a screen cropped at the top and
// bottom its bottom-right corner is the screen's, and the page curls there as
// it does on an uncropped screen. Touch areas, in the page area's coordinates
// (origin bottom-left; the touch areas themselves are kept in screen points):
//   0 (0, H - H/16, 0, 0)          previous page, folded from the top
//   1 (0, 0, W/16, H)              previous page, vertical fold (the left strip)
//   2 (0, 0, 0, 0)                 previous page, folded from the bottom
//   3 (W - W/16, H - H/16, 0, 0)   this page, folded from the top
//   4 (W - 200, 0, 200, 200)       this page, folded from the bottom (the corner)
//   5 (W - W/16, 0, 0, 0)          this page, vertical fold
//
// No virtual operations. Engine thread only.
class TurnablePage {
public:
    static constexpr int kNoCurl = -1;
    static constexpr int kTouchAreaCount = 6;
    static constexpr int kCornerArea = 4;  // the bottom-right square a forward turn starts in
    static constexpr float kDefaultCurlRadius = 60.0f;
    // Where a complete page's corner rests: (visible width - 164, 60) from
    // the visible rectangle's bottom-left corner (restingPoint()).
    static constexpr float kRestingInsetX = 164.0f;
    static constexpr float kRestingY = 60.0f;
    // Curl points are held below this y.
    static constexpr float kMaxCurlY = 767.0f;

    // simulatedTouch starts at (visible width, 0): set the surface first.
    TurnablePage();

    // The corner's resting point in screen points, inside the visible rectangle.
    [[nodiscard]] static vesu::Point restingPoint();

    // Stores the page node and the previous-page picture (each only when not
    // null; neither is owned, both must outlive the curl), hides `prev` and,
    // when the two are siblings, draws it right above the page node; lays
    // the default grid on both and sets the default radius, target size and
    // touch areas.
    void setupPage(vesu::Node* node, vesu::Node* prev);
    // The same with a grid of columns x rows cells; `prev` is not hidden (but drawn above).
    void setupPage(vesu::Node* node, vesu::Node* prev, int columns, int rows);
    // The same with the roll's radius too.
    void setupPage(vesu::Node* node, vesu::Node* prev, int columns, int rows, float radius);

    // (64, 56) cells on a landscape screen, (56, 64) otherwise; lays the grids.
    void setDefaultGridSize();
    // (columns, rows); lays the grids. A size the engine's grid refuses
    // (fewer than one cell on a side) leaves the nodes without a new grid (logged).
    void setGridSize(const vesu::Size& size);
    void setDefaultCurlRadius();
    void setCurlRadius(float radius);
    // The visible size (and the page area's origin, the visible origin).
    void setDefaultTargetSize();
    void setTargetSize(const vesu::Size& size);
    // Fills the six touch areas from targetSize.
    void setupTouchAreas();
    // Lays a fresh inactive grid of gridSize on each node. A node whose grid
    // is marked for reuse keeps it; when that grid is inactive or of another
    // size the assertion log says so. All grids end inactive.
    void setup3DGrid();

    // The first area (0 to 5) holding the point, edges included, becomes
    // curlArea. False (curlArea unchanged) when no area holds it.
    bool isLocationInTouchArea(const vesu::Point& location);
    // isLocationInTouchArea, then activates the grid of the node that area
    // curls (the previous-page picture is shown too). False in choose-page mode.
    bool beginCurl(const vesu::Point& location);
    // One curl step towards `location` (screen points). `scripted`: the page's
    // own code drives it (curls the corner, area 4, and leaves curlArea at -1).
    // False, changing nothing, in choose-page mode, for a point that is not a
    // finite number (logged), before setupPage, or when the point starts no curl.
    bool curlPage(const vesu::Point& location, bool scripted);
    // The finger is lifted at `location`: 0 stay, 1 turn forward, 2 turn back.
    // A point that is not a finite number is ignored: 0 (logged).
    int endCurl(const vesu::Point& location);

    // What one frame of a released turn did (see stepTurn).
    enum class TurnStep { Moving, TurnedForward, TurnedBack, None };
    static constexpr float kTurnStep = 20.0f;
    // One frame of a released turn, 20 points whatever the frame time:
    // direction 1 moves simulatedTouch towards x = 0, direction 2 towards the
    // target width, each step curled as a finger would (with its log lines).
    // Once there it reports the turn done; any other direction does nothing.
    TurnStep stepTurn();

    // True curls the corner up to its resting pose.
    void setPageComplete(bool complete);
    [[nodiscard]] bool isPageComplete() const { return pageComplete; }
    // Logs the usage event "choose page button pressed" either way; true drops
    // any curl and hides the previous-page picture.
    void setOnChoosePage(bool choosing);
    [[nodiscard]] bool getIsOnChoosePage() const { return onChoosePage; }

    // The unmoved vertex of the curled node's grid (the page's for areas 3
    // to 5 or without a previous page, else the previous page's). (0, 0, 0)
    // when that node carries no grid or the point is outside it (logged).
    [[nodiscard]] vesu::Vec3 originalVertex(const vesu::Point& gridPoint) const;
    // Moves that vertex of the curled node's grid: the page's for areas 3 to
    // 5, the previous page's for areas 0 to 2. Nothing otherwise.
    void setVertex(const vesu::Point& gridPoint, const vesu::Vec3& vertex);

    [[nodiscard]] vesu::Size getGridSize() const { return gridSize; }
    [[nodiscard]] float getCurlRadius() const { return curlRadius; }
    // Area 0 to 5; a zero rectangle for any other index.
    [[nodiscard]] vesu::Rect getTouchArea(int area) const;

    // The fields keep this order; the page reads and writes the public ones.
protected:
    bool onChoosePage = false;
    vesu::Node* pageNode = nullptr;      // NOTE: not owned
    vesu::Node* prevPageNode = nullptr;  // NOTE: not owned
    vesu::Size gridSize;

public:
    vesu::Size targetSize;

protected:
    float curlRadius = 0.0f;

public:
    int curlArea = kNoCurl;

protected:
    bool pageComplete = false;
    vesu::Rect touchAreas[kTouchAreaCount];

public:
    vesu::Point simulatedTouch;
    int simulationDirection = 0;

private:
    [[nodiscard]] static bool curlsThisPage(int area) { return area >= 3 && area <= 5; }
    [[nodiscard]] static bool curlsPreviousPage(int area) { return area >= 0 && area <= 2; }
    [[nodiscard]] vesu::Grid3D* readGrid() const;
    [[nodiscard]] vesu::Grid3D* writeGrid() const;
    void layGrid(vesu::Node* node);
    void startCurl();
    // Bends the curled grid over the roll towards the (clamped) point; false when no fold line exists.
    bool bendTowards(const vesu::Point& location);
    void restCorner();
    void setPageGridActive(bool active);
    void setPrevGridActive(bool active);

    // Where the page area's bottom-left corner lies on the screen.
    vesu::Point areaOrigin;
    // The bent grid of the latest step, kept so that a step allocates nothing.
    std::vector<vesu::Vec3> bent;
    std::vector<uint8_t> bentLight;
};
