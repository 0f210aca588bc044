/*
 * Start draws a first marker and Aim points the walker at it. Each arrival in OnTriggerEnter picks
 * another index and aims again, with valueSaved holding the index in use.
 */
#include "game/characters/RandomDestinations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/characters/NavMeshTest.h"

namespace kinday {

bool RandomDestinations::TooFewMarkers() const {
    if (Destination.size() >= 2) return false;
    const std::string text = "authoring fault: " + Describe() + ": RandomDestinations.Destination holds " +
                             std::to_string(Destination.size()) + " marker(s), it needs two to wander between";
    kd::Log::Get().Once(kd::LogLevel::Warning, text, text);
    return true;
}

// Sets the walker's goal and the name OnTriggerEnter compares in one place, so the two stay in
// step.
void RandomDestinations::Aim(int index) {
    kd::GameObject* marker = At(Destination, index, "RandomDestinations.Destination").Get();
    gameObject()->GetComponent<NavMeshTest>()->Destination = marker;
    DestinationName = marker ? marker->name : std::string();
}

void RandomDestinations::Start() {
    if (Destination.empty()) {
        // Called for its log entry alone. A list of one still gets its walk, and the shortage is
        // reported on arrival.
        TooFewMarkers();
        return;
    }
    const int a = kd::Random::Range(0, static_cast<int>(Destination.size()));
    Aim(a);
    valueSaved = a;
}

void RandomDestinations::OnTriggerEnter(kd::Collider* other) {
    if (other->gameObject()->name != DestinationName) return;
    kd::Log::Get().Info(kArrivalLine);
    if (TooFewMarkers()) return;
    const int n = static_cast<int>(Destination.size());
    // A first draw that differs from the scene's randomNumber lets that number be used as it is;
    // from then on both are equal here, so a new index is drawn until it differs.
    if (valueSaved == randomNumber)
        while (randomNumber == valueSaved) randomNumber = kd::Random::Range(0, n);
    valueSaved = randomNumber;
    Aim(randomNumber);
}

KD_REGISTER(RandomDestinations) {
    t.Field("Destination", &RandomDestinations::Destination);
    t.Field("valueSaved", &RandomDestinations::valueSaved);
    t.Field("randomNumber", &RandomDestinations::randomNumber);
    t.Field("DestinationName", &RandomDestinations::DestinationName);
}

}  // namespace kinday
