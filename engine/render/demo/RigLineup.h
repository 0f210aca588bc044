// The character lineup: every character prefab from content/prefabs/characters side by side on a
// lawn, each playing one state, for looking at the rigs and their clips.
#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace kd::demo {

// Loads the lineup into `engine` (content from `contentRoot`) and plays `state` on every character
// that has it (the pets fall back to "walk" for a locomotion state they lack, else stay in Idle).
// `closeUp` names one prefab ("son") to frame alone, three-quarter on. Returns false when the scene
// did not load.
bool BuildRigLineup(Engine& engine, const std::string& contentRoot, const std::string& state, const std::string& closeUp);

}  // namespace kd::demo
