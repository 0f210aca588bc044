// The automation request handler: each line of the input is one request to a fresh engine on a
// small scene. Replies must always be valid JSON; nothing may crash or run away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
    kd::Engine engine;
    engine.scenes().SetContentRoot(KINDAY_FUZZ_CONTENT);
    engine.scenes().LoadNow("Plain");
    kd::Automation automation(engine);
    automation.pointerEvent = [](kd::PointerPhase, kd::Vec2) {};
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int lines = 0; start <= input.size() && lines < 16; ++lines) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string reply = automation.HandleLine(input.substr(start, end - start));
        if (!kd::Json::accept(reply)) __builtin_trap();
        start = end + 1;
    }
    kd::Time::SetTimeScale(1);
    kd::Log::Get().Clear();
    return 0;
}
