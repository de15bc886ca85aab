/*
 * Curls real grids in a small scene and compares vertices, flags, log lines and frames with values
 * worked out apart from the class under test. paperFold turns a touch into a fold line and
 * paperBend places one vertex against it; the geometry test sweeps the whole grid with that pair.
 * Each test builds its CurlScene in a process of its own and sets the page up before dragging,
 * except where the missing setup is the point. Areas 0 to 2 bend the previous page's grid, 3 to 5
 * this page's.
 */
#include "Classes/misc/TurnablePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Classes/VisibleRect.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/render/Grid3D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using book::testkit::inFreshProcess;
using vesu::Color4B;
using vesu::Grid3D;
using vesu::Image;
using vesu::Node;
using vesu::Point;
using vesu::Rect;
using vesu::Size;
using vesu::Vec3;
using vesu::testkit::AppDriver;
using vesu::testkit::LogCapture;

namespace {

// ---------------------------------------------------------------------------
// The curl worked out on paper, in double precision: the fold line through
// (x0, c0) with slope k, the roll of radius R over it, and the part turned
// over the roll lying flat at z = R.

struct PaperFold {
    bool fromTop = false;
    // a is the angle of the pull against the horizontal and arc half the roll's circumference,
    // 188.50 for a radius of 60.
    double a = 0, arc = 0, x0 = 0, c0 = 0, k = 0, radius = 0;
};

// The values double as column indices into the geometry test's seen table, so their order and
// count must match it.
enum class Part { Flat, Roll, TurnedOver };

struct PaperVertex {
    Part part = Part::Flat;
    Vec3 position;
    double distance = 0;  // from the fold line, positive on the lifted side
    double light = 255;   // before rounding: the roll darkens by up to 32% where it is seen edge-on
};

// Finds the fold line for a page pulled from its right edge to (px, py). The pull's height is
// measured from the top for areas 0 and 3, from mid-height for 1 and 5, and from the bottom for 2
// and 4. Area 1 touched at (300, 600) has dx 1066, dy 600 - 389 = 211 and x0 = 1366 - (543.34 +
// 441.30) / 0.98097 = 362.26.
PaperFold paperFold(int area, double w, double h, double radius, double px, double py) {
    // Ten units above the page, so 778 on a page 768 high; the middle used below is then 389.
    const double top = h + 10;
    const double dx = w - px;
    double dy = py;
    if (area == 0 || area == 3) dy = top - py;
    if (area == 1 || area == 5) dy = py - top / 2;
    PaperFold f;
    f.fromTop = area == 0 || area == 3;
    f.radius = radius;
    f.a = std::atan(dy / dx);
    const double b = M_PI / 2 - f.a;
    f.arc = radius * M_PI;
    // Half the pull plus a term that falls from three arc lengths towards zero as dx falls.
    // Dividing by the cosine turns the distance across the fold into one along the horizontal
    // edge.
    f.x0 = w - (std::hypot(dx, dy) / 2 + 3 * f.arc * dx / w) / std::cos(f.a);
    // How far up or down the right edge the fold line crosses it, since tan(b) is dx / dy. It goes
    // unused for areas 1 and 5, where dy may be 0.
    const double lift = (w - f.x0) * std::tan(b);
    if (f.fromTop) {
        f.c0 = top;
        // This comes down to -lift / (w - x0), the mirror image of the bottom edge's slope.
        f.k = (top - lift - top) / (w - f.x0);
    } else if (area == 1 || area == 5) {
        f.c0 = 0;
        f.k = std::numeric_limits<double>::infinity();  // a vertical line through x0
    } else {
        f.c0 = 0;
        f.k = lift / (w - f.x0);
    }
    return f;
}

// Places one resting point (x, y) by its distance d from the fold line: unchanged before the line,
// wrapped round the roll for d below arc, and laid back over the page beyond it. Pass the unmoved
// position, not one already bent.
PaperVertex paperBend(const PaperFold& f, double x, double y) {
    PaperVertex v;
    const bool vertical = std::isinf(f.k);
    // Positive on the side that lifts: right of a vertical fold, above the line when it starts at
    // the top, below it when it starts at the bottom.
    const double side = vertical    ? x - f.x0
                        : f.fromTop ? (y - f.c0) - f.k * (x - f.x0)
                                    : f.k * (x - f.x0) - y + f.c0;
    // The horizontal gap to the line at this height, times the cosine, is the perpendicular
    // distance. Grid point (50, 10) of the corner drag to (1000, 300) rests at (1067.19, 137.14);
    // the line is at 976.55 there, so d = 90.64 * 0.7734 = 70.10.
    v.distance = (x - (vertical ? f.x0 : (y - f.c0) / f.k + f.x0)) * std::cos(f.a);
    v.position = Vec3(float(x), float(y), 0.0f);
    if (side < 0) return v;
    const double sgn = f.fromTop ? -1 : 1, d = v.distance, ca = std::cos(f.a), sa = std::sin(f.a);
    if (d < f.arc) {
        // For that point theta is 70.10 / 60 = 1.168 and p is 55.21, so x moves back by 14.9 *
        // 0.7734 to 1055.67. The square root comes to radius * (1 - cos(theta)), here 36.5.
        const double theta = d / f.radius, p = f.radius * std::sin(theta),
                     chord = 2 * f.radius * std::sin(theta / 2);
        v.part = Part::Roll;
        v.position = Vec3(float(x - (d - p) * ca), float(y + sgn * (d - p) * sa),
                          float(std::sqrt(chord * chord - p * p)));
        // Darkest at a quarter turn, 255 * 0.68 = 173.4, and back to 255 at both ends of the roll.
        v.light = 255 * (1 - 0.32 * std::sin(theta));
    } else {
        v.part = Part::TurnedOver;
        // The first term brings the point back to the fold line, the second carries it on by what
        // is left after the arc. In the same drag the page's corner has d = 388.13, so it travels
        // 388.13 + 199.63 = 587.76 and lands at (911.42, 372.61).
        v.position = Vec3(float(x - d * ca - (d - f.arc) * ca),
                          float(y + sgn * d * sa + sgn * (d - f.arc) * sa), float(f.radius));
    }
    return v;
}

// ---------------------------------------------------------------------------
// A scene with a page node and a previous-page picture, the curl set up on
// both with the book's defaults. Build one per process (the visible size is
// read once).

AppDriver::Options screen(int width, int height, bool draw) {
    AppDriver::Options options;
    options.frameWidth = width;
    options.frameHeight = height;
    options.draw = draw;
    return options;
}

// Members are built in declaration order, so the driver exists before curl is constructed and
// before the body creates nodes. setUp is a separate call, which lets a test look at the curl
// while it is still idle.
struct CurlScene {
    explicit CurlScene(int width = 1366, int height = 768, bool draw = false)
        : driver(screen(width, height, draw)) {
        scene = vesu::Scene::create();
        page = Node::create();
        prev = Node::create();
        scene->addChild(page);
        scene->addChild(prev);
        driver.run(scene);
    }
    void setUp() { curl.setupPage(page, prev); }
    [[nodiscard]] Grid3D* pageGrid() const { return page->getGrid(); }
    [[nodiscard]] Grid3D* prevGrid() const { return prev->getGrid(); }

