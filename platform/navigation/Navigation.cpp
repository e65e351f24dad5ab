#include "platform/navigation/Navigation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(NavMeshSurface)
PLUMBURY_REGISTER_COMPONENT(NavMeshObstacle)
PLUMBURY_REGISTER_COMPONENT(NavMeshAgent)

namespace {

// Mesh resolution. Cells are 0.25 units across (half the agent radius, so walls and cut boxes land within a
// cell of where they are) and 0.1 up (flat floors and small steps). Tiles are 32 cells, 8 units, square: a
// 60 x 60 mart is 8 x 8 tiles, and switching an obstacle rebuilds only the few tiles under it, each well under
// a millisecond. The tile cache follows at most 8 tiles per obstacle, so obstacles are cut in pieces that
// touch at most 2 x 2 tiles: up to a tile wide when they stand square to the axes, 0.7 tile when turned.
constexpr float kCellSize = 0.25f;
constexpr float kCellHeight = 0.1f;
constexpr int kTileCells = 32;
constexpr float kTileSize = kCellSize * kTileCells;
constexpr int kExpectedLayersPerTile = 4;
constexpr int kMaxLayersPerTile = 32;
constexpr float kMaxTurnedPiece = 0.7f * kTileSize;
constexpr int kMaxTilesPerBatch = 64;  // the tile cache drops tiles beyond this in one batch of requests
constexpr int kMaxObstaclePieces = 2048;
constexpr int kMaxTileUpdatesPerDrain = 1 << 16;

// The agent the mesh is shaped for: walls and cut obstacles keep this far from agent centres.
constexpr float kBakeRadius = 0.5f;
constexpr float kBakeHeight = 2.0f;
constexpr float kBakeClimb = 0.4f;
constexpr float kBakeSlope = 45.0f;  // degrees
constexpr float kMaxEdgeError = 1.3f;

constexpr int kDefaultCrowdSize = 256;  // the crowd's least size when it is sized from the scene
constexpr float kMaxAgentRadius = 1.5f;
constexpr float kArrivalTolerance = 0.05f;
constexpr int kMaxPlanRetries = 3;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 128;
constexpr int kQueryNodes = 2048;

// How far around a point the mesh is searched (half sizes per axis).
constexpr float kPlacementExtents[3] = {2, 2, 2};
constexpr float kDestinationExtents[3] = {4, 4, 4};

constexpr float kCarveMoveThreshold = 0.1f;           // units before a cut obstacle counts as moved
constexpr float kCarveTurnThreshold = 1.0f * kDeg2Rad;
constexpr float kStillEpsilon = 1e-3f;                // per frame, units
constexpr float kStationaryTime = 0.5f;               // seconds still before a moved obstacle is cut again
constexpr float kExternalMoveTolerance = 1e-3f;       // transform moves below this are rounding, not placement
constexpr float kTurnMinSpeed = 0.1f;                 // units per second before the object turns

constexpr unsigned short kWalkFlag = 1;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct FreeNavMesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct FreeCrowd {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
struct FreeTileCache {
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompactHeightfield {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeLayerSet {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
struct FreeDetourData {
    void operator()(unsigned char* p) const { dtFree(p); }
};

// Tile layers are stored as they are: a mart's worth is a few hundred kilobytes.
struct PlainCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Polygons come out of the tile cache without flags; the query filter only passes flagged ones.
struct FlagWalkablePolys final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
    }
};

// Recast reports through a context; its errors and warnings go to our log.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        std::string text = "navigation mesh: " + std::string(msg, static_cast<size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR) Log::Error(text);
        else if (category == RC_LOG_WARNING) Log::Warning(text);
    }
};

void ToArray(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// A surface box as Recast triangles: world corners, outward-facing triangles, an area per triangle.
struct BoxGeometry {
    float verts[24];
    int tris[36];
    unsigned char areas[12];
    float bmin[3], bmax[3];
};

// Corner i has x from bit 0, y from bit 1, z from bit 2; each face lists its corners around its edge.
constexpr int kFaceCorners[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

BoxGeometry MakeBox(const NavMeshSurface& surface, rcContext& ctx) {
    BoxGeometry box{};
    const Transform& t = surface.transform();
    Vec3 half = surface.size * 0.5f;
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local = surface.center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                           i & 4 ? half.z : -half.z};
        corners[i] = t.TransformPoint(local);
        ToArray(corners[i], &box.verts[i * 3]);
    }
    Vec3 mid = t.TransformPoint(surface.center);
    for (int f = 0; f < 6; ++f) {
        // Outward from a unit step, so that flat boxes (planes) still know their up and down faces.
        Vec3 axis{};
        float sign = f % 2 ? 1.0f : -1.0f;
        if (f / 2 == 0) axis.x = sign;
        else if (f / 2 == 1) axis.y = sign;
        else axis.z = sign;
        Vec3 outward = t.TransformPoint(surface.center + axis) - mid;
        const int* q = kFaceCorners[f];
        const int faceTris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (int k = 0; k < 2; ++k) {
            int a = faceTris[k][0], b = faceTris[k][1], c = faceTris[k][2];
            Vec3 n = Vec3::Cross(corners[b] - corners[a], corners[c] - corners[a]);
            if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
            int* tri = &box.tris[(f * 2 + k) * 3];
            tri[0] = a;
            tri[1] = b;
            tri[2] = c;
        }
    }
    if (surface.walkable) rcMarkWalkableTriangles(&ctx, kBakeSlope, box.verts, 8, box.tris, 12, box.areas);
    rcCalcBounds(box.verts, 8, box.bmin, box.bmax);
    return box;
}

// An obstacle box in the world: centre, half sizes (unturned), turn about the vertical axis in radians.
struct ObstaclePose {
    Vec3 center;
    Vec3 half;
    float yaw = 0;
};

ObstaclePose PoseOf(const NavMeshObstacle& obstacle) {
    const Transform& t = obstacle.transform();
    Vec3 s = Vec3::Scale(obstacle.size, t.LossyScale());
    Vec3 f = t.Rotation() * Vec3::Forward();
    float yaw = f.x * f.x + f.z * f.z > 1e-8f ? std::atan2(f.x, f.z) : 0.0f;
    return {t.TransformPoint(obstacle.center), {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f},
            yaw};
}

float YawDifference(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 2 * kPi);
    return d > kPi ? 2 * kPi - d : d;
}

