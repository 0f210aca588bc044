// An animation clip: keyframed curves over time for generic properties of an object and its
// children. Clips are JSON files under content/ (anim/*.clip.json):
//
//   { "name": "walk", "loop": true, "length": 1.0, "rootMotion": true,
//     "curves": [
//       { "path": "",          "property": "position",          "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 1.4]}] },
//       { "path": "Body/ArmL", "property": "rotation",          "keys": [{"t": 0, "v": [30, 0, 0]}, {"t": 0.5, "v": [-30, 0, 0]}] },
//       { "path": "Panel",     "property": "CanvasGroup.alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.3, "v": 1}] } ] }
//
// "path" names a descendant of the animated object ("" is the object itself). "property" is
// "position", "rotation" (Euler degrees) or "scale" of the local transform, or "Type.field" for a
// reflected bool, int, float, Vec2, Vec3, Vec4 or Color field of a component on that object.
// Keys are linear between frames and hold their end values outside the keyed range.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Value.h"

namespace kd {

enum class CurveProperty { Position, Rotation, Scale, Field };

struct Keyframe {
    float time = 0;        // seconds from the clip start
    float value[4] = {};   // the first `channels` are used
};

struct AnimationCurve {
    std::string path;       // descendant path; empty: the animated object itself
    CurveProperty property = CurveProperty::Position;
    std::string component;  // Field curves: the registered component type name
    std::string field;      // Field curves: the field name
    int channels = 3;       // values per key: 3 for transforms; for fields, as many as the keys carry (1..4)
    std::vector<Keyframe> keys;  // sorted by time, at least one

    // The value at `time` (clamped to the keyed range) into out[0..channels).
    void Sample(float time, float out[4]) const;
};

class AnimationClip {
public:
    static constexpr const char* kAssetKind = "animationClip";
    static std::vector<std::string> Extensions() { return {".json"}; }

    std::string name;    // "name" in the file, else the file name without ".clip.json" / ".json"
    float length = 0;    // seconds; "length" in the file, else the last key's time
    bool loop = false;   // wraps when played past its length (a state or player may override)
    // The object's own "position" curve is its root motion, not a pose: an Animator with root
    // motion on moves the object by how much it changes; with root motion off it is ignored.
    bool rootMotion = false;
    std::vector<AnimationCurve> curves;

    // The root motion curve's value at `time`, zero when the clip has none.
    Vec3 RootPosition(float time) const;
    // Index of the root motion curve in `curves`, or -1.
    int RootMotionCurve() const { return rootMotionCurve_; }

    // Parses a clip from JSON; `fallbackName` names a clip that has no "name". Field curves are
    // checked against the component's registered fields when they are bound to an object.
    static bool Parse(const Json& json, const std::string& fallbackName, AnimationClip& out, std::string& error);

private:
    int rootMotionCurve_ = -1;
};

// The name a clip file gives its clip when it has no "name": "anim/walk.clip.json" -> "walk".
std::string ClipNameFromPath(const std::string& path);

}  // namespace kd
