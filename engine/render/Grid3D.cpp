/*
 * Renders a node into an offscreen picture, then draws that picture as a triangle mesh whose
 * corners can be moved and shaded. Setters change only the design-space arrays and raise dirty
 * flags; drawNode() does the rest: it captures or reuses the picture, has updateMesh() bring the
 * mesh and triangle lists up to date, then issues the draw calls. The lists are built in two
 * stages, sortCells() for drawing order and splitFaces() for front and back, and the second reads
 * what the first wrote. The per-point arrays share one index, row by row, and keep the length
 * init() gave them.
 */
#include "engine/render/Grid3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/Node.h"

namespace vesu {

namespace {

constexpr Size kFallbackDesign(1366.0f, 768.0f);

// Compares exactly, without a tolerance: a difference in the last bit costs one mesh rebuild,
// while a tolerance would let a slow movement go unnoticed.
bool sameTransform(const AffineTransform& p, const AffineTransform& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// The transform from world (design) space to the pixels of the target the
// node's parent draws on.
AffineTransform worldToTarget(const Node& node, const DrawState& parent) {
    // A world point goes first into the parent's space, then by the parent's state to target
    // pixels. A node without a parent has its world space mapped directly by the state passed in.
    const Node* up = node.getParent();
    return up ? parent.toTarget.concat(up->worldToNodeTransform()) : parent.toTarget;
}

}  // namespace

Grid3D* Grid3D::create(int columns, int rows) { return createZeroed<Grid3D>(columns, rows); }

Grid3D* Grid3D::create(const Size& gridSize) {
    if (!std::isfinite(gridSize.width) || !std::isfinite(gridSize.height)) {
        Log::error("GRID: grid size is not a number; refused");
        return nullptr;
    }
    // Clamping comes before the cast because converting a float outside int's range is undefined.
    // The bounds lie just outside the accepted range, so init() still refuses bad sizes: 5000
    // becomes 1025 and is refused, while 12.7 becomes 12.
    return create(int(std::max(-1.0f, std::min(gridSize.width, float(kMaxCells + 1)))),
                  int(std::max(-1.0f, std::min(gridSize.height, float(kMaxCells + 1)))));
}

// Gives back the reference that capture() took with assignRetained().
Grid3D::~Grid3D() { releaseAndClear(picture_); }

bool Grid3D::init(int columns, int rows) {
    // Checked before anything is sized. With at most 1024 cells a side there are at most 1025 *
    // 1025 = 1,050,625 points, so the int products below cannot overflow.
    if (columns < 1 || rows < 1 || columns > kMaxCells || rows > kMaxCells) {
        Log::error("GRID: a grid of %d x %d cells is refused; each side needs 1 to %d cells", columns, rows,
                   kMaxCells);
        return false;
    }
    columns_ = columns;
    rows_ = rows;
    design_ = Director::getInstance()->getWinSize();
    // Written as a negated test so that a NaN size also takes the fallback.
    if (!(design_.width > 0 && design_.height > 0)) {
        Log::error("GRID: no design size yet; the grid covers %g x %g", double(kFallbackDesign.width),
                   double(kFallbackDesign.height));
        design_ = kFallbackDesign;
    }
    const int points = (columns + 1) * (rows + 1);
    // Points outnumber cells by one on each side: 4 x 3 cells need 5 x 4 = 20 points. With 4
    // columns over a width of 1366, the points of column 2 get x = 2 * 1366 / 4 = 683.
    original_.resize(size_t(points));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            original_[size_t(j * (columns + 1) + i)] =
                Vec3(float(i) * design_.width / float(columns), float(j) * design_.height / float(rows), 0.0f);
        }
    }
    current_ = original_;
    light_.assign(size_t(points), 255);
    mesh_.resize(size_t(points));
    const int cells = columns * rows;
    cellDepth_.assign(size_t(cells), 0.0f);
    cellFlat_.assign(size_t(cells), 1);
    return true;
}

void Grid3D::setActive(bool active) {
    // Only the change from inactive to active discards the capture; calling setActive(true) on an
    // active grid leaves a reused picture in place.
    if (active && !active_) captured_ = false;  // a fresh activation shows the node as it is now
    active_ = active;
}

