/*
 * Builds a flat square with 36 box obstacles, fills it with walkers, trigger boxes and toggled
 * objects, times a set number of engine frames and then checks the outcome against separate
 * predictions. Run wires up the components before the first frame, because Walker::Begin and
 * RoutineHost::Start read what it sets. While frames run, walkers add to one shared Tally,
 * triggers count their own events and each routine counts into its own slot. The checks come
 * afterwards, and one that does not hold adds a line to Result::failures without stopping the
 * others; only a refused mesh ends the run early.
 */
#include "bench/CrowdScenario.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace kd::crowd {

// Each step can be undone on 32 bits (a shifted xor, an odd multiplier), so different inputs give
// different outputs. Stream gains from this: under one seed, entities of different kind or index
// start from different states as long as the index stays below 1048576.
uint32_t Mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 3.5f;
constexpr float kGravity = 9.8f;
constexpr float kArrive = 0.5f;
constexpr float kRadius = 0.3f;
constexpr float kHeight = 1.8f;
constexpr float kObstacleCoords[6] = {-35, -21, -7, 7, 21, 35};
// Each marker is at least 7 m from every obstacle centre along x or z and at most 45 m out on
// either axis, so it lies well inside the mesh from MeshPolygons.
constexpr float kMarkers[20][2] = {{0, 0},     {14, 14},  {-14, 14}, {14, -14},  {-14, -14}, {28, 0},   {-28, 0},
                                   {0, 28},    {0, -28},  {42, 42},  {-42, 42},  {42, -42},  {-42, -42}, {45, 10},
                                   {-45, -10}, {10, -45}, {-10, 45}, {28, 35},   {-28, -35}, {-35, 14}};

Vec3 Marker(int m) { return {kMarkers[m][0], 0, kMarkers[m][1]}; }

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Chebyshev distance from (x, z) to the nearest obstacle centre.
float ToNearestObstacle(float x, float z) {
    float best = 1e9f;
    for (float cx : kObstacleCoords)
        for (float cz : kObstacleCoords) best = std::min(best, std::max(std::fabs(x - cx), std::fabs(z - cz)));
    return best;
}

// The walkable square minus a 3 m square round each obstacle, as 133 quads on a 14 x 14 grid.
void MeshPolygons(std::vector<Vec3>& vertices, std::vector<int>& polygons) {
    const float L[14] = {-49.5f, -36.5f, -33.5f, -22.5f, -19.5f, -8.5f, -5.5f, 5.5f, 8.5f, 19.5f, 22.5f, 33.5f, 36.5f, 49.5f};
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 14; ++i) vertices.push_back({L[i], 0, L[j]});
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 13; ++i) {
            if (i % 2 == 1 && j % 2 == 1) continue;
            // Vertices were pushed row by row, so a + 14 is the same x on the next z line. The
            // leading 4 is the polygon's corner count.
            const int a = j * 14 + i;
            polygons.insert(polygons.end(), {4, a, a + 14, a + 15, a + 1});
        }
}

// One instance serves all walkers of a run; badPaths and overran must both stay 0 for the run to
// pass.
struct Tally {
    long arrivals = 0, queries = 0, badPaths = 0, overran = 0;
};

// One walker. With path queries it steers by its path's corners and moves with the character mover
// in the physics step; with an agent it only picks markers and the crowd moves it.
class Walker : public Component {
    KD_COMPONENT(Walker)
public:
    Tally* tally = nullptr;
    const NavMesh* mesh = nullptr;  // path queries
    CharacterController* mover = nullptr;
    NavMeshAgent* agent = nullptr;  // agents
    Stream rng{0, 0, 0};
    int marker = 0;
    double walked = 0;
    Vec3 stepPos;  // where it stood at the last physics step, as the triggers saw it

    // Needs tally, rng and either agent or mesh set first, since Query uses them at once. U()
    // stays below 1, so the marker is 0 to 19.
    void Begin() {
        marker = static_cast<int>(std::floor(20 * rng.U()));
        last_ = gameObject()->Position();
        Query();
    }

