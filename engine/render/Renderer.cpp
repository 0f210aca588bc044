#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"

namespace kd {
namespace {
Renderer* gActive = nullptr;
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, std::string contentRoot)
    : backend_(std::move(backend)), textures_(std::move(contentRoot)), previousActive_(gActive) {
    gActive = this;
}

Renderer::~Renderer() {
    for (auto& [shape, mesh] : primitives_) {
        backend_->DestroyMesh(mesh.near);
        if (mesh.far) backend_->DestroyMesh(mesh.far);
    }
    for (auto& [key, c] : custom_) backend_->DestroyMesh(c.mesh);
    if (gActive == this) gActive = previousActive_;
}

Renderer* Renderer::Active() { return gActive; }

Camera* Renderer::DrawingCamera(const Engine& engine) {
    Camera* best = nullptr;
    engine.ForEachComponent(false, [&](Component* c) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (cam && cam->IsActiveAndEnabled() &&
            (!best || cam->depth > best->depth || (cam->depth == best->depth && cam->EnableOrder() > best->EnableOrder())))
            best = cam;
        return true;
    });
    return best;
}

Renderer::Primitive Renderer::PrimitiveMesh(MeshShape shape) {
    auto it = primitives_.find(static_cast<int>(shape));
    if (it != primitives_.end()) return it->second;
    // Tessellation for the low-poly look: smooth enough in silhouette at phone size, and cheap for
    // software rasterisers, whose vertex stage runs on one thread. The far version serves small
    // on-screen sizes and the shadow map, where the difference cannot be seen.
    MeshData near, far;
    switch (shape) {
        case MeshShape::Box: near = meshes::Box(); break;
        case MeshShape::Sphere: near = meshes::Sphere(18, 12); far = meshes::Sphere(10, 6); break;
        case MeshShape::Capsule: near = meshes::Capsule(16, 5); far = meshes::Capsule(10, 3); break;
        case MeshShape::Cylinder: near = meshes::Cylinder(18); far = meshes::Cylinder(10); break;
        case MeshShape::Plane: near = meshes::Plane(); break;
        case MeshShape::RoundedBox: near = meshes::RoundedBox(0.1f, 2); far = meshes::RoundedBox(0.1f, 1); break;
        case MeshShape::Custom: return {};
    }
    Primitive p{backend_->CreateMesh(near), far.indices.empty() ? 0 : backend_->CreateMesh(far)};
    primitives_.emplace(static_cast<int>(shape), p);
    return p;
}

MeshId Renderer::CustomMesh(MeshRenderer& renderer) {
    const uint64_t key = renderer.MeshKey();
    auto it = custom_.find(key);
    if (it == custom_.end()) {
        MeshData data = meshes::FromTriangles(renderer.vertices, renderer.indices);
        if (data.indices.empty()) {
            Log::Get().Once(LogLevel::Warning, "render.emptymesh:" + renderer.Describe(),
                            "render: " + renderer.Describe() + " has a custom mesh with no triangles");
        }
        it = custom_.emplace(key, Custom{backend_->CreateMesh(data), frame_}).first;
    }
    it->second.lastFrame = frame_;
    return it->second.mesh;
}

FrameDesc Renderer::BuildFrame(const Engine& engine, int width, int height, const UiDrawList* ui) {
    ++frame_;
    FrameDesc f;
    f.width = width;
    f.height = height;
    f.ui = ui;
    Camera* camera = DrawingCamera(engine);
    if (camera) {
        f.hasView = true;
        f.view.view = camera->ViewMatrix();
        f.view.projection = camera->ProjectionMatrix(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
        f.view.eye = camera->gameObject()->Position();
        f.view.skyGradient = camera->clearFlags == CameraClear::Sky;
        f.view.clearColor = camera->clearColor;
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
            }
            item.model = r->gameObject()->LocalToWorld();
            item.color = r->material.color;
            item.texture = textures_.Get(r->material.mainTexture.path);
            item.castShadows = r->castShadows;
            f.opaque.push_back(std::move(item));
        } else if (auto* l = dynamic_cast<Light*>(c)) {
            if (!f.sun.present) {
                f.sun.present = true;
                f.sun.direction = l->gameObject()->Forward();
                f.sun.color = l->color;
                f.sun.intensity = l->intensity;
                f.sun.shadows = l->shadows && l->intensity > 0;
            }
        } else if (auto* s = dynamic_cast<RenderSettings*>(c)) {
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
                f.view.shadowDistance = s->shadowDistance;
            }
        } else if (auto* b = dynamic_cast<Billboard*>(c)) {
            Vec3 scale = b->gameObject()->LossyScale();
            f.sprites.push_back({b->gameObject()->Position(), {b->size.x * scale.x, b->size.y * scale.y}, b->color,
                                 textures_.Get(b->texture.path)});
        } else if (auto* p = dynamic_cast<ParticleEffect*>(c)) {
            const float life = p->lifetime > 0.01f ? p->lifetime : 0.01f;
            for (const auto& particle : p->Particles()) {
                float t = particle.age / life;
                Color color = p->color;
                color.a *= 1.0f - t;
                float size = p->size * (1.0f - 0.5f * t);
                f.sprites.push_back({particle.position, {size, size}, color, nullptr});
            }
        }
        return true;
    });
    // Level meshes of objects that are gone free their buffers.
    for (auto it = custom_.begin(); it != custom_.end();) {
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
