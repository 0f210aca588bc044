// kinday-render-demo: the yard scene in a window, for looking at the renderer.
//   --size WxH  --fullscreen  --frames N  --screenshot FILE  --fps N  --samples N
//   --crowd N --figures N: that many extra primitives and people, for timing
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Windowed.h"
#include "engine/core/Engine.h"
#include "engine/render/demo/DemoScene.h"

int main(int argc, char** argv) {
    kd::WindowOptions options;
    int crowd = 0, figures = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string error;
        if (kd::ParseWindowFlag(options, argc, argv, i, &error)) continue;
        if (error.empty() && (arg == "--crowd" || arg == "--figures") && i + 1 < argc) {
            (arg == "--crowd" ? crowd : figures) = std::atoi(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "%s%susage: %s [--size WxH] [--fullscreen] [--no-vsync] [--frames N] [--screenshot FILE] [--fps N]"
                     " [--samples N] [--crowd N] [--figures N]\n", error.c_str(), error.empty() ? "" : "\n", argv[0]);
        return 64;
    }
    kd::Engine engine;
    kd::demo::BuildYard(engine);
    kd::demo::AddCrowd(engine, crowd, figures);
    kd::UiDrawList panel;
    int panelHeight = 0;
    options.uiDrawList = [&](int w, int h) -> const kd::UiDrawList* {
        if (h != panelHeight) {
            panel = kd::demo::BuildPanel(w, h);
            panelHeight = h;
        }
        return &panel;
    };
    return kd::RunWindowed(engine, options);
}
