// The JSON reader every scene, prefab, clip, setting and automation request goes through: any
// bytes give a value or a "line L, column C: reason", never an exception or a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kd::Json out;
    std::string error;
    if (kd::ParseJson(text, out, error)) {
        (void)out.dump(-1, ' ', false, kd::Json::error_handler_t::replace);
    } else if (error.rfind("line ", 0) != 0) {
        __builtin_trap();  // every refusal names where it is
    }
    return 0;
}
