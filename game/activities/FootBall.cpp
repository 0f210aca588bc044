/*
 * Plays each kick as a timed coroutine and scores it from what the ball touches. A kick is claimed
 * through StartKick, then Kick aims the ball, waits out the wind-up, pushes it, waits out the
 * flight and sets the scene up for another try. During that time OnCollisionEnter lowers the
 * counters and may set over_, which Kick reads after the flight to choose between resetting and
 * stopping. Start has to run before a kick, because it fills GM, Player and count.
 */
#include "game/activities/FootBall.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/ClipState.h"

namespace kinday {

namespace {

// Throws a fault that names the keeper when it has no child, so a scene mistake can be traced to
// its object.
kd::Animator& FirstChildAnimator(kd::GameObject& keeper) {
    kd::GameObject* body = keeper.Child(0);
    if (!body) throw kd::AuthoringFault{"FootBall.Keeper " + keeper.name + " has no child to animate"};
    return *body->GetComponent<kd::Animator>();
}

}  // namespace

void FootBall::Start() {
    GM = TheOne<GameManager>();
    Player = GM->Player.Get();
    // The scene's value of count is overwritten here, while TotalChances keeps its own. With
    // TotalChances at 6 the line starts as "4 / 6 Goals Remaining".
    count = kGoals;
    Ins->text = CounterLine();
}

std::string FootBall::CounterLine() const {
    return std::to_string(count) + " / " + std::to_string(TotalChances) + " Goals Remaining";
}

bool FootBall::StartKick() {
    // One kick at a time: the wind-up and the flight both belong to the kick that started them.
    if (kicking_ || over_) return false;
    // Claimed before the coroutine is started, so a second call is refused from this point on.
    kicking_ = true;
    return true;
}

void FootBall::FatherToDaughter() {
    if (StartKick()) StartCoroutine(FatherKickingDaughter());
}

void FootBall::FatherToSon() {
    if (StartKick()) StartCoroutine(FatherKickingSon());
}

kd::Routine FootBall::FatherKickingDaughter() { return Kick(Daughter.Get(), kPushSide, kDaughterSpin); }

kd::Routine FootBall::FatherKickingSon() { return Kick(Son.Get(), -kPushSide, kSonSpin); }

kd::Routine FootBall::Kick(kd::GameObject* target, float side, float spin) {
    // Set again here because the two public routines can be run directly, without passing through
    // StartKick.
    kicking_ = true;
    kd::GameObject& ball = *gameObject();
    kd::Rigidbody& body = *ball.GetComponent<kd::Rigidbody>();
    kd::Animator& kicker = *Player->GetComponent<kd::Animator>();
    // Arms the goal count for this kick; the first goal contact clears it.
    hit = true;
    // A kinematic body does not respond to forces, so this must come before the pushes below.
    body.isKinematic = false;
    ball.LookAt(target->Position());
    KickControls->SetActive(false);
    At(Cameras, 0, "FootBall.Cameras")->SetActive(false);
    At(Cameras, 1, "FootBall.Cameras")->SetActive(true);
    kicker.applyRootMotion = true;
    PlayClipState(kicker, kick);
    co_await kd::WaitForSeconds{kWindUpSeconds};

    kicker.applyRootMotion = false;
    FirstChildAnimator(*Keeper).Play("KeeperTake");
    At(Cameras, 1, "FootBall.Cameras")->SetActive(false);
    At(Cameras, 2, "FootBall.Cameras")->SetActive(true);
    // Pushes over one physics step, so the launch speed depends on the step and the ball's mass.
    body.AddForce(kd::Vec3::Left() * kPushWest, kd::ForceMode::Force);
    body.AddForce(kd::Vec3::Forward() * side, kd::ForceMode::Force);
    body.AddForce(kd::Vec3::Up() * kPushUp, kd::ForceMode::Force);
    // The spin turns about the ball's own up axis, which LookAt has just set, while the pushes use
    // world directions.
    body.AddTorque(ball.Up() * spin, kd::ForceMode::Force);
    Keeper->GetComponent<kd::Animator>()->SetEnabled(false);
    co_await kd::WaitForSeconds{kFlightSeconds};

    // Both banners go before the early return, so neither stays up after the deciding kick.
    Defended->SetActive(false);
    Win->SetActive(false);
    // The fourth goal won the level, or the last save lost it: nothing to set up again.
    if (count <= 0 || over_) co_return;
    // The fade runs on GM and is not awaited; the wait below is what holds the reset back.
    GM->StartCoroutine(GM->fading());
    co_await kd::WaitForSeconds{kFadeSeconds};

    Keeper->GetComponent<kd::Animator>()->SetEnabled(true);
    kd::GameObject& keeperBody = *Keeper->Child(0);
    FirstChildAnimator(*Keeper).Play("Idle");
    // The dive may have moved the animated child away from the keeper, so its place and facing are
    // put back by hand.
    keeperBody.SetLocalPosition(kd::Vec3::Zero());
    keeperBody.SetEulerAngles({0, 90, 0});
    At(Cameras, 2, "FootBall.Cameras")->SetActive(false);
    At(Cameras, 0, "FootBall.Cameras")->SetActive(true);
    KickControls->SetActive(true);
    // Made kinematic again before the move, so leftover speed does not carry the ball off its
    // spot.
    body.isKinematic = true;
    body.MovePosition(FootballPosition->Position());
    GM->LevelPositions();
    Ins->text = CounterLine();
    // Released last, so no new kick can start halfway through the reset. The early return leaves
    // it set, and over_ refuses further kicks there anyway.
    kicking_ = false;
}

void FootBall::OnCollisionEnter(const kd::Collision& collision) {
    // Once the level is won or lost the ball's contacts count for nothing: a ball still rolling in
    // the goal would otherwise restart the success routine, or fail a level already won.
    if (over_) return;
    if (collision.tag == "Defended") {
        TotalChances -= 1;
        Defended->SetActive(true);
    }
    if (collision.tag == "Goal") {
        Defended->SetActive(false);
        Win->SetActive(true);
        // Only the first goal contact of a kick counts. A ball bouncing in the net shows the
        // banner again but takes nothing more off the counters.
        if (hit) {
            hit = false;
            TotalChances -= 1;
            count -= 1;
        }
        if (count == 0) {
            over_ = true;
            GM->LevelComplete();
        }
        StartCoroutine(abc());
    }
    // The level is lost once the kicks left cannot cover the goals left. From 6 chances and 4
    // goals, two saves give 4 against 4 and play goes on; a third gives 3 against 4 and fails.
    if (!over_ && TotalChances < count) {
        over_ = true;
        GM->StartCoroutine(GM->LevelFailed());
    }
}

kd::Routine FootBall::abc() {
    co_await kd::WaitForSeconds{kBannerSeconds};
    Win->SetActive(false);
    Defended->SetActive(false);
}

// A friend of FootBall, since hit is private and is registered too.
struct FootBallRegistration {
    static void Fields(kd::TypeBuilder<FootBall>& t) {
        using F = FootBall;
        t.Field("Daughter", &F::Daughter);
        t.Field("Son", &F::Son);
        t.Field("KickControls", &F::KickControls);
        t.Field("Player", &F::Player);
        t.Field("kick", &F::kick);
        t.Field("GM", &F::GM);
        t.Field("Cameras", &F::Cameras);
        t.Field("Ins", &F::Ins);
        t.Field("Win", &F::Win);
        t.Field("Defended", &F::Defended);
        t.Field("Keeper", &F::Keeper);
        t.Field("KeeperPosition", &F::KeeperPosition);
        t.Field("FootballPosition", &F::FootballPosition);
        t.Field("TotalChances", &F::TotalChances);
        t.Field("count", &F::count);
        t.Field("hit", &F::hit);
        t.Op("FatherToDaughter", &F::FatherToDaughter);
        t.Op("FatherToSon", &F::FatherToSon);
    }
};

KD_REGISTER(FootBall) { FootBallRegistration::Fields(t); }

}  // namespace kinday
