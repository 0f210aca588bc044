/*
 * Runs the whole load as one coroutine launched by Start: pause, begin the background load, copy
 * its progress to the bar once per frame until it settles, then branch on the outcome.
 */
#include "game/frontend/LoadingScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/LoadBar.h"

namespace kinday {

void LoadingScript::Start() { StartCoroutine(Load()); }

kd::Routine LoadingScript::Load() {
    kd::Time::SetTimeScale(1);
    co_await kd::WaitForSeconds{kPauseSeconds};
    std::shared_ptr<kd::SceneLoad> load = kd::SceneManager::LoadAsync(sceneToLoad);
    while (!load->settled()) {
        ShowLoadProgress(*loadingFiller->GetComponent<kd::Image>(), load->progress());
        co_await kd::NextFrame{};
    }
    // Settling covers success and failure alike, so failure is tested before the overlay is
    // destroyed; on failure the fallback scene is loaded instead.
    if (load->failed()) {
        ReportFailedLoad(*load, "going back to the menu");
        kd::SceneManager::Load(kFallbackScene);
        co_return;
    }
    kd::Log::Get().Info("loading is complete");
    kd::Destroy(&*loadingObj);
}

KD_REGISTER(LoadingScript) {
    t.Field("loadingObj", &LoadingScript::loadingObj);
    t.Field("loadingFiller", &LoadingScript::loadingFiller);
    t.Field("sceneToLoad", &LoadingScript::sceneToLoad);
}

}  // namespace kinday
