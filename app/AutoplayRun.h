// A whole autoplay run, as `kinday --autoplay` starts it: one level, or every authored level
// through the game's own scene chain.
//
// One level: the store is emptied, "Level" is set and play is entered through the loading scene,
// the way the level selection does it, so the level begins exactly as a chosen level does (the
// background load, the driver reading the store on start). Every level: from an empty store the
// bot goes through the splash and the menu, taps the level on the level selection, plays it,
// presses the success panel's next level (or goes home and taps the next authored level), and at
// the end checks that "SavedLevel" counts the levels won.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayGame.h"

namespace kd {
class Engine;
}

namespace kd::autoplay {

struct AutoplayOptions {
    int level = -1;        // one level: its index
    bool all = false;      // every level listed in config/autoplay.json instead
    float budget = 300;    // seconds of frames each level may take
    int coins = 0;         // coins in the emptied store at the start, as a player who saved some has
    bool watchCutscenes = false;  // sit through cutscenes instead of skipping them
};

class AutoplayRun {
public:
    static constexpr float kFrontEndSeconds = 60;  // longest stay in one front-end scene

    AutoplayRun(Engine& engine, AutoplayOptions options, Trace trace);
    ~AutoplayRun();
    // Empties the store and loads the first scene. False, with `error`, when the run cannot begin.
    bool Begin(std::string& error);
    // Call before every frame; the exit code (0: every level won) once the run is over.
    std::optional<int> Tick();
    // The run's last line: what was won, or why it stopped.
    const std::string& Result() const { return result_; }

private:
    std::optional<int> TickLevel(double now);
    std::optional<int> TickFrontEnd(double now);
    std::optional<int> AfterWin(double now);
    bool Press(const Answer& answer, GameObject* button, double now);
    std::optional<int> Finish(bool ok, const std::string& line);
    int Wanted() const { return levels_[next_]; }

    Engine& engine_;
    AutoplayOptions options_;
    Trace trace_;
    Hand hand_;
    std::unique_ptr<LevelBot> bot_;
    std::vector<int> levels_;    // every level from 0 to the last authored one, in order
    std::vector<bool> authored_; // by index of levels_: played, or skipped with the development key
    size_t next_ = 0;       // index into levels_ of the level to play next
    int won_ = 0;
    // Where a whole run is: in the menus, playing a level, on its success panel, or on the way out.
    enum class Phase { FrontEnd, Playing, Won, Leaving };
    Phase phase_ = Phase::FrontEnd;
    std::string scene_;
    double sceneSince_ = 0, begun_ = 0, wonAt_ = 0;
    std::string result_;
    std::shared_ptr<class FrontEndSkill> frontEnd_;  // the daily reward and the shop on the way in
};

}  // namespace kd::autoplay
