// Vector maths for the engine and gameplay code.
//
// World space is left-handed: X right, Y up, Z forward. Angles are degrees at every API. A positive
// rotation about an axis turns clockwise when looking along that axis (so a positive yaw about Up
// turns Forward towards Right). Euler angles are applied roll (Z) first, then pitch (X), then yaw (Y).
#pragma once

#include <cmath>
#include <limits>

namespace kd {

// Scalar helpers. Angle helpers work in degrees and never wrap their result unless stated.
struct Mathf {
    static constexpr float kPi = 3.14159265358979323846f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // `value` limited to [min, max]; when min > max the result is min.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    // `value` limited to [0, 1].
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // a + (b - a) * t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // a + (b - a) * t for any t (extrapolates outside [0, 1]).
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` sits between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a == b ? 0.0f : Clamp01((value - a) / (b - a));
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    // Steps `current` towards `target` by at most `maxDelta`, landing exactly on target.
    // A negative maxDelta moves away.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        float diff = target - current;
        return (diff <= maxDelta && -diff <= maxDelta) ? target : current + Sign(diff) * maxDelta;
    }
    // True when a and b differ by at most one part in a million of the larger magnitude, or by at
    // most 1e-6 near zero.
    static bool Approximately(float a, float b) {
        float scale = std::fmax(std::fabs(a), std::fabs(b));
        return std::fabs(a - b) <= std::fmax(1e-6f * scale, 1e-6f);
    }
    // `t` wrapped into [0, length); 0 when length <= 0.
    static float Repeat(float t, float length) {
        if (!(length > 0.0f)) return 0.0f;
        float r = t - std::floor(t / length) * length;
        return (r >= length || r < 0.0f) ? 0.0f : r;
    }
    // `t` bounced between 0 and length (0 at t = 0, length at t = length, 0 again at 2 * length).
    static float PingPong(float t, float length) {
        return length - std::fabs(Repeat(t, length * 2.0f) - length);
    }
    // Shortest signed turn from `current` to `target`, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }
    // Lerp along the shortest turn from a to b (t clamped). Not wrapped: 350 -> 10 at 0.5 gives 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // MoveTowards along the shortest turn; lands on current + DeltaAngle(current, target), which may
    // differ from `target` by a multiple of 360.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
    }
    // Critically damped spring towards `target` that reaches it in roughly `smoothTime` seconds.
    // `velocity` (units/s) is carried between calls; never overshoots the target; moves at most
    // `maxSpeed` * smoothTime ahead of current per call. deltaTime <= 0 returns current unchanged.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = kInfinity);
};

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;  // exact

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Magnitude(Vec2 v) { return std::sqrt(Dot(v, v)); }
    static constexpr float SqrMagnitude(Vec2 v) { return Dot(v, v); }
    // Unit vector in the direction of v; the zero vector stays zero.
    static Vec2 Normalized(Vec2 v) {
        float m = Magnitude(v);
        return m > 0.0f ? v / m : Zero();
    }
    static float Distance(Vec2 a, Vec2 b) { return Magnitude(b - a); }
    // t clamped to [0, 1].
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;  // exact

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Right, Up) == Forward, Cross(Up, Forward) == Right.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(Vec3 v) { return std::sqrt(Dot(v, v)); }
    static float Length(Vec3 v) { return Magnitude(v); }  // same as Magnitude
    static constexpr float SqrMagnitude(Vec3 v) { return Dot(v, v); }
    // Instance forms of the above, for call sites that read better as `v.Magnitude()`.
    float Magnitude() const { return Magnitude(*this); }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    Vec3 Normalized() const { return Normalized(*this); }
    // Unit vector in the direction of v; the zero vector stays zero.
    static Vec3 Normalized(Vec3 v) {
        float m = Magnitude(v);
        return m > 0.0f ? v / m : Zero();
    }
    static float Distance(Vec3 a, Vec3 b) { return Magnitude(b - a); }
    // t clamped to [0, 1].
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Steps towards target by at most maxDistanceDelta, landing exactly on it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
    // Unsigned angle between the two directions in degrees, [0, 180]; 0 if either is zero.
    static float Angle(Vec3 from, Vec3 to);
    // Angle(from, to) signed positive when the turn from -> to is clockwise looking along `axis`
    // (SignedAngle(Forward, Right, Up) == 90). Result in [-180, 180].
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    // v with its component along planeNormal removed (normal need not be unit); v if normal is zero.
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
    // Component-wise product.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Mathf::SmoothDamp for a point: the spring acts along the line to the target, and maxSpeed caps
    // the distance considered at maxSpeed * smoothTime.
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                           float maxSpeed = Mathf::kInfinity);
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vec4& operator+=(Vec4 o) { return *this = *this + o; }
    constexpr Vec4& operator-=(Vec4 o) { return *this = *this - o; }
    constexpr Vec4& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec4&) const = default;  // exact

    static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};
constexpr Vec4 operator*(float s, Vec4 v) { return v * s; }

// Linear RGBA, nominally 0..1 per channel (not clamped, so HDR values survive arithmetic).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Channel-wise product (tinting).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator-=(Color o) { return *this = *this - o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Color&) const = default;  // exact

    // t clamped to [0, 1]; alpha is blended too.
    static constexpr Color Lerp(Color a, Color b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
};
constexpr Color operator*(float s, Color c) { return c * s; }

// Rotation quaternion (x, y, z vector part, w scalar part). Default-constructed is the identity.
// Operations assume unit quaternions unless they say otherwise.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr bool operator==(const Quat&) const = default;  // exact, so q and -q differ here
    // a * b applies b first, then a.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v.
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Rotation of `degrees` about `axis` (any length); identity for a zero axis.
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation by z degrees about Z, then x about X, then y about Y (Euler(x, y, z) == Y * X * Z).
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles (pitch, yaw, roll) of q, each in [0, 360), such that Euler(result) is the same
    // rotation. Pitch comes out in [0, 90] or [270, 360); straight up or down (gimbal lock) puts all
    // of the turn about Y into yaw and returns roll 0.
    static Vec3 EulerAngles(Quat q);
    // Rotation that turns Forward into `forward` and keeps Up as close to `up` as possible.
    // Identity when forward is zero; when up is parallel to forward, the shortest turn from Forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    // Shortest rotation turning direction `from` into direction `to`; identity if either is zero.
    // Opposite directions turn 180 degrees about an arbitrary perpendicular axis.
    static Quat FromToRotation(Vec3 from, Vec3 to);
    // Inverse rotation; works for non-unit quaternions too (zero stays zero).
    static Quat Inverse(Quat q);
    Quat Inverse() const { return Inverse(*this); }
    Vec3 EulerAngles() const { return EulerAngles(*this); }
    // q scaled to unit length; identity for the zero quaternion.
    static Quat Normalized(Quat q);
    Quat Normalized() const { return Normalized(*this); }
    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Smallest angle in degrees, [0, 180], that turns rotation a into rotation b.
    static float Angle(Quat a, Quat b);
    // Constant-speed interpolation along the shortest arc, t clamped to [0, 1].
    static Quat Slerp(Quat a, Quat b, float t);
    // Normalised linear interpolation along the shortest arc, t clamped: cheaper than Slerp, but
    // not constant speed.
    static Quat Lerp(Quat a, Quat b, float t);
    // Turns `from` towards `to` by at most maxDegrees, landing exactly on `to`.
    // A negative maxDegrees turns away from `to`.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
};

// 4x4 matrix, column-major: element (row, col) is m[col * 4 + row], so m[12..14] is the translation.
// Matrices act on column vectors: (a * b) applies b first. Default-constructed is the identity.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr float& At(int row, int col) { return m[col * 4 + row]; }
    constexpr float At(int row, int col) const { return m[col * 4 + row]; }
    constexpr bool operator==(const Mat4&) const = default;  // exact

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    // Full transform of point p (w = 1) including the divide by the resulting w, so it also works
    // for projection matrices; affine matrices leave w at 1.
    Vec3 TransformPoint(Vec3 p) const;
    // Transform of a direction (w = 0): the upper 3x3 only, no translation.
    Vec3 TransformVector(Vec3 v) const;

    static constexpr Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotate(Quat q);
    // Translate(pos) * Rotate(rot) * Scale(scale): scales, then rotates, then moves.
    static Mat4 TRS(Vec3 pos, Quat rot, Vec3 scale);
    // General inverse; a singular matrix (determinant exactly 0) yields the all-zero matrix.
    static Mat4 Inverse(const Mat4& a);
    Mat4 Inverse() const { return Inverse(*this); }

    // Projections into OpenGL clip space, for a view space that looks down -Z with Y up and X right
    // (the space LookAt produces). After the divide by w, view z = -zNear maps to depth -1 and
    // z = -zFar to +1; x and y map to [-1, 1] across the view. fovYDeg is the full vertical angle,
    // aspect is width / height.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix for a camera at `eye` in the left-handed world looking at `target`. It is the
    // inverse of the camera's world transform (rotation LookRotation(target - eye, up), translation
    // eye) followed by a flip of Z, so the result is the right-handed view space the projections
    // expect: the camera sits at the origin, what it looks at lies along -Z at a distance, its
    // right is +X and its up is +Y. Target == eye looks along Forward.
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::Up());
};

}  // namespace kd
