/*
 * Only registers the eight bed and car references under their field names; the component adds no
 * behaviour of its own.
 */
#include "game/player/SidePlayers.h"

namespace kinday {

KD_REGISTER(SidePlayers) {
    t.Field("BedMother", &SidePlayers::BedMother);
    t.Field("BedFather", &SidePlayers::BedFather);
    t.Field("BedSon", &SidePlayers::BedSon);
    t.Field("BedDaughter", &SidePlayers::BedDaughter);
    t.Field("CarMother", &SidePlayers::CarMother);
    t.Field("CarFather", &SidePlayers::CarFather);
    t.Field("CarSon", &SidePlayers::CarSon);
    t.Field("CarDaughter", &SidePlayers::CarDaughter);
}

}  // namespace kinday
