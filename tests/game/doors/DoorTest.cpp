// The house doors: an interior door that opens when the player comes and closes behind him, the
// rooms switched only while the minimap follows him, the front door that stands open while someone
// is in it, and the button door the player walks through.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/minimap/MinimapController.h"
#include "engine/physics/BoxCollider.h"
#include "game/doors/DoorManager.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "game/player/RPGCamera.h"
#include "game/level/SceneObjects.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

const kd::Vec3 kDoorway{10, 0, 30};
// Twenty units from the doorway, so moving a character here takes him out of the volume.
const kd::Vec3 kAway{30, 0, 30};

class Doors : public ::testing::Test {
protected:
    void Open(const std::string& doorComponent, const std::function<void(kd::Json&)>& more = {}) {
        w.LoadDay(1, [&](kd::Json& s) {
            NoInstruction(s, 1);
            AddObject(s, "", R"({"name": "HouseDoor", "components": [{"type": "Animator", "controller": "level/anim/door.controller.json"}]})");
            // One room starts off and the other on, the reverse of what the doors' lists ask for,
            // so a switch of either can be seen.
            AddObject(s, "Zones/Zone1", R"({"name": "Bathroom", "active": false})");
            AddObject(s, "Zones/Zone1", R"({"name": "Bedroom"})");
            AddObject(s, "Zones/Zone1", TriggerAt("Doorway", kDoorway.x, kDoorway.z, doorComponent));
            if (more) more(s);
        });
        w.Step();
        // The doors switch rooms only while the map follows the player, so that is the starting
        // state. A test that wants the other case sets the target again after Open.
        Map().SetTarget(w.Find("Player"));
    }
    kd::MinimapController& Map() { return *w.Find("Map")->GetComponent<kd::MinimapController>(); }
    kd::Animator& DoorAnim() { return *w.Find("HouseDoor")->GetComponent<kd::Animator>(); }
    // The collider of the door's trigger volume, not of the door leaf. While it is off the door
    // cannot be set off again.
    bool ColliderOn() { return w.Find("Zones/Zone1/Doorway")->GetComponent<kd::BoxCollider>()->Enabled(); }
    LevelWorld w;
};

const char* kInsideDoor = R"({"type": "InsideDoor", "DoorAnim": "HouseDoor", "Enables": ["Zones/Zone1/Bathroom"], "Disables": ["Zones/Zone1/Bedroom"]})";

TEST_F(Doors, AnInteriorDoorOpensForThePlayerSwitchesTheRoomsAndClosesBehindHimFourSecondsLater) {
    Open(kInsideDoor);
    w.MoveTo("Player", kDoorway);
    EXPECT_TRUE(DoorAnim().GetBool("openInside"));
    EXPECT_FALSE(ColliderOn());
    EXPECT_TRUE(w.Active("Zones/Zone1/Bathroom"));
    EXPECT_FALSE(w.Active("Zones/Zone1/Bedroom"));
    // The four seconds run from the contact, with the player still in the doorway, so the closing
    // does not depend on his leaving.
    const float closing = w.StepUntil([&] { return DoorAnim().GetBool("closeInside"); }, 5);
    EXPECT_NEAR(closing, 4.0f, 3 * kFrame);
    EXPECT_FALSE(DoorAnim().GetBool("openInside"));
    EXPECT_TRUE(ColliderOn()) << "armed again";
    w.Step();
    EXPECT_EQ(DoorAnim().CurrentStateName(), "Shut");
    // The closing flag is dropped again after a second. It has to be down before the next visit,
    // so that the door can go from Shut to Open once more.
    const float closed = w.StepUntil([&] { return !DoorAnim().GetBool("closeInside"); }, 2);
    EXPECT_NEAR(closed, 1.0f, 3 * kFrame);
    // Back through it: it opens again on the next contact.
    w.MoveTo("Player", kAway);
    // Some frames spent outside make the return a new entry into the volume and not a continued
    // stay.
    w.Step(3);
    w.MoveTo("Player", kDoorway);
    w.Step();
    EXPECT_EQ(DoorAnim().CurrentStateName(), "Open");
}

TEST_F(Doors, AnInteriorDoorTouchedWhileItsColliderIsOffDoesNothing) {
    Open(kInsideDoor);
    w.MoveTo("Player", kDoorway);
    w.MoveTo("Player", kAway);
    w.Step(3);
    // The first contact switched the bedroom off. Turning it on by hand makes a second switch
    // visible, since that would put it off again. The player has to be back before the four
    // seconds are over and the collider returns.
    w.Find("Zones/Zone1/Bedroom")->SetActive(true);
    w.MoveTo("Player", kDoorway);
    w.Step(3);
    EXPECT_TRUE(w.Active("Zones/Zone1/Bedroom")) << "no second switch while it stands open";
}

TEST_F(Doors, WhileTheMapFollowsTheCarAnInteriorDoorAnimatesButSwitchesNoRooms) {
    Open(kInsideDoor);
    // Has to follow Open, which points the map at the player.
    Map().SetTarget(w.Find("Car"));
    w.MoveTo("Player", kDoorway);
    EXPECT_TRUE(DoorAnim().GetBool("openInside"));
    EXPECT_FALSE(w.Active("Zones/Zone1/Bathroom"));
    EXPECT_TRUE(w.Active("Zones/Zone1/Bedroom"));
}

const char* kFrontDoor = R"({"type": "MainDoor", "HouseDoor": "HouseDoor", "EnableObject": ["Zones/Zone1/Bathroom"], "DisableObject": ["Zones/Zone1/Bedroom"]})";

// Gives the bystander the tag that the front door is to answer to besides the player.
void BystanderIsFamily(kd::Json& s) { ObjectJson(s, "Bystander")["tag"] = "OtherPlayers"; }

