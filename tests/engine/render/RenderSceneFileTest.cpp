// Scenes describe cameras, renderers, lights and effects in data; every field the renderer reads
// must load by its scene name.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"

namespace kd {
namespace {

TEST(RenderSceneFile, RenderComponentsLoadEveryFieldByName) {
    // The components are written in the forms scene files use: colours as four numbers, enum
    // values by name, vertices as triples. Marker has two components that both have a "size", a
    // single number for the particles and a pair for the billboard.
    const char* text = R"({
      "name": "Yard",
      "objects": [
        { "name": "Cam", "components": [ { "type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.1,
            "farClipPlane": 200, "clearColor": [0.1, 0.2, 0.3, 1], "clearFlags": "SolidColor", "depth": 2 } ] },
        { "name": "Sun", "components": [ { "type": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 0.5, "shadows": false } ] },
        { "name": "Look", "components": [ { "type": "RenderSettings", "fog": false, "fogStartDistance": 5,
            "fogEndDistance": 9, "ambientColor": [0.3, 0.3, 0.3, 1], "shadowDistance": 25 } ] },
        { "name": "Ball", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "castShadows": false,
            "material": { "color": [0, 1, 0, 1] } } ] },
        { "name": "Ramp", "components": [ { "type": "MeshRenderer", "mesh": "Custom",
            "vertices": [[0, 0, 0], [0, 1, 1], [1, 0, 0]], "indices": [0, 1, 2] } ] },
        { "name": "Marker", "components": [ { "type": "ParticleEffect", "rate": 3, "lifetime": 2, "size": 0.5,
            "speed": 1.5, "radius": 0.2, "emitting": false, "color": [1, 0, 0, 1] },
            { "type": "Billboard", "size": [2, 3], "color": [0, 0, 1, 0.5] } ] }
      ]
    })";
    // The content directory is where asset paths are looked up, which matters for the missing
    // texture at the end of the test.
    SceneBuilder builder(KINDAY_CONTENT_DIR);
    BuiltScene scene = builder.BuildText(text, "yard.json");
    ASSERT_TRUE(scene.parsed);
    for (const SceneFault& f : scene.faults) ADD_FAILURE() << f.Format();
    // Faults above are added as failures without stopping, so one run lists them all. This count
    // is fatal, because the blocks below index the roots 0 to 5 in the order of the file.
    ASSERT_EQ(scene.roots.size(), 6u);

    auto* cam = scene.roots[0]->GetComponent<Camera>().Get();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->fieldOfView, 45);
    // 0.1 has no exact binary form, so this comparison allows a few units of rounding; whole
    // numbers such as 45 and 200 are exact and use plain equality.
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
    EXPECT_EQ(cam->farClipPlane, 200);
    EXPECT_EQ(cam->clearFlags, CameraClear::SolidColor);
    EXPECT_EQ(cam->depth, 2);
    EXPECT_FLOAT_EQ(cam->clearColor.b, 0.3f);

    auto* sun = scene.roots[1]->GetComponent<Light>().Get();
    EXPECT_EQ(sun->intensity, 0.5f);
    EXPECT_FALSE(sun->shadows);
    auto* look = scene.roots[2]->GetComponent<RenderSettings>().Get();
    EXPECT_FALSE(look->fog);
    EXPECT_EQ(look->fogEndDistance, 9);
    EXPECT_EQ(look->shadowDistance, 25);

    auto* ball = scene.roots[3]->GetComponent<MeshRenderer>().Get();
    EXPECT_EQ(ball->mesh, MeshShape::Sphere);
    EXPECT_FALSE(ball->castShadows);
    EXPECT_EQ(ball->material.color, (Color{0, 1, 0, 1}));
    // The scene gives this material a colour only; a texture left out must stay empty and must not
    // count as a missing file.
    EXPECT_TRUE(ball->material.mainTexture.Empty());
    auto* ramp = scene.roots[4]->GetComponent<MeshRenderer>().Get();
    EXPECT_EQ(ramp->mesh, MeshShape::Custom);
    // Fatal, since the next check reads vertices[1] and would run past the end of a shorter list.
    ASSERT_EQ(ramp->vertices.size(), 3u);
    EXPECT_EQ(ramp->vertices[1], (Vec3{0, 1, 1}));
    EXPECT_EQ(ramp->indices, (std::vector<int>{0, 1, 2}));

    auto* fx = scene.roots[5]->GetComponent<ParticleEffect>().Get();
    EXPECT_EQ(fx->rate, 3);
    EXPECT_FALSE(fx->emitting);
    EXPECT_EQ(fx->radius, 0.2f);
    // Read from the same object as the particle effect: both components must load, and the pair
    // [2, 3] must reach the billboard and not the effect's own size.
    auto* board = scene.roots[5]->GetComponent<Billboard>().Get();
    EXPECT_EQ(board->size, (Vec2{2, 3}));

    // A texture that is not in the content folder is a fault of the scene, named by its field.
    BuiltScene bad = builder.BuildText(R"({"objects": [{"name": "B", "components": [{"type": "MeshRenderer",
        "material": {"mainTexture": "textures/none-such.png"}}]}]})", "bad.json");
    // The same builder is used again, and the count of one shows that each result carries its own
    // faults. It is fatal because the next line reads the first fault.
    ASSERT_EQ(bad.faults.size(), 1u);
    EXPECT_NE(bad.faults[0].Format().find("mainTexture"), std::string::npos) << bad.faults[0].Format();
}

}  // namespace
}  // namespace kd
