// The services in the frame loop: their order, and a service that first comes into use in the
// middle of a frame (the animation system when the first animator switches on).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Services.h"
#include "engine/ui/UiSystem.h"

namespace kd::test {
namespace {

// Switches on `target` (which carries the scene's first animator) when something enters.
class SwitchOnWhenEntered : public Component {
    KD_COMPONENT(SwitchOnWhenEntered)
public:
    Ref<GameObject> target;
    int entered = 0;
    void OnTriggerEnter(Collider*) override {
        ++entered;
        target->SetActive(true);
    }
};

struct ServiceSetUp {
    const char* name;
    std::function<void(Engine&)> install;
};

class ServicesMidFrame : public testing::TestWithParam<ServiceSetUp> {};

// A box falls into a trigger; the trigger's handler (run inside the physics step, while the engine
// walks its services) switches on the first animator of the scene.
TEST_P(ServicesMidFrame, TheFirstAnimatorSwitchedOnFromATriggerHandlerJoinsTheLoop) {
    Log::Get().Clear();
    Engine engine;
    GetParam().install(engine);
    GameObject* zone = engine.CreateObject("Zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    zone->GetComponent<BoxCollider>()->size = {2, 2, 2};
    GameObject* box = engine.CreateObject("Box");
    box->SetPosition({0, 3, 0});
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    GameObject* figure = engine.CreateObject("Figure");
    figure->SetActive(false);
    figure->AddComponent<Animator>();
    auto* handler = zone->AddComponent<SwitchOnWhenEntered>();
    handler->target = figure;

    for (int i = 0; i < 120 && handler->entered == 0; ++i) engine.Frame(1.0f / 60);
    ASSERT_EQ(handler->entered, 1);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(figure->activeInHierarchy());
    EXPECT_NE(engine.GetService<AnimationSystem>(), nullptr);
    for (const LogLine& line : Log::Get().Since(0)) EXPECT_LT(line.level, LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, ServicesMidFrame,
    testing::Values(ServiceSetUp{"Installed", [](Engine& e) { InstallServices(e, ServiceOptions{.headless = true}); }},
                    // Four services by hand and the animation system left to its first use: the
                    // fifth service added while the engine walks the four.
                    ServiceSetUp{"AnimationOnFirstUse",
                                 [](Engine& e) {
                                     e.AddService<Physics>();
                                     e.AddService<NavService>(e);
                                     e.AddService<UiSystem>();
                                     e.AddService<Audio>(e, Audio::Backend::Null);
                                 }}),
    [](const testing::TestParamInfo<ServiceSetUp>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kd::test
