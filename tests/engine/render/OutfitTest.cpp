// Outfits as texture sets on the shipped son and daughter rigs: PlayerTexture sets one texture on
// each model's Chest, and every clothed part of that rig shows its own region of it, while the
// other parts, and every other rig, keep their own material.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerTexture.h"
#include "harness/TestWorld.h"

namespace kd {
namespace {

using test::TestWorld;

// Splits a 0xRRGGBB number into channels by shifting and masking, then scales each by 1/255; alpha
// is fixed at 1. Hex(0x3d6fb0) gives 61, 111 and 176, so about 0.239, 0.435 and 0.690.
Color Hex(unsigned v) {
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f, static_cast<float>(v & 255) / 255.0f, 1};
}

// The clothed parts and the atlas tile (column, row of the 4 x 4 grid) each samples.
const std::map<std::string, std::pair<int, int>> kClothed = {
    {"Torso/Chest", {0, 0}},          {"Torso/ArmL/ShoulderL", {1, 0}},          {"Torso/ArmR/UpperArmR", {2, 0}},
    {"Torso/ArmL/ForearmL/LowerL", {3, 0}}, {"Torso/Pelvis", {0, 1}},            {"LegR/ThighR", {1, 1}},
    {"LegL/ShinL/CalfL", {2, 1}},     {"LegR/ShinR/SockR", {3, 1}},              {"LegL/ShinL/FootL/ShoeL", {0, 2}},
};
// These paths must exist with a renderer on both dressed rigs, since the test stops at a null part
// before it compares materials.
const char* const kUnclothed[] = {"Torso/Head/Face", "Torso/Head/Hair", "Torso/ArmR/ForearmR/HandR/PalmR", "Torso/Neck"};

// Son and Daughter are dressed by the PlayerTexture on Driver, whose lists pair up by position:
// the first Player path takes the first file of each texture list, the second path the second.
// Neighbour uses the daughter prefab too but is not in Player, so it serves as the undressed
// control.
struct OutfitWorld : TestWorld {
    OutfitWorld() : TestWorld(KINDAY_CONTENT_DIR) {
        // A fatal gtest assertion cannot be used in a constructor, so the result of the load is
        // stored and each test asserts it before using the rigs.
        loaded = Load(R"({"objects": [
            {"prefab": "prefabs/characters/son.json", "name": "Son"},
            {"prefab": "prefabs/characters/daughter.json", "name": "Daughter"},
            {"prefab": "prefabs/characters/daughter.json", "name": "Neighbour", "position": [3, 0, 0]},
            {"name": "Driver", "components": [{"type": "PlayerTexture", "Player": ["Son/Torso/Chest", "Daughter/Torso/Chest"],
                "tex1": ["textures/outfits/son_home.png", "textures/outfits/daughter_home.png"],
                "tex2": ["textures/outfits/son_school.png", "textures/outfits/daughter_school.png"],
                "tex3": ["textures/outfits/son_homedress.png", "textures/outfits/daughter_homedress.png"]}]}]})");
        Step();
        outfits = Find("Driver")->GetComponent<kinday::PlayerTexture>().Get();
    }
    // Joins rig and path with a slash, so Part("Son", "Torso/Chest") finds "Son/Torso/Chest". A
    // missing object gives nullptr instead of a crash, which lets the caller fail with the path in
    // its trace.
    MeshRenderer* Part(const std::string& rig, const std::string& path) {
        GameObject* o = Find(rig + "/" + path);
        return o ? o->GetComponent<MeshRenderer>().Get() : nullptr;
    }
    bool loaded = false;
    kinday::PlayerTexture* outfits = nullptr;
};

