#include "engine/render/Grid3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/render/MeshRasterizer.h"
#include "engine/scene/Node.h"

namespace vesu {

namespace {

constexpr Size kFallbackDesign(1366.0f, 768.0f);

bool sameTransform(const AffineTransform& p, const AffineTransform& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// The transform from world (design) space to the pixels of the target the
// node's parent draws on.
AffineTransform worldToTarget(const Node& node, const DrawState& parent) {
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
    return create(int(std::max(-1.0f, std::min(gridSize.width, float(kMaxCells + 1)))),
                  int(std::max(-1.0f, std::min(gridSize.height, float(kMaxCells + 1)))));
}

Grid3D::~Grid3D() {
    releaseAndClear(picture_);
    releaseAndClear(canvasTexture_);
}

bool Grid3D::init(int columns, int rows) {
    if (columns < 1 || rows < 1 || columns > kMaxCells || rows > kMaxCells) {
        Log::error("GRID: a grid of %d x %d cells is refused; each side needs 1 to %d cells", columns, rows,
                   kMaxCells);
        return false;
    }
    columns_ = columns;
    rows_ = rows;
    design_ = Director::getInstance()->getWinSize();
    if (!(design_.width > 0 && design_.height > 0)) {
        Log::error("GRID: no design size yet; the grid covers %g x %g", double(kFallbackDesign.width),
                   double(kFallbackDesign.height));
        design_ = kFallbackDesign;
    }
    const int points = (columns + 1) * (rows + 1);
    original_.resize(size_t(points));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            original_[size_t(j * (columns + 1) + i)] =
                Vec3(float(i) * design_.width / float(columns), float(j) * design_.height / float(rows), 0.0f);
        }
    }
    current_ = original_;
    mesh_.resize(size_t(points));
    const int cells = columns * rows;
    cellOrder_.resize(size_t(cells));
    cellDepth_.assign(size_t(cells), 0.0f);
    indices_.resize(size_t(cells) * 6);
    return true;
}

void Grid3D::setActive(bool active) {
    if (active && !active_) captured_ = false;  // a fresh activation shows the node as it is now
    active_ = active;
}

int Grid3D::indexOf(const Point& gridPoint, const char* what) const {
    if (!gridPoint.isFinite()) {
        Log::error("GRID: %s of a grid point that is not a number ignored", what);
        return -1;
    }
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
    if (slot.z != vertex.z) depthDirty_ = true;
    if (slot != vertex) positionsDirty_ = true;
    slot = vertex;
}

void Grid3D::resetVertices() {
    current_ = original_;
    positionsDirty_ = depthDirty_ = true;
}

Point Grid3D::project(const Vec3& v) const {
    const float eye = kCameraDistance * design_.height;
    // A vertex at or behind the eye is held one unit in front of it.
    const float scale = eye / std::max(1.0f, eye - v.z);
    const float cx = design_.width * 0.5f, cy = design_.height * 0.5f;
    return {cx + (v.x - cx) * scale, cy + (v.y - cy) * scale};
}

void Grid3D::drawNode(Node& node, Renderer& renderer, const DrawState& parent) {
    const PixelSize size = renderer.getTargetSize();
    const bool onProcessor = renderer.getBackendName() == "software";
    if (!(reuse_ && captured_ && picture_ && picture_->getPixelSize() == size)) {
        if (!capture(node, renderer, parent, size, onProcessor)) {
            capturing_ = true;  // draw the node itself, not through the grid again
            node.visit(renderer, parent);
            capturing_ = false;
            return;
        }
    }
    updateMesh(worldToTarget(node, parent), size);
    if (onProcessor && drawOnProcessor(renderer, size)) return;
    renderer.drawIndexedTriangles(picture_, mesh_.data(), int(mesh_.size()), indices_.data(), int(indices_.size()),
                                  BlendMode::Normal);
}

bool Grid3D::drawOnProcessor(Renderer& renderer, PixelSize size) {
    if (picturePixels_.getWidth() != size.width || picturePixels_.getHeight() != size.height) return false;
    if (canvas_.getWidth() != size.width || canvas_.getHeight() != size.height)
        canvas_ = Image(size.width, size.height);
    else
        std::memset(canvas_.getPixels(), 0, canvas_.getByteCount());
    MeshRasterizer::draw(picturePixels_, mesh_.data(), indices_.data(), int(indices_.size()), canvas_);
    if (!canvasTexture_) {
        Texture* texture = Texture::createWithImage(canvas_);
        if (!texture) return false;
        assignRetained(canvasTexture_, texture);
    } else if (!canvasTexture_->setImage(canvas_)) {
        return false;
    }
    const float w = float(size.width), h = float(size.height);
    const Vertex quad[4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    renderer.drawQuad(canvasTexture_, quad, BlendMode::Normal);
    return true;
}

bool Grid3D::capture(Node& node, Renderer& renderer, const DrawState& parent, PixelSize size, bool readBack) {
    if (!renderer.isValid() || size.width < 1 || size.height < 1) return false;
    if (!picture_ || picture_->getPixelSize() != size) {
        releaseAndClear(picture_);
        Texture* target = Texture::createRenderTarget(float(size.width), float(size.height));
        if (!target) return false;
        assignRetained(picture_, target);
    }
    if (!renderer.pushTarget(picture_)) return false;
    renderer.clear(Color4B(0, 0, 0, 0));
    capturing_ = true;
    node.visit(renderer, parent);
    capturing_ = false;
    picturePixels_ = readBack ? renderer.readPixels() : Image();
    renderer.popTarget();
    captured_ = true;
    return true;
}

void Grid3D::updateMesh(const AffineTransform& toTarget, PixelSize size) {
    const bool viewChanged = !sameTransform(toTarget, lastWorldToTarget_) || size != lastSize_;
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
        positionsDirty_ = false;
    }
    if (depthDirty_) {
        sortCells();
        depthDirty_ = false;
    }
}

void Grid3D::sortCells() {
    const int stride = columns_ + 1;
    bool flat = true;
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            const int v = j * stride + i;
            const float depth =
                current_[size_t(v)].z + current_[size_t(v + 1)].z + current_[size_t(v + stride)].z +
                current_[size_t(v + stride + 1)].z;
            cellDepth_[size_t(j * columns_ + i)] = depth;
            flat = flat && depth == 0.0f;
        }
    }
    std::iota(cellOrder_.begin(), cellOrder_.end(), 0);
    if (!flat) {
        std::stable_sort(cellOrder_.begin(), cellOrder_.end(),
                         [this](int a, int b) { return cellDepth_[size_t(a)] < cellDepth_[size_t(b)]; });
    }
    int* out = indices_.data();
    for (int cell : cellOrder_) {
        const int v = (cell / columns_) * stride + cell % columns_;
        const int corners[6] = {v, v + 1, v + stride, v + 1, v + stride + 1, v + stride};
        out = std::copy(corners, corners + 6, out);
    }
}

}  // namespace vesu
