// The rating prompt after a won level on the rating schedule: five stars, submit (4 or 5 stars open
// the game's store page), later, and a thank-you panel. A submitted rating stores "Rated" = 1 so the
// prompt never comes back.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class RateUs : public kd::Component {
    KD_COMPONENT(RateUs)
public:
    ObjectList Stars;  // the lit-star images in order; entry i is the (i+1)-th star

    static constexpr const char* kPickedState = "StopRateUs";
    static constexpr int kStoreRating = 4;  // this many stars or more open the store page

    void Start() override;
    void PickStar(int value);  // star buttons 1 to 5
    void SubmitRating();
    void Later();
    void RatingDone();         // the thank-you panel's close

    int Rating() const { return Rating_; }

private:
    friend struct RateUsRegistration;
    kd::Ref<kd::Button> Submit_Btn;
    int Rating_ = 0;
    kd::Ref<kd::GameObject> star_Panel;
    kd::Ref<kd::GameObject> feedback_Panel;
    kd::Ref<kd::Animator> MyAnim;
    kd::Ref<GameManager> GM;
};

}  // namespace kinday
