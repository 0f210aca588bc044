/*
 * Swaps the player's outfit behind a blink, then reveals the next object and removes itself. The
 * trigger only starts the coroutine, which keeps the order of blink, change and reveal.
 */
#include "game/activities/ChangeUniform.h"

#include "engine/physics/Collider.h"
#include "game/level/Checkpoint.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerTexture.h"

namespace kinday {

void ChangeUniform::Start() {
    GM = TheOne<GameManager>();
    ShowHint(*GM, Info);
}

void ChangeUniform::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    StartCoroutine(ChangingUniform());
}

kd::Routine ChangeUniform::ChangingUniform() {
    co_await kd::WaitForSeconds{kBeforeBlink};
    GM->EyeBlinkCutScene(kStatement, kStatementSeconds);
    co_await kd::WaitForSeconds{kEyesClosed};
    // The outfit component sits on the level driver's object, not on the player who entered.
    PlayerTexture& outfit = *GM->gameObject()->GetComponent<PlayerTexture>();
    // HomeDress off gives Texture2 on every level; with it on, level 15 gives Texture3 and level
    // 14 gives Texture1.
    if (!HomeDress) outfit.Texture2();
    else if (GM->Level == kHomeDressLevel) outfit.Texture3();
    else outfit.Texture1();
    Next->SetActive(true);
    kd::Destroy(gameObject());
}

KD_REGISTER(ChangeUniform) {
    t.Field("Info", &ChangeUniform::Info);
    t.Field("GM", &ChangeUniform::GM);
    t.Field("Next", &ChangeUniform::Next);
    t.Field("HomeDress", &ChangeUniform::HomeDress);
}

}  // namespace kinday
