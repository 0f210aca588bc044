// A scene from any text loaded into a running engine with its services, then a few frames of it:
// what a damaged scene file does to the game itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kd::Engine* engine = [] {
        kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
        auto* e = new kd::Engine();
        e->scenes().SetContentRoot(KINDAY_FUZZ_CONTENT);
        kd::InstallServices(*e, {.headless = true});
        e->scenes().SetDeterministic(true);
        return e;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (engine->scenes().LoadTextNow(text, "Fuzz"))
        for (int i = 0; i < 4 && !engine->QuitRequested(); ++i) engine->Frame(1.0f / 60.0f);
    kd::Log::Get().Clear();  // the log keeps lines; a long run must not grow it without end
    return 0;
}
