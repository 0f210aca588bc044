#include "engine/platform/Services.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiSystem.h"

namespace kd {

void InstallServices(Engine& engine, const ServiceOptions& options) {
    Physics* physics = engine.AddService<Physics>();
    NavService* nav = engine.AddService<NavService>(engine);
    // Walkers find their way on the level geometry that physics already knows about.
    nav->AddGeometrySource([physics](NavGeometry& geometry) {
        const std::vector<Vec3> triangles = physics->StaticTriangles();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) geometry.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
    });
    engine.AddService<UiSystem>();
    engine.AddService<Audio>(engine, options.headless ? Audio::Backend::Null : Audio::Backend::Auto);
    Device::SetRecordOnly(options.headless);
}

}  // namespace kd
