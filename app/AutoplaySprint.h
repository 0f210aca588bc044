// The bot's run button: in a race (someone tagged as a rival is on his way) it holds the on-screen
// run button with a second finger while it walks, as a player racing would, and presses it again
// when the player has slowed to a walk (the sprint ends when the stick comes back).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace kd {
class Engine;
class GameObject;
}

namespace kd::autoplay {

class Sprinter {
public:
    static constexpr float kRunningSpeed = 3.3f;   // m/s over the last sample: faster than walking
    static constexpr float kSampleSeconds = 0.5f;
    static constexpr float kRepressSeconds = 1.0f;  // held this long without running: lift and press again

    Sprinter(Engine& engine, int64_t finger);
    // Each frame the bot steers: `walking` while it pushes the stick.
    void Tick(const GameObject& player, bool walking, double now);
    // Lifts the finger (the bot stands still, or the level ended).
    void Release();
    bool Holding() const { return down_; }

private:
    bool Racing() const;
    GameObject* RunButton() const;

    Engine& engine_;
    int64_t finger_;
    bool down_ = false;
    Vec2 at_;
    double pressedAt_ = 0, sampledAt_ = -1;
    Vec3 sampledFrom_;
    float speed_ = 0;
};

}  // namespace kd::autoplay
