// kinday-monkey: a seeded random player. Each round starts the game headless on the menus or on one
// level and for a number of frames taps, drags, presses keys (the back key and the development keys
// too, with development shortcuts off, as a player's keyboard could) and pushes the sticks, the way a
// child let loose on the phone would. It looks for crashes, sanitizer reports and hangs, not for
// wins. The same seed replays the same rounds exactly; every round prints its seed first, so the
// line above a failure says how to replay it.
//
//   kinday-monkey [--seed N] [--rounds R] [--frames F] [--round K] [--content DIR]
//     --rounds R   rounds to play (default 31: the menus, then levels 0 to 29)
//     --round K    play only round K of the seed (replaying a failure)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

constexpr int kLevels = 30;
constexpr float kWidth = 1280, kHeight = 720;

char g_current[160] = "monkey: no round running";

void SayCurrent() {
    std::fputs(g_current, stderr);
    std::fputc('\n', stderr);
}

void OnFatalSignal(int sig) {
    SayCurrent();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

struct Args {
    uint32_t seed = 1;
    int rounds = kLevels + 1;
    int frames = 1800;
    int only = -1;
    std::string content;
};

// One random player's hands: at most one finger, two sticks, and keys held for a few frames.
class Hands {
public:
    Hands(kd::Engine& engine, kd::UiSystem* ui, uint32_t seed) : engine_(engine), ui_(ui), rng_(seed) {}

    void Tick() {
        kd::Input& input = engine_.input();
        for (auto it = held_.begin(); it != held_.end();) {
            if (--it->second > 0) { ++it; continue; }
            input.SetKey(it->first, false);
            it = held_.erase(it);
        }
        if (dragFrames_ > 0) {
            finger_ = {Clamp(finger_.x + Uniform(-40, 40), kWidth), Clamp(finger_.y + Uniform(-40, 40), kHeight)};
            Pointer(1, finger_);
            if (--dragFrames_ == 0) Pointer(2, finger_);
            return;
        }
        const int pick = Int(0, 99);
        if (pick < 35) return;  // a hand at rest
        if (pick < 60) {        // a tap: down now, up next frame
            finger_ = {Uniform(0, kWidth), Uniform(0, kHeight)};
            Pointer(0, finger_);
            dragFrames_ = 1;
        } else if (pick < 70) {  // a drag over several frames
            finger_ = {Uniform(0, kWidth), Uniform(0, kHeight)};
            Pointer(0, finger_);
            dragFrames_ = Int(2, 40);
        } else if (pick < 85) {  // a key, held a few frames
            static const char* const keys[] = {"Escape", "N", "L", "T", "O", "W", "S", "UpArrow", "DownArrow",
                                               "LeftArrow", "RightArrow", "Space", "Return", "P", "1"};
            const char* key = keys[Int(0, sizeof keys / sizeof *keys - 1)];
            input.SetKey(key, true);
            held_.push_back({key, Int(1, 20)});
        } else if (pick < 95) {  // a stick pushed somewhere and left there
            static const char* const axes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
            input.SetAxis(axes[Int(0, 3)], Int(0, 4) == 0 ? 0.0f : Uniform(-1, 1));
        } else {
            static const char* const buttons[] = {"Jump", "Fire1", "Sprint", "Accelerate", "Brake", "SteerLeft", "SteerRight"};
            input.SetButton(buttons[Int(0, 6)], Int(0, 1) == 0);
        }
    }

private:
    void Pointer(int phase, kd::Vec2 p) {
        engine_.input().SetPointer(p, phase != 2);
        if (!ui_) return;
        if (phase == 0) ui_->PointerDown(0, p);
        else if (phase == 1) ui_->PointerMove(0, p);
        else ui_->PointerUp(0, p);
    }
    static float Clamp(float v, float hi) { return v < 0 ? 0 : (v > hi ? hi : v); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    kd::Engine& engine_;
    kd::UiSystem* ui_;
    std::mt19937 rng_;
    kd::Vec2 finger_;
    int dragFrames_ = 0;
    std::vector<std::pair<const char*, int>> held_;
};

// Round 0 of every 31 starts on the splash screen and plays the menus; round k starts level k - 1.
long PlayRound(const Args& args, int round) {
    const uint32_t seed = args.seed * 2654435761u + static_cast<uint32_t>(round) * 40503u + 1;
    const int level = round % (kLevels + 1) - 1;
    const std::string where = level < 0 ? std::string("the menus") : "level " + std::to_string(level);
    std::snprintf(g_current, sizeof g_current, "monkey: replay with --seed %u --round %d (%s, %d frames)", args.seed,
                  round, where.c_str(), args.frames);
    SayCurrent();
    kd::Random::InitState(seed);
    kd::Engine engine;  // its store stays in memory: a round leaves nothing behind
    if (!args.content.empty()) engine.scenes().SetContentRoot(args.content);
    kd::InstallServices(engine, {.headless = true});
    engine.scenes().SetDeterministic(true);
    kd::UiSystem* ui = engine.GetService<kd::UiSystem>();
    if (ui) ui->SetScreenSize({kWidth, kHeight});
    bool started = false;
    if (level < 0) {
        started = engine.scenes().LoadNow(kd::autoplay::game::kFirstScene);
    } else {
        engine.prefs().SetInt(kd::autoplay::game::kLevelKey, level);
        engine.prefs().SetInt("SavedLevel", kLevels - 1);
        started = engine.scenes().LoadNow(kd::autoplay::game::kLoadingScene);
    }
    if (!started) {
        std::fprintf(stderr, "monkey: the first scene of round %d did not load\n", round);
        std::exit(1);
    }
    Hands hands(engine, ui, seed);
    long frames = 0;
    for (; frames < args.frames && !engine.QuitRequested(); ++frames) {
        hands.Tick();
        engine.Frame(1.0f / 60.0f);
    }
    std::fprintf(stderr, "monkey: round %d ended in scene %s after %ld frames%s\n", round,
                 engine.scenes().CurrentName().c_str(), frames, engine.QuitRequested() ? " (the game quit)" : "");
    return frames;
}

bool ParseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (a == "--content") { args.content = v; continue; }
        if (*end || n < 0) return false;
        if (a == "--seed") args.seed = static_cast<uint32_t>(n);
        else if (a == "--rounds") args.rounds = static_cast<int>(n);
        else if (a == "--frames") args.frames = static_cast<int>(n);
        else if (a == "--round") args.only = static_cast<int>(n);
        else return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::fputs("usage: kinday-monkey [--seed N] [--rounds R] [--frames F] [--round K] [--content DIR]\n", stderr);
        return 2;
    }
    kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SayCurrent);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, OnFatalSignal);
    long total = 0;
    const int first = args.only >= 0 ? args.only : 0;
    const int last = args.only >= 0 ? args.only + 1 : args.rounds;
    for (int round = first; round < last; ++round) total += PlayRound(args, round);
    std::fprintf(stderr, "monkey: seed %u: %d round(s), %ld frames, no failure\n", args.seed, last - first, total);
    return 0;
}
