/*
 * Drives colliders into, out of and around trigger boxes and checks which enter, stay, exit and
 * collision events both sides hear. The fixture puts a floor and a recording trigger zone into the
 * scene; Walker adds a visitor whose Traveller component moves it in one of four ways, and the
 * tests step the world and compare the recorders' counters. Further tests remove or switch off one
 * side, some of them from inside an enter handler, and check that the enters and exits still pair
 * up. Tests that loop over rows share one zone, so they zero its counters and clear away the last
 * visitor between rows.
 */
#include <functional>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace kd::test {
namespace {

// Moves its object along +z at `speed` m/s each frame, the way the row under test moves things.
class Traveller : public Component {
    KD_COMPONENT(Traveller)

public:
    enum class How { Mover, Script, KinematicBody, DynamicBody };
    How how = How::Mover;
    float speed = 2;

    // A dynamic body gets its velocity once and then coasts, which is why Update leaves it alone.
    // This reads `how`, so it must run after Walker has assigned that field, not during
    // AddComponent.
    void Start() override {
        if (how == How::DynamicBody) gameObject()->GetComponent<Rigidbody>()->SetVelocity({0, 0, speed});
    }
    void Update() override {
        const float dt = Time::deltaTime();
        switch (how) {
            case How::Mover:
                // The null check is needed: one test destroys the CharacterController and leaves
                // this component running on the same object.
                if (auto* mover = gameObject()->GetComponent<CharacterController>().Get()) mover->SimpleMove({0, 0, speed});
                break;
            // Both rows move the transform directly; they differ only in whether Walker gave the
            // object a kinematic Rigidbody.
            case How::Script:
            case How::KinematicBody: gameObject()->Translate({0, 0, speed * dt}, Space::World); break;
            case How::DynamicBody: break;
        }
    }
};

class PhysicsTriggerTest : public PhysicsFixture {
protected:
    // A 2 m trigger cube standing in the floor (the floor overlaps it: static against static must
    // never report), with a recorder on it.
    void SetUp() override {
        // The base set-up comes first, before anything is added to the scene.
        PhysicsFixture::SetUp();
        Floor();
        zone = Trigger("Zone", {0, 0.8f, 0}, {2, 2, 2});
        zoneEvents = zone->AddComponent<EventRecorder>();
    }

    // Builds a visitor ready to travel along +z. The controller's centre is raised by 0.9, so a
    // Mover's start is given at floor level (y = 0), while the sphere sits on the object's origin
    // and needs a start above the floor (y = 1). The caller may still change the speed before the
    // first step.
    GameObject* Walker(Traveller::How how, Vec3 start) {
        GameObject* go = engine.CreateObject("Walker");
        go->SetPosition(start);
        if (how == Traveller::How::Mover) {
            go->AddComponent<CharacterController>()->center = {0, 0.9f, 0};
        } else {
            go->AddComponent<SphereCollider>()->radius = 0.3f;
            if (how != Traveller::How::Script) {
                auto* body = go->AddComponent<Rigidbody>();
                body->isKinematic = how == Traveller::How::KinematicBody;
                // Without this a dynamic body would drop from its start height instead of crossing
                // the zone level.
                body->useGravity = false;
            }
        }
        auto* t = go->AddComponent<Traveller>();
        t->how = how;
        return go;
    }

