// World-space sprites: billboards (objective markers, footprints) and a small particle effect.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace kd {

// A quad at the object's position that always faces the camera.
class Billboard : public Component {
    KD_COMPONENT(Billboard)
public:
    Color color{1, 1, 1, 1};   // multiplies the texture; alpha blends
    Vec2 size{1, 1};           // metres, before the object's scale
    Asset<Texture> texture;    // empty: a soft round dot
};

// Soft dots that rise from the object and fade out: the glowing marker over an objective.
// Simulated in Update on scaled time, so a paused game freezes them.
class ParticleEffect : public Component {
    KD_COMPONENT(ParticleEffect)
public:
    Color color{1.0f, 0.85f, 0.3f, 0.9f};  // at birth; alpha fades to 0 over the lifetime
    float rate = 12;        // particles per second, >= 0
    float lifetime = 1.5f;  // seconds each particle lives, > 0
    float size = 0.25f;     // metres across at birth; shrinks to half by the end
    float speed = 0.8f;     // metres per second upwards
    float radius = 0.3f;    // metres: particles start within this distance of the object
    bool emitting = true;   // false: no new particles; the living ones finish

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances the simulation by `dt` seconds (Update does this each frame).
    void Simulate(float dt);
    void Update() override;
    void OnDisable() override { particles_.clear(); }

private:
    float Random01();
    std::vector<Particle> particles_;
    float pending_ = 0;      // fractional particles owed to the next frame
    uint32_t seed_ = 0x9E3779B9u;  // its own sequence, so effects never shift gameplay's random draws
};

}  // namespace kd
