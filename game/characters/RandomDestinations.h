// A wandering character: sends its own walker from marker to marker of a list, the next one drawn
// at random but never the one just reached. Arrival is the character's collider meeting the current
// marker's trigger, recognised by the marker's name.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class RandomDestinations : public kd::Component {
    KD_COMPONENT(RandomDestinations)
public:
    ObjectList Destination;       // the markers; at least two, each with a trigger and a name of its own
    int valueSaved = 0;           // index of the marker being walked to
    int randomNumber = 0;         // index drawn at the last arrival; its scene value decides the first hop
    std::string DestinationName;  // name of the current marker

    static constexpr const char* kArrivalLine = "11";

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

private:
    // Fewer than two markers cannot give a marker other than the one just reached: the character
    // stands where it is and the fault is logged once, instead of drawing for ever.
    bool TooFewMarkers() const;
    void Aim(int index);
};

}  // namespace kinday
