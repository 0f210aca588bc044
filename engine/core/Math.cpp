#include "engine/core/Math.h"

#include <algorithm>

namespace kd {

namespace {

// Below this cos(pitch) the yaw and roll read back from a rotation are dominated by float noise
// (the error grows as noise / cos(pitch)); folding the turn into yaw is then more accurate.
constexpr double kGimbalCos = 2.5e-4;

float WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

// The spring step shared by the scalar and vector SmoothDamp: a Pade-style approximation of
// exp(-omega * dt) keeps it stable for large frame times without calling exp.
float SpringDecay(float smoothTime, float deltaTime, float& omega) {
    omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 0.0f;
    float decay = SpringDecay(smoothTime, deltaTime, omega);

    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float goal = current - change;  // target, pulled in when maxSpeed limits the step

    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;

    // A strong incoming velocity can carry the spring past the target; stop there instead.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    Vec3 diff = target - current;
    float dist = Magnitude(diff);
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + diff * (maxDistanceDelta / dist);
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors, where acos does not.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Mathf::kRad2Deg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    float sqr = SqrMagnitude(planeNormal);
    if (sqr == 0.0f) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vec3 Vec3::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 0.0f;
    float decay = SpringDecay(smoothTime, deltaTime, omega);

    Vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float changeLength = Magnitude(change);
    if (changeLength > maxChange) change = change * (maxChange / changeLength);
    Vec3 goal = current - change;

    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 result = goal + (change + temp) * decay;

    // Passing the target shows up as the step ending on the far side of it.
    if (Dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Zero();
    }
    return result;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Vec3::Normalized(axis);
    if (n == Vec3::Zero()) return Identity();
    float half = degrees * Mathf::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float x, float y, float z) {
    float hx = x * Mathf::kDeg2Rad * 0.5f;
    float hy = y * Mathf::kDeg2Rad * 0.5f;
    float hz = z * Mathf::kDeg2Rad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles(Quat q) {
    // Work in double so the matrix terms near gimbal lock keep what precision the floats had.
    double x = q.x, y = q.y, z = q.z, w = q.w;
    double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0.0) return Vec3::Zero();
    x /= n, y /= n, z /= n, w /= n;

    // Entries of R = Ry(yaw) * Rx(pitch) * Rz(roll):
    //   r12 = -sin(pitch); r02 / r22 = tan(yaw); r10 / r11 = tan(roll) (each scaled by cos(pitch)).
    double r00 = 1.0 - 2.0 * (y * y + z * z);
    double r02 = 2.0 * (x * z + w * y);
    double r10 = 2.0 * (x * y + w * z);
    double r11 = 1.0 - 2.0 * (x * x + z * z);
    double r12 = 2.0 * (y * z - w * x);
    double r20 = 2.0 * (x * z - w * y);
    double r22 = 1.0 - 2.0 * (x * x + y * y);

    double cosPitch = std::hypot(r10, r11);
    double pitch = std::atan2(-r12, cosPitch);
    double yaw, roll;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Pitch is +-90: only yaw -+ roll is defined, so it all goes into yaw.
        yaw = std::atan2(-r20, r00);
        roll = 0.0;
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * kToDeg), WrapDegrees(yaw * kToDeg), WrapDegrees(roll * kToDeg)};
}

namespace {

// Quaternion of the rotation matrix whose columns are the images of Right, Up and Forward.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    float m00 = right.x, m10 = right.y, m20 = right.z;
    float m01 = up.x, m11 = up.y, m21 = up.z;
    float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Divide by the largest component's term so the square root never sees a tiny value.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quat::Normalized(q);
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Vec3::Normalized(forward);
    if (f == Vec3::Zero()) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    float rLength = Vec3::Magnitude(r);
    if (!(rLength > 1e-6f * Vec3::Magnitude(up))) return FromToRotation(Vec3::Forward(), f);
    r = r / rLength;
    return FromBasis(r, Vec3::Cross(f, r), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 f = Vec3::Normalized(from);
    Vec3 t = Vec3::Normalized(to);
    if (f == Vec3::Zero() || t == Vec3::Zero()) return Identity();
    float d = Vec3::Dot(f, t);
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), f);
        if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::Up(), f);
        return AngleAxis(180.0f, axis);
    }
    // (cross, 1 + dot) is the half-angle quaternion scaled by 2cos(angle/2); normalising fixes it.
    Vec3 c = Vec3::Cross(f, t);
    return Normalized({c.x, c.y, c.z, 1.0f + d});
}