    AppDriver driver;
    vesu::Scene* scene = nullptr;
    Node* page = nullptr;
    Node* prev = nullptr;
    TurnablePage curl;  // after the driver: it reads the visible size
};

void inOwnProcess(const std::function<void()>& body) {
    inFreshProcess(body);
}

// A grid of 64 x 56 cells has 65 x 57 = 3705 vertices, hence the inclusive bounds. Lists are
// comparable only between grids of the same size, as they run column by column.
std::vector<Vec3> verticesOf(const Grid3D* grid) {
    std::vector<Vec3> all;
    for (int i = 0; i <= grid->getColumns(); ++i)
        for (int j = 0; j <= grid->getRows(); ++j) all.push_back(grid->vertex(Point(float(i), float(j))));
    return all;
}

bool isUnmoved(const Grid3D* grid) {
    for (int i = 0; i <= grid->getColumns(); ++i)
        for (int j = 0; j <= grid->getRows(); ++j)
            if (grid->vertex(Point(float(i), float(j))) != grid->originalVertex(Point(float(i), float(j))))
                return false;
    return true;
}

// The vertices a fresh curl of area 4 towards `point` gives, on a scratch page of the same screen.
std::vector<Vec3> cornerCurledTowards(const Point& point) {
    // Setting the area by hand skips the lookup, so the point need not lie in the corner square.
    // With no previous page the curl still works, as area 4 bends the page's own node.
    Node* scratch = Node::create();
    TurnablePage other;
    other.setupPage(scratch, nullptr);
    other.curlArea = 4;
    EXPECT_TRUE(other.curlPage(point, false));
    return verticesOf(scratch->getGrid());
}

constexpr float kW = 1366, kH = 768;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

}  // namespace

// ---------------------------------------------------------------------------

TEST(TurnablePage, StartsIdleAndSetsUpTheBookDefaults) {
    inOwnProcess([] {
        CurlScene s;
        EXPECT_EQ(s.curl.curlArea, -1);
        EXPECT_EQ(s.curl.simulatedTouch, Point(kW, 0));
        EXPECT_EQ(s.curl.simulationDirection, 0);
        EXPECT_EQ(s.curl.targetSize, Size());
        EXPECT_EQ(s.curl.getGridSize(), Size());
        EXPECT_EQ(s.curl.getCurlRadius(), 0.0f);
        EXPECT_FALSE(s.curl.isPageComplete());
        EXPECT_FALSE(s.curl.getIsOnChoosePage());

        s.setUp();
        EXPECT_FALSE(s.prev->isVisible());
        EXPECT_EQ(s.curl.getGridSize(), Size(64, 56));
        ASSERT_NE(s.pageGrid(), nullptr);
        ASSERT_NE(s.prevGrid(), nullptr);
        // Each node needs a grid of its own, or bending one page would bend the other.
        EXPECT_NE(s.pageGrid(), s.prevGrid());
        EXPECT_EQ(s.pageGrid()->getGridSize(), Size(64, 56));
        EXPECT_EQ(s.prevGrid()->getGridSize(), Size(64, 56));
        EXPECT_FALSE(s.pageGrid()->isActive());
        EXPECT_FALSE(s.prevGrid()->isActive());
        EXPECT_EQ(s.curl.getCurlRadius(), 60.0f);
        EXPECT_EQ(s.curl.targetSize, Size(kW, kH));

        // On this screen the sixteenths are 85.375 wide and 48 high. Four of the areas have no
        // size and amount to a single point, which can still be hit because edges are included.
        const Rect areas[] = {
            Rect(0, kH - kH / 16, 0, 0),
            Rect(0, 0, kW / 16, kH),
            Rect(0, 0, 0, 0),
            Rect(kW - kW / 16, kH - kH / 16, 0, 0),
            Rect(kW - 200, 0, 200, 200),
            Rect(kW - kW / 16, 0, 0, 0),
        };
        for (int area = 0; area < 6; ++area) EXPECT_EQ(s.curl.getTouchArea(area), areas[area]) << area;
    });
}

TEST(TurnablePage, OwnGridSizeAndRadiusKeepThePreviousPageShown) {
    inOwnProcess([] {
        CurlScene s;
        // Passing a grid size of one's own leaves the previous page visible, unlike the default
        // setup, which hides it; the radius still defaults to 60.
        s.curl.setupPage(s.page, s.prev, 10, 8);
        EXPECT_TRUE(s.prev->isVisible());
        EXPECT_EQ(s.pageGrid()->getGridSize(), Size(10, 8));
        EXPECT_EQ(s.prevGrid()->getGridSize(), Size(10, 8));
        EXPECT_EQ(s.curl.getCurlRadius(), 60.0f);

        s.curl.setupPage(nullptr, nullptr, 12, 9, 25.0f);  // nulls keep the nodes already stored
        EXPECT_EQ(s.pageGrid()->getGridSize(), Size(12, 9));
        EXPECT_EQ(s.prevGrid()->getGridSize(), Size(12, 9));
        EXPECT_EQ(s.curl.getCurlRadius(), 25.0f);
        EXPECT_EQ(s.curl.targetSize, Size(kW, kH));
    });
}