TEST_F(Doors, TheFrontDoorOpensForAnyoneButOnlyThePlayerSwitchesTheRooms) {
    Open(kFrontDoor, BystanderIsFamily);
    w.MoveTo("Bystander", kDoorway);
    w.Step(3);
    EXPECT_TRUE(DoorAnim().GetBool("open"));
    // The door stands open while the room is still off, so opening and room switching are decided
    // separately for whoever enters.
    EXPECT_FALSE(w.Active("Zones/Zone1/Bathroom"));
    w.MoveTo("Bystander", kAway);
    w.Step(3);
    // Unlike the interior door this one has no fixed delay: it shuts once the visitor has left the
    // volume.
    EXPECT_FALSE(DoorAnim().GetBool("open"));
    w.MoveTo("Player", kDoorway);
    w.Step(3);
    EXPECT_TRUE(DoorAnim().GetBool("open"));
    EXPECT_TRUE(w.Active("Zones/Zone1/Bathroom"));
    EXPECT_FALSE(w.Active("Zones/Zone1/Bedroom"));
}

TEST_F(Doors, WhenOneOfTwoLeavesTheFrontDoorTheOneStillInsideKeepsItOpen) {
    Open(kFrontDoor, BystanderIsFamily);
    w.MoveTo("Player", kDoorway);
    // Half a unit to the side, so that both stand in the volume at once.
    w.MoveTo("Bystander", kDoorway + kd::Vec3{0.5f, 0, 0});
    w.Step(3);
    w.Find("Bystander")->SetPosition(kAway);
    // The one who leaves may shut the door for a moment. The wait gives the player, who has not
    // moved, time to open it again, so only the settled state is checked.
    w.Step(12);
    EXPECT_TRUE(DoorAnim().GetBool("open")) << "the one inside opens it again";
}

// ---- the button door --------------------------------------------------------------------------

void AddButtonDoor(kd::Json& s) {
    // Two separate blockers, because DoorCollider is a list and both entries must be switched off
    // and on again.
    AddObject(s, "", R"({"name": "Blockers", "children": [{"name": "Left"}, {"name": "Right"}]})");
    // The marker sits at a height of 5, so a door that copied its whole position would lift the
    // player off his own height, and the check on y would show it.
    AddObject(s, "Zones/Zone1", R"({"name": "OpenSpot", "position": [12, 5, 33], "rotation": [0, 90, 0]})");
    AddObject(s, "Zones/Zone1", R"({"name": "DoorManager", "components": [{"type": "DoorManager", "Player": "Player",
        "DoorOpenPosition": "Zones/Zone1/OpenSpot", "DoorAnim": "HouseDoor", "DoorCollider": ["Blockers/Left", "Blockers/Right"],
        "Door": "Zones/Zone1/Doorway"}]})");
}

TEST_F(Doors, TheButtonDoorPlacesThePlayerWalksHimThroughAndGivesHimTheControlsBackWhenItHasShut) {
    Open(R"({"type": "OutsideDoor", "DoorAnim": "HouseDoor", "Player": "Player", "Enables": ["Zones/Zone1/Bathroom"],
             "Disables": ["Zones/Zone1/Bedroom"]})", AddButtonDoor);
    kd::GameObject& player = *w.Find("Player");
    const float height = player.Position().y;
    // Any value but the 120 expected at the end would do; it shows that the door sets the speed
    // and did not just find it so.
    w.Find("MainCamera")->GetComponent<RPGCamera>()->xSpeed = 250;
    w.Find("Zones/Zone1/DoorManager")->GetComponent<DoorManager>()->OpenDoorProccess();
    // From here to the wait no frame is run: the blockers, the placing, the new room and the door
    // all have to be done within the call.
    EXPECT_FALSE(w.Active("Blockers/Left"));
    EXPECT_FALSE(w.Active("Blockers/Right"));
    EXPECT_NEAR(player.Position().x, 12, 1e-4f);
    EXPECT_NEAR(player.Position().z, 33, 1e-4f);
    EXPECT_NEAR(player.Position().y, height, 1e-4f) << "he keeps his own height";
    EXPECT_TRUE(w.Active("Zones/Zone1/Bathroom"));
    EXPECT_TRUE(DoorAnim().GetBool("open"));
    EXPECT_FALSE(player.GetComponent<PlayerMove>()->Enabled()) << "he walks through on the animation";
    // Root motion carries the player while his own movement is disabled, so its end marks the end
    // of the walk, about two seconds after the call.
    const float stopped = w.StepUntil([&] { return !player.GetComponent<kd::Animator>()->applyRootMotion; }, 3);
    EXPECT_NEAR(stopped, 2.0f, 3 * kFrame);
    EXPECT_TRUE(w.Active("Blockers/Left"));
    EXPECT_TRUE(w.Active("Blockers/Right"));
    // The old room is checked only after the walk, while the new one had to be there from the
    // start.
    EXPECT_FALSE(w.Active("Zones/Zone1/Bedroom"));
    EXPECT_FALSE(DoorAnim().GetBool("open"));
    EXPECT_FALSE(DoorAnim().GetBool("Oopen"));
    // The three player components are checked one by one, because a single one left disabled would
    // leave him without full control.
    EXPECT_TRUE(player.GetComponent<PlayerMove>()->Enabled());
    EXPECT_TRUE(player.GetComponent<PlayerInputControllerC>()->Enabled());
    EXPECT_TRUE(player.GetComponent<PlayerAnimationC>()->Enabled());
    EXPECT_EQ(w.Find("MainCamera")->GetComponent<RPGCamera>()->xSpeed, 120);
}

}  // namespace
}  // namespace kinday::test
