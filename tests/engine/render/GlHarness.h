// A real OpenGL context for render tests: a hidden SDL window on the offscreen video driver
// (Mesa's software rasteriser through EGL; no display server needed). A test that cannot get any
// context skips with the reason instead of failing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Bitmap.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"

namespace kd::test {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const Bitmap& image, int x, int y) {
    const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2]};
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

class GlTest : public ::testing::Test {
protected:
    // Opens the context; false (and the test skipped) when none can be made.
    bool OpenContext(GlPreference preference = GlPreference::Auto) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.width = 64;
        config.height = 64;
        config.hidden = true;
        config.vsync = false;
        config.gl = preference;
        std::string error;
        window_ = Window::Open(config, &error);
        if (!window_) {
            skipReason_ = "no OpenGL context: " + error;
            return false;
        }
        auto backend = GlBackend::Create(Window::GlLoader(), GlBackendOptions{window_->IsEs(), 0, 1024}, &error);
        if (!backend) {
            ADD_FAILURE() << "back end did not start: " << error;
            return false;
        }
        backendRaw_ = backend.get();
        EXPECT_EQ(backendRaw_->DrainErrors(), 0u) << "setting up raised GL errors";
        content_.SetRoot("/nonexistent-content");
        renderer_ = std::make_unique<Renderer>(std::move(backend), content_);
        return true;
    }

    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    // Draws the engine's scene (and `ui`) at width x height and reads the picture back.
    Bitmap Draw(Engine& engine, int width, int height, const UiDrawList* ui = nullptr) {
        renderer_->Render(engine, width, height, ui);
        EXPECT_EQ(backendRaw_->DrainErrors(), 0u) << "the frame raised GL errors";
        Bitmap image;
        EXPECT_TRUE(renderer_->ReadPixels(image));
        return image;
    }

    std::unique_ptr<Window> window_;
    Content content_;  // absolute texture paths only: generated test images
    std::unique_ptr<Renderer> renderer_;
    GlBackend* backendRaw_ = nullptr;
    std::string skipReason_;
};

#define KD_REQUIRE_GL(...)                                          \
    do {                                                            \
        if (!OpenContext(__VA_ARGS__)) {                            \
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;  \
            return;                                                 \
        }                                                           \
    } while (0)

}  // namespace kd::test
