#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Point.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/PixelRect.h"
#include "engine/gfx/Vertex.h"
#include "engine/render/Vec3.h"

namespace vesu {

class Node;
class Renderer;
class Texture;
struct DrawState;

// A vertex grid a node is drawn through (Node::setGrid). The grid always
// covers the design screen, whatever the node's own content size:
//   - columns x rows cells, (columns + 1) x (rows + 1) grid points (i, j);
//   - the unmoved vertex of grid point (i, j) is (i * W / columns, j * H / rows, 0)
//     in design units, origin bottom-left, y up (W x H the design size, H 768
//     in the book), z towards the viewer.
// While the grid is active the node (with its children) is drawn, exactly as it
// would appear on the current target, into a texture of the target's size, and
// that picture is drawn through the warped grid: texture point under the unmoved
// vertex lands where the moved vertex is seen. The view is a perspective one from
// an eye above the middle of the design screen at kCameraDistance * H (a 60 degree
// vertical field of view, in which the z = 0 plane fills the screen exactly), and
// cells are drawn back to front by their mean z, so a part rolled over (larger z)
// lies above the flat part. Inactive, the node draws normally.
// A grid marked for reuse keeps its captured picture: the node is drawn into the
// texture once, and later frames show that picture until the mark is cleared.
// The mesh's arrays live as long as the grid and are only refreshed when the
// vertices or the view change. The mesh is one indexed draw call, its outline
// marked so that the software back-end anti-aliases the page's edges.
//
// How the mesh is coloured: each vertex carries a light (setLight, 255 unlit
// by default) that darkens the picture there. With a paper back (setPaperBack)
// the cells seen from behind (their picture mirrored on screen) are drawn as
// the back of a sheet of paper: the paper's tint with the print showing
// faintly through, after the cells seen from the front. A shadow band
// (setShadow) is drawn between the two, on what lies beneath the grid.
// Engine thread only.
class Grid3D : public Ref {
public:
    // The back of a sheet: its tint, and how strongly the mirrored print shows through (0..255).
    struct PaperBack {
        Color3B tint = Color3B(246, 241, 228);
        uint8_t printOpacity = 60;
    };
    // A soft shadow: a band in design units (z = 0) from the segment start..end,
    // where it is darkest (`opacity`), fading to nothing `width` units along `away`
    // (a unit vector). Not drawn while `width` or `opacity` is 0.
    struct Shadow {
        Point start, end;
        Point away;
        float width = 0;
        uint8_t opacity = 0;
    };

    // H / (2 tan 30 degrees): the eye's distance from the screen, in design heights.
    static constexpr float kCameraDistance = 0.8660254f;
    // More cells than this on a side are refused (the mesh would not fit an int index).
    static constexpr int kMaxCells = 1024;

    // Autoreleased, inactive, every vertex unmoved. Null (logged) for fewer than
    // one cell or more than kMaxCells on a side. The design size is read from the
    // director now (1366 x 768, logged, when no surface is attached yet).
    [[nodiscard]] static Grid3D* create(int columns, int rows);
    // The same with the grid size as (columns, rows); fractions are dropped.
    [[nodiscard]] static Grid3D* create(const Size& gridSize);

    // Public for createZeroed(); use create() to make grids.
    Grid3D() = default;
    ~Grid3D() override;
    bool init(int columns, int rows);

    [[nodiscard]] int getColumns() const { return columns_; }
    [[nodiscard]] int getRows() const { return rows_; }
    // (columns, rows).
    [[nodiscard]] Size getGridSize() const { return Size(float(columns_), float(rows_)); }
    // The design area the grid covers.
    [[nodiscard]] Size getDesignSize() const { return design_; }

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return active_; }
    void setReuseGrid(bool reuse) { reuse_ = reuse; }
    [[nodiscard]] bool isReuseGrid() const { return reuse_; }