TEST(TurnablePage, PortraitScreenGetsTheTallGrid) {
    inOwnProcess([] {
        CurlScene s(768, 1024);
        s.setUp();
        // The longer side gets the 64 cells, so the landscape 64 x 56 is swapped here.
        EXPECT_EQ(s.curl.getGridSize(), Size(56, 64));
        EXPECT_EQ(s.pageGrid()->getGridSize(), Size(56, 64));
        EXPECT_EQ(s.curl.targetSize, Size(768, 1024));
    });
}

TEST(TurnablePage, FirstAreaHoldingThePointWinsEdgesIncluded) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        struct Case {
            Point point;
            int area;  // -1: none
        };
        const Case cases[] = {
            {Point(0, 720), 0},          // area 0's corner point, also inside the strip
            {Point(0, 0), 1},            // the strip comes before area 2's point
            {Point(85.375f, 768), 1},    // far corner of the strip
            {Point(85.5f, 300), -1},     // just right of it
            {Point(1280.625f, 720), 3},  // area 3's point
            {Point(1280.625f, 0), 4},    // inside the corner square before area 5's point
            {Point(1166, 0), 4},         // the square's edges
            {Point(1366, 200), 4},      {Point(1165.9f, 100), -1}, {Point(1300, 200.1f), -1},
        };
        for (const Case& c : cases) {
            s.curl.curlArea = 2;  // a miss leaves it alone
            // No case expects area 2, so a 2 found afterwards can come only from a miss. The call
            // must run before curlArea is read, since the lookup stores its result there.
            EXPECT_EQ(s.curl.isLocationInTouchArea(c.point), c.area >= 0) << c.point.x << ", " << c.point.y;
            EXPECT_EQ(s.curl.curlArea, c.area >= 0 ? c.area : 2) << c.point.x << ", " << c.point.y;
        }
    });
}

TEST(TurnablePage, BeginCurlActivatesTheCurledNodesGrid) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        EXPECT_FALSE(s.curl.beginCurl(Point(600, 300)));
        EXPECT_TRUE(s.curl.beginCurl(Point(1300, 100)));
        EXPECT_EQ(s.curl.curlArea, 4);
        EXPECT_TRUE(s.pageGrid()->isActive());
        EXPECT_FALSE(s.prevGrid()->isActive());

        s.curl.curlArea = -1;
        EXPECT_TRUE(s.curl.beginCurl(Point(40, 300)));
        EXPECT_EQ(s.curl.curlArea, 1);
        EXPECT_TRUE(s.prevGrid()->isActive());
        EXPECT_TRUE(s.prev->isVisible());
    });
}

// Every vertex of the curled grid against the paper model, for a table of
// touch points in every area; vertices within 0.01 of the fold line or of the
// roll's end are left out (float and double may put them on either side).
TEST(TurnablePage, CurlGeometryMatchesThePaperModel) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        struct Case {
            int area;
            Point touch;
        };
        const Case cases[] = {
            {4, Point(1300, 60)},  {4, Point(1202, 60)},  {4, Point(1000, 300)}, {4, Point(700, 150)},
            {4, Point(400, 500)},  {3, Point(1200, 700)}, {3, Point(900, 600)},  {3, Point(500, 400)},
            {5, Point(1100, 300)}, {1, Point(60, 389)},   {1, Point(300, 600)},  {1, Point(800, 200)},
            {0, Point(300, 700)},  {2, Point(300, 100)},
        };
        // Counts the compared vertices by area and part; the check at the end fails if the touch
        // table stops reaching one of the 18 combinations.
        int seen[6][3] = {};
        for (const Case& c : cases) {
            // Both grids start unmoved in each case, or the bend left by an earlier one would show
            // up in the check on the other node's grid.
            s.pageGrid()->resetVertices();
            s.prevGrid()->resetVertices();
            // Fixed by hand, as touches such as (300, 700) for area 0 lie outside that area's
            // rectangle.
            s.curl.curlArea = c.area;
            ASSERT_TRUE(s.curl.curlPage(c.touch, false));
            EXPECT_EQ(s.curl.curlArea, c.area);
            const Grid3D* grid = c.area >= 3 ? s.pageGrid() : s.prevGrid();
            EXPECT_TRUE(isUnmoved(c.area >= 3 ? s.prevGrid() : s.pageGrid()))
                << "the other node's grid moved";
            const PaperFold fold = paperFold(c.area, kW, kH, 60, c.touch.x, c.touch.y);
            int mismatches = 0, skipped = 0;
            for (int i = 0; i <= 64; ++i) {
                for (int j = 0; j <= 56; ++j) {
                    const Point gp{float(i), float(j)};
                    const Vec3 unmoved = grid->originalVertex(gp);
                    const PaperVertex want = paperBend(fold, unmoved.x, unmoved.y);
                    if (std::abs(want.distance) < 0.01 || std::abs(want.distance - fold.arc) < 0.01) {
                        ++skipped;
                        continue;
                    }
                    ++seen[c.area][int(want.part)];
                    const Vec3 got = grid->vertex(gp);
                    const double light = grid->light(gp);
                    // Light is kept in whole steps, so half a step plus a little for float error
                    // is allowed; positions get 0.02.
                    const bool close = std::abs(got.x - want.position.x) < 0.02f &&
                                       std::abs(got.y - want.position.y) < 0.02f &&
                                       std::abs(got.z - want.position.z) < 0.02f &&
                                       std::abs(light - want.light) <= 0.501;
                    // Only the first three mismatches of a case are printed; the rest are still
                    // counted for the check after the loops.
                    if (!close && ++mismatches <= 3) {
                        ADD_FAILURE() << "area " << c.area << " touch (" << c.touch.x << ", " << c.touch.y
                                      << ") point (" << i << ", " << j << "): got (" << got.x << ", " << got.y
                                      << ", " << got.z << ") light " << light << ", want ("
                                      << want.position.x << ", " << want.position.y << ", " << want.position.z
                                      << ") light " << want.light;
                    }
                }
            }
            EXPECT_EQ(mismatches, 0) << "area " << c.area << " touch (" << c.touch.x << ", " << c.touch.y
                                     << ")";
            // Caps the vertices left out at 4 of 3705, so the exclusion cannot hide a wider
            // mismatch along the fold.
            EXPECT_LT(skipped, 5);
        }
        for (int area : {0, 1, 2, 3, 4, 5}) {
            EXPECT_GT(seen[area][int(Part::Flat)], 0) << area;
            EXPECT_GT(seen[area][int(Part::Roll)], 0) << area;
            EXPECT_GT(seen[area][int(Part::TurnedOver)], 0) << area;
        }
    });
}

