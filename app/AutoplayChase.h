// The bot's judgement of trigger volumes beyond "it reacts to an entry": which ones are meant for
// the player at all, which one moves (the cat's feeding spot travels with her, so the way there is
// planned again as she goes), and what reaching a tray spot meant, for the trace.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace kd {
class Collider;
class Component;
class GameObject;
}

namespace kd::autoplay {

// Metres a target may move from where its way was planned before the way is planned again.
inline constexpr float kChaseReplanMetres = 0.6f;

// Whether `component` (which reacts to trigger entries) is one the player is meant to set off.
bool AnswersThePlayer(const Component& component, const GameObject* player);
// Whether the target planned at `plannedCentre` has moved far enough to plan again.
bool TargetMoved(const Collider& target, Vec3 plannedCentre);
// What reaching `volume` did, as a line for the trace ("took up the tray at ..."); empty if nothing
// worth saying.
std::string ReachedChore(const GameObject& volume);

}  // namespace kd::autoplay
