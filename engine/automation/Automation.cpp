#include "engine/automation/Automation.h"
#include "engine/automation/ClockCommand.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Value.h"

#ifndef KINDAY_VERSION
#define KINDAY_VERSION "0.1.0"
#endif

namespace kd {

namespace {


Json Fail(const std::string& error) { return Json{{"ok", false}, {"error", error}}; }
Json Ok() { return Json{{"ok", true}}; }

bool ToArg(const Json& j, ArgKind kind, Engine& engine, OpArg& out, std::string& error) {
    switch (kind) {
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Int:
            if (!j.is_number_integer()) break;
            out = j.get<int>();
            return true;
        case ArgKind::Float:
            if (!j.is_number()) break;
            out = j.get<float>();
            return true;
        case ArgKind::Bool:
            if (!j.is_boolean()) break;
            out = j.get<bool>();
            return true;
        case ArgKind::String:
            if (!j.is_string()) break;
            out = j.get<std::string>();
            return true;
        case ArgKind::Object: {
            if (j.is_null()) {
                out = static_cast<GameObject*>(nullptr);
                return true;
            }
            if (!j.is_string()) break;
            GameObject* o = engine.FindPath(j.get<std::string>(), &error);
            if (!o) {
                error = "argument \"" + j.get<std::string>() + "\": " + error;
                return false;
            }
            out = o;
            return true;
        }
    }
    error = "the operation takes " + Reflect::ArgKindName(kind);
    return false;
}
}  // namespace

Automation::Automation(Engine& engine, float frameTime) : engine_(engine), frameTime_(frameTime) {}

std::string Automation::HandleLine(const std::string& line) {
    Json request;
    std::string error;
    if (!ParseJson(line, request, error)) return Fail("malformed request: " + error).dump();
    return Handle(request).dump();
}

Json Automation::Handle(const Json& request) {
    Json response;
    if (!request.is_object()) {
        response = Fail("a request is a JSON object with \"cmd\"");
    } else if (!request.contains("cmd") || !request["cmd"].is_string()) {
        response = Fail("missing \"cmd\"");
    } else {
        try {
            response = Dispatch(request["cmd"].get<std::string>(), request);
        } catch (const std::exception& e) {
            // A value of the wrong JSON type in a request: say so rather than drop the connection.
            response = Fail(std::string("bad request: ") + e.what());
        }
    }
    if (request.is_object() && request.contains("id")) response["id"] = request["id"];
    return response;
}

void Automation::Step(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) engine_.Frame(frameTime_);
}

GameObject* Automation::Object(const Json& request, std::string& error) const {
    if (!request.contains("path") || !request["path"].is_string()) {
        error = "missing \"path\"";
        return nullptr;
    }
    const std::string path = request["path"].get<std::string>();
    GameObject* o = engine_.FindPath(path, &error);
    if (!o) error = "\"" + path + "\": " + error;
    return o;
}

