// The bot on the way into play: on the menu it waits for the daily reward and collects it, and in
// the character shop it buys the character on show when its coins cover the price, then plays
// with an owned one. Input path only: it reads what the screen shows and presses buttons.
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
    bool Shop(double now);
    bool Press(GameObject* button, double now, const std::string& what);

    Engine& engine_;
    Trace trace_;
    Hand hand_;
    int collected_ = 0;
    int bought_ = 0;
};

}  // namespace kd::autoplay
