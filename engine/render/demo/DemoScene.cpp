/*
 * Builds the demo content: a yard scene, an optional crowd for timing, and a UI panel. The scene
 * functions only create objects and set component fields on the engine they are given; drawing
 * happens later, when the renderer reads that scene. The panel is separate from the scene: it is a
 * draw list returned by value, whose layout depends on the height alone. Calling a scene function
 * again adds a second set of objects, since nothing is looked up or cleared first.
 */
#include "engine/render/demo/DemoScene.h"

#include <stb_easy_font.h>

#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/demo/Figure.h"

namespace kd::demo {
namespace {

// The proportions are for size 1 and the root's scale resizes the whole tree. The cylinder mesh is
// 2 high, so a Y scale of 0.7 makes a trunk of 1.4, centred at 0.7 to stand on the ground. The
// crown spans 1.25 to 2.75 and so hides the trunk's top.
void Tree(Engine& engine, Vec3 pos, float size) {
    GameObject* root = engine.CreateObject("Tree");
    root->SetPosition(pos);
    root->SetLocalScale(Vec3::One() * size);
    Part(engine, root, "Trunk", MeshShape::Cylinder, {0, 0.7f, 0}, {0.3f, 0.7f, 0.3f}, {0.50f, 0.34f, 0.22f, 1});
    Part(engine, root, "Crown", MeshShape::Sphere, {0, 2.0f, 0}, {1.6f, 1.5f, 1.6f}, {0.38f, 0.66f, 0.32f, 1});
    Part(engine, root, "Top", MeshShape::Sphere, {0.2f, 2.7f, 0.1f}, {1.0f, 0.9f, 1.0f}, {0.45f, 0.74f, 0.36f, 1});
}

}  // namespace

void BuildYard(Engine& engine) {
    GameObject* settings = engine.CreateObject("RenderSettings");
    settings->AddComponent<RenderSettings>();

    GameObject* sun = engine.CreateObject("Sun");
    sun->AddComponent<Light>();
    sun->SetEulerAngles({48, -35, 0});

    GameObject* cam = engine.CreateObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    cam->SetPosition({5.5f, 4.2f, -10.5f});
    cam->LookAt({0.5f, 1.1f, 0.5f});

    // The plane mesh is already 10 x 10, so a scale of 40 makes a lawn 400 m across.
    Part(engine, nullptr, "Grass", MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, {0.56f, 0.78f, 0.44f, 1});
    // The box is 0.02 thick and centred at 0.01, which lifts its top just clear of the grass so
    // the two surfaces do not coincide.
    Part(engine, nullptr, "Path", MeshShape::Box, {0, 0.01f, -3.5f}, {1.4f, 0.02f, 7}, {0.86f, 0.82f, 0.74f, 1});

    // The house: walls, a pitched roof from a custom mesh, door and windows.
    GameObject* house = engine.CreateObject("House");
    house->SetPosition({0, 0, 3});
    Part(engine, house, "Walls", MeshShape::Box, {0, 1.5f, 0}, {6, 3, 4}, {0.97f, 0.92f, 0.80f, 1});
    // The roof's origin is at height 3, where the walls end (centre 1.5 plus half of 3), so its
    // vertices start at y 0.
    MeshRenderer* roof = Part(engine, house, "Roof", MeshShape::Custom, {0, 3, 0}, {1, 1, 1}, {0.80f, 0.36f, 0.30f, 1});
    // A prism over the walls with a small overhang: ridge along X.
    roof->vertices = {{-3.3f, 0, -2.3f}, {3.3f, 0, -2.3f}, {3.3f, 1.6f, 0}, {-3.3f, 1.6f, 0},
                      {-3.3f, 0, 2.3f},  {3.3f, 0, 2.3f},  {-3.3f, 0, -2.3f}, {3.3f, 0, -2.3f}};
    // Corner order decides the visible side. For 0, 3, 2 the edges are (0, 1.6, 2.3) and (6.6,
    // 1.6, 2.3), whose cross product is (0, 15.18, -10.56): up and to the front. Swapping two
    // corners would turn that triangle inwards.
    roof->indices = {0, 3, 2, 0, 2, 1,   // front slope
                     4, 5, 2, 4, 2, 3,   // back slope
                     0, 4, 3, 1, 2, 5,   // gable ends
                     0, 1, 5, 0, 5, 4};  // underside
    // Centred on the front wall's plane at z -2, so half of the 0.12 thickness stands out and the
    // rest is sunk in the wall. The windows are set the same way.
    Part(engine, house, "Door", MeshShape::RoundedBox, {0, 0.95f, -2.0f}, {1.0f, 1.9f, 0.12f}, {0.55f, 0.36f, 0.24f, 1});
    for (float x : {-1.9f, 1.9f})
        Part(engine, house, "Window", MeshShape::RoundedBox, {x, 1.8f, -2.0f}, {1.1f, 0.9f, 0.1f}, {0.62f, 0.82f, 0.95f, 1});
    // Spans y 3.5 to 4.7: the base is buried in the roof and the top rises just above the ridge at
    // 4.6.
    Part(engine, house, "Chimney", MeshShape::Box, {1.8f, 4.1f, 0.8f}, {0.5f, 1.2f, 0.5f}, {0.70f, 0.42f, 0.36f, 1});

    Tree(engine, {-5.5f, 0, 1.5f}, 1.1f);
    Tree(engine, {5.8f, 0, 2.5f}, 0.9f);
    Tree(engine, {-7.5f, 0, -4}, 0.8f);

    Figure(engine, "Father", {-1.6f, 0, -3.2f}, 20, 1.85f, {0.30f, 0.52f, 0.82f, 1}, {0.25f, 0.27f, 0.35f, 1});
    Figure(engine, "Daughter", {-0.6f, 0, -3.6f}, -10, 1.2f, {0.95f, 0.55f, 0.65f, 1}, {0.95f, 0.85f, 0.45f, 1});

    // The dog: a body, a head, four legs and a tail.
    GameObject* dog = engine.CreateObject("Dog");
    dog->SetPosition({1.6f, 0, -4.2f});
    dog->SetEulerAngles({0, -60, 0});
    const Color fur{0.80f, 0.58f, 0.36f, 1};
    Part(engine, dog, "Body", MeshShape::RoundedBox, {0, 0.45f, 0}, {0.35f, 0.35f, 0.75f}, fur);
    Part(engine, dog, "Head", MeshShape::RoundedBox, {0, 0.72f, 0.42f}, {0.3f, 0.3f, 0.32f}, fur);
    Part(engine, dog, "Nose", MeshShape::Sphere, {0, 0.68f, 0.6f}, {0.08f, 0.08f, 0.08f}, {0.15f, 0.12f, 0.1f, 1});
    // Each leg is 2 * 0.15 = 0.3 high and reaches from the ground slightly into the body, whose
    // underside is at 0.275.
    for (Vec3 p : {Vec3{-0.12f, 0.15f, 0.28f}, Vec3{0.12f, 0.15f, 0.28f}, Vec3{-0.12f, 0.15f, -0.28f}, Vec3{0.12f, 0.15f, -0.28f}})
        Part(engine, dog, "Leg", MeshShape::Cylinder, p, {0.1f, 0.15f, 0.1f}, fur);
    Part(engine, dog, "Tail", MeshShape::Capsule, {0, 0.62f, -0.45f}, {0.07f, 0.2f, 0.07f}, fur, {-40, 0, 0});

    // The lit box on the lawn and the objective marker beside it.
    Part(engine, nullptr, "RedBox", MeshShape::Box, {3.2f, 0.5f, -2.2f}, {1, 1, 1}, {0.90f, 0.22f, 0.20f, 1}, {0, 25, 0});
    GameObject* marker = engine.CreateObject("Objective");
    marker->SetPosition({3.0f, 0.05f, -5.0f});
    auto* fx = marker->AddComponent<ParticleEffect>();
    fx->color = {1.0f, 0.86f, 0.30f, 0.9f};
    fx->rate = 18;
    fx->radius = 0.45f;
    GameObject* glow = engine.CreateObject("ObjectiveGlow");
    glow->SetPosition({3.0f, 0.6f, -5.0f});
    auto* board = glow->AddComponent<Billboard>();
    board->color = {1.0f, 0.92f, 0.5f, 0.45f};
    board->size = {1.4f, 1.4f};
}

// Lays both groups out in rows by index, so the same counts give the same scene. A count of zero
// or less adds nothing.
void AddCrowd(Engine& engine, int primitives, int figures) {
    const MeshShape shapes[] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::RoundedBox, MeshShape::Capsule};
    const Color colours[] = {{0.95f, 0.75f, 0.30f, 1}, {0.45f, 0.70f, 0.90f, 1}, {0.90f, 0.50f, 0.55f, 1}, {0.60f, 0.80f, 0.50f, 1}};
    const int side = 50;
    for (int i = 0; i < primitives; ++i) {
        // Rows of 50 run back from z 8: item 0 is at x -30, item 49 at x 28.8, and item 50 starts
        // the next row at z 9.2.
        float x = static_cast<float>(i % side - side / 2) * 1.2f, z = 8.0f + static_cast<float>(i / side) * 1.2f;
        // Cycles of 5 shapes and 4 colours share no factor, so a pairing repeats only after 20
        // items.
        Part(engine, nullptr, "Crowd", shapes[i % 5], {x, 0.35f, z}, {0.5f, 0.35f, 0.5f}, colours[i % 4], {0, static_cast<float>(i * 17), 0});
    }
    for (int i = 0; i < figures; ++i) {
        // Rows of ten, from x -5 to 4.9, the first at z -6.5 and each further one 1.3 nearer the
        // camera.
        float x = static_cast<float>(i % 10) * 1.1f - 5.0f, z = -6.5f - static_cast<float>(i / 10) * 1.3f;
        Figure(engine, "Person", {x, 0, z}, static_cast<float>(i * 37), 1.2f + 0.05f * static_cast<float>(i % 6),
               colours[i % 4], colours[(i + 1) % 4]);
    }
}

