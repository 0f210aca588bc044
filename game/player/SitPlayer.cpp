/*
 * Recognises the object in its volume by name rather than by tag, and passes staying and leaving
 * on to ShowCarInButton, which decides whether the get-in button shows.
 */
#include "game/player/SitPlayer.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"
#include "game/player/GetPlayer.h"

namespace kinday {

void SitPlayer::Start() { GM = TheOne<GameManager>(); }

void SitPlayer::OnTriggerStay(kd::Collider* other) {
    if (other->gameObject()->name == kWho) ShowCarInButton(*GM, *other->gameObject(), true);
}

void SitPlayer::OnTriggerExit(kd::Collider* other) {
    if (other->gameObject()->name == kWho) ShowCarInButton(*GM, *other->gameObject(), false);
}

KD_REGISTER(SitPlayer) { t.Field("GM", &SitPlayer::GM); }

}  // namespace kinday