    void FixedUpdate() override {
        Vec3 pos = gameObject()->Position();
        stepPos = pos;  // the physics step that follows sees it here
        if (agent) return;
        // The arrival distance of 0.5 m is far wider than a step of about 0.058 m, so on a good
        // path the next query replaces the path before its last corner is used up. This is why
        // running out of corners counts as an overrun below.
        if (Flat(pos, Marker(marker)) < kArrive) NextMarker();
        // Corners within one step count as passed, so the full-speed move below cannot overshoot
        // the corner it aims at.
        const float reach = kSpeed * kDt;
        while (index_ < path_.size() && Flat(pos, path_[index_]) <= reach) ++index_;
        if (index_ >= path_.size()) ++tally->overran;
        const Vec3 target = index_ < path_.size() ? path_[index_] : Marker(marker);
        Vec3 v{target.x - pos.x, 0, target.z - pos.z};
        const float d = v.Magnitude();
        v = d > 1e-6f ? v * (kSpeed / d) : Vec3::Zero();
        vy_ -= kGravity * kDt;
        const Vec3 moved = mover->Move({v.x * kDt, vy_ * kDt, v.z * kDt});
        // On the ground the fall speed restarts from 0, so the next step presses down by only
        // about 0.0027 m. In the air it follows the movement that took place, so a blocked fall
        // does not keep gathering speed.
        vy_ = mover->isGrounded() ? 0 : moved.y / kDt;
        walked += std::hypot(moved.x, moved.z);
        stepPos = gameObject()->Position();
    }

    // Agents move after Update, so this sees the previous frame's motion.
    void Update() override {
        if (!agent) return;
        Vec3 pos = gameObject()->Position();
        walked += Flat(pos, last_);
        last_ = pos;
        // Tested before NextMarker, which sends the agent elsewhere. A new marker is due at 0.5 m,
        // so an agent that has already arrived was redirected too late.
        if (agent->hasArrived()) ++tally->overran;
        if (Flat(pos, Marker(marker)) < kArrive) NextMarker();
    }

    // The last frame's agent motion, which no Update saw.
    void Finish() {
        if (agent) walked += Flat(gameObject()->Position(), last_);
    }

private:
    void NextMarker() {
        ++tally->arrivals;
        // Draws 0 to 18 and steps over the current marker, so the other 19 are equally likely and
        // none repeats at once. From marker 5, a draw of 4 stays 4, 5 becomes 6 and 18 becomes 19.
        int k = static_cast<int>(std::floor(19 * rng.U()));
        if (k >= marker) ++k;
        marker = k;
        Query();
    }

    void Query() {
        ++tally->queries;
        const Vec3 goal = Marker(marker);
        if (agent) {
            if (!agent->SetDestination(goal) || Flat(agent->destination(), goal) > 0.01f) ++tally->badPaths;
            return;
        }
        // A path that stops more than 1 cm from the marker is bad even when the search reports
        // success.
        if (!mesh->FindPath(gameObject()->Position(), goal, path_) || path_.size() < 2 || Flat(path_.back(), goal) > 0.01f)
            ++tally->badPaths;
        // Steering starts at the second point, which is why a path of fewer than two points was
        // counted as bad.
        index_ = 1;
    }

    std::vector<Vec3> path_;
    size_t index_ = 1;
    float vy_ = 0;
    Vec3 last_;
};

class TriggerCount : public Component {
    KD_COMPONENT(TriggerCount)
public:
    long enters = 0, leaves = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerExit(Collider*) override { ++leaves; }
};

// Starts the routines in the first frame, so the first waits begin in frame 1 like every later one
// begins in the frame the previous wait ended.
class RoutineHost : public Component {
    KD_COMPONENT(RoutineHost)
public:
    uint32_t seed = 0;
    std::vector<GameObject*> objects;
    // Needs one slot per object and must not be resized once Start has run, because each routine
    // keeps a pointer to its slot.
    std::vector<long>* counts = nullptr;
    void Start() override;
};

Routine Toggle(GameObject* object, Stream rng, long* count) {
    for (;;) {
        // Waits run from 0.1 s to just under 2 s. The value is rounded to float here but not in
        // PredictedToggles, so a wait close to a frame boundary can differ by a frame.
        const float wait = static_cast<float>(0.1 + 1.9 * rng.U());
        co_await WaitForSeconds{wait};
        object->SetActive(!object->activeSelf());
        ++*count;
    }
}

void RoutineHost::Start() {
    for (size_t k = 0; k < objects.size(); ++k)
        StartCoroutine(Toggle(objects[k], Stream(seed, 3, static_cast<uint32_t>(k)), &(*counts)[k]));
}

// What the timing rule says: a wait started in frame s ends in frame s + floor(60·wait) + 1; the
// first starts in frame 1.
long PredictedToggles(Stream rng, int frames) {
    long n = 0;
    for (long s = 1;; ++n) {
        // A draw of 0.25 waits 0.575 s, or 34.5 frames, so a wait begun in frame 1 ends in frame 1
        // + 34 + 1 = 36. It counts as a toggle only if the run has at least 36 frames.
        s += static_cast<long>(std::floor(60 * (0.1 + 1.9 * rng.U()))) + 1;
        if (s > frames) return n;
    }
}

