// The family car's boarding: the get-in button fades the screen, hands the view and the controls to
// the car and frees it to drive; the arrival trigger puts the player back on foot beside it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

class GameManager;

class CarPlayer : public kd::Component {
    KD_COMPONENT(CarPlayer)
public:
    kd::Ref<kd::GameObject> OutPosition;     // where the player stands after getting out (position and rotation)
    kd::Ref<GameManager> GM;                 // the level driver, found on start
    kd::Ref<kd::GameObject> temp;            // optional: shown once the player drives (set by a checkpoint)
    kd::Ref<kd::GameObject> NextParticle3;   // shown on getting out on the breakfast-and-bakery level
    kd::Ref<kd::GameObject> NextParticle10;  // shown on getting out on the way home from the market

    static constexpr float kFadeCover = 1.0f;  // the fade covers the switch of cameras
    static constexpr float kRideDrag = 0.05f;
    static constexpr float kParkDrag = 5.0f;   // slows the car to a stop once nobody drives it
    static constexpr int kBakeryLevel = 2;
    static constexpr int kMarketLevel = 11;

    void Start() override;
    void EnterInCar();
    void OutOfCar();
    kd::Routine EnteringInCar();

    // From the press of the get-in button until the player is out again.
    bool Boarded() const { return boarded_; }

private:
    int count = 0;  // kept for the scene data; nothing depends on it
    bool boarded_ = false;
};

// Whether `object` is the family car or a part of it (its wheels and body colliders).
bool IsTheCar(const GameManager& gm, const kd::GameObject& object);

}  // namespace kinday
