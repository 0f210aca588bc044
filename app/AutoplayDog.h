// The bot's dog walk: while a dog runs its round in the level, the bot keeps it on a short lead,
// walking straight after it and standing while it is close, so the player goes round the dog's path
// and through the checkpoints along it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace kd {
class Engine;
class GameObject;
}

namespace kd::autoplay {

class DogLead {
public:
    static constexpr float kLeadMetres = 1.8f;   // this close: let the dog go ahead
    static constexpr float kReachMetres = 15.0f;  // farther: the dog is lost, walk to the objectives instead
    static constexpr float kCornerMetres = 0.3f;  // a corner of the way this close is passed

    // The world direction to walk to stay on the lead (zero to stand), or false when no dog walks
    // near. Says when the walk starts and when the lead is lost.
    bool Follow(const Engine& engine, const GameObject& player, Vec3& direction, const std::function<void(const std::string&)>& say);

private:
    bool following_ = false;
};

}  // namespace kd::autoplay
