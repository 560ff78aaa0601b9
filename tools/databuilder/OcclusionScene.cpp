/*
 * Turns a list of boxes, rooms and doors into occlusion data, and builds a small live scene that
 * uses such data. The three layout functions give the rooms, doors and boxes; the builder makes
 * the box objects first, measures their renderers, bakes those measured bounds with the layout's
 * rooms and doors, and then adds the portals. Position is the link between the parts: a renderer's
 * or portal's place in the settings' arrays has to match the user index baked for it. The builder
 * records what it makes in the scene struct, from which the destroy function later releases it.
 */
#include "tools/databuilder/OcclusionScene.h"

#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/occlusion_kit/TomeWriter.h"

namespace databuilder
{
namespace
{
const int kRoomCount = 4;

AABB FromMinMax(const Vector3f& minimum, const Vector3f& maximum)
{
    // The box is stored as a centre and half sizes: z from 10 to 20 becomes centre 15 and extent
    // 5.
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}
} // namespace

std::vector<uint8_t> BakeOcclusionData(const std::vector<AABB>& objects, const std::vector<AABB>& rooms,
                                       const std::vector<OcclusionDoor>& doors)
{
    occlusion::TomeWriter writer;
    // Cells are added in room order and their return values are not kept, so the loops below use a
    // room's index as its cell number. Adding another cell before or between these would shift
    // those links.
    for (const AABB& room : rooms)
    {
        const Vector3f minimum = room.GetMin();
        const Vector3f maximum = room.GetMax();
        writer.AddCell(&minimum.x, &maximum.x);
    }
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const Vector3f minimum = objects[i].GetMin();
        const Vector3f maximum = objects[i].GetMax();
        const int object = writer.AddObject((uint32_t)i, &minimum.x, &maximum.x);
        // An object is linked to each room it meets, so one that straddles a wall belongs to both
        // cells, and one outside all rooms belongs to none.
        for (size_t room = 0; room < rooms.size(); ++room)
            if (IntersectAABBAABB(objects[i], rooms[room]))
                writer.AddCellObject((int)room, object);
    }
    for (size_t d = 0; d < doors.size(); ++d)
    {
        int sides[2] = {-1, -1};
        int found = 0;
        // The search stops at two, so a door that meets three rooms joins the two with the lowest
        // indices. The scene's doors are flat and lie on the shared face of two rooms, which
        // relies on touching boxes counting as meeting.
        for (size_t room = 0; room < rooms.size() && found < 2; ++room)
            if (IntersectAABBAABB(doors[d].box, rooms[room]))
                sides[found++] = (int)room;
        // A door that does not join two rooms leads nowhere.
        if (found < 2)
            continue;
        const Vector3f minimum = doors[d].box.GetMin();
        const Vector3f maximum = doors[d].box.GetMax();
        // The index uses d, not a count of gates made, so a skipped door leaves a gap and later
        // doors keep their places. With four objects, doors 0 and 1 carry 4 and 5.
        const int gate =
            writer.AddGate((uint32_t)(objects.size() + d), sides[0], sides[1], &minimum.x, &maximum.x);
        writer.AddCellGate(sides[0], gate);
        writer.AddCellGate(sides[1], gate);
    }
    return writer.Write();
}

std::vector<AABB> OcclusionSceneRooms()
{
    std::vector<AABB> rooms;
    for (int room = 0; room < kRoomCount; ++room)
        rooms.push_back(FromMinMax(Vector3f(-5.0f, 0.0f, 10.0f * (float)room), Vector3f(5.0f, 5.0f, 10.0f * (float)room + 10.0f)));
    return rooms;
}

std::vector<OcclusionDoor> OcclusionSceneDoors()
{
    std::vector<OcclusionDoor> doors;
    // Wall n is the plane z = 10n between rooms n - 1 and n. Minimum and maximum z are equal, so
    // door 0 has centre (0, 1.5, 10) and extent (1, 1.5, 0).
    for (int wall = 1; wall <= 2; ++wall)
        doors.push_back({FromMinMax(Vector3f(-1.0f, 0.0f, 10.0f * (float)wall), Vector3f(1.0f, 3.0f, 10.0f * (float)wall))});
    return doors;
}

