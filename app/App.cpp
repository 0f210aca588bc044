// The kinday executable: the game in a window, or the same main loop headless (tests, the automation
// driver, the autoplay bot). `kinday --help` lists the flags.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayRun.h"
#include "app/Options.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/platform/Windowed.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace kd {

namespace {

// Parse prints this in full for --help, and RunApp prints it after the error when the flags are
// wrong. A flag that Parse gains or loses has to be changed here by hand, as nothing ties the two
// together.
constexpr const char* kUsage = R"(usage: kinday [flags]
  (no flags)            the game in a window
  --headless            the same main loop at a fixed 1/60 s frame, no window, no audio device
  --scene NAME          start in scene NAME (default "SplashScreen")
  --scene-file FILE     start in the scene file FILE instead (previews; prefabs resolve in --content)
  --frames N            stop after N frames        --seconds S   stop after S seconds of frames
  --data-dir DIR        keep the preference store in DIR (also $KINDAY_DATA_DIR)
  --content DIR         read scenes and assets from DIR (also $KINDAY_CONTENT_DIR)
  --seed N              seed the random numbers (reproducible runs)
  --clock DATE          the device clock starts at DATE (local YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS])
  --dev                 enable the development keyboard shortcuts (off for players)
  --log-level LEVEL     debug, info, warning, error or off (default info)
  --list-components     print every registered component and record type as JSON and exit
  --automation          answer JSON-line requests on stdin/stdout (headless)
  --automation-port P   serve the same protocol on 127.0.0.1:P while the game runs
  --fullscreen, --size WxH, --fps N, --samples N, --no-vsync   window options
  --mouse-look          turn the camera with bare mouse motion (off: drag on the look zone)
  --screenshot FILE     with --frames: write a PNG of the last frame and exit
  --autoplay --level N  the bot plays level N from an empty store (a temporary one unless
                        --data-dir is given, which is emptied first); exit 0 when it is won
  --autoplay-all        the bot plays every level in config/autoplay.json through the menus
  --autoplay-budget S   seconds of play each level may take (default 300)
  --autoplay-coins N    coins in the emptied store when the run begins (for the shop)
  --autoplay-watch      the bot sits through cutscenes instead of skipping them
)";

// The result of Parse, read by RunApp and RunAutoplay. Optional settings carry their own "not
// given" value: an empty string for the paths, the clock and the scene file, a negative number for
// frames and seconds, 0 for the port.
struct Options {
    bool headless = false, dev = false, listComponents = false, automation = false;
    bool autoplay = false;
    autoplay::AutoplayOptions bot;
    WindowOptions window;
    std::string scene = "SplashScreen", sceneFile, dataDir, content;
    std::string clock;  // --clock: the local date and time the device clock starts at
    long frames = -1;
    double seconds = -1;
    // A fixed default rather than one taken from the time, so two runs without --seed start from
    // the same random state.
    uint32_t seed = Random::kDefaultSeed;
    int port = 0;
    LogLevel logLevel = LogLevel::Info;
};

