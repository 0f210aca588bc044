// The cat's feeding spot: the player arriving with the food stops the cat, puts the food down (the
// right-arm carrying pose ends), switches the scene's lists and completes the level.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class CatEatFood : public kd::Component {
    KD_COMPONENT(CatEatFood)
public:
    kd::Ref<kd::GameObject> Cat;  // a walker with an agent and the boolean "walk"
    ObjectList EnableObjects;     // activated on arrival
    ObjectList DisableObjects;    // then deactivated

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

private:
    friend struct CatEatFoodRegistration;
    kd::Ref<GameManager> GM;
};

}  // namespace kinday