// Takes doubles only, so callers cast their counts and print them with %.0f. Arguments the format
// does not use are ignored, and text beyond 199 characters is cut.
std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

std::vector<double> Measured(const Result& r) {
    // The min keeps the start iterator within a run shorter than the warm-up; the list is then
    // empty and both callers return 0.
    std::vector<double> s(r.frameMs.begin() + std::min<size_t>(kWarmupFrames, r.frameMs.size()), r.frameMs.end());
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace

// Tries points until one fits, so the number of draws taken from rng varies. It returns only if
// some point of the square is clear of all obstacles, which limits how large clear may be for a
// given h.
void FreePoint(Stream& rng, double h, double clear, float& x, float& z) {
    for (;;) {
        const double dx = -h + 2 * h * rng.U();
        const double dz = -h + 2 * h * rng.U();
        bool free = true;
        for (float cx : kObstacleCoords)
            for (float cz : kObstacleCoords) free = free && std::max(std::fabs(dx - cx), std::fabs(dz - cz)) >= clear;
        if (free) {
            x = static_cast<float>(dx);
            z = static_cast<float>(dz);
            return;
        }
    }
}

double MedianMs(const Result& r) {
    const std::vector<double> s = Measured(r);
    if (s.empty()) return 0;
    const size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double P95Ms(const Result& r) {
    const std::vector<double> s = Measured(r);
    if (s.empty()) return 0;
    // Nearest rank: 50 frames give ceil(47.5) - 1 = 47, the 48th smallest time. The empty case has
    // returned already, so the subtraction cannot wrap.
    const size_t at = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(s.size()))) - 1;
    return s[at];
}

