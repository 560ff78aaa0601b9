// Carving on the terrain demo's baked mesh: a carving obstacle (a 2 m box, widened by the
// agents' radius) moves round a circle inside one tile, a step every frame, so each carving pass restores
// that tile from the asset and cuts it again. The pass is measured against restoring the tile
// alone, the least any re-cut must cost: the ratio is what the cut, the merge and building
// the new tile add. It is reported without a goal.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"
#include "tools/databuilder/NavMeshBake.h"

namespace
{
NavMesh* s_Asset = nullptr;
NavMeshObstacle* s_Obstacle = nullptr;
int s_Slot = -1;
Vector3f s_Centre;

// The scene's settings name an asset of the demo's bake; the obstacle sits on the ground in
// the middle of the tile that holds the terrain's centre.
bool Build()
{
    databuilder::NavMeshBakeResult bake;
    std::string error;
    if (!databuilder::BakeNavMesh(databuilder::TerrainDemoNavMeshGeometry(), databuilder::NavMeshBakeSettings(), bake,
                                  error))
        return std::fprintf(stderr, "%s\n", error.c_str()), false;
    s_Asset = static_cast<NavMesh*>(CreateObjectOfClass(kClassNavMesh, 0, kMemBaseObject, kCreateObjectDefault));
    s_Asset->SetMeshData(bake.set.data(), bake.set.size());
    s_Asset->AfterLoad(kAfterLoadFromDisk);
    if (s_Asset->GetNavMesh() == nullptr)
        return false;
    auto* settings = static_cast<NavMeshSettings*>(CreateGameManagerFromCode(kClassNavMeshSettings));
    SetManagerInContext(kNavMeshSettingsSlot, settings);
    settings->SetNavMesh(s_Asset);
    settings->AfterLoad(kAfterLoadFromDisk);
    if (GetNavMeshManager() == nullptr || GetNavMeshManager()->GetCarving() == nullptr)
        return false;

    const float point[3] = {128.0f, 20.0f, 128.0f}, extents[3] = {4.0f, 40.0f, 4.0f};
    Ormel::dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(s_Asset->GetNavMeshQuery()->findNearestPoly(point, extents, &filter, &ref, nearest)) || ref == 0)
        return false;
    s_Slot = (int)s_Asset->GetNavMesh()->decodePolyIdTile(ref);
    const Ormel::dtMeshHeader* h = s_Asset->GetNavMesh()->getTile(s_Slot)->header;
    s_Centre = Vector3f(0.5f * (h->bmin[0] + h->bmax[0]), nearest[1], 0.5f * (h->bmin[2] + h->bmax[2]));

    Ormel::GameObject* object = CreateGameObjectWithComponents("obstacle", "Transform", nullptr);
    object->GetTransform()->SetWorldPosition(s_Centre);
    s_Obstacle = static_cast<NavMeshObstacle*>(CreateAndAddComponent(*object, kClassNavMeshObstacle, nullptr));
    s_Obstacle->SetRadius(1.0f);
    // Tall enough to reach the ground all round the circle.
    s_Obstacle->SetHeight(8.0f);
    s_Obstacle->SetCarving(true);
    return s_Obstacle->GetCarvingIndexRef() != -1;
}

int s_Frame = 0;
bool CarveFrame()
{
    // Round a circle of 8 m about the tile's middle, 64 steps a turn: every pass finds the
    // obstacle moved, and its widened box never reaches the neighbouring tiles.
    const float angle = (float)(s_Frame++ % 64) * (6.2831853f / 64.0f);
    s_Obstacle->GetGameObject()->GetTransform()->SetWorldPosition(
        s_Centre + Vector3f(8.0f * std::cos(angle), 0.0f, 8.0f * std::sin(angle)));
    return GetNavMeshManager()->GetCarving()->CarvePass();
}

void BM_CarvePass(benchmark::State& state)
{
    for (auto _ : state)
        if (!CarveFrame())
        {
            state.SkipWithError("the pass replaced no tile");
            break;
        }
}
BENCHMARK(BM_CarvePass)->Unit(benchmark::kMicrosecond);

void BM_RestoreTile(benchmark::State& state)
{
    for (auto _ : state)
        if (dtStatusFailed(s_Asset->RestoreTile(s_Slot)))
        {
            state.SkipWithError("the tile could not be restored");
            break;
        }
}
BENCHMARK(BM_RestoreTile)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    Ormel::InstallNavMeshAllocator();
    if (!Build())
        return std::fprintf(stderr, "the carving scene could not be set up\n"), 1;
    // The pass must cut the tile (the spot under the obstacle off the mesh), or the ratio
    // measures nothing.
    s_Asset->RestoreTile(s_Slot);
    const int baked = s_Asset->GetNavMesh()->getTile(s_Slot)->header->offMeshBase;
    s_Frame = 16;
    if (!CarveFrame())
        return std::fprintf(stderr, "the carving pass replaced no tile\n"), 1;
    const Vector3f at = s_Obstacle->GetGameObject()->GetTransform()->GetWorldPosition();
    const int carved = s_Asset->GetNavMesh()->getTile(s_Slot)->header->offMeshBase;
    Ormel::dtQueryFilter filter;
    dtPolyRef under = 0;
    float nearest[3];
    const float probe[3] = {at.x, s_Centre.y, at.z};
    const float tall[3] = {0.05f, 10.0f, 0.05f};
    s_Asset->GetNavMeshQuery()->findNearestPoly(probe, tall, &filter, &under, nearest);
    const bool hole = under == 0 || std::hypot(nearest[0] - at.x, nearest[2] - at.z) > 0.01f;
    std::printf("tile %d: %d polygons baked, %d carved (%d vertices), %s under the obstacle\n", s_Slot, baked, carved,
                s_Asset->GetNavMesh()->getTile(s_Slot)->header->vertCount,
                hole ? "no ground" : "ground");
    if (!hole)
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_CarvePass", "BM_RestoreTile", 0.0}});
}