TEST(OutfitTest, EveryClothedPartShowsItsRegionOfTheOutfitOnItsOwnRig) {
    OutfitWorld w;
    ASSERT_TRUE(w.loaded);
    ASSERT_NE(w.outfits, nullptr);
    // One outfit change: the method that puts it on, held as a member pointer so the loop can call
    // it, and the file stem each rig should then show.
    struct Step {
        void (kinday::PlayerTexture::*wear)();
        const char* son;
        const char* daughter;
    };
    // Every step asks for files that differ from those of the step before, so a part that kept its
    // previous texture fails the comparison on the next pass.
    const Step steps[] = {{&kinday::PlayerTexture::Texture2, "son_school", "daughter_school"},
                          {&kinday::PlayerTexture::Texture1, "son_home", "daughter_home"},
                          {&kinday::PlayerTexture::Texture3, "son_homedress", "daughter_homedress"}};
    for (const Step& step : steps) {
        (w.outfits->*step.wear)();
        // Both rigs are checked after the single call above: one change has to dress the two of
        // them, each from its own file.
        for (auto [rig, file] : {std::pair{"Son", step.son}, std::pair{"Daughter", step.daughter}}) {
            const std::string texture = std::string("textures/outfits/") + file + ".png";
            for (const auto& [path, tile] : kClothed) {
                SCOPED_TRACE(std::string(rig) + "/" + path + " in " + file);
                MeshRenderer* part = w.Part(rig, path);
                ASSERT_NE(part, nullptr);
                // Shown() reports the surface after the outfit is resolved, which can differ from
                // the part's own material; the unclothed parts below are where the two must agree.
                const ShownSurface shown = part->Shown();
                EXPECT_EQ(shown.texture, texture);
                // The middle 48 of the tile's 64 pixels, in a 256-pixel atlas.
                EXPECT_NEAR(shown.region.x, (tile.first * 64 + 8) / 256.0f, 1e-4f);
                // Tile (2, 1) starts at pixel (128, 64); the 8-pixel margin moves the region to
                // (136, 72), which is 0.53125 and 0.28125 of the atlas. The z and w below are the
                // size of the region, 0.1875 each, and not its far corner.
                EXPECT_NEAR(shown.region.y, (tile.second * 64 + 8) / 256.0f, 1e-4f);
                EXPECT_NEAR(shown.region.z, 48 / 256.0f, 1e-4f);
                EXPECT_NEAR(shown.region.w, 48 / 256.0f, 1e-4f);
                EXPECT_EQ(shown.color, (Color{1, 1, 1, 1}));  // the outfit's own colours
            }
            for (const char* path : kUnclothed) {
                SCOPED_TRACE(std::string(rig) + "/" + path);
                MeshRenderer* part = w.Part(rig, path);
                ASSERT_NE(part, nullptr);
                EXPECT_EQ(part->Shown().texture, "");
                // Compared with the part's live material instead of a fixed colour, so the check
                // holds for both rigs whatever their prefabs define.
                EXPECT_EQ(part->Shown().color, part->material.color);
            }
        }
        // The daughter's skirt, and a third rig from the same prefab that nobody dressed.
        EXPECT_EQ(w.Part("Daughter", "Torso/Skirt")->Shown().texture, std::string("textures/outfits/") + step.daughter + ".png");
        EXPECT_EQ(w.Part("Neighbour", "Torso/Skirt")->Shown().texture, "");
        EXPECT_EQ(w.Part("Neighbour", "Torso/Chest")->Shown().texture, "");
    }
}

// No Texture method has been called when the first loop runs, so the parts have only their own
// material to show. The region {0, 0, 1, 1} is offset zero and size one, the whole UV range.
TEST(OutfitTest, WithoutATextureEveryPartShowsItsOwnColourOverItsWholeUv) {
    OutfitWorld w;
    ASSERT_TRUE(w.loaded);
    const std::map<std::string, Color> expected = {
        {"Son/Torso/Chest", Hex(0x5aaa5a)},      {"Son/Torso/Pelvis", Hex(0x3d6fb0)},
        {"Son/LegL/ShinL/CalfL", Hex(0xf0c4a2)}, {"Daughter/Torso/Skirt", Hex(0xf2c84b)},
        {"Daughter/LegR/ShinR/FootR/ShoeR", Hex(0xd95a7a)}};
    for (const auto& [path, color] : expected) {
        SCOPED_TRACE(path);
        GameObject* o = w.Find(path);
        ASSERT_NE(o, nullptr);
        const ShownSurface shown = o->GetComponent<MeshRenderer>()->Shown();
        EXPECT_EQ(shown.texture, "");
        EXPECT_EQ(shown.region, (Vec4{0, 0, 1, 1}));
        // The tolerance is finer than one 8-bit step, 1/255 or about 0.0039, so a channel that is
        // off by a single level fails.
        EXPECT_NEAR(shown.color.r, color.r, 1e-3f);
        EXPECT_NEAR(shown.color.g, color.g, 1e-3f);
        EXPECT_NEAR(shown.color.b, color.b, 1e-3f);
    }
    // A part whose source renderer is gone falls back to its own material.
    MeshRenderer* pelvis = w.Find("Son/Torso/Pelvis")->GetComponent<MeshRenderer>().Get();
    // The outfit is put on and confirmed first; otherwise the empty texture after the Chest is
    // destroyed would prove nothing, as the pelvis started without one.
    w.outfits->Texture1();
    EXPECT_EQ(pelvis->Shown().texture, "textures/outfits/son_home.png");
    // Pelvis is a sibling of Chest under Torso and not its child, so it outlives the destroyed
    // object and the pelvis pointer can still be used. The result is read after another step of
    // the world.
    w.engine.Destroy(w.Find("Son/Torso/Chest"), 0);
    w.Step();
    EXPECT_EQ(pelvis->Shown().texture, "");
    EXPECT_NEAR(pelvis->Shown().color.b, Hex(0x3d6fb0).b, 1e-3f);
}

}  // namespace
}  // namespace kd