// A few vertices worked out by hand, to pin the paper model itself.
TEST(TurnablePage, HandWorkedVertices) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        struct Case {
            int area;
            Point touch;
            Point gridPoint;
            Vec3 want;
        };
        // Corner drag to (1000, 300): dx 366, dy 300, the fold line's slope dx / dy = 1.22,
        // x0 = 1366 - (473.24 / 2 + 3 * 60 pi * 366 / 1366) / (366 / 473.24) = 864.14.
        const Case cases[] = {
            {4, Point(1000, 300), Point(40, 0), Vec3(853.75f, 0, 0)},  // flat, left of x0
            {4, Point(1000, 300), Point(50, 10),
             Vec3(1055.670f, 146.583f, 36.495f)},                               // on the roll, d = 70.10
            {4, Point(1000, 300), Point(64, 0), Vec3(911.422f, 372.605f, 60)},  // the corner, turned over
            {3, Point(900, 600), Point(40, 56), Vec3(853.75f, 768, 0)},
            {3, Point(900, 600), Point(56, 40), Vec3(995.886f, 472.419f, 60)},
            {1, Point(300, 600), Point(10, 28),
             Vec3(213.4375f, 384, 0)},  // left of the vertical fold x0 = 362.26
            {1, Point(300, 600), Point(20, 28), Vec3(415.939f, 386.165f, 30.479f)},
            {1, Point(300, 600), Point(40, 10), Vec3(92.740f, 287.774f, 60)},
        };
        // The grids are not reset between cases, and the first one has already bent point (50,
        // 10); the second holds only because curlPage starts from the resting vertices. The last
        // point rests at (853.75, 137.14): d = 491.49 * 0.98097 = 482.14, so it travels 482.14 +
        // 293.64 = 775.78 and lands at x = 853.75 - 761.01 = 92.74.
        for (const Case& c : cases) {
            s.curl.curlArea = c.area;
            ASSERT_TRUE(s.curl.curlPage(c.touch, false));
            const Vec3 got = (c.area >= 3 ? s.pageGrid() : s.prevGrid())->vertex(c.gridPoint);
            EXPECT_NEAR(got.x, c.want.x, 0.01) << c.area << " " << c.gridPoint.x << "," << c.gridPoint.y;
            EXPECT_NEAR(got.y, c.want.y, 0.01) << c.area << " " << c.gridPoint.x << "," << c.gridPoint.y;
            EXPECT_NEAR(got.z, c.want.z, 0.01) << c.area << " " << c.gridPoint.x << "," << c.gridPoint.y;
        }
    });
}

TEST(TurnablePage, CompletePageTurnsForwardLeftOfThreeQuarters) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        s.curl.setPageComplete(true);
        EXPECT_TRUE(s.pageGrid()->isActive());
        EXPECT_EQ(s.curl.curlArea, -1);
        // At rest a complete page shows its corner lifted as if dragged to (1202, 60), with no
        // area in progress.
        const std::vector<Vec3> resting = cornerCurledTowards(Point(kW - 164, 60));
        EXPECT_EQ(verticesOf(s.pageGrid()), resting);

        // The release has to be strictly left of the limit: 1024 turns the page, 1024.5 drops it
        // back.
        struct Case {
            float releaseX;
            int result;
        };
        // Three quarters of 1366 is 1024.5.
        const Case cases[] = {{200, 1}, {1024, 1}, {1024.5f, 0}, {1025, 0}, {1300, 0}};
        for (const Case& c : cases) {
            LogCapture log;
            ASSERT_TRUE(s.curl.curlPage(Point(1300, 100), false));  // the finger picks up the corner
            ASSERT_EQ(s.curl.curlArea, 4);
            ASSERT_TRUE(s.curl.curlPage(Point(c.releaseX, 200), false));
            EXPECT_NE(verticesOf(s.pageGrid()), resting);
            EXPECT_EQ(s.curl.endCurl(Point(c.releaseX, 200)), c.result) << c.releaseX;
            EXPECT_TRUE(s.pageGrid()->isActive());
            EXPECT_EQ(log.contains("change page"), c.result == 1) << c.releaseX;
            if (c.result == 1) {
                EXPECT_EQ(s.curl.curlArea, 4) << "the page finishes the turn from here";
                // A completed turn keeps area 4, so it is cleared by hand before the next case
                // picks up the corner.
                s.curl.curlArea = -1;
            } else {
                EXPECT_EQ(s.curl.curlArea, -1);
                EXPECT_EQ(verticesOf(s.pageGrid()), resting) << "the corner falls back to rest";
            }
        }
    });
}

TEST(TurnablePage, IncompletePageMovesNothingAndStays) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        EXPECT_TRUE(s.curl.curlPage(Point(1300, 100), false));
        EXPECT_EQ(s.curl.curlArea, 4);
        EXPECT_TRUE(s.curl.curlPage(Point(500, 300), false));
        EXPECT_FALSE(s.pageGrid()->isActive()) << "computed on an inactive grid: nothing on screen";
        EXPECT_FALSE(isUnmoved(s.pageGrid()));
        LogCapture log;
        // The release is left of 1024.5, yet the result is 0 because the page is incomplete. The
        // log line appears all the same, so it does not prove that a page turned.
        EXPECT_EQ(s.curl.endCurl(Point(500, 300)), 0);
        EXPECT_TRUE(log.contains("change page"));
        EXPECT_EQ(s.curl.curlArea, -1);
        EXPECT_FALSE(s.pageGrid()->isActive());
        EXPECT_EQ(s.curl.endCurl(Point(500, 300)), 0) << "no curl any more";
    });
}