Result Run(const Params& p) {
    Result result;
    Engine engine;
    engine.clock().fixedDeltaTime = kDt;
    engine.AddService<Physics>();
    NavService* nav = engine.AddService<NavService>(engine);

    std::vector<Vec3> vertices;
    std::vector<int> polygons;
    MeshPolygons(vertices, polygons);
    // Path queries use a mesh of their own; agents need the service's, which their crowd runs on.
    NavMesh ownMesh;
    const bool meshOk = p.agents ? nav->UsePolygons(vertices, polygons) : ownMesh.BuildFromPolygons(vertices, polygons);
    if (!meshOk) {
        result.failures.push_back("the navigation mesh was refused");
        return result;
    }

    GameObject* ground = engine.CreateObject("Ground");
    // With a height of 1 m this puts the top face at y = 0, where the walkers' feet start.
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    for (float cx : kObstacleCoords)
        for (float cz : kObstacleCoords) {
            GameObject* box = engine.CreateObject("Obstacle");
            box->SetPosition({cx, 1, cz});
            box->AddComponent<BoxCollider>()->size = {2, 2, 2};
        }

    std::vector<TriggerCount*> triggers;
    std::vector<Vec3> triggerAt;
    for (int j = 0; j < p.triggers; ++j) {
        Stream rng(p.seed, 2, static_cast<uint32_t>(j));
        float x, z;
        // A clearance of 2.5 m leaves at least 0.5 m between a trigger and an obstacle, as both
        // reach 1 m from their centres.
        FreePoint(rng, 47, 2.5, x, z);
        GameObject* t = engine.CreateObject("Trigger");
        t->SetPosition({x, 1, z});
        auto* box = t->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        triggers.push_back(t->AddComponent<TriggerCount>());
        triggerAt.push_back({x, 1, z});
    }

    Tally tally;
    std::vector<Walker*> walkers;
    for (int i = 0; i < p.walkers; ++i) {
        Stream rng(p.seed, 1, static_cast<uint32_t>(i));
        float x, z;
        FreePoint(rng, 49, 2.0, x, z);
        GameObject* o = engine.CreateObject("Walker");
        o->SetPosition({x, 0, z});
        // With agents the mover is never moved by hand: it is only the walker's body for the triggers.
        auto* mover = o->AddComponent<CharacterController>();
        mover->radius = kRadius;
        mover->height = kHeight;
        mover->center = {0, kHeight / 2, 0};
        mover->collidesWithMoving = false;  // walkers pass through each other
        auto* w = o->AddComponent<Walker>();
        w->tally = &tally;
        // The stream is copied after FreePoint has drawn from it, so the marker choices carry on
        // from the position draws instead of repeating them.
        w->rng = rng;
        w->mover = mover;
        if (p.agents) {
            auto* agent = o->AddComponent<NavMeshAgent>();
            agent->speed = kSpeed;
            agent->acceleration = kSpeed / kDt;  // at full speed within a frame, like the mover's walkers
            agent->radius = kRadius;
            agent->height = kHeight;
            agent->avoidOthers = false;  // walkers pass through each other
            w->agent = agent;
        } else {
            w->mesh = &ownMesh;
        }
        w->Begin();
        walkers.push_back(w);
    }

    long toggles = 0;
    std::vector<long> perRoutine(p.routines, 0);
    auto* host = engine.CreateObject("Routines")->AddComponent<RoutineHost>();
    host->seed = p.seed;
    // Seed, counts and objects must be in place before the first engine.Frame, when Start reads
    // them.
    host->counts = &perRoutine;
    for (int k = 0; k < p.routines; ++k) {
        GameObject* o = engine.CreateObject("Toggled");
        o->SetLocalScale({0.2f, 0.2f, 0.2f});
        host->objects.push_back(o);
    }

    result.frameMs.reserve(p.frames);
    for (int f = 0; f < p.frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        result.frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    // ---- checks, outside the timed frames
    for (Walker* w : walkers) {
        // Must precede reading walked, or an agent's last move would be lost.
        w->Finish();
        result.walked += w->walked;
    }
    for (long n : perRoutine) toggles += n;
    result.arrivals = tally.arrivals;
    result.pathQueries = tally.queries;
    result.toggles = toggles;
    // The default 100 walkers and 3600 frames give 21000 m. Casting first keeps the product out of
    // int range limits.
    result.expected = static_cast<double>(p.walkers) * p.frames * kSpeed / 60.0;
    auto fail = [&](std::string why) { result.failures.push_back(std::move(why)); };

    if (tally.badPaths) fail(Fmt("%.0f paths did not end at their marker", static_cast<double>(tally.badPaths)));
    if (tally.overran) fail(Fmt("walkers ran past the end of their path %.0f times", static_cast<double>(tally.overran)));
    // Written as a negated range so that a NaN distance fails too. For 21000 m the accepted span
    // is 20370 to 21105 m.
    if (p.walkers > 0 && !(result.walked >= 0.97 * result.expected && result.walked <= 1.005 * result.expected))
        fail(Fmt("walked %.1f m, expected %.1f m (ratio %.4f)", result.walked, result.expected, result.walked / result.expected));
    int strays = 0;
    for (Walker* w : walkers) {
        const Vec3 at = w->gameObject()->Position();
        const bool onGround = std::fabs(at.y) <= 0.05f;
        const bool inside = std::fabs(at.x) <= 50 && std::fabs(at.z) <= 50;
        const bool clear = ToNearestObstacle(at.x, at.z) >= 1 + kRadius;
        if (!onGround || !inside || !clear) {
            // Every stray is counted, but only the first three are reported.
            if (++strays <= 3) fail(Fmt("a walker ended off the ground or in a box at (%.3f, %.3f, %.3f)", at.x, at.y, at.z));
        }
    }
    // Shape margins blur the edge of an overlap; a walker within the slack may count either way.
    constexpr float kSlack = 0.05f;
    for (size_t j = 0; j < triggers.size(); ++j) {
        result.enters += triggers[j]->enters;
        result.leaves += triggers[j]->leaves;
        long surely = 0, maybe = 0;
        for (Walker* w : walkers) {
            const Vec3 at = w->stepPos;
            // Distance from the walker's axis to the trigger's square, 0 on an axis where it is
            // within the 1 m half-width. Offsets of 1.2 and 1.1 m leave 0.2 and 0.1, so d is about
            // 0.22 and the walker surely overlaps; at 1.3 and 0 m, d is 0.3 and it only may.
            const float dx = std::max(0.0f, std::fabs(at.x - triggerAt[j].x) - 1);
            const float dz = std::max(0.0f, std::fabs(at.z - triggerAt[j].z) - 1);
            const float d = std::hypot(dx, dz);
            surely += d < kRadius - kSlack;
            maybe += d < kRadius + kSlack;
        }
        const long inside = triggers[j]->enters - triggers[j]->leaves;
        if (inside < surely || inside > maybe)
            fail(Fmt("a trigger holds %.0f walkers by its events and %.0f to %.0f by geometry", static_cast<double>(inside),
                     static_cast<double>(surely), static_cast<double>(maybe)));
    }
    for (int k = 0; k < p.routines; ++k) {
        // A fresh stream with the same seed, kind and index replays the very waits that routine
        // drew.
        const long predicted = PredictedToggles(Stream(p.seed, 3, static_cast<uint32_t>(k)), p.frames);
        if (std::labs(perRoutine[k] - predicted) > 1)
            fail(Fmt("routine %.0f toggled %.0f times, the timing rule says %.0f", k, static_cast<double>(perRoutine[k]),
                     static_cast<double>(predicted)));
    }
    return result;
}

}  // namespace kd::crowd