// Accepts text only when the whole of it is a number: from_chars stops at the first character it
// cannot use, so "12x" leaves p before end and fails. Empty text and values too large for a long
// fail through ec. It takes no leading space or plus sign, but does take a minus, so callers check
// the range themselves.
bool ParseNumber(const char* text, long& out) {
    const char* end = text + std::char_traits<char>::length(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}

// Walks the arguments once, filling o, and stops at the first bad one with the reason in error.
// That string must be empty on entry: it is also how a malformed window flag is told from one
// ParseWindowFlag does not know, and the final result is simply whether it is still empty.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Fetches the argument after the current flag and moves i onto it, so the loop does not
        // read the value as a flag of its own. When the flag is the last argument it sets error
        // and returns null, and the caller only has to return false.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--list-components") o.listComponents = true;
        else if (a == "--automation") o.automation = o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-all") o.autoplay = o.bot.all = true;
        else if (a == "--autoplay-watch") o.bot.watchCutscenes = true;
        else if (a == "--scene") { if (auto v = value("--scene")) o.scene = v; else return false; }
        else if (a == "--scene-file") { if (auto v = value("--scene-file")) o.sceneFile = v; else return false; }
        else if (a == "--clock") {
            const char* v = value("--clock");
            if (!v) return false;
            // Parsed here just to refuse a bad date before anything starts. The text is what is
            // kept, and RunApp parses it again when it sets the clock.
            if (!Device::ParseLocalTime(v, &error)) {
                error = "--clock: " + error;
                return false;
            }
            o.clock = v;
        }
        else if (a == "--data-dir") { if (auto v = value("--data-dir")) o.dataDir = v; else return false; }
        else if (a == "--content") { if (auto v = value("--content")) o.content = std::filesystem::absolute(v).string(); else return false; }
        else if (a != "--frames" && ParseWindowFlag(o.window, argc, argv, i, &error)) continue;
        else if (!error.empty()) return false;
        else if (a == "--frames" || a == "--seed" || a == "--automation-port" || a == "--level" ||
                 a == "--autoplay-coins") {
            const char* v = value(a.c_str());
            if (!v) return false;
            // Negative numbers are refused for the whole group, which leaves -1 free to mean "not
            // given" in the checks after the loop.
            if (!ParseNumber(v, n) || n < 0) {
                error = a + " needs a whole number, not \"" + v + "\"";
                return false;
            }
            if (a == "--frames") {
                // The count is stored twice because the headless loop reads o.frames while a
                // windowed run reads the window options. Fixing the frame time as well makes N
                // frames cover the same game time on a fast or slow display: 120 frames are 2
                // seconds.
                o.frames = n;
                o.window.frames = static_cast<int>(n);
                o.window.fixedFrameTime = 1.0f / 60.0f;
            }
            else if (a == "--seed") o.seed = static_cast<uint32_t>(n);
            else if (a == "--level") o.bot.level = static_cast<int>(n);
            else if (a == "--autoplay-coins") o.bot.coins = static_cast<int>(std::min<long>(n, INT_MAX));
            else o.port = static_cast<int>(n);
        } else if (a == "--autoplay-budget") {
            const char* v = value("--autoplay-budget");
            if (!v) return false;
            char* end = nullptr;
            o.bot.budget = std::strtof(v, &end);
            // strtof leaves end at the first unread character, so "30s" is refused for its "s".
            // Writing the test as !(budget > 0) instead of budget <= 0 also refuses NaN, which
            // compares false with everything.
            if (*end || !(o.bot.budget > 0)) {
                error = "--autoplay-budget needs a number of seconds above 0, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return false;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            // Zero is allowed here, unlike in the autoplay budget: it ends the run before its
            // first frame.
            if (*end || o.seconds < 0) {
                error = "--seconds needs a number, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (a == "--log-level") {
            const char* v = value("--log-level");
            // A missing value gets this message too, in place of the general one from value(), so
            // the user sees the accepted levels in both cases.
            if (!v || !Log::ParseLevel(v, o.logLevel)) {
                error = "--log-level takes debug, info, warning, error or off";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            // Leaves the process at once, so flags after --help are not looked at, while a bad
            // flag before it has already been reported.
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            error = "unknown flag \"" + a + "\"";
            return false;
        }
    }
    // Checks between flags wait until the loop is over, so the order on the command line does not
    // matter. The first conflict found is the one reported.
    if (o.autoplay && !o.bot.all && o.bot.level < 0) error = "--autoplay needs --level N (or use --autoplay-all)";
    else if (o.autoplay && o.bot.all && o.bot.level >= 0) error = "--autoplay-all plays every level; leave out --level";
    else if (!o.autoplay && o.bot.level >= 0) error = "--level is for --autoplay";
    else if (o.autoplay && o.automation) error = "--autoplay and --automation both want the input";
    return error.empty();
}

// Builds the listing from the reflection registry alone, with no Engine, which is why RunApp can
// call it before creating one. The ordered JSON type keeps types, fields and operations in the
// order they are visited instead of sorting the keys.
void ListComponents() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const TypeInfo* info : Reflect::All()) {
        if (info->isComponent && !info->create) continue;  // abstract bases
        nlohmann::ordered_json fields = nlohmann::ordered_json::array();
        for (const FieldInfo* f : info->AllFields()) fields.push_back({{"name", f->name}, {"type", DescribeType(f->type)}});
        nlohmann::ordered_json ops = nlohmann::ordered_json::array();
        for (const OpInfo* op : info->AllOps()) {
            nlohmann::ordered_json entry = {{"name", op->name}};
            // The "arg" key is left out for an operation that takes no argument, so readers of the
            // listing must treat it as optional.
            if (op->arg != ArgKind::None) entry["arg"] = Reflect::ArgKindName(op->arg);
            ops.push_back(entry);
        }
        out[info->name] = {{"fields", fields}, {"operations", ops}};
    }
    std::cout << out.dump(2) << "\n";
}

