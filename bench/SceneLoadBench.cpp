// Scene loading: a generated ~2 MiB scene file, timed as JSON parsing alone, as a full build
// (SceneBuilder::BuildText: parse, create objects and components, bind fields and references), and as
// a switch (SceneManager::LoadTextNow: the build, then adopting the tree and running every Awake and
// OnEnable). Destroying the previous scene is kept out of the switch's time and reported as clear_ms.
//
// The scene is rooms of items of parts, every object carrying one BenchProp with int, float, string,
// Vec3, arrays, an "#id" reference, a path reference and a component reference, as authored props do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/Modes.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace {

class BenchProp : public kd::Component {
    KD_COMPONENT(BenchProp)
public:
    void Awake() override { awoken = true; }
    int Count = 0;
    float Weight = 0;
    std::string Label;
    kd::Vec3 Offset;
    std::vector<int> Steps;
    std::vector<kd::Vec3> Waypoints;
    kd::Ref<kd::GameObject> Target;  // "#id"
    kd::Ref<kd::GameObject> Anchor;  // path from the scene's roots
    kd::Ref<BenchProp> Peer;         // component on the object at a path
    bool awoken = false;
};

}  // namespace

KD_REGISTER(BenchProp) {
    t.Field("Count", &BenchProp::Count);
    t.Field("Weight", &BenchProp::Weight);
    t.Field("Label", &BenchProp::Label);
    t.Field("Offset", &BenchProp::Offset);
    t.Field("Steps", &BenchProp::Steps);
    t.Field("Waypoints", &BenchProp::Waypoints);
    t.Field("Target", &BenchProp::Target);
    t.Field("Anchor", &BenchProp::Anchor);
    t.Field("Peer", &BenchProp::Peer);
}

namespace {

constexpr size_t kTargetBytes = 2u << 20;
constexpr int kItemsPerRoom = 25;
constexpr int kPartsPerItem = 4;

struct GeneratedScene {
    std::string text;
    int objects = 0;
};

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    Writer& operator<<(const char* s) { out_ += s; return *this; }
    Writer& operator<<(const std::string& s) { out_ += s; return *this; }
    Writer& operator<<(int v) { out_ += std::to_string(v); return *this; }
    Writer& operator<<(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(v));
        out_ += buf;
        return *this;
    }

private:
    std::string& out_;
};

// One object with its BenchProp; `children` is spliced in as the object's "children" array.
void WriteObject(Writer& w, int id, const std::string& name, int room, const std::string& children) {
    const float f = static_cast<float>(id % 97) * 0.25f;
    w << "{\"name\":\"" << name << "\",\"id\":\"o" << id << "\",\"tag\":\"Prop\",\"position\":[" << f << ",0," << -f
      << "],\"rotation\":[0," << static_cast<float>(id % 360) << ",0],\"scale\":[1,1,1],\"components\":[{\"type\":\"BenchProp\""
      << ",\"Count\":" << id << ",\"Weight\":" << f * 0.5f << ",\"Label\":\"" << name << " in room " << room
      << ", a prop of the bench scene\",\"Offset\":[" << f << ",1.5," << f * 2 << "],\"Steps\":[";
    for (int s = 0; s < 8; ++s) w << (s ? "," : "") << id + s;
    w << "],\"Waypoints\":[[" << f << ",0,1],[1," << f << ",0],[0,1," << f << "]]"
      << ",\"Target\":" << (id > 0 ? "\"#o" + std::to_string(id - 1) + "\"" : std::string("null"))
      << ",\"Anchor\":\"Room" << room / 2 << "/Item" << id % kItemsPerRoom << "\""
      << ",\"Peer\":\"Room" << room / 3 << "\"}]";
    if (!children.empty()) w << ",\"children\":[" << children << "]";
    w << "}";
}

