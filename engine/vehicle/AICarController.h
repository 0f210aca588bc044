// AICarController: drives the CarController on its object along a list of waypoints.
//
// It steers for the next waypoint on the ground plane, holds `targetSpeed`, slows ahead of sharp
// corners and before the last waypoint of an open route, and counts a waypoint as reached within
// `arriveDistance`. While enabled it owns the car's controls (it turns the car's playerInput off);
// disabled, it brakes the car to a stop and leaves the controls braked. Empty waypoint entries are
// skipped; with none at all the car waits braked, and a route of one waypoint ends there even when
// looping. A waypoint too close beside the car to reach at full lock is reached by first driving on.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace kd {

class CarController;

class AICarController final : public Component {
    KD_COMPONENT(AICarController)

public:
    std::vector<Ref<GameObject>> waypoints;  // the route, in driving order
    float targetSpeed = 20;     // km/h on straight stretches
    bool loop = true;           // after the last waypoint drive to the first again; false: stop there
    float arriveDistance = 4;   // metres on the ground plane at which a waypoint counts as reached
    float cornerSpeed = 8;      // km/h through a hairpin; gentler corners are taken faster

    // ---- read-only
    int currentWaypoint = 0;    // index of the waypoint being driven to (a scene may set where to start)
    bool finished = false;      // an open route's last waypoint was reached

    // Starts the route again from its first waypoint.
    void Restart();

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    CarController* Car() const;
    // The next usable waypoint index from `from` on (wrapping when looping), or -1.
    int NextUsable(int from) const;
    float DesiredSpeed(const GameObject& car, Vec3 target, int index) const;
};

}  // namespace kd
