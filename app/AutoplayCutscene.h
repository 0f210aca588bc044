// The bot at a cutscene: by default it skips it with one touch of the skip control, as a player
// who has seen it does; told to watch, it sits through the flight (the controls are off, so it
// stands still) and plays on when the level starts.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace kd {
class Engine;
}

namespace kd::autoplay {

class Hand;

class Cutscene {
public:
    using Say = std::function<void(const std::string&)>;

    explicit Cutscene(bool watch) : watch_(watch) {}
    // While the skip control shows: wants it (and presses it after the reaction time), or, when
    // watching, notes the flight once. True while the bot is pressing the skip.
    bool Answer(const Engine& engine, Hand& hand, double now, const Say& say, int& presses);

private:
    bool watch_;
    Handle noted_;  // the skip control whose flight the trace has noted
};

}  // namespace kd::autoplay