GeneratedScene Generate() {
    GeneratedScene scene;
    std::string& text = scene.text;
    Writer w(text);
    w << "{\"name\":\"BenchScene\",\"objects\":[";
    for (int room = 0; text.size() < kTargetBytes; ++room) {
        std::string items;
        Writer iw(items);
        const int roomId = scene.objects++;
        for (int item = 0; item < kItemsPerRoom; ++item) {
            std::string parts;
            Writer pw(parts);
            const int itemId = scene.objects++;
            for (int part = 0; part < kPartsPerItem; ++part) {
                if (part) pw << ",";
                WriteObject(pw, scene.objects++, "Part" + std::to_string(part), room, "");
            }
            if (item) iw << ",";
            WriteObject(iw, itemId, "Item" + std::to_string(item), room, parts);
        }
        if (room) w << ",";
        WriteObject(w, roomId, "Room" + std::to_string(room), room, items);
    }
    w << "]}";
    return scene;
}

const GeneratedScene& Scene() {
    static const GeneratedScene scene = Generate();
    return scene;
}

size_t CountObjects(const std::vector<std::unique_ptr<kd::GameObject>>& objects) {
    size_t n = 0;
    for (const auto& o : objects) n += 1 + CountObjects(o->Children());
    return n;
}

void SetCounters(benchmark::State& state) {
    using C = benchmark::Counter;
    const GeneratedScene& scene = Scene();
    state.counters["objects"] = scene.objects;
    state.counters["MiB"] = static_cast<double>(scene.text.size()) / (1u << 20);
    state.counters["per_object"] = C(scene.objects, C::kIsIterationInvariantRate | C::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.text.size()));
}

void BM_SceneParseJson(benchmark::State& state) {
    const GeneratedScene& scene = Scene();
    for (auto _ : state) {
        kd::Json doc;
        std::string error;
        if (!kd::ParseJson(scene.text, doc, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.PauseTiming();  // freeing the document is not part of loading
        doc = kd::Json();
        state.ResumeTiming();
    }
    SetCounters(state);
}
BENCHMARK(BM_SceneParseJson)->Unit(benchmark::kMillisecond);

void BM_SceneBuild(benchmark::State& state) {
    const GeneratedScene& scene = Scene();
    kd::Engine engine;  // the builder needs none, but components' constructors may look for one
    kd::SceneBuilder builder(engine.scenes().ContentRoot());
    for (auto _ : state) {
        kd::BuiltScene built = builder.BuildText(scene.text, "bench.json");
        state.PauseTiming();
        if (!built.parsed || !built.faults.empty() || CountObjects(built.roots) != static_cast<size_t>(scene.objects)) {
            state.SkipWithError(built.faults.empty() ? "wrong object count" : built.faults.front().Format().c_str());
            return;
        }
        built = kd::BuiltScene();
        state.ResumeTiming();
    }
    SetCounters(state);
}
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

void BM_SceneLoadNow(benchmark::State& state) {
    const GeneratedScene& scene = Scene();
    kd::Engine engine;
    double clearSeconds = 0;
    for (auto _ : state) {
        if (!engine.scenes().LoadTextNow(scene.text, "BenchScene")) {
            state.SkipWithError("the scene did not parse");
            return;
        }
        state.PauseTiming();
        const auto& faults = engine.scenes().LastFaults();
        if (!faults.empty() || CountObjects(engine.Roots()) != static_cast<size_t>(scene.objects) ||
            !engine.Roots().back()->GetComponent<BenchProp>()->awoken) {
            state.SkipWithError(faults.empty() ? "wrong object count or not awake" : faults.front().Format().c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        engine.ClearScene();
        clearSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    SetCounters(state);
    state.counters["clear_ms"] = clearSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneLoadNow)->Unit(benchmark::kMillisecond);

// `kinday-bench scene-json > bench.json`: the generated scene, to read it or profile a load of it alone.
int WriteSceneJson(int, char**) {
    std::fwrite(Scene().text.data(), 1, Scene().text.size(), stdout);
    return 0;
}
KD_BENCH_MODE("scene-json", "writes the generated benchmark scene to stdout", WriteSceneJson);

}  // namespace