// Turns a grid point into an index for the per-point arrays, or -1 after logging under the
// caller's name, so callers must test the sign before indexing. With 4 columns, (2, 1) gives 1 * 5
// + 2 = 7.
int Grid3D::indexOf(const Point& gridPoint, const char* what) const {
    if (!gridPoint.isFinite()) {
        Log::error("GRID: %s of a grid point that is not a number ignored", what);
        return -1;
    }
    // lround takes halves away from zero: 2.5 becomes 3, and -0.4 becomes 0 and is accepted.
    const long i = std::lround(gridPoint.x), j = std::lround(gridPoint.y);
    if (i < 0 || j < 0 || i > columns_ || j > rows_) {
        Log::error("GRID: %s of grid point (%g, %g) ignored: outside 0..%d x 0..%d", what, double(gridPoint.x),
                   double(gridPoint.y), columns_, rows_);
        return -1;
    }
    return int(j * (columns_ + 1) + i);
}

Vec3 Grid3D::originalVertex(const Point& gridPoint) const {
    const int k = indexOf(gridPoint, "originalVertex");
    return k < 0 ? Vec3() : original_[size_t(k)];
}

Vec3 Grid3D::vertex(const Point& gridPoint) const {
    const int k = indexOf(gridPoint, "vertex");
    return k < 0 ? Vec3() : current_[size_t(k)];
}

void Grid3D::setVertex(const Point& gridPoint, const Vec3& vertex) {
    const int k = indexOf(gridPoint, "setVertex");
    if (k < 0) return;
    if (!vertex.isFinite()) {
        Log::error("GRID: setVertex (%g, %g, %g) refused: not a number", double(vertex.x), double(vertex.y),
                   double(vertex.z));
        return;
    }
    Vec3& slot = current_[size_t(k)];
    // Compared before the slot is overwritten, so writing the same value again costs no
    // re-projection or sorting.
    if (slot != vertex) positionsDirty_ = true;
    slot = vertex;
}

void Grid3D::resetVertices() {
    current_ = original_;
    std::fill(light_.begin(), light_.end(), uint8_t(255));
    positionsDirty_ = lightDirty_ = true;
}

namespace {

// True when a coordinate is infinite or NaN (every exponent bit set); one
// integer test per float, so a whole grid is checked in a few microseconds.
bool anyNotFinite(const std::vector<Vec3>& vertices) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 is three packed floats");
    const size_t count = vertices.size() * 3;
    // Needs a non-empty vector. setVertices() has already matched the size with the grid's, which
    // is at least 2 x 2 points.
    const float* floats = &vertices.data()->x;
    uint32_t notFinite = 0;
    for (size_t k = 0; k < count; ++k) {
        uint32_t bits;
        // Copying the bits out avoids reading a float through an integer pointer, which the
        // aliasing rules forbid. 1.0f is 0x3F800000 and passes the mask test; infinity is
        // 0x7F800000 and fails it.
        std::memcpy(&bits, floats + k, sizeof bits);
        notFinite |= uint32_t((bits & 0x7F800000u) == 0x7F800000u);
    }
    return notFinite != 0;
}

}  // namespace

bool Grid3D::setVertices(const std::vector<Vec3>& vertices, const std::vector<uint8_t>& lights) {
    // Both checks run before the first assignment, so a refused call cannot leave new vertices
    // paired with old lights.
    if (vertices.size() != original_.size() || lights.size() != original_.size()) {
        Log::error("GRID: setVertices refused: %zu vertices and %zu lights for a grid of %zu points",
                   vertices.size(), lights.size(), original_.size());
        return false;
    }
    if (anyNotFinite(vertices)) {
        Log::error("GRID: setVertices refused: a vertex is not a number");
        return false;
    }
    current_ = vertices;
    light_ = lights;
    positionsDirty_ = lightDirty_ = true;
    return true;
}

void Grid3D::setLight(const Point& gridPoint, uint8_t light) {
    const int k = indexOf(gridPoint, "setLight");
    if (k < 0) return;
    // Raises the light flag alone: a change of light needs neither projection nor sorting.
    lightDirty_ = lightDirty_ || light_[size_t(k)] != light;
    light_[size_t(k)] = light;
}