// On screen: the same frame before and after dragging an incomplete page's corner.
TEST(TurnablePage, IncompletePageLooksTheSameWhileDragged) {
    inOwnProcess([] {
        CurlScene s(1366, 768, true);
        // Without something to draw, the two frames would match whatever the curl did.
        s.page->addChild(vesu::LayerColor::create(Color4B(200, 60, 40, 255)));
        s.setUp();
        const Image before = s.driver.screenshot();
        ASSERT_FALSE(before.isEmpty());
        ASSERT_TRUE(s.curl.curlPage(Point(1300, 100), false));
        ASSERT_TRUE(s.curl.curlPage(Point(600, 300), false));
        const Image after = s.driver.screenshot();
        // std::equal below reads as many bytes from the second frame as the first one has, so the
        // sizes must agree first.
        ASSERT_EQ(after.getByteCount(), before.getByteCount());
        EXPECT_TRUE(
            std::equal(before.getPixels(), before.getPixels() + before.getByteCount(), after.getPixels()));
    });
}

TEST(TurnablePage, LeftStripRollsThePreviousPageBackEvenWhenIncomplete) {
    // Here the limit is mirrored: the release has to be strictly right of 341.5, and completeness
    // makes no difference to the result.
    struct Case {
        bool complete;
        float releaseX;
        int result;
    };
    // A quarter of 1366 is 341.5.
    const Case cases[] = {
        {false, 342, 2}, {false, 341.5f, 0}, {false, 100, 0}, {true, 800, 2}, {true, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "complete " << c.complete << ", release at " << c.releaseX);
        inOwnProcess([&] {
            CurlScene s;
            s.setUp();
            if (c.complete) s.curl.setPageComplete(true);
            ASSERT_TRUE(s.curl.curlPage(Point(40, 400), false));
            EXPECT_EQ(s.curl.curlArea, 1);
            EXPECT_TRUE(s.prev->isVisible());
            EXPECT_TRUE(s.prevGrid()->isActive());
            // This holds for a complete page too: its resting corner is switched off while the
            // previous page rolls in.
            EXPECT_FALSE(s.pageGrid()->isActive());
            EXPECT_FALSE(isUnmoved(s.prevGrid()));
            ASSERT_TRUE(s.curl.curlPage(Point(c.releaseX, 400), false));
            EXPECT_EQ(s.curl.endCurl(Point(c.releaseX, 400)), c.result);
            if (c.result == 2) {
                EXPECT_EQ(s.curl.curlArea, 1);
                EXPECT_TRUE(s.prev->isVisible());
                // A finished turn leaves the previous page shown and area 1 set; the checks below
                // are for a drag that fell back.
                return;
            }
            EXPECT_EQ(s.curl.curlArea, -1);
            EXPECT_FALSE(s.prev->isVisible());
            EXPECT_FALSE(s.prevGrid()->isActive());
            // When the backward curl is dropped, a complete page gets its resting corner again and
            // an incomplete one stays flat.
            EXPECT_EQ(s.pageGrid()->isActive(), c.complete);
            if (c.complete) {
                EXPECT_EQ(verticesOf(s.pageGrid()), cornerCurledTowards(Point(kW - 164, 60)));
            }
        });
    }
}

TEST(TurnablePage, WithoutAPreviousPageTheStripEndsTheCurl) {
    inOwnProcess([] {
        CurlScene s;
        s.curl.setupPage(s.page, nullptr);
        // The strip is still recognised and the call reports true, but there is no previous grid
        // to bend. The release at 900 would turn back if a previous page existed.
        EXPECT_TRUE(s.curl.curlPage(Point(40, 400), false));
        EXPECT_EQ(s.curl.curlArea, 1);
        EXPECT_TRUE(isUnmoved(s.pageGrid()));
        EXPECT_FALSE(s.pageGrid()->isActive());
        EXPECT_EQ(s.curl.endCurl(Point(900, 400)), 0);
        EXPECT_EQ(s.curl.curlArea, -1);
    });
}

TEST(TurnablePage, CurlPointsAreHeldInsideTheScreen) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        struct Case {
            Point raw, held;
        };
        // Points are held one unit inside the edges: x from 1 to 1365, y from 1 to 767. A touch at
        // (1366, 0) therefore curls as (1365, 1).
        const Case cases[] = {
            {Point(1000, 900), Point(1000, 767)}, {Point(1000, 768), Point(1000, 767)},
            {Point(1000, -50), Point(1000, 1)},   {Point(1500, 300), Point(1365, 300)},
            {Point(-20, 300), Point(1, 300)},     {Point(1366, 0), Point(1365, 1)},
        };
        for (const Case& c : cases) {
            s.curl.curlArea = 3;
            ASSERT_TRUE(s.curl.curlPage(c.held, false));
            const std::vector<Vec3> want = verticesOf(s.pageGrid());
            // Bends the grid elsewhere in between, so equal vertices must come from the second
            // curl and not from leftovers.
            s.curl.curlPage(Point(700, 400), false);
            ASSERT_TRUE(s.curl.curlPage(c.raw, false));
            EXPECT_EQ(verticesOf(s.pageGrid()), want) << c.raw.x << ", " << c.raw.y;
        }
        // Clamped first, then looked up: a touch right of the screen still finds the corner.
        s.curl.curlArea = -1;
        // 1400 is outside the corner square, which ends at 1366; held at 1365 it lies inside.
        EXPECT_TRUE(s.curl.curlPage(Point(1400, 100), false));
        EXPECT_EQ(s.curl.curlArea, 4);
    });
}

