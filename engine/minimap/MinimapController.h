// MinimapController: the round map overlay's data. The map centres on a tracked object and shows
// every active marker within `radius` around it, north up or turned with the tracked object's
// heading. Drawing is the renderer's: it asks Markers() each frame.
//
// Map coordinates: x to the right, y up the screen, in world units from the centre. North up maps
// world +X to the right and world +Z (forward) up; heading up turns the map so the tracked
// object's forward points up.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace kd {

class MinimapMarker;

struct MinimapBlip {
    MinimapMarker* marker = nullptr;
    Vec2 offset;       // map coordinates, world units from the centre (unclamped)
    Vec2 position;     // offset / radius: inside the disc when its length <= 1; pinned to 1 on the rim
    float distance = 0;  // ground distance from the centre, world units
    bool inside = true;  // within the radius (false: a marker pinned to the rim)
    Color color;
};

class MinimapController final : public Component {
    KD_COMPONENT(MinimapController)
public:
    Ref<GameObject> target;  // the object the map centres on; empty: this component's own object
    bool headingUp = false;  // turn the map with the target's heading (false: north up)
    float radius = 40;       // world units from the centre to the rim; <= 0 shows nothing

    // Repoints the map (null: back to this object). Also a scene operation.
    void SetTarget(GameObject* object) { target = object; }
    // The object the map is centred on now.
    GameObject* Tracked() const;
    // The tracked object's world position.
    Vec3 Center() const;
    // The tracked object's heading: degrees clockwise from north (world +Z), [0, 360).
    float Heading() const;
    // Every shown marker, nearest first.
    std::vector<MinimapBlip> Markers() const;
    // Where a world point falls on the map (map coordinates, world units, unclamped).
    Vec2 ToMap(Vec3 world) const;
};

}  // namespace kd
