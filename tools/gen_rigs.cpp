// gen_rigs: writes the character prefabs and their animation clips into a content folder.
//   gen_rigs CONTENT_DIR
//
// Why generated: every human shares one skeleton and one set of clips, and every clip keys the
// whole pose (each joint's rotation, the hips' position) so a cross-fade between any two states
// never leaves a joint where the previous clip put it. Writing ~20 clips of ~20 curves by hand
// would drift; here a clip is a function of time sampled into keys, and the hip height of the
// grounded clips comes from the legs' own forward kinematics, so feet stay on the floor.
//
// The human skeleton is in rig units (an adult is about 1.8 tall); each character's root carries
// a uniform scale for its height, and its own part sizes for its proportions. Only the legs and
// the hip height are fixed, since the clips place the hips.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/OutfitAtlas.h"

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// The engine's conventions: left-handed, Euler(x, y, z) == Y * X * Z, positive turns clockwise
// looking along the axis (so +X swings a hanging limb backwards, -X forwards).
struct Q {
    float x = 0, y = 0, z = 0, w = 1;
};
Q operator*(Q a, Q b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Q Euler(V3 d) {
    const float k = kPi / 360.0f;
    Q qx{std::sin(d.x * k), 0, 0, std::cos(d.x * k)}, qy{0, std::sin(d.y * k), 0, std::cos(d.y * k)},
        qz{0, 0, std::sin(d.z * k), std::cos(d.z * k)};
    return qy * qx * qz;
}
V3 Rotate(Q q, V3 v) {
    const V3 u{q.x, q.y, q.z};
    auto cross = [](V3 a, V3 b) { return V3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    const V3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

// ---------------------------------------------------------------------------------------------
// JSON writing

std::string Num(float v) {
    if (std::fabs(v) < 0.00005f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return buf;
}
std::string Vec(V3 v) { return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]"; }

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// ---------------------------------------------------------------------------------------------
// Human poses

// The joints every human clip keys, by path from the character root.
const std::vector<std::string> kHumanJoints = {
    "Torso", "Torso/Head",
    "Torso/ArmL", "Torso/ArmL/ForearmL", "Torso/ArmL/ForearmL/HandL",
    "Torso/ArmR", "Torso/ArmR/ForearmR", "Torso/ArmR/ForearmR/HandR",
    "LegL", "LegL/ShinL", "LegL/ShinL/FootL",
    "LegR", "LegR/ShinR", "LegR/ShinR/FootR"};

// The fixed leg: hip joint height and the segment lengths the clips' ground contact assumes.
constexpr float kHipY = 0.92f, kHipX = 0.1f, kThigh = 0.44f, kShin = 0.42f, kAnkle = 0.06f;
constexpr float kHeel = -0.07f, kToe = 0.17f;

struct Pose {
    std::map<std::string, V3> rot;  // Euler degrees per joint; missing joints are at rest
    bool grounded = true;           // the hips sit so the lowest foot touches the floor
    float hipY = kHipY;             // used when not grounded
    float lift = 0;                 // added to the hip height (hops, flight phase of a run)
    V3 shift;                       // moves the hips and both legs together (a dive, a sway)
    V3 torsoOffset;                 // the torso alone (breathing)
    V3& operator[](const std::string& joint) { return rot[joint]; }
};

// The lowest point of one foot's sole below the hip joint, from the leg's rotations.
float SoleBelowHip(const Pose& p, const std::string& side) {
    auto get = [&](const std::string& j) {
        auto it = p.rot.find(j);
        return it == p.rot.end() ? V3{} : it->second;
    };
    const Q thigh = Euler(get("Leg" + side));
    const Q shin = thigh * Euler(get("Leg" + side + "/Shin" + side));
    const Q foot = shin * Euler(get("Leg" + side + "/Shin" + side + "/Foot" + side));
    const V3 ankle = Rotate(thigh, {0, -kThigh, 0}) + Rotate(shin, {0, -kShin, 0});
    const float heel = (ankle + Rotate(foot, {0, -kAnkle, kHeel})).y;
    const float toe = (ankle + Rotate(foot, {0, -kAnkle, kToe})).y;
    return std::min(heel, toe);
}

float HipHeight(const Pose& p) {
    const float base = p.grounded ? -std::min(SoleBelowHip(p, "L"), SoleBelowHip(p, "R")) : p.hipY;
    return base + p.lift;
}

struct ClipSpec {
    std::string name;
    float length = 1;
    bool loop = true;
    float rootMotion = 0;   // metres along +Z per loop (negative walks backwards); 0: none
    int keys = 0;           // samples over the length; 0: 24 per second
    std::function<Pose(float t)> pose;  // t in seconds
};

std::string Curve(const std::string& path, const char* property, const std::vector<std::pair<float, V3>>& keys) {
    std::string s = "    {\"path\": \"" + path + "\", \"property\": \"" + property + "\", \"keys\": [";
    for (size_t i = 0; i < keys.size(); ++i)
        s += (i ? ", " : "") + std::string("{\"t\": ") + Num(keys[i].first) + ", \"v\": " + Vec(keys[i].second) + "}";
    return s + "]}";
}

std::string HumanClipJson(const ClipSpec& c, const std::string& comment) {
    const int n = c.keys > 0 ? c.keys : std::max(2, static_cast<int>(std::lround(c.length * 24)));
    std::map<std::string, std::vector<std::pair<float, V3>>> rot, pos;
    for (int i = 0; i <= n; ++i) {
        const float t = c.length * static_cast<float>(i) / static_cast<float>(n);
        // The loop point samples the start again, so a loop closes exactly.
        Pose p = c.pose(c.loop && i == n ? 0.0f : t);
        const float hip = HipHeight(p);
        for (const std::string& j : kHumanJoints) rot[j].push_back({t, p.rot.count(j) ? p.rot[j] : V3{}});
        pos["Torso"].push_back({t, V3{0, hip, 0} + p.shift + p.torsoOffset});
        pos["LegL"].push_back({t, V3{-kHipX, hip, 0} + p.shift});
        pos["LegR"].push_back({t, V3{kHipX, hip, 0} + p.shift});
    }
    std::string s = "// " + comment + "\n{\n  \"name\": \"" + c.name + "\", \"loop\": " + (c.loop ? "true" : "false") +
                    ", \"length\": " + Num(c.length) + (c.rootMotion != 0 ? ", \"rootMotion\": true" : "") +
                    ",\n  \"curves\": [\n";
    std::vector<std::string> curves;
    if (c.rootMotion != 0)
        curves.push_back(Curve("", "position", {{0.0f, V3{}}, {c.length, V3{0, 0, c.rootMotion}}}));
    for (const char* j : {"Torso", "LegL", "LegR"}) curves.push_back(Curve(j, "position", pos[j]));
    for (const std::string& j : kHumanJoints) curves.push_back(Curve(j, "rotation", rot[j]));
    for (size_t i = 0; i < curves.size(); ++i) s += curves[i] + (i + 1 < curves.size() ? ",\n" : "\n");
    return s + "  ]\n}\n";
}

// Helpers for writing poses as functions of time.
float Wave(float t, float period, float phase = 0) { return std::cos(2 * kPi * (t / period + phase)); }
float Pos(float v) { return v > 0 ? v : 0; }
float Smooth(float a, float b, float t) {
    if (t <= a) return 0;
    if (t >= b) return 1;
    const float u = (t - a) / (b - a);
    return u * u * (3 - 2 * u);
}
V3 Lerp(V3 a, V3 b, float u) { return a + (b - a) * u; }

// Key poses eased between: for the one-shot actions.
Pose Blend(const Pose& a, const Pose& b, float u) {
    Pose r = a;
    for (const auto& [j, v] : b.rot) r.rot[j] = Lerp(a.rot.count(j) ? a.rot.at(j) : V3{}, v, u);
    for (auto& [j, v] : r.rot)
        if (!b.rot.count(j)) v = Lerp(v, V3{}, u);
    r.lift = a.lift + (b.lift - a.lift) * u;
    r.shift = Lerp(a.shift, b.shift, u);
    r.torsoOffset = Lerp(a.torsoOffset, b.torsoOffset, u);
    r.grounded = u < 0.5f ? a.grounded : b.grounded;
    const float ha = HipHeight(a) - a.lift, hb = HipHeight(b) - b.lift;
    if (a.grounded != b.grounded) {
        r.grounded = false;
        r.hipY = ha + (hb - ha) * u;
    } else if (!a.grounded) {
        r.hipY = a.hipY + (b.hipY - a.hipY) * u;
    }
    return r;
}
std::function<Pose(float)> Sequence(std::vector<std::pair<float, Pose>> keys) {
    return [keys](float t) {
        if (t <= keys.front().first) return keys.front().second;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].first)
                return Blend(keys[i - 1].second, keys[i].second, Smooth(keys[i - 1].first, keys[i].first, t));
        return keys.back().second;
    };
}

// Standing at rest: arms a little out from the sides, elbows soft.
Pose Stand() {
    Pose p;
    p["Torso/ArmL"] = {0, 0, -7};
    p["Torso/ArmR"] = {0, 0, 7};
    p["Torso/ArmL/ForearmL"] = {-10, 0, 0};
    p["Torso/ArmR/ForearmR"] = {-10, 0, 0};
    return p;
}

// Foot kept level with the floor, whatever the thigh and knee do.
void FlatFeet(Pose& p, float keep = 1) {
    for (const char* s : {"L", "R"}) {
        const std::string leg = std::string("Leg") + s, shin = leg + "/Shin" + s, foot = shin + "/Foot" + s;
        p[foot].x = -(p[leg].x + p[shin].x) * keep;
    }
}

// A gait from foot placement: each foot is planted for `duty` of the cycle, sliding back under the
// hip at exactly the speed the root moves (`stride` per cycle), then swings forward on an arc.
// The legs reach their feet by two-bone IK, and the hip rides as high as the planted legs allow
// (`reach` of their full length), so it rises over each step. u in cycles (0..1).
struct GaitSpec {
    float stride;          // root motion per cycle, rig units
    float duty;            // share of the cycle each foot is down (> 0.5 walks, < 0.5 runs)
    float reach;           // how straight the planted leg is at most (1: fully)
    float clearance;       // swing foot's highest lift
    float armSwing, lean, elbow;
};

struct FootPlan {
    float z, lift;  // hip-relative forward position, height above the floor
    bool down;
};

FootPlan PlanFoot(const GaitSpec& g, float phase) {
    const float step = g.stride * g.duty;  // how far a planted foot slides back under the hip
    phase -= std::floor(phase);
    if (phase < g.duty) return {step * (0.5f - phase / g.duty), 0, true};
    const float q = (phase - g.duty) / (1 - g.duty);
    return {step * (-0.5f + Smooth(0, 1, q)), g.clearance * std::sin(kPi * q), false};
}

// The hip height that lets a planted leg reach a foot `z` ahead.
float HipOver(const GaitSpec& g, float z) {
    const float leg = (kThigh + kShin) * g.reach;
    return kAnkle + std::sqrt(std::max(0.0f, leg * leg - z * z));
}

// Hip height at u: over the planted feet; in a flight phase, a hop between take-off and landing.
float GaitHip(const GaitSpec& g, float u) {
    float hip = 1e9f;
    for (float offset : {0.0f, 0.5f}) {
        const FootPlan f = PlanFoot(g, u + offset);
        if (f.down) hip = std::min(hip, HipOver(g, f.z));
    }
    if (hip < 1e8f) return hip;
    // Nobody down (runs): the flight lasts from one foot's take-off to the other's landing.
    const float flight = 0.5f - (1 - g.duty);  // negative: its length below zero
    const float span = -flight;
    const float local = std::fmod(u + 1.0f, 0.5f);  // both halves of the cycle are alike
    const float q = (local - g.duty) / span;
    const float end = HipOver(g, -0.5f * g.stride * g.duty), land = HipOver(g, 0.5f * g.stride * g.duty);
    return end + (land - end) * q + 0.6f * g.clearance * std::sin(kPi * q);
}

// Upper and lower angles (engine X rotations) that put the end of a two-bone limb of lengths a
// and b at (z, y) from its root. The joint folds back (a knee), or forward with `hock`.
void LegIk(float z, float y, float& thigh, float& knee, float a = kThigh, float b = kShin, bool hock = false) {
    const float d = std::min(std::sqrt(z * z + y * y), a + b - 1e-4f);
    const float cosKnee = std::clamp((d * d - a * a - b * b) / (2 * a * b), -1.0f, 1.0f);
    const float k = std::acos(cosKnee);                        // 0: straight
    const float toward = std::atan2(z, -y);                    // forward of straight down
    const float inner = std::atan2(b * std::sin(k), a + b * std::cos(k));
    thigh = -(toward + (hock ? -inner : inner)) * 180 / kPi;   // forward is -X
    knee = (hock ? -k : k) * 180 / kPi;                        // the shin folds back
}

Pose Gait(float u, const GaitSpec& g) {
    Pose p = Stand();
    const float hip = GaitHip(g, u);
    const float half = 0.5f * g.stride * g.duty;
    float reachL = 0;
    for (int side = 0; side < 2; ++side) {
        const FootPlan f = PlanFoot(g, u + (side == 0 ? 0.0f : 0.5f));
        const std::string leg = side == 0 ? "LegL" : "LegR", shin = leg + (side == 0 ? "/ShinL" : "/ShinR"),
                          foot = shin + (side == 0 ? "/FootL" : "/FootR");
        float thigh = 0, knee = 0;
        LegIk(f.z, -(hip - kAnkle - f.lift), thigh, knee);
        p[leg].x = thigh;
        p[shin].x = knee;
        // Flat while planted; in the air the toes trail, then lift for the next landing.
        const float swingPitch = f.down ? 0.0f : 12 * std::sin(2 * kPi * (f.z / (2 * half) + 0.5f));
        p[foot].x = -(thigh + knee) + swingPitch;
        if (side == 0) reachL = half > 0 ? f.z / half : 0;
    }
    p.grounded = false;
    p.hipY = hip;
    // Arms swing against the legs: the left arm back while the left foot is forward.
    p["Torso/ArmL"].x = g.armSwing * reachL;
    p["Torso/ArmR"].x = -g.armSwing * reachL;
    p["Torso/ArmL/ForearmL"].x = -g.elbow - 0.4f * g.armSwing * Pos(-reachL);
    p["Torso/ArmR/ForearmR"].x = -g.elbow - 0.4f * g.armSwing * Pos(reachL);
    p["Torso"] = {g.lean, -5 * reachL, 0};      // shoulders counter the hips
    p["Torso/Head"] = {-g.lean * 0.7f, 4 * reachL, 0};
    return p;
}

std::vector<ClipSpec> HumanClips() {
    std::vector<ClipSpec> clips;
    const std::string kArmL = "Torso/ArmL", kArmR = "Torso/ArmR", kForeL = "Torso/ArmL/ForearmL",
                      kForeR = "Torso/ArmR/ForearmR", kHandL = "Torso/ArmL/ForearmL/HandL",
                      kHandR = "Torso/ArmR/ForearmR/HandR", kHead = "Torso/Head";

    clips.push_back({"Idle", 3.0f, true, 0, 36, [=](float t) {
        Pose p = Stand();
        const float b = Wave(t, 3.0f);
        p.torsoOffset = {0, 0.006f * (1 - b), 0};
        p["Torso"] = {1.5f * b, 0, 0};
        p[kHead] = {2 - 2 * b, 4 * std::sin(2 * kPi * t / 3.0f), 0};
        p[kArmL].x = -2 * b;
        p[kArmR].x = -2 * b;
        return p;
    }});
    const GaitSpec walk{1.3f, 0.6f, 0.985f, 0.07f, 24, 3, 12};
    clips.push_back({"walk", 1.0f, true, walk.stride, 0, [=](float t) { return Gait(t / 1.0f, walk); }});
    const GaitSpec run{2.4f, 0.38f, 0.93f, 0.16f, 40, 10, 75};
    clips.push_back({"run", 0.6f, true, run.stride, 0, [=](float t) { return Gait(t / 0.6f, run); }});
    const GaitSpec sprint{3.2f, 0.34f, 0.92f, 0.22f, 55, 16, 85};
    clips.push_back({"RaceRun", 0.5f, true, sprint.stride, 0, [=](float t) { return Gait(t / 0.5f, sprint); }});
    // Walking backwards: a shorter walk played in reverse, the body leaning a little back.
    const GaitSpec back{0.9f, 0.62f, 0.985f, 0.06f, 14, -3, 14};
    clips.push_back({"WalkBack", 1.2f, true, -back.stride, 0, [=](float t) { return Gait(1 - t / 1.2f, back); }});
    const GaitSpec eat{1.1f, 0.6f, 0.985f, 0.06f, 20, 3, 12};
    clips.push_back({"EatWalk", 1.1f, true, eat.stride, 0, [=](float t) {
        Pose p = Gait(t / 1.1f, eat);
        // The right hand holds food at the mouth and takes a bite each step.
        const float bite = Pos(std::cos(4 * kPi * t / 1.1f));
        p[kArmR] = {-35, 0, 12};
        p[kForeR] = {-118 - 10 * bite, 0, 0};
        p[kHandR] = {0, 0, 0};
        p[kHead] = {6 * bite, -8, 0};
        return p;
    }});
    const GaitSpec careful{1.0f, 0.62f, 0.985f, 0.05f, 0, 2, 0};
    clips.push_back({"Tray", 1.1f, true, careful.stride, 0, [=](float t) {
        // Walking carefully with a tray held level in both hands: the arms don't swing.
        Pose p = Gait(t / 1.1f, careful);
        for (const std::string& a : {kArmL, kArmR}) p[a] = {-22, 0, a == kArmL ? -6.0f : 6.0f};
        p[kForeL] = {-68, 14, 0};
        p[kForeR] = {-68, -14, 0};
        p[kHandL] = {-10, 0, 0};
        p[kHandR] = {-10, 0, 0};
        p["Torso"] = {-3, 0, 0};
        p[kHead] = {8, 0, 0};
        return p;
    }});

    // Seated on a chair seat about 0.48 rig units high: thighs level, shins upright, hands on knees.
    Pose sit = Stand();
    sit["LegL"] = {-88, 0, -2};
    sit["LegR"] = {-88, 0, 2};
    sit["LegL/ShinL"] = {88, 0, 0};
    sit["LegR/ShinR"] = {88, 0, 0};
    sit["Torso"] = {-4, 0, 0};
    sit[kArmL] = {-28, 0, -4};
    sit[kArmR] = {-28, 0, 4};
    sit[kForeL] = {-42, 0, 0};
    sit[kForeR] = {-42, 0, 0};
    // Halfway down: leaning forward over the feet, knees bent.
    Pose lowering = Stand();
    lowering["LegL"] = {-55, 0, -2};
    lowering["LegR"] = {-55, 0, 2};
    lowering["LegL/ShinL"] = {75, 0, 0};
    lowering["LegR/ShinR"] = {75, 0, 0};
    FlatFeet(lowering);
    lowering["Torso"] = {32, 0, 0};
    lowering[kHead] = {-18, 0, 0};
    lowering[kArmL] = {-35, 0, -6};
    lowering[kArmR] = {-35, 0, 6};
    lowering[kForeL] = {-30, 0, 0};
    lowering[kForeR] = {-30, 0, 0};
    const Pose stand = Stand();
    clips.push_back({"Sit", 0.9f, false, 0, 0, Sequence({{0.0f, stand}, {0.45f, lowering}, {0.9f, sit}})});
    clips.push_back({"StandUp", 0.9f, false, 0, 0, Sequence({{0.0f, sit}, {0.4f, lowering}, {0.9f, stand}})});

    {
        // A kick with the right foot: wind up back, swing through, recover.
        Pose ready = Stand();
        ready["Torso"] = {6, 0, 0};
        ready["LegL/ShinL"] = {14, 0, 0};
        ready["LegL"] = {-8, 0, 0};
        FlatFeet(ready);
        Pose wind = ready;
        wind["LegR"] = {35, 0, 0};
        wind["LegR/ShinR"] = {70, 0, 0};
        wind["LegR/ShinR/FootR"] = {20, 0, 0};
        wind[kArmL] = {-40, 0, -25};
        wind[kArmR] = {30, 0, 20};
        wind["Torso"] = {-4, 12, 0};
        Pose strike = ready;
        strike["LegR"] = {-75, 0, 0};
        strike["LegR/ShinR"] = {8, 0, 0};
        strike["LegR/ShinR/FootR"] = {-15, 0, 0};
        strike[kArmL] = {20, 0, -45};
        strike[kArmR] = {-45, 0, 30};
        strike["Torso"] = {-10, -14, 0};
        strike[kHead] = {12, 0, 0};
        clips.push_back({"Kick", 0.9f, false, 0, 0,
                         Sequence({{0.0f, stand}, {0.12f, ready}, {0.35f, wind}, {0.5f, strike}, {0.9f, stand}})});
    }
    {
        // Spring up: crouch with the arms back, then drive the arms up and leave the floor.
        Pose crouch = Stand();
        for (const char* s : {"L", "R"}) {
            crouch[std::string("Leg") + s] = {-60, 0, 0};
            crouch[std::string("Leg") + s + "/Shin" + s] = {95, 0, 0};
        }
        FlatFeet(crouch);
        crouch["Torso"] = {35, 0, 0};
        crouch[kHead] = {-25, 0, 0};
        crouch[kArmL] = {55, 0, -10};
        crouch[kArmR] = {55, 0, 10};
        crouch[kForeL] = {-10, 0, 0};
        crouch[kForeR] = {-10, 0, 0};
        Pose take = Stand();
        take["LegL/ShinL/FootL"] = {35, 0, 0};
        take["LegR/ShinR/FootR"] = {35, 0, 0};
        take[kArmL] = {-150, 0, -10};
        take[kArmR] = {-150, 0, 10};
        take["Torso"] = {-5, 0, 0};
        take[kHead] = {-10, 0, 0};
        take.grounded = false;
        take.hipY = kHipY + 0.05f;
        take.lift = 0.12f;
        clips.push_back({"JumpStart", 0.55f, false, 0, 0, Sequence({{0.0f, stand}, {0.3f, crouch}, {0.55f, take}})});
    }
    {
        // A goalkeeper's dive to the right: set, push off, stretched along the floor, up again.
        Pose set = Stand();
        for (const char* s : {"L", "R"}) {
            set[std::string("Leg") + s] = {-30, 0, s[0] == 'L' ? -12.0f : 12.0f};
            set[std::string("Leg") + s + "/Shin" + s] = {50, 0, 0};
        }
        FlatFeet(set);
        set["Torso"] = {22, 0, 0};
        set[kArmL] = {-50, 0, -35};
        set[kArmR] = {-50, 0, 35};
        set[kForeL] = {-30, 0, 0};
        set[kForeR] = {-30, 0, 0};
        Pose dive = Stand();
        dive.grounded = false;
        dive.hipY = 0.75f;
        dive.shift = {0.45f, 0, 0};
        dive["Torso"] = {0, 0, -62};
        dive[kArmR] = {0, 0, 165};
        dive[kArmL] = {0, 0, 150};
        dive[kForeL] = {-5, 0, 0};
        dive[kForeR] = {-5, 0, 0};
        dive["LegL"] = {0, 0, -50};
        dive["LegR"] = {0, 0, -30};
        dive["LegL/ShinL"] = {25, 0, 0};
        dive[kHead] = {0, 0, 10};
        Pose down = dive;
        down.hipY = 0.22f;
        down.shift = {0.85f, 0, 0};
        down["Torso"] = {0, 0, -82};
        down["LegL"] = {0, 0, -78};
        down["LegR"] = {0, 0, -70};
        down["LegR/ShinR"] = {30, 0, 0};
        clips.push_back({"KeeperSave", 1.6f, false, 0, 0,
                         Sequence({{0.0f, stand}, {0.2f, set}, {0.45f, dive}, {0.7f, down}, {1.0f, down}, {1.6f, stand}})});
    }
    {
        // Bend at the hips and knees, reach down with the right hand, bring it back to the chest.
        Pose reach = Stand();
        reach["Torso"] = {48, 0, 0};
        reach[kHead] = {-20, 0, 0};
        for (const char* s : {"L", "R"}) {
            reach[std::string("Leg") + s] = {-38, 0, 0};
            reach[std::string("Leg") + s + "/Shin" + s] = {60, 0, 0};
        }
        FlatFeet(reach);
        reach[kArmR] = {-55, 0, 6};
        reach[kForeR] = {-5, 0, 0};
        reach[kHandR] = {-20, 0, 0};
        reach[kArmL] = {-10, 0, -20};
        reach[kForeL] = {-40, 0, 0};
        Pose hold = Stand();
        hold[kArmR] = {-25, 0, 10};
        hold[kForeR] = {-100, -20, 0};
        hold[kHead] = {10, -10, 0};
        clips.push_back({"Pick", 1.3f, false, 0, 0,
                         Sequence({{0.0f, stand}, {0.45f, reach}, {0.6f, reach}, {1.05f, hold}, {1.3f, hold}})});
    }
    clips.push_back({"Clean", 1.6f, true, 0, 0, [=](float t) {
        // Wiping a table in circles with the right hand, the left hand leaning on it.
        Pose p = Stand();
        const float a = 2 * kPi * t / 1.6f;
        p["Torso"] = {28, 6 * std::sin(a), 0};
        p[kHead] = {-12, 10 * std::sin(a), 0};
        p["LegL/ShinL"] = {12, 0, 0};
        p["LegR/ShinR"] = {12, 0, 0};
        p["LegL"] = {-8, 0, -3};
        p["LegR"] = {-8, 0, 3};
        FlatFeet(p);
        p[kArmR] = {-62 + 12 * std::cos(a), 0, 14 + 16 * std::sin(a)};
        p[kForeR] = {-30 - 12 * std::cos(a), 0, 0};
        p[kHandR] = {-20, 0, 0};
        p[kArmL] = {-50, 0, -18};
        p[kForeL] = {-25, 0, 0};
        p[kHandL] = {-30, 0, 0};
        return p;
    }});
    clips.push_back({"Wash", 1.2f, true, 0, 0, [=](float t) {
        // At a sink: forearms forward, hands rubbing against each other, a little sway.
        Pose p = Stand();
        const float a = 2 * kPi * t / 0.6f;
        p["Torso"] = {14, 0, 2 * Wave(t, 1.2f)};
        p[kHead] = {10, 0, 0};
        p[kArmL] = {-24 + 5 * std::sin(a), 0, -4};
        p[kArmR] = {-24 - 5 * std::sin(a), 0, 4};
        p[kForeL] = {-62, 28 + 10 * std::sin(a), 0};
        p[kForeR] = {-62, -28 + 10 * std::sin(a), 0};
        p[kHandL] = {0, 0, 20};
        p[kHandR] = {0, 0, -20};
        return p;
    }});

    // Conversation and celebration gestures, played by name from the talks and the finish lines.
    clips.push_back({"Talk", 2.0f, true, 0, 0, [=](float t) {
        // Explaining: the right hand opens and closes in front of the chest, the head nods along.
        Pose p = Stand();
        const float a = 2 * kPi * t / 2.0f;
        p[kHead] = {4 + 5 * std::sin(2 * a), 8 * std::sin(a), 0};
        p["Torso"] = {2, 4 * std::sin(a), 0};
        p[kArmR] = {-28 - 8 * std::sin(a), 0, 12};
        p[kForeR] = {-62 + 18 * std::sin(2 * a), -25, 0};
        p[kHandR] = {0, 0, -15 + 10 * std::sin(2 * a)};
        p[kArmL] = {-8, 0, -10};
        p[kForeL] = {-20 - 10 * Pos(std::sin(a + 1)), 0, 0};
        return p;
    }});
    clips.push_back({"Wave", 1.2f, true, 0, 0, [=](float t) {
        // Hello: the right arm up at the side, the forearm swinging, the head tilted towards it.
        Pose p = Stand();
        const float a = 2 * kPi * t / 0.6f;
        p[kArmR] = {-10, 0, 140};
        p[kForeR] = {0, 0, 28 * std::sin(a)};
        p[kHandR] = {0, 0, 12 * std::sin(a)};
        p[kHead] = {0, 0, 8};
        p[kArmL] = {-4, 0, -6};
        return p;
    }});
    {
        Pose stand = Stand();
        Pose down = Stand();
        down[kHead] = {18, 0, 0};
        down["Torso"] = {4, 0, 0};
        clips.push_back({"Nod", 1.0f, false, 0, 0,
                         Sequence({{0.0f, stand}, {0.2f, down}, {0.4f, stand}, {0.6f, down}, {1.0f, stand}})});
        // Waking up: both arms stretched over the head, then a yawn with the head back.
        Pose up = Stand();
        up[kArmL] = {-170, 0, -20};
        up[kArmR] = {-170, 0, 20};
        up[kForeL] = {-10, 0, 0};
        up[kForeR] = {-10, 0, 0};
        up[kHead] = {-20, 0, 0};
        up["Torso"] = {-6, 0, 0};
        clips.push_back({"Stretch", 2.2f, false, 0, 0,
                         Sequence({{0.0f, stand}, {0.7f, up}, {1.5f, up}, {2.2f, stand}})});
    }
    clips.push_back({"Cheer", 1.0f, true, 0, 0, [=](float t) {
        // Both fists up, pumping on the beat.
        Pose p = Stand();
        const float beat = Pos(std::cos(2 * kPi * t / 0.5f));
        p[kArmL] = {0, 0, -150 + 15 * beat};
        p[kArmR] = {0, 0, 150 - 15 * beat};
        p[kForeL] = {0, 0, -35 * beat};
        p[kForeR] = {0, 0, 35 * beat};
        p[kHead] = {-10, 0, 0};
        return p;
    }});

    // Dances: each a loop of whole beats at about 120 a minute (0.5 s a beat).
    clips.push_back({"Dance1", 2.0f, true, 0, 0, [=](float t) {
        // Bounce on the beat, pointing up with one hand then the other.
        Pose p = Stand();
        const float beat = Pos(std::cos(2 * kPi * t / 0.5f));
        const float side = Wave(t, 2.0f);  // +1: the right hand up
        for (const char* s : {"L", "R"}) {
            p[std::string("Leg") + s] = {-18 * (1 - beat), 0, s[0] == 'L' ? -6.0f : 6.0f};
            p[std::string("Leg") + s + "/Shin" + s] = {34 * (1 - beat), 0, 0};
        }
        FlatFeet(p);
        p[kArmR] = {-90 - 60 * Pos(side), 0, 30 - 20 * Pos(side)};
        p[kForeR] = {-50 * Pos(-side), 0, 0};
        p[kArmL] = {-90 - 60 * Pos(-side), 0, -30 + 20 * Pos(-side)};
        p[kForeL] = {-50 * Pos(side), 0, 0};
        p["Torso"] = {0, 10 * side, -5 * side};
        p[kHead] = {-6 * beat, 0, 8 * side};
        return p;
    }});
    clips.push_back({"Dance2", 2.0f, true, 0, 0, [=](float t) {
        // Both arms up, waving side to side over the head, the hips swaying.
        Pose p = Stand();
        const float w = std::sin(2 * kPi * t / 2.0f);
        const float beat = Pos(std::cos(2 * kPi * t / 0.5f));
        p[kArmL] = {0, 0, -150 + 15 * w};
        p[kArmR] = {0, 0, 150 + 15 * w};
        p[kForeL] = {0, 0, 20 * w};
        p[kForeR] = {0, 0, 20 * w};
        p["Torso"] = {0, 0, 10 * w};
        p[kHead] = {0, 0, -6 * w};
        p["LegL"] = {-12 * (1 - beat), 0, -4 + 4 * w};
        p["LegR"] = {-12 * (1 - beat), 0, 4 + 4 * w};
        p["LegL/ShinL"] = {22 * (1 - beat), 0, 0};
        p["LegR/ShinR"] = {22 * (1 - beat), 0, 0};
        FlatFeet(p);
        return p;
    }});
    clips.push_back({"Dance3", 2.0f, true, 0, 0, [=](float t) {
        // Stiff robot moves: elbows square, forearms ticking up and down, the head turning.
        Pose p = Stand();
        const int beat = static_cast<int>(t / 0.5f) % 4;
        const float u = Smooth(0, 0.15f, std::fmod(t, 0.5f));
        const float ups[4][2] = {{1, 0}, {0, 1}, {1, 0}, {0, 1}};
        const float prev[4][2] = {{0, 1}, {1, 0}, {0, 1}, {1, 0}};
        const float l = prev[beat][0] + (ups[beat][0] - prev[beat][0]) * u;
        const float r = prev[beat][1] + (ups[beat][1] - prev[beat][1]) * u;
        const float turns[4] = {30, 0, -30, 0};
        const float head = turns[(beat + 3) % 4] + (turns[beat] - turns[(beat + 3) % 4]) * u;
        p[kArmL] = {-10, 0, -35};
        p[kArmR] = {-10, 0, 35};
        p[kForeL] = {-20 - 80 * l, 0, 0};
        p[kForeR] = {-20 - 80 * r, 0, 0};
        p[kHead] = {0, head, 0};
        p["Torso"] = {0, head * 0.3f, 0};
        p["LegL"] = {-6 * l, 0, -5};
        p["LegR"] = {-6 * r, 0, 5};
        p["LegL/ShinL"] = {12 * l, 0, 0};
        p["LegR/ShinR"] = {12 * r, 0, 0};
        FlatFeet(p);
        return p;
    }});
    clips.push_back({"Dance4", 1.0f, true, 0, 0, [=](float t) {
        // The twist: knees bent, shoulders and hips turning against each other.
        Pose p = Stand();
        const float w = std::sin(2 * kPi * t / 1.0f);
        for (const char* s : {"L", "R"}) {
            p[std::string("Leg") + s] = {-30, 22 * w, s[0] == 'L' ? -8.0f : 8.0f};
            p[std::string("Leg") + s + "/Shin" + s] = {55, 0, 0};
        }
        FlatFeet(p);
        p["Torso"] = {12, -30 * w, 0};
        p[kHead] = {-10, 20 * w, 0};
        p[kArmL] = {-30, 0, -40};
        p[kArmR] = {-30, 0, 40};
        p[kForeL] = {-70, 0, 0};
        p[kForeR] = {-70, 0, 0};
        return p;
    }});
    clips.push_back({"Dance5", 1.0f, true, 0, 0, [=](float t) {
        // Jumping jacks: a hop on every half, arms and legs out, then back together.
        Pose p = Stand();
        const float out = 0.5f - 0.5f * std::cos(2 * kPi * t / 1.0f);
        p.lift = 0.09f * std::fabs(std::sin(2 * kPi * t / 1.0f));
        p["LegL"] = {0, 0, -14 * out};
        p["LegR"] = {0, 0, 14 * out};
        p["LegL/ShinL/FootL"] = {0, 0, 14 * out};
        p["LegR/ShinR/FootR"] = {0, 0, -14 * out};
        p[kArmL] = {0, 0, -7 - 150 * out};
        p[kArmR] = {0, 0, 7 + 150 * out};
        p[kHead] = {-6 * out, 0, 0};
        return p;
    }});
    return clips;
}

// ---------------------------------------------------------------------------------------------
// Prefab writing

struct Part {
    Part(std::string n, std::string m, std::string c, V3 p, V3 s, V3 r = {})
        : name(std::move(n)), mesh(std::move(m)), color(std::move(c)), pos(p), scale(s), rot(r) {}
    std::string name, mesh, color;
    V3 pos, scale, rot;
    std::string dressing;  // extra MeshRenderer fields that follow the outfit texture, already formatted
};

struct Node {
    explicit Node(std::string n, V3 p = {}, V3 r = {}) : name(std::move(n)), pos(p), rot(r) {}
    std::string name;
    V3 pos, rot, scale{1, 1, 1};
    std::vector<Part> parts;
    std::vector<Node> children;
    std::string components;  // extra component JSON, already formatted
    Node* Child(const std::string& n) {
        for (Node& c : children)
            if (c.name == n) return &c;
        return nullptr;
    }
};

void Emit(std::ostringstream& out, const Node& n, int depth) {
    const std::string in(static_cast<size_t>(depth) * 2, ' ');
    out << in << "{\"name\": \"" << n.name << "\", \"position\": " << Vec(n.pos);
    if (n.rot.x != 0 || n.rot.y != 0 || n.rot.z != 0) out << ", \"rotation\": " << Vec(n.rot);
    if (n.scale.x != 1 || n.scale.y != 1 || n.scale.z != 1) out << ", \"scale\": " << Vec(n.scale);
    if (!n.components.empty()) out << ",\n" << in << " \"components\": [" << n.components << "]";
    out << ",\n" << in << " \"children\": [\n";
    bool first = true;
    for (const Part& p : n.parts) {
        out << (first ? "" : ",\n") << in << "   {\"name\": \"" << p.name << "\", \"position\": " << Vec(p.pos);
        if (p.rot.x != 0 || p.rot.y != 0 || p.rot.z != 0) out << ", \"rotation\": " << Vec(p.rot);
        out << ", \"scale\": " << Vec(p.scale) << ", \"components\": [{\"type\": \"MeshRenderer\", \"mesh\": \"" << p.mesh
            << "\", \"material\": {\"color\": \"" << p.color << "\"}" << p.dressing << "}]}";
        first = false;
    }
    for (const Node& c : n.children) {
        out << (first ? "" : ",\n");
        Emit(out, c, depth + 2);
        first = false;
    }
    out << "\n" << in << " ]}";
}

std::string PrefabJson(const Node& root, const std::string& comment) {
    std::ostringstream out;
    out << comment << "{\"object\":\n";
    Emit(out, root, 1);
    out << "\n}\n";
    return out.str();
}

struct Human {
    Human(std::string f, std::string n, std::string c) : file(std::move(f)), name(std::move(n)), comment(std::move(c)) {}
    std::string file, name, comment;
    float scale = 1;          // height: the rig is about 1.8 units tall at 1
    std::string skin, hair, shirt, trousers, shoes, sleeves;  // sleeves: forearm colour
    float torso = 0.52f;      // hip joint to shoulders
    float shoulder = 0.2f;    // shoulder joint from the middle
    float chestW = 0.38f, chestD = 0.22f, hipW = 0.32f;
    float head = 0.12f;       // head radius
    float upperArm = 0.3f, forearm = 0.27f, arm = 0.09f, legW = 0.14f;
    enum Hair { Short, Long, Ponytail, Bun, Pigtails, Cropped } hairStyle = Short;
    enum Lower { Trousers, Shorts, Skirt } lower = Trousers;
    std::string skirt;        // skirt colour (a dress when it matches the shirt)
    std::string extra;        // "tie:#...", "glasses", "collar:#...", "cap:#..."
    bool outfits = false;     // the clothed parts take the Chest's texture (a player's outfit atlas)
};

// Points every clothed part under `n` at the Chest's texture and at its region of the atlas
// (tools/OutfitAtlas.h); the Chest follows itself, so it too shows the texture's own colours.
void Dress(Node& n) {
    for (Part& p : n.parts) {
        outfit::Region region;
        if (!outfit::RegionOf(p.name, region)) continue;
        const outfit::Rect r = outfit::Sampled(region);
        const float px = 1.0f / static_cast<float>(outfit::kAtlasPixels);
        p.dressing = ", \"textureFrom\": \"Torso/Chest\", \"textureRegion\": [" + Num(r.x * px) + ", " + Num(r.y * px) + ", " +
                     Num(r.w * px) + ", " + Num(r.h * px) + "]";
    }
    for (Node& c : n.children) Dress(c);
}

const char* kEye = "#2b2522";

Node BuildHuman(const Human& h) {
    Node root{h.name};
    root.scale = {h.scale, h.scale, h.scale};
    root.components = "{\"type\": \"Animator\", \"controller\": \"anim/human.controller.json\"}";

    Node torso{"Torso", {0, kHipY, 0}};
    torso.parts.push_back({"Pelvis", "RoundedBox", h.lower == Human::Skirt ? h.skirt : h.trousers, {0, 0.04f, 0}, {h.hipW, 0.2f, h.chestD * 0.95f}});
    torso.parts.push_back({"Chest", "RoundedBox", h.shirt, {0, h.torso * 0.56f, 0.0f}, {h.chestW, h.torso * 0.78f, h.chestD}});
    torso.parts.push_back({"Neck", "Cylinder", h.skin, {0, h.torso + 0.02f, 0}, {h.head * 0.62f, 0.05f, h.head * 0.62f}});
    if (h.lower == Human::Skirt)
        torso.parts.push_back({"Skirt", "Cylinder", h.skirt, {0, -0.1f, 0}, {h.hipW * 1.25f, 0.14f, h.chestD * 1.35f}});
    if (h.extra.rfind("tie:", 0) == 0)
        torso.parts.push_back({"Tie", "Box", h.extra.substr(4), {0, h.torso * 0.62f, h.chestD * 0.5f}, {0.05f, h.torso * 0.5f, 0.02f}});
    if (h.extra.rfind("collar:", 0) == 0)
        torso.parts.push_back({"Collar", "RoundedBox", h.extra.substr(7), {0, h.torso * 0.93f, 0.01f}, {h.chestW * 0.62f, 0.06f, h.chestD * 1.06f}});

    const float r = h.head;
    Node head{"Head", {0, h.torso + 0.05f, 0}};
    head.parts.push_back({"Face", "Sphere", h.skin, {0, r * 1.05f, 0}, {2 * r, 2.1f * r, 2 * r}});
    head.parts.push_back({"EyeL", "Sphere", kEye, {-0.36f * r, r * 1.12f, 0.88f * r}, {0.2f * r, 0.24f * r, 0.14f * r}});
    head.parts.push_back({"EyeR", "Sphere", kEye, {0.36f * r, r * 1.12f, 0.88f * r}, {0.2f * r, 0.24f * r, 0.14f * r}});
    head.parts.push_back({"Nose", "Sphere", h.skin, {0, r * 0.9f, 0.98f * r}, {0.2f * r, 0.22f * r, 0.2f * r}});
    head.parts.push_back({"Mouth", "Box", "#b8554f", {0, r * 0.58f, 0.9f * r}, {0.34f * r, 0.06f * r, 0.06f * r}});
    const float hairTop = h.hairStyle == Human::Cropped ? 1.0f : 1.08f;
    head.parts.push_back({"Hair", "Sphere", h.hair, {0, r * 1.32f, -0.14f * r}, {2.12f * r * hairTop, 1.72f * r, 2.1f * r}});
    switch (h.hairStyle) {
        case Human::Long:
            head.parts.push_back({"HairBack", "RoundedBox", h.hair, {0, r * 0.45f, -0.55f * r}, {2.05f * r, 2.3f * r, 1.0f * r}});
            break;
        case Human::Ponytail:
            head.parts.push_back({"Ponytail", "Capsule", h.hair, {0, r * 0.9f, -1.25f * r}, {0.5f * r, 0.75f * r, 0.5f * r}, {-25, 0, 0}});
            head.parts.push_back({"Bobble", "Sphere", "#e04f7a", {0, r * 1.5f, -1.05f * r}, {0.35f * r, 0.35f * r, 0.35f * r}});
            break;
        case Human::Bun:
            head.parts.push_back({"Bun", "Sphere", h.hair, {0, r * 2.0f, -0.6f * r}, {0.95f * r, 0.9f * r, 0.95f * r}});
            break;
        case Human::Pigtails:
            head.parts.push_back({"PigtailL", "Capsule", h.hair, {-1.08f * r, r * 0.8f, -0.3f * r}, {0.42f * r, 0.65f * r, 0.42f * r}, {0, 0, -15}});
            head.parts.push_back({"PigtailR", "Capsule", h.hair, {1.08f * r, r * 0.8f, -0.3f * r}, {0.42f * r, 0.65f * r, 0.42f * r}, {0, 0, 15}});
            break;
        default: break;
    }
    if (h.extra == "glasses") {
        for (float s : {-1.0f, 1.0f})
            head.parts.push_back({s < 0 ? "LensL" : "LensR", "Cylinder", "#3a3f4a", {s * 0.36f * r, r * 1.12f, 0.95f * r},
                                  {0.42f * r, 0.03f * r, 0.42f * r}, {90, 0, 0}});
        head.parts.push_back({"Bridge", "Box", "#3a3f4a", {0, r * 1.14f, 1.0f * r}, {0.36f * r, 0.06f * r, 0.06f * r}});
    }
    if (h.extra.rfind("cap:", 0) == 0) {
        head.parts.push_back({"Cap", "Sphere", h.extra.substr(4), {0, r * 1.45f, -0.05f * r}, {2.2f * r, 1.5f * r, 2.2f * r}});
        head.parts.push_back({"Peak", "Box", h.extra.substr(4), {0, r * 1.55f, 1.05f * r}, {1.5f * r, 0.1f * r, 0.9f * r}});
    }
    torso.children.push_back(head);

    for (const char* side : {"L", "R"}) {
        const float sx = side[0] == 'L' ? -1.0f : 1.0f;
        Node arm{std::string("Arm") + side, {sx * h.shoulder, h.torso - 0.05f, 0}};
        arm.parts.push_back({std::string("Shoulder") + side, "Sphere", h.shirt, {0, -0.005f, 0}, {h.arm * 1.15f, h.arm * 1.15f, h.arm * 1.15f}});
        arm.parts.push_back({std::string("UpperArm") + side, "Capsule", h.shirt, {0, -h.upperArm * 0.5f, 0}, {h.arm, h.upperArm * 0.58f, h.arm}});
        Node fore{std::string("Forearm") + side, {0, -h.upperArm, 0}};
        fore.parts.push_back({std::string("Lower") + side, "Capsule", h.sleeves, {0, -h.forearm * 0.5f, 0}, {h.arm * 0.88f, h.forearm * 0.56f, h.arm * 0.88f}});
        Node hand{std::string("Hand") + side, {0, -h.forearm, 0}};
        hand.parts.push_back({std::string("Palm") + side, "Sphere", h.skin, {0, -0.045f, 0.005f}, {h.arm * 0.95f, h.arm * 1.25f, h.arm * 0.8f}});
        fore.children.push_back(hand);
        arm.children.push_back(fore);
        torso.children.push_back(arm);
    }
    root.children.push_back(torso);

    for (const char* side : {"L", "R"}) {
        const float sx = side[0] == 'L' ? -1.0f : 1.0f;
        const bool bareShin = h.lower != Human::Trousers;
        Node leg{std::string("Leg") + side, {sx * kHipX, kHipY, 0}};
        const std::string thighColour = h.lower == Human::Skirt ? h.skin : h.trousers;
        leg.parts.push_back({std::string("Thigh") + side, "Capsule", thighColour, {0, -kThigh * 0.5f, 0}, {h.legW, kThigh * 0.6f, h.legW}});
        Node shin{std::string("Shin") + side, {0, -kThigh, 0}};
        shin.parts.push_back({std::string("Calf") + side, "Capsule", bareShin ? h.skin : h.trousers, {0, -kShin * 0.5f, 0},
                              {h.legW * 0.85f, kShin * 0.58f, h.legW * 0.85f}});
        if (bareShin)  // socks
            shin.parts.push_back({std::string("Sock") + side, "Cylinder", "#f4f1ea", {0, -kShin + 0.05f, 0}, {h.legW * 0.8f, 0.05f, h.legW * 0.8f}});
        Node foot{std::string("Foot") + side, {0, -kShin, 0}};
        foot.parts.push_back({std::string("Shoe") + side, "RoundedBox", h.shoes, {0, -kAnkle * 0.5f, (kHeel + kToe) * 0.5f},
                              {h.legW * 0.85f, kAnkle, kToe - kHeel}});
        shin.children.push_back(foot);
        leg.children.push_back(shin);
        root.children.push_back(leg);
    }
    if (h.outfits) Dress(root);
    return root;
}

// ---------------------------------------------------------------------------------------------
// Pets: their own skeleton (Body on the hips, legs hanging from it), clips and controllers.

struct Pet {
    Pet(std::string f, std::string n, std::string k, std::string fu, std::string be, std::string no, std::string ey)
        : file(std::move(f)), name(std::move(n)), kind(std::move(k)), fur(std::move(fu)), belly(std::move(be)),
          nose(std::move(no)), eye(std::move(ey)) {}
    std::string file, name, kind;  // kind: "dog" or "cat"
    std::string fur, belly, nose, eye;
    float hip = 0.42f;             // hip height: the body's pivot, over the back legs
    float length = 0.55f;          // back hips to shoulders
    float girth = 0.28f;
    float leg = 0.36f;             // hip to the floor
    float headSize = 0.26f;
    float tailLength = 0.3f;
};

const std::vector<std::string> kPetJoints = {"Body", "Body/Head", "Body/Tail", "Body/LegFL", "Body/LegFR",
                                             "Body/LegBL", "Body/LegBR", "Body/LegFL/PawFL", "Body/LegFR/PawFR",
                                             "Body/LegBL/PawBL", "Body/LegBR/PawBR",
                                             // the paw pads: kept level with the floor by every clip
                                             "Body/LegFL/PawFL/FootFL", "Body/LegFR/PawFR/FootFR",
                                             "Body/LegBL/PawBL/FootBL", "Body/LegBR/PawBR/FootBR"};

Node BuildPet(const Pet& p) {
    Node root{p.name};
    root.components = "{\"type\": \"Animator\", \"controller\": \"anim/" + p.kind + ".controller.json\"}";
    Node body{"Body", {0, p.hip, -p.length * 0.5f}};
    if (p.kind == "dog") {
        body.parts.push_back({"Trunk", "RoundedBox", p.fur, {0, 0.03f, p.length * 0.5f}, {p.girth, p.girth, p.length + p.girth * 0.6f}});
        body.parts.push_back({"Belly", "RoundedBox", p.belly, {0, -0.02f, p.length * 0.5f}, {p.girth * 0.8f, p.girth * 0.9f, p.length * 0.8f}});
    } else {
        // A cat is all curves: capsules lying along the body.
        body.parts.push_back({"Trunk", "Capsule", p.fur, {0, 0.03f, p.length * 0.5f}, {p.girth, (p.length + p.girth) * 0.5f, p.girth}, {90, 0, 0}});
        body.parts.push_back({"Belly", "Capsule", p.belly, {0, -0.005f, p.length * 0.5f}, {p.girth * 0.8f, p.length * 0.42f, p.girth * 0.85f}, {90, 0, 0}});
    }
    const float hs = p.headSize;
    Node head{"Head", {0, p.girth * 0.45f, p.length + 0.02f}};
    if (p.kind == "dog") {
        head.parts.push_back({"Skull", "RoundedBox", p.fur, {0, hs * 0.35f, hs * 0.2f}, {hs, hs * 0.95f, hs}});
        head.parts.push_back({"Snout", "RoundedBox", p.belly, {0, hs * 0.18f, hs * 0.75f}, {hs * 0.55f, hs * 0.45f, hs * 0.55f}});
        head.parts.push_back({"Nose", "Sphere", p.nose, {0, hs * 0.35f, hs * 1.02f}, {hs * 0.22f, hs * 0.18f, hs * 0.16f}});
        head.parts.push_back({"EarL", "RoundedBox", p.eye == "#2b2522" ? "#6b4426" : p.nose, {-hs * 0.52f, hs * 0.45f, hs * 0.1f}, {hs * 0.14f, hs * 0.7f, hs * 0.4f}, {0, 0, 12}});
        head.parts.push_back({"EarR", "RoundedBox", p.eye == "#2b2522" ? "#6b4426" : p.nose, {hs * 0.52f, hs * 0.45f, hs * 0.1f}, {hs * 0.14f, hs * 0.7f, hs * 0.4f}, {0, 0, -12}});
    } else {
        head.parts.push_back({"Skull", "Sphere", p.fur, {0, hs * 0.4f, hs * 0.25f}, {hs * 1.1f, hs, hs}});
        head.parts.push_back({"Muzzle", "Sphere", p.belly, {0, hs * 0.22f, hs * 0.66f}, {hs * 0.5f, hs * 0.36f, hs * 0.32f}});
        head.parts.push_back({"Nose", "Sphere", p.nose, {0, hs * 0.33f, hs * 0.8f}, {hs * 0.14f, hs * 0.1f, hs * 0.1f}});
        head.parts.push_back({"EarL", "Box", p.fur, {-hs * 0.3f, hs * 0.9f, hs * 0.2f}, {hs * 0.28f, hs * 0.34f, hs * 0.1f}, {0, 0, 20}});
        head.parts.push_back({"EarR", "Box", p.fur, {hs * 0.3f, hs * 0.9f, hs * 0.2f}, {hs * 0.28f, hs * 0.34f, hs * 0.1f}, {0, 0, -20}});
    }
    const float eyeZ = p.kind == "dog" ? hs * 0.7f : hs * 0.7f;
    head.parts.push_back({"EyeL", "Sphere", p.eye, {-hs * 0.24f, hs * 0.52f, eyeZ}, {hs * 0.14f, hs * 0.16f, hs * 0.1f}});
    head.parts.push_back({"EyeR", "Sphere", p.eye, {hs * 0.24f, hs * 0.52f, eyeZ}, {hs * 0.14f, hs * 0.16f, hs * 0.1f}});
    body.children.push_back(head);
    Node tail{"Tail", {0, p.girth * 0.3f, -p.girth * 0.2f}, p.kind == "dog" ? V3{30, 0, 0} : V3{70, 0, 0}};
    // The tail part hangs off its joint pointing back (-Z) and a little up.
    tail.parts.push_back({"Brush", "Capsule", p.fur, {0, 0, -p.tailLength * 0.5f}, {p.girth * 0.22f, p.tailLength * 0.5f, p.girth * 0.22f}, {90, 0, 0}});
    body.children.push_back(tail);
    const float upper = (p.leg - 0.03f) * 0.55f, lower = p.leg - 0.03f - upper;
    for (const char* id : {"FL", "FR", "BL", "BR"}) {
        const float sx = id[1] == 'L' ? -1.0f : 1.0f;
        const float z = id[0] == 'F' ? p.length : 0.02f;
        Node leg{std::string("Leg") + id, {sx * p.girth * 0.3f, 0, z}};
        leg.parts.push_back({std::string("Upper") + id, "Capsule", p.fur, {0, -upper * 0.5f, 0}, {p.girth * 0.34f, upper * 0.62f, p.girth * 0.34f}});
        Node paw{std::string("Paw") + id, {0, -upper, 0}};
        paw.parts.push_back({std::string("Lower") + id, "Capsule", p.fur, {0, -lower * 0.5f, 0}, {p.girth * 0.27f, lower * 0.6f, p.girth * 0.27f}});
        paw.parts.push_back({std::string("Foot") + id, "RoundedBox", p.belly, {0, -lower, 0}, {p.girth * 0.3f, 0.06f, p.girth * 0.4f}});
        leg.children.push_back(paw);
        body.children.push_back(leg);
    }
    root.children.push_back(body);
    return root;
}

using PetPose = std::map<std::string, V3>;
struct PetClip {
    std::string name;
    float length;
    bool loop;
    float rootMotion;
    std::function<void(float t, PetPose& rot, V3& bodyPos)> pose;
};

std::string PetClipJson(const Pet& pet, const PetClip& c, const std::string& comment) {
    const int n = std::max(4, static_cast<int>(std::lround(c.length * 24)));
    std::map<std::string, std::vector<std::pair<float, V3>>> rot;
    std::vector<std::pair<float, V3>> body;
    for (int i = 0; i <= n; ++i) {
        const float t = c.length * static_cast<float>(i) / static_cast<float>(n);
        PetPose p;
        V3 pos{0, pet.hip, -pet.length * 0.5f};
        c.pose(c.loop && i == n ? 0.0f : t, p, pos);
        for (const char* id : {"FL", "FR", "BL", "BR"}) {
            const std::string leg = std::string("Body/Leg") + id, paw = leg + "/Paw" + id;
            p[paw + "/Foot" + id] = {-(p["Body"].x + p[leg].x + p[paw].x), 0, 0};
        }
        for (const std::string& j : kPetJoints) rot[j].push_back({t, p.count(j) ? p[j] : V3{}});
        body.push_back({t, pos});
    }
    std::string s = "// " + comment + "\n{\n  \"name\": \"" + c.name + "\", \"loop\": " + (c.loop ? "true" : "false") +
                    ", \"length\": " + Num(c.length) + (c.rootMotion != 0 ? ", \"rootMotion\": true" : "") + ",\n  \"curves\": [\n";
    std::vector<std::string> curves;
    if (c.rootMotion != 0) curves.push_back(Curve("", "position", {{0.0f, V3{}}, {c.length, V3{0, 0, c.rootMotion}}}));
    curves.push_back(Curve("Body", "position", body));
    for (const std::string& j : kPetJoints) curves.push_back(Curve(j, "rotation", rot[j]));
    for (size_t i = 0; i < curves.size(); ++i) s += curves[i] + (i + 1 < curves.size() ? ",\n" : "\n");
    return s + "  ]\n}\n";
}

std::vector<PetClip> PetClips(const Pet& pet) {
    const bool dog = pet.kind == "dog";
    const float tailRest = dog ? 30.0f : 70.0f;  // up and back; the cat carries its tail high
    std::vector<PetClip> clips;
    clips.push_back({"Idle", 2.0f, true, 0, [=](float t, PetPose& p, V3& body) {
        const float a = 2 * kPi * t / 2.0f;
        body.y += 0.006f * std::sin(a);
        p["Body/Head"] = {4 * std::sin(a), 14 * std::sin(a * 0.5f), 0};
        p["Body/Tail"] = {tailRest, dog ? 25 * std::sin(4 * a) : 12 * std::sin(a), 0};
    }});
    // Walk: diagonal legs together; run: a bounding gait, front pair then back pair.
    auto gait = [=](float u, float swing, float bend, float rock, bool bound, PetPose& p, V3& body) {
        const float c = std::cos(2 * kPi * u), s = std::sin(2 * kPi * u);
        const float phase[4] = {1, -1, bound ? 1.0f : -1.0f, bound ? -1.0f : 1.0f};  // FL FR BL BR
        const char* ids[4] = {"FL", "FR", "BL", "BR"};
        for (int i = 0; i < 4; ++i) {
            const float sw = bound ? (i < 2 ? c : -c) : phase[i] * c;
            const float fold = bound ? (i < 2 ? Pos(s) : Pos(-s)) : Pos(phase[i] * s);
            p[std::string("Body/Leg") + ids[i]] = {swing * sw, 0, 0};
            // Front paws fold back at the wrist, hind ones forward at the hock.
            p[std::string("Body/Leg") + ids[i] + "/Paw" + ids[i]] = {(i < 2 ? 1.0f : -1.0f) * bend * fold, 0, 0};
        }
        p["Body"] = {rock * (bound ? c : 0.0f), 0, 0};
        body.y += bound ? 0.03f * Pos(std::cos(4 * kPi * u)) : 0.008f * std::cos(4 * kPi * u);
        p["Body/Head"] = {-rock * (bound ? c : 0.0f) + 3 * std::cos(4 * kPi * u), 0, 0};
    };
    const float walkLen = dog ? 0.8f : 1.0f, runLen = dog ? 0.45f : 0.4f;
    // Walk: diagonal pairs planted together, each paw sliding back at the root's speed while down,
    // legs reaching their paws by IK (front knees fold back, hind hocks forward).
    // Lengths to the paw pad's centre, which sits half its 0.06 height above the floor.
    const float upper = (pet.leg - 0.03f) * 0.55f, lower = pet.leg - 0.03f - upper;
    const GaitSpec walk{dog ? 0.6f : 0.35f, 0.65f, 0.985f, dog ? 0.06f : 0.04f, 0, 0, 0};
    clips.push_back({"walk", walkLen, true, walk.stride, [=](float t, PetPose& p, V3& body) {
        const float u = t / walkLen;
        const char* ids[4] = {"FL", "FR", "BL", "BR"};
        const float phase[4] = {0, 0.5f, 0.5f, 0};
        const float reach = (upper + lower) * walk.reach;
        float height = 1e9f;
        for (float ph : phase) {
            const FootPlan f = PlanFoot(walk, u + ph);
            if (f.down) height = std::min(height, std::sqrt(std::max(0.0f, reach * reach - f.z * f.z)));
        }
        body.y = height + 0.03f;
        for (int i = 0; i < 4; ++i) {
            const FootPlan f = PlanFoot(walk, u + phase[i]);
            float a = 0, b = 0;
            LegIk(f.z, -(height - f.lift), a, b, upper, lower, i >= 2);
            p[std::string("Body/Leg") + ids[i]] = {a, 0, 0};
            p[std::string("Body/Leg") + ids[i] + "/Paw" + ids[i]] = {b, 0, 0};
        }
        p["Body/Head"] = {3 * std::cos(4 * kPi * u), 0, 0};
        p["Body/Tail"] = {tailRest, dog ? 18 * std::sin(4 * kPi * u) : 8 * std::sin(2 * kPi * u), 0};
    }});
    clips.push_back({"run", runLen, true, dog ? 1.4f : 0.8f, [=](float t, PetPose& p, V3& body) {
        gait(t / runLen, 38, 60, 8, true, p, body);
        p["Body/Tail"] = {tailRest - 25, 0, 0};  // streaming out behind
    }});
    if (dog) {
        clips.push_back({"Sit", 0.7f, false, 0, [=](float t, PetPose& p, V3& body) {
            // Haunches down, chest up, front legs straight, tail sweeping the floor.
            const float u = Smooth(0, 0.7f, t);
            const float pitch = -30 * u;
            body.y = pet.hip - 0.25f * u;
            p["Body"] = {pitch, 0, 0};
            p["Body/LegFL"] = {-pitch, 0, 0};
            p["Body/LegFR"] = {-pitch, 0, 0};
            p["Body/LegBL"] = {-62 * u, 0, 0};
            p["Body/LegBR"] = {-62 * u, 0, 0};
            p["Body/LegBL/PawBL"] = {150 * u, 0, 0};
            p["Body/LegBR/PawBR"] = {150 * u, 0, 0};
            p["Body/Head"] = {-pitch * 0.8f, 0, 0};
            p["Body/Tail"] = {tailRest + (30 - tailRest) * u, 20 * std::sin(6 * kPi * t), 0};  // level with the floor
        }});
    }
    return clips;
}

std::string Controller(const std::string& comment, const std::string& folder, const std::vector<std::string>& states,
                       const std::vector<std::string>& extraTransitions, const std::map<std::string, bool>& loops) {
    std::string s = "// " + comment + "\n{\n  \"parameters\": {\"walk\": false, \"run\": false},\n  \"defaultState\": \"Idle\",\n  \"states\": {\n";
    for (size_t i = 0; i < states.size(); ++i) {
        s += "    \"" + states[i] + "\": {\"clip\": \"anim/" + folder + "/" + states[i] + ".clip.json\"";
        if (auto it = loops.find(states[i]); it != loops.end()) s += std::string(", \"loop\": ") + (it->second ? "true" : "false");
        s += "}" + std::string(i + 1 < states.size() ? "," : "") + "\n";
    }
    s += "  },\n  \"transitions\": [\n"
         "    {\"from\": \"Idle\", \"to\": \"walk\", \"when\": {\"walk\": true}, \"blend\": 0.2},\n"
         "    {\"from\": \"walk\", \"to\": \"Idle\", \"when\": {\"walk\": false}, \"blend\": 0.2},\n"
         "    {\"from\": \"walk\", \"to\": \"run\", \"when\": {\"run\": true}, \"blend\": 0.2},\n"
         "    {\"from\": \"run\", \"to\": \"walk\", \"when\": {\"run\": false, \"walk\": true}, \"blend\": 0.2},\n"
         "    {\"from\": \"run\", \"to\": \"Idle\", \"when\": {\"walk\": false}, \"blend\": 0.2}";
    for (const std::string& t : extraTransitions) s += ",\n    " + t;
    return s + "\n  ]\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 64;
    }
    const fs::path content = argv[1];
    const std::string generated = "Generated by tools/gen_rigs.cpp: edit the generator, not this file.";

    // Human clips and controller.
    std::vector<std::string> states;
    for (const ClipSpec& c : HumanClips()) {
        states.push_back(c.name);
        WriteFile(content / "anim/human" / (c.name + ".clip.json"),
                  HumanClipJson(c, "A human clip (" + c.name + "), keying the whole pose. " + generated));
    }
    std::vector<std::string> back;
    // One-shot actions hand back to standing when they end; Sit holds until StandUp is played.
    for (const char* s : {"StandUp", "Kick", "Pick", "JumpStart", "KeeperSave", "Nod", "Stretch"})
        back.push_back(std::string("{\"from\": \"") + s + "\", \"to\": \"Idle\", \"exitTime\": 1.0, \"blend\": 0.25}");
    // Looping gestures end too: a wave, a cheer or talking hands go on for a few rounds, then the
    // character stands again; walking off ends them at once (a goodbye wave must not stay up).
    for (const auto& [s, rounds] : {std::pair{"Wave", "2.5"}, {"Cheer", "3.0"}, {"Talk", "2.0"}}) {
        back.push_back(std::string("{\"from\": \"") + s + "\", \"to\": \"Idle\", \"exitTime\": " + rounds + ", \"blend\": 0.3}");
        back.push_back(std::string("{\"from\": \"") + s + "\", \"to\": \"walk\", \"when\": {\"walk\": true}, \"blend\": 0.2}");
    }
    WriteFile(content / "anim/human.controller.json",
              Controller("Every human character's state machine: locomotion on the walk and run booleans, the other "
                         "states played by name. " + generated,
                         "human", states, back, {}));
    // The player keeps its own controller (locomotion only) on the shared clips.
    WriteFile(content / "anim/player.controller.json",
              Controller("The player's locomotion: standing, walking and running, switched by the movement script's "
                         "booleans. " + generated,
                         "human", {"Idle", "walk", "run"}, {}, {}));

    const std::string naming =
        "// Joints (paths from the root; each joint is a bare transform, its parts are MeshRenderer children):\n"
        "//   Torso (on the hips), Torso/Head, Torso/ArmL, Torso/ArmL/ForearmL, Torso/ArmL/ForearmL/HandL,\n"
        "//   the same with R, LegL, LegL/ShinL, LegL/ShinL/FootL, the same with R.\n"
        "// Legs hang from the root beside the torso, so the torso can bend without the legs. The clips\n"
        "// (anim/human/) place the hips at 0.92 rig units and assume these leg lengths; the root's scale\n"
        "// sets the height. +Z is forward, +X the character's right.\n";
    std::vector<Human> humans;
    {
        Human f{"father", "Father", "The father: tall, broad shoulders, a blue shirt and a tie, dark trousers."};
        f.scale = 1.03f; f.skin = "#e8b894"; f.hair = "#4a3226"; f.shirt = "#4f7fc4"; f.trousers = "#3b4257";
        f.shoes = "#3a2a22"; f.sleeves = f.shirt; f.torso = 0.55f; f.shoulder = 0.215f; f.chestW = 0.42f; f.chestD = 0.24f;
        f.hipW = 0.33f; f.head = 0.12f; f.upperArm = 0.31f; f.forearm = 0.28f; f.arm = 0.1f; f.legW = 0.15f;
        f.hairStyle = Human::Cropped; f.extra = "tie:#b8433a";
        humans.push_back(f);
    }
    {
        Human m{"mother", "Mother", "The mother: slimmer, long hair, a coral top and a teal skirt."};
        m.scale = 0.97f; m.skin = "#f0c4a2"; m.hair = "#7a4a2a"; m.shirt = "#e87a6a"; m.trousers = "#2f6f73";
        m.skirt = "#2f8a8a"; m.shoes = "#7a3b32"; m.sleeves = m.skin; m.torso = 0.5f; m.shoulder = 0.18f; m.chestW = 0.34f;
        m.chestD = 0.21f; m.hipW = 0.32f; m.head = 0.115f; m.upperArm = 0.29f; m.forearm = 0.26f; m.arm = 0.085f;
        m.legW = 0.13f; m.hairStyle = Human::Long; m.lower = Human::Skirt;
        humans.push_back(m);
    }
    {
        Human s{"son", "Son", "The son: a boy, big head for his size, a red cap, green T-shirt and blue shorts."};
        s.scale = 0.66f; s.skin = "#f0c4a2"; s.hair = "#5a3a22"; s.shirt = "#5aaa5a"; s.trousers = "#3d6fb0";
        s.shoes = "#e8e4dc"; s.sleeves = s.skin; s.torso = 0.6f; s.shoulder = 0.2f; s.chestW = 0.38f; s.chestD = 0.25f;
        s.hipW = 0.34f; s.head = 0.185f; s.upperArm = 0.3f; s.forearm = 0.27f; s.arm = 0.11f; s.legW = 0.17f;
        s.lower = Human::Shorts; s.extra = "cap:#d9443a"; s.outfits = true;
        humans.push_back(s);
    }
    {
        Human d{"daughter", "Daughter", "The daughter: a girl with a ponytail in a yellow dress."};
        d.scale = 0.63f; d.skin = "#f3ccaa"; d.hair = "#8a5a2e"; d.shirt = "#f2c84b"; d.trousers = "#f2c84b";
        d.skirt = "#f2c84b"; d.shoes = "#d95a7a"; d.sleeves = d.skin; d.torso = 0.58f; d.shoulder = 0.19f; d.chestW = 0.36f;
        d.chestD = 0.24f; d.hipW = 0.33f; d.head = 0.19f; d.upperArm = 0.29f; d.forearm = 0.26f; d.arm = 0.105f;
        d.legW = 0.16f; d.hairStyle = Human::Ponytail; d.lower = Human::Skirt; d.outfits = true;
        humans.push_back(d);
    }
    for (int v = 0; v < 2; ++v) {
        // Two classmates cut alike, told apart by colour: a navy uniform with dark hair, a maroon one
        // with fair hair.
        Human c{v == 0 ? "classmate_a" : "classmate_b", v == 0 ? "ClassmateA" : "ClassmateB",
                v == 0 ? "A classmate: school uniform, navy top with a white collar, grey trousers, dark hair."
                       : "A classmate, second look: maroon top with a white collar, navy trousers, fair hair."};
        c.scale = 0.65f; c.skin = v == 0 ? "#c98e66" : "#f5d2b4"; c.hair = v == 0 ? "#2a1e18" : "#d8b25a";
        c.shirt = v == 0 ? "#2f3f6e" : "#8a2f3e"; c.trousers = v == 0 ? "#7d8088" : "#2f3f6e"; c.shoes = "#2a2522";
        c.sleeves = c.shirt; c.torso = 0.6f; c.shoulder = 0.2f; c.chestW = 0.38f; c.chestD = 0.25f; c.hipW = 0.34f;
        c.head = 0.182f; c.upperArm = 0.3f; c.forearm = 0.27f; c.arm = 0.11f; c.legW = 0.17f;
        c.hairStyle = Human::Short; c.extra = "collar:#f4f1ea";
        humans.push_back(c);
    }
    {
        Human t{"teacher", "Teacher", "The teacher: grey hair in a bun, glasses, a plum cardigan and a long grey skirt."};
        t.scale = 0.98f; t.skin = "#eec0a0"; t.hair = "#a8a4a0"; t.shirt = "#7a4a82"; t.trousers = "#5c5f66";
        t.skirt = "#5c5f66"; t.shoes = "#2a2522"; t.sleeves = t.shirt; t.torso = 0.53f; t.shoulder = 0.19f; t.chestW = 0.37f;
        t.chestD = 0.24f; t.hipW = 0.35f; t.head = 0.118f; t.upperArm = 0.3f; t.forearm = 0.27f; t.arm = 0.092f;
        t.legW = 0.14f; t.hairStyle = Human::Bun; t.lower = Human::Skirt; t.extra = "glasses";
        humans.push_back(t);
    }
    for (const Human& h : humans) {
        WriteFile(content / "prefabs/characters" / (h.file + ".json"),
                  PrefabJson(BuildHuman(h), "// " + h.comment + "\n// " + generated + "\n" + naming));
    }

    std::vector<Pet> pets;
    {
        Pet d{"dog", "Dog", "dog", "#c8925a", "#f0dcc0", "#2b2522", "#2b2522"};
        d.hip = 0.42f; d.length = 0.5f; d.girth = 0.28f; d.leg = 0.42f; d.headSize = 0.26f; d.tailLength = 0.3f;
        pets.push_back(d);
        Pet c{"cat", "Cat", "cat", "#8a8e96", "#e4e2de", "#d88a8a", "#4a7a3a"};
        c.hip = 0.25f; c.length = 0.34f; c.girth = 0.17f; c.leg = 0.25f; c.headSize = 0.19f; c.tailLength = 0.34f;
        pets.push_back(c);
    }
    for (const Pet& p : pets) {
        std::vector<std::string> names;
        for (const PetClip& c : PetClips(p)) {
            names.push_back(c.name);
            WriteFile(content / ("anim/" + p.kind) / (c.name + ".clip.json"),
                      PetClipJson(p, c, "The " + p.kind + "'s " + c.name + " clip. " + generated));
        }
        WriteFile(content / ("anim/" + p.kind + ".controller.json"),
                  Controller("The " + p.kind + "'s state machine: idle, walking and running on the walk and run booleans" +
                                 std::string(p.kind == "dog" ? ", sitting played by name. " : ". ") + generated,
                             p.kind, names, {}, {}));
        const std::string petNaming =
            "// Joints: Body (on the hips, over the hind legs), Body/Head, Body/Tail, Body/LegFL, Body/LegFR,\n"
            "//   Body/LegBL, Body/LegBR (front and back, left and right), each with a Paw joint below it.\n";
        WriteFile(content / "prefabs/characters" / (p.file + ".json"),
                  PrefabJson(BuildPet(p), "// The family " + p.kind + ". " + generated + "\n" + petNaming));
    }
    return 0;
}