TEST(TurnablePage, ChoosePageModeRefusesEveryCurlAndLogsItsEvent) {
    inOwnProcess([] {
        std::vector<std::string> events;
        // The observer refers to the local vector, so it has to be removed again before the vector
        // goes away.
        ZvAnalytic::setObserver(
            [&](const std::string& call, const std::string& name) { events.push_back(call + ": " + name); });
        CurlScene s;
        s.setUp();
        s.curl.setPageComplete(true);
        ASSERT_TRUE(s.curl.curlPage(Point(40, 400), false));  // a backward curl is running
        // Taken with a backward curl half done: choosing a page switches the grids off but leaves
        // their vertices as they are.
        const std::vector<Vec3> pageBefore = verticesOf(s.pageGrid()), prevBefore = verticesOf(s.prevGrid());

        s.curl.setOnChoosePage(true);
        EXPECT_TRUE(s.curl.getIsOnChoosePage());
        EXPECT_EQ(s.curl.curlArea, -1);
        EXPECT_FALSE(s.pageGrid()->isActive());
        EXPECT_FALSE(s.prevGrid()->isActive());
        EXPECT_FALSE(s.prev->isVisible());

        EXPECT_FALSE(s.curl.curlPage(Point(1300, 100), false));
        EXPECT_FALSE(s.curl.curlPage(Point(1200, 60), true));
        EXPECT_FALSE(s.curl.beginCurl(Point(1300, 100)));
        EXPECT_EQ(s.curl.endCurl(Point(300, 100)), 0);
        // Completing the page would normally lift its corner; in this mode it must not.
        s.curl.setPageComplete(true);
        EXPECT_EQ(s.curl.curlArea, -1);
        EXPECT_FALSE(s.pageGrid()->isActive());
        EXPECT_EQ(verticesOf(s.pageGrid()), pageBefore);
        EXPECT_EQ(verticesOf(s.prevGrid()), prevBefore);

        s.curl.setOnChoosePage(false);
        EXPECT_FALSE(s.curl.getIsOnChoosePage());
        EXPECT_TRUE(s.curl.curlPage(Point(1300, 100), false));
        ZvAnalytic::setObserver(nullptr);
        // Two events match the two setOnChoosePage calls; the refused curls and the release add
        // none.
        EXPECT_EQ(events, std::vector<std::string>(2, "logEvent: choose page button pressed"));
    });
}

TEST(TurnablePage, ScriptedStepCurlsTheCornerAndLeavesNoArea) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        // With the second argument true the step needs no finger: it curls as area 4, switches the
        // page's grid on even though the page is incomplete, and leaves the area at -1.
        EXPECT_TRUE(s.curl.curlPage(Point(1100, 100), true));
        EXPECT_EQ(s.curl.curlArea, -1);
        EXPECT_TRUE(s.pageGrid()->isActive());
        EXPECT_EQ(verticesOf(s.pageGrid()), cornerCurledTowards(Point(1100, 100)));
        // The finger that follows starts with a fresh lookup: here the left strip.
        EXPECT_TRUE(s.curl.curlPage(Point(40, 400), false));
        EXPECT_EQ(s.curl.curlArea, 1);
    });
}

TEST(TurnablePage, SetupKeepsReusableGridsAndReplacesOthers) {
    inOwnProcess([] {
        CurlScene s;
        LogCapture log;
        // The page carries a reusable grid of another size, the picture an active ordinary one.
        Grid3D* reusable = Grid3D::create(10, 10);
        reusable->setReuseGrid(true);
        reusable->setActive(true);
        s.page->setGrid(reusable);
        Grid3D* ordinary = Grid3D::create(64, 56);
        ordinary->setActive(true);
        s.prev->setGrid(ordinary);
        // Setup drops this grid from its node; the extra reference keeps it alive for the checks
        // and is given back at the release below.
        ordinary->retain();

        s.setUp();
        // Kept although it has 10 x 10 cells instead of 64 x 56; it is reported once and switched
        // off.
        EXPECT_EQ(s.pageGrid(), reusable);
        EXPECT_EQ(log.count("reusable grid"), 1u);
        EXPECT_TRUE(log.contains("function:layGrid"));
        EXPECT_FALSE(reusable->isActive());
        EXPECT_NE(s.prevGrid(), ordinary);
        EXPECT_FALSE(ordinary->isActive()) << "the grid taken off is deactivated";
        EXPECT_FALSE(s.prevGrid()->isActive());
        ordinary->release();

        // A curl then bends the kept grid over its own points.
        s.curl.curlArea = 4;
        EXPECT_TRUE(s.curl.curlPage(Point(800, 200), false));
        EXPECT_FALSE(isUnmoved(reusable));
        EXPECT_FALSE(log.contains("GRID:")) << "no grid point outside the kept grid";

        // A reusable grid of the same size that is active is kept without a word.
        log.clear();
        Grid3D* same = Grid3D::create(64, 56);
        same->setReuseGrid(true);
        same->setActive(true);
        s.page->setGrid(same);
        // The size matches and the grid is active, so nothing is logged. The call switches the
        // grid off, which is why the repeat below does log.
        s.curl.setup3DGrid();
        EXPECT_EQ(s.pageGrid(), same);
        EXPECT_FALSE(same->isActive());
        EXPECT_FALSE(log.contains("reusable grid"));
        // Inactive, it is reported too.
        s.curl.setup3DGrid();
        EXPECT_EQ(log.count("reusable grid"), 1u);
    });
}

// A caller's bad point changes nothing: no vertex, no area, no grid switched on.
TEST(TurnablePage, PointsThatAreNotNumbersChangeNothing) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        // Starts a backward curl, so that there is an area, an active grid and bent vertices to
        // lose.
        ASSERT_TRUE(s.curl.curlPage(Point(40, 400), false));
        const std::vector<Vec3> page = verticesOf(s.pageGrid()), prev = verticesOf(s.prevGrid());
        const Point bad[] = {Point(kNaN, 100), Point(100, kNaN), Point(kInf, 100), Point(100, -kInf),
                             Point(kNaN, kNaN)};
        for (const Point& p : bad) {
            // Both forms are tried because a scripted step would otherwise switch to the corner
            // and the page's grid.
            for (bool scripted : {false, true}) {
                LogCapture log;
                EXPECT_FALSE(s.curl.curlPage(p, scripted));
                EXPECT_TRUE(log.contains("not a number"));
                EXPECT_EQ(s.curl.curlArea, 1);
                EXPECT_FALSE(s.pageGrid()->isActive());
                EXPECT_TRUE(s.prevGrid()->isActive());
                EXPECT_EQ(verticesOf(s.pageGrid()), page);
                EXPECT_EQ(verticesOf(s.prevGrid()), prev);
            }
            // A bad release ends nothing: unlike an ordinary 0, it keeps the area and the previous
            // page shown.
            EXPECT_EQ(s.curl.endCurl(p), 0);
            EXPECT_EQ(s.curl.curlArea, 1);
            EXPECT_TRUE(s.prev->isVisible());
        }
        // From idle, too: no area is picked.
        s.curl.curlArea = -1;
        EXPECT_FALSE(s.curl.curlPage(Point(kNaN, kNaN), false));
        EXPECT_EQ(s.curl.curlArea, -1);
    });
}

