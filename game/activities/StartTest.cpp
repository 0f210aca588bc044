/*
 * The player's entry takes the controls and starts a timed sequence of fade, camera change and
 * projector screen. The optional camera decides the pace as well as the view. With it, the cut
 * comes at 2 s, the screen at 6 s and the late list goes at 14 s; without it, all of this happens
 * at 2 s.
 */
#include "game/activities/StartTest.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"

namespace kinday {

void StartTest::Start() { GM = TheOne<GameManager>(); }

void StartTest::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    GM->CharacterControlsOff();
    StartCoroutine(StartingTestScene());
}

kd::Routine StartTest::StartingTestScene() {
    co_await kd::WaitForSeconds{kBeforeFade};
    GM->ImageFade();
    co_await kd::WaitForSeconds{kFadeHold};
    // The main camera is switched off only when there is another one to take over.
    if (SceneCamera) {
        GM->MainCamera->SetActive(false);
        SceneCamera->SetActive(true);
    }
    DeactivateAll(Disables);
    if (SceneCamera) {
        co_await kd::WaitForSeconds{kCameraShot};
    }
    ProjectorTest->SetActive(true);
    if (SceneCamera) {
        co_await kd::WaitForSeconds{kScreenShot};
    }
    DeactivateAll(LateDisable);
}

KD_REGISTER(StartTest) {
    t.Field("GM", &StartTest::GM);
    t.Field("ProjectorTest", &StartTest::ProjectorTest);
    t.Field("SceneCamera", &StartTest::SceneCamera);
    t.Field("Disables", &StartTest::Disables);
    t.Field("LateDisable", &StartTest::LateDisable);
}

}  // namespace kinday
