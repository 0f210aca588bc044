/*
 * Registers the two effect components and runs the particle simulation. Update feeds the frame
 * time to Simulate, which ages and moves the living particles, drops the expired ones and then
 * adds new ones from the rate. Positions are in world space, so particles already born do not
 * follow a moving object.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace kd {

KD_REGISTER(Billboard) {
    t.Field("color", &Billboard::color);
    t.Field("size", &Billboard::size);
    t.Field("texture", &Billboard::texture);
}

KD_REGISTER(ParticleEffect) {
    t.Field("color", &ParticleEffect::color);
    t.Field("rate", &ParticleEffect::rate);
    t.Field("lifetime", &ParticleEffect::lifetime);
    t.Field("size", &ParticleEffect::size);
    t.Field("speed", &ParticleEffect::speed);
    t.Field("radius", &ParticleEffect::radius);
    t.Field("emitting", &ParticleEffect::emitting);
}

float ParticleEffect::Random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::Update() { Simulate(Time::deltaTime()); }

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    const float life = std::max(lifetime, 0.01f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [&](const Particle& p) { return p.age >= life; }),
                     particles_.end());
    if (!emitting || rate <= 0) {
        // Dropping the owed fraction means switching emission back on starts from nothing.
        pending_ = 0;
        return;
    }
    // At rate 12 and dt 0.1 this adds 1.2: one particle is born and 0.2 carries over. With the
    // default lifetime of 1.5 s the cap below is 18 + 1 = 19.
    pending_ += rate * dt;
    // A long frame cannot flood the effect: never more alive than a steady stream would hold.
    const size_t cap = static_cast<size_t>(std::ceil(rate * life)) + 1;
    const Vec3 origin = gameObject()->Position();
    while (pending_ >= 1.0f) {
        pending_ -= 1.0f;
        // The debt is already paid here, so births over the cap are lost, not postponed.
        if (particles_.size() >= cap) continue;
        // The square root spreads starts evenly over the disc; without it they would crowd the
        // centre.
        float angle = Random01() * 2.0f * Mathf::kPi, dist = std::sqrt(Random01()) * radius;
        Particle p;
        p.position = origin + Vec3{std::cos(angle) * dist, 0, std::sin(angle) * dist};
        p.velocity = Vec3{(Random01() - 0.5f) * 0.2f, speed * (0.7f + 0.6f * Random01()), (Random01() - 0.5f) * 0.2f};
        particles_.push_back(p);
    }
}

}  // namespace kd
