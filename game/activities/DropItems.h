// One target of the on-screen sorting game: an item of the same name dropped on it disappears and the
// target shows its picture untinted. The targets share one tally of correct drops, kept up to
// kItems and stored under "DragCount"; the last one finishes the level after a short look.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class DropItems : public kd::Component {
    KD_COMPONENT(DropItems)
public:
    static int count;          // correct drops so far, shared by every target, 0 to kItems
    kd::Ref<GameManager> GM;   // the level driver, found on start
    bool final = false;        // kept for the scene data; nothing reads it

    static constexpr int kItems = 16;              // the table holds sixteen things
    static constexpr float kSuccessDelay = 6.0f;   // the finished table shows this long before the win

    void Start() override;
    void OnDrop(const kd::PointerEvent& e) override;
    kd::Routine waittoSucess();

private:
    friend struct DropItemsRegistration;
    float xscle = 0;                // kept for the scene data; nothing reads it
    kd::Ref<kd::GameObject> next;   // the dropped item's `drag` object
};

}  // namespace kinday
