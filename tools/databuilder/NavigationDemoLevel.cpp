// The level "Navigation demo": the terrain demo's ground with its baked navigation mesh named by
// the level's navigation settings, and one agent sent by its script from the middle of the hills
// to a point some 8 m away on the mesh, behind a closed door (an obstacle that carves the mesh)
// across the straight way, then on over a jump link (an off-mesh link made at run time, cheaper
// than walking) to a point 7 m further. The script logs the detour, the crossing and the frame
// the agent arrives, and quits.
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Misc/PreloadData.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/NavigationDemo.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/NavMeshBake.h"

namespace databuilder
{
namespace
{
// The point of the baked mesh nearest to the point asked for, looked for high and low over
// the hills.
bool SnapToNavMesh(const NavMeshBakeResult& bake, const Vector3f& point, Vector3f& snapped, std::string& error)
{
    Ormel::dtNavMesh mesh;
    Ormel::dtNavMeshQuery query;
    if (dtStatusFailed(mesh.initFromSet(bake.set.data(), bake.set.size())) || dtStatusFailed(query.init(&mesh, 64)))
        return (error = "the navigation demo's mesh cannot be read back", false);
    const float extents[3] = {2.0f, 40.0f, 2.0f};
    Ormel::dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query.findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0)
        return (error = "the navigation demo's agent has no ground near its point", false);
    snapped = Vector3f(nearest[0], nearest[1], nearest[2]);
    return true;
}
} // namespace

bool PlaceNavigationDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    writer.Place(*preload, files.assets, 1);

    NavMeshBakeResult bake;
    if (!BakeNavMesh(TerrainDemoNavMeshGeometry(), NavMeshBakeSettings(), bake, error))
        return false;
    auto* navMesh = static_cast<NavMesh*>(MakeObject(kClassNavMesh, made));
    navMesh->SetName("Navigation demo NavMesh");
    navMesh->SetMeshData(bake.set.data(), bake.set.size());

    NavMeshSettings* settings = nullptr;
    for (Object* object : writer.PlacedIn(files.level))
        if (object->GetClassID() == kClassNavMeshSettings)
            settings = static_cast<NavMeshSettings*>(object);
    if (settings == nullptr)
        return (error = "the navigation demo's level has no navigation settings", false);
    settings->SetNavMesh(navMesh);

    Vector3f start, destination, doorAt, jumpFrom, jumpTo, jumpTarget;
    if (!SnapToNavMesh(bake, Vector3f(120.0f, 20.0f, 120.0f), start, error) ||
        !SnapToNavMesh(bake, Vector3f(124.0f, 20.0f, 126.5f), destination, error) ||
        !SnapToNavMesh(bake, (start + destination) * 0.5f + Vector3f(0.0f, 20.0f, 0.0f), doorAt, error) ||
        !SnapToNavMesh(bake, Vector3f(125.5f, 20.0f, 126.5f), jumpFrom, error) ||
        !SnapToNavMesh(bake, Vector3f(129.5f, 20.0f, 126.5f), jumpTo, error) ||
        !SnapToNavMesh(bake, Vector3f(131.0f, 20.0f, 126.5f), jumpTarget, error))
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);

    // The door: 3 m wide, 0.3 m thick and 4 m high, halfway along and turned across the way
    // from the start to the destination; carving cuts it, widened by the agents' radius, out of the mesh.
    Ormel::GameObject* door = builder.Make("Closed door", doorAt);
    auto* obstacle = builder.Add<NavMeshObstacle>(door, kClassNavMeshObstacle);
    if (obstacle == nullptr)
        return (error = builder.GetError(), false);
    const float heading = std::atan2(destination.x - start.x, destination.z - start.z);
    door->GetTransform()->SetLocalRotation(Quaternionf(0.0f, std::sin(0.5f * heading), 0.0f, std::cos(0.5f * heading)));
    door->GetTransform()->SetLocalScale(Vector3f(3.0f, 1.0f, 0.3f));
    obstacle->SetRadius(0.5f);
    obstacle->SetHeight(2.0f);
    obstacle->SetCarving(true);

    // The jump: a link on the "Jump" layer between two points of the hills, costing a tenth of
    // walking, so the way to the jump target takes it.
    Ormel::GameObject* jump = builder.Make("Jump link", jumpFrom);
    Ormel::GameObject* landing = builder.Make("Jump landing", jumpTo);
    auto* link = builder.Add<OffMeshLink>(jump, kClassOffMeshLink);
    if (link == nullptr)
        return (error = builder.GetError(), false);
    link->SetStart(jump->GetTransform());
    link->SetEnd(landing->GetTransform());
    link->SetNavMeshLayer(2);
    link->SetCostOverride(0.1f);
    link->SetBiDirectional(false);

    Ormel::GameObject* agentObject = builder.Make("Agent", start);
    auto* agent = builder.Add<NavMeshAgent>(agentObject, kClassNavMeshAgent);
    auto* script = builder.Script<Demo::NavigationDemo>(agentObject, "NavigationDemo", "Demo");
    if (agent == nullptr || script == nullptr)
        return (error = builder.GetError(), false);
    agent->SetRadius(0.4f);
    script->destinationX = destination.x;
    script->destinationY = destination.y;
    script->destinationZ = destination.z;
    script->jumpTargetX = jumpTarget.x;
    script->jumpTargetY = jumpTarget.y;
    script->jumpTargetZ = jumpTarget.z;
    script->lastFrame = 1200;
    if (builder.Failed())
        return (error = builder.GetError(), false);

    std::vector<Object*> assets = {navMesh};
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    for (Object* asset : assets)
    {
        preload->m_Assets.push_back(PPtr<Object>(asset));
        writer.Place(*asset, files.assets);
    }
    return true;
}
} // namespace databuilder
