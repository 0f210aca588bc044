/*
 * Start looks up the level's GameManager and keeps it in GM; the rest registers the component's
 * fields and its position record.
 */
#include "game/characters/OtherDestinations.h"

#include "game/level/GameManager.h"

namespace kinday {

void OtherDestinations::Start() { GM = TheOne<GameManager>(); }

// The class name in the string keeps this record apart from the OtherPos record of OtherPositions.
KD_REGISTER_RECORD(OtherDestinations::OtherPos, "OtherDestinations.OtherPos") {
    t.Field("SonPosition", &OtherDestinations::OtherPos::SonPosition);
    t.Field("DaughterPosition", &OtherDestinations::OtherPos::DaughterPosition);
    t.Field("MomPosition", &OtherDestinations::OtherPos::MomPosition);
    t.Field("DadPosition", &OtherDestinations::OtherPos::DadPosition);
}
KD_REGISTER(OtherDestinations) {
    t.Field("otherPositions", &OtherDestinations::otherPositions);
    t.Field("GM", &OtherDestinations::GM);
    t.Field("AssignPositions", &OtherDestinations::AssignPositions);
}

}  // namespace kinday
