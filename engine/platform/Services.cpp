#include "engine/platform/Services.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiSystem.h"

namespace kd {

// The order of installation is the order in which the services run in each phase of a frame:
// physics steps before anything reads a body; walkers move after components' Update and the
// routines, then the clips sample (so a routine's Play or a walker's stop shows that frame); the
// event system builds its draw list and the audio sources follow their objects last.
void InstallServices(Engine& engine, const ServiceOptions& options) {
    Physics* physics = engine.AddService<Physics>();
    NavService* nav = engine.AddService<NavService>(engine);
    // Walkers find their way on the level geometry that physics already knows about.
    nav->AddGeometrySource([physics](NavGeometry& geometry) {
        const std::vector<Vec3> triangles = physics->StaticTriangles();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) geometry.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
    });
    engine.AddService<AnimationSystem>(engine);
    engine.AddService<UiSystem>();
    engine.AddService<Audio>(engine, options.headless ? Audio::Backend::Null : Audio::Backend::Auto);
    Device::SetRecordOnly(options.headless);
}

}  // namespace kd
