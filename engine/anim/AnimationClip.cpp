/*
 * Reads animation clips from JSON and samples their curves. Parse checks the document curve by
 * curve and key by key into a local clip, and ReadKeyValue turns each key's value into one to four
 * floats. Sample does no checking of its own: it relies on Parse having refused curves with no
 * keys or with times out of order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace kd {

namespace {

// Reports in channels how many floats were written: 5, [5] and true each give one, [1, 2, 3] gives
// three. Slots past that count are left as the caller had them.
bool ReadKeyValue(const Json& v, float out[4], int& channels, std::string& error) {
    if (v.is_number()) {
        if (!AsFloat(v, out[0])) {
            error = "key values must be finite numbers within a float's range";
            return false;
        }
        channels = 1;
        return true;
    }
    if (v.is_boolean()) {
        out[0] = v.get<bool>() ? 1.0f : 0.0f;
        channels = 1;
        return true;
    }
    if (v.is_array() && !v.empty() && v.size() <= 4) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!AsFloat(v[i], out[i])) {
                error = "key values must be finite numbers within a float's range";
                return false;
            }
        }
        channels = static_cast<int>(v.size());
        return true;
    }
    error = "a key value is a number, a bool or an array of 1 to 4 numbers";
    return false;
}

}  // namespace

// The search finds the first key strictly later than time, and the one before it starts the
// segment. With keys at 0, 1 and 3, time 2 falls between 1 and 3 and u is 0.5. Time 1 also picks
// that segment, with u 0, so it gives the key's exact value.
void AnimationCurve::Sample(float time, float out[4]) const {
    // Keys are few per curve; a binary search keeps long music-synced dance clips cheap too.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // Before the first key its value holds, as the last key's does from its time on. An empty
    // curve would also land here and read a front() that does not exist.
    if (it == keys.begin()) {
        std::copy_n(keys.front().value, 4, out);
        return;
    }
    if (it == keys.end()) {
        std::copy_n(keys.back().value, 4, out);
        return;
    }
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    // With ordered keys the span is positive, since b is later than time and a is not; the other
    // branch keeps a zero span from dividing.
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    // Each channel is blended linearly by itself, rotations included: halfway from 350 to 10 is
    // 180, not 0.
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

Vec3 AnimationClip::RootPosition(float time) const {
    // A negative index means that no curve drives root motion.
    if (rootMotionCurve_ < 0) return Vec3::Zero();
    float v[4];
    curves[rootMotionCurve_].Sample(time, v);
    return {v[0], v[1], v[2]};
}

std::string ClipNameFromPath(const std::string& path) {
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole
    // path.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The longer suffix must come first: "ui/Open.clip.json" becomes "Open", where trying ".json"
    // first would leave "Open.clip".
    for (const char* suffix : {".clip.json", ".json"}) {
        if (name.ends_with(suffix)) {
            name.resize(name.size() - std::char_traits<char>::length(suffix));
            break;
        }
    }
    return name;
}

bool AnimationClip::Parse(const Json& json, const std::string& fallbackName, AnimationClip& out, std::string& error) {
    if (!json.is_object()) {
        error = "a clip is a JSON object";
        return false;
    }
    AnimationClip clip;
    clip.name = json.value("name", fallbackName);
    clip.loop = json.value("loop", false);
    clip.rootMotion = json.value("rootMotion", false);
    const Json* curves = json.contains("curves") ? &json["curves"] : nullptr;
    if (!curves || !curves->is_array()) {
        error = "\"curves\" must be an array";
        return false;
    }
    float lastKey = 0;
    for (size_t c = 0; c < curves->size(); ++c) {
        const Json& cj = (*curves)[c];
        const std::string where = "curves[" + std::to_string(c) + "]: ";
        if (!cj.is_object() || !cj.contains("property") || !cj["property"].is_string()) {
            error = where + "needs a \"property\"";
            return false;
        }
        AnimationCurve curve;
        curve.path = cj.value("path", "");
        const std::string property = cj["property"].get<std::string>();
        if (property == "position") curve.property = CurveProperty::Position;
        else if (property == "rotation") curve.property = CurveProperty::Rotation;
        else if (property == "scale") curve.property = CurveProperty::Scale;
        else if (size_t dot = property.find('.'); dot != std::string::npos && dot > 0 && dot + 1 < property.size()) {
            // Split at the first dot, so "Text.color.a" gives component "Text" and field
            // "color.a". A dot at the very start, or a first dot at the very end, is refused.
            curve.property = CurveProperty::Field;
            curve.component = property.substr(0, dot);
            curve.field = property.substr(dot + 1);
        } else {
            error = where + "property \"" + property + "\" is not position, rotation, scale or Type.field";
            return false;
        }
        const Json* keys = cj.contains("keys") ? &cj["keys"] : nullptr;
        if (!keys || !keys->is_array() || keys->empty()) {
            error = where + "needs at least one key";
            return false;
        }
        // -1 until the first key has set the count that the later keys must match.
        int channels = -1;
        for (size_t k = 0; k < keys->size(); ++k) {
            const Json& kj = (*keys)[k];
            Keyframe key;
            if (!kj.is_object() || !kj.contains("t") || !AsFloat(kj["t"], key.time) || !kj.contains("v")) {
                error = where + "keys[" + std::to_string(k) + "] needs \"t\" (seconds) and \"v\"";
                return false;
            }
            int n = 0;
            if (!ReadKeyValue(kj["v"], key.value, n, error)) {
                error = where + "keys[" + std::to_string(k) + "]: " + error;
                return false;
            }
            // Equal times are allowed and make a step: at that time Sample already starts from the
            // later of the two keys.
            if (key.time < 0 || (!curve.keys.empty() && key.time < curve.keys.back().time)) {
                error = where + "key times must be >= 0 and in order";
                return false;
            }
            if (channels >= 0 && n != channels) {
                error = where + "every key needs the same number of values";
                return false;
            }
            channels = n;
            curve.keys.push_back(key);
        }
        if (curve.property != CurveProperty::Field && channels != 3) {
            error = where + property + " keys are [x, y, z]";
            return false;
        }
        curve.channels = channels;
        lastKey = std::max(lastKey, curve.keys.back().time);
        // The index is taken before the push_back below, so it is the slot this curve is about to
        // fill. If several curves qualify, the last one wins.
        if (clip.rootMotion && curve.path.empty() && curve.property == CurveProperty::Position)
            clip.rootMotionCurve_ = static_cast<int>(clip.curves.size());
        clip.curves.push_back(std::move(curve));
    }
    // The last key of the longest curve sets the length unless the file gives one. The file's
    // value may be shorter or longer: with keys ending at 0.8 and a length of 1, sampling past 0.8
    // holds the last key.
    clip.length = lastKey;
    if (json.contains("length")) {
        float length = 0;
        if (!AsFloat(json["length"], length) || length < 0) {
            error = "\"length\" is seconds, >= 0";
            return false;
        }
        clip.length = length;
    }
    // Written only once everything has passed, so a failed parse leaves the caller's clip as it
    // was.
    out = std::move(clip);
    return true;
}

}  // namespace kd
