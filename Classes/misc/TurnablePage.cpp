#include "Classes/misc/TurnablePage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/VisibleRect.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/base/Log.h"
#include "engine/render/Grid3D.h"
#include "engine/scene/Node.h"

using vesu::Grid3D;
using vesu::Log;
using vesu::Node;
using vesu::Point;
using vesu::Rect;
using vesu::Size;
using vesu::Vec3;

namespace {

constexpr double kPi = 3.14159265358979323846;
const Size kLandscapeGrid(64.0f, 56.0f);
const Size kPortraitGrid(56.0f, 64.0f);

float visibleWidth() {
    return VisibleRect::size().width;
}

// The line the page folds along and the roll over it, for one curl step.
struct Fold {
    bool fromTop = false;  // areas 0 and 3: the lifted part lies above the line
    float c0 = 0.0f;       // the line passes through (x0, c0)
    float x0 = 0.0f;
    float k = 0.0f;  // its slope; infinite for a vertical fold (areas 1 and 5)
    float sinA = 0.0f;
    float cosA = 1.0f;
    float radius = 0.0f;
    float arc = 0.0f;  // half the roll's circumference
};

// False when the point gives no finite fold line (a page area narrower than the screen).
bool makeFold(int area, const Size& target, float radius, const Point& p, Fold& fold) {
    const float w = target.width, h = target.height;
    const float heightAbove = h + 10.0f;
    const bool vertical = area == 1 || area == 5;
    fold.fromTop = area == 0 || area == 3;

    const float dx = w - p.x;
    if (dx == 0.0f) return false;  // a touch on the page area's right edge (an area narrower than the screen)
    float dy = p.y;                // areas 2 and 4
    if (fold.fromTop) dy = heightAbove - p.y;
    if (vertical) dy = p.y - heightAbove / 2;

    const float a = std::atan(dy / dx);
    const float b = float(kPi / 2 - double(a));
    fold.sinA = std::sin(a);
    fold.cosA = std::cos(a);
    const float sinB = std::sin(b), cosB = std::cos(b);
    fold.radius = radius;
    fold.arc = float(double(radius) * kPi);
    fold.x0 = w - (std::sqrt(dx * dx + dy * dy) / 2 + 3 * fold.arc * dx / w) / fold.cosA;
    const float lift = (w - fold.x0) * sinB / cosB;

    // The fold line runs from (x0, c0) to (xe, ye).
    fold.c0 = fold.fromTop ? heightAbove : 0.0f;
    if (vertical) {
        // xe = x0, ye = Ht: the line x = x0, its slope infinite.
        fold.k = std::numeric_limits<float>::infinity();
    } else {
        const float xe = w, ye = fold.fromTop ? heightAbove - lift : lift;
        if (xe == fold.x0) return false;
        fold.k = (ye - fold.c0) / (xe - fold.x0);
    }
    return std::isfinite(a) && std::isfinite(fold.x0) &&
           (vertical || (std::isfinite(fold.k) && fold.k != 0.0f));
}

// How the bent page is coloured: the roll darkens towards the side it turns
// to the viewer edge-on, and a shadow falls along it on the page beneath.
constexpr float kRollShade = 0.32f;      // the light lost where the roll is seen edge-on
constexpr float kShadowWidth = 0.75f;    // in roll radii
constexpr uint8_t kShadowOpacity = 96;

// sin and cos of an angle on the roll (from a hair below 0 to pi), without a
// library call: Taylor series about pi / 2, within 1e-7 of the true values there.
void rollSinCos(float theta, float& sine, float& cosine) {
    const float phi = theta - float(kPi / 2);  // sin(theta) = cos(phi), cos(theta) = -sin(phi)
    const float q = phi * phi;
    sine = 1.0f + q * (-1.0f / 2 + q * (1.0f / 24 + q * (-1.0f / 720 + q * (1.0f / 40320 +
           q * (-1.0f / 3628800 + q * (1.0f / 479001600))))));
    cosine = -phi * (1.0f + q * (-1.0f / 6 + q * (1.0f / 120 + q * (-1.0f / 5040 + q * (1.0f / 362880 +
             q * (-1.0f / 39916800))))));
}

// One row of grid points (all at the same unmoved y) bent over the roll:
// `out` and `light` get each point's place and the light on it there. True
// when any point of the row lies on the lifted side. The page is the `area`
// of the grid: a point beyond it (on a screen cropped at the top and bottom,
// the paper the screen does not show) is bent as the point of the area's edge
// nearest to it, so it folds up with that edge and never into view.
bool bendRow(const Vec3* in, Vec3* out, uint8_t* light, int count, const Fold& f, const Rect& area) {
    const float y = std::min(std::max(in[0].y, area.getMinY()), area.getMaxY());
    const float sgn = f.fromTop ? -1.0f : 1.0f;
    const float foldX = (y - f.c0) / f.k + f.x0;  // where the fold line crosses this row
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const float x = std::min(std::max(in[i].x, area.getMinX()), area.getMaxX());
        const float side = f.fromTop ? (y - f.c0) - f.k * (x - f.x0) : f.k * (x - f.x0) - y + f.c0;
        if (!(side >= 0.0f)) {  // the flat part (a NaN on a vertical fold line too)
            out[i] = in[i];
            light[i] = 255;
            continue;
        }
        any = true;
        const float d = (x - foldX) * f.cosA;  // distance from the fold line
        if (d < f.arc) {                       // on the roll
            float sine, cosine;
            rollSinCos(d / f.radius, sine, cosine);
            const float lifted = d - f.radius * sine;
            // The chord from the fold line to the point seen from the side: its height is R (1 - cos theta).
            out[i] = {x - lifted * f.cosA, y + sgn * lifted * f.sinA, f.radius * (1.0f - cosine)};
            light[i] = uint8_t(255.0f * (1.0f - kRollShade * sine) + 0.5f);
            continue;
        }
        // Turned over the roll.
        out[i] = {x - d * f.cosA - (d - f.arc) * f.cosA, y + sgn * d * f.sinA + sgn * (d - f.arc) * f.sinA,
                  f.radius};
        light[i] = 255;
    }
    return any;
}

