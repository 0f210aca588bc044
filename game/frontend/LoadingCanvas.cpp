/*
 * The bar's fill amount doubles as the timer: Start empties it, Update adds scaled frame time, and
 * the first update that finds it full loads the menu.
 */
#include "game/frontend/LoadingCanvas.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace kinday {

void LoadingCanvas::Start() {
    FillImage->SetFillAmount(0);
    kd::Time::SetTimeScale(1);
}

void LoadingCanvas::Update() {
    if (FillImage->fillAmount < 1.0f) FillImage->SetFillAmount(FillImage->fillAmount + kd::Time::deltaTime() * kFillPerSecond);
    else kd::SceneManager::Load("MainMenu");
}

KD_REGISTER(LoadingCanvas) { t.Field("FillImage", &LoadingCanvas::FillImage); }

}  // namespace kinday
