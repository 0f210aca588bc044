// The thread rule, asserted in debug and sanitizer builds: the engine only on the game thread, and
// no immediate scene load from inside a frame.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace kd::test {
namespace {

// Loads a scene at once from its Update: the load would delete this very component mid-call.
class LoadsNowFromUpdate : public Component {
    KD_COMPONENT(LoadsNowFromUpdate)
public:
    void Update() override { Engine::Current().scenes().LoadTextNow(R"({"objects": []})", "Other"); }
};

class LifecycleThreadRule : public testing::Test {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "the thread rule is asserted in debug and sanitizer builds";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(LifecycleThreadRule, TheEngineReachedOffTheGameThreadStopsTheProgram) {
    EXPECT_DEATH(
        {
            Engine engine;
            std::thread([] { Engine::Current(); }).join();
        },
        "thread rule broken: Engine::Current\\(\\) called off the game thread");
}

TEST_F(LifecycleThreadRule, AnImmediateLoadInsideAFrameStopsTheProgram) {
    EXPECT_DEATH(
        {
            Engine engine;
            engine.CreateObject("Loader")->AddComponent<LoadsNowFromUpdate>();
            engine.Frame(1.0f / 60);
            engine.Frame(1.0f / 60);
        },
        "thread rule broken: an immediate scene load inside a frame");
}

TEST_F(LifecycleThreadRule, BetweenFramesAndOnTheGameThreadBothAreFine) {
    Engine engine;
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_TRUE(engine.scenes().LoadTextNow(R"({"objects": [{"name": "A"}]})", "A"));
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(engine.InFrame());
}

}  // namespace
}  // namespace kd::test