UiDrawList BuildPanel(int width, int height) {
    UiDrawList list;
    // At 1440 px high s is 2, so the card's corner at (24, 24) lands on pixel (48, 48). Width
    // plays no part, so a caller may keep the list until the height changes.
    const float s = static_cast<float>(height) / 720.0f;  // the layout is authored at 720 px high
    auto quad = [&](Vec2 min, Vec2 max, Color c, std::shared_ptr<const Bitmap> image = nullptr) {
        UiDrawCmd cmd;
        cmd.min = min * s;
        cmd.max = max * s;
        cmd.color = c;
        cmd.image = std::move(image);
        list.cmds.push_back(cmd);
    };
    quad({24, 24}, {404, 164}, {1, 1, 1, 0.82f});
    quad({24, 24}, {404, 30}, {0.98f, 0.62f, 0.22f, 1});

    // The caption, from stb_easy_font's quads (a stand-in until the UI's font draws text).
    char buffer[20000];
    const char* caption = "Kinday render demo";
    int quads = stb_easy_font_print(0, 0, const_cast<char*>(caption), nullptr, buffer, sizeof buffer);
    const float textScale = 2.6f;
    for (int q = 0; q < quads; ++q) {
        float v[16];
        // Each quad takes 4 * 16 = 64 bytes. Copying them out avoids reading floats from a char
        // buffer in place.
        std::memcpy(v, buffer + q * 64, sizeof v);  // 4 vertices of x, y, z, colour
        // Floats 0 and 1 are the first vertex's x and y, 8 and 9 the third's, which is the
        // opposite corner; the two are enough for an upright rectangle.
        Vec2 a{v[0], v[1]}, b{v[8], v[9]};
        quad(Vec2{40, 46} + a * textScale, Vec2{40, 46} + b * textScale, {0.20f, 0.22f, 0.30f, 1});
    }

    // An image: a small checker badge, and a fill bar.
    auto checker = std::make_shared<Bitmap>();
    checker->width = checker->height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Integer halving groups pixels into 2 x 2 blocks: x 0 and 1 in the top row are blue,
            // x 2 and 3 pale.
            bool on = ((x / 2) + (y / 2)) % 2 == 0;
            checker->rgba.insert(checker->rgba.end(), {static_cast<uint8_t>(on ? 80 : 240), static_cast<uint8_t>(on ? 160 : 240),
                                                        static_cast<uint8_t>(on ? 230 : 250), 255});
        }
    // The command shares ownership of the bitmap, so the image outlives this function along with
    // the list.
    quad({40, 96}, {92, 148}, {1, 1, 1, 1}, checker);
    quad({108, 112}, {384, 132}, {0.85f, 0.87f, 0.90f, 1});
    // The track is 384 - 108 = 276 wide; filled to 65 percent, the bar ends at 287.4.
    quad({108, 112}, {108 + 276 * 0.65f, 132}, {0.36f, 0.74f, 0.42f, 1});
    (void)width;
    return list;
}

}  // namespace kd::demo
