#include "game/player/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace kinday::follow {

float ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return kd::Mathf::Clamp(angle, min, max);
}

void Drag(float& x, float& y, float xSpeed, float ySpeed, float yMinLimit, float yMaxLimit) {
    const kd::Input& input = kd::Engine::Current().input();
    x += input.GetAxis("Mouse X") * xSpeed * kDragScale;
    y -= input.GetAxis("Mouse Y") * ySpeed * kDragScale;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
}

kd::Vec3 ClearPoint(kd::Vec3 subject, kd::Vec3 wanted) {
    const kd::Vec3 sight = wanted - subject;
    const float length = kd::Vec3::Magnitude(sight);
    kd::Physics* physics = kd::Physics::Find();
    kd::RaycastHit hit;
    if (!physics || length <= 0 || !physics->SphereCast(subject, kCameraRadius, sight, length, hit)) return wanted;
    return subject + sight * (hit.distance / length);
}

void Place(kd::GameObject& camera, kd::GameObject& target, const Placement& p, ClearView* view) {
    const kd::Input& input = kd::Engine::Current().input();
    // The joystick walks the player in its own axes, so it faces the view while it walks.
    if (input.GetAxis("Horizontal") != 0 || input.GetAxis("Vertical") != 0) target.SetRotation(kd::Quat::Euler(0, p.x, 0));
    const kd::Vec3 t = target.Position();
    const kd::Vec3 eye = t + kd::Vec3{0, p.targetHeight, 0};
    // Pulled in close behind him (a post, a shelter, a wall at his back) his head would fill the
    // screen: the view then rises over his shoulders, looking down on him, as far as it needs to.
    kd::Quat best;
    kd::Vec3 bestAt;
    float bestRoom = -1;
    for (float lift : {0.0f, 20.0f, 40.0f}) {
        const kd::Quat rotation = kd::Quat::Euler(std::min(p.y + lift, kMaxLiftedPitch), p.x, 0);
        const kd::Vec3 wanted = t - rotation * kd::Vec3{p.targetSide, 0, 1} * p.distance + kd::Vec3{0, p.targetHeight, 0};
        const kd::Vec3 at = ClearPoint(eye, wanted);
        const float room = kd::Vec3::Distance(at, eye);
        if (room > bestRoom + 0.05f) {
            best = rotation;
            bestAt = at;
            bestRoom = room;
        }
        if (room >= p.distance * kEnoughRoom) break;
    }
    camera.SetRotation(best);
    camera.SetPosition(bestAt);
    if (view) view->Update(camera.Position(), eye, &target);
}

namespace {

bool Under(const kd::GameObject* o, const kd::GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

bool HasSolidCollider(const kd::GameObject& o) {
    for (const auto& c : o.Components())
        if (auto* collider = dynamic_cast<const kd::Collider*>(c.get()); collider && !collider->isTrigger && collider->IsActiveAndEnabled())
            return true;
    return false;
}

// The renderer's mesh bounds in its own space: primitives are unit sized (the capsule two units
// tall); a custom mesh's from its corners.
void LocalBounds(const kd::MeshRenderer& r, kd::Vec3& lo, kd::Vec3& hi) {
    if (r.mesh == kd::MeshShape::Custom && !r.vertices.empty()) {
        lo = hi = r.vertices.front();
        for (const kd::Vec3& v : r.vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        return;
    }
    const float halfY = r.mesh == kd::MeshShape::Capsule ? 1.0f : 0.5f;
    lo = {-0.5f, -halfY, -0.5f};
    hi = {0.5f, halfY, 0.5f};
}

// Whether the segment a..b (in the box's space) passes through the box lo..hi.
bool SegmentHitsBox(kd::Vec3 a, kd::Vec3 b, kd::Vec3 lo, kd::Vec3 hi) {
    float t0 = 0, t1 = 1;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z}, mins[3] = {lo.x, lo.y, lo.z}, maxs[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        if (std::fabs(d) < 1e-7f) {
            if (from[i] < mins[i] || from[i] > maxs[i]) return false;
            continue;
        }
        float u = (mins[i] - from[i]) / d, v = (maxs[i] - from[i]) / d;
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

bool StandsBetween(const kd::MeshRenderer& r, kd::Vec3 from, kd::Vec3 to) {
    const kd::GameObject& o = *r.gameObject();
    const kd::Mat4 toLocal = o.WorldToLocal();
    kd::Vec3 lo, hi;
    LocalBounds(r, lo, hi);
    // Widen the box by the sight's radius, in its own (scaled) units.
    const kd::Vec3 scale = o.LossyScale();
    const kd::Vec3 grow{kSightRadius / std::max(std::fabs(scale.x), 1e-4f), kSightRadius / std::max(std::fabs(scale.y), 1e-4f),
                        kSightRadius / std::max(std::fabs(scale.z), 1e-4f)};
    return SegmentHitsBox(toLocal.TransformPoint(from), toLocal.TransformPoint(to), lo - grow, hi + grow);
}

}  // namespace

void ClearView::Update(kd::Vec3 camera, kd::Vec3 subject, const kd::GameObject* keep) {
    const kd::Vec3 sight = subject - camera;
    const float length = kd::Vec3::Magnitude(sight);
    // Only the near part of the line: what stands close in front of the lens.
    const kd::Vec3 end = length > kHideRange ? camera + sight * (kHideRange / length) : subject;
    std::vector<kd::Ref<kd::MeshRenderer>> now;
    for (kd::MeshRenderer* r : kd::FindObjectsOfType<kd::MeshRenderer>()) {
        if (!r->Enabled() || Under(r->gameObject(), keep) || HasSolidCollider(*r->gameObject())) continue;
        if (StandsBetween(*r, camera, end)) now.push_back(r);
    }
    // Those hidden before and still in the way stay hidden (they are disabled now, so the scan
    // above skipped them).
    for (const kd::Ref<kd::MeshRenderer>& r : hidden_) {
        if (!r) continue;
        if (StandsBetween(*r, camera, end)) now.push_back(r);
        else r->SetEnabled(true);
    }
    for (const kd::Ref<kd::MeshRenderer>& r : now) r->SetEnabled(false);
    hidden_ = std::move(now);
}

void ClearView::ShowAll() {
    for (const kd::Ref<kd::MeshRenderer>& r : hidden_)
        if (r) r->SetEnabled(true);
    hidden_.clear();
}

}  // namespace kinday::follow
