// The automation driver: JSON requests, one per line, answered with one JSON line each.
//
//   {"id": 1, "cmd": "load", "scene": "MainMenu"}   ->   {"id": 1, "ok": true, "scene": "MainMenu"}
//   {"id": 2, "cmd": "nope"}                        ->   {"id": 2, "ok": false, "error": "unknown command \"nope\""}
//
// docs/automation.md lists every command with an example session. The driver runs on the game
// thread between frames; `step`, `run` and `wait` advance the engine at the fixed frame time.
// Services that can take clicks, drags or screenshots plug in through the hooks below, so the
// driver itself knows nothing of widgets or GL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"

namespace kd {

class Engine;
class GameObject;

class Automation {
public:
    using Json = nlohmann::ordered_json;

    explicit Automation(Engine& engine, float frameTime = 1.0f / 60.0f);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Answers one request line (never throws; a malformed line gets an error response). Text that
    // is not valid UTF-8 (in the request, a log line, a preference key) is replaced, never fatal.
    std::string HandleLine(const std::string& line);
    Json Handle(const Json& request);
    // A "quit" request, or the game's own quit (the menu's Exit, then Yes).
    bool QuitRequested() const;

    // Limits on what a client can ask for, so no request holds the game for ever or fills memory.
    static constexpr size_t kMaxLineBytes = 1 << 20;          // a longer request line is refused
    static constexpr int kMaxFrames = 60 * 60 * 10;           // ten minutes of frames per request
    static constexpr uintmax_t kMaxSceneFileBytes = 64 << 20; // loadfile reads regular files up to this
    // A client that sent nothing for this long is dropped once another one is waiting to connect.
    double idleSeconds = 30.0;

    // Hooks for services that land separately. Each returns false and sets `error` when it can't.
    std::function<bool(GameObject* target, std::string& error)> click;
    // A pointer press, move or release at a screen position, into the widgets.
    std::function<void(PointerPhase phase, Vec2 position)> pointerEvent;
    // Where a finger (or the mouse) would press `target` now, in screen pixels, or false with why
    // not: "find" reports it as "centre" and "where" answers it, so an outside tool can press it
    // with the real mouse.
    std::function<bool(GameObject* target, Vec2& centre, std::string& error)> pressPoint;
    std::function<bool(const std::string& file, std::string& error)> screenshot;

    // Serves requests from stdin until EOF or "quit" (the headless driver).
    void ServeStdio();
    // Serves one TCP client at a time on 127.0.0.1:port, polled between frames by the windowed
    // game. Returns false when the port can't be bound.
    bool Listen(int port);
    void PollSocket();

    // The command names, in the order docs/automation.md lists them.
    static std::vector<std::string> Commands();

private:
    struct Command;
    static const std::vector<Command>& Table();
    Json Dispatch(const std::string& cmd, const Json& request);
    GameObject* Object(const Json& request, std::string& error) const;
    void Step(int frames);
    void DropClient();

    Json Hello(const Json& r);
    Json Load(const Json& r);
    Json StepCmd(const Json& r);
    Json Wait(const Json& r);
    Json Find(const Json& r);
    Json Query(const Json& r);
    Json Fields(const Json& r);
    Json Axis(const Json& r);
    Json Button(const Json& r);
    Json Key(const Json& r);
    Json Pointer(const Json& r);
    Json Where(const Json& r);
    Json Click(const Json& r);
    Json Drag(const Json& r);
    Json PrefsCmd(const Json& r);
    Json SetPref(const Json& r);
    Json DeletePrefs(const Json& r);
    Json LogCmd(const Json& r);
    Json TimeScale(const Json& r);
    Json Clock(const Json& r);
    Json Screenshot(const Json& r);
    Json QuitCmd(const Json& r);

    Engine& engine_;
    float frameTime_;
    bool quit_ = false;
    bool pointerDown_ = false;
    int listenFd_ = -1;
    int clientFd_ = -1;
    std::string clientBuffer_;
    bool discarding_ = false;  // inside an over-long line: drop bytes up to its newline
    double lastHeard_ = 0;     // steady clock seconds of the client's last byte
};

}  // namespace kd