uint8_t Grid3D::light(const Point& gridPoint) const {
    const int k = indexOf(gridPoint, "light");
    return k < 0 ? uint8_t(255) : light_[size_t(k)];
}

void Grid3D::setPaperBack(bool on, const PaperBack& back) {
    // Only switching on or off calls for a new split. A new tint or print opacity needs none, as
    // drawBack() reads them on each draw.
    facesDirty_ = facesDirty_ || on != paperBack_;
    paperBack_ = on;
    back_ = back;
}

Point Grid3D::project(const Vec3& v) const {
    // With a design height of 768 the eye is about 665.1 units away. A vertex at z = 0 has scale 1
    // and stays put; at z = 332.55 the scale is 2, so a point 100 units right of the centre is
    // seen 200 units right of it.
    const float eye = kCameraDistance * design_.height;
    // A vertex at or behind the eye is held one unit in front of it.
    const float scale = eye / std::max(1.0f, eye - v.z);
    const float cx = design_.width * 0.5f, cy = design_.height * 0.5f;
    return {cx + (v.x - cx) * scale, cy + (v.y - cy) * scale};
}

void Grid3D::drawNode(Node& node, Renderer& renderer, const DrawState& parent) {
    const PixelSize size = renderer.getTargetSize();
    // A kept picture is used only while its size equals the target's. captured_ is set by ordinary
    // captures too, so marking an active grid for reuse freezes the picture of the last frame
    // drawn.
    if (!(reuse_ && captured_ && picture_ && picture_->getPixelSize() == size)) {
        if (!capture(node, renderer, parent, size)) {
            capturing_ = true;  // draw the node itself, not through the grid again
            node.visit(renderer, parent);
            capturing_ = false;
            return;
        }
    }
    const AffineTransform toTarget = worldToTarget(node, parent);
    // Must run before the lists are chosen and drawn, since it may refill them.
    updateMesh(toTarget, size);
    const std::vector<int>& front = paperBack_ ? frontIndices_ : cellIndices_;
    const std::vector<uint8_t>& outline = paperBack_ ? frontOutline_ : cellOutline_;
    if (!front.empty())
        renderer.drawIndexedTriangles(picture_, mesh_.data(), int(mesh_.size()), front.data(), int(front.size()),
                                      BlendMode::Normal, outline.data());
    drawShadow(renderer, toTarget);
    if (paperBack_) drawBack(renderer);
}

void Grid3D::drawShadow(Renderer& renderer, const AffineTransform& toTarget) const {
    const Shadow& s = shadow_;
    // The negated test also skips a NaN width.
    if (!(s.width > 0) || s.opacity == 0) return;
    const Point outward(s.away.x * s.width, s.away.y * s.width);
    const Point corners[4] = {s.start, s.end, s.end + outward, s.start + outward};
    Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
        // The corners skip project() because the band lies at z = 0, where the projection changes
        // nothing. The first two corners carry the opacity and the outer two have alpha 0, which
        // makes the fade.
        const Point p = toTarget.apply(corners[k]);
        quad[k] = Vertex{p.x, p.y, 0, 0, 0, 0, 0, k < 2 ? s.opacity : uint8_t(0)};
    }
    renderer.drawQuad(nullptr, quad, BlendMode::Normal);
}

void Grid3D::drawBack(Renderer& renderer) {
    if (backIndices_.empty()) return;
    backMesh_ = mesh_;
    // First the paper, lit as the front is ...
    for (size_t k = 0; k < backMesh_.size(); ++k) {
        const unsigned light = light_[k];
        // Integer scaling: a tint of 246 under a light of 128 gives 246 * 128 / 255 = 123.
        backMesh_[k].r = uint8_t(back_.tint.r * light / 255);
        backMesh_[k].g = uint8_t(back_.tint.g * light / 255);
        backMesh_[k].b = uint8_t(back_.tint.b * light / 255);
    }
    const int count = int(backMesh_.size()), indexCount = int(backIndices_.size());
    renderer.drawIndexedTriangles(nullptr, backMesh_.data(), count, backIndices_.data(), indexCount,
                                  BlendMode::Normal, backOutline_.data());
    // ... then the print seen through it, mirrored as the cells lie.
    backMesh_ = mesh_;
    // The fresh copy of mesh_ brings back the plain light colours, so the print is darkened like
    // the paper; only its alpha is replaced.
    for (Vertex& v : backMesh_) v.a = back_.printOpacity;
    renderer.drawIndexedTriangles(picture_, backMesh_.data(), count, backIndices_.data(), indexCount,
                                  BlendMode::Normal, backOutline_.data());
}

