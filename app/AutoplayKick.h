// The bot's football: while the kick overlay shows, it reads the line that says whom to pass to and
// presses the kick button whose label names that child. It waits while the line shows anything else
// (the counters, between kicks).
#pragma once

#include <functional>
#include <string>

namespace kd {
class Engine;
}

namespace kd::autoplay {

class Hand;

class KickSkill {
public:
    // True while the kick overlay has the screen (the bot stands still and waits on it). `say`
    // writes a trace line; `presses` counts the buttons pressed.
    bool Act(Engine& engine, Hand& hand, double now, const std::function<void(const std::string&)>& say, int& presses);

private:
    std::string asked_;  // the last line read, so the trace says it once
};

// The child the line `line` asks for ("daughter", "son"), lower case; empty when it asks for none.
std::string PassTarget(const std::string& line);

}  // namespace kd::autoplay
