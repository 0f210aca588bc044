// An animator controller: the state machine an Animator runs. JSON under content/
// (anim/*.controller.json):
//
//   { "parameters": {"walk": false, "run": false},
//     "defaultState": "Idle",
//     "states": { "Idle": {"clip": "anim/idle.clip.json"},
//                 "walk": {"clip": "anim/walk.clip.json", "speed": 1.0, "loop": true},
//                 "kick": {"clip": "anim/kick.clip.json", "loop": false} },
//     "transitions": [
//       {"from": "Idle", "to": "walk", "when": {"walk": true}, "blend": 0.25},
//       {"from": "walk", "to": "Idle", "when": {"walk": false}, "blend": 0.25},
//       {"from": "*",    "to": "kick", "when": {"kick": true}, "blend": 0.1},
//       {"from": "kick", "to": "Idle", "exitTime": 1.0, "blend": 0.2} ] }
//
// "from": "*" is the any-state entry: it fires from whichever state is playing (never into the
// state already playing). A transition fires when every boolean in "when" has its value and, with
// "exitTime", once the state has played that fraction of its clip; it needs at least one of them.
// Transitions are tried any-state entries first, then in file order; the first that holds wins.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Value.h"

namespace kd {

struct AnimatorState {
    std::string name;
    std::string clipPath;   // content-relative; empty: a state that poses nothing
    std::shared_ptr<const AnimationClip> clip;  // filled when the controller is loaded
    float speed = 1;        // multiplies the animator's speed
    bool loop = true;       // "loop" in the state, else the clip's own flag
    bool loopFromClip = true;  // the state had no "loop": the loader copies the clip's
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    int from = -1;          // state index; -1: any state
    int to = 0;
    std::vector<AnimatorCondition> when;
    float exitTime = -1;    // normalised time of `from` after which it may fire; < 0: none
    float blend = 0.25f;    // seconds of cross-fade; 0 switches at once
};

class AnimatorController {
public:
    static constexpr const char* kAssetKind = "animatorController";
    static std::vector<std::string> Extensions() { return {".json"}; }

    std::vector<AnimatorState> states;
    std::map<std::string, bool, std::less<>> parameters;  // declared booleans and their defaults
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;  // -1 when unknown

    // Parses the state machine; clip paths are kept for the loader to fill `clip`.
    static bool Parse(const Json& json, AnimatorController& out, std::string& error);
};

}  // namespace kd
