// kinday-render-demo: the yard scene in a window, for looking at the renderer.
//   --size WxH  --fullscreen  --frames N  --screenshot FILE  --fps N  --samples N
//   --crowd N --figures N: that many extra primitives and people, for timing
//   --rigs STATE: the character lineup instead of the yard, every character playing STATE
//   --rig NAME: with --rigs, one character prefab (e.g. "son") alone, close up
//   --content DIR: where the lineup reads prefabs and clips (default: the source tree's content)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/Windowed.h"
#include "engine/core/Engine.h"
#include "engine/render/demo/DemoScene.h"
#include "engine/render/demo/RigLineup.h"

int main(int argc, char** argv) {
    kd::WindowOptions options;
    int crowd = 0, figures = 0;
    bool rigs = false;
    std::string rigState, rigName, content = KINDAY_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string error;
        if (kd::ParseWindowFlag(options, argc, argv, i, &error)) continue;
        if (error.empty() && (arg == "--crowd" || arg == "--figures") && i + 1 < argc) {
            (arg == "--crowd" ? crowd : figures) = std::atoi(argv[++i]);
            continue;
        }
        if (error.empty() && arg == "--rigs" && i + 1 < argc) {
            rigs = true;
            rigState = argv[++i];
            continue;
        }
        if (error.empty() && (arg == "--rig" || arg == "--content") && i + 1 < argc) {
            (arg == "--rig" ? rigName : content) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "%s%susage: %s [--size WxH] [--fullscreen] [--no-vsync] [--frames N] [--screenshot FILE] [--fps N]"
                     " [--samples N] [--crowd N] [--figures N] [--rigs STATE [--rig NAME] [--content DIR]]\n", error.c_str(), error.empty() ? "" : "\n", argv[0]);
        return 64;
    }
    kd::Engine engine;
    if (rigs) {
        if (!kd::demo::BuildRigLineup(engine, content, rigState, rigName)) {
            std::fprintf(stderr, "the character lineup did not load from %s\n", content.c_str());
            return 1;
        }
        return kd::RunWindowed(engine, options);
    }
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