// The shadow band beyond the roll's outer edge (a roll radius from the fold
// line, on the lifted side), across the whole page.
Grid3D::Shadow rollShadow(const Fold& f, const Size& target) {
    const bool vertical = std::isinf(f.k);
    Point away = vertical ? Point(1, 0) : f.fromTop ? Point(-f.k, 1) : Point(f.k, -1);
    const float length = std::sqrt(away.x * away.x + away.y * away.y);
    away = Point(away.x / length, away.y / length);
    const Point along(away.y, -away.x);
    const float reach = target.width + target.height;
    const Point edge(f.x0 + away.x * f.radius, f.c0 + away.y * f.radius);
    Grid3D::Shadow shadow;
    shadow.start = Point(edge.x - along.x * reach, edge.y - along.y * reach);
    shadow.end = Point(edge.x + along.x * reach, edge.y + along.y * reach);
    shadow.away = away;
    shadow.width = kShadowWidth * f.radius;
    shadow.opacity = kShadowOpacity;
    return shadow;
}

// The previous page rolls back over this one, so its picture is drawn right
// above the page node even where the scene file put it beneath; the other
// siblings keep their order.
void drawRightAbove(Node* over, Node* under) {
    Node* parent = under->getParent();
    if (!parent || over->getParent() != parent) return;
    const std::vector<Node*> order = parent->getChildren();  // a copy: reordering sorts the list again
    const auto overAt = std::find(order.begin(), order.end(), over);
    const auto underAt = std::find(order.begin(), order.end(), under);
    if (overAt > underAt) return;
    parent->reorderChild(over, under->getZOrder());
    for (auto later = underAt + 1; later != order.end(); ++later)
        if ((*later)->getZOrder() == under->getZOrder()) parent->reorderChild(*later, (*later)->getZOrder());
}

}  // namespace

