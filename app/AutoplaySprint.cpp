#include "app/AutoplaySprint.h"

#include <string>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/UiSystem.h"

namespace kd::autoplay {

Sprinter::Sprinter(Engine& engine, int64_t finger) : engine_(engine), finger_(finger) {}

bool Sprinter::Racing() const {
    bool racing = false;
    engine_.ForEachComponent(false, [&](Component* c) {
        auto* agent = dynamic_cast<NavMeshAgent*>(c);
        if (agent && agent->IsActiveAndEnabled() && agent->gameObject()->CompareTag(game::kRivalTag)) racing = true;
        return !racing;
    });
    return racing;
}

GameObject* Sprinter::RunButton() const {
    GameObject* found = nullptr;
    engine_.ForEachComponent(false, [&](Component* c) {
        auto* button = dynamic_cast<TouchButton*>(c);
        if (button && button->IsActiveAndEnabled() && button->buttonName == game::kSprintButton) found = button->gameObject();
        return found == nullptr;
    });
    return found;
}

void Sprinter::Tick(const GameObject& player, bool walking, double now) {
    if (sampledAt_ < 0 || now - sampledAt_ >= kSampleSeconds) {
        const Vec3 p = player.Position();
        if (sampledAt_ >= 0) speed_ = Vec3::Magnitude(Vec3{p.x - sampledFrom_.x, 0, p.z - sampledFrom_.z}) / static_cast<float>(now - sampledAt_);
        sampledFrom_ = p;
        sampledAt_ = now;
    }
    if (!walking || !Racing()) {
        Release();
        return;
    }
    if (down_) {
        if (now - pressedAt_ > kRepressSeconds && speed_ < kRunningSpeed) Release();  // pressed again next frame
        return;
    }
    UiSystem* ui = engine_.GetService<UiSystem>();
    GameObject* button = RunButton();
    std::string why;
    if (!ui || !button || !ui->Pressable(button, at_, why)) return;
    ui->PointerDown(finger_, at_);
    down_ = true;
    pressedAt_ = now;
}

void Sprinter::Release() {
    if (!down_) return;
    if (UiSystem* ui = engine_.GetService<UiSystem>()) ui->PointerUp(finger_, at_);
    down_ = false;
}

}  // namespace kd::autoplay
