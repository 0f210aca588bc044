#include "game/activities/DoTheDance.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ClipState.h"

namespace kinday {

void DoTheDance::Start() {
    GM = TheOne<GameManager>();
    Player = GM->Player.Get();
}

void DoTheDance::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    if (kd::GameObject* edge = gameObject()->Child(0)) edge->SetActive(false);
    GM->Joystick->SetActive(false);
    DeactivateAll(GM->CharacterGUI);
    Invoke("ShowButton", kFirstButtonSeconds);
}

void DoTheDance::ShowButton() {
    // Stepping on again while a dance plays would bring back the button just pressed, and pressing
    // it would skip a dance; the next button comes from NextDance instead.
    if (dancing_) return;
    At(DanceButtons, count, "DoTheDance.DanceButtons")->SetActive(true);
}

void DoTheDance::Dance() {
    if (dancing_) return;
    dancing_ = true;
    const kd::Asset<kd::AnimationClip>& dance = At(Anims, count, "DoTheDance.Anims");
    kd::Animator& player = *Player->GetComponent<kd::Animator>();
    PlayClipState(player, dance);
    player.speed = 1;
    for (const auto& dancer : OtherPlayers) PlayClipState(*dancer->GetComponent<kd::Animator>(), dance);
    At(DanceButtons, count, "DoTheDance.DanceButtons")->SetActive(false);
    StartCoroutine(NextDance());
}

kd::Routine DoTheDance::NextDance() {
    co_await kd::WaitForSeconds{kDanceSeconds};
    if (count < kLastDance) {
        count += 1;
        dancing_ = false;
        At(DanceButtons, count, "DoTheDance.DanceButtons")->SetActive(true);
    } else {
        // dancing_ stays set: the floor has nothing more to show or dance.
        GM->LevelComplete();
    }
}

struct DoTheDanceRegistration {
    static void Fields(kd::TypeBuilder<DoTheDance>& t) {
        using D = DoTheDance;
        t.Field("GM", &D::GM);
        t.Field("Anims", &D::Anims);
        t.Field("DanceButtons", &D::DanceButtons);
        t.Field("Player", &D::Player);
        t.Field("OtherPlayers", &D::OtherPlayers);
        t.Field("count", &D::count);
        t.Op("ShowButton", &D::ShowButton);
        t.Op("Dance", &D::Dance);
    }
};

KD_REGISTER(DoTheDance) { DoTheDanceRegistration::Fields(t); }

}  // namespace kinday
