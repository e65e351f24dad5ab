#pragma once
// Walking characters: a navigation mesh baked from the scene's floor boxes, obstacles cut in and out of it at
// run time, and agents steered together as one crowd. The mesh, the obstacle cache and the crowd live in
// NavigationWorld (an engine system, stepped once per frame); the components below only describe and ask.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

class NavigationWorld;

// A box whose top face is floor for agents, or, with walkable off, a solid the floor is cut around (walls,
// counters, anything that never moves). Every enabled surface of the active and persistent scenes counts,
// on active objects or not, as a baked floor would; the mesh is built when a scene becomes active (or on
// first use). The mesh's grid also covers the surfaces that are disabled then, so enabling one later builds
// only the tiles under it again, at the next step; a surface enabled outside the grid (made after the build)
// rebuilds the whole mesh. Later edits need NavigationWorld::Rebuild.
class NavMeshSurface : public Component {
    PLUMBURY_COMPONENT(NavMeshSurface, Component)
public:
    Vec3 center{};           // local, like a box collider
    Vec3 size{10, 0, 10};    // local, scaled with the object; a zero height makes a plane
    bool walkable = true;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
};

// A box agents walk around. With carve on it is cut out of the mesh, grown by the agent radius, while it is
// enabled and active: switching it off and on again (or deactivating and activating its object) re-cuts it
// where it stands now. A cut obstacle that moves is lifted while it moves and cut again once it has stood
// still for half a second. With carve off it leaves the mesh alone and agents pass through it.
class NavMeshObstacle : public Component {
    PLUMBURY_COMPONENT(NavMeshObstacle, Component)
public:
    Vec3 center{};           // local
    Vec3 size{1, 1, 1};      // local, scaled with the object; only its turn about the vertical axis counts
    bool carve = true;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// A character moved over the navigation mesh, either toward a destination with the crowd or directly by
// Move. While enabled and active it is on the mesh: each frame it writes its position into its object's
// transform (height taken from the mesh) and, with updateRotation, turns the object toward where it goes.
// Moving the transform by hand places the agent there (it keeps its destination). A disabled agent leaves the
// crowd and forgets its destination.
class NavMeshAgent : public Component {
    PLUMBURY_COMPONENT(NavMeshAgent, Component)
public:
    // Steering, read every frame.
    float speed = 3.5f;             // top speed, units per second
    float acceleration = 8.0f;      // units per second squared
    float angularSpeed = 120.0f;    // how fast the object turns toward its movement, degrees per second
    float stoppingDistance = 0.0f;  // arrival radius around the destination, units
    float radius = 0.5f;            // room kept from other agents, at most 1.5; the mesh keeps 0.5 from walls
    float height = 2.0f;
    bool updateRotation = true;
    // Holds the agent where it stands, keeping its destination; velocity reads exactly zero meanwhile.
    bool isStopped = false;

    void Fields(FieldVisitor& v) override;

    // Destination
    // Snaps `target` to the nearest mesh point (searching 4 units around it) and plans a path there. False,
    // leaving the current destination as it was, when no mesh is that near or the agent is not on the mesh.
    // An unreachable target leads to the nearest reachable point.
    bool SetDestination(Vec3 target);
    // Forgets the destination; the agent stops where it is.
    void ResetPath();
    // The snapped destination; the agent's own position when it has none.
    Vec3 destination() const;

    // State
    bool isOnNavMesh() const;
    // A path is being planned; the agent may already walk part of it.
    bool pathPending() const;
    // On its way along a planned path (stopped or not); false once arrived, while pending, or with no way.
    bool hasPath() const;
    // Distance along the path to its end: infinity while pending or when no path could be planned, 0 with no
    // destination; after arrival, the straight distance back to where the path ended (at most the stopping
    // distance unless something pushed the agent). Arrival is within max(stoppingDistance, 0.05) of the end.
    float remainingDistance() const;
    // Units per second; exactly zero when stopped, arrived, without a way, or off the mesh.
    Vec3 velocity() const;
    // Replaces the current velocity (the agent then accelerates along its path again). Zero halts it at once.
    void SetVelocity(Vec3 v);

    // Placement
    // Puts the agent at the mesh point nearest `position` (searching 2 units around it), keeping its
    // destination; false when no mesh is that near or the agent is not enabled and active.
    bool Warp(Vec3 position);
    // Moves by `offset` along the mesh surface now, stopping at its edges and cut obstacles (the vertical
    // part is ignored; the height follows the mesh). False when the agent is not on the mesh.
    bool Move(Vec3 offset);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    NavigationWorld* world_ = nullptr;  // set while enabled and active
    int crowdIndex_ = -1;               // its place in the world's crowd; -1 while off the mesh
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool failed_ = false;               // no path could be planned to the destination
    int retries_ = 0;                   // failed plans in a row
    bool warnedOffMesh_ = false;
    bool stopApplied_ = false;          // isStopped as the crowd last saw it
    Vec3 destination_{};
    Vec3 pathEnd_{};                    // where the path ended when the agent arrived
    Vec3 written_{};                    // position last written to the transform
    mutable uint64_t remainingStamp_ = 0;  // world stamp of remainingCache_
    mutable float remainingCache_ = 0;
};

// The navigation mesh, its obstacle cache and the crowd of agents for the running scenes. Made on first use
// (engine.GetSystem<NavigationWorld>()), stepped at the navigation phase with scaled time, rebuilt when a new
// scene becomes active. Deterministic: the same scene and calls give the same positions.
class NavigationWorld final : public EngineSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Mesh
    // Builds now from the surfaces of the active and persistent scenes; agents and obstacles carry over.
    // False (and logged) when there is no walkable surface or the build failed.
    bool Rebuild();
    // Whether a mesh exists, building it first when a build is due.
    bool HasMesh();

    // Queries
    // The mesh point nearest `point` within `halfExtents` (per axis); false when there is none.
    bool ClosestPoint(Vec3 point, Vec3& onMesh, Vec3 halfExtents = {4, 4, 4});
    // Corners of the shortest path between the mesh points nearest `from` and `to`, both ends included; an
    // unreachable `to` gives the path to the nearest reachable point. False when either end is off the mesh.
    bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
    int AgentsOnMesh() const;
    // Obstacles currently cut into the mesh.
    int CarvedObstacles() const;
    // Full builds of the mesh so far, and tiles built again for surfaces switched on since.
    int MeshBuilds() const;
    int TileRebuilds() const;

    // Crowd size
    // Agents the crowd holds at most. 0 (the default) sizes it from the scene at each build: room for
    // twice the agents its scenes hold, active or not, and never fewer than 256; such a crowd that fills up
    // doubles, putting its agents down again where they stand. Another value is a fixed cap (takes effect
    // at the next build, which setting it makes due).
    void SetMaxAgents(int agents);
    int MaxAgents() const;
    // Slots of the crowd as built; 0 before the first build.
    int CrowdSize() const;

    // EngineSystem
    uint32_t Phases() const override { return PhaseBit(Phase::Navigation); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;
    void OnObjectRemoved(GameObject& obj) override;
    void OnSceneActivated(Scene& scene) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
