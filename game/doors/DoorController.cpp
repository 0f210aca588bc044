/*
 * Tests a character's tag and the minimap's tracked object for the door components, and registers
 * the fieldless marker.
 */
#include "game/doors/DoorController.h"

#include "engine/minimap/MinimapController.h"
#include "game/level/GameManager.h"

namespace kinday {

bool OpensDoors(const kd::GameObject& character) { return character.CompareTag("Player") || character.CompareTag("OtherPlayers"); }

// A null player gives false before the map is looked up.
bool MapFollows(GameManager& gm, const kd::GameObject* player) {
    return player && gm.Map->gameObject()->GetComponent<kd::MinimapController>()->Tracked() == player;
}

KD_REGISTER(DoorController) {}

}  // namespace kinday
