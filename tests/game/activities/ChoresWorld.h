// The fixture gameplay scene with small objects added for the chores, the cat and the crowds: trigger
// volumes, people who can walk into them (a sphere on a kinematic body, as the fixture's bystander)
// and walkers. Objects are added to the scene's JSON before it loads, so their components start
// with the scene, as authored ones do.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {

inline constexpr const char* kPersonController = "level/anim/person.controller.json";

// A trigger volume of `size` at `at` carrying `component` (a JSON component entry).
inline kd::Json Volume(const std::string& name, kd::Vec3 at, kd::Json component, kd::Vec3 size = {1, 2, 1}, bool active = true) {
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"active", active},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}}, std::move(component)}}};
}
// Someone who can walk into volumes: an animator, a sphere on a kinematic body and, when `walker`,
// a navigation agent and a walker (both off, as the scenes keep them until a walk starts).
inline kd::Json Person(const std::string& name, kd::Vec3 at, const std::string& tag = "Untagged", bool walker = true) {
    kd::Json components = {{{"type", "Animator"}, {"controller", kPersonController}},
                           {{"type", "SphereCollider"}, {"radius", 0.3}},
                           {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}};
    if (walker) {
        components.push_back({{"type", "NavMeshAgent"}, {"enabled", false}});
        components.push_back({{"type", "NavMeshTest"}, {"enabled", false}, {"stopingDistance", 0.3}});
    }
    return {{"name", name}, {"tag", tag}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}
inline kd::Json Marker(const std::string& name, kd::Vec3 at, bool active = true) {
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"active", active}};
}

class ChoresWorld : public LevelWorld {
public:
    // Level `level` (its instruction left out, so time runs) with `objects` added at the scene's root.
    void Open(int level, const std::vector<kd::Json>& objects) {
        LoadDay(level, [&](kd::Json& s) {
            NoInstruction(s, level);
            for (const auto& o : objects) s["objects"].push_back(o);
        });
        Step();
    }
    kd::Animator& AnimatorOf(const std::string& path) { return *Find(path)->GetComponent<kd::Animator>(); }
    NavMeshTest& WalkerOf(const std::string& path) { return *Find(path)->GetComponent<NavMeshTest>(); }
    kd::NavMeshAgent& AgentOf(const std::string& path) { return *Find(path)->GetComponent<kd::NavMeshAgent>(); }
    bool Walking(const std::string& path) { return WalkerOf(path).Enabled() && AgentOf(path).Enabled(); }
    static void ExpectNoFaultsLogged() {
        for (const kd::LogLine& line : kd::Log::Get().Since(0)) EXPECT_EQ(line.text.find("authoring fault"), std::string::npos) << line.text;
    }
    static int LinesSaying(const std::string& text) {
        int n = 0;
        for (const kd::LogLine& line : kd::Log::Get().Since(0)) n += line.text == text;
        return n;
    }
    static int LinesContaining(const std::string& text) {
        int n = 0;
        for (const kd::LogLine& line : kd::Log::Get().Since(0)) n += line.text.find(text) != std::string::npos;
        return n;
    }
    // The level was won: the driver's success routine switched to the success camera.
    bool Won() { return Active("SuccessFailCam") || Active("UI/Popup/Win"); }
};

}  // namespace kinday::test
