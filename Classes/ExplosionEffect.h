#pragma once

namespace vesu {
class Node;
class ParticleExplosion;
struct Point;
}  // namespace vesu

// The burst of stars of a completed page: built, placed, handed to a node,
// where its emitter bursts for 0.1 s and then removes itself.
class ExplosionEffect {
public:
    static constexpr int kParticles = 700;

    ExplosionEffect();
    ~ExplosionEffect();
    ExplosionEffect(const ExplosionEffect&) = delete;
    ExplosionEffect& operator=(const ExplosionEffect&) = delete;

    // One burst at `position` of `parent` (its emitter at z-order `z`), with
    // `texture` in place of the stars when given. Nothing for a null parent.
    static void burstInto(vesu::Node* parent, const vesu::Point& position, int z = 0, const char* texture = nullptr);

    bool initExplosionEffect();
    // The emitter's texture, loaded through the texture cache.
    void setTexture(const char* file);
    // In the coordinates of the node the emitter is or will be added to.
    void setPos(float x, float y);
    [[nodiscard]] float getPosX() const;
    [[nodiscard]] float getPosY() const;
    // To be added to a node by the caller.
    [[nodiscard]] vesu::ParticleExplosion* getEmitter() const { return emitter; }

private:
    vesu::ParticleExplosion* emitter = nullptr;
};
