// The bot's racing: in a race (someone tagged as a rival is on his way) it swipes the look pad with
// a third finger to face where it runs, so the stick points straight ahead, and holds the on-screen run button with a
// second finger while it walks, pressing it again when the player has slowed to a walk (the sprint
// starts only with the stick pushed forward and ends when the stick comes back).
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
    static constexpr float kForwardStick = 0.95f;   // the stick this far forward before the run button goes down
    static constexpr float kLookDegrees = 25;       // a view this far off the way swipes at full speed
    static constexpr float kSwipeUnits = 10;        // canvas units a frame at full speed (the look pad's 0.1 each: 1)
    static constexpr float kSwipeReach = 240;       // canvas units a swipe runs before the finger lifts and starts again

    Sprinter(Engine& engine, int64_t runFinger, int64_t lookFinger);
    // Each frame the bot steers: `direction` is the world direction it walks (zero when it stands),
    // `stick` what it pushes, `camera` the view the stick is read in (may be null).
    void Tick(const GameObject& player, const GameObject* camera, Vec3 direction, Vec2 stick, double now);
    // Lifts the fingers (the bot stands still, or the level ended).
    void Release();
    bool Holding() const { return down_; }

private:
    bool Racing() const;
    GameObject* RunButton() const;
    GameObject* LookPad() const;
    void Look(float swipe);
    void LiftLook();

    Engine& engine_;
    int64_t finger_, lookFinger_;
    bool down_ = false;
    bool lookDown_ = false;
    Vec2 lookFrom_, lookAt_;  // screen pixels
    Vec2 at_;
    double pressedAt_ = 0, sampledAt_ = -1;
    Vec3 sampledFrom_;
    float speed_ = 0;
};

}  // namespace kd::autoplay