bool Grid3D::capture(Node& node, Renderer& renderer, const DrawState& parent, PixelSize size) {
    if (!renderer.isValid() || size.width < 1 || size.height < 1) return false;
    if (!picture_ || picture_->getPixelSize() != size) {
        releaseAndClear(picture_);
        Texture* target = Texture::createRenderTarget(float(size.width), float(size.height));
        if (!target) return false;
        assignRetained(picture_, target);
    }
    if (!renderer.pushTarget(picture_)) return false;
    // Wherever the node draws nothing the picture must stay transparent, so that what lies beneath
    // the grid shows through.
    renderer.clear(Color4B(0, 0, 0, 0));
    capturing_ = true;
    // The node gets the same parent state as for a direct draw, and the picture has the target's
    // size, so it lands on the same pixels. updateMesh() relies on this for its texture
    // coordinates. A return added between pushTarget() and popTarget() would leave the picture as
    // the current target.
    node.visit(renderer, parent);
    capturing_ = false;
    renderer.popTarget();
    captured_ = true;
    return true;
}

void Grid3D::updateMesh(const AffineTransform& toTarget, PixelSize size) {
    const bool viewChanged = !sameTransform(toTarget, lastWorldToTarget_) || size != lastSize_;
    // Texture coordinates come from the unmoved vertices, so they depend on the view alone and
    // moving a vertex leaves them as they are. On a 1000 x 500 target, a vertex landing at pixel
    // (250, 125) gets u = 0.25 and v = 0.25.
    if (viewChanged) {
        const float w = float(size.width), h = float(size.height);
        for (size_t k = 0; k < original_.size(); ++k) {
            const Point q = toTarget.apply(Point(original_[k].x, original_[k].y));
            // Texture coordinates outside 0..1 make SDL drop the whole mesh.
            mesh_[k].u = std::clamp(q.x / w, 0.0f, 1.0f);
            mesh_[k].v = std::clamp(q.y / h, 0.0f, 1.0f);
        }
        lastWorldToTarget_ = toTarget;
        lastSize_ = size;
    }
    if (viewChanged || positionsDirty_) {
        for (size_t k = 0; k < current_.size(); ++k) {
            const Point p = toTarget.apply(project(current_[k]));
            mesh_[k].x = p.x;
            mesh_[k].y = p.y;
        }
        // The facing test uses target positions, so a change of view also calls for a new split,
        // though not for a new sort.
        facesDirty_ = true;
    }
    if (lightDirty_) {
        for (size_t k = 0; k < mesh_.size(); ++k) mesh_[k].r = mesh_[k].g = mesh_[k].b = light_[k];
        lightDirty_ = false;
    }
    // Sorting works in design space and ignores the view. The flag is cleared only here because
    // the projection step above reads it too, and the sort must precede splitFaces(), which walks
    // its lists.
    if (positionsDirty_) {
        sortCells();
        positionsDirty_ = false;
    }
    if (facesDirty_ && paperBack_) splitFaces();
    // Cleared even without a paper back; nothing is lost, as switching it on raises the flag
    // again.
    facesDirty_ = false;
}

