/*
 * Drives the engine from outside: JSON requests arrive one per line on standard input or a
 * loopback socket, and each non-blank line gets one JSON line back. Both transports pass a line to
 * HandleLine, which parses it and goes through Handle and Dispatch to the handler named in the
 * command table. Handlers run on the caller's thread, and those that need time to pass run frames
 * of fixed length through Step before they answer. Pointer, click and screenshot work goes through
 * callbacks that may be unset, in which case most of those commands answer with an error.
 */
#include "engine/automation/Automation.h"
#include "engine/automation/ClockCommand.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <sstream>
#include <type_traits>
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

double SteadySeconds() {
    using namespace std::chrono;
    // A steady clock, so changing the system time cannot make a client look idle; only differences
    // between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A number in a request, checked before it is converted: NaN, infinities and values outside the
// range would otherwise become whatever the conversion makes of them.
bool NumberIn(const Json& j, double lo, double hi, bool whole, double& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // The finite test has to stand on its own because comparisons with NaN are false and would let
    // it through. With `whole`, 3.0 passes and 2.5 does not. On failure `out` is untouched.
    if (!std::isfinite(v) || v < lo || v > hi || (whole && std::floor(v) != v)) return false;
    out = v;
    return true;
}

std::string RangeText(double lo, double hi, bool whole) {
    auto text = [whole](double v) {
        // Goes through an integer because to_string on a double would print 100 as 100.000000.
        if (whole) return std::to_string(static_cast<long long>(v));
        std::ostringstream s;
        s.precision(9);
        s << v;
        return s.str();
    };
    return std::string(whole ? "a whole number" : "a number") + " from " + text(lo) + " to " + text(hi);
}

// Reads `key` of `r` (when present) into `out`; false with `error` naming the field when it is not
// a number in [lo, hi].
template <class T>
bool Arg(const Json& r, const char* key, double lo, double hi, T& out, std::string& error, bool required = false) {
    // An absent optional key succeeds and leaves `out` as it was, so callers set their default
    // before the call.
    auto it = r.find(key);
    if (it == r.end()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    double v = 0;
    if (!NumberIn(*it, lo, hi, std::is_integral_v<T>, v)) {
        error = std::string("\"") + key + "\" takes " + RangeText(lo, hi, std::is_integral_v<T>);
        return false;
    }
    // The cast is well defined only because the value was checked first, so each caller has to
    // pass a range that fits T.
    out = static_cast<T>(v);
    return true;
}

// A value of another type is reported as missing too; an empty string is accepted, so callers that
// need more must check for it.
bool Text(const Json& r, const char* key, std::string& out, std::string& error) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_string()) {
        error = std::string("missing \"") + key + "\"";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

constexpr double kMaxCoordinate = 1e6;  // screen pixels or axis values no device produces

// Converts a JSON argument to the one kind the operation declares. A mismatch breaks out of the
// switch to the shared message at the end, while a failed object lookup returns directly so that
// its more precise error is kept.
bool ToArg(const Json& j, ArgKind kind, Engine& engine, OpArg& out, std::string& error) {
    double v = 0;
    switch (kind) {
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Int:
            if (!j.is_number() || !NumberIn(j, INT_MIN, INT_MAX, true, v)) break;
            out = static_cast<int>(v);
            return true;
        case ArgKind::Float:
            if (!NumberIn(j, -FLT_MAX, FLT_MAX, false, v)) break;
            out = static_cast<float>(v);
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
                // The cast makes the variant hold a null GameObject pointer, which differs from
                // the empty state used for operations without an argument.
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
    // The range is added only when a number was sent, since then its size or fraction was the
    // trouble rather than its type.
    if ((kind == ArgKind::Int || kind == ArgKind::Float) && j.is_number()) error += " (" + RangeText(kind == ArgKind::Int ? INT_MIN : -FLT_MAX, kind == ArgKind::Int ? INT_MAX : FLT_MAX, kind == ArgKind::Int) + ")";
    return false;
}

// Replies are JSON text; bytes that are not UTF-8 (a raw byte in a request, a preference key from a
// foreign store) become U+FFFD rather than an exception.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// Ties a command name to the member function that runs it; the handler receives the whole request,
// including "cmd".
struct Automation::Command {
    const char* name;
    Json (Automation::*handle)(const Json&);
};

// Built once, on first use, and shared by Dispatch and Commands. Several names may share a
// handler, which then reads "cmd" again to tell them apart: load and loadfile, step and run, and
// get, set and call. A new alias therefore needs a look at its handler as well as a row here.
const std::vector<Automation::Command>& Automation::Table() {
    static const std::vector<Command> table = {
        {"hello", &Automation::Hello},       {"load", &Automation::Load},
        {"loadfile", &Automation::Load},     {"step", &Automation::StepCmd},
        {"run", &Automation::StepCmd},       {"wait", &Automation::Wait},
        {"find", &Automation::Find},         {"query", &Automation::Query},
        {"get", &Automation::Fields},        {"set", &Automation::Fields},
        {"call", &Automation::Fields},       {"axis", &Automation::Axis},
        {"button", &Automation::Button},     {"key", &Automation::Key},
        {"pointer", &Automation::Pointer},   {"where", &Automation::Where},
        {"click", &Automation::Click},
        {"drag", &Automation::Drag},         {"prefs", &Automation::PrefsCmd},
        {"setpref", &Automation::SetPref},   {"deleteprefs", &Automation::DeletePrefs},
        {"log", &Automation::LogCmd},        {"timescale", &Automation::TimeScale},
        {"clock", &Automation::Clock},       {"screenshot", &Automation::Screenshot},
        {"quit", &Automation::QuitCmd},
    };
    return table;
}

std::vector<std::string> Automation::Commands() {
    std::vector<std::string> names;
    for (const Command& c : Table()) names.push_back(c.name);
    return names;
}

// `frameTime` must be above zero: run and wait divide by it to turn seconds into frames.
Automation::Automation(Engine& engine, float frameTime) : engine_(engine), frameTime_(frameTime) {}

Automation::~Automation() {
    if (clientFd_ >= 0) close(clientFd_);
    if (listenFd_ >= 0) close(listenFd_);
}

// Either side may end the session: the quit command sets `quit_`, while the game can ask the
// engine directly.
bool Automation::QuitRequested() const { return quit_ || engine_.QuitRequested(); }

// Turns one request line into one reply line, without the newline. Exceptions derived from
// std::exception become error replies, so a bad request does not end the transport loop.
std::string Automation::HandleLine(const std::string& line) {
    try {
        Json request;
        std::string error;
        if (!ParseJson(line, request, error)) return Dump(Fail("malformed request: " + error));
        return Dump(Handle(request));
    } catch (const std::exception& e) {
        return Dump(Fail(std::string("internal error: ") + e.what()));
    }
}

// Checks the shape of the request before indexing it, because operator[] on a const JSON object
// requires the key to exist. Handlers rely on this: they may read "cmd" and call value() without
// testing for an object again.
Json Automation::Handle(const Json& request) {
    Json response;
    if (!request.is_object()) {
        response = Fail("a request is a JSON object with \"cmd\"");
    } else if (!request.contains("cmd") || !request["cmd"].is_string()) {
        response = Fail("missing \"cmd\"");
    } else {
        // Caught here rather than in HandleLine so that the error reply still passes the line
        // below that attaches the id.
        try {
            response = Dispatch(request["cmd"].get<std::string>(), request);
        } catch (const std::exception& e) {
            // A value of the wrong JSON type in a request: say so rather than drop the connection.
            response = Fail(std::string("bad request: ") + e.what());
        }
    }
    // Echoed unchanged on success and failure alike, whatever its JSON type, so a client can match
    // replies to requests.
    if (request.is_object() && request.contains("id")) response["id"] = request["id"];
    return response;
}

Json Automation::Dispatch(const std::string& cmd, const Json& r) {
    for (const Command& c : Table())
        if (cmd == c.name) return (this->*c.handle)(r);
    return Fail("unknown command \"" + cmd + "\"");
}

// Checks for a quit before each frame, so a frame that ends the game also ends the batch and fewer
// than `frames` may have run.
void Automation::Step(int frames) {
    for (int i = 0; i < frames && !QuitRequested(); ++i) engine_.Frame(frameTime_);
}

// Looks up the object named by "path". A null result comes with `error` ready to send, naming the
// path when the lookup itself failed.
GameObject* Automation::Object(const Json& request, std::string& error) const {
    std::string path;
    if (!Text(request, "path", path, error)) return nullptr;
    GameObject* o = engine_.FindPath(path, &error);
    if (!o) error = "\"" + path + "\": " + error;
    return o;
}

Json Automation::Hello(const Json&) {
    return Json{{"ok", true}, {"version", KINDAY_VERSION}, {"scene", engine_.scenes().CurrentName()}};
}

// Serves both load, by scene name, and loadfile, by file path. Scene faults do not make the
// command fail: a scene that loads with faults answers ok with the list filled in, and a failed
// load returns the list next to the error.
Json Automation::Load(const Json& r) {
    const bool byName = r["cmd"] == "load";
    std::string value, error;
    if (!Text(r, byName ? "scene" : "file", value, error)) return Fail(error);
    if (byName && !engine_.scenes().Has(value)) return Fail("there is no scene named \"" + value + "\"");
    if (!byName) {
        // Only a regular file of a sane size: /dev/zero or a fifo would never finish reading.
        std::error_code ec;
        const std::filesystem::path file = value;
        if (!std::filesystem::is_regular_file(file, ec)) return Fail("\"" + value + "\" is not a regular file");
        // If the size cannot be read, file_size returns the largest possible value, so that case
        // is refused here as well.
        if (std::filesystem::file_size(file, ec) > kMaxSceneFileBytes)
            return Fail("\"" + value + "\" is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MB");
    }
    const std::string name = byName ? value : std::filesystem::path(value).stem().string();
    const bool loaded = byName ? engine_.scenes().LoadNow(value) : engine_.scenes().LoadFileNow(value, name);
    Json faults = Json::array();
    for (const SceneFault& f : engine_.scenes().LastFaults()) faults.push_back(f.Format());
    if (!loaded) return Json{{"ok", false}, {"error", "\"" + value + "\" could not be read"}, {"faults", faults}};
    return Json{{"ok", true}, {"scene", name}, {"faults", faults}};
}

// Runs frames and then reports the clock. For step the default is one frame, and 0 just reads the
// clock; run without "seconds" also runs none. A quit can cut the batch short, so the returned
// frame count tells how far it got.
Json Automation::StepCmd(const Json& r) {
    int frames = 1;
    std::string error;
    if (r["cmd"] == "run") {
        double seconds = 0;
        if (!Arg(r, "seconds", 0.0, kMaxFrames * frameTime_, seconds, error)) return Fail(error);
        // Rounded rather than cut off, as the division may land just below a whole number: 0.5
        // seconds at 0.02 per frame gives 25 frames, not 24.
        frames = static_cast<int>(std::lround(seconds / frameTime_));
    } else if (!Arg(r, "frames", 0, kMaxFrames, frames, error)) {
        return Fail(error);
    }
    Step(frames);
    return Json{{"ok", true}, {"frame", engine_.clock().frameCount}, {"time", engine_.clock().time}};
}

// Steps the game until the object's active state matches "active". The timeout counts simulated
// frames, not real time: 10 seconds at 0.02 per frame allow 500 steps.
Json Automation::Wait(const Json& r) {
    std::string path, error;
    if (!Text(r, "path", path, error)) return Fail(error);
    const bool active = r.value("active", true);
    double timeout = 10.0;
    if (!Arg(r, "timeout", 0.0, kMaxFrames * frameTime_, timeout, error)) return Fail(error);
    const int limit = static_cast<int>(std::lround(timeout / frameTime_));
    for (int frames = 0;; ++frames) {
        // Looked up afresh on each pass, since a frame may create, destroy or replace the object
        // and a kept pointer could dangle.
        GameObject* o = engine_.FindPath(path);
        // A missing object counts as inactive, so waiting for "active": false also succeeds once
        // it is gone. The test comes before the first step, so a condition that already holds
        // answers with 0 frames.
        if ((o && o->activeInHierarchy()) == active) return Json{{"ok", true}, {"frames", frames}};
        if (frames >= limit || QuitRequested()) break;
        Step(1);
    }
    return Fail("timed out waiting for \"" + path + "\" to be " + (active ? "active" : "inactive"));
}

Json Automation::Find(const Json& r) {
    std::string error;
    const std::string path = r.value("path", "");
    GameObject* o = engine_.FindPath(path, &error);
    if (!o) {
        // Absence is an answer here, not an error, and is recognised by the exact text FindPath
        // gives; changing that wording there would turn this reply into a failure.
        if (error == "no object at that path") return Json{{"ok", true}, {"exists", false}};
        return Fail("\"" + path + "\": " + error);
    }
    Json components = Json::array();
    for (const auto& c : o->Components()) components.push_back(c->TypeName());
    const Vec3 p = o->Position();
    Json found{{"ok", true}, {"exists", true}, {"activeSelf", o->activeSelf()},
               {"activeInHierarchy", o->activeInHierarchy()}, {"tag", o->tag},
               {"position", {p.x, p.y, p.z}}, {"components", components}};
    std::string unused;
    // Optional extra: without a callback or a usable press point the key is left out, and the
    // reason is dropped because the rest of the answer still stands.
    if (Vec2 centre; pressPoint && pressPoint(o, centre, unused)) found["centre"] = {centre.x, centre.y};
    return found;
}

// Lists the paths of objects that carry a component of the given type. With "activeOnly", the
// default, the component must be enabled as well.
Json Automation::Query(const Json& r) {
    const std::string type = r.value("component", "");
    const TypeInfo* info = Reflect::Find(type);
    if (!info || !info->isComponent) return Fail("no component type \"" + type + "\"");
    const bool activeOnly = r.value("activeOnly", true);
    Json paths = Json::array();
    engine_.ForEachComponent(!activeOnly, [&](Component* c) {
        // One entry per matching component, so an object with two of them appears twice.
        if (info->isInstance(c) && (!activeOnly || c->Enabled())) paths.push_back(c->gameObject()->Path());
        return true;
    });
    return Json{{"ok", true}, {"paths", paths}};
}

// get, set and call: one component of one object.
Json Automation::Fields(const Json& r) {
    const std::string cmd = r["cmd"].get<std::string>();
    std::string error;
    GameObject* o = Object(r, error);
    if (!o) return Fail(error);
    const std::string type = r.value("component", "");
    const TypeInfo* info = Reflect::Find(type);
    if (!info || !info->isComponent) return Fail("no component type \"" + type + "\"");
    // Lookup is by type alone; the request has no way to pick among several components of the same
    // type on one object.
    Component* c = o->GetComponent(*info);
    if (!c) return Fail(o->Path() + " has no " + type);
    if (cmd == "call") {
        const std::string method = r.value("method", "");
        const OpInfo* op = c->Info()->FindOp(method);
        if (!op) return Fail(type + " has no operation \"" + method + "\"");
        Json args = r.value("args", Json::array());
        // A bare value stands for a list of one, so "args": 5 and "args": [5] mean the same.
        if (!args.is_array()) args = Json::array({args});
        OpArg arg;
        if (op->arg == ArgKind::None ? !args.empty() : args.size() != 1)
            return Fail(type + "." + method + " takes " + (op->arg == ArgKind::None ? "no argument" : "one argument"));
        // An operation without an argument passes JSON null here, which ToArg ignores for that
        // kind.
        if (!ToArg(args.empty() ? Json() : args[0], op->arg, engine_, arg, error)) return Fail(error);
        // The fault is logged as any hook's would be, and answered: the caller asked for this call.
        std::exception_ptr fault;
        // The lambda keeps the exception and throws it on, so Guarded still sees the fault while
        // the reply below can use the same one.
        Guarded(c, "call " + method, [&] {
            try {
                op->call(c, arg);
            } catch (...) {
                fault = std::current_exception();
                throw;
            }
        });
        if (fault) {
            // Rethrown because an exception_ptr gives no other access to the message; the second
            // handler covers things thrown that are not std::exception.
            try {
                std::rethrow_exception(fault);
            } catch (const std::exception& e) {
                return Fail(type + "." + method + " failed: " + e.what());
            } catch (...) {
                return Fail(type + "." + method + " failed");
            }
        }
        return Ok();
    }
    if (!r.contains("field")) {
        if (cmd == "set") return Fail("missing \"field\"");
        Json fields = Json::object();
        // Not taken from the reflected fields, so it is added by hand.
        fields["enabled"] = c->Enabled();
        for (const FieldInfo* f : c->Info()->AllFields()) fields[f->name] = WriteValue(f->type, f->address(c));
        return Json{{"ok", true}, {"fields", fields}};
    }
    std::string field;
    if (!Text(r, "field", field, error)) return Fail(error);
    // Handled before the field lookup so that a change goes through SetEnabled instead of being
    // written straight to memory.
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
    // Supplies what reading a value may need beyond the JSON itself: the content root, a way to
    // turn paths into objects, and a place to report faults.
    ValueContext vc;
    vc.contentRoot = engine_.scenes().ContentRoot();
    vc.resolve = [this](const std::string& path, std::string& err) { return engine_.FindPath(path, &err); };
    std::string problem;
    vc.fault = [&](const std::string& where, const std::string& message) {
        // Keeps the first fault only, as the reply has room for one error.
        if (problem.empty()) problem = where + ": " + message;
    };
    if (!ReadValue(f->type, f->address(c), r["value"], vc, field, f->qualified.c_str())) return Fail(problem);
    // Runs the field's own follow-up after the write, as for AudioSource: setting its volume to 2
    // answers ok, and a later get returns 1.
    if (f->afterSet) f->afterSet(c);
    return Ok();
}

Json Automation::Axis(const Json& r) {
    std::string name, error;
    float value = 0;
    // "value" is required: an axis has no sensible default, unlike "down" for buttons and keys.
    if (!Text(r, "name", name, error) || !Arg(r, "value", -kMaxCoordinate, kMaxCoordinate, value, error, true))
        return Fail(error);
    engine_.input().SetAxis(name, value);
    return Ok();
}

Json Automation::Button(const Json& r) {
    std::string name, error;
    if (!Text(r, "name", name, error)) return Fail(error);
    // Without "down" the request is a press, and a release needs "down": false. A value that is
    // not a bool makes value() throw, which Handle answers as a bad request.
    engine_.input().SetButton(name, r.value("down", true));
    return Ok();
}

Json Automation::Key(const Json& r) {
    std::string key, error;
    if (!Text(r, "key", key, error)) return Fail(error);
    engine_.input().SetKey(key, r.value("down", true));
    return Ok();
}

// Sets the raw pointer state first and then tells the user interface, if there is one. The phase
// comes from comparing "down" with the previous request: down, down, up gives Down, Move, Up.
Json Automation::Pointer(const Json& r) {
    std::string error;
    Vec2 p;
    if (!Arg(r, "x", -kMaxCoordinate, kMaxCoordinate, p.x, error, true) ||
        !Arg(r, "y", -kMaxCoordinate, kMaxCoordinate, p.y, error, true))
        return Fail(error);
    const bool down = r.value("down", true);
    engine_.input().SetPointer(p, down);
    if (pointerEvent) {
        // A press while already down, or a release while up, is a move.
        const PointerPhase phase = down == pointerDown_ ? PointerPhase::Move : (down ? PointerPhase::Down : PointerPhase::Up);
        pointerEvent(phase, p);
    }
    // Updated even without a listener, so the next phase is worked out from the latest request.
    pointerDown_ = down;
    return Ok();
}

// Asks for the same press point that find reports as "centre", but here a missing callback or
// point is an error that gives the reason.
Json Automation::Where(const Json& r) {
    std::string error;
    GameObject* o = Object(r, error);
    if (!o) return Fail(error);
    if (!pressPoint) return Fail("this build has no user-interface service to look with");
    Vec2 centre;
    if (!pressPoint(o, centre, error)) return Fail(error);
    return Json{{"ok", true}, {"x", centre.x}, {"y", centre.y}};
}

Json Automation::Click(const Json& r) {
    std::string error;
    GameObject* o = Object(r, error);
    if (!o) return Fail(error);
    if (!click) return Fail("this build has no user-interface service to click with");
    if (!click(o, error)) return Fail(error);
    return Ok();
}

// Plays a whole drag within one request, running frames between the events so the game can react
// to each.
Json Automation::Drag(const Json& r) {
    auto point = [](const Json& r, const char* key, Vec2& out, std::string& error) {
        auto it = r.find(key);
        double x = 0, y = 0;
        if (it == r.end() || !it->is_array() || it->size() != 2 ||
            !NumberIn((*it)[0], -kMaxCoordinate, kMaxCoordinate, false, x) ||
            !NumberIn((*it)[1], -kMaxCoordinate, kMaxCoordinate, false, y)) {
            error = std::string("\"") + key + "\" takes [x, y] in screen pixels";
            return false;
        }
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    Vec2 from, to;
    int frames = 10;
    std::string error;
    // At least one frame is demanded, which also keeps the division in the loop below away from
    // zero.
    if (!point(r, "from", from, error) || !point(r, "to", to, error) || !Arg(r, "frames", 1, kMaxFrames, frames, error))
        return Fail(error);
    if (!pointerEvent) return Fail("this build has no user-interface service to drag with");
    // Press, move a step each frame, release at the end: what a finger does.
    pointerEvent(PointerPhase::Down, from);
    Step(1);
    for (int i = 1; i <= frames && !QuitRequested(); ++i) {
        // Counting from 1 skips the start, already sent with the press, and ends exactly on the
        // target: 4 frames from x 0 to 100 give 25, 50, 75 and 100. With the press and the
        // release, that makes 6 engine frames.
        pointerEvent(PointerPhase::Move, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        Step(1);
    }
    // Sent even when a quit ended the loop early, so the press does not stay open; Step then runs
    // no frame.
    pointerEvent(PointerPhase::Up, to);
    Step(1);
    return Ok();
}

Json Automation::PrefsCmd(const Json&) {
    Json prefs = Json::object();
    for (const auto& [key, value] : engine_.prefs().All()) {
        // Anything that is not an int is read as a float, so adding a third preference type means
        // extending this branch, or std::get will throw.
        if (std::holds_alternative<int>(value)) prefs[key] = std::get<int>(value);
        else prefs[key] = std::get<float>(value);
    }
    return Json{{"ok", true}, {"prefs", prefs}};
}

Json Automation::SetPref(const Json& r) {
    std::string key, error;
    if (!Text(r, "key", key, error)) return Fail(error);
    if (key.empty()) return Fail("setpref needs a non-empty \"key\"");
    // If both keys are present, "int" wins and "float" is ignored.
    if (r.contains("int")) {
        int v = 0;
        if (!Arg(r, "int", INT_MIN, INT_MAX, v, error)) return Fail(error);
        engine_.prefs().SetInt(key, v);
    } else if (r.contains("float")) {
        float v = 0;
        if (!Arg(r, "float", -FLT_MAX, FLT_MAX, v, error)) return Fail(error);
        engine_.prefs().SetFloat(key, v);
    } else {
        return Fail("setpref needs \"int\" or \"float\"");
    }
    return Ok();
}

Json Automation::DeletePrefs(const Json&) {
    engine_.prefs().DeleteAll();
    return Ok();
}

Json Automation::LogCmd(const Json& r) {
    double since = 0;
    std::string error;
    // The limit is 2 to the 53rd, up to which a double holds each whole number exactly. "since" is
    // read as a double, so a fraction is accepted and cut off by the cast below.
    if (!Arg(r, "since", 0.0, 9007199254740992.0, since, error)) return Fail(error);
    Json lines = Json::array();
    for (const LogLine& line : Log::Get().Since(static_cast<uint64_t>(since)))
        lines.push_back({{"index", line.index}, {"level", Log::LevelName(line.level)}, {"text", line.text}});
    return Json{{"ok", true}, {"lines", lines}, {"next", Log::Get().NextIndex()}};
}

// Works as setter and getter: without "value" nothing changes, and either way the reply reads the
// scale back from Time.
Json Automation::TimeScale(const Json& r) {
    float value = 0;
    std::string error;
    if (r.contains("value")) {
        if (!Arg(r, "value", 0.0, 100.0, value, error)) return Fail(error);
        Time::SetTimeScale(value);
    }
    return Json{{"ok", true}, {"value", Time::timeScale()}};
}

Json Automation::Screenshot(const Json& r) {
    std::string file, error;
    // Tested before the file name, so a headless run gives this reason even for an incomplete
    // request.
    if (!screenshot) return Fail("this run draws nothing to take a screenshot of (it is headless)");
    if (!Text(r, "file", file, error)) return Fail(error);
    if (!screenshot(file, error)) return Fail(error);
    return Ok();
}

Json Automation::Clock(const Json& r) { return ClockCommand(r); }

Json Automation::QuitCmd(const Json&) {
    // Set next to the engine's own request so that QuitRequested is true at once. The reply still
    // goes out, because the transports write it before they check again.
    quit_ = true;
    engine_.Quit();
    return Ok();
}

// Blocks on standard input and answers until the input ends or a quit is requested. Frames run
// only inside the commands, so game time stands still between requests.
void Automation::ServeStdio() {
    // Lines are read a byte at a time from the stream buffer so an endless line never takes more
    // than kMaxLineBytes; the rest of it is skipped and the request answered with an error.
    std::streambuf* in = std::cin.rdbuf();
    std::string line;
    bool tooLong = false, eof = false;
    while (!QuitRequested() && !eof) {
        line.clear();
        tooLong = false;
        for (;;) {
            const int c = in->sbumpc();
            // `c` stays an int so that the end marker cannot be confused with a byte of value 255.
            // A last line without a newline is still answered, as `eof` is tested only by the
            // outer loop.
            if (c == std::char_traits<char>::eof()) {
                eof = true;
                break;
            }
            if (c == '\n') break;
            if (line.size() < kMaxLineBytes) line.push_back(static_cast<char>(c));
            else tooLong = true;
        }
        if (tooLong) {
            std::cout << Dump(Fail("request line longer than " + std::to_string(kMaxLineBytes) + " bytes")) << "\n" << std::flush;
            continue;
        }
        // Blank lines get no reply; including the carriage return covers input with Windows line
        // ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed each time: a client on a pipe waits for this reply before it sends more.
        std::cout << HandleLine(line) << "\n" << std::flush;
    }
}

bool Automation::Listen(int port) {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) return false;
    int yes = 1;
    // Lets a restarted game bind the port again while connections of the previous run are still
    // winding down.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 1) != 0) {
        close(listenFd_);
        // A negative descriptor is what makes PollSocket do nothing and keeps the destructor from
        // closing it a second time.
        listenFd_ = -1;
        return false;
    }
    // Makes accept in PollSocket return at once when nobody is connecting, instead of stalling the
    // caller.
    fcntl(listenFd_, F_SETFL, O_NONBLOCK);
    Log::Get().Info("automation: listening on 127.0.0.1:" + std::to_string(port));
    return true;
}

void Automation::DropClient() {
    close(clientFd_);
    clientFd_ = -1;
    std::string().swap(clientBuffer_);  // give the memory back, not just the length
    // The skipping state belongs to the old connection; left set, it would swallow the next
    // client's first line.
    discarding_ = false;
}

// Meant to be called again and again: it takes in a client if there is none, reads what has
// arrived, answers the complete lines and returns without waiting for more. A partial line stays
// in `clientBuffer_` for the next call.
void Automation::PollSocket() {
    if (listenFd_ < 0) return;
    if (clientFd_ >= 0 && SteadySeconds() - lastHeard_ > idleSeconds) {
        // One client at a time: an idle one gives way when another is waiting to connect.
        pollfd waiting{listenFd_, POLLIN, 0};
        // A zero timeout only asks whether a connection is pending. With nobody waiting, the idle
        // client keeps its place.
        if (poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN)) {
            const std::string bye = Dump(Fail("closed: idle while another client was waiting")) + "\n";
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE could end the process.
            send(clientFd_, bye.data(), bye.size(), MSG_NOSIGNAL);
            Log::Get().Info("automation: dropped an idle client for a waiting one");
            DropClient();
        }
    }
    if (clientFd_ < 0) {
        clientFd_ = accept(listenFd_, nullptr, nullptr);
        if (clientFd_ < 0) return;
        fcntl(clientFd_, F_SETFL, O_NONBLOCK);
        clientBuffer_.clear();
        lastHeard_ = SteadySeconds();
    }
    // Returns false after dropping the client, which also empties the buffer, so callers must
    // leave at once.
    auto reply = [this](const std::string& text) {
        const std::string line = text + "\n";
        // Replies are small; a client that stops reading is dropped rather than blocking the frame.
        if (send(clientFd_, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) return true;
        DropClient();
        return false;
    };
    char buffer[4096];
    while (clientFd_ >= 0) {
        const ssize_t n = recv(clientFd_, buffer, sizeof buffer, 0);
        if (n == 0) {
            DropClient();
            return;
        }
        // Usually means that all arrived data has been read, as the socket does not block; the
        // connection is kept for the next call.
        if (n < 0) break;
        lastHeard_ = SteadySeconds();
        std::string_view chunk(buffer, static_cast<size_t>(n));
        while (!chunk.empty()) {
            const size_t newline = chunk.find('\n');
            // The rest of an overlong line is thrown away up to its newline, which may come many
            // reads or calls later.
            if (discarding_) {
                if (newline == std::string_view::npos) break;
                discarding_ = false;
                chunk.remove_prefix(newline + 1);
                continue;
            }
            // Takes one line at a time, newline included: a chunk "ab\ncd" is added as "ab\n" and
            // then "cd", so the length test below sees each unfinished line by itself.
            const size_t take = newline == std::string_view::npos ? chunk.size() : newline + 1;
            clientBuffer_.append(chunk.substr(0, take));
            chunk.remove_prefix(take);
            // Start of the unfinished line: for "a\nbc" it is 2. With no newline at all, rfind
            // returns npos and adding 1 wraps to 0, the start of the buffer.
            const size_t lineStart = clientBuffer_.back() == '\n' ? clientBuffer_.size() : clientBuffer_.rfind('\n') + 1;
            if (clientBuffer_.size() - lineStart > kMaxLineBytes) {
                clientBuffer_.resize(lineStart);  // whole lines before it are still answered
                discarding_ = true;
                if (!reply(Dump(Fail("request line longer than " + std::to_string(kMaxLineBytes) + " bytes")))) return;
            }
        }
        // Answer whole lines as they come, so a client's next line is read after its reply.
        size_t newline;
        while (clientFd_ >= 0 && (newline = clientBuffer_.find('\n')) != std::string::npos) {
            const std::string line = clientBuffer_.substr(0, newline);
            // Removed before the line is looked at: the blank-line `continue` would otherwise find
            // the same line forever, and `reply` may clear the buffer.
            clientBuffer_.erase(0, newline + 1);
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            if (!reply(HandleLine(line))) return;
        }
    }
}

}  // namespace kd
