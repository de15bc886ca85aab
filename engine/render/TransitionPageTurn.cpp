#include "engine/render/TransitionPageTurn.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Size.h"
#include "engine/render/Grid3D.h"

namespace vesu {

namespace {

constexpr float kPi = 3.14159265358979f;
// The fold line's normal, pointing at the lifted part: 25 degrees below the
// x axis, so the bottom-right corner lifts first.
const Point kFoldNormal(0.9063078f, -0.4226183f);

float along(float x, float y) { return x * kFoldNormal.x + y * kFoldNormal.y; }

}  // namespace

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    return createZeroed<TransitionPageTurn>(duration, scene, backwards);
}

TransitionPageTurn::~TransitionPageTurn() { releaseAndClear(grid_); }

bool TransitionPageTurn::init(float duration, Scene* scene, bool backwards) {
    if (!TransitionScene::init(duration, scene)) return false;
    backwards_ = backwards;
    Grid3D* grid = Grid3D::create(kColumns, kRows);
    if (!grid) return false;
    assignRetained(grid_, grid);
    return true;
}

Vec3 TransitionPageTurn::curl(const Vec3& v, float turned, const Size& screen) {
    const float radius = kRadiusShare * screen.height;
    // The fold sweeps from the corner furthest along the normal to one roll
    // radius beyond the nearest corner, where even the roll is off screen.
    const float far = std::max(along(screen.width, 0), along(0, 0));
    const float near = std::min(along(0, screen.height), along(screen.width, screen.height));
    const float fold = far + std::clamp(turned, 0.0f, 1.0f) * (near - radius - 1.0f - far);
    const float d = along(v.x, v.y) - fold;
    if (d <= 0) return v;
    const float arc = kPi * radius;
    float out = 0, z = 0;
    if (d < arc) {
        const float theta = d / radius;
        out = radius * std::sin(theta);
        z = radius * (1.0f - std::cos(theta));
    } else {
        out = arc - d;  // turned over, flat on top of the roll
        z = 2.0f * radius;
    }
    const float shift = out - d;
    return Vec3(v.x + kFoldNormal.x * shift, v.y + kFoldNormal.y * shift, v.z + z);
}

void TransitionPageTurn::shapeGrid(float turned) {
    if (turned == shapedAt_) return;
    shapedAt_ = turned;
    const Size screen = grid_->getDesignSize();
    for (int j = 0; j <= grid_->getRows(); ++j) {
        for (int i = 0; i <= grid_->getColumns(); ++i) {
            const Point point{float(i), float(j)};
            grid_->setVertex(point, curl(grid_->originalVertex(point), turned, screen));
        }
    }
}

void TransitionPageTurn::drawProgress(Renderer& renderer, const DrawState& parent, float t) {
    Scene* in = getInScene();
    Scene* out = t < 1.0f ? getOutScene() : nullptr;
    if (!out) {
        in->visit(renderer, parent);
        return;
    }
    Scene* flat = backwards_ ? out : in;
    Scene* rolling = backwards_ ? in : out;
    flat->visit(renderer, parent);
    shapeGrid(backwards_ ? 1.0f - t : t);
    grid_->drawNode(*rolling, renderer, parent);
}

}  // namespace vesu