std::vector<AABB> OcclusionSceneBoxes()
{
    std::vector<AABB> boxes;
    for (int room = 0; room < kRoomCount; ++room)
        boxes.push_back(AABB(Vector3f(0.0f, 2.0f, 10.0f * (float)room + 5.0f), Vector3f(0.5f, 0.5f, 0.5f)));
    return boxes;
}

// Expects an empty scene, as the lists are appended to and the mesh and settings pointers
// overwritten. On failure it returns false with the error set and leaves the scene partly filled.
bool BuildOcclusionScene(OcclusionScene& scene, std::string& error)
{
    scene.mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (scene.mesh == nullptr)
    {
        error = "cannot create a mesh";
        return false;
    }
    scene.mesh->Reset();
    scene.mesh->SetName("UnitCube");
    scene.mesh->SetBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)));

    const std::vector<AABB> boxes = OcclusionSceneBoxes();
    dynamic_array<PPtr<Renderer>> objects;
    std::vector<AABB> bounds;
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const std::string name = "Room" + std::to_string(i);
        Ormel::GameObject* gameObject =
            CreateGameObjectWithComponents(name.c_str(), "Transform", "MeshFilter", "MeshRenderer", nullptr);
        if (gameObject == nullptr || gameObject->QueryComponent<MeshRenderer>() == nullptr)
        {
            error = "cannot create " + name;
            return false;
        }
        scene.rooms.push_back(gameObject);
        // Position and mesh are set before the world bounds are read further down, since those
        // depend on both.
        gameObject->GetTransform()->SetWorldPosition(boxes[i].m_Center);
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(scene.mesh->GetInstanceID());
        MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>();
        scene.boxes.push_back(renderer);
        objects.push_back(PPtr<Renderer>::FromInstanceID(renderer->GetInstanceID()));
        AABB world;
        renderer->GetWorldAABB(world);
        bounds.push_back(world);
    }

    // The bounds were collected in the same order as the renderer references, so baked index i
    // means entry i of the PVS objects array.
    const std::vector<uint8_t> bytes = BakeOcclusionData(bounds, OcclusionSceneRooms(), OcclusionSceneDoors());
    scene.settings = static_cast<SceneSettings*>(CreateObjectOfClass(kClassSceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
    scene.settings->Reset();
    scene.settings->SetName("SceneSettings");
    scene.settings->SetPVSData(bytes.data(), bytes.size());
    scene.settings->SetPVSObjectsArray(objects);
    dynamic_array<PPtr<OcclusionPortal>> portals;
    const std::vector<OcclusionDoor> doors = OcclusionSceneDoors();
    for (size_t i = 0; i < doors.size(); ++i)
    {
        const std::string name = "Door" + std::to_string(i);
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name.c_str(), "Transform", "OcclusionPortal", nullptr);
        OcclusionPortal* portal = gameObject != nullptr ? gameObject->QueryComponent<OcclusionPortal>() : nullptr;
        if (portal == nullptr)
        {
            error = "cannot create " + name;
            return false;
        }
        scene.doors.push_back(gameObject);
        scene.portals.push_back(portal);
        gameObject->GetTransform()->SetWorldPosition(doors[i].box.m_Center);
        // The portal takes a full size where the box holds half sizes: an extent of (1, 1.5, 0)
        // gives (2, 3, 0).
        portal->SetSize(doors[i].box.m_Extent * 2.0f);
        portal->SetOpen(false);
        portals.push_back(PPtr<OcclusionPortal>(portal));
    }
    scene.settings->SetPVSPortalsArray(portals);
    return true;
}

// Works on a partly built scene, as null settings or mesh are skipped, and a second call finds
// nothing left to destroy. The renderers and portals are components that go with their game
// objects, so their lists are only cleared.
void DestroyOcclusionScene(OcclusionScene& scene)
{
    for (Ormel::GameObject* gameObject : scene.rooms)
        DestroyObjectHighLevel(gameObject);
    for (Ormel::GameObject* gameObject : scene.doors)
        DestroyObjectHighLevel(gameObject);
    scene.rooms.clear();
    scene.boxes.clear();
    scene.doors.clear();
    scene.portals.clear();
    for (Object* object : {(Object*)scene.settings, (Object*)scene.mesh})
        if (object != nullptr)
            DestroyObjectHighLevel(object);
    scene.settings = nullptr;
    scene.mesh = nullptr;
}
} // namespace databuilder
