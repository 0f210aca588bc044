// The follow and talk cameras in the shipped house: walked through every doorway both ways and
// through the talks of levels 0 and 3 (the bot playing them through the touch controls), the camera
// stands outside every collider and has a clear line to the player in every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/player/RPGCamera.h"

namespace kd {
namespace {

constexpr float kEyeHeight = 1.1f;
constexpr float kLens = 0.1f;  // the near plane: nothing solid within this of the camera

bool UnderPlayer(const GameObject* o) {
    for (; o; o = o->Parent())
        if (o->name == "Player") return true;
    return false;
}

// Faults of this frame's view, for the walking camera only (the success camera is another object).
class ViewCheck {
public:
    explicit ViewCheck(test::TestWorld& w) : w_(w) {}

    void Frame(const std::string& where) {
        GameObject* camera = w_.Find("MainCamera");
        GameObject* player = w_.Find("Player");
        if (!camera || !player || !camera->activeInHierarchy()) return;
        Physics* physics = w_.engine.GetService<Physics>();
        ++frames;
        const Vec3 lens = camera->Position();
        if (physics->CheckSphere(lens, kLens)) Fault(where, "the camera stands inside a collider", lens);
        const Vec3 eye = player->Position() + Vec3{0, kEyeHeight, 0};
        RaycastHit hit;
        // People may cross the line (the talk's other speaker, a sister walking by); walls, doors,
        // furniture may not.
        if (physics->Raycast(lens, eye - lens, Vec3::Distance(lens, eye), hit) && !UnderPlayer(hit.gameObject) &&
            !(hit.collider && hit.collider->IsMover()))
            Fault(where, "the player is hidden behind " + hit.gameObject->name, lens);
    }
    int frames = 0;
    std::vector<std::string> faults;
    int count = 0;

private:
    void Fault(const std::string& where, const std::string& what, Vec3 at) {
        ++count;
        if (faults.size() < 8)
            faults.push_back(where + ": " + what + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                             std::to_string(at.z) + ")");
    }
    test::TestWorld& w_;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(CameraClearance, TheTalksOfLevelsZeroAndThreeKeepTheCameraClearAndThePlayerInSight) {
    for (int level : {0, 3}) {
        test::AutoplayWorld w(KINDAY_CONTENT_DIR);
        ViewCheck check(w);
        const int rc = w.Run(test::AutoplayWorld::Level(level), 120, [&] {
            if (w.engine.scenes().CurrentName() == "Day_Scene") check.Frame("level " + std::to_string(level));
        });
        ASSERT_EQ(rc, 0) << w.result << "\n" << w.Trace();
        EXPECT_GT(check.frames, 600) << "level " << level;
        EXPECT_EQ(check.count, 0) << "level " << level << ", of " << check.frames << " frames:\n" << Lines(check.faults);
    }
}

TEST(CameraClearance, WalkingThroughEveryDoorwayKeepsTheCameraClearAndThePlayerInSight) {
    test::AutoplayWorld w(KINDAY_CONTENT_DIR);
    w.prefs().SetInt("Level", 0);
    ASSERT_TRUE(w.engine.scenes().LoadNow("Day_Scene"));
    UiSystem* ui = w.engine.GetService<UiSystem>();
    auto press = [&](const std::string& path) {
        for (int i = 0; i < 600 && !(w.Find(path) && w.Find(path)->activeInHierarchy()); ++i) w.Step();
        std::string why;
        ASSERT_TRUE(ui->Click(w.Find(path), why)) << path << ": " << why;
        w.Step();
    };
    press("Popup/Instruction/Ok");
    press("UI/Info/InfoOk");
    kinday::RPGCamera* rpg = w.Find("MainCamera")->GetComponent<kinday::RPGCamera>().Get();
    for (int i = 0; i < 600 && !rpg->Enabled(); ++i) w.Step();
    ASSERT_TRUE(rpg->Enabled()) << "the opening swing handed over";

    struct Door {
        const char* name;
        float x, z;  // the middle of the doorway
    };
    const Door doors[] = {{"front", -6, 0.1f},           {"living room", -2.5f, 7},   {"kitchen", 2.5f, 7},
                          {"parents' bedroom", -8, 9},   {"children's bedroom", 0, 9}, {"bathroom", 6, 9}};
    // The house alone: the level's own people and triggers stay out of the doorways.
    w.Find("Zones/Zone0")->SetActive(false);
    ViewCheck check(w);
    GameObject* player = w.Find("Player");
    for (const Door& door : doors) {
        for (float heading : {0.0f, 180.0f}) {
            const float side = heading == 0 ? -1.0f : 1.0f;
            const std::string where = std::string(door.name) + (heading == 0 ? " doorway going north" : " doorway going south");
            player->SetPosition({door.x, 0.05f, door.z + side * 1.4f});
            rpg->x = heading;
            rpg->y = 0;
            w.Step(2);
            w.input().SetKey("W", true);
            float walked = 0;
            const Vec3 start = player->Position();
            for (int i = 0; i < 90; ++i) {
                w.Step();
                check.Frame(where);
                walked = Vec3::Distance(player->Position(), start);
            }
            w.input().SetKey("W", false);
            w.Step(2);
            EXPECT_GT(walked, 2.4f) << where << ": the walk went through";
        }
    }
    EXPECT_EQ(check.count, 0) << "of " << check.frames << " frames:\n" << Lines(check.faults);
}

}  // namespace
}  // namespace kd
