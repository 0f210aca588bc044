// The fixture gameplay scene with the park's levels spliced in (tests/fixtures/level/park.json):
// the football pitch in zone 8, the dog walk in 16, the race's starter and hurdle in 20, hide and
// seek in 21 and the dance floor in 22, on a ground slab. The player's state machine knows the
// kick and the dances. Levels open without their instruction, so time runs from the first frame.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "game/level/LevelWorld.h"

namespace kinday::test {

inline const std::string kParkFixture = std::string(KINDAY_TEST_FIXTURES) + "/level/park.json";

class ParkWorld : public LevelWorld {
public:
    // Level `level`, patched by `patch` after the park is spliced in; the driver has started.
    void Open(int level, const std::function<void(kd::Json&)>& patch = {}) {
        LoadDay(level, [&](kd::Json& s) {
            Splice(s);
            NoInstruction(s, level);
            if (patch) patch(s);
        });
        Step();
    }

    static void Splice(kd::Json& s) {
        std::ifstream in(kParkFixture);
        std::stringstream text;
        text << in.rdbuf();
        kd::Json park;
        std::string error;
        ASSERT_TRUE(kd::ParseJson(text.str(), park, error)) << error;
        s["objects"].push_back(park["ground"]);
        for (auto& [zone, children] : park["zones"].items()) {
            kd::Json& z = ObjectJson(s, "Zones/" + zone);
            kd::Json merged = children;
            if (z.contains("children"))
                for (auto& c : z["children"]) merged.push_back(c);
            z["children"] = merged;
        }
        for (auto& [overlay, children] : park["ui"].items()) ObjectJson(s, "UI/" + overlay)["children"] = children;
        for (auto& overlay : park["overlays"]) ObjectJson(s, "UI")["children"].push_back(overlay);
        for (auto& c : ObjectJson(s, "Player")["components"])
            if (c["type"] == "Animator") c["controller"] = "level/anim/park.controller.json";
    }

    kd::Animator& AnimatorOf(const std::string& path) { return *Find(path)->GetComponent<kd::Animator>(); }
    std::string StateOf(const std::string& path) { return AnimatorOf(path).CurrentStateName(); }
    std::string TextOf(const std::string& path) { return Find(path)->GetComponent<kd::Text>()->text; }
};

}  // namespace kinday::test
