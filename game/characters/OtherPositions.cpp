/*
 * Holds position markers as data: Start fills GM with the level's GameManager, and the
 * registrations below name the fields.
 */
#include "game/characters/OtherPositions.h"

#include "game/level/GameManager.h"

namespace kinday {

void OtherPositions::Start() { GM = TheOne<GameManager>(); }

// OtherPos is registered as a record in its own right because otherPositions is a vector of them.
KD_REGISTER_RECORD(OtherPositions::OtherPos, "OtherPositions.OtherPos") {
    t.Field("SonPosition", &OtherPositions::OtherPos::SonPosition);
    t.Field("DaughterPosition", &OtherPositions::OtherPos::DaughterPosition);
    t.Field("MomPosition", &OtherPositions::OtherPos::MomPosition);
    t.Field("DadPosition", &OtherPositions::OtherPos::DadPosition);
}
KD_REGISTER(OtherPositions) {
    t.Field("otherPositions", &OtherPositions::otherPositions);
    t.Field("GM", &OtherPositions::GM);
    t.Field("AssignPositions", &OtherPositions::AssignPositions);
}

}  // namespace kinday
