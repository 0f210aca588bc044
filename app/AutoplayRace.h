// The bot's race: it waits at the start barrier for the Go button and presses it, sprints down the
// lane (the touch controls' run button, pressed again whenever the run has lapsed) and jumps the
// moment the jump hint of a hurdle shows.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace kd {
class Engine;
}

namespace kd::autoplay {

class Hand;

class RaceSkill {
public:
    static constexpr float kSprintAgainSeconds = 1.0f;  // the run is pressed anew this often
    static constexpr float kStickForward = 0.7f;        // the stick this far forward: a run may start

    // Before the Go: true while the race waits for it (the bot stands at the barrier), pressing Go
    // once it can be pressed.
    bool Act(Engine& engine, Hand& hand, double now, const std::function<void(const std::string&)>& say, int& presses);
    // After the bot has set the stick this frame: the run and jump buttons.
    void Legs(Engine& engine, Vec2 stick, double now, const std::function<void(const std::string&)>& say);
    // Lets go of the run and jump buttons.
    void Release(Engine& engine);

private:
    bool racing_ = false;
    bool sprintHeld_ = false;
    double sprintAt_ = -1;
    bool hintSeen_ = false;
    bool jumpHeld_ = false;
    int jumps_ = 0;
};

}  // namespace kd::autoplay
