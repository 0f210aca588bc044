/*
 * Loads clips and controllers through the engine's content cache and ticks the enabled animation
 * players on each update. Players put their handle into one of two lists when enabled and take it
 * out when disabled; Update resolves each handle again before use, so a player destroyed in
 * between is skipped. Loading a controller also loads the clips its states name. Animators tick
 * before Animations, so where both write the same property, the Animation's write comes later.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace kd {

namespace fs = std::filesystem;

namespace {
// Keeps a handle once, so a player added twice without a removal in between still ticks once per
// update.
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

// On a failed read the parser is not run, so `error` keeps the reader's message.
bool AnimationSystem::ReadJson(const std::string& path, Json& out, std::string& error) const {
    std::string text;
    return engine_.content().ReadText(path, text, error) && ParseJson(text, out, error);
}

std::shared_ptr<const AnimationClip> AnimationSystem::LoadClip(const std::string& path) {
    if (path.empty()) return nullptr;
    return engine_.content().Cached<const AnimationClip>(path, [&](std::string& error) -> std::shared_ptr<const AnimationClip> {
        Json json;
        auto clip = std::make_shared<AnimationClip>();
        // Parse fills the clip in place; it is handed out only when both steps succeed, and
        // otherwise dropped along with this lambda.
        if (ReadJson(path, json, error) && AnimationClip::Parse(json, ClipNameFromPath(path), *clip, error)) return clip;
        Log::Get().Once(LogLevel::Warning, "anim-clip:" + path, "authoring fault: animation clip " + path + ": " + error);
        return nullptr;
    });
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(const std::string& path) {
    if (path.empty()) return nullptr;
    return engine_.content().Cached<const AnimatorController>(path, [&](std::string& error) -> std::shared_ptr<const AnimatorController> {
        Json json;
        auto controller = std::make_shared<AnimatorController>();
        if (ReadJson(path, json, error) && AnimatorController::Parse(json, *controller, error)) {
            for (AnimatorState& s : controller->states) {
                // A clip that fails to load does not fail the controller: the state keeps a null
                // clip, and if it has no "loop" of its own it counts as looping.
                s.clip = LoadClip(s.clipPath);
                if (s.loopFromClip) s.loop = s.clip ? s.clip->loop : true;
            }
            return controller;
        }
        Log::Get().Once(LogLevel::Warning, "anim-controller:" + path, "authoring fault: animator controller " + path + ": " + error);
        return nullptr;
    });
}

void AnimationSystem::Add(Animator* animator) { AddHandle(animators_, animator->GetHandle()); }
void AnimationSystem::Remove(Animator* animator) { RemoveHandle(animators_, animator->GetHandle()); }
void AnimationSystem::Add(Animation* animation) { AddHandle(animations_, animation->GetHandle()); }
void AnimationSystem::Remove(Animation* animation) { RemoveHandle(animations_, animation->GetHandle()); }

void AnimationSystem::Update(float dt) {
    // Read once, so players on real time all advance by the same amount in this update.
    const float unscaled = engine_.clock().unscaledDeltaTime;
    // Copies: a player's side effects (a field's afterSet) may enable or disable other players.
    const std::vector<Handle> animators = animators_;
    for (Handle h : animators) {
        auto* a = static_cast<Animator*>(Object::Resolve(h));
        // An earlier player's tick may have disabled this one; that takes it off the live list but
        // not out of the copy, so its state is checked again here.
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