TurnablePage::TurnablePage() : simulatedTouch(visibleWidth(), 0.0f) {}

Point TurnablePage::restingPoint() {
    const Rect visible = VisibleRect::getVisibleRect();
    return Point(visible.getMaxX() - kRestingInsetX, visible.getMinY() + kRestingY);
}

void TurnablePage::setupPage(Node* node, Node* prev) {
    if (node) pageNode = node;
    if (prev) {
        prevPageNode = prev;
        prev->setVisible(false);
    }
    if (pageNode && prevPageNode) drawRightAbove(prevPageNode, pageNode);
    setDefaultGridSize();
    setDefaultCurlRadius();
    setDefaultTargetSize();
    setupTouchAreas();
}

void TurnablePage::setupPage(Node* node, Node* prev, int columns, int rows) {
    if (node) pageNode = node;
    if (prev) prevPageNode = prev;
    if (pageNode && prevPageNode) drawRightAbove(prevPageNode, pageNode);
    setGridSize(Size(float(columns), float(rows)));
    setDefaultCurlRadius();
    setDefaultTargetSize();
    setupTouchAreas();
}

void TurnablePage::setupPage(Node* node, Node* prev, int columns, int rows, float radius) {
    setupPage(node, prev, columns, rows);
    setCurlRadius(radius);
}

void TurnablePage::setDefaultGridSize() {
    const Size visible = VisibleRect::size();
    gridSize = visible.width > visible.height ? kLandscapeGrid : kPortraitGrid;
    setup3DGrid();
}

void TurnablePage::setGridSize(const Size& size) {
    gridSize = size;
    setup3DGrid();
}

void TurnablePage::setDefaultCurlRadius() {
    curlRadius = kDefaultCurlRadius;
}

void TurnablePage::setCurlRadius(float radius) {
    if (!(std::isfinite(radius) && radius > 0.0f)) {
        Log::error("CURL: a roll radius of %g is refused; it stays %g", double(radius), double(curlRadius));
        return;
    }
    curlRadius = radius;
}

void TurnablePage::setDefaultTargetSize() {
    targetSize = VisibleRect::size();
    areaOrigin = VisibleRect::getVisibleRect().origin;
}

void TurnablePage::setTargetSize(const Size& size) {
    if (!(std::isfinite(size.width) && std::isfinite(size.height))) {
        Log::error("CURL: a page area of %g x %g is refused", double(size.width), double(size.height));
        return;
    }
    targetSize = size;
}

void TurnablePage::setupTouchAreas() {
    const float w = targetSize.width, h = targetSize.height;
    touchAreas[0] = Rect(0, h - h / 16, 0, 0);
    touchAreas[1] = Rect(0, 0, w / 16, h);
    touchAreas[2] = Rect(0, 0, 0, 0);
    touchAreas[3] = Rect(w - w / 16, h - h / 16, 0, 0);
    touchAreas[4] = Rect(w - 200, 0, 200, 200);
    touchAreas[5] = Rect(w - w / 16, 0, 0, 0);
    for (Rect& area : touchAreas) area.origin = area.origin + areaOrigin;
}

Rect TurnablePage::getTouchArea(int area) const {
    return area >= 0 && area < kTouchAreaCount ? touchAreas[area] : Rect();
}

void TurnablePage::setup3DGrid() {
    if (pageNode) layGrid(pageNode);
    if (prevPageNode) layGrid(prevPageNode);
    // A grid is active only while its node is being curled.
    setPageGridActive(false);
    setPrevGridActive(false);
}

void TurnablePage::layGrid(Node* node) {
    Grid3D* current = node->getGrid();
    if (current && current->isReuseGrid()) {
        VESU_ASSERT(current->isActive() && current->getGridSize() == gridSize,
                    "CURL: the node's reusable grid is inactive or of another size; it keeps that grid");
        return;
    }
    if (current && current->isActive()) current->setActive(false);
    Grid3D* grid = Grid3D::create(gridSize);
    if (!grid) {
        Log::error("CURL: no grid of %g x %g cells for the page; the node keeps the one it had",
                   double(gridSize.width), double(gridSize.height));
        return;
    }
    grid->setPaperBack(true);  // the turned page shows the back of the paper
    node->setGrid(grid);
    grid->setActive(true);
}

