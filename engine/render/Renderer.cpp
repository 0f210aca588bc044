/*
 * Turns the live scene into a plain FrameDesc and passes it to the back end. BuildFrame picks the
 * cameras first, then walks the components once, turning them into draw items, sprites, the sun
 * and the environment. Meshes are uploaded on first use: primitives stay cached per shape until
 * the renderer dies, while custom meshes are cached per content key and freed once unused for more
 * than 120 frames. The frame counter behind that ageing advances in BuildFrame, so a frame that is
 * built but not drawn counts too.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"

namespace kd {
namespace {
// Live renderers in construction order; the last one is the active one.
std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> live;
    return live;
}
}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, Content& content)
    : backend_(std::move(backend)), textures_(content) {
    LiveRenderers().push_back(this);
}

Renderer::~Renderer() {
    // The destructor body runs before backend_ is destroyed, so meshes can still be released here.
    // Far and tiny are 0 for shapes without coarser versions.
    for (auto& [shape, mesh] : primitives_) {
        backend_->DestroyMesh(mesh.near);
        if (mesh.far) backend_->DestroyMesh(mesh.far);
        if (mesh.tiny) backend_->DestroyMesh(mesh.tiny);
    }
    for (auto& [key, c] : custom_) backend_->DestroyMesh(c.mesh);
    auto& live = LiveRenderers();
    // Removes by value, not from the end, so renderers may die in any order and Active() falls
    // back to the newest one left.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Renderer* Renderer::Active() { return LiveRenderers().empty() ? nullptr : LiveRenderers().back(); }

std::vector<Camera*> Renderer::CamerasInOrder(const Engine& engine) {
    std::vector<Camera*> cameras;
    engine.ForEachComponent(false, [&](Component* c) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (cam && cam->IsActiveAndEnabled()) cameras.push_back(cam);
        return true;
    });
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // std::sort does not keep the order of equal elements, so cameras of equal depth need the
        // enable order to settle their place.
        return a->depth != b->depth ? a->depth < b->depth : a->EnableOrder() < b->EnableOrder();
    });
    return cameras;
}

Camera* Renderer::DrawingCamera(const Engine& engine) {
    // The top camera that clears the frame: everything below it is covered, depth-only ones above it
    // draw over it.
    std::vector<Camera*> cameras = CamerasInOrder(engine);
    // Searches from the top down. With depths 0 (sky), 1 (colour) and 2 (depth-only), the camera
    // at depth 1 is returned and the one at depth 0 is not drawn.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->clearFlags != CameraClear::DepthOnly) return *it;
    return cameras.empty() ? nullptr : cameras.front();
}

Renderer::Primitive Renderer::PrimitiveMesh(MeshShape shape) {
    auto it = primitives_.find(static_cast<int>(shape));
    if (it != primitives_.end()) return it->second;
    // Tessellation for the low-poly look: smooth enough in silhouette at phone size, and cheap for
    // software rasterisers, whose vertex stage runs on one thread. The far version serves small
    // on-screen sizes and the shadow map, where the difference cannot be seen.
    // The tiny version is for shapes a few pixels across, where only the outline's size and
    // colour still show (a rounded box that small is a box).
    MeshData near, far, tiny;
    switch (shape) {
        case MeshShape::Box: near = meshes::Box(); break;
        case MeshShape::Sphere: near = meshes::Sphere(18, 12); far = meshes::Sphere(10, 6); tiny = meshes::Sphere(8, 5); break;
        case MeshShape::Capsule: near = meshes::Capsule(16, 5); far = meshes::Capsule(10, 3); tiny = meshes::Capsule(7, 1); break;
        case MeshShape::Cylinder: near = meshes::Cylinder(18); far = meshes::Cylinder(10); tiny = meshes::Cylinder(7); break;
        case MeshShape::Plane: near = meshes::Plane(); break;
        case MeshShape::RoundedBox: near = meshes::RoundedBox(0.1f, 2); far = meshes::RoundedBox(0.1f, 1); tiny = meshes::Box(); break;
        // Custom meshes belong to CustomMesh(); returning here uploads nothing and leaves no entry
        // in the cache.
        case MeshShape::Custom: return {};
    }
    // A level the switch left empty becomes id 0, which DrawItem reads as no coarser mesh.
    auto create = [&](const MeshData& m) { return m.indices.empty() ? 0 : backend_->CreateMesh(m); };
    Primitive p{backend_->CreateMesh(near), create(far), create(tiny)};
    primitives_.emplace(static_cast<int>(shape), p);
    return p;
}

// Looks the mesh up by content key, not by renderer. After MeshChanged() the renderer gets a new
// key, misses the cache and uploads again; the old entry is no longer asked for and ages out in
// BuildFrame.
MeshId Renderer::CustomMesh(MeshRenderer& renderer) {
    const uint64_t key = renderer.MeshKey();
    auto it = custom_.find(key);
    if (it == custom_.end()) {
        MeshData data = meshes::FromTriangles(renderer.vertices, renderer.indices);
        // An empty result is still cached below, so the triangle conversion is not repeated every
        // frame.
        if (data.indices.empty()) {
            Log::Get().Once(LogLevel::Warning, "render.emptymesh:" + renderer.Describe(),
                            "render: " + renderer.Describe() + " has a custom mesh with no triangles");
        }
        it = custom_.emplace(key, Custom{backend_->CreateMesh(data), frame_}).first;
    }
    // Marks the entry as used in this frame, which is what keeps BuildFrame from freeing it.
    it->second.lastFrame = frame_;
    return it->second.mesh;
}

FrameDesc Renderer::BuildFrame(const Engine& engine, int width, int height, const UiDrawList* ui) {
    ++frame_;
    FrameDesc f;
    f.width = width;
    f.height = height;
    f.ui = ui;
    // A zero height would divide by zero, so the aspect falls back to 1.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    auto viewOf = [aspect](const Camera& camera) {
        ViewDesc v;
        v.view = camera.ViewMatrix();
        v.projection = camera.ProjectionMatrix(aspect);
        v.eye = camera.gameObject()->Position();
        v.skyGradient = camera.clearFlags == CameraClear::Sky;
        v.clearColor = camera.clearColor;
        return v;
    };
    if (Camera* camera = DrawingCamera(engine)) {
        f.hasView = true;
        f.view = viewOf(*camera);
        const std::vector<Camera*> cameras = CamerasInOrder(engine);
        auto above = std::find(cameras.begin(), cameras.end(), camera);
        // Steps past the drawing camera itself. The search finds it because DrawingCamera() chose
        // it from the same ordered list.
        for (++above; above != cameras.end(); ++above) f.overlays.push_back(viewOf(**above));
    }
    bool haveSettings = false;
    engine.ForEachComponent(false, [&](Component* c) {
        if (!c->IsActiveAndEnabled()) return true;
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            DrawItem item;
            if (r->mesh == MeshShape::Custom) {
                item.mesh = CustomMesh(*r);
            } else {
                Primitive p = PrimitiveMesh(r->mesh);
                item.mesh = p.near;
                item.farMesh = p.far;
                item.tinyMesh = p.tiny;
            }
            item.model = r->gameObject()->LocalToWorld();
            ShownSurface surface = r->Shown();
            item.color = surface.color;
            item.texture = textures_.Get(surface.texture);
            item.uvRect = surface.region;
            item.castShadows = r->castShadows;
            const Handle h = r->GetHandle();
            // Packs generation and index into one number: generation 2, index 5 gives 2 * 2^32 +
            // 5. An object that reuses an index under another generation therefore gets a
            // different id.
            item.id = uint64_t{h.gen} << 32 | h.index;
            f.opaque.push_back(std::move(item));
        } else if (auto* l = dynamic_cast<Light*>(c)) {
            // The first active light met becomes the sun; later ones are ignored.
            if (!f.sun.present) {
                f.sun.present = true;
                f.sun.direction = l->gameObject()->Forward();
                f.sun.color = l->color;
                f.sun.intensity = l->intensity;
                // A light with no intensity has nothing to shadow, so its shadows are switched
                // off.
                f.sun.shadows = l->shadows && l->intensity > 0;
            }
        } else if (auto* s = dynamic_cast<RenderSettings*>(c)) {
            // The first active settings component wins. Without one, the defaults in
            // EnvironmentDesc and ViewDesc stand.
            if (!haveSettings) {
                haveSettings = true;
                EnvironmentDesc& e = f.environment;
                e.ambient = s->ambientColor;
                e.skyTop = s->skyTopColor;
                e.skyHorizon = s->skyHorizonColor;
                e.ground = s->groundColor;
                e.fog = s->fog;
                e.fogColor = s->fogColor;
                e.fogStart = s->fogStartDistance;
                e.fogEnd = s->fogEndDistance;
                // This must come after f.view is filled from the camera above, which would
                // overwrite it. Overlay views keep the default distance.
                f.view.shadowDistance = s->shadowDistance;
            }
        } else if (auto* b = dynamic_cast<Billboard*>(c)) {
            Vec3 scale = b->gameObject()->LossyScale();
            f.sprites.push_back({b->gameObject()->Position(), {b->size.x * scale.x, b->size.y * scale.y}, b->color,
                                 textures_.Get(b->texture.path)});
        } else if (auto* p = dynamic_cast<ParticleEffect*>(c)) {
            // The lower bound keeps the division by life below valid for a zero or negative
            // lifetime.
            const float life = p->lifetime > 0.01f ? p->lifetime : 0.01f;
            for (const auto& particle : p->Particles()) {
                float t = particle.age / life;
                Color color = p->color;
                // Particles fade out fully but shrink only to half size: at age 1 of a lifetime of
                // 2, t is 0.5, so alpha is halved and size is 0.75 of the start.
                color.a *= 1.0f - t;
                float size = p->size * (1.0f - 0.5f * t);
                f.sprites.push_back({particle.position, {size, size}, color, nullptr});
            }
        }
        return true;
    });
    // Level meshes of objects that are gone free their buffers.
    for (auto it = custom_.begin(); it != custom_.end();) {
        // Runs after the walk, so meshes used this frame have age 0. One last used in frame 10 is
        // kept through frame 130 and freed in frame 131.
        if (frame_ - it->second.lastFrame > 120) {
            backend_->DestroyMesh(it->second.mesh);
            it = custom_.erase(it);
        } else {
            ++it;
        }
    }
    return f;
}

void Renderer::Render(const Engine& engine, int width, int height, const UiDrawList* ui) {
    // The FrameDesc is a temporary that lives only until Draw returns, so a back end must copy
    // whatever it wants to keep.
    backend_->Draw(BuildFrame(engine, width, height, ui));
}

bool Renderer::Screenshot(const std::string& pngPath) {
    Bitmap image;
    if (!backend_->ReadPixels(image)) {
        Log::Get().Warning("render: screenshot before the first frame: " + pngPath);
        return false;
    }
    if (!WritePng(pngPath, image)) {
        Log::Get().Warning("render: cannot write screenshot " + pngPath);
        return false;
    }
    return true;
}

}  // namespace kd
