// The controls tutorial: picture-and-arrow hints shown one after another, each confirmed with OK;
// the OK of the last hint starts the level's instruction.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class Tutorial : public kd::Component {
    KD_COMPONENT(Tutorial)
public:
    // One hint; the three objects start deactivated and build up in this order.
    struct Ttutorial {
        kd::Ref<kd::GameObject> Image;  // the picture
        kd::Ref<kd::GameObject> Arrow;  // the arrow pointing at a control
        kd::Ref<kd::GameObject> Text;   // the caption
    };

    std::vector<Ttutorial> tt;          // the hints in order
    kd::Ref<kd::GameObject> OkButton;   // calls chaloOk
    kd::Ref<GameManager> GM;            // found on start

    static constexpr float kStepWait = 0.5f;  // between the picture, the arrow and the caption
    static constexpr float kOkWait = 2.0f;    // from the caption to the OK button

    void Start() override;
    // OK: the next hint, or, on the last one, the level's instruction (once).
    void chaloOk();

    kd::Routine Aaa();  // builds up hint `counter`

private:
    friend struct TutorialRegistration;
    int counter = 0;
    bool ended_ = false;  // the last OK was pressed: the instruction runs once
};

}  // namespace kinday