bool TurnablePage::isLocationInTouchArea(const Point& location) {
    for (int area = 0; area < kTouchAreaCount; ++area) {
        if (touchAreas[area].containsPoint(location)) {
            curlArea = area;
            return true;
        }
    }
    return false;
}

bool TurnablePage::beginCurl(const Point& location) {
    if (onChoosePage || !isLocationInTouchArea(location)) return false;
    if (curlsThisPage(curlArea)) {
        setPageGridActive(true);
    } else if (prevPageNode) {
        setPrevGridActive(true);
        prevPageNode->setVisible(true);
    }
    return true;
}

bool TurnablePage::curlPage(const Point& location, bool scripted) {
    if (onChoosePage) return false;
    // NaN would slip through the clamps below (it compares false).
    if (!location.isFinite()) {
        Log::error("CURL: curl point (%g, %g) is not a number; ignored", double(location.x),
                   double(location.y));
        return false;
    }
    if (!(targetSize.width > 0.0f && targetSize.height > 0.0f && curlRadius > 0.0f)) {
        Log::error("CURL: curl before the page was set up (page area %g x %g, roll radius %g); ignored",
                   double(targetSize.width), double(targetSize.height), double(curlRadius));
        return false;
    }
    // Clamped in the page area's coordinates.
    Point p = location - areaOrigin;
    if (p.y > kMaxCurlY) p.y = kMaxCurlY;
    if (p.y < 1.0f) p.y = 1.0f;
    const float maxX = visibleWidth() - 1.0f;
    if (p.x > maxX) p.x = maxX;
    if (p.x < 1.0f) p.x = 1.0f;

    if (scripted) {
        curlArea = 4;
        setPageGridActive(true);
    }
    if (curlArea == kNoCurl) {
        if (!isLocationInTouchArea(p + areaOrigin)) return false;
        startCurl();
    }
    if (!curlsThisPage(curlArea) && !curlsPreviousPage(curlArea)) {
        Log::error("CURL: curl area %d is not one of 0 to 5; step ignored", curlArea);
        return false;
    }
    const bool folded = bendTowards(p);
    if (scripted) curlArea = kNoCurl;
    return folded;
}

void TurnablePage::startCurl() {
    if (curlsThisPage(curlArea)) {
        // A page that is not complete computes the step on an inactive grid: nothing moves on screen.
        if (pageComplete) setPageGridActive(true);
        return;
    }
    if (prevPageNode) {
        setPrevGridActive(true);
        prevPageNode->setVisible(true);
    }
    setPageGridActive(false);
}

bool TurnablePage::bendTowards(const Point& location) {
    Fold fold;
    if (!makeFold(curlArea, targetSize, curlRadius, location, fold)) {
        Log::error("CURL: no fold line towards (%g, %g) on a page of %g x %g; step ignored",
                   double(location.x), double(location.y), double(targetSize.width),
                   double(targetSize.height));
        return false;
    }
    // The fold was found in the page area's coordinates; the grid lies in the screen's.
    fold.x0 += areaOrigin.x;
    fold.c0 += areaOrigin.y;
    // NOTE: reads and writes the same grid; a kept reusable grid of another size is bent over its own points.
    Grid3D* grid = writeGrid();
    if (!grid) return true;
    const std::vector<Vec3>& unmoved = grid->getOriginalVertices();
    const Rect page(areaOrigin.x, areaOrigin.y, targetSize.width, targetSize.height);
    const int stride = grid->getColumns() + 1, rows = grid->getRows();
    bent.resize(unmoved.size());
    bentLight.resize(unmoved.size());
    bool lifted = false;
    for (int j = 0; j <= rows; ++j) {  // row by row, the order the grid stores them
        const size_t row = size_t(j) * size_t(stride);
        lifted = bendRow(&unmoved[row], &bent[row], &bentLight[row], stride, fold, page) || lifted;
    }
    grid->setVertices(bent, bentLight);
    if (lifted)
        grid->setShadow(rollShadow(fold, targetSize));
    else
        grid->clearShadow();
    return true;
}