TEST(TurnablePage, CallersMistakesAreRefusedWithALogLine) {
    inOwnProcess([] {
        CurlScene s;
        LogCapture log;
        EXPECT_FALSE(s.curl.curlPage(Point(1300, 100), false)) << "before setupPage";
        EXPECT_EQ(s.curl.curlArea, -1);
        s.setUp();
        s.curl.setCurlRadius(-5);
        s.curl.setCurlRadius(kNaN);
        EXPECT_EQ(s.curl.getCurlRadius(), 60.0f);
        s.curl.curlArea = 9;
        EXPECT_FALSE(s.curl.curlPage(Point(1000, 100), false));
        EXPECT_TRUE(isUnmoved(s.pageGrid()));
        EXPECT_EQ(s.curl.endCurl(Point(1000, 100)), 0);
        EXPECT_EQ(s.curl.curlArea, -1);
        // A page area narrower than the screen: a touch on its right edge gives no fold line.
        s.curl.setTargetSize(Size(1000, 768));
        // The touch at x = 1000 makes dx zero, so dy / dx has no value to take an angle from; at
        // 900 dx is 100 and the curl goes through.
        s.curl.curlArea = 4;
        EXPECT_FALSE(s.curl.curlPage(Point(1000, 100), false));
        EXPECT_TRUE(isUnmoved(s.pageGrid()));
        EXPECT_TRUE(s.curl.curlPage(Point(900, 100), false));
        s.curl.setTargetSize(Size(kW, kH));
        // A grid size the engine refuses leaves the nodes their grids.
        Grid3D* kept = s.pageGrid();
        s.curl.setGridSize(Size(0, 5));
        EXPECT_EQ(s.pageGrid(), kept);
        for (const char* line :
             {"CURL: curl before the page was set up", "CURL: a roll radius of -5 is refused",
              "CURL: a roll radius of nan is refused", "CURL: curl area 9 is not one of 0 to 5",
              "CURL: no fold line towards (1000, 100)", "CURL: no grid of 0 x 5 cells"})
            EXPECT_TRUE(log.contains(line)) << line;
    });
}

TEST(TurnablePage, OriginalAndMovedVertexGoToTheCurledNode) {
    inOwnProcess([] {
        CurlScene s;
        s.setUp();
        const Point gp(3, 4);
        // The area alone decides which node's grid is read and written: 4 goes to the page here, 0
        // to the previous page below.
        s.curl.curlArea = 4;
        s.curl.setVertex(gp, Vec3(1, 2, 3));
        EXPECT_EQ(s.pageGrid()->vertex(gp), Vec3(1, 2, 3));
        EXPECT_EQ(s.curl.originalVertex(gp), s.pageGrid()->originalVertex(gp));
        s.curl.curlArea = 0;
        s.curl.setVertex(gp, Vec3(4, 5, 6));
        EXPECT_EQ(s.prevGrid()->vertex(gp), Vec3(4, 5, 6));
        EXPECT_EQ(s.pageGrid()->vertex(gp), Vec3(1, 2, 3));
    });
}

namespace {

const Color4B kDesk(38, 46, 64, 255);
const Color4B kPaper(246, 236, 212, 255);
const Color4B kCornerMark(200, 30, 160, 255);

// A page with a drawing on it: paper, a sun, a hill, lines of text and a
// coloured page-number box in the bottom-right corner (the part that turns over).
Image drawnPage(int w, int h) {
    Image image(w, h);
    image.fill(kPaper);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int up = h - 1 - y;  // from the bottom
            const double sun = std::hypot(x - 260.0, up - 560.0);
            // Later shapes paint over earlier ones: sun, hill, text lines, corner box, then the
            // border, so the order decides the colour where they overlap.
            if (sun < 90) image.setPixel(x, y, Color4B(235, 90, 40, 255));
            if (up < 160 + 60 * std::sin(x / 180.0)) image.setPixel(x, y, Color4B(70, 150, 70, 255));
            if (x > 700 && x < 1250 && (up - 300) % 48 < 8 && up > 300 && up < 680)
                image.setPixel(x, y, Color4B(50, 50, 60, 255));
            if (x >= w - 150 && up < 110) image.setPixel(x, y, kCornerMark);
            if (x < 6 || x >= w - 6 || y < 6 || y >= h - 6) image.setPixel(x, y, Color4B(120, 90, 60, 255));
        }
    }
    return image;
}

// The previous page: plain blue paper with a white band.
Image previousPage(int w, int h) {
    Image image(w, h);
    image.fill(Color4B(90, 140, 210, 255));
    for (int y = h / 2 - 40; y < h / 2 + 40; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, Color4B(250, 250, 250, 255));
    return image;
}

vesu::Sprite* spriteOf(const Image& image) {
    vesu::Sprite* sprite = vesu::Sprite::createWithTexture(vesu::Texture::createWithImage(image));
    // With the anchor at the lower left corner, a design point and the pixel of the picture under
    // it coincide, which pixelAt relies on.
    sprite->setAnchorPoint(Point(0, 0));
    return sprite;
}

int colourDistance(Color4B p, Color4B q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
}

// A design point's pixel (rows top-down) on a 1366 x 768 frame.
Color4B pixelAt(const Image& image, const Point& design) {
    // The 768 flips bottom-up design heights into rows: a point 10 above the bottom is read from
    // row 758.
    return image.getPixel(int(std::floor(design.x)), int(std::floor(768 - design.y)));
}

