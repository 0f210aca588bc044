// Outfits on a scene whose lists hold only one model: a fault naming the component and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerTexture.h"
#include "harness/TestWorld.h"

namespace kinday::test {
namespace {

// Loads an outfit component whose four lists hold one entry each and checks that the shortage is
// reported twice: as scene faults at loading, then as a logged fault when Start runs.
TEST(PlayerTextureLists, AOneModelListIsAnAuthoringFaultNamingTheField) {
    kd::test::TestWorld w(KINDAY_CONTENT_DIR);
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Son", "components": [{"type": "MeshRenderer"}]},
        {"name": "Dresser", "components": [{"type": "PlayerTexture", "Player": ["Son"],
            "tex1": ["textures/outfits/son_home.png"], "tex2": ["textures/outfits/son_school.png"],
            "tex3": ["textures/outfits/son_homedress.png"]}]}]})"));
    std::vector<std::string> faults;
    for (const kd::SceneFault& f : w.engine.scenes().LastFaults()) faults.push_back(f.Format());
    for (const char* field : {"Player", "tex1", "tex2", "tex3"}) {
        const std::string expected = std::string("Test: Dresser: PlayerTexture.") + field + ": has 1 entries; needs at least 2";
        // Only the beginning is compared, so a fault may carry more text after the count.
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.starts_with(expected); }))
            << expected;
    }
    // Start runs in this first step and asks for entry 1 of a list that ends at 0.
    w.Step();
    EXPECT_TRUE(w.Logged("authoring fault: PlayerTexture on Dresser, in Start: PlayerTexture.Player has no entry 1 (it holds 1)"));
    // libstdc++ puts this word in the message of a failed vector::at, so its absence shows that
    // the fault came from the component's own check.
    EXPECT_FALSE(w.Logged("range_check"));
}

}  // namespace
}  // namespace kinday::test