bool PoseMoved(const ObstaclePose& a, const ObstaclePose& b, float distance, float turn) {
    Vec3 dh = a.half - b.half;
    return (a.center - b.center).SqrLength() > distance * distance || std::fabs(dh.x) > distance ||
           std::fabs(dh.y) > distance || std::fabs(dh.z) > distance || YawDifference(a.yaw, b.yaw) > turn;
}

}  // namespace

struct NavigationWorld::Impl {
    struct ObstacleRecord {
        Handle<NavMeshObstacle> owner;
        std::vector<dtObstacleRef> pieces;  // tile-cache obstacles of the current cut
        bool cut = false;
        bool moving = false;                // lifted because it moved; waits to stand still
        float stillTime = 0;
        ObstaclePose cutPose{};
        ObstaclePose lastPose{};
    };

    // Helpers of the tile cache and the Detour objects, in the order they may be freed (last first).
    dtTileCacheAlloc tileAlloc;
    PlainCompressor compressor;
    FlagWalkablePolys meshProcess;
    std::unique_ptr<dtNavMesh, FreeNavMesh> navMesh;
    std::unique_ptr<dtTileCache, FreeTileCache> tileCache;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    dtQueryFilter filter;
    std::vector<dtCrowdAgentParams> applied;  // per crowd slot, what the crowd was last given

    bool buildDue = true;
    bool built = false;
    std::vector<ObjectId> bakedSurfaces;
    int maxAgents = 0;     // the setting: 0 sizes the crowd from the scene
    int crowdSize = 0;     // the crowd's slots now
    bool crowdSized = false;  // sized from the scene, so it may grow
    int meshBuilds = 0;
    int tileRebuilds = 0;
    // The grid of the last full build, kept so that a surface switched on later rebuilds only its tiles.
    rcConfig gridCfg{};
    int gridTilesX = 0, gridTilesY = 0;
    std::vector<std::pair<int, int>> tilesDue;  // tiles under surfaces switched on since the last step
    std::vector<Handle<NavMeshAgent>> agents;  // enabled and active, in the order they came
    std::vector<ObstacleRecord> obstacles;     // likewise
    int pendingTiles = 0;                      // tiles touched by requests the tile cache has not run yet
    uint64_t stamp = 1;                        // moves on with every step and every change of an agent
    bool warnedNoFloor = false;
    bool warnedCrowdFull = false;
    bool warnedPieces = false;

    float cornerVerts[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];

    ~Impl() {
        for (auto& h : agents)
            if (NavMeshAgent* a = h.Get()) {
                a->world_ = nullptr;
                a->crowdIndex_ = -1;
            }
    }

    // ------------------------------------------------------------ mesh

    bool EnsureMesh() {
        if (buildDue) {
            buildDue = false;
            built = Build();
        }
        return built;
    }

    void Teardown() {
        for (auto& h : agents)
            if (NavMeshAgent* a = h.Get()) a->crowdIndex_ = -1;
        for (auto& r : obstacles) {
            r.pieces.clear();
            r.cut = false;
            r.moving = false;
        }
        crowd.reset();
        query.reset();
        tileCache.reset();
        navMesh.reset();
        pendingTiles = 0;
        built = false;
    }

    // The boxes of the enabled surfaces of the active and persistent scenes; `later` gets the boxes of the
    // disabled ones, which the grid is made big enough for.
    void CollectSurfaces(RecastLog& ctx, std::vector<BoxGeometry>& floors, std::vector<BoxGeometry>& solids,
                         std::vector<BoxGeometry>* later) {
        for (NavMeshSurface* s : Engine::Current().FindObjectsOfType<NavMeshSurface>(true)) {
            if (!s->Enabled()) {
                if (later) later->push_back(MakeBox(*s, ctx));
                continue;
            }
            if (later) bakedSurfaces.push_back(s->Id());
            (s->walkable ? floors : solids).push_back(MakeBox(*s, ctx));
        }
    }

