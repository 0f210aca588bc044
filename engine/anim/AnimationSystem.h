// The animation service: loads clip and controller assets (cached per engine) and advances every
// enabled Animator and Animation once a frame, after the timed routines and before LateUpdate, so
// scripts that read a pose in LateUpdate see this frame's.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

namespace kd {

class Animator;
class Animation;

class AnimationSystem final : public Service {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    // The engine's animation service, added on first use.
    static AnimationSystem& Of(Engine& engine);

    // Loads a clip or controller by content-relative path. A missing or faulty file logs once and
    // gives null (and stays null: the cache remembers failures). A controller's clips load with it;
    // a state whose clip fails poses nothing.
    std::shared_ptr<const AnimationClip> LoadClip(const std::string& path);
    std::shared_ptr<const AnimatorController> LoadController(const std::string& path);

    // Players register while enabled (Animator and Animation do this themselves).
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Animation* animation);
    void Remove(Animation* animation);

    void Update(float dt) override;

private:
    bool ReadJson(const std::string& path, Json& out, std::string& error) const;

    Engine& engine_;
    std::vector<Handle> animators_;
    std::vector<Handle> animations_;
};

}  // namespace kd
