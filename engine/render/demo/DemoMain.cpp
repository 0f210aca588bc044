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

#include "app/Windowed.h"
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
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--fullscreen") {
            options.window.fullscreen = true;
        } else if (arg == "--size" && next && std::sscanf(next, "%dx%d", &options.window.width, &options.window.height) == 2) {
            ++i;
        } else if (arg == "--frames" && next) {
            options.frames = std::atoi(argv[++i]);
            options.fixedFrameTime = 1.0f / 60.0f;
        } else if (arg == "--screenshot" && next) {
            options.screenshot = argv[++i];
        } else if (arg == "--fps" && next) {
            options.frameCap = std::atoi(argv[++i]);
        } else if (arg == "--crowd" && next) {
            crowd = std::atoi(argv[++i]);
        } else if (arg == "--figures" && next) {
            figures = std::atoi(argv[++i]);
        } else if (arg == "--rigs" && next) {
            rigs = true;
            rigState = argv[++i];
        } else if (arg == "--rig" && next) {
            rigName = argv[++i];
        } else if (arg == "--content" && next) {
            content = argv[++i];
        } else if (arg == "--samples" && next) {
            options.samples = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--size WxH] [--fullscreen] [--frames N] [--screenshot FILE] [--fps N] [--samples N] [--crowd N] [--figures N] [--rigs STATE [--rig NAME] [--content DIR]]\n", argv[0]);
            return 64;
        }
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
