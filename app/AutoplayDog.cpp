/*
 * Turns the dog's position into a walking direction: ground distance decides between lost,
 * standing and walking, and the navigation mesh supplies the way round obstacles. The only state
 * kept is whether the bot was following, so the trace speaks on changes alone.
 */
#include "app/AutoplayDog.h"

#include <cstdio>
#include <vector>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"

namespace kd::autoplay {

bool DogLead::Follow(const Engine& engine, const GameObject& player, Vec3& direction, const std::function<void(const std::string&)>& say) {
    GameObject* dog = Find(engine, game::kDog);
    Vec3 to = dog ? dog->Position() - player.Position() : Vec3::Zero();
    to.y = 0;
    const float distance = Vec3::Magnitude(to);
    // Without a dog the distance is 0, which would pass as close, so the pointer is tested first.
    const bool near = dog && dog->activeInHierarchy() && distance < kReachMetres;
    if (near != following_) {
        char metres[32];
        std::snprintf(metres, sizeof metres, "%.1f m", distance);
        say(near ? "walking the dog: following " + dog->Path() + " on a short lead (" + metres + " away)"
                 : std::string("walking the dog: the dog is out of reach"));
        following_ = near;
    }
    if (!near) return false;
    direction = Vec3::Zero();
    // True with a zero direction means still on the lead, but standing.
    if (distance <= kLeadMetres) return true;
    // The way to the dog on the mesh, so the lead goes round the pond, not into it.
    Vec3 next = dog->Position();
    const NavService* nav = engine.GetService<NavService>();
    std::vector<Vec3> corners;
    // Takes the first corner more than 0.3 m away on the ground. With no baked mesh, path or such
    // corner, the bot heads straight for the dog.
    if (nav && nav->mesh().IsBaked() && nav->mesh().FindPath(player.Position(), dog->Position(), corners))
        for (const Vec3& corner : corners) {
            Vec3 d = corner - player.Position();
            d.y = 0;
            if (Vec3::Magnitude(d) > kCornerMetres) {
                next = corner;
                break;
            }
        }
    Vec3 way = next - player.Position();
    way.y = 0;
    const float length = Vec3::Magnitude(way);
    if (length > 1e-3f) direction = way * (1.0f / length);
    return true;
}

}  // namespace kd::autoplay