    // The scene owns both of these objects. They die with ClearScene, so the scene-switch test
    // looks only at the walker's recorder afterwards.
    GameObject* zone = nullptr;
    EventRecorder* zoneEvents = nullptr;
};

// Walks one visitor at a time through the zone, which spans z -1 to 1. With a reach of 0.3 and a
// start at z = -4, the enter is due near z = -1.3 (1.35 s) and the exit near z = 1.3 (2.65 s). The
// checks at 1.0, 2.2 and 5.0 s therefore fall clearly before, during and after the visit.
TEST_F(PhysicsTriggerTest, EveryKindOfMovingColliderGetsOneEnterStaysWhileInsideAndOneExit) {
    struct Row {
        const char* name;
        Traveller::How how;
        Vec3 start;
        float reach;  // the walker's half width along z, so the time inside is known
    };
    for (Row row : {Row{"character mover", Traveller::How::Mover, {0, 0, -4}, 0.3f}, Row{"script-moved box", Traveller::How::Script, {0, 1, -4}, 0.3f},
                    Row{"kinematic body", Traveller::How::KinematicBody, {0, 1, -4}, 0.3f},
                    Row{"dynamic body", Traveller::How::DynamicBody, {0, 1, -4}, 0.3f}}) {
        SCOPED_TRACE(row.name);
        // The zone outlives the row, so its counters would otherwise carry over from the previous
        // visitor.
        zoneEvents->enters = zoneEvents->stays = zoneEvents->exits = 0;
        GameObject* walker = Walker(row.how, row.start);
        auto* walkerEvents = walker->AddComponent<EventRecorder>();

        Seconds(1.0f);  // 2 m walked: still outside
        EXPECT_EQ(zoneEvents->enters, 0);
        Seconds(1.2f);  // into the cube
        EXPECT_EQ(zoneEvents->enters, 1);
        EXPECT_EQ(zoneEvents->exits, 0);
        Seconds(2.8f);  // 11 m walked in all: out the far side
        EXPECT_EQ(zoneEvents->enters, 1);
        EXPECT_EQ(zoneEvents->exits, 1);
        // Inside for (2 + 2 * reach) m at 2 m/s, a stay each 0.02 s step but the entering one.
        const float expectedStays = (2 + 2 * row.reach) / 2 / 0.02f - 1;
        // With a reach of 0.3 this is 2.6 m at 2 m/s, or 1.3 s, which makes 65 steps less the
        // entering one: 64. The tolerance allows for the steps at which the edges are really
        // crossed.
        EXPECT_NEAR(zoneEvents->stays, expectedStays, 4);
        // The walker's side hears the same story, with the trigger as the other collider.
        EXPECT_EQ(walkerEvents->enters, 1);
        EXPECT_EQ(walkerEvents->exits, 1);
        EXPECT_EQ(walkerEvents->stays, zoneEvents->stays);
        // Only the zone may be listed: the solid floor must not show up as a trigger.
        ASSERT_EQ(walkerEvents->enteredBy.size(), 1u);
        EXPECT_EQ(walkerEvents->enteredBy[0], "Zone");
        // Five seconds at 2 m/s from z = -4 end near z = 6, so a visitor held up by the trigger
        // would fail here.
        EXPECT_GT(walker->Position().z, 5);
        Destroy(walker);
        Step(1);
    }
}

// Puts a motionless visitor in the middle of the zone and then takes it away without moving it, so
// the exit has to come from the removal and not from a lost overlap by travel.
TEST_F(PhysicsTriggerTest, ColliderThatGoesAwayInsideTheTriggerGetsExactlyOneExit) {
    struct Row {
        const char* name;
        std::function<void(GameObject*)> leave;
        std::function<void(GameObject*)> comeBack;  // null when it cannot come back
    };
    const std::vector<Row> rows = {
        {"object destroyed", [](GameObject* go) { Destroy(go); }, nullptr},
        {"collider destroyed", [](GameObject* go) { Destroy(go->GetComponent<CharacterController>().Get()); }, nullptr},
        {"object deactivated", [](GameObject* go) { go->SetActive(false); }, [](GameObject* go) { go->SetActive(true); }},
        {"collider disabled", [](GameObject* go) { go->GetComponent<CharacterController>()->SetEnabled(false); },
         [](GameObject* go) { go->GetComponent<CharacterController>()->SetEnabled(true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        zoneEvents->enters = zoneEvents->stays = zoneEvents->exits = 0;
        GameObject* visitor = Walker(Traveller::How::Mover, {0, 0, 0});
        // Set before the first step, so the visitor never leaves its starting place by itself.
        visitor->GetComponent<Traveller>()->speed = 0;
        Step(10);
        ASSERT_EQ(zoneEvents->enters, 1);
        row.leave(visitor);
        Step(30);
        EXPECT_EQ(zoneEvents->exits, 1);
        EXPECT_TRUE(zoneEvents->inside.empty());
        // Taken after the exit, so the next ten steps show whether a pair that has ended still
        // produces stays.
        const int staysWhileInside = zoneEvents->stays;
        Step(10);
        EXPECT_EQ(zoneEvents->stays, staysWhileInside) << "no stays once it has gone";
        // An empty std::function tests as false, so the two destroying rows skip this part.
        if (row.comeBack) {
            row.comeBack(visitor);
            Step(5);
            EXPECT_EQ(zoneEvents->enters, 2) << "back again: a new enter";
            Destroy(visitor);
        }
        // A visitor that came back is destroyed while still inside, which can add one more exit.
        // These steps let it arrive before the next row zeroes the counters.
        Step(2);
    }
}

// Switches off the trigger's side of a pair while the visitor stays put. The pair has to be
// forgotten, not merely paused, or switching the collider on again would carry on with stays and
// give no second enter.
TEST_F(PhysicsTriggerTest, DisabledTriggerStopsReportingAndFiresANewEnterWhenReenabled) {
    GameObject* visitor = Walker(Traveller::How::Mover, {0, 0, 0});
    visitor->GetComponent<Traveller>()->speed = 0;
    auto* visitorEvents = visitor->AddComponent<EventRecorder>();
    Step(10);
    ASSERT_EQ(zoneEvents->enters, 1);

    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    // No step runs between the call above and this check, so the exits must be sent from within
    // SetEnabled.
    EXPECT_EQ(zoneEvents->exits, 1) << "the zone's own object still hears the exit";
    EXPECT_EQ(visitorEvents->exits, 1);
    const int stays = zoneEvents->stays;
    Step(30);
    EXPECT_EQ(zoneEvents->stays, stays);
    EXPECT_EQ(zoneEvents->enters, 1);

    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(3);
    EXPECT_EQ(zoneEvents->enters, 2);
    EXPECT_EQ(visitorEvents->enters, 2);
}

// A checkpoint-like handler: whatever enters is taken out of play on the spot.
class Remover : public Component {
    KD_COMPONENT(Remover)

public:
    bool deactivate = false;
    // Runs while the trigger events are being delivered, so the other object disappears in the
    // middle of that work.
    void OnTriggerEnter(Collider* other) override {
        if (deactivate) other->gameObject()->SetActive(false);
        else Destroy(other->gameObject());
    }
};

// Two visitors enter side by side and the handler removes both. They start 0.3 m short of the zone
// and in one second would walk only to z = 0.4, still inside, so the two exits can come only from
// the removal. Stays must be zero because neither visitor lasts beyond its entering step.
TEST_F(PhysicsTriggerTest, HandlersThatRemoveTheOtherObjectLeaveConsistentEvents) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "deactivated in the handler" : "destroyed in the handler");
        zoneEvents->enters = zoneEvents->stays = zoneEvents->exits = 0;
        auto* remover = zone->AddComponent<Remover>();
        remover->deactivate = deactivate;
        // Held by Ref and not by raw pointer, because a Ref reads null once its object is
        // destroyed, and the check on `a` below depends on that.
        Ref<GameObject> a = Walker(Traveller::How::Mover, {0, 0, -1.6f});
        Ref<GameObject> b = Walker(Traveller::How::Mover, {0.6f, 0, -1.6f});
        Seconds(1.0f);
        EXPECT_EQ(zoneEvents->enters, 2);
        EXPECT_EQ(zoneEvents->exits, 2);
        EXPECT_EQ(zoneEvents->stays, 0);
        EXPECT_EQ(a.Get() == nullptr, !deactivate);
        // Another Remover is added on the next pass; leaving this one would put two handlers with
        // different settings on the zone.
        Destroy(remover);
        Destroy(a.Get());
        Destroy(b.Get());
        Step(1);
    }
}

// The sensing sphere has a radius of 1 and so encloses the crate's own box and touches the lid on
// top of it. Both belong to the crate's body and must stay silent; only the floor, reached when
// the centre falls to y = 1, may be reported.
TEST_F(PhysicsTriggerTest, ABodysOwnTriggerReportsOthersButNeverItsOwnColliders) {
    GameObject* crate = Box("Crate", {5, 3, 5}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    auto* sense = crate->AddComponent<SphereCollider>();
    sense->isTrigger = true;
    sense->radius = 1;
    GameObject* lid = engine.CreateObject("Lid");  // a solid part on a child, carried by the same body
    lid->SetParent(crate, false);
    lid->SetLocalPosition({0, 0.6f, 0});
    lid->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
    auto* events = crate->AddComponent<EventRecorder>();
    Seconds(2);
    EXPECT_EQ(events->enters, 1);
    EXPECT_EQ(events->enteredBy, std::vector<std::string>{"Floor"});
    // Half the crate's height: the trigger sphere reaches lower than the box but must not hold it
    // up.
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f) << "landed whole";
}

// A one-shot checkpoint: switches its own collider off on the first enter.
class OneShot : public EventRecorder {
    KD_COMPONENT(OneShot)

public:
    void OnTriggerEnter(Collider* other) override {
        // Recorded before the collider goes off, because SetEnabled sends the exit at once and
        // this recorder must have its enter first.
        EventRecorder::OnTriggerEnter(other);
        gameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
    }
};

// The order in which components were added to the gate decides who hears the enter before the
// one-shot cuts delivery short. A recorder added earlier gets both events, one added later gets
// none, and the walker, whose side comes after the gate's, gets none either.
TEST_F(PhysicsTriggerTest, ATriggerThatDisablesItselfOnEnterLeavesNoOneWithHalfAStory) {
    // Only those that heard the enter hear the exit; the rest hear neither.
    for (bool recorderFirst : {true, false}) {
        SCOPED_TRACE(recorderFirst ? "recorder before the one-shot" : "recorder after the one-shot");
        GameObject* gate = Trigger("Gate", {10, 1, 2}, {2, 2, 0.5f});  // well away from the zone
        EventRecorder* before = recorderFirst ? gate->AddComponent<EventRecorder>() : nullptr;
        auto* shot = gate->AddComponent<OneShot>();
        EventRecorder* after = recorderFirst ? nullptr : gate->AddComponent<EventRecorder>();
        GameObject* walker = Walker(Traveller::How::Mover, {10, 0, -3});
        auto* walkerEvents = walker->AddComponent<EventRecorder>();
        walker->GetComponent<Traveller>()->speed = 4;
        // The gate's near face is at z = 1.75, so the walker touches it near z = 1.45, after about
        // 1.1 s at 4 m/s. By 1.5 s it has reached about z = 3, past the gate.
        Seconds(1.5f);
        EXPECT_EQ(shot->enters, 1);
        EXPECT_EQ(shot->exits, 1);
        if (before) {
            EXPECT_EQ(before->enters, 1);
            EXPECT_EQ(before->exits, 1);
        }
        if (after) {
            EXPECT_EQ(after->enters, 0);
            EXPECT_EQ(after->exits, 0);
        }
        EXPECT_EQ(walkerEvents->enters, 0) << "the walker's side was never reached";
        EXPECT_EQ(walkerEvents->exits, 0);
        EXPECT_GT(walker->Position().z, 2) << "walked on through the spent gate";
        Destroy(gate);
        Destroy(walker);
        Step(1);
    }
}

// Checks that unloading a scene forgets its trigger pairs silently. An exit sent now would name an
// object that is being torn down, and a pair left behind could turn up as a late exit or hide the
// enter in the next scene.
TEST_F(PhysicsTriggerTest, ASceneSwitchDropsPairsWithoutEventsAndTheNextSceneStartsClean) {
    // The walker survives scene switches; the zone and its recorder do not.
    GameObject* walker = Walker(Traveller::How::Mover, {0, 0, 0});
    walker->GetComponent<Traveller>()->speed = 0;
    auto* walkerEvents = walker->AddComponent<EventRecorder>();
    DontDestroyOnLoad(walker);
    Step(5);
    ASSERT_EQ(walkerEvents->enters, 1);

    engine.ClearScene();
    engine.NotifySceneLoaded();
    EXPECT_EQ(walkerEvents->exits, 0) << "an unloading scene sends nothing";
    // No exit came to take the old zone off the recorder's list, so it is emptied by hand.
    walkerEvents->inside.clear();
    Step(5);
    EXPECT_EQ(walkerEvents->exits, 0);

    Floor();
    Trigger("NewZone", {0, 0.8f, 0}, {2, 2, 2});
    Step(5);
    EXPECT_EQ(walkerEvents->enters, 2);
    EXPECT_EQ(walkerEvents->enteredBy.back(), "NewZone");
}

// The crate's bottom starts at y = 1.75, just below the zone's top at 1.8, so it overlaps almost
// from the start and stays inside until it is thrown out.
TEST_F(PhysicsTriggerTest, ABodyAtRestInsideATriggerStaysInsideWhileItSleeps) {
    GameObject* crate = Box("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    auto* body = crate->AddComponent<Rigidbody>();
    Seconds(6);  // falls into the zone, settles, and the world puts it to sleep
    EXPECT_NEAR(crate->Position().y, 0.25f, 0.02f);
    EXPECT_LT(body->velocity().Magnitude(), 1e-3f);
    EXPECT_EQ(zoneEvents->enters, 1);
    EXPECT_EQ(zoneEvents->exits, 0);
    const int stays = zoneEvents->stays;
    Seconds(1);
    // One second holds 50 steps of 0.02 s.
    EXPECT_EQ(zoneEvents->stays, stays + 50) << "a stay every step, asleep or not";
    // At 8 m/s it rises a little over 3 m, well above the zone, and falls back within the two
    // seconds. That is why only the exits are checked.
    body->AddForce({0, 8, 0}, ForceMode::VelocityChange);  // woken and thrown clear
    Seconds(2);
    EXPECT_EQ(zoneEvents->exits, 1);
}

// Drops a ball away from the zone and compares the two reports of one landing. Each side gets the
// other's object and tag, with the normal pointing towards the receiver and the velocity given
// relative to the other, so both flip sign between ball and floor.
TEST_F(PhysicsTriggerTest, CollisionBeginReportsTheOtherSideOncePerContact) {
    GameObject* ball = engine.CreateObject("Ball");
    ball->tag = "Ball";
    ball->SetPosition({5, 2, 5});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    auto* ballEvents = ball->AddComponent<EventRecorder>();
    auto* floorEvents = engine.FindPath("Floor")->AddComponent<EventRecorder>();

    Seconds(3);  // falls 1.5 m, lands and settles
    // The ball goes on resting on the floor, so a count of one shows that only the start of a
    // contact is reported.
    ASSERT_EQ(ballEvents->collisions.size(), 1u);
    const Collision& hit = ballEvents->collisions[0];
    EXPECT_EQ(hit.tag, "Ground");
    EXPECT_EQ(hit.gameObject, engine.FindPath("Floor"));
    EXPECT_TRUE(Near(hit.point, {5, 0, 5}, 0.05f));
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, 0.01f));
    EXPECT_LT(hit.relativeVelocity.y, -4) << "it landed at about 5.4 m/s";
    ASSERT_EQ(floorEvents->collisions.size(), 1u);
    EXPECT_EQ(floorEvents->collisions[0].tag, "Ball");
    EXPECT_TRUE(Near(floorEvents->collisions[0].normal, {0, -1, 0}, 0.01f));
    EXPECT_GT(floorEvents->collisions[0].relativeVelocity.y, 4);
    EXPECT_EQ(ballEvents->enters, 0) << "a solid contact is no trigger";
    EXPECT_EQ(zoneEvents->enters, 0);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace kd::test
