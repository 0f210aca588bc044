#include "game/dialogue/UpdatedCutScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/level/GameManager.h"

namespace kinday {

namespace {

// An authored SceneTime of zero or less would divide the glide by zero: the flight is skipped.
bool NoFlightTime(const UpdatedCutScene& scene) {
    if (scene.SceneTime > 0) return false;
    kd::Log::Get().Once(kd::LogLevel::Warning, "UpdatedCutScene.SceneTime " + scene.gameObject()->Path(),
                        "authoring fault: " + scene.Describe() + ": UpdatedCutScene.SceneTime is " +
                            std::to_string(scene.SceneTime) + " (must be above 0); the cutscene ends at once");
    return true;
}

}  // namespace

void UpdatedCutScene::Start() {
    GM = TheOne<GameManager>();
    GM->MainCamera->SetActive(false);
    GM->CarCamera->SetActive(false);
    // The skip button first: a flight with no time ends at once, and its end hides the button.
    skip = GM->CutSceneSkipButton.Get();
    skip->gameObject()->SetActive(true);
    skip->onClick.AddListener(this, [this] { SkipAllScenes(); });
    flight_ = StartCoroutine(SceneEndFade());
}

void UpdatedCutScene::Update() {
    if (CameraLookAt) Camera->LookAt(CameraLookAt->Position());
    if (SKIP || SceneTime <= 0) return;
    const float t = kd::Time::deltaTime() / SceneTime;
    Camera->SetPosition(kd::Vec3::Lerp(Camera->Position(), FinalPoint->Position(), t));
}

void UpdatedCutScene::EnableStart() { ActivateAll(EnableSt); }
void UpdatedCutScene::DisableStart() { DeactivateAll(DisableSt); }
void UpdatedCutScene::EnableLast() { ActivateAll(EnableEnd); }
void UpdatedCutScene::DisableLast() { DeactivateAll(DisableEnd); }

kd::Routine UpdatedCutScene::SceneEndFade() {
    EnableStart();
    DisableStart();
    if (!NoFlightTime(*this)) {
        co_await kd::WaitForSeconds{SceneTime + fadeTime};
    }
    skip->gameObject()->SetActive(false);
    if (!MergeScene && !StartSceneInstruction && !MiddleScene) co_return;  // no ending: the cutscene stays
    GM->ImageFade();
    co_await kd::WaitForSeconds{kFadeHold};
    if (MergeScene) {
        MergedScene->SetActive(true);
        EnableLast();
        DisableLast();
        kd::Destroy(gameObject());
    } else if (StartSceneInstruction) {
        EndAsLevelStart();
    } else {
        EndAsMiddleScene();
    }
}

void UpdatedCutScene::EndAsLevelStart() {
    EnableLast();
    DisableLast();
    Camera->SetActive(false);
    if (PersonCam) {
        GM->MainCamera->SetActive(true);
        GM->LevelInstructions();
        GM->LevelPositions();
        EnableLast();
        DisableLast();
    }
    if (CarCam) {
        GM->CarCamera->SetActive(true);
        EnableLast();
        DisableLast();
        if (!PersonCam) GM->LevelInstructions();
    }
    kd::Destroy(gameObject());
}

void UpdatedCutScene::EndAsMiddleScene() {
    if (PersonCam) GM->MainCamera->SetActive(true);
    if (CarCam) GM->CarCamera->SetActive(true);
    EnableLast();
    DisableLast();
    kd::Destroy(gameObject());
}

const UpdatedCutScene& UpdatedCutScene::ChainEnd() const {
    const UpdatedCutScene* scene = this;
    // A chain is short and authored; the bound keeps a chain that loops back from hanging the skip.
    for (int link = 0; link < 16 && scene->MergeScene && scene->MergedScene; ++link) {
        auto next = scene->MergedScene->GetComponent<UpdatedCutScene>();
        if (!next) break;
        scene = next.Get();
    }
    return *scene;
}

void UpdatedCutScene::SkipAllScenes() {
    // A skip ends the whole chain as its last cutscene would have ended: a level's opening starts
    // the level, a scene in the middle of play only gives the game camera back. Merged scenes that
    // would have followed are not shown.
    const UpdatedCutScene& end = ChainEnd();
    const bool middle = end.MiddleScene && !end.StartSceneInstruction;
    const bool car = end.CarCam;
    const bool person = end.PersonCam || (!middle && !car);
    SceneTime = 0;
    MergeScene = false;
    StartSceneInstruction = !middle;
    MiddleScene = middle;
    PersonCam = person;
    CarCam = car;
    SKIP = true;
    StopCoroutine(flight_);
    skip->gameObject()->SetActive(false);
    StartCoroutine(AllSkip());
}

kd::Routine UpdatedCutScene::AllSkip() {
    GM->ImageFade();
    co_await kd::WaitForSeconds{kFadeHold};
    if (StartSceneInstruction) EndAsLevelStart();
    else EndAsMiddleScene();
}

struct UpdatedCutSceneRegistration {
    static void Fields(kd::TypeBuilder<UpdatedCutScene>& t) {
        using U = UpdatedCutScene;
        t.Field("GM", &U::GM);
        t.Field("Camera", &U::Camera);
        t.Field("InitialPoint", &U::InitialPoint);
        t.Field("FinalPoint", &U::FinalPoint);
        t.Field("CameraLookAt", &U::CameraLookAt);
        t.Field("SceneTime", &U::SceneTime);
        t.Field("fadeTime", &U::fadeTime);
        t.Field("MergeScene", &U::MergeScene);
        t.Field("MergedScene", &U::MergedScene);
        t.Field("StartSceneInstruction", &U::StartSceneInstruction);
        t.Field("MiddleScene", &U::MiddleScene);
        t.Field("CarCam", &U::CarCam);
        t.Field("PersonCam", &U::PersonCam);
        t.Field("EnableSt", &U::EnableSt);
        t.Field("DisableSt", &U::DisableSt);
        t.Field("EnableEnd", &U::EnableEnd);
        t.Field("DisableEnd", &U::DisableEnd);
        t.Field("skip", &U::skip);
        t.Field("SKIP", &U::SKIP);
        t.Op("EnableStart", &U::EnableStart);
        t.Op("DisableStart", &U::DisableStart);
        t.Op("EnableLast", &U::EnableLast);
        t.Op("DisableLast", &U::DisableLast);
        t.Op("SkipAllScenes", &U::SkipAllScenes);
    }
};

KD_REGISTER(UpdatedCutScene) { UpdatedCutSceneRegistration::Fields(t); }

}  // namespace kinday