Json Automation::Dispatch(const std::string& cmd, const Json& r) {
    std::string error;
    if (cmd == "hello") {
        return Json{{"ok", true}, {"version", KINDAY_VERSION}, {"scene", engine_.scenes().CurrentName()}};
    }
    if (cmd == "load" || cmd == "loadfile") {
        const bool byName = cmd == "load";
        const char* key = byName ? "scene" : "file";
        if (!r.contains(key) || !r[key].is_string()) return Fail(std::string("missing \"") + key + "\"");
        const std::string value = r[key].get<std::string>();
        if (byName && !engine_.scenes().Has(value)) return Fail("there is no scene named \"" + value + "\"");
        const std::string name = byName ? value : std::filesystem::path(value).stem().string();
        const bool loaded = byName ? engine_.scenes().LoadNow(value) : engine_.scenes().LoadFileNow(value, name);
        if (!loaded) return Fail("\"" + value + "\" could not be read");
        Json faults = Json::array();
        for (const SceneFault& f : engine_.scenes().LastFaults()) faults.push_back(f.Format());
        return Json{{"ok", true}, {"scene", name}, {"faults", faults}};
    }
    if (cmd == "step" || cmd == "run") {
        int frames = 1;
        if (cmd == "step" && r.contains("frames")) frames = r["frames"].get<int>();
        if (cmd == "run") frames = static_cast<int>(std::lround(r.value("seconds", 0.0) / frameTime_));
        if (frames < 0) return Fail("frames must not be negative");
        Step(frames);
        return Json{{"ok", true}, {"frame", engine_.clock().frameCount}, {"time", engine_.clock().time}};
    }
    if (cmd == "wait") {
        if (!r.contains("path")) return Fail("missing \"path\"");
        const std::string path = r["path"].get<std::string>();
        const bool active = r.value("active", true);
        const int limit = static_cast<int>(std::lround(r.value("timeout", 10.0) / frameTime_));
        for (int frames = 0;; ++frames) {
            GameObject* o = engine_.FindPath(path);
            if ((o && o->activeInHierarchy()) == active) return Json{{"ok", true}, {"frames", frames}};
            if (frames >= limit || quit_) break;
            Step(1);
        }
        return Fail("timed out waiting for \"" + path + "\" to be " + (active ? "active" : "inactive"));
    }
    if (cmd == "find") {
        const std::string path = r.value("path", "");
        GameObject* o = engine_.FindPath(path, &error);
        if (!o) {
            if (error == "no object at that path") return Json{{"ok", true}, {"exists", false}};
            return Fail("\"" + path + "\": " + error);
        }
        Json components = Json::array();
        for (const auto& c : o->Components()) components.push_back(c->TypeName());
        const Vec3 p = o->Position();
        return Json{{"ok", true}, {"exists", true}, {"activeSelf", o->activeSelf()},
                    {"activeInHierarchy", o->activeInHierarchy()}, {"tag", o->tag},
                    {"position", {p.x, p.y, p.z}}, {"components", components}};
    }
    if (cmd == "query") {
        const std::string type = r.value("component", "");
        const TypeInfo* info = Reflect::Find(type);
        if (!info || !info->isComponent) return Fail("no component type \"" + type + "\"");
        const bool activeOnly = r.value("activeOnly", true);
        Json paths = Json::array();
        engine_.ForEachComponent(!activeOnly, [&](Component* c) {
            if (info->isInstance(c) && (!activeOnly || c->Enabled())) paths.push_back(c->gameObject()->Path());
            return true;
        });
        return Json{{"ok", true}, {"paths", paths}};
    }
    if (cmd == "get" || cmd == "set" || cmd == "call") {
        GameObject* o = Object(r, error);
        if (!o) return Fail(error);
        const std::string type = r.value("component", "");
        const TypeInfo* info = Reflect::Find(type);
        if (!info || !info->isComponent) return Fail("no component type \"" + type + "\"");
        Component* c = o->GetComponent(*info);
        if (!c) return Fail(o->Path() + " has no " + type);
        if (cmd == "call") {
            const std::string method = r.value("method", "");
            const OpInfo* op = c->Info()->FindOp(method);
            if (!op) return Fail(type + " has no operation \"" + method + "\"");
            Json args = r.value("args", Json::array());
            if (!args.is_array()) args = Json::array({args});
            OpArg arg;
            if (op->arg == ArgKind::None ? !args.empty() : args.size() != 1)
                return Fail(type + "." + method + " takes " + (op->arg == ArgKind::None ? "no argument" : "one argument"));
            if (!ToArg(args.empty() ? Json() : args[0], op->arg, engine_, arg, error)) return Fail(error);
            Guarded(c, "call " + method, [&] { op->call(c, arg); });
            return Ok();
        }
        if (!r.contains("field")) {
            if (cmd == "set") return Fail("missing \"field\"");
            Json fields = Json::object();
            fields["enabled"] = c->Enabled();
            for (const FieldInfo* f : c->Info()->AllFields()) fields[f->name] = WriteValue(f->type, f->address(c));
            return Json{{"ok", true}, {"fields", fields}};
        }
        const std::string field = r["field"].get<std::string>();
        if (field == "enabled") {
            if (cmd == "get") return Json{{"ok", true}, {"value", c->Enabled()}};
            if (!r.contains("value") || !r["value"].is_boolean()) return Fail("\"enabled\" takes a bool");
            c->SetEnabled(r["value"].get<bool>());
            return Ok();
        }
        const FieldInfo* f = c->Info()->FindField(field);
        if (!f) return Fail(type + " has no field \"" + field + "\"");
        if (cmd == "get") return Json{{"ok", true}, {"value", WriteValue(f->type, f->address(c))}};
        if (!r.contains("value")) return Fail("missing \"value\"");
        ValueContext vc;
        vc.contentRoot = engine_.scenes().ContentRoot();
        vc.resolve = [this](const std::string& path, std::string& err) { return engine_.FindPath(path, &err); };
        std::string problem;
        vc.fault = [&](const std::string& where, const std::string& message) {
            if (problem.empty()) problem = where + ": " + message;
        };
        if (!ReadValue(f->type, f->address(c), r["value"], vc, field, f->qualified.c_str())) return Fail(problem);
        if (f->afterSet) f->afterSet(c);
        return Ok();
    }
    if (cmd == "axis") {
        engine_.input().SetAxis(r.at("name").get<std::string>(), r.at("value").get<float>());
        return Ok();
    }
    if (cmd == "button") {
        engine_.input().SetButton(r.at("name").get<std::string>(), r.value("down", true));
        return Ok();
    }
    if (cmd == "key") {
        engine_.input().SetKey(r.at("key").get<std::string>(), r.value("down", true));
        return Ok();
    }
    if (cmd == "pointer") {
        const Vec2 p{r.at("x").get<float>(), r.at("y").get<float>()};
        const bool down = r.value("down", true);
        engine_.input().SetPointer(p, down);
        if (pointerEvent) {
            // A press while already down, or a release while up, is a move.
            const int phase = down == pointerDown_ ? 1 : (down ? 0 : 2);
            pointerEvent(phase, p);
        }
        pointerDown_ = down;
        return Ok();
    }
    if (cmd == "click") {
        GameObject* o = Object(r, error);
        if (!o) return Fail(error);
        if (!click) return Fail("this build has no user-interface service to click with");
        if (!click(o, error)) return Fail(error);
        return Ok();
    }
    if (cmd == "drag") {
        const Vec2 from{r.at("from").at(0).get<float>(), r.at("from").at(1).get<float>()};
        const Vec2 to{r.at("to").at(0).get<float>(), r.at("to").at(1).get<float>()};
        const int frames = std::max(1, r.value("frames", 10));
        if (!pointerEvent) return Fail("this build has no user-interface service to drag with");
        // Press, move a step each frame, release at the end: what a finger does.
        pointerEvent(0, from);
        Step(1);
        for (int i = 1; i <= frames; ++i) {
            pointerEvent(1, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            Step(1);
        }
        pointerEvent(2, to);
        Step(1);
        return Ok();
    }
    if (cmd == "prefs") {
        Json prefs = Json::object();
        for (const auto& [key, value] : engine_.prefs().All()) {
            if (std::holds_alternative<int>(value)) prefs[key] = std::get<int>(value);
            else prefs[key] = std::get<float>(value);
        }
        return Json{{"ok", true}, {"prefs", prefs}};
    }
    if (cmd == "setpref") {
        const std::string key = r.at("key").get<std::string>();
        if (key.empty()) return Fail("setpref needs a non-empty \"key\"");
        if (r.contains("int")) engine_.prefs().SetInt(key, r["int"].get<int>());
        else if (r.contains("float")) engine_.prefs().SetFloat(key, r["float"].get<float>());
        else return Fail("setpref needs \"int\" or \"float\"");
        return Ok();
    }
    if (cmd == "deleteprefs") {
        engine_.prefs().DeleteAll();
        return Ok();
    }
    if (cmd == "log") {
        Json lines = Json::array();
        for (const LogLine& line : Log::Get().Since(r.value("since", 0)))
            lines.push_back({{"index", line.index}, {"level", Log::LevelName(line.level)}, {"text", line.text}});
        return Json{{"ok", true}, {"lines", lines}, {"next", Log::Get().NextIndex()}};
    }
    if (cmd == "timescale") {
        if (r.contains("value")) Time::SetTimeScale(r["value"].get<float>());
        return Json{{"ok", true}, {"value", Time::timeScale()}};
    }
    if (cmd == "screenshot") {
        if (!screenshot) return Fail("this run draws nothing to take a screenshot of (it is headless)");
        if (!screenshot(r.at("file").get<std::string>(), error)) return Fail(error);
        return Ok();
    }
    if (cmd == "quit") {
        quit_ = true;
        engine_.Quit();
        return Ok();
    }
    if (cmd == "clock") return ClockCommand(r);
    return Fail("unknown command \"" + cmd + "\"");
}

void Automation::ServeStdio() {
    std::string line;
    while (!quit_ && std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << HandleLine(line) << "\n" << std::flush;
    }
}

bool Automation::Listen(int port) {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) return false;
    int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 1) != 0) {
        close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    fcntl(listenFd_, F_SETFL, O_NONBLOCK);
    Log::Get().Info("automation: listening on 127.0.0.1:" + std::to_string(port));
    return true;
}

void Automation::PollSocket() {
    if (listenFd_ < 0) return;
    if (clientFd_ < 0) {
        clientFd_ = accept(listenFd_, nullptr, nullptr);
        if (clientFd_ < 0) return;
        fcntl(clientFd_, F_SETFL, O_NONBLOCK);
        clientBuffer_.clear();
    }
    char buffer[4096];
    while (true) {
        const ssize_t n = recv(clientFd_, buffer, sizeof buffer, 0);
        if (n == 0) {
            close(clientFd_);
            clientFd_ = -1;
            return;
        }
        if (n < 0) break;
        clientBuffer_.append(buffer, static_cast<size_t>(n));
    }
    size_t newline;
    while ((newline = clientBuffer_.find('\n')) != std::string::npos) {
        const std::string line = clientBuffer_.substr(0, newline);
        clientBuffer_.erase(0, newline + 1);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string reply = HandleLine(line) + "\n";
        // Replies are small; a client that stops reading is dropped rather than blocking the frame.
        if (send(clientFd_, reply.data(), reply.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(reply.size())) {
            close(clientFd_);
            clientFd_ = -1;
            return;
        }
    }
}

}  // namespace kd
