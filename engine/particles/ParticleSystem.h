#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/Vertex.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/scene/Node.h"

namespace vesu {

class Texture;

// A particle emitter: while active it emits `emissionRate` particles a second
// (at most `totalParticles` alive at once) for `duration` seconds (or until
// stopped); each particle flies from the source position with its speed and
// angle, pulled by gravity and by radial and tangential accelerations around
// its emission point, and changes size, colour and spin evenly over its life.
// Particles are squares of the texture (or of plain colour without one) drawn
// in one draw call. Directions, gravity and accelerations are in the axes of
// the space particles are kept in (see ParticlePositionType).
// Particles move in update(), so only while the emitter is running (in a
// running scene). Engine thread only.
class ParticleSystem : public Node {
public:
    static constexpr int kMaxParticles = 100000;

    // Autoreleased, active. Default settings with `totalParticles` (1 to
    // kMaxParticles, else null, logged).
    [[nodiscard]] static ParticleSystem* create(int totalParticles);
    // The factory a scene-file reader uses: every setting from `settings`
    // (texturePath through the texture cache; a picture that fails to load
    // leaves plain squares, logged by the decoder). Null (logged, naming the
    // setting) when a value is not a number or out of range.
    [[nodiscard]] static ParticleSystem* createWithSettings(const ParticleSettings& settings);
    // Empty when the settings are usable, else which one is wrong and why.
    [[nodiscard]] static std::string checkSettings(const ParticleSettings& settings);

    // Public for createZeroed(); use create() to make emitters.
    ParticleSystem() = default;
    ~ParticleSystem() override;
    bool init() override;
    bool init(const ParticleSettings& settings);

    // Replaces every setting (living particles keep theirs). False (logged,
    // nothing changed) when checkSettings finds a problem. The texture path is
    // only read by createWithSettings.
    bool setSettings(const ParticleSettings& settings);
    [[nodiscard]] const ParticleSettings& getSettings() const { return settings_; }

    // One setter per setting. A value that is not a number, or out of range
    // (counts below 1, negative rates or sizes, a duration below 0 other than -1)
    // is refused with a log line and the setting is kept.
    void setTotalParticles(int count);
    [[nodiscard]] int getTotalParticles() const { return settings_.totalParticles; }
    void setEmissionRate(float perSecond);
    [[nodiscard]] float getEmissionRate() const { return settings_.emissionRate; }
    void setDuration(float seconds);
    [[nodiscard]] float getDuration() const { return settings_.duration; }
    void setSourcePosition(const Point& p) { setPoint(settings_.sourcePosition, p, "source position"); }
    [[nodiscard]] const Point& getSourcePosition() const { return settings_.sourcePosition; }
    void setPositionVariance(const Point& p) { setPoint(settings_.positionVariance, p, "position variance"); }
    [[nodiscard]] const Point& getPositionVariance() const { return settings_.positionVariance; }
    void setLife(float v) { setNonNegative(settings_.life, v, "life"); }
    [[nodiscard]] float getLife() const { return settings_.life; }
    void setLifeVariance(float v) { setFinite(settings_.lifeVariance, v, "life variance"); }
    [[nodiscard]] float getLifeVariance() const { return settings_.lifeVariance; }
    void setStartSize(float v) { setNonNegative(settings_.startSize, v, "start size"); }
    [[nodiscard]] float getStartSize() const { return settings_.startSize; }
    void setStartSizeVariance(float v) { setFinite(settings_.startSizeVariance, v, "start size variance"); }
    [[nodiscard]] float getStartSizeVariance() const { return settings_.startSizeVariance; }
    // kEndSizeEqualsStart keeps the start size.
    void setEndSize(float v);
    [[nodiscard]] float getEndSize() const { return settings_.endSize; }
    void setEndSizeVariance(float v) { setFinite(settings_.endSizeVariance, v, "end size variance"); }
    [[nodiscard]] float getEndSizeVariance() const { return settings_.endSizeVariance; }
    void setSpeed(float v) { setFinite(settings_.speed, v, "speed"); }
    [[nodiscard]] float getSpeed() const { return settings_.speed; }
    void setSpeedVariance(float v) { setFinite(settings_.speedVariance, v, "speed variance"); }
    [[nodiscard]] float getSpeedVariance() const { return settings_.speedVariance; }
    void setAngle(float v) { setFinite(settings_.angle, v, "angle"); }
    [[nodiscard]] float getAngle() const { return settings_.angle; }
    void setAngleVariance(float v) { setFinite(settings_.angleVariance, v, "angle variance"); }
    [[nodiscard]] float getAngleVariance() const { return settings_.angleVariance; }
    void setGravity(const Point& p) { setPoint(settings_.gravity, p, "gravity"); }
    [[nodiscard]] const Point& getGravity() const { return settings_.gravity; }
    void setRadialAccel(float v) { setFinite(settings_.radialAccel, v, "radial acceleration"); }
    [[nodiscard]] float getRadialAccel() const { return settings_.radialAccel; }
    void setRadialAccelVariance(float v) { setFinite(settings_.radialAccelVariance, v, "radial acceleration variance"); }
    [[nodiscard]] float getRadialAccelVariance() const { return settings_.radialAccelVariance; }
    void setTangentialAccel(float v) { setFinite(settings_.tangentialAccel, v, "tangential acceleration"); }
    [[nodiscard]] float getTangentialAccel() const { return settings_.tangentialAccel; }
    void setTangentialAccelVariance(float v) {
        setFinite(settings_.tangentialAccelVariance, v, "tangential acceleration variance");
    }
    [[nodiscard]] float getTangentialAccelVariance() const { return settings_.tangentialAccelVariance; }
    void setStartSpin(float v) { setFinite(settings_.startSpin, v, "start spin"); }
    [[nodiscard]] float getStartSpin() const { return settings_.startSpin; }
    void setStartSpinVariance(float v) { setFinite(settings_.startSpinVariance, v, "start spin variance"); }
    [[nodiscard]] float getStartSpinVariance() const { return settings_.startSpinVariance; }
    void setEndSpin(float v) { setFinite(settings_.endSpin, v, "end spin"); }
    [[nodiscard]] float getEndSpin() const { return settings_.endSpin; }
    void setEndSpinVariance(float v) { setFinite(settings_.endSpinVariance, v, "end spin variance"); }
    [[nodiscard]] float getEndSpinVariance() const { return settings_.endSpinVariance; }
    void setStartColor(const Color4F& c) { setColor4F(settings_.startColor, c, "start colour"); }
    [[nodiscard]] const Color4F& getStartColor() const { return settings_.startColor; }
    void setStartColorVariance(const Color4F& c) { setColor4F(settings_.startColorVariance, c, "start colour variance"); }
    [[nodiscard]] const Color4F& getStartColorVariance() const { return settings_.startColorVariance; }
    void setEndColor(const Color4F& c) { setColor4F(settings_.endColor, c, "end colour"); }
    [[nodiscard]] const Color4F& getEndColor() const { return settings_.endColor; }
    void setEndColorVariance(const Color4F& c) { setColor4F(settings_.endColorVariance, c, "end colour variance"); }
    [[nodiscard]] const Color4F& getEndColorVariance() const { return settings_.endColorVariance; }
    void setBlendAdditive(bool on) { settings_.additive = on; }
    [[nodiscard]] bool isBlendAdditive() const { return settings_.additive; }
    void setAutoRemoveOnFinish(bool on) { settings_.autoRemoveOnFinish = on; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return settings_.autoRemoveOnFinish; }
    void setPositionType(ParticlePositionType type) { settings_.positionType = type; }
    [[nodiscard]] ParticlePositionType getPositionType() const { return settings_.positionType; }

