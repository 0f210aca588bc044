#include <cstdio>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace kd {
int RunApp(int, char**) {
    Engine engine;
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);
    std::puts("ok");
    return 0;
}
}  // namespace kd
