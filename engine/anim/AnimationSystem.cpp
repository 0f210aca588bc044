#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace kd {

namespace fs = std::filesystem;

namespace {
void AddHandle(std::vector<Handle>& list, Handle h) {
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}
void RemoveHandle(std::vector<Handle>& list, Handle h) {
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}
}  // namespace

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetService<AnimationSystem>()) return *s;
    return *engine.AddService<AnimationSystem>(engine);
}

bool AnimationSystem::ReadJson(const std::string& path, Json& out, std::string& error) const {
    return ParseJsonFile((fs::path(engine_.scenes().ContentRoot()) / path).string(), out, error);
}

std::shared_ptr<const AnimationClip> AnimationSystem::LoadClip(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    Json json;
    std::string error;
    auto clip = std::make_shared<AnimationClip>();
    std::shared_ptr<const AnimationClip> result;
    if (ReadJson(path, json, error) && AnimationClip::Parse(json, ClipNameFromPath(path), *clip, error))
        result = std::move(clip);
    else
        Log::Get().Once(LogLevel::Warning, "anim-clip:" + path, "authoring fault: animation clip " + path + ": " + error);
    clips_[path] = result;
    return result;
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
    Json json;
    std::string error;
    auto controller = std::make_shared<AnimatorController>();
    std::shared_ptr<const AnimatorController> result;
    if (ReadJson(path, json, error) && AnimatorController::Parse(json, *controller, error)) {
        for (AnimatorState& s : controller->states) {
            s.clip = LoadClip(s.clipPath);
            if (s.loopFromClip) s.loop = s.clip ? s.clip->loop : true;
        }
        result = std::move(controller);
    } else {
        Log::Get().Once(LogLevel::Warning, "anim-controller:" + path,
                        "authoring fault: animator controller " + path + ": " + error);
    }
    controllers_[path] = result;
    return result;
}

void AnimationSystem::Add(Animator* animator) { AddHandle(animators_, animator->GetHandle()); }
void AnimationSystem::Remove(Animator* animator) { RemoveHandle(animators_, animator->GetHandle()); }
void AnimationSystem::Add(Animation* animation) { AddHandle(animations_, animation->GetHandle()); }
void AnimationSystem::Remove(Animation* animation) { RemoveHandle(animations_, animation->GetHandle()); }

void AnimationSystem::Update(float dt) {
    const float unscaled = engine_.clock().unscaledDeltaTime;
    // Copies: a player's side effects (a field's afterSet) may enable or disable other players.
    const std::vector<Handle> animators = animators_;
    for (Handle h : animators) {
        auto* a = static_cast<Animator*>(Object::Resolve(h));
        if (!a || !a->IsActiveAndEnabled()) continue;
        Guarded(a, "animation", [&] { a->Tick(a->unscaledTime ? unscaled : dt); });
    }
    const std::vector<Handle> animations = animations_;
    for (Handle h : animations) {
        auto* a = static_cast<Animation*>(Object::Resolve(h));
        if (!a || !a->IsActiveAndEnabled()) continue;
        Guarded(a, "animation", [&] { a->Tick(a->unscaledTime ? unscaled : dt); });
    }
    // Handles of deleted players are dropped here rather than in OnDisable's hot path.
    std::erase_if(animators_, [](Handle h) { return Object::Resolve(h) == nullptr; });
    std::erase_if(animations_, [](Handle h) { return Object::Resolve(h) == nullptr; });
}

}  // namespace kd
