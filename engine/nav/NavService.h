// The navigation service: the scene's navigation mesh and the crowd that moves its agents.
//
// When a scene has loaded, the mesh is baked from the active, enabled NavSurface boxes (or the
// cached bake of the same geometry is loaded); a scene without any has no mesh. Code can bake on
// demand with Bake(). Agents move in Update, after components' Update and the frame's routines and
// before their LateUpdate (see NavMeshAgent.h). A frame's step is the scaled frame time capped at
// kMaxStep, so a paused game (time scale 0) moves nothing and a long stall doesn't fling agents
// through walls.
//
// The app installs it once per engine: engine.AddService<NavService>(engine). Agents enabled
// without it log once and stand still.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace kd {

class NavMeshAgent;

class NavService : public Service {
public:
    static constexpr float kMaxStep = 0.1f;        // seconds of agent motion per frame at most
    static constexpr float kMaxAgentRadius = 2.0f;  // metres; larger agent radii are clamped

    explicit NavService(Engine& engine);
    ~NavService() override;

    // Settings for every bake this service makes.
    NavBakeSettings settings;

    // Bakes from the scene's geometry (active, enabled NavSurfaces and whatever the geometry
    // sources add); with none, clears the mesh and returns false. Agents are placed again on the
    // new mesh where their objects stand.
    bool Bake();
    // Bakes from the given geometry (level colliders, tests); the same re-placement of agents.
    bool Bake(const NavGeometry& geometry);
    // Uses the given polygons as the mesh (see NavMesh::BuildFromPolygons), with the same
    // re-placement of agents. A later scene load bakes over it.
    bool UsePolygons(const std::vector<Vec3>& vertices, const std::vector<int>& polygons);
    // The world-space geometry of the scene's active, enabled NavSurfaces.
    NavGeometry CollectSurfaces() const;
    // Adds a provider of more level geometry to every scene bake (static colliders, say); it
    // appends world-space triangles and obstacles to the geometry it is handed, reading the scene
    // as it is when the bake runs.
    void AddGeometrySource(std::function<void(NavGeometry&)> source);
    // The geometry Bake() uses: the surfaces, then each source in the order added.
    NavGeometry CollectGeometry() const;

    NavMesh& mesh() { return mesh_; }
    const NavMesh& mesh() const { return mesh_; }
    // Registered agents (enabled and active), placed or not.
    size_t AgentCount() const { return agents_.size(); }

    void Update(float dt) override;
    void SceneUnloading() override;
    void SceneLoaded() override;

    // ---- for NavMeshAgent
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    bool RequestDestination(NavMeshAgent* agent, Vec3 target);
    void ResetPath(NavMeshAgent* agent);
    bool Warp(NavMeshAgent* agent, Vec3 position);
    Vec3 Velocity(const NavMeshAgent* agent) const;
    float RemainingDistance(const NavMeshAgent* agent) const;

private:
    void RebuildCrowd(int capacity);
    bool Place(NavMeshAgent* agent, Vec3 position);
    void Unplace(NavMeshAgent* agent);
    bool SnapDestination(NavMeshAgent* agent);
    void Steer(NavMeshAgent* agent);
    bool Retarget(NavMeshAgent* agent);
    void SyncParams(NavMeshAgent* agent, bool force);
    void Follow(NavMeshAgent* agent, float step);

    Engine& engine_;
    NavMesh mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 64;
    std::vector<NavMeshAgent*> agents_;
    std::vector<std::function<void(NavGeometry&)>> sources_;
};

}  // namespace kd
