/*
 * Writes a scene as JSON text from a table of prefab names and positions, loads it, then adds the
 * render settings, sun, lawn and camera from code. A last pass over the roots sets the state of
 * those that have an Animator. Loading has to come first, because the close-up camera reads the
 * loaded character's scale and the last pass needs its animators.
 */
#include "engine/render/demo/RigLineup.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

namespace kd::demo {

namespace {
struct Slot {
    const char* prefab;
    float x;
};
// Adults at the ends, children in the middle, pets in front.
const std::vector<Slot> kLineup = {{"teacher", -3.3f}, {"father", -2.2f}, {"mother", -1.1f}, {"son", 0.0f},
                                   {"daughter", 0.9f}, {"classmate_a", 1.8f}, {"classmate_b", 2.7f}};
}  // namespace

bool BuildRigLineup(Engine& engine, const std::string& contentRoot, const std::string& state, const std::string& closeUp) {
    engine.scenes().SetContentRoot(contentRoot);
    std::string objects;
    auto add = [&](const std::string& prefab, float x, float z, float yaw) {
        // A close-up name that matches no prefab adds nothing, which leaves the object list empty.
        if (!closeUp.empty() && prefab != closeUp) return;
        if (!closeUp.empty()) {
            // The close-up camera aims at x = z = 0, so the one character moves there.
            x = z = 0;
            yaw = prefab == "dog" || prefab == "cat" ? 250.0f : 205.0f;
        }
        // The separator goes before each entry except the first, as JSON allows no trailing comma.
        // For "son" the position comes out as [0.000000, 0, 0.000000].
        objects += std::string(objects.empty() ? "" : ",\n") + "{\"prefab\": \"prefabs/characters/" + prefab +
                   ".json\", \"position\": [" + std::to_string(x) + ", 0, " + std::to_string(z) + "], \"rotation\": [0, " +
                   std::to_string(yaw) + ", 0]}";
    };
    for (const Slot& s : kLineup) add(s.prefab, s.x, 0, 205);  // three-quarter on, so limbs read
    add("dog", -1.65f, -1.2f, 240);
    add("cat", 1.35f, -1.3f, 120);
    const std::string scene = "{\"name\": \"Rigs\", \"objects\": [\n" + objects + "]}";
    if (!engine.scenes().LoadTextNow(scene, "Rigs")) return false;

    GameObject* settings = engine.CreateObject("RenderSettings");
    settings->AddComponent<RenderSettings>();
    GameObject* sun = engine.CreateObject("Sun");
    sun->AddComponent<Light>()->intensity = 0.75f;
    sun->SetEulerAngles({48, 25, 0});  // from behind the camera's left shoulder: faces lit, shadows behind
    GameObject* lawn = engine.CreateObject("Lawn");
    auto* grass = lawn->AddComponent<MeshRenderer>();
    grass->mesh = MeshShape::Plane;
    grass->material.color = {0.60f, 0.80f, 0.50f, 1};
    lawn->SetLocalScale({4, 1, 4});

    GameObject* cam = engine.CreateObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    if (closeUp.empty()) {
        camera->fieldOfView = 34;
        cam->SetPosition({0.6f, 2.1f, -8.6f});
        cam->LookAt({-0.2f, 0.8f, 0});
    } else {
        // Framed to the character's own size, so a child fills the picture as an adult does.
        camera->fieldOfView = 30;
        const bool pet = closeUp == "dog" || closeUp == "cat";
        float size = closeUp == "cat" ? 0.65f : 1.0f;  // pets are built to size, people scaled
        // For people the loaded root's y scale stands for their size.
        for (const auto& root : engine.Roots())
            if (root->GetComponent<Animator>() && !pet) size = root->LocalScale().y;
        // Target and camera offset both grow with size, so the viewing angle stays the same. A
        // person of size 0.7 is aimed at y = 0.595 from (1.68, 1.12, -2.8).
        const Vec3 target = pet ? Vec3{0, 0.3f * size, 0} : Vec3{0, 0.85f * size, 0};
        cam->SetPosition(target + (pet ? Vec3{1.9f, 0.8f, -2.7f} : Vec3{2.4f, 0.75f, -4.0f}) * size);
        cam->LookAt(target);
    }

    for (const auto& root : engine.Roots()) {
        Animator* animator = root->GetComponent<Animator>();
        if (!animator || state.empty()) continue;
        // Without the human controller, a root plays Idle for a state outside this test, such as
        // "Sit" on one not named Dog.
        const bool has = animator->controller.path == "anim/human.controller.json" || state == "walk" || state == "run" ||
                         state == "Idle" || (state == "Sit" && root->name == "Dog");
        // Locomotion states hold only while their booleans do.
        animator->SetBool("walk", state == "walk" || state == "run");
        // "run" sets both booleans, "walk" only the first, and other states clear both.
        animator->SetBool("run", state == "run");
        animator->Play(has ? state : "Idle");
    }
    return true;
}

}  // namespace kd::demo
