/*
 * Runs a blink as a small state machine held in two flags. While fillUp is set, Update raises the
 * lids; once they are closed it starts EyeBlinkText, which shows the statement and then sets
 * FillDown. Update then lowers the lids and switches the object off, so the next switch-on begins
 * again through OnEnable and Prepare.
 */
#include "game/dialogue/EyeCutScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

void EyeCutScene::Start() { Prepare(); }

void EyeCutScene::OnEnable() {
    // A blink switched on again (a second one in the level, or one asked for while this one plays)
    // starts over; the statement routine of the last one must not open these eyes early.
    StopAllCoroutines();
    Prepare();
}

void EyeCutScene::Prepare() {
    SceneText->gameObject()->SetActive(false);
    fillUp = true;
    FillDown = false;
    SetLids(0);
}

void EyeCutScene::SetLids(float fill) {
    for (const auto& lid : Fill_Images) lid->SetFillAmount(fill);
}

void EyeCutScene::Update() {
    const float step = kLidSpeed * kd::Time::deltaTime();
    // The first lid is the measure for the whole list: Prepare sets every lid to 0 and each gets
    // the same step, so they move together.
    kd::Image& first = *At(Fill_Images, 0, "EyeCutScene.Fill_Images");
    if (fillUp) {
        if (first.fillAmount < 1) {
            for (const auto& lid : Fill_Images) lid->SetFillAmount(lid->fillAmount + step);
        } else {
            StartCoroutine(EyeBlinkText());
        }
    }
    if (FillDown) {
        if (first.fillAmount > 0) {
            for (const auto& lid : Fill_Images) lid->SetFillAmount(lid->fillAmount - step);
        } else {
            FillDown = false;
            gameObject()->SetActive(false);
        }
    }
}

kd::Routine EyeCutScene::EyeBlinkText() {
    // Cleared before the first wait, because Update starts this routine whenever it finds fillUp
    // set and the lids closed.
    fillUp = false;
    co_await kd::WaitForSeconds{kDarkSeconds};
    SceneText->gameObject()->SetActive(true);
    SceneText->text = Statement;
    co_await kd::WaitForSeconds{TextTime};
    SceneText->gameObject()->SetActive(false);
    co_await kd::WaitForSeconds{kDarkSeconds};
    // Hands control back to Update. With a TextTime of 3 the eyes stay shut for 1 + 3 + 1 = 5
    // seconds.
    FillDown = true;
}

struct EyeCutSceneRegistration {
    static void Fields(kd::TypeBuilder<EyeCutScene>& t) {
        using E = EyeCutScene;
        t.Field("GM", &E::GM);
        t.Field("Fill_Images", &E::Fill_Images);
        t.Field("SceneText", &E::SceneText);
        t.Field("TextTime", &E::TextTime);
        t.Field("Statement", &E::Statement);
        t.Field("textShow", &E::textShow);
        t.Field("fillUp", &E::fillUp);
        t.Field("FillDown", &E::FillDown);
    }
};

KD_REGISTER(EyeCutScene) { EyeCutSceneRegistration::Fields(t); }

}  // namespace kinday