// Lets the automation driver press and drag through the same event system a finger uses.
void WireAutomation(Automation& automation, Engine& engine) {
    // Looked up once and kept as a plain pointer by the three callbacks. The UiSystem must
    // therefore exist before this call and outlive the Automation. RunApp keeps to that by
    // installing the services first and declaring each Automation after the engine, so it is
    // destroyed earlier.
    UiSystem* ui = engine.GetService<UiSystem>();
    automation.click = [ui](GameObject* target, std::string& error) { return ui->Click(target, error); };
    // Pointer 0 is the automation driver's finger; the level bot's fingers are numbered from 1.
    automation.pointerEvent = [ui](PointerPhase phase, Vec2 position) { ui->Pointer(phase, 0, position); };
    automation.pressPoint = [ui](GameObject* target, Vec2& centre, std::string& error) { return ui->Pressable(target, centre, error); };
}

// A fresh folder under the system's temporary one, removed with everything in it at the end.
struct TemporaryFolder {
    explicit TemporaryFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp replaces the X's in the buffer it is given, so pattern has to be a writable
        // string and holds the real name afterwards. path is set only once the folder exists.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // An empty path means no folder was made and there is nothing to remove. The error_code
        // form keeps a failed removal from throwing out of the destructor.
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The bot plays until its run ends: headless at the fixed frame time, or in the window (to watch it)
// at the window's pace. The trace and the closing line go to stderr.
int RunAutoplay(Engine& engine, const Options& o) {
    autoplay::AutoplayRun run(engine, o.bot, [](const std::string& line) { std::fprintf(stderr, "autoplay: %s\n", line.c_str()); });
    std::string error;
    if (!run.Begin(error)) {
        std::fprintf(stderr, "kinday: autoplay: %s\n", error.c_str());
        return 1;
    }
    // Empty while the run is still going, and the exit code once it has ended. Both loops below
    // test it to tell a finished run from a game that quit first.
    std::optional<int> rc;
    if (o.headless) {
        while (!(rc = run.Tick()) && !engine.QuitRequested()) engine.Frame(1.0f / 60.0f);
        // Suspended before RunApp's FinalSave flushes the store, the same order as at the end of
        // RunApp's own headless loop.
        engine.Suspend();
    } else {
        WindowOptions window = o.window;
        window.beforeFrame = [&] {
            // The !rc test keeps Tick from being called again, and its result from being replaced,
            // if another frame begins after Quit was asked for.
            if (!rc && (rc = run.Tick())) engine.Quit();
        };
        // A window failure decides the exit code only when the bot has no result yet; a finished
        // run keeps its own.
        if (RunWindowed(engine, window) != 0 && !rc) return 1;
    }
    if (!rc) {
        std::fprintf(stderr, "autoplay: failed: the game quit before the run ended\n");
        return 1;
    }
    std::fprintf(stderr, "autoplay: %s\n", run.Result().c_str());
    return *rc;
}

// The last save of the preference store: a game that exits without its progress saved says why
// and exits non-zero, whatever the run itself returned.
int FinalSave(Engine& engine, int rc) {
    std::string why;
    // Called with the run's exit code already computed, so this flush comes after the last frame.
    // On failure a code of 0 becomes 3, while an existing 1 stays 1 so the earlier problem is not
    // hidden.
    if (engine.prefs().Flush(why)) return rc;
    std::fprintf(stderr, "kinday: the progress could not be saved to '%s': %s\n", engine.prefs().Path().c_str(), why.c_str());
    return rc != 0 ? rc : 3;
}

}  // namespace

