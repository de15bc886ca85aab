/*
 * Emits, moves and draws the particles of one emitter. Each update() first emits what is due, then
 * moves and ages the whole list, then lets a finished emitter leave its parent; draw() turns the
 * list into four corners per particle and one draw call. Settings are checked before they are
 * stored, so the running code can rely on finite numbers. Particles are kept in the space that
 * nodeToStorage() picks, and draw() has to undo that same choice. All random values come from one
 * generator, so the order in which they are drawn is part of the result for a given seed.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"

namespace vesu {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const Color4F& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Each emitter starts from a different seed, so two emitters do not repeat each other.
uint32_t nextDefaultSeed() {
    static uint32_t emitters = 0;
    // The multiplier is odd, so seeds differ until the counter wraps. Counting up before the
    // multiplication keeps the first seed from being 0, a value random11() could never leave.
    return 0x9E3779B9u * ++emitters;
}

// The channel is clamped before scaling: 0.5 at a scale of 200 gives 100, and 1.2 counts as 1. The
// scale itself must not exceed 255, or the cast would wrap.
uint8_t toByte(float channel, float scale) {
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * scale));
}

Color4F clamped(const Color4F& c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

}  // namespace

ParticleSystem* ParticleSystem::create(int totalParticles) {
    ParticleSettings settings;
    settings.totalParticles = totalParticles;
    return createWithSettings(settings);
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings) {
    return createZeroed<ParticleSystem>(settings);
}

std::string ParticleSystem::checkSettings(const ParticleSettings& s) {
    const std::pair<const char*, float> numbers[] = {
        {"emission rate", s.emissionRate},
        {"duration", s.duration},
        {"life", s.life},
        {"life variance", s.lifeVariance},
        {"start size", s.startSize},
        {"start size variance", s.startSizeVariance},
        {"end size", s.endSize},
        {"end size variance", s.endSizeVariance},
        {"speed", s.speed},
        {"speed variance", s.speedVariance},
        {"angle", s.angle},
        {"angle variance", s.angleVariance},
        {"radial acceleration", s.radialAccel},
        {"radial acceleration variance", s.radialAccelVariance},
        {"tangential acceleration", s.tangentialAccel},
        {"tangential acceleration variance", s.tangentialAccelVariance},
        {"start spin", s.startSpin},
        {"start spin variance", s.startSpinVariance},
        {"end spin", s.endSpin},
        {"end spin variance", s.endSpinVariance},
    };
    // Finiteness is tested before the ranges because NaN compares false with everything and would
    // pass each `< 0` test below. Variances get no range test: random11() is symmetric about 0, so
    // a negative one spans the same range.
    for (const auto& [name, value] : numbers)
        if (!std::isfinite(value)) return std::string(name) + " is not a number";
    const std::pair<const char*, Point> points[] = {
        {"source position", s.sourcePosition}, {"position variance", s.positionVariance}, {"gravity", s.gravity}};
    for (const auto& [name, value] : points)
        if (!finite(value)) return std::string(name) + " is not a number";
    const std::pair<const char*, Color4F> colours[] = {{"start colour", s.startColor},
                                                       {"start colour variance", s.startColorVariance},
                                                       {"end colour", s.endColor},
                                                       {"end colour variance", s.endColorVariance}};
    for (const auto& [name, value] : colours)
        if (!finite(value)) return std::string(name) + " is not a number";
    if (s.totalParticles < 1 || s.totalParticles > kMaxParticles)
        return "total particles " + std::to_string(s.totalParticles) + " is outside 1.." +
               std::to_string(kMaxParticles);
    // Zero is accepted for the rate and the life: emitFor() returns early on a zero rate, and
    // emit() guards its divisions against a zero life.
    if (s.emissionRate < 0) return "emission rate is negative";
    if (s.duration < 0 && s.duration != ParticleSettings::kDurationInfinity)
        return "duration is negative (use -1 for endless)";
    if (s.life < 0) return "life is negative";
    if (s.startSize < 0) return "start size is negative";
    if (s.endSize < 0 && s.endSize != ParticleSettings::kEndSizeEqualsStart) return "end size is negative";
    return {};
}

ParticleSystem::~ParticleSystem() { releaseAndClear(texture_); }

bool ParticleSystem::init() { return init(ParticleSettings()); }

bool ParticleSystem::init(const ParticleSettings& settings) {
    if (!Node::init()) return false;
    random_ = nextDefaultSeed();
    // Settings come before the picture, so refused ones load nothing and schedule no updates.
    if (!setSettings(settings)) return false;
    if (!settings.texturePath.empty()) setTexture(TextureCache::getInstance().addImage(settings.texturePath));
    scheduleUpdate();
    return true;
}

bool ParticleSystem::setSettings(const ParticleSettings& settings) {
    const std::string problem = checkSettings(settings);
    if (!problem.empty()) {
        Log::error("PARTICLE: settings refused: %s", problem.c_str());
        return false;
    }
    settings_ = settings;
    // Cuts from the end of the list, where the newest particles are, since emit() appends and
    // moveParticles() keeps the order.
    if (getParticleCount() > settings_.totalParticles) particles_.resize(size_t(settings_.totalParticles));
    // Room for the full count now, so emitting up to the cap does not reallocate.
    particles_.reserve(size_t(settings_.totalParticles));
    return true;
}

// ---- setters ----

bool ParticleSystem::setFinite(float& slot, float value, const char* name) {
    if (!std::isfinite(value)) {
        Log::error("PARTICLE: %s refused: not a number", name);
        return false;
    }
    slot = value;
    return true;
}

void ParticleSystem::setNonNegative(float& slot, float value, const char* name) {
    // NaN is not below 0, so it falls through to setFinite(), which refuses it along with positive
    // infinity.
    if (value < 0) {
        Log::error("PARTICLE: %s %g refused: negative", name, double(value));
        return;
    }
    setFinite(slot, value, name);
}

void ParticleSystem::setPoint(Point& slot, const Point& value, const char* name) {
    if (!finite(value)) {
        Log::error("PARTICLE: %s refused: not a number", name);
        return;
    }
    slot = value;
}

void ParticleSystem::setColor4F(Color4F& slot, const Color4F& value, const char* name) {
    if (!finite(value)) {
        Log::error("PARTICLE: %s refused: not a number", name);
        return;
    }
    slot = value;
}

void ParticleSystem::setTotalParticles(int count) {
    // Goes through a changed copy and setSettings() to get the range check, the trimming of living
    // particles and the reserve in one place.
    ParticleSettings changed = settings_;
    changed.totalParticles = count;
    setSettings(changed);
}

void ParticleSystem::setEmissionRate(float perSecond) { setNonNegative(settings_.emissionRate, perSecond, "emission rate"); }

void ParticleSystem::setDuration(float seconds) {
    if (seconds < 0 && seconds != ParticleSettings::kDurationInfinity) {
        Log::error("PARTICLE: duration %g refused: negative (use -1 for endless)", double(seconds));
        return;
    }
    setFinite(settings_.duration, seconds, "duration");
}

void ParticleSystem::setEndSize(float v) {
    // The marker is -1, which setNonNegative() would refuse, so it is handled first.
    if (v == ParticleSettings::kEndSizeEqualsStart) {
        settings_.endSize = v;
        return;
    }
    setNonNegative(settings_.endSize, v, "end size");
}

void ParticleSystem::setTexture(Texture* texture) { assignRetained(texture_, texture); }

// ---- running ----

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::startSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Xorshift maps 0 to 0 for ever, which would make each draw -1, so a zero seed is swapped for a
// fixed nonzero one.
void ParticleSystem::setRandomSeed(uint32_t seed) { random_ = seed ? seed : 0x2545F491u; }

float ParticleSystem::random11() {
    // xorshift32: small, fast and the same on every platform.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // Maps the 32-bit state onto -1..1, so that value + variance * random11() covers value +-
    // variance.
    return float(random_) / 2147483647.5f - 1.0f;
}

// The index is a place in the list, not a lasting identity: when an earlier particle dies, the
// later ones move down.
Point ParticleSystem::getParticlePosition(int index) const {
    if (index < 0 || index >= getParticleCount()) return {};
    return particles_[size_t(index)].position;
}

AffineTransform ParticleSystem::nodeToStorage() const {
    switch (settings_.positionType) {
        case ParticlePositionType::Free: return nodeToWorldTransform();
        case ParticlePositionType::Relative: return nodeToParentTransform();
        case ParticlePositionType::Grouped: break;
    }
    return AffineTransform::identity();
}

void ParticleSystem::update(float dt) {
    // Written as !(dt >= 0) so that NaN is turned away as well as negative steps. A step of 0 goes
    // on and can still finish the emitter.
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    if (active_) {
        const bool endless = settings_.duration == ParticleSettings::kDurationInfinity;
        // Only the part of this step that lies within the duration emits.
        const float emitting = endless ? dt : std::clamp(settings_.duration - elapsed_, 0.0f, dt);
        // With a duration of 0.1, 0.09 elapsed and a step of 0.016, only 0.01 s emits; elapsed_
        // then reaches 0.106 and the emitter stops.
        emitFor(emitting);
        elapsed_ += dt;
        if (!endless && elapsed_ >= settings_.duration) stopSystem();
    }
    // Runs whether active or not, so living particles fade out after a stop. Particles emitted
    // just above also move and age by the whole step. It must come before finishIfDone(), which
    // waits for an empty list.
    moveParticles(dt);
    finishIfDone();
}

// Saves up time and spends one interval per particle. At 10 a second the interval is 0.1 s: 0.25 s
// saved emits two and carries 0.05 s over to the next step, so the rate holds whatever the frame
// length.
void ParticleSystem::emitFor(float seconds) {
    if (settings_.emissionRate <= 0) return;
    const float interval = 1.0f / settings_.emissionRate;
    // A thousandth of an interval of slack, so sums of frame times that fall a
    // rounding error short of a whole burst still emit its last particle.
    const float due = interval * 0.999f;
    emitCounter_ += seconds;
    // Taken once per step: all particles of one step start from the emitter's present place, not
    // spread along its path since the last frame.
    const AffineTransform toStorage = nodeToStorage();
    while (!isFull() && emitCounter_ >= due) {
        emit(toStorage);
        emitCounter_ -= interval;
    }
    // A full emitter does not save up particles for later.
    if (isFull()) emitCounter_ = std::min(emitCounter_, interval);
}

void ParticleSystem::emit(const AffineTransform& toStorage) {
    const ParticleSettings& s = settings_;
    Particle p;
    const Point local(s.sourcePosition.x + s.positionVariance.x * random11(),
                      s.sourcePosition.y + s.positionVariance.y * random11());
    p.position = toStorage.apply(local);
    // The centre of the pulls is the source without its variance. With no variance the two points
    // coincide, and moveParticles() has no radial direction until the particle has moved.
    p.origin = toStorage.apply(s.sourcePosition);
    p.timeLeft = std::max(0.0f, s.life + s.lifeVariance * random11());
    // Keeps the rates below finite when the life comes out as 0. Such a particle is dropped by
    // moveParticles() in the same update, before it can be drawn.
    const float life = std::max(p.timeLeft, 1e-6f);

    const float angle = (s.angle + s.angleVariance * random11()) * kDegreesToRadians;
    const float speed = s.speed + s.speedVariance * random11();
    p.velocity = Point(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = s.radialAccel + s.radialAccelVariance * random11();
    p.tangentialAccel = s.tangentialAccel + s.tangentialAccelVariance * random11();

    p.size = std::max(0.0f, s.startSize + s.startSizeVariance * random11());
    // With the marker no random number is drawn here, so switching it on or off shifts the later
    // draws for the same seed. A zero variance still uses up its draw.
    const float endSize = s.endSize == ParticleSettings::kEndSizeEqualsStart
                              ? p.size
                              : std::max(0.0f, s.endSize + s.endSizeVariance * random11());
    // A change per second, so moving only has to add rate * dt: from 20 to 4 over 0.8 s is -20 a
    // second.
    p.sizePerSecond = (endSize - p.size) / life;

    const Color4F& c0 = s.startColor;
    const Color4F& v0 = s.startColorVariance;
    // Both ends are clamped before the rate is taken, so the straight line between them stays
    // within 0..1 for the whole life.
    p.color = clamped({c0.r + v0.r * random11(), c0.g + v0.g * random11(), c0.b + v0.b * random11(),
                       c0.a + v0.a * random11()});
    const Color4F& c1 = s.endColor;
    const Color4F& v1 = s.endColorVariance;
    const Color4F end = clamped({c1.r + v1.r * random11(), c1.g + v1.g * random11(), c1.b + v1.b * random11(),
                                 c1.a + v1.a * random11()});
    p.colorPerSecond = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                        (end.a - p.color.a) / life};

    p.spin = s.startSpin + s.startSpinVariance * random11();
    const float endSpin = s.endSpin + s.endSpinVariance * random11();
    p.spinPerSecond = (endSpin - p.spin) / life;
    particles_.push_back(p);
}

void ParticleSystem::moveParticles(float dt) {
    const Point gravity = settings_.gravity;
    // Living particles are packed to the front as the loop goes. If the second of five dies, the
    // third to fifth move down one place, alive ends at 4 and the resize drops the stale tail. The
    // order of the survivors is kept.
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) continue;
        Point radial = p.position - p.origin;
        const float distance = radial.length();
        // A unit vector away from the emission point. At the point itself the length is 0 and
        // dividing would give NaN, so both pulls are left out there.
        radial = distance > 0 ? radial / distance : Point();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Point tangential(-radial.y, radial.x);
        const Point accel = gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes first and the position uses the new value: from rest, gravity of -120
        // and a step of 0.1 give a speed of -12 and a move of -1.2 in this same step.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        p.color.r += p.colorPerSecond.r * dt;
        p.color.g += p.colorPerSecond.g * dt;
        p.color.b += p.colorPerSecond.b * dt;
        p.color.a += p.colorPerSecond.a * dt;
        p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
        p.spin += p.spinPerSecond * dt;
        if (alive != i) particles_[alive] = p;
        ++alive;
    }
    particles_.resize(alive);
}

void ParticleSystem::finishIfDone() {
    // Without a parent there is nothing to leave, so an emitter that was never added just stays
    // idle.
    if (active_ || !particles_.empty() || !settings_.autoRemoveOnFinish || !getParent()) return;
    // NOTE: the parent's reference goes now; ours keeps this emitter alive to the end of the frame.
    retain();
    removeFromParent();
    autorelease();
}

void ParticleSystem::draw(Renderer& renderer, const DrawState& state) {
    if (particles_.empty() || state.opacity == 0) return;
    AffineTransform toTarget = state.toTarget;
    // state.toTarget starts from the node's own space, so stored positions are first brought back
    // there. Each case must be the inverse of the one in nodeToStorage(); a new position type
    // needs both.
    switch (settings_.positionType) {
        case ParticlePositionType::Free: toTarget = toTarget.concat(worldToNodeTransform()); break;
        case ParticlePositionType::Relative: toTarget = toTarget.concat(parentToNodeTransform()); break;
        case ParticlePositionType::Grouped: break;
    }
    // The node's displayed colour and opacity tint every particle.
    const float redScale = float(state.color.r), greenScale = float(state.color.g), blueScale = float(state.color.b);
    const float alphaScale = float(state.opacity);
    // A member rather than a local, so its memory is reused from frame to frame. Sized before the
    // pointer is taken, because the loop writes through it without checks.
    corners_.resize(particles_.size() * 4);
    Vertex* out = corners_.data();
    for (const Particle& p : particles_) {
        const float half = p.size * 0.5f;
        // Spin is clockwise on screen, so counter-clockwise in y-up space is negative.
        const float turn = -p.spin * kDegreesToRadians;
        // Already scaled by half the size, so the offsets need no further multiplication. With
        // size 20 and no spin, cs is 10 and sn is 0, and the first corner is (-10, 10).
        const float cs = std::cos(turn) * half, sn = std::sin(turn) * half;
        // Corners top-left, top-right, bottom-right, bottom-left (y up), rotated.
        const Point offsets[4] = {{-cs - sn, -sn + cs}, {cs - sn, sn + cs}, {cs + sn, sn - cs}, {-cs + sn, -sn - cs}};
        const float us[4] = {0, 1, 1, 0};
        // v runs downwards while the offsets have y up, so the two top corners take v = 0.
        const float vs[4] = {0, 0, 1, 1};
        const uint8_t r = toByte(p.color.r, redScale), g = toByte(p.color.g, greenScale),
                      b = toByte(p.color.b, blueScale), a = toByte(p.color.a, alphaScale);
        for (int k = 0; k < 4; ++k) {
            const Point q = toTarget.apply(p.position + offsets[k]);
            *out++ = Vertex{q.x, q.y, us[k], vs[k], r, g, b, a};
        }
    }
    // The count is in quads, not corners: one per particle, with four corners each.
    renderer.drawQuads(texture_, corners_.data(), int(particles_.size()),
                       settings_.additive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace vesu