    bool Build() {
        Teardown();
        ++meshBuilds;
        tilesDue.clear();
        RecastLog ctx;
        std::vector<BoxGeometry> floors, solids, later;
        bakedSurfaces.clear();
        CollectSurfaces(ctx, floors, solids, &later);
        if (floors.empty()) {
            if (!agents.empty() && !warnedNoFloor) {
                Log::Warning("navigation: no walkable NavMeshSurface in the scene, agents cannot move");
                warnedNoFloor = true;
            }
            return false;
        }

        float bmin[3], bmax[3];
        dtVcopy(bmin, floors[0].bmin);
        dtVcopy(bmax, floors[0].bmax);
        for (const auto& b : floors) {
            dtVmin(bmin, b.bmin);
            dtVmax(bmax, b.bmax);
        }
        for (const auto& b : solids) {
            bmin[1] = std::min(bmin[1], b.bmin[1]);
            bmax[1] = std::max(bmax[1], b.bmax[1]);
        }
        // Surfaces switched off now may be switched on later: the grid covers them too, so that they then
        // rebuild only the tiles under them.
        for (const auto& b : later) {
            dtVmin(bmin, b.bmin);
            dtVmax(bmax, b.bmax);
        }
        bmin[0] -= kCellSize;
        bmin[2] -= kCellSize;
        bmax[0] += kCellSize;
        bmax[2] += kCellSize;
        // The base sits a hair above a cell boundary, so that a floor at a multiple of the cell height comes out
        // of the conservative rasterizer at its own height rather than one cell higher.
        bmin[1] = (std::floor(bmin[1] / kCellHeight) - 2) * kCellHeight + 0.01f * kCellHeight;
        bmax[1] += kBakeHeight + kCellHeight;

        int gw = 0, gh = 0;
        rcCalcGridSize(bmin, bmax, kCellSize, &gw, &gh);
        const int tw = (gw + kTileCells - 1) / kTileCells;
        const int th = (gh + kTileCells - 1) / kTileCells;

        rcConfig cfg{};
        cfg.cs = kCellSize;
        cfg.ch = kCellHeight;
        cfg.walkableSlopeAngle = kBakeSlope;
        cfg.walkableHeight = static_cast<int>(std::ceil(kBakeHeight / kCellHeight));
        cfg.walkableClimb = static_cast<int>(std::floor(kBakeClimb / kCellHeight));
        cfg.walkableRadius = static_cast<int>(std::ceil(kBakeRadius / kCellSize));
        cfg.maxEdgeLen = static_cast<int>(12.0f / kCellSize);
        cfg.maxSimplificationError = kMaxEdgeError;
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg.tileSize = kTileCells;
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        dtVcopy(cfg.bmin, bmin);
        dtVcopy(cfg.bmax, bmax);

        dtTileCacheParams tcp{};
        dtVcopy(tcp.orig, bmin);
        tcp.cs = kCellSize;
        tcp.ch = kCellHeight;
        tcp.width = kTileCells;
        tcp.height = kTileCells;
        tcp.walkableHeight = kBakeHeight;
        tcp.walkableRadius = kBakeRadius;
        tcp.walkableClimb = kBakeClimb;
        tcp.maxSimplificationError = kMaxEdgeError;
        tcp.maxTiles = tw * th * kExpectedLayersPerTile;
        tcp.maxObstacles = kMaxObstaclePieces;
        tileCache.reset(dtAllocTileCache());
        if (!tileCache || dtStatusFailed(tileCache->init(&tcp, &tileAlloc, &compressor, &meshProcess))) {
            Log::Error("navigation: the obstacle tile cache could not be made");
            Teardown();
            return false;
        }

        const int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tcp.maxTiles)))), 14);
        dtNavMeshParams np{};
        dtVcopy(np.orig, bmin);
        np.tileWidth = kTileSize;
        np.tileHeight = kTileSize;
        np.maxTiles = 1 << tileBits;
        np.maxPolys = 1 << (22 - tileBits);
        navMesh.reset(dtAllocNavMesh());
        if (!navMesh || dtStatusFailed(navMesh->init(&np))) {
            Log::Error("navigation: the navigation mesh could not be made");
            Teardown();
            return false;
        }
        query.reset(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(navMesh.get(), kQueryNodes))) {
            Log::Error("navigation: the mesh query could not be made");
            Teardown();
            return false;
        }

        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx)
                if (!BuildTileLayers(tx, ty, cfg, floors, solids, ctx))
                    Log::Error("navigation: tile " + std::to_string(tx) + "," + std::to_string(ty) +
                               " could not be built; agents cannot walk there");
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx)
                if (dtStatusFailed(tileCache->buildNavMeshTilesAt(tx, ty, navMesh.get())))
                    Log::Error("navigation: mesh tile " + std::to_string(tx) + "," + std::to_string(ty) +
                               " could not be made");

        gridCfg = cfg;
        gridTilesX = tw;
        gridTilesY = th;

        crowdSized = maxAgents <= 0;
        int size = maxAgents;
        if (crowdSized) {
            size_t inScene = Engine::Current().FindObjectsOfType<NavMeshAgent>(true).size();
            size = std::max(kDefaultCrowdSize, 2 * static_cast<int>(std::max(agents.size(), inScene)));
        }
        if (!MakeCrowd(size)) {
            Teardown();
            return false;
        }
        built = true;

        // What was registered carries over: obstacles are cut first, then agents are put down around them.
        UpdateObstacles(0);
        for (auto& h : agents)
            if (NavMeshAgent* a = h.Get(); a && a->crowdIndex_ < 0) Place(*a);
        return true;
    }

    bool MakeCrowd(int size) {
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(size, kMaxAgentRadius, navMesh.get())) {
            Log::Error("navigation: the crowd could not be made");
            crowd.reset();
            return false;
        }
        // Fewer avoidance samples than the crowd's default: a mart's crowd needs 60 agents well inside a frame.
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoid);
        applied.assign(static_cast<size_t>(size), dtCrowdAgentParams{});
        crowdSize = size;
        return true;
    }

    // A crowd sized from the scene that is full makes room for twice as many; its agents are put down again
    // where they stand and plan their ways anew.
    bool GrowCrowd() {
        if (!crowdSized || !navMesh) return false;
        for (auto& h : agents)
            if (NavMeshAgent* a = h.Get()) a->crowdIndex_ = -1;
        if (!MakeCrowd(crowdSize * 2)) {
            Teardown();
            return false;
        }
        for (auto& h : agents)
            if (NavMeshAgent* a = h.Get(); a && a->crowdIndex_ < 0) Place(*a);
        return true;
    }

    // Tiles that surfaces switched on since the last full build lie over: built again from every enabled
    // surface, with the obstacles cut into them as they stand.
    void RebuildDueTiles() {
        if (tilesDue.empty() || !tileCache || !navMesh) return;
        RecastLog ctx;
        std::vector<BoxGeometry> floors, solids;
        CollectSurfaces(ctx, floors, solids, nullptr);
        std::sort(tilesDue.begin(), tilesDue.end());
        tilesDue.erase(std::unique(tilesDue.begin(), tilesDue.end()), tilesDue.end());
        Drain();
        for (auto [tx, ty] : tilesDue) {
            dtCompressedTileRef old[kMaxLayersPerTile];
            int n = tileCache->getTilesAt(tx, ty, old, kMaxLayersPerTile);
            for (int i = 0; i < n; ++i) tileCache->removeTile(old[i], nullptr, nullptr);
            const dtMeshTile* meshTiles[kMaxLayersPerTile];
            int m = navMesh->getTilesAt(tx, ty, meshTiles, kMaxLayersPerTile);
            for (int i = 0; i < m; ++i) navMesh->removeTile(navMesh->getTileRef(meshTiles[i]), nullptr, nullptr);
            if (!BuildTileLayers(tx, ty, gridCfg, floors, solids, ctx) ||
                dtStatusFailed(tileCache->buildNavMeshTilesAt(tx, ty, navMesh.get())))
                Log::Error("navigation: tile " + std::to_string(tx) + "," + std::to_string(ty) +
                           " could not be built again; agents cannot walk there");
            ++tileRebuilds;
        }
        tilesDue.clear();
        ++stamp;
    }

    bool BuildTileLayers(int tx, int ty, const rcConfig& cfg, const std::vector<BoxGeometry>& floors,
                         const std::vector<BoxGeometry>& solids, RecastLog& ctx) {
        rcConfig tcfg = cfg;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        tcfg.bmin[0] = cfg.bmin[0] + static_cast<float>(tx) * kTileSize - border;
        tcfg.bmin[2] = cfg.bmin[2] + static_cast<float>(ty) * kTileSize - border;
        tcfg.bmax[0] = cfg.bmin[0] + static_cast<float>(tx + 1) * kTileSize + border;
        tcfg.bmax[2] = cfg.bmin[2] + static_cast<float>(ty + 1) * kTileSize + border;
        auto overlaps = [&](const BoxGeometry& b) {
            return b.bmin[0] <= tcfg.bmax[0] && b.bmax[0] >= tcfg.bmin[0] && b.bmin[2] <= tcfg.bmax[2] &&
                   b.bmax[2] >= tcfg.bmin[2];
        };
        if (std::none_of(floors.begin(), floors.end(), overlaps)) return true;

        std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs,
                                           tcfg.ch))
            return false;
        // Floors go in before solids: where spans merge, the area of the higher top wins only in that order,
        // so a wall standing on a floor stays unwalkable on top.
        for (const auto* list : {&floors, &solids})
            for (const BoxGeometry& b : *list)
                if (overlaps(b) && !rcRasterizeTriangles(&ctx, b.verts, 8, b.tris, b.areas, 12, *solid,
                                                         tcfg.walkableClimb))
                    return false;
        rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, FreeCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf))
            return false;
        solid.reset();
        if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf)) return false;

        std::unique_ptr<rcHeightfieldLayerSet, FreeLayerSet> layers(rcAllocHeightfieldLayerSet());
        if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *layers))
            return false;
        if (layers->nlayers > kMaxLayersPerTile)
            Log::Warning("navigation: tile " + std::to_string(tx) + "," + std::to_string(ty) + " has " +
                         std::to_string(layers->nlayers) + " floor levels; the highest are left out");
        for (int i = 0; i < std::min(layers->nlayers, kMaxLayersPerTile); ++i) {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* raw = nullptr;
            int size = 0;
            dtStatus st = dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &raw,
                                                &size);
            std::unique_ptr<unsigned char, FreeDetourData> data(raw);
            if (dtStatusFailed(st)) return false;
            if (dtStatusFailed(tileCache->addTile(data.get(), size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                return false;
            data.release();  // the tile cache frees it now
        }
        return true;
    }

    bool Snap(Vec3 point, const float* extents, Vec3& onMesh, dtPolyRef& ref) const {
        ref = 0;
        if (!query) return false;
        float c[3], n[3];
        ToArray(point, c);
        if (dtStatusFailed(query->findNearestPoly(c, extents, &filter, &ref, n)) || !ref) return false;
        onMesh = FromArray(n);
        return true;
    }

    // A surface the mesh has not seen: inside the grid only its tiles are built again, at the next step;
    // outside it the whole mesh is.
    void NoteSurface(const NavMeshSurface& s) {
        if (std::find(bakedSurfaces.begin(), bakedSurfaces.end(), s.Id()) != bakedSurfaces.end()) return;
        if (buildDue || !built) {
            buildDue = true;
            return;
        }
        RecastLog ctx;
        BoxGeometry box = MakeBox(s, ctx);
        const rcConfig& g = gridCfg;
        if (box.bmin[0] < g.bmin[0] || box.bmin[2] < g.bmin[2] || box.bmax[0] > g.bmax[0] || box.bmax[2] > g.bmax[2] ||
            box.bmin[1] < g.bmin[1] || box.bmax[1] > g.bmax[1] - kBakeHeight) {
            buildDue = true;
            return;
        }
        bakedSurfaces.push_back(s.Id());
        // Every tile whose bordered area the box reaches, as the full build's overlap test counts them.
        const float border = static_cast<float>(g.borderSize) * g.cs;
        for (int ty = 0; ty < gridTilesY; ++ty)
            for (int tx = 0; tx < gridTilesX; ++tx) {
                float x0 = g.bmin[0] + static_cast<float>(tx) * kTileSize - border;
                float z0 = g.bmin[2] + static_cast<float>(ty) * kTileSize - border;
                float x1 = g.bmin[0] + static_cast<float>(tx + 1) * kTileSize + border;
                float z1 = g.bmin[2] + static_cast<float>(ty + 1) * kTileSize + border;
                if (box.bmin[0] <= x1 && box.bmax[0] >= x0 && box.bmin[2] <= z1 && box.bmax[2] >= z0)
                    tilesDue.emplace_back(tx, ty);
            }
    }

    // ------------------------------------------------------------ obstacles

    void AddObstacle(NavMeshObstacle& o) {
        ObstacleRecord r;
        r.owner = Handle<NavMeshObstacle>(&o);
        obstacles.push_back(std::move(r));
    }

    void RemoveObstacle(const NavMeshObstacle& o) {
        auto it = std::find_if(obstacles.begin(), obstacles.end(), [&](auto& r) { return r.owner.Id() == o.Id(); });
        if (it == obstacles.end()) return;
        Uncut(*it);
        obstacles.erase(it);
    }

    void UpdateObstacles(float dt) {
        if (!built) return;
        for (size_t i = 0; i < obstacles.size();) {
            ObstacleRecord& r = obstacles[i];
            NavMeshObstacle* o = r.owner.Get();
            if (!o) {
                Uncut(r);
                obstacles.erase(obstacles.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
            if (!o->carve) {
                Uncut(r);
                r.moving = false;
                continue;
            }
            ObstaclePose pose = PoseOf(*o);
            if (r.cut) {
                if (PoseMoved(pose, r.cutPose, kCarveMoveThreshold, kCarveTurnThreshold)) {
                    Uncut(r);
                    r.moving = true;
                    r.stillTime = 0;
                }
            } else if (!r.moving) {
                Cut(r, pose);  // just enabled, carve just switched on, or the mesh was rebuilt
            } else {
                bool still = !PoseMoved(pose, r.lastPose, kStillEpsilon, kCarveTurnThreshold * 0.1f);
                r.stillTime = still ? r.stillTime + dt : 0;
                if (r.stillTime >= kStationaryTime) {
                    Cut(r, pose);
                    r.moving = false;
                }
            }
            r.lastPose = pose;
        }
        Drain();
    }

    void Cut(ObstacleRecord& r, const ObstaclePose& pose) {
        r.cut = true;
        r.cutPose = pose;
        r.lastPose = pose;
        // Grown by the agent radius, as the floor edges are, and reaching a step below its base so that a box
        // standing on the floor covers the floor's cells.
        float hx = pose.half.x + kBakeRadius, hz = pose.half.z + kBakeRadius;
        float hy = pose.half.y + kBakeClimb * 0.5f;
        float cy = pose.center.y - kBakeClimb * 0.5f;
        float quarter = pose.yaw / (kPi * 0.5f);
        float nearest = std::round(quarter);
        bool square = std::fabs(quarter - nearest) < 1e-4f;
        float yaw = pose.yaw;
        if (square) {
            if ((static_cast<int>(nearest) % 2 + 2) % 2 == 1) std::swap(hx, hz);
            yaw = 0;
        }
        float maxPiece = square ? kTileSize : kMaxTurnedPiece;
        int nx = std::max(1, static_cast<int>(std::ceil(2 * hx / maxPiece)));
        int nz = std::max(1, static_cast<int>(std::ceil(2 * hz / maxPiece)));
        float px = hx / static_cast<float>(nx), pz = hz / static_cast<float>(nz);
        float cs = std::cos(yaw), sn = std::sin(yaw);
        for (int ix = 0; ix < nx; ++ix)
            for (int iz = 0; iz < nz; ++iz) {
                float lx = -hx + (2 * static_cast<float>(ix) + 1) * px;
                float lz = -hz + (2 * static_cast<float>(iz) + 1) * pz;
                Vec3 c{pose.center.x + lx * cs + lz * sn, cy, pose.center.z - lx * sn + lz * cs};
                AddPiece(r, c, {px, hy, pz}, yaw, square);
            }
    }

    void AddPiece(ObstacleRecord& r, Vec3 center, Vec3 half, float yaw, bool square) {
        float c[3], h[3], bmin[3], bmax[3];
        ToArray(center, c);
        ToArray(half, h);
        // The bounds the tile cache itself uses to find the tiles a piece touches.
        float reach = square ? 0.0f : 1.41f * std::max(half.x, half.z);
        bmin[0] = c[0] - (square ? h[0] : reach);
        bmax[0] = c[0] + (square ? h[0] : reach);
        bmin[1] = c[1] - h[1];
        bmax[1] = c[1] + h[1];
        bmin[2] = c[2] - (square ? h[2] : reach);
        bmax[2] = c[2] + (square ? h[2] : reach);
        dtCompressedTileRef touched[32];
        int n = 0;
        tileCache->queryTiles(bmin, bmax, touched, &n, 32);
        if (n == 0) return;  // off the mesh: nothing to cut
        if (pendingTiles + n > kMaxTilesPerBatch) Drain();
        dtObstacleRef ref = 0;
        auto add = [&] {
            return square ? tileCache->addBoxObstacle(bmin, bmax, &ref) : tileCache->addBoxObstacle(c, h, yaw, &ref);
        };
        dtStatus st = add();
        if (dtStatusFailed(st) && dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
            Drain();
            st = add();
        }
        if (dtStatusFailed(st)) {
            if (!warnedPieces) {
                Log::Error("navigation: more than " + std::to_string(kMaxObstaclePieces) +
                           " obstacle pieces are cut at once; the rest stay uncut");
                warnedPieces = true;
            }
            return;
        }
        pendingTiles += n;
        r.pieces.push_back(ref);
    }

    void Uncut(ObstacleRecord& r) {
        r.cut = false;
        if (!tileCache) {
            r.pieces.clear();
            return;
        }
        for (dtObstacleRef ref : r.pieces) {
            const dtTileCacheObstacle* ob = tileCache->getObstacleByRef(ref);
            int n = ob ? ob->ntouched : 0;
            if (pendingTiles + n > kMaxTilesPerBatch) Drain();
            dtStatus st = tileCache->removeObstacle(ref);
            if (dtStatusFailed(st) && dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
                Drain();
                st = tileCache->removeObstacle(ref);
            }
            if (dtStatusFailed(st)) Log::Error("navigation: an obstacle piece could not be removed");
            else pendingTiles += n;
        }
        r.pieces.clear();
    }

    // Runs the tile cache until every request is in and every touched tile rebuilt.
    void Drain() {
        if (!tileCache) return;
        bool upToDate = false;
        for (int i = 0; i < kMaxTileUpdatesPerDrain && !upToDate; ++i)
            if (dtStatusFailed(tileCache->update(0, navMesh.get(), &upToDate))) {
                Log::Error("navigation: a mesh tile could not be rebuilt around an obstacle");
            }
        pendingTiles = 0;
    }

    // ------------------------------------------------------------ agents

    // `approaching`: within the last stretch of its path, where the agent steers straight for the end.
    dtCrowdAgentParams ParamsFor(const NavMeshAgent& a, bool approaching = false) const {
        dtCrowdAgentParams p{};
        p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
        p.height = std::max(a.height, 0.1f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 0;
        // No separation push: it keeps agents from ever reaching places close to one another (queues).
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // Only walking agents dodge; a standing one would otherwise sidestep whoever comes near. Near the end
        // they stop dodging too: avoidance keeps clear of mesh edges, so an end on an edge would never be reached.
        bool walking = a.hasDestination_ && !a.arrived_ && !a.failed_ && p.maxSpeed > 0;
        if (walking && !approaching) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        p.userData = nullptr;
        return p;
    }

    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
               a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
               a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
               a.queryFilterType == b.queryFilterType;
    }

    void ApplyParams(NavMeshAgent& a) {
        bool approaching = false;
        if (a.hasDestination_ && !a.arrived_ && !a.failed_ &&
            crowd->getAgent(a.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID)
            approaching = Remaining(a) <= std::max(a.stoppingDistance, 0.0f) + 2 * std::max(a.radius, 0.05f);
        dtCrowdAgentParams p = ParamsFor(a, approaching);
        dtCrowdAgentParams& last = applied[static_cast<size_t>(a.crowdIndex_)];
        if (SameParams(p, last)) return;
        crowd->updateAgentParameters(a.crowdIndex_, &p);
        last = p;
    }

    void AddAgent(NavMeshAgent& a) {
        agents.emplace_back(&a);
        if (EnsureMesh() && a.crowdIndex_ < 0) Place(a);
    }

    void RemoveAgent(NavMeshAgent& a) {
        Unplace(a);
        a.world_ = nullptr;
        a.hasDestination_ = false;
        a.arrived_ = false;
        a.failed_ = false;
        a.retries_ = 0;
        a.stopApplied_ = false;
        std::erase_if(agents, [&](auto& h) { return h.Id() == a.Id(); });
        ++stamp;
    }

    void Unplace(NavMeshAgent& a) {
        if (a.crowdIndex_ >= 0 && crowd) crowd->removeAgent(a.crowdIndex_);
        a.crowdIndex_ = -1;
    }

    void WriteTransform(NavMeshAgent& a, Vec3 p) {
        Transform& t = a.transform();
        t.SetPosition(p);
        a.written_ = t.Position();
    }

    // Puts an agent into the crowd at the mesh point nearest its transform.
    void Place(NavMeshAgent& a) {
        Vec3 p;
        dtPolyRef ref;
        if (!Snap(a.transform().Position(), kPlacementExtents, p, ref)) {
            if (!a.warnedOffMesh_) {
                Log::Warning("navigation: agent \"" + a.Name() + "\" is not on the navigation mesh; it waits there");
                a.warnedOffMesh_ = true;
            }
            return;
        }
        dtCrowdAgentParams params = ParamsFor(a);
        float pos[3];
        ToArray(p, pos);
        int idx = crowd->addAgent(pos, &params);
        if (idx < 0) {
            // Growing puts this agent down too.
            if (GrowCrowd()) return;
            if (!warnedCrowdFull) {
                Log::Error("navigation: more than " + std::to_string(crowdSize) + " agents; \"" + a.Name() +
                           "\" waits for room in the crowd");
                warnedCrowdFull = true;
            }
            return;
        }
        a.crowdIndex_ = idx;
        a.warnedOffMesh_ = false;
        a.stopApplied_ = false;
        applied[static_cast<size_t>(idx)] = params;
        WriteTransform(a, p);
        if (a.hasDestination_ && !a.arrived_ && !a.failed_) RequestPath(a);
        ++stamp;
    }

    void RequestPath(NavMeshAgent& a) {
        Vec3 p;
        dtPolyRef ref;
        float target[3];
        if (!Snap(a.destination_, kDestinationExtents, p, ref)) {
            a.failed_ = true;
            return;
        }
        ToArray(p, target);
        if (!crowd->requestMoveTarget(a.crowdIndex_, ref, target)) a.failed_ = true;
    }

    static void ZeroVelocity(dtCrowdAgent& ag) {
        dtVset(ag.vel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        dtVset(ag.dvel, 0, 0, 0);
    }

    void Arrive(NavMeshAgent& a) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
        a.arrived_ = true;
        a.pathEnd_ = FromArray(ag->corridor.getTarget());
        crowd->resetMoveTarget(a.crowdIndex_);
        ZeroVelocity(*ag);
    }

    // Distance along the path from the agent to the path's end, for an agent with a planned path.
    float Remaining(const NavMeshAgent& a) {
        if (a.remainingStamp_ == stamp) return a.remainingCache_;
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
        float d = 0;
        int n = ag->ncorners;
        const float* from = ag->npos;
        const float* corners = ag->cornerVerts;
        const unsigned char* flags = ag->cornerFlags;
        if (n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
            // The end lies beyond the few corners the crowd looks ahead to: walk the whole corridor.
            n = ag->corridor.findCorners(cornerVerts, cornerFlags, cornerPolys, kMaxCorners, query.get(), &filter);
            corners = cornerVerts;
            flags = cornerFlags;
        }
        if (n == 0) {
            d = dtVdist(from, ag->corridor.getTarget());
        } else {
            d = dtVdist(from, corners);
            for (int i = 1; i < n; ++i) d += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
            if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(&corners[(n - 1) * 3], ag->corridor.getTarget());
        }
        a.remainingStamp_ = stamp;
        a.remainingCache_ = d;
        return d;
    }

    static bool Pending(unsigned char state) {
        return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    // A rebuilt tile (an obstacle cut or lifted) renews its polygons; an agent still standing on an old one
    // would be stuck for direct moves, so it is put down again where it is.
    bool KeepOnMesh(NavMeshAgent& a) {
        if (query->isValidPolyRef(crowd->getAgent(a.crowdIndex_)->corridor.getFirstPoly(), &filter)) return true;
        Unplace(a);
        Place(a);
        return a.crowdIndex_ >= 0;
    }

    void PrepareAgents() {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent* a = agents[i].Get();
            if (!a) continue;
            if (a->crowdIndex_ < 0) {
                Place(*a);
                continue;
            }
            Vec3 p = a->transform().Position();
            if ((p - a->written_).SqrLength() > kExternalMoveTolerance * kExternalMoveTolerance) {
                // Someone placed the object: the agent follows, keeping its destination.
                Unplace(*a);
                Place(*a);
                if (a->crowdIndex_ < 0) continue;
            }
            if (!KeepOnMesh(*a)) continue;
            ApplyParams(*a);
            if (a->isStopped && !a->stopApplied_) ZeroVelocity(*crowd->getEditableAgent(a->crowdIndex_));
            a->stopApplied_ = a->isStopped;
        }
    }

    void FinishAgents(float dt) {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent* a = agents[i].Get();
            if (!a || a->crowdIndex_ < 0) continue;
            dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
            if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
                // The mesh went from under it (cut away) with nothing near: it waits to be placed again.
                Unplace(*a);
                continue;
            }
            if (a->hasDestination_ && !a->arrived_ && !a->failed_) {
                unsigned char state = ag->targetState;
                if (state == DT_CROWDAGENT_TARGET_VALID) {
                    a->retries_ = 0;
                    if (!a->isStopped && Remaining(*a) <= std::max(a->stoppingDistance, kArrivalTolerance))
                        Arrive(*a);
                } else if (state == DT_CROWDAGENT_TARGET_FAILED) {
                    if (++a->retries_ <= kMaxPlanRetries) RequestPath(*a);
                    else a->failed_ = true;
                } else if (state == DT_CROWDAGENT_TARGET_NONE) {
                    a->failed_ = true;  // the crowd found no mesh near the destination any more
                }
                if (a->failed_) ZeroVelocity(*ag);
            }
            WriteTransform(*a, FromArray(ag->npos));
            Vec3 v = a->velocity();
            v.y = 0;
            if (a->updateRotation && v.SqrLength() > kTurnMinSpeed * kTurnMinSpeed) {
                Transform& t = a->transform();
                Quat facing = Quat::LookRotation(v.Normalized());
                t.SetRotation(Quat::RotateTowards(t.Rotation(), facing, std::max(a->angularSpeed, 0.0f) * dt));
            }
        }
    }

    void Step(float dt) {
        ++stamp;
        if (!EnsureMesh()) return;
        RebuildDueTiles();
        UpdateObstacles(dt);
        PrepareAgents();
        if (dt > 0) crowd->update(dt, nullptr);
        ++stamp;
        FinishAgents(dt);
    }
};

// ---------------------------------------------------------------- NavMeshSurface

void NavMeshSurface::Fields(FieldVisitor& v) {
    v("center", center);
    v("size", size);
    v("walkable", walkable);
}

void NavMeshSurface::OnEnable() {
    if (!Engine::HasCurrent()) return;
    if (NavigationWorld* w = Engine::Current().FindSystem<NavigationWorld>()) w->impl_->NoteSurface(*this);
}

// ---------------------------------------------------------------- NavMeshObstacle

void NavMeshObstacle::Fields(FieldVisitor& v) {
    v("center", center);
    v("size", size);
    v("carve", carve);
}

void NavMeshObstacle::OnEnable() { Engine::Current().GetSystem<NavigationWorld>().impl_->AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
    if (!Engine::HasCurrent()) return;
    if (NavigationWorld* w = Engine::Current().FindSystem<NavigationWorld>()) w->impl_->RemoveObstacle(*this);
}

// ---------------------------------------------------------------- NavMeshAgent

void NavMeshAgent::Fields(FieldVisitor& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
    v("height", height);
    v("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() {
    world_ = &Engine::Current().GetSystem<NavigationWorld>();
    world_->impl_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->impl_->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!isOnNavMesh()) return false;
    NavigationWorld::Impl& w = *world_->impl_;
    Vec3 p;
    dtPolyRef ref;
    if (!w.Snap(target, kDestinationExtents, p, ref)) return false;
    float t[3];
    ToArray(p, t);
    if (!w.crowd->requestMoveTarget(crowdIndex_, ref, t)) return false;
    destination_ = p;
    hasDestination_ = true;
    arrived_ = false;
    failed_ = false;
    retries_ = 0;
    ++w.stamp;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    failed_ = false;
    retries_ = 0;
    if (!isOnNavMesh()) return;
    NavigationWorld::Impl& w = *world_->impl_;
    w.crowd->resetMoveTarget(crowdIndex_);
    NavigationWorld::Impl::ZeroVelocity(*w.crowd->getEditableAgent(crowdIndex_));
    ++w.stamp;
}

Vec3 NavMeshAgent::destination() const {
    if (hasDestination_) return destination_;
    if (isOnNavMesh()) return FromArray(world_->impl_->crowd->getAgent(crowdIndex_)->npos);
    return transform().Position();
}

bool NavMeshAgent::isOnNavMesh() const { return world_ && crowdIndex_ >= 0; }

bool NavMeshAgent::pathPending() const {
    if (!isOnNavMesh() || !hasDestination_ || arrived_ || failed_) return false;
    unsigned char state = world_->impl_->crowd->getAgent(crowdIndex_)->targetState;
    return NavigationWorld::Impl::Pending(state) || state == DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::hasPath() const {
    if (!isOnNavMesh() || !hasDestination_ || arrived_ || failed_) return false;
    return world_->impl_->crowd->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    if (!isOnNavMesh() || failed_) return kInfinity;
    NavigationWorld::Impl& w = *world_->impl_;
    const dtCrowdAgent* ag = w.crowd->getAgent(crowdIndex_);
    if (arrived_) return Vec3::Distance(FromArray(ag->npos), pathEnd_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kInfinity;
    return w.Remaining(*this);
}

Vec3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh() || isStopped || arrived_ || failed_) return {};
    return FromArray(world_->impl_->crowd->getAgent(crowdIndex_)->vel);
}

void NavMeshAgent::SetVelocity(Vec3 v) {
    if (!isOnNavMesh()) return;
    dtCrowdAgent* ag = world_->impl_->crowd->getEditableAgent(crowdIndex_);
    ToArray(v, ag->vel);
    ++world_->impl_->stamp;
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!world_) return false;
    NavigationWorld::Impl& w = *world_->impl_;
    if (!w.EnsureMesh()) return false;
    Vec3 p;
    dtPolyRef ref;
    if (!w.Snap(position, kPlacementExtents, p, ref)) return false;
    w.Unplace(*this);
    transform().SetPosition(p);
    w.Place(*this);
    return isOnNavMesh();
}

