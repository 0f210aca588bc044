/*
 * Turns controller JSON into states, parameters and transitions that refer to states by index.
 * Parse works in dependency order: parameters and states come first, because transitions are
 * checked against both. The first problem ends parsing with a message that says where it is. Clips
 * are not loaded here; a state leaves with its path and a mark telling the loader whether to take
 * the loop flag from the clip.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

namespace kd {

// Transitions store the indices returned here, so `states` must not be reordered or shortened once
// they are parsed.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::Parse(const Json& json, AnimatorController& out, std::string& error) {
    // The check for an empty object also protects `states.front()` below, which needs at least one
    // state.
    if (!json.is_object() || !json.contains("states") || !json["states"].is_object() || json["states"].empty()) {
        error = "a controller needs a \"states\" object with at least one state";
        return false;
    }
    AnimatorController c;
    if (json.contains("parameters")) {
        const Json& params = json["parameters"];
        if (!params.is_object()) {
            error = "\"parameters\" maps names to booleans";
            return false;
        }
        for (auto it = params.begin(); it != params.end(); ++it) {
            if (!it->is_boolean()) {
                error = "parameter \"" + it.key() + "\" must be a boolean";
                return false;
            }
            c.parameters[it.key()] = it->get<bool>();
        }
    }
    // nlohmann's object keeps keys sorted; the default state is named explicitly for that reason.
    for (auto it = json["states"].begin(); it != json["states"].end(); ++it) {
        const Json& sj = *it;
        if (!sj.is_object()) {
            error = "state \"" + it.key() + "\" must be an object";
            return false;
        }
        AnimatorState s;
        s.name = it.key();
        s.clipPath = sj.value("clip", "");
        s.speed = sj.value("speed", 1.0f);
        s.loop = sj.value("loop", true);
        // The `true` stored above is only provisional when "loop" is absent; this flag lets the
        // loader replace it.
        s.loopFromClip = !sj.contains("loop");
        c.states.push_back(std::move(s));
    }
    // With no "defaultState" the first key in sorted order is used, not the first in the file:
    // states written as "walk", "idle" start in "idle".
    const std::string def = json.value("defaultState", c.states.front().name);
    c.defaultState = c.FindState(def);
    if (c.defaultState < 0) {
        error = "defaultState \"" + def + "\" is not a state";
        return false;
    }
    if (json.contains("transitions")) {
        const Json& list = json["transitions"];
        if (!list.is_array()) {
            error = "\"transitions\" must be an array";
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& tj = list[i];
            const std::string where = "transitions[" + std::to_string(i) + "]: ";
            if (!tj.is_object()) {
                error = where + "must be an object";
                return false;
            }
            AnimatorTransition t;
            const std::string from = tj.value("from", "");
            const std::string to = tj.value("to", "");
            // Any-state and an unknown name both come out as -1, so the check below looks at the
            // text of "from" to tell them apart. A missing "from" reads as an empty name, not as
            // any-state.
            t.from = from == "*" ? -1 : c.FindState(from);
            t.to = c.FindState(to);
            if ((from != "*" && t.from < 0) || t.to < 0) {
                error = where + "\"from\" and \"to\" must name states (\"*\" for any state)";
                return false;
            }
            t.blend = tj.value("blend", 0.25f);
            t.exitTime = tj.value("exitTime", -1.0f);
            if (tj.contains("when")) {
                const Json& when = tj["when"];
                if (!when.is_object()) {
                    error = where + "\"when\" maps parameters to booleans";
                    return false;
                }
                for (auto w = when.begin(); w != when.end(); ++w) {
                    // Requiring a declared parameter catches a misspelt name at load; at run time
                    // a condition on an unknown parameter would simply never hold.
                    if (!w->is_boolean() || !c.parameters.count(w.key())) {
                        error = where + "condition \"" + w.key() + "\" needs a declared boolean parameter";
                        return false;
                    }
                    t.when.push_back({w.key(), w->get<bool>()});
                }
            }
            // With neither, the transition would fire on the first test after its state was
            // entered. A negative exitTime counts as none, so it does not satisfy this check.
            if (t.when.empty() && t.exitTime < 0) {
                error = where + "needs a \"when\" condition or an \"exitTime\"";
                return false;
            }
            if (t.blend < 0) t.blend = 0;
            c.transitions.push_back(std::move(t));
        }
    }
    // `out` is assigned only here, so a failed parse leaves the caller's controller as it was.
    out = std::move(c);
    return true;
}

}  // namespace kd