Quat Quat::Inverse(Quat q) {
    float sqr = Dot(q, q);
    if (sqr == 0.0f) return q;
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quat Quat::Normalized(Quat q) {
    float n = std::sqrt(Dot(q, q));
    if (n == 0.0f) return Identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Quat::Angle(Quat a, Quat b) {
    // The turn between them is conj(a) * b; atan2 keeps small angles exact where acos(dot) rounds
    // them to zero. |w| picks the shorter of the two equivalent turns.
    Quat r = Quat{-a.x, -a.y, -a.z, a.w} * b;
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::kRad2Deg;
}

namespace {

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float d = Quat::Dot(a, b);
    if (d < 0.0f) {  // q and -q are the same rotation; take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly equal: sin(theta) is too small to divide by and the arc is a straight line anyway.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat::Normalized({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

}  // namespace

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Normalized({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
    return Vec3{r.x, r.y, r.z} / r.w;
}

Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::Rotate(Quat q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    r.At(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    r.At(0, 1) = 2.0f * (x * y - w * z);
    r.At(0, 2) = 2.0f * (x * z + w * y);
    r.At(1, 0) = 2.0f * (x * y + w * z);
    r.At(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    r.At(1, 2) = 2.0f * (y * z - w * x);
    r.At(2, 0) = 2.0f * (x * z - w * y);
    r.At(2, 1) = 2.0f * (y * z + w * x);
    r.At(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Mat4 Mat4::TRS(Vec3 pos, Quat rot, Vec3 scale) {
    // Built directly rather than as three products: each rotation column scaled, then translation.
    Mat4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= scale.x;
        r.At(row, 1) *= scale.y;
        r.At(row, 2) *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Mat4 Mat4::Inverse(const Mat4& a) {
    // Laplace expansion by 2x2 minors of the top two rows (s) and bottom two rows (c).
    auto e = [&a](int row, int col) { return static_cast<double>(a.At(row, col)); };
    double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    Mat4 r;
    if (det == 0.0) {
        for (float& v : r.m) v = 0.0f;
        return r;
    }
    double k = 1.0 / det;
    auto set = [&r, k](int row, int col, double v) { r.At(row, col) = static_cast<float>(v * k); };
    set(0, 0, e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3);
    set(0, 1, -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3);
    set(0, 2, e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3);
    set(0, 3, -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3);
    set(1, 0, -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1);
    set(1, 1, e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1);
    set(1, 2, -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1);
    set(1, 3, e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1);
    set(2, 0, e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0);
    set(2, 1, -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0);
    set(2, 2, e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0);
    set(2, 3, -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0);
    set(3, 0, -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0);
    set(3, 1, e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0);
    set(3, 2, -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0);
    set(3, 3, e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0);
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * Mathf::kDeg2Rad * 0.5f);
    Mat4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.At(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    r.At(3, 2) = -1.0f;
    r.At(3, 3) = 0.0f;
    return r;
}

Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(2, 2) = -2.0f / (zFar - zNear);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Quat rot = Quat::LookRotation(target - eye, up);
    Vec3 r = rot * Vec3::Right();
    Vec3 u = rot * Vec3::Up();
    Vec3 f = rot * Vec3::Forward();
    // Rows are the camera axes (the transpose of its rotation), with forward negated for the
    // right-handed view space; the last column undoes the camera position.
    Mat4 v;
    v.At(0, 0) = r.x, v.At(0, 1) = r.y, v.At(0, 2) = r.z, v.At(0, 3) = -Vec3::Dot(r, eye);
    v.At(1, 0) = u.x, v.At(1, 1) = u.y, v.At(1, 2) = u.z, v.At(1, 3) = -Vec3::Dot(u, eye);
    v.At(2, 0) = -f.x, v.At(2, 1) = -f.y, v.At(2, 2) = -f.z, v.At(2, 3) = Vec3::Dot(f, eye);
    return v;
}

}  // namespace kd