// True when the picture has one colour within `radius` pixels of the point.
bool plainAround(const Image& picture, const Point& design, int radius) {
    // Compares a square of points, 13 x 13 for a radius of 6, exactly with its centre. Resampling
    // near an edge in the picture would mix two colours and say nothing about the paper.
    const Color4B centre = pixelAt(picture, design);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (pixelAt(picture, Point(design.x + dx, design.y + dy)) != centre) return false;
    return true;
}

struct BackCheck {
    int checked = 0;
    int matching = 0;
};

// The back of the paper over a print: the paper's tint with the print faintly through.
Color4B paperOver(Color4B print) {
    const Grid3D::PaperBack paper;  // the curl's grids use the default paper
    // A weighted mean of tint and ink whose weights add up to 255; the 127 rounds to the nearest
    // step instead of down.
    auto channel = [&](uint8_t tint, uint8_t ink) {
        return uint8_t((tint * (255 - paper.printOpacity) + ink * paper.printOpacity + 127) / 255);
    };
    return Color4B(channel(paper.tint.r, print.r), channel(paper.tint.g, print.g), channel(paper.tint.b, print.b), 255);
}

// Where a vertex of the turned-over part is seen, the frame must show the
// back of the paper over the picture under that vertex's unmoved place: the
// back of the page is drawn, above the flat part. Vertices next to the roll or
// to a picture edge are left out.
BackCheck checkTurnedOver(const Image& frame, const Image& picture, const Grid3D& grid, float radius) {
    BackCheck result;
    const float arc = radius * float(M_PI);
    for (int i = 0; i <= grid.getColumns(); ++i) {
        for (int j = 0; j <= grid.getRows(); ++j) {
            const Point gp{float(i), float(j)};
            const Vec3 moved = grid.vertex(gp), unmoved = grid.originalVertex(gp);
            const float travelled = std::hypot(moved.x - unmoved.x, moved.y - unmoved.y);
            // A turned-over vertex at distance d has travelled 2d - arc, so arc + 120 means d is
            // at least arc + 60. A vertex half way along the roll's arc is also at the radius's
            // height, but with a radius of 60 it has moved only about 34.
            if (moved.z != radius || travelled < arc + 120)
                continue;  // turned over, 60 or more past the roll
            const Point seen = grid.project(moved);
            if (seen.x < 10 || seen.x > 1356 || seen.y < 10 || seen.y > 758) continue;
            if (!plainAround(picture, Point(unmoved.x, unmoved.y), 6)) continue;
            ++result.checked;
            const Color4B paper = paperOver(pixelAt(picture, Point(unmoved.x, unmoved.y)));
            if (colourDistance(pixelAt(frame, seen), paper) <= 12)
                ++result.matching;
        }
    }
    return result;
}

}  // namespace

// Off-screen frames of the corner dragged ever further and of the previous
// page rolled back. With VESU_CURL_SHOTS naming a folder, the frames are
// written there as curl-*.png.
TEST(TurnablePage, PageRollsLikePaperOnScreen) {
    inOwnProcess([] {
        CurlScene s(1366, 768, true);
        s.scene->addChild(vesu::LayerColor::create(kDesk), -1);
        const Image picture = drawnPage(1366, 768);
        s.page->addChild(spriteOf(picture));
        s.prev->addChild(spriteOf(previousPage(1366, 768)));
        s.setUp();
        // Taken before the page is marked complete, because that lifts the corner.
        const Image flat = s.driver.screenshot();
        const char* folder = std::getenv("VESU_CURL_SHOTS");
        auto keep = [folder](const Image& frame, const char* name) {
            if (folder) {
                EXPECT_TRUE(frame.saveToFile(std::string(folder) + "/curl-" + name + ".png"));
            }
        };

        s.curl.setPageComplete(true);
        keep(s.driver.screenshot(), "rest");
        struct Shot {
            const char* name;
            Point touch;
            bool farPastTheRoll;  // some of the page lies turned over well past the roll, on screen
        };
        const Shot shots[] = {{"corner", Point(1130, 110), false},
                              {"quarter", Point(1030, 160), true},
                              {"half", Point(683, 250), true},
                              {"three-quarters", Point(340, 330), true}};
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            // The shot before left area 4 set; clearing it makes the pick-up look the corner up
            // again.
            s.curl.curlArea = -1;
            ASSERT_TRUE(s.curl.curlPage(Point(1300, 100), false));
            ASSERT_TRUE(s.curl.curlPage(shot.touch, false));
            const Image frame = s.driver.screenshot();
            ASSERT_FALSE(frame.isEmpty());
            keep(frame, shot.name);
            EXPECT_EQ(frame.getPixel(1360, 760), kDesk) << "the corner has lifted off the desk";
            EXPECT_EQ(frame.getPixel(20, 748), flat.getPixel(20, 748)) << "the far side lies flat";
            const BackCheck back = checkTurnedOver(frame, picture, *s.pageGrid(), s.curl.getCurlRadius());
            // The first shot turns too little of the page over for a fair count, so its back is
            // not judged.
            if (shot.farPastTheRoll) {
                EXPECT_GE(back.checked, 10);
                // Whole-number arithmetic rounds down: with 10 checked, 950 / 100 gives 9, so one
                // may differ.
                EXPECT_GE(back.matching, back.checked * 95 / 100) << back.matching << " of " << back.checked;
            }
        }

        // The left strip: the blue previous page rolls back over this one.
        s.curl.curlArea = -1;
        ASSERT_TRUE(s.curl.curlPage(Point(40, 400), false));
        ASSERT_TRUE(s.curl.curlPage(Point(500, 400), false));
        const Image back = s.driver.screenshot();
        keep(back, "back");
        // The expected print is the blue paper, so the part turned over onto this pixel has to
        // come from outside the white band.
        EXPECT_LE(colourDistance(back.getPixel(20, 200), paperOver(Color4B(90, 140, 210, 255))), 3)
            << "the previous page's part turned back over its flat part shows the back of the paper";
        EXPECT_EQ(back.getPixel(1300, 100), flat.getPixel(1300, 100))
            << "this page, flat again, beyond the roll";
    });
}
