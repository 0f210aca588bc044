/*
 * Turns a star choice into a stored "rated" mark and hands control back to the GameManager.
 * PickStar has to come before SubmitRating, since Start leaves the submit button disabled until a
 * star is picked. Submitting swaps the star panel for the feedback panel; RatingDone or Later then
 * hides the prompt and calls Success.
 */
#include "game/frontend/RateUs.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/GameManager.h"

namespace kinday {

void RateUs::Start() {
    MyAnim = gameObject()->GetComponent<kd::Animator>().Get();
    if (!GM) GM = TheOne<GameManager>();
    Submit_Btn->interactable = false;
    DeactivateAll(Stars);
}

void RateUs::PickStar(int value) {
    // A star button passing more stars than there are is an authoring fault: nothing is lit and the
    // rating stays, rather than a store page opened for a star that does not exist.
    if (value > static_cast<int>(Stars.size())) {
        kd::Log::Get().Warning("RateUs.PickStar(" + std::to_string(value) + ") on " + gameObject()->Path() + ": there are only " +
                               std::to_string(Stars.size()) + " stars");
        return;
    }
    MyAnim->Play(kPickedState);
    Submit_Btn->interactable = true;
    Rating_ = value;
    // Clearing first lets a lower second choice win: after 5 and then 3, only entries 0, 1 and 2
    // are lit.
    DeactivateAll(Stars);
    for (int i = 0; i < value; ++i) Stars[static_cast<size_t>(i)]->SetActive(true);
}

void RateUs::SubmitRating() {
    // Fewer than 4 stars skip the store page, but the feedback panel and the stored mark follow
    // for every rating.
    if (Rating_ >= kStoreRating) GM->rateUs();
    star_Panel->SetActive(false);
    feedback_Panel->SetActive(true);
    kd::Stored().SetInt(prefs::kRated, 1);
}

// Stores no "Rated" mark, unlike SubmitRating, so putting the prompt off does not count as having
// rated.
void RateUs::Later() {
    gameObject()->SetActive(false);
    GM->Success();
}

void RateUs::RatingDone() {
    gameObject()->SetActive(false);
    GM->Success();
}

// Declared a friend in RateUs, which lets it name the private fields registered here.
struct RateUsRegistration {
    static void Fields(kd::TypeBuilder<RateUs>& t) {
        t.Field("Submit_Btn", &RateUs::Submit_Btn);
        t.Field("Stars", &RateUs::Stars);
        t.Field("Rating", &RateUs::Rating_);
        t.Field("star_Panel", &RateUs::star_Panel);
        t.Field("feedback_Panel", &RateUs::feedback_Panel);
        t.Field("MyAnim", &RateUs::MyAnim);
        t.Field("GM", &RateUs::GM);
        t.Op("PickStar", &RateUs::PickStar);
        t.Op("SubmitRating", &RateUs::SubmitRating);
        t.Op("Later", &RateUs::Later);
        t.Op("RatingDone", &RateUs::RatingDone);
    }
};

KD_REGISTER(RateUs) { RateUsRegistration::Fields(t); }

}  // namespace kinday
