/*
 * Turns world positions into round-map positions. Tracked picks the centre object, Center and
 * Heading read it, ToMap combines both, and Markers passes the enabled markers through ToMap
 * before filtering, scaling and sorting them. Nothing is cached, so a moved target or changed
 * field shows in the next call.
 */
#include "engine/minimap/MinimapController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/minimap/MinimapMarker.h"

namespace kd {

KD_REGISTER(MinimapController) {
    t.Field("target", &MinimapController::target);
    t.Field("headingUp", &MinimapController::headingUp);
    t.Field("radius", &MinimapController::radius);
    t.Op("SetTarget", &MinimapController::SetTarget);
}

GameObject* MinimapController::Tracked() const {
    if (GameObject* t = target.Get()) return t;
    return gameObject();
}

Vec3 MinimapController::Center() const {
    GameObject* t = Tracked();
    return t ? t->Position() : Vec3::Zero();
}

float MinimapController::Heading() const {
    GameObject* t = Tracked();
    if (!t) return 0;
    const Vec3 f = t->Forward();
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0;  // looking straight up or down
    // atan2 takes x first so that +Z is 0 and angles grow clockwise: facing -X gives -90, which
    // Repeat wraps to 270.
    return Mathf::Repeat(std::atan2(f.x, f.z) * Mathf::kRad2Deg, 360.0f);
}

Vec2 MinimapController::ToMap(Vec3 world) const {
    const Vec3 d = world - Center();
    if (!headingUp) return {d.x, d.z};
    // Turning the ground offset anticlockwise by the heading puts the target's forward at +y.
    const float a = Heading() * Mathf::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // With heading 90 the target faces +X: offset (1, 0) has c = 0 and s = 1 and lands on (0, 1),
    // straight up.
    return {d.x * c - d.z * s, d.x * s + d.z * c};
}

std::vector<MinimapBlip> MinimapController::Markers() const {
    std::vector<MinimapBlip> out;
    if (!(radius > 0) || !gameObject() || !gameObject()->GetEngine()) return out;
    for (MinimapMarker* m : FindObjectsOfType<MinimapMarker>()) {
        if (!m->IsActiveAndEnabled()) continue;
        MinimapBlip b;
        b.marker = m;
        b.color = m->color;
        b.offset = ToMap(m->gameObject()->Position());
        b.distance = Vec2::Magnitude(b.offset);
        b.inside = b.distance <= radius;
        if (!b.inside && !m->clampToEdge) continue;
        // Division is by a positive number both ways, as an outside marker's distance exceeds
        // radius.
        b.position = b.inside ? b.offset / radius : b.offset / b.distance;
        out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](const MinimapBlip& a, const MinimapBlip& b) { return a.distance < b.distance; });
    return out;
}

}  // namespace kd