int RunApp(int argc, char** argv) {
    Options o;
    std::string error;
    // Exit code 2 is kept for a bad command line; a run that fails later gives 1, and an unsaved
    // store gives 3.
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "kinday: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (o.listComponents) {
        ListComponents();
        return 0;
    }
    Log::Get().SetEchoLevel(o.logLevel);
    // Seeded before the engine is built, so random numbers drawn while it is set up or while the
    // first scene loads also follow the seed.
    Random::InitState(o.seed);

    Engine engine;
    engine.devShortcuts = o.dev;
    if (!o.clock.empty()) Device::SetClockRunningFrom(Device::ParseLocalTime(o.clock));
    if (!o.content.empty()) engine.scenes().SetContentRoot(o.content);
    std::optional<TemporaryFolder> scratch;
    // The optional creates the folder only for a bot run without --data-dir, and keeps it until
    // RunApp returns. FinalSave is evaluated in the return statement, before locals are destroyed,
    // so the store is written while its folder still exists.
    if (o.autoplay && o.dataDir.empty()) o.dataDir = scratch.emplace("kinday-autoplay").path;
    engine.prefs().Open(o.dataDir.empty() ? Prefs::DefaultDataDir() : o.dataDir);
    InstallServices(engine, {.headless = o.headless});

    // Windowed play follows the wall clock; headless runs are reproducible frame for frame.
    engine.scenes().SetDeterministic(o.headless);
    // The bot's run starts here without loading o.scene, so --scene and --scene-file have no
    // effect on it.
    if (o.autoplay) return FinalSave(engine, RunAutoplay(engine, o));
    const bool started = o.sceneFile.empty() ? engine.scenes().LoadNow(o.scene)
                                             : engine.scenes().LoadFileNow(o.sceneFile, "Preview");
    if (!started) {
        std::fprintf(stderr, "kinday: cannot start scene \"%s\"\n", (o.sceneFile.empty() ? o.scene : o.sceneFile).c_str());
        // An automation driver is still served without a start scene, since it can go on sending
        // requests; any other run has nothing to show and ends.
        if (!o.automation) return 1;
    }

    int rc = 0;
    if (!o.headless) {
        Automation automation(engine);
        WireAutomation(automation, engine);
        if (o.port > 0 && !automation.Listen(o.port)) {
            std::fprintf(stderr, "kinday: cannot listen on 127.0.0.1:%d\n", o.port);
            return 1;
        }
        WindowOptions window = o.window;
        // --seconds in a window is wall-clock time (the frame rate is the display's).
        const auto started = std::chrono::steady_clock::now();
        // The references are to locals of RunApp that outlive RunWindowed, which returns before
        // they go out of scope. The start time is copied. The socket is polled first, so requests
        // are handled ahead of the frame they should affect.
        window.beforeFrame = [&automation, &engine, &o, started] {
            automation.PollSocket();
            if (o.seconds >= 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >= o.seconds)
                engine.Quit();
        };
        // The screenshot callback can only be filled in once a renderer exists. It holds that
        // renderer by reference, so it must not be called after the renderer is gone.
        window.onRendererReady = [&automation](Renderer& renderer) {
            automation.screenshot = [&renderer](const std::string& file, std::string& error) {
                if (renderer.Screenshot(file)) return true;
                error = "cannot write " + file;
                return false;
            };
        };
        return FinalSave(engine, RunWindowed(engine, window));
    }
    if (o.automation) {
        Automation automation(engine);
        WireAutomation(automation, engine);
        // The requests drive this run, so --frames and --seconds are not consulted on this path.
        automation.ServeStdio();
    } else {
        Automation automation(engine);
        WireAutomation(automation, engine);
        if (o.port > 0 && !automation.Listen(o.port)) {
            std::fprintf(stderr, "kinday: cannot listen on 127.0.0.1:%d\n", o.port);
            return 1;
        }
        long frames = o.frames;
        // Seconds win over --frames when both are given. Adding 0.5 before the cast rounds to the
        // nearest frame: 0.33 s is 19.8 frames, becomes 20.3 and is cut to 20. A negative count,
        // the default, means no limit.
        if (o.seconds >= 0) frames = static_cast<long>(o.seconds * 60.0 + 0.5);
        for (long i = 0; (frames < 0 || i < frames) && !engine.QuitRequested(); ++i) {
            automation.PollSocket();
            engine.Frame(1.0f / 60.0f);
        }
    }
    engine.Suspend();
    return FinalSave(engine, rc);
}

}  // namespace kd