    // Grid point (i, j), i from 0 to columns, j from 0 to rows (rounded to the
    // nearest whole point). Out of range or not finite: logged, and the getters
    // return (0, 0, 0), setVertex does nothing. A vertex that is not finite is
    // refused (logged).
    [[nodiscard]] Vec3 originalVertex(const Point& gridPoint) const;
    [[nodiscard]] Vec3 vertex(const Point& gridPoint) const;
    void setVertex(const Point& gridPoint, const Vec3& vertex);
    // Every vertex back to its unmoved place, and fully lit.
    void resetVertices();
    // Every grid point at once, row by row as the points (i, j) are stored:
    // index j * (columns + 1) + i. The unmoved vertices, to read a whole grid
    // without a look-up per point.
    [[nodiscard]] const std::vector<Vec3>& getOriginalVertices() const { return original_; }
    // Sets every vertex and its light at once, in that order. False (logged,
    // nothing changes) unless both hold (columns + 1) * (rows + 1) entries and
    // every vertex is finite.
    bool setVertices(const std::vector<Vec3>& vertices, const std::vector<uint8_t>& lights);
    // The light at a grid point: 255 shows the picture as it is, less darkens it.
    // Out-of-range points are logged and ignored.
    void setLight(const Point& gridPoint, uint8_t light);
    // 255 (logged) for an out-of-range point.
    [[nodiscard]] uint8_t light(const Point& gridPoint) const;
    // Draws the cells seen from behind as paper; off (the mirrored picture) by default.
    void setPaperBack(bool on, const PaperBack& back);
    void setPaperBack(bool on) { setPaperBack(on, back_); }
    [[nodiscard]] bool hasPaperBack() const { return paperBack_; }
    void setShadow(const Shadow& shadow) { shadow_ = shadow; }
    void clearShadow() { shadow_ = Shadow(); }
    [[nodiscard]] const Shadow& getShadow() const { return shadow_; }

    // Draws `node` through the grid onto the current target of `renderer`;
    // `parent` is the state the node's parent passes down. Node::visit calls it
    // while the grid is active; transitions call it for scenes directly. If the
    // picture cannot be captured (no render target), the node draws normally.
    void drawNode(Node& node, Renderer& renderer, const DrawState& parent);
    // True while drawNode is drawing the node into the picture.
    [[nodiscard]] bool isCapturing() const { return capturing_; }

    // Where a vertex is seen, in design units (the perspective projection).
    [[nodiscard]] Point project(const Vec3& vertex) const;

private:
    [[nodiscard]] int indexOf(const Point& gridPoint, const char* what) const;
    bool capture(Node& node, Renderer& renderer, const DrawState& parent, PixelSize size);
    void updateMesh(const AffineTransform& worldToTarget, PixelSize size);
    void sortCells();
    void addCells(int i, int j, int run);
    void splitFaces();
    void drawShadow(Renderer& renderer, const AffineTransform& worldToTarget) const;
    void drawBack(Renderer& renderer);

    int columns_ = 0;
    int rows_ = 0;
    Size design_;
    bool active_ = false;
    bool reuse_ = false;
    bool capturing_ = false;
    bool captured_ = false;

    std::vector<Vec3> original_;
    std::vector<Vec3> current_;
    std::vector<uint8_t> light_;
    std::vector<Vertex> mesh_;
    std::vector<Vertex> backMesh_;  // the paper passes' colours
    // Triangles in back-to-front order (the unmoved cells of a row merged
    // into one quad): all of them without a paper back, else those seen from
    // the front; then those seen from behind. Each with its outline edges
    // (see Renderer::drawIndexedTriangles).
    std::vector<int> cellIndices_;
    std::vector<uint8_t> cellOutline_;
    std::vector<int> frontIndices_, backIndices_;
    std::vector<uint8_t> frontOutline_, backOutline_;
    std::vector<int> cellOrder_;
    std::vector<float> cellDepth_;
    std::vector<uint8_t> cellFlat_;  // every corner unmoved
    bool positionsDirty_ = true;
    bool lightDirty_ = true;
    bool facesDirty_ = true;
    AffineTransform lastWorldToTarget_;
    PixelSize lastSize_;
    bool paperBack_ = false;
    PaperBack back_;
    Shadow shadow_;

    Texture* picture_ = nullptr;  // retained render target
};

}  // namespace vesu
