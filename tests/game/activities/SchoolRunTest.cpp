// The school run's stops: picking the children up in the car, dropping them at school, the bus
// halting at its stop, boarding the bus, and the friend waiting at a pick-up point.
#include <gtest/gtest.h>

#include "engine/minimap/MinimapController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/AICarController.h"
#include "engine/vehicle/CarController.h"
#include "game/dialogue/L1Statements.h"
#include "game/level/LevelWorld.h"
#include "game/player/PlayerControl.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Puts one stop component at a time into a school-run level and checks what it does when a vehicle
// or a person enters its trigger. Each test opens a RunWorld, which adds the stop, a van and two
// buses to the level's JSON, then teleports somebody to kStop and steps the engine. Braking shows
// as Rigidbody drag: the added vehicles start at 0.05, and a stop raises the drag to 5 or more.
// Delays are summed from StepUntil results and compared within a few frames.
const kd::Vec3 kStop{60, 0, 60};

// `fields` is merged over the type, so each test passes just the references its component needs.
kd::Json Stop(const std::string& type, const kd::Json& fields) {
    kd::Json component = {{"type", type}};
    component.update(fields);
    return {{"name", "Stop"},
            {"position", {kStop.x, kStop.y, kStop.z}},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 4}}}, component}}};
}

// These vehicles carry the player's tag, so a stop cannot tell them from the player by tag alone.
// The bodies are kinematic and without gravity, which keeps them where a test puts them. A bus
// gets its own driver with player input off.
kd::Json Vehicle(const std::string& name, kd::Vec3 at, bool bus) {
    kd::Json components = {{{"type", "BoxCollider"}, {"size", {2, 2, 4}}},
                           {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"drag", 0.05}}};
    if (bus) {
        components.push_back({{"type", "CarController"}, {"playerInput", false}});
        components.push_back({{"type", "AICarController"}});
    }
    return {{"name", name}, {"tag", "Player"}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

// Level `level` with no instruction, one stop of `type` at kStop, a marker "Next" to show, and the
// other vehicles of a school run: a car of the neighbours and two buses with the same name.
class RunWorld : public LevelWorld {
public:
    // The objects go into the JSON before loading, so that references by name or id can resolve.
    // The world ends up in walking mode; tests about driving must call CarControls themselves.
    void Open(const std::string& type, const kd::Json& fields, int level = 3) {
        kd::Json second = Vehicle("Bus", {-80, 0, 40}, true);
        second["id"] = "secondBus";
        // The flag is static and outlives a world, so it is cleared here and again in the
        // destructor to keep tests independent.
        PlayerControl::stopControls = false;
        LoadDay(level, [&](kd::Json& s) {
            NoInstruction(s, level);
            s["objects"].push_back({{"name", "Next"}, {"active", false}});
            s["objects"].push_back(Vehicle("Van", {-40, 0, 40}, false));
            s["objects"].push_back(Vehicle("Bus", {-60, 0, 40}, true));
            // Pushed after the bus without an id, which makes this one Bus(1). Its id allows a
            // reference that the shared name would leave ambiguous.
            s["objects"].push_back(second);
            s["objects"].push_back(Stop(type, fields));
            ObjectJson(s, "Driver")["components"].push_back({{"type", "L1Statements"},
                                                             {"DialogBox", "UI/DialogBox"},
                                                             {"NextBtn", "UI/DialogBox/Next"},
                                                             {"D_OffBtn", "UI/DialogBox/Close"},
                                                             {"Dialogtext", "UI/DialogBox/Line"},
                                                             {"DialogPhoto", "UI/DialogBox/Photo"},
                                                             {"L15_Talk1", {{{"Dialogue", "Wait for me!"}}}}});
        });
        Step();
        GM().GuiOn();
        GM().CharacterControls();
        Step();
    }
    ~RunWorld() { PlayerControl::stopControls = false; }
    kd::Rigidbody& Body(kd::GameObject* o) { return *o->GetComponent<kd::Rigidbody>(); }
    float CarDrag() { return Body(Find("Car")).drag; }
    bool VehicleCanvasOn() { return Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled(); }
    // The first and the second object named "Bus", in scene order.
    kd::GameObject* Bus(int which) {
        // The counter moves on name matches alone, because && skips the second operand for other
        // objects. For which = 1 the first bus compares 0 with 1 and the second 1 with 1. A number
        // past the last bus gives null.
        int seen = 0;
        for (const auto& root : engine.Roots())
            if (root->name == "Bus" && seen++ == which) return root.get();
        return nullptr;
    }
};

TEST(SchoolRun, PickingTheChildrenUpBrakesTheCarFadesAndReleasesItThreeSecondsLater) {
    RunWorld w;
    w.Open("PickKids", {{"Next", "Next"}});
    // Driving mode comes first, so the vehicle canvas has been on and finding it off below is the
    // stop's doing.
    w.GM().CarControls();
    w.MoveTo("Van", kStop);  // any object with the player's tag: it is the family car that stops
    w.Step();
    EXPECT_FLOAT_EQ(w.CarDrag(), 5.0f);
    EXPECT_FLOAT_EQ(w.Body(w.Find("Van")).drag, 0.05f);
    EXPECT_FALSE(w.VehicleCanvasOn());
    const float fade = w.StepUntil([&] { return w.Active("UI/Fade"); }, 3);
    EXPECT_NEAR(fade, 2.0f, kFrame * 2.5f);
    // Adding the fade time makes this the total since arrival: 2 s to the fade and 1 s more to the
    // release. The exact comparison requires the old drag to come back unchanged.
    const float released = fade + w.StepUntil([&] { return w.CarDrag() == 0.05f; }, 2);
    EXPECT_NEAR(released, 3.0f, kFrame * 3.5f);
    EXPECT_TRUE(w.VehicleCanvasOn());
    EXPECT_TRUE(w.Active("Next"));
    w.Step();
    EXPECT_EQ(w.Find("Stop"), nullptr);
}

TEST(SchoolRun, TheDropOffBrakesTheVehicleThatArrivedForASecond) {
    RunWorld w;
    w.Open("DropSchool", {{"nextParticle", "Next"}});
    w.GM().CarControls();
    kd::GameObject* van = w.Find("Van");
    w.MoveTo("Van", kStop);
    w.Step();
    // Unlike the pick-up, which brakes the family car whoever enters, the drop-off acts on the
    // body that came in.
    EXPECT_FLOAT_EQ(w.Body(van).drag, 5.0f);
    EXPECT_FLOAT_EQ(w.CarDrag(), 0.05f) << "the family car was not the one that arrived";
    EXPECT_TRUE(w.VehicleCanvasOn()) << "the driving controls stay through a drop-off";
    const float stood = w.StepUntil([&] { return w.Body(van).drag == 0.05f; }, 2);
    EXPECT_NEAR(stood, 1.0f, kFrame * 2.5f);
    EXPECT_TRUE(w.Active("Next"));
    w.Step();
    EXPECT_EQ(w.Find("Stop"), nullptr);
}

TEST(SchoolRun, TheBusStopHaltsOnlyItsOwnBus) {
    RunWorld w;
    w.Open("StopBus", {{"Obj", "#secondBus"}});  // the second of two buses with the same name
    kd::GameObject* mine = w.Bus(1);
    kd::GameObject* other = w.Bus(0);
    ASSERT_TRUE(mine && other);

    other->SetPosition(kStop);
    w.RunSeconds(0.1f);
    EXPECT_TRUE(other->GetComponent<kd::AICarController>()->Enabled()) << "a bus of the same name is another bus";
    EXPECT_FLOAT_EQ(w.Body(other).drag, 0.05f);
    // The wrong bus leaves before the right one arrives, so the halt below can be put down to the
    // second bus alone.
    other->SetPosition({-80, 0, 80});
    w.RunSeconds(0.1f);

    mine->SetPosition(kStop);
    w.RunSeconds(0.1f);
    EXPECT_FALSE(mine->GetComponent<kd::AICarController>()->Enabled());
    EXPECT_FALSE(mine->GetComponent<kd::CarController>()->Enabled());
    EXPECT_FLOAT_EQ(w.Body(mine).drag, 5.0f);
    // Braking has two stages: drag is 5 shortly after arrival and 10 by about 1.1 s.
    w.RunSeconds(1);
    EXPECT_FLOAT_EQ(w.Body(mine).drag, 10.0f);
    EXPECT_TRUE(w.Active("Stop")) << "the stop stays for the next time";
}

TEST(SchoolRun, BoardingTheBusHandsTheViewAndTheControlsToIt) {
    RunWorld w;
    w.Open("EnterInBus", {{"Next", "Next"}});
    // The door volume rides on the second bus; the family car stands ready to drive at home.
    kd::Ref<kd::GameObject> door = w.Find("Stop");
    // The player is still sent to kStop afterwards, so the volume has to keep its world position
    // when it is parented to a bus standing at x -80.
    door->SetParent(w.Bus(1));
    // Gives the family car a controller that boarding must switch off; without it the check below
    // would have nothing to read.
    w.Find("Car")->AddComponent<kd::CarController>();
    w.Step();
    w.MoveTo("Player", kStop);
    w.Step();
    EXPECT_FALSE(w.Active("MainCamera"));
    EXPECT_TRUE(w.Active("CarCamera"));
    EXPECT_FALSE(w.Active("Player"));
    EXPECT_TRUE(w.Active("UI/Drive"));
    EXPECT_TRUE(w.VehicleCanvasOn());
    EXPECT_FALSE(w.Active("UI/Walk"));
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_TRUE(w.Active("Next"));
    EXPECT_FALSE(door) << "the door volume works once";
    EXPECT_FALSE(w.Find("Car")->GetComponent<kd::CarController>()->Enabled()) << "only the bus answers to the controls";
    EXPECT_EQ(w.Find("Map")->GetComponent<kd::MinimapController>()->target.Get(), w.Bus(1)) << "the map follows the bus";
}

TEST(SchoolRun, TheFriendsPickUpPointOpensTheStatementsBoxOnce) {
    RunWorld w;
    w.Open("PickMe", kd::Json::object(), 14);
    // Somebody other than the player enters first and must neither open the box nor use up the
    // stop.
    w.MoveTo("Bystander", kStop);
    w.Step();
    EXPECT_FALSE(w.Active("UI/DialogBox")) << "only the player";
    w.MoveTo("Player", kStop);
    w.Step();
    EXPECT_TRUE(w.Active("UI/DialogBox"));
    EXPECT_EQ(w.Find("UI/DialogBox/Line")->GetComponent<kd::Text>()->text, "Wait for me!");
    EXPECT_EQ(w.Find("Stop"), nullptr);
}

}  // namespace
}  // namespace kinday::test
