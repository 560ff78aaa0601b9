// The level "Navigation demo": the terrain demo's ground with its baked navigation mesh named by
// the level's navigation settings, and one agent sent by its script from the middle of the hills
// to a point some 9 m away on the mesh. The script logs the frame the agent arrives and quits.
#include <string>
#include <vector>

#include "Runtime/Misc/PreloadData.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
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

    Vector3f start, destination;
    if (!SnapToNavMesh(bake, Vector3f(120.0f, 20.0f, 120.0f), start, error) ||
        !SnapToNavMesh(bake, Vector3f(124.0f, 20.0f, 126.5f), destination, error))
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* agentObject = builder.Make("Agent", start);
    auto* agent = builder.Add<NavMeshAgent>(agentObject, kClassNavMeshAgent);
    auto* script = builder.Script<Demo::NavigationDemo>(agentObject, "NavigationDemo", "Demo");
    if (agent == nullptr || script == nullptr)
        return (error = builder.GetError(), false);
    agent->SetRadius(0.4f);
    script->destinationX = destination.x;
    script->destinationY = destination.y;
    script->destinationZ = destination.z;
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
