// The bot's dance-off: whenever a button of the dance overlay shows, it presses it.
#pragma once

#include <functional>
#include <string>

namespace kd {
class Engine;
}

namespace kd::autoplay {

class Hand;

class DanceSkill {
public:
    // True while a dance button shows (the bot waits on it and presses it).
    bool Act(Engine& engine, Hand& hand, double now, const std::function<void(const std::string&)>& say, int& presses);
};

}  // namespace kd::autoplay