void Grid3D::sortCells() {
    const int stride = columns_ + 1;
    auto unmoved = [this](int v) { return current_[size_t(v)] == original_[size_t(v)]; };
    cellOrder_.clear();
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            const int v = j * stride + i;
            const int cell = j * columns_ + i;
            // Exact equality on all four corners: one moved corner makes the cell a moved one.
            cellFlat_[size_t(cell)] = unmoved(v) && unmoved(v + 1) && unmoved(v + stride) && unmoved(v + stride + 1);
            if (cellFlat_[size_t(cell)]) continue;
            // The sum of the four z values orders cells as their mean would, without the division.
            // Flat cells skip this and keep an old depth, which is not read, since only moved
            // cells enter cellOrder_.
            cellDepth_[size_t(cell)] = current_[size_t(v)].z + current_[size_t(v + 1)].z +
                                       current_[size_t(v + stride)].z + current_[size_t(v + stride + 1)].z;
            cellOrder_.push_back(cell);
        }
    }
    // Stable, so cells of equal depth keep their row order and do not swap places between sorts.
    std::stable_sort(cellOrder_.begin(), cellOrder_.end(),
                     [this](int a, int b) { return cellDepth_[size_t(a)] < cellDepth_[size_t(b)]; });
    cellIndices_.clear();
    cellOutline_.clear();
    // Moved cells below the flat page, the flat page, then the moved cells above it.
    auto below = std::find_if(cellOrder_.begin(), cellOrder_.end(),
                              [this](int cell) { return cellDepth_[size_t(cell)] >= 0.0f; });
    for (auto it = cellOrder_.begin(); it != below; ++it) addCells(*it % columns_, *it / columns_, 1);
    // In a row of four cells where only cell 2 has moved, this adds a run of two at 0, skips 2,
    // then adds a run of one at 3.
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_;) {
            if (!cellFlat_[size_t(j * columns_ + i)]) {
                ++i;
                continue;
            }
            int run = 1;
            while (i + run < columns_ && cellFlat_[size_t(j * columns_ + i + run)]) ++run;
            addCells(i, j, run);  // unmoved, so one quad shows the whole run exactly
            i += run;
        }
    }
    for (auto it = below; it != cellOrder_.end(); ++it) addCells(*it % columns_, *it / columns_, 1);
}

void Grid3D::addCells(int i, int j, int run) {
    const int stride = columns_ + 1;
    const int v = j * stride + i, right = v + run;
    // Two triangles sharing the diagonal from right to v + stride. With 4 columns, i = 1, j = 0
    // and run = 2 give v = 1 and right = 3, so the indices are 1, 3, 6 and 3, 8, 6.
    const int corners[6] = {v, right, v + stride, right, right + stride, v + stride};
    cellIndices_.insert(cellIndices_.end(), corners, corners + 6);
    // Bit k: the edge from corner k to k + 1 lies on the grid's outline.
    cellOutline_.push_back(uint8_t((j == 0 ? 1 : 0) | (i == 0 ? 4 : 0)));
    cellOutline_.push_back(uint8_t((i + run == columns_ ? 1 : 0) | (j == rows_ - 1 ? 2 : 0)));
}

// A triangle is seen from behind when its picture appears mirrored: its
// winding on the target differs from its winding in the picture.
void Grid3D::splitFaces() {
    frontIndices_.clear();
    backIndices_.clear();
    frontOutline_.clear();
    backOutline_.clear();
    for (size_t t = 0; t < cellOutline_.size(); ++t) {
        const int* c = &cellIndices_[t * 3];
        const Vertex &a = mesh_[size_t(c[0])], &b = mesh_[size_t(c[1])], &d = mesh_[size_t(c[2])];
        // Twice the signed area on the target, then in the picture; only the signs are compared,
        // so it does not matter which way y runs. Corners (0, 0), (10, 0), (0, 10) give 100;
        // folding the second to (-10, 0) gives -100, and the triangle turns its back.
        const float onScreen = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
        const float inPicture = (b.u - a.u) * (d.v - a.v) - (d.u - a.u) * (b.v - a.v);
        const bool behind = (onScreen < 0) != (inPicture < 0);
        std::vector<int>& indices = behind ? backIndices_ : frontIndices_;
        // Appending in list order keeps each side's triangles back to front.
        indices.insert(indices.end(), c, c + 3);
        (behind ? backOutline_ : frontOutline_).push_back(cellOutline_[t]);
    }
}

}  // namespace vesu
