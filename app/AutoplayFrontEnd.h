// The bot on the way into play: on the menu it waits for the daily reward and collects it, and in
// the character shop it looks through the characters with the arrows, buys the first locked one
// whose price the coins on screen cover and plays with it; with none, it goes back to an owned one
// and plays with that. Input path only: it reads what the screen shows and presses buttons.
#pragma once

#include "app/Autoplay.h"

namespace kd::autoplay {

class FrontEndSkill {
public:
    static constexpr float kRewardLookSeconds = 3;  // the reward shows two seconds after the menu opens

    FrontEndSkill(Engine& engine, Trace trace);
    // True while it has something to do (or to wait for) on this screen; `sceneSeconds` is how long
    // the current scene has been up.
    bool Tick(double now, double sceneSeconds);
    int RewardsCollected() const { return collected_; }
    int Bought() const { return bought_; }

private:
    bool Reward(double now, double sceneSeconds);
    bool Shop(double now, double sceneSeconds);
    bool Press(GameObject* button, double now, const std::string& what);

    Engine& engine_;
    Trace trace_;
    Hand hand_;
    int collected_ = 0;
    int bought_ = 0;
    // This visit to the shop: every character seen (the next arrow gone), one bought.
    double shopSeconds_ = 0;
    bool browsed_ = false;
    bool boughtHere_ = false;
};

}  // namespace kd::autoplay
