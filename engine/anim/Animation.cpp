/*
 * Plays clips on an object by handing them to a ClipMixer. Every way of playing ends in CrossFade,
 * which resolves the name through Find and starts the mixer at the speed remembered for that clip.
 * OnEnable adds the component to the engine's AnimationSystem, and Tick then advances the mixer
 * before applying it.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kd {

struct AnimationRegistration {
    static void Ops(TypeBuilder<Animation>& t) {
        // These wrappers give each op a single signature: Play is overloaded, and a member pointer
        // to CrossFade would lose its default fade time.
        t.Op("Play", &Animation::PlayOp);
        t.Op("CrossFade", &Animation::CrossFadeOp);
        t.Op("Stop", &Animation::Stop);
    }
};

KD_REGISTER(Animation) {
    t.Field("clip", &Animation::clip);
    t.Field("clips", &Animation::clips);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Field("unscaledTime", &Animation::unscaledTime);
    AnimationRegistration::Ops(t);
}

void Animation::OnEnable() {
    AnimationSystem::Of(*gameObject()->GetEngine()).Add(this);
    mixer_.SetRoot(gameObject(), this);
    // OnDisable leaves the mixer alone, so a clip still active from before is kept rather than
    // restarted.
    if (playAutomatically && !clip.Empty() && !mixer_.Active()) Play();
}

void Animation::OnDisable() {
    if (Engine* engine = gameObject()->GetEngine())
        if (auto* system = engine->GetService<AnimationSystem>()) system->Remove(this);
}

std::shared_ptr<const AnimationClip> Animation::Find(const std::string& name) {
    Engine* engine = gameObject() ? gameObject()->GetEngine() : nullptr;
    if (!engine) return nullptr;
    AnimationSystem& system = AnimationSystem::Of(*engine);
    if (name.empty()) return system.LoadClip(clip.path);
    auto matches = [&](const Asset<AnimationClip>& a) -> std::shared_ptr<const AnimationClip> {
        if (a.Empty()) return nullptr;
        auto loaded = system.LoadClip(a.path);
        // A clip's name is known only once it is loaded, so a search loads each candidate in turn.
        // The default clip is tried first, and the first match wins.
        return loaded && (loaded->name == name || a.path == name) ? loaded : nullptr;
    };
    if (auto c = matches(clip)) return c;
    for (const auto& a : clips)
        if (auto c = matches(a)) return c;
    return nullptr;
}

void Animation::Play() { Play(std::string()); }

void Animation::Play(const std::string& name) { CrossFade(name, 0); }

void Animation::CrossFade(const std::string& name, float seconds) {
    auto c = Find(name);
    if (!c) {
        const std::string line = "authoring fault: " + Describe() + ": no clip \"" + (name.empty() ? clip.path : name) + "\" to play";
        Log::Get().Once(LogLevel::Warning, line, line);
        return;
    }
    mixer_.SetRoot(gameObject(), this);
    // The speed is looked up by the loaded clip's own name, even when the caller asked for it by
    // path.
    mixer_.Start(c, Speed(c->name), c->loop, seconds);
}

void Animation::Stop() { mixer_.Stop(); }

bool Animation::IsPlaying() const { return mixer_.Active() && !mixer_.Finished(); }

bool Animation::IsPlaying(const std::string& name) const {
    return IsPlaying() && mixer_.Clip() && mixer_.Clip()->name == name;
}

std::string Animation::CurrentClipName() const { return IsPlaying() && mixer_.Clip() ? mixer_.Clip()->name : std::string(); }

void Animation::SetSpeed(const std::string& name, float speed) {
    speeds_[name] = speed;
    // CrossFade reads the stored speed only when it starts a clip, so a clip already in the mixer
    // has to be told here.
    if (mixer_.Clip() && mixer_.Clip()->name == name) mixer_.SetSpeed(speed);
}

float Animation::Speed(const std::string& name) const {
    auto it = speeds_.find(name);
    return it == speeds_.end() ? 1.0f : it->second;
}

void Animation::Tick(float dt) {
    // Tests Active rather than IsPlaying, so a finished clip that is still active goes on being
    // applied.
    if (!mixer_.Active()) return;
    mixer_.Advance(dt);
    mixer_.Apply();
}

}  // namespace kd
