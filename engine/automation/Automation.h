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

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace kd {

class Engine;
class GameObject;

class Automation {
public:
    using Json = nlohmann::ordered_json;

    explicit Automation(Engine& engine, float frameTime = 1.0f / 60.0f);

    // Answers one request line (never throws; a malformed line gets an error response).
    std::string HandleLine(const std::string& line);
    Json Handle(const Json& request);
    bool QuitRequested() const { return quit_; }

    // Hooks for services that land separately. Each returns false and sets `error` when it can't.
    std::function<bool(GameObject* target, std::string& error)> click;
    // A pointer press (phase 0), move (1) or release (2) at a screen position, into the widgets.
    std::function<void(int phase, Vec2 position)> pointerEvent;
    // Where a finger (or the mouse) would press `target` now, in screen pixels.
    std::function<bool(GameObject* target, Vec2& centre, std::string& error)> pressPoint;
    std::function<bool(const std::string& file, std::string& error)> screenshot;

    // Serves requests from stdin until EOF or "quit" (the headless driver).
    void ServeStdio();
    // Serves one TCP client at a time on 127.0.0.1:port, polled between frames by the windowed
    // game. Returns false when the port can't be bound.
    bool Listen(int port);
    void PollSocket();

private:
    Json Dispatch(const std::string& cmd, const Json& request);
    GameObject* Object(const Json& request, std::string& error) const;
    void Step(int frames);

    Engine& engine_;
    float frameTime_;
    bool quit_ = false;
    bool pointerDown_ = false;
    int listenFd_ = -1;
    int clientFd_ = -1;
    std::string clientBuffer_;
};

}  // namespace kd
