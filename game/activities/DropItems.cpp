#include "game/activities/DropItems.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"
#include "game/activities/DrageItems.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/GameManager.h"

namespace kinday {

int DropItems::count = 0;

namespace {
// The target that last reset the tally. The tally is static, so it outlives the scene: the first
// target to start in a new scene resets it, and a target switched on later in the same game keeps
// the drops already made.
kd::Handle tallyOwner;
}  // namespace

void DropItems::Start() {
    if (!kd::Object::Resolve(tallyOwner)) {
        count = 0;
        tallyOwner = GetHandle();
    }
    GM = TheOne<GameManager>();
}

void DropItems::OnDrop(const kd::PointerEvent& e) {
    kd::GameObject* dropped = e.pointerDrag;
    if (!dropped || dropped->name != gameObject()->name) return;
    if (auto item = dropped->GetComponent<DrageItems>()) next = item->drag.Get();
    dropped->SetActive(false);
    gameObject()->GetComponent<kd::Graphic>()->color = {1, 1, 1, 1};
    if (count >= kItems) return;  // a drop past the last one neither counts nor wins twice
    ++count;
    kd::Stored().SetInt(prefs::kDragCount, count);
    if (count == kItems) StartCoroutine(waittoSucess());
}

kd::Routine DropItems::waittoSucess() {
    co_await kd::WaitForSeconds{kSuccessDelay};
    GM->LevelComplete();
}

struct DropItemsRegistration {
    static void Fields(kd::TypeBuilder<DropItems>& t) {
        t.Static("count", &DropItems::count);
        t.Field("GM", &DropItems::GM);
        t.Field("xscle", &DropItems::xscle);
        t.Field("next", &DropItems::next);
        t.Field("final", &DropItems::final);
    }
};
KD_REGISTER(DropItems) { DropItemsRegistration::Fields(t); }

}  // namespace kinday