int TurnablePage::endCurl(const Point& location) {
    if (!location.isFinite()) {
        Log::error("CURL: release point (%g, %g) is not a number; ignored", double(location.x),
                   double(location.y));
        return 0;
    }
    if (curlArea == kNoCurl) return 0;
    const float vw = visibleWidth();
    const float x = location.x - areaOrigin.x;
    if (curlsThisPage(curlArea)) {
        if (x < vw * 3 * 0.25f) {
            Log::info("change page");
            if (pageComplete) return 1;
        } else if (pageComplete) {
            restCorner();
            return 0;
        }
        setPageGridActive(false);
        curlArea = kNoCurl;
        return 0;
    }
    if (curlsPreviousPage(curlArea) && prevPageNode) {
        if (x > vw * 0.25f) return 2;
        setPrevGridActive(false);
        prevPageNode->setVisible(false);
        if (pageComplete) {
            restCorner();
            return 0;
        }
    }
    curlArea = kNoCurl;
    return 0;
}

TurnablePage::TurnStep TurnablePage::stepTurn() {
    Log::info("touchSimulation_x = %f", static_cast<double>(simulatedTouch.x));
    const bool forward = simulationDirection == 1;
    if (!forward && simulationDirection != 2) return TurnStep::None;
    const float x = simulatedTouch.x - areaOrigin.x;
    const bool arrived = forward ? x <= 0 : x >= targetSize.width;
    if (arrived) return forward ? TurnStep::TurnedForward : TurnStep::TurnedBack;
    simulatedTouch.x += forward ? -kTurnStep : kTurnStep;
    Log::info("touchSimulation_x = %f", static_cast<double>(simulatedTouch.x));
    Log::info("touchSimulation_y = %f", static_cast<double>(simulatedTouch.y));
    curlPage(simulatedTouch, false);
    return TurnStep::Moving;
}

void TurnablePage::restCorner() {
    curlPage(restingPoint(), true);
}

void TurnablePage::setPageComplete(bool complete) {
    pageComplete = complete;
    if (complete) restCorner();
}

void TurnablePage::setOnChoosePage(bool choosing) {
    ZvAnalytic::logEvent("choose page button pressed");
    onChoosePage = choosing;
    if (!choosing) return;
    curlArea = kNoCurl;
    setPageGridActive(false);
    if (prevPageNode) {
        setPrevGridActive(false);
        prevPageNode->setVisible(false);
    }
}

Grid3D* TurnablePage::readGrid() const {
    Node* node = curlsThisPage(curlArea) || !prevPageNode ? pageNode : prevPageNode;
    return node ? node->getGrid() : nullptr;
}

Grid3D* TurnablePage::writeGrid() const {
    Node* node = curlsThisPage(curlArea) ? pageNode : curlsPreviousPage(curlArea) ? prevPageNode : nullptr;
    return node ? node->getGrid() : nullptr;
}

Vec3 TurnablePage::originalVertex(const Point& gridPoint) const {
    Grid3D* grid = readGrid();
    if (!grid) {
        Log::error("CURL: originalVertex: the curled node carries no grid");
        return Vec3();
    }
    return grid->originalVertex(gridPoint);
}

void TurnablePage::setVertex(const Point& gridPoint, const Vec3& vertex) {
    if (Grid3D* grid = writeGrid()) grid->setVertex(gridPoint, vertex);
}

void TurnablePage::setPageGridActive(bool active) {
    if (Grid3D* grid = pageNode ? pageNode->getGrid() : nullptr) grid->setActive(active);
}

void TurnablePage::setPrevGridActive(bool active) {
    if (Grid3D* grid = prevPageNode ? prevPageNode->getGrid() : nullptr) grid->setActive(active);
}