bool NavMeshAgent::Move(Vec3 offset) {
    if (!isOnNavMesh()) return false;
    NavigationWorld::Impl& w = *world_->impl_;
    if (!w.KeepOnMesh(*this)) return false;
    dtCrowdAgent* ag = w.crowd->getEditableAgent(crowdIndex_);
    float target[3];
    ToArray(FromArray(ag->npos) + offset, target);
    ag->corridor.movePosition(target, w.query.get(), &w.filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    w.WriteTransform(*this, FromArray(ag->npos));
    ++w.stamp;
    return true;
}

// ---------------------------------------------------------------- NavigationWorld

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}
NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::Rebuild() {
    impl_->buildDue = false;
    impl_->built = impl_->Build();
    return impl_->built;
}

bool NavigationWorld::HasMesh() { return impl_->EnsureMesh(); }

bool NavigationWorld::ClosestPoint(Vec3 point, Vec3& onMesh, Vec3 halfExtents) {
    if (!impl_->EnsureMesh()) return false;
    float ext[3];
    ToArray(halfExtents, ext);
    dtPolyRef ref;
    return impl_->Snap(point, ext, onMesh, ref);
}

bool NavigationWorld::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    if (!impl_->EnsureMesh()) return false;
    Impl& w = *impl_;
    Vec3 start, end;
    dtPolyRef startRef, endRef;
    if (!w.Snap(from, kPlacementExtents, start, startRef) || !w.Snap(to, kDestinationExtents, end, endRef))
        return false;
    float s[3], e[3];
    ToArray(start, s);
    ToArray(end, e);
    dtPolyRef path[kMaxPathPolys];
    int npath = 0;
    if (dtStatusFailed(w.query->findPath(startRef, endRef, s, e, &w.filter, path, &npath, kMaxPathPolys)) || !npath)
        return false;
    if (path[npath - 1] != endRef) {
        float nearest[3];
        if (dtStatusFailed(w.query->closestPointOnPoly(path[npath - 1], e, nearest, nullptr))) return false;
        dtVcopy(e, nearest);
    }
    int n = 0;
    if (dtStatusFailed(w.query->findStraightPath(s, e, path, npath, w.cornerVerts, w.cornerFlags, w.cornerPolys, &n,
                                                 kMaxCorners)))
        return false;
    for (int i = 0; i < n; ++i) corners.push_back(FromArray(&w.cornerVerts[i * 3]));
    return n > 0;
}

