// The scene builder (what the validator runs): any text as a scene file, prefabs resolving in the
// test fixtures (where bad/ holds prefabs that include themselves). Faults, never a crash, a blow-up
// or a stack overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kd::BuiltScene scene = kd::SceneBuilder(KINDAY_FUZZ_CONTENT).BuildText(text, "fuzz.json");
    for (const kd::SceneFault& f : scene.faults) (void)f.Format();
    return 0;
}
