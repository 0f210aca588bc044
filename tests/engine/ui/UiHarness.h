// A headless engine with the UI service, and builders for widgets placed by screen rectangle.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace kd::test {

struct UiHarness {
    Engine engine;
    UiSystem* ui = engine.AddService<UiSystem>();

    UiHarness() { Log::Get().Clear(); }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject* o = engine.CreateObject(name);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // A widget covering `min`..`max` in reference pixels (top-left origin) when its parent is the
    // canvas, with a raycast-target Image unless `image` is false.
    GameObject* Widget(GameObject* parent, const std::string& name, Vec2 min, Vec2 max, bool image = true) {
        GameObject* o = engine.CreateObject(name);
        o->SetParent(parent, false);
        auto* r = o->AddComponent<RectLayout>();
        r->anchorMin = r->anchorMax = {0, 1};
        r->pivot = {0, 1};
        r->anchoredPosition = {min.x, -min.y};
        r->sizeDelta = max - min;
        if (image) o->AddComponent<Image>();
        return o;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1 / 60.f);
    }
    void Tap(Vec2 at, int64_t id = 0) {
        ui->PointerDown(id, at);
        ui->PointerUp(id, at);
        Step();
    }
    // Presses at `from`, moves to `to` in `steps` moves (one frame each), releases there.
    void Drag(Vec2 from, Vec2 to, int steps = 4, int64_t id = 0) {
        ui->PointerDown(id, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            ui->PointerMove(id, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
            Step();
        }
        ui->PointerUp(id, to);
        Step();
    }
};

// Records every pointer hook it receives as "hook:object" into a shared list.
class PointerRecorder : public Component {
    KD_COMPONENT(PointerRecorder)
public:
    std::vector<std::string>* log = nullptr;
    PointerEvent lastDrop;
    void OnPointerDown(const PointerEvent&) override { Add("down"); }
    void OnPointerUp(const PointerEvent&) override { Add("up"); }
    void OnPointerClick(const PointerEvent&) override { Add("click"); }
    void OnBeginDrag(const PointerEvent&) override { Add("begin"); }
    void OnDrag(const PointerEvent&) override { Add("drag"); }
    void OnEndDrag(const PointerEvent&) override { Add("end"); }
    void OnDrop(const PointerEvent& e) override {
        lastDrop = e;
        Add("drop");
    }

private:
    void Add(const char* what) { log->push_back(std::string(what) + ":" + gameObject()->name); }
};

}  // namespace kd::test