    // NOTE: the emitter keeps one reference to its texture; null draws plain squares.
    void setTexture(Texture* texture);
    [[nodiscard]] Texture* getTexture() const { return texture_; }

    // Inactive: no new particles; the living ones run out their life.
    void stopSystem();
    // Active again from the start of its duration, with no particle alive.
    void resetSystem();
    // Active again from the start of its duration; the particles alive keep
    // living (a sparkle that follows a new touch leaves the old trail to fade).
    void startSystem();
    [[nodiscard]] bool isActive() const { return active_; }
    [[nodiscard]] int getParticleCount() const { return int(particles_.size()); }
    [[nodiscard]] bool isFull() const { return getParticleCount() >= settings_.totalParticles; }

    // Restarts the random source (positions, lives, sizes... of new particles)
    // from `seed`; the same seed gives the same particles.
    void setRandomSeed(uint32_t seed);

    // A living particle's position, in the space the position type keeps it
    // in (world, parent or emitter). Null point for an index out of range.
    [[nodiscard]] Point getParticlePosition(int index) const;

    void update(float dt) override;
    // At rest once it emits no more and its last particle is gone.
    [[nodiscard]] float getUpdateRest() const override {
        return active_ || !particles_.empty() ? 0.0f : Scheduler::kUntilInput;
    }
    void draw(Renderer& renderer, const DrawState& state) override;

private:
    struct Particle {
        Point position;
        Point origin;  // the emission point, centre of the radial and tangential pulls
        Point velocity;
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, colorPerSecond;
        float size = 0, sizePerSecond = 0;
        float spin = 0, spinPerSecond = 0;
        float timeLeft = 0;
    };

    bool setFinite(float& slot, float value, const char* name);
    void setNonNegative(float& slot, float value, const char* name);
    void setPoint(Point& slot, const Point& value, const char* name);
    void setColor4F(Color4F& slot, const Color4F& value, const char* name);
    [[nodiscard]] float random11();
    [[nodiscard]] AffineTransform nodeToStorage() const;
    void emitFor(float seconds);
    void emit(const AffineTransform& toStorage);
    void moveParticles(float dt);
    void finishIfDone();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::vector<Vertex> corners_;
    Texture* texture_ = nullptr;  // retained
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    uint32_t random_ = 0;
};

}  // namespace vesu