int NavigationWorld::AgentsOnMesh() const {
    int n = 0;
    for (auto& h : impl_->agents)
        if (NavMeshAgent* a = h.Get(); a && a->crowdIndex_ >= 0) ++n;
    return n;
}

int NavigationWorld::MeshBuilds() const { return impl_->meshBuilds; }
int NavigationWorld::TileRebuilds() const { return impl_->tileRebuilds; }
int NavigationWorld::CrowdSize() const { return impl_->crowd ? impl_->crowdSize : 0; }
void NavigationWorld::SetMaxAgents(int agents) {
    impl_->maxAgents = agents;
    impl_->buildDue = true;
}
int NavigationWorld::MaxAgents() const { return impl_->maxAgents; }

int NavigationWorld::CarvedObstacles() const {
    return static_cast<int>(std::count_if(impl_->obstacles.begin(), impl_->obstacles.end(), [](auto& r) { return r.cut; }));
}

void NavigationWorld::Step(Phase phase, double scaledDt, double) {
    if (phase == Phase::Navigation) impl_->Step(static_cast<float>(scaledDt));
}

void NavigationWorld::OnObjectRemoved(GameObject& obj) {
    // Components leave on their own OnDisable; this catches any that did not get one. Objects without
    // either kind pass at once, so switching a pooled object costs the same however many agents walk.
    if (!obj.GetComponent<NavMeshAgent>() && !obj.GetComponent<NavMeshObstacle>()) return;
    auto& agents = impl_->agents;
    for (size_t i = 0; i < agents.size();) {
        NavMeshAgent* a = agents[i].Get();
        if (a && &a->gameObject() == &obj) impl_->RemoveAgent(*a);
        else ++i;
    }
    auto& obstacles = impl_->obstacles;
    for (size_t i = 0; i < obstacles.size();) {
        NavMeshObstacle* o = obstacles[i].owner.Get();
        if (o && &o->gameObject() == &obj) impl_->RemoveObstacle(*o);
        else ++i;
    }
}

void NavigationWorld::OnSceneActivated(Scene&) { impl_->buildDue = true; }
