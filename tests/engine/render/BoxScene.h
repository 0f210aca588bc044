// The render tests' common scene: a floor, a red box, a sun and a camera looking at the box.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace kd::test {

// Floor, a red box at the origin, a sun from above-left, and a camera 6 m back looking at the box.
struct BoxScene {
    Engine engine;
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* floor = nullptr;
    Light* sun = nullptr;

    BoxScene() {
        GameObject* floorObj = engine.CreateObject("Floor");
        floor = floorObj->AddComponent<MeshRenderer>();
        floor->mesh = MeshShape::Plane;
        floor->material.color = {0.8f, 0.8f, 0.8f, 1};
        floorObj->SetLocalScale({4, 1, 4});

        GameObject* boxObj = engine.CreateObject("Box");
        box = boxObj->AddComponent<MeshRenderer>();
        box->mesh = MeshShape::Box;
        box->material.color = {0.9f, 0.1f, 0.1f, 1};
        boxObj->SetPosition({0, 0.5f, 0});

        GameObject* sunObj = engine.CreateObject("Sun");
        sun = sunObj->AddComponent<Light>();
        sunObj->SetEulerAngles({50, 30, 0});

        GameObject* camObj = engine.CreateObject("Camera");
        camera = camObj->AddComponent<Camera>();
        camObj->SetPosition({0, 2.5f, -6});
        camObj->LookAt({0, 0.5f, 0});
        engine.Frame(1.0f / 60.0f);
    }

    Vec2 Screen(Vec3 world, int w, int h) const {
        Vec3 p = camera->WorldToScreenPoint(world, static_cast<float>(w), static_cast<float>(h));
        return {p.x, p.y};
    }
};

}  // namespace kd::test
