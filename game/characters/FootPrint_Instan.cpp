/*
 * A helper object with its own navigation agent is put at the player and walks ahead, leaving a
 * footprint at each interval until it is close enough to its goal. The prints are copies of one
 * template, and the helper is destroyed at the end of the trail.
 */
#include "game/characters/FootPrint_Instan.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/player/Driver.h"

namespace kinday {

void FootPrint_Instan::Start() {
    GM = FindDriver();
    agent = NavObj->GetComponent<NavMeshMove>().Get();
    MeshAgent = NavObj->GetComponent<kd::NavMeshAgent>().Get();
    StartCoroutine(StartPrinting());
}

kd::Routine FootPrint_Instan::StartPrinting() {
    co_await kd::WaitForSeconds{kSetOff};
    kd::GameObject* player = DriverPlayer(GM.Get());
    if (!player) kd::ThrowEmptyRef("GameManager.Player", "GameObject");
    // The helper is moved before its navigation is enabled, so the trail begins where the player
    // stands at that moment.
    NavObj->SetPositionAndRotation(player->Position(), player->Rotation());
    agent->SetEnabled(true);
    MeshAgent->SetEnabled(true);
    co_await kd::WaitForSeconds{kInterval};
    StartCoroutine(InstantiateFootPrint());
}

// Restarts itself rather than looping, one footprint per run.
kd::Routine FootPrint_Instan::InstantiateFootPrint() {
    const kd::Vec3 at = NavObj->Position() + kd::Vec3{0, heightAdjustment, 0};
    clone = kd::Instantiate(&*FootPrint, at, NavObj->Rotation(), gameObject());
    // The copy is activated explicitly, so it shows even when the template is inactive.
    clone->SetActive(true);
    co_await kd::WaitForSeconds{kInterval};
    // The distance is checked after a print is made, so even a very short way gets one; a distance
    // equal to StoppingDistance ends the trail.
    if (agent->distance > agent->StoppingDistance) StartCoroutine(InstantiateFootPrint());
    else kd::Destroy(&*NavObj);
}

KD_REGISTER(FootPrint_Instan) {
    t.Field("NavObj", &FootPrint_Instan::NavObj);
    t.Field("FootPrint", &FootPrint_Instan::FootPrint);
    t.Field("heightAdjustment", &FootPrint_Instan::heightAdjustment);
    t.Field("GM", &FootPrint_Instan::GM);
}

}  // namespace kinday
