/*
 * Wraps an input in the stored form of a scene settings object, reads it back through the engine's
 * binary transfer and culls one camera against the renderer scene that results. GetRooms builds
 * the rooms, the camera and the settings' leading bytes on the first read, and later reads share
 * them, so a read has to leave the scene as it found it. StoredSettings assembles the bytes,
 * CullSeen culls and counts, and CheckScene compares the node table with the loaded data after
 * loading, after the gates and doors have moved, and once the settings are deleted. A failed check
 * aborts the process.
 */
#include "tests/fuzz/OcclusionDataHarness.h"

#include <cstdlib>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/occlusion_kit/OcclusionKit.h"
#include "support/EngineStart.h"
#include "tests/common/StoredFormBuilder.h"
#include "tools/databuilder/OcclusionScene.h"

namespace
{
void Check(bool promise)
{
    // A plain test and abort, not assert, so the checks also run in builds that define NDEBUG.
    if (!promise)
        abort();
}

// The rooms and a camera in the first one, made once and kept for the process.
struct Rooms
{
    databuilder::OcclusionScene scene;
    Camera* camera = nullptr;
    // The stored form of empty scene settings, before their three fields.
    dynamic_array<uint8_t> settingsBase;
};

Rooms& GetRooms()
{
    // Held through a pointer that is not deleted, so no destructor runs for the rooms at process
    // exit.
    static Rooms* rooms = nullptr;
    if (rooms != nullptr)
        return *rooms;
    rooms = new Rooms();
    std::string error;
    Check(databuilder::BuildOcclusionScene(rooms->scene, error));
    // The rooms' renderers join the scene at the frame's renderer update.
    Renderer::UpdateAllRenderers();
    Ormel::GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
    viewer->GetTransform()->SetWorldPosition(Vector3f(0.0f, 2.0f, 3.0f));
    rooms->camera = viewer->QueryComponent<Camera>();
    rooms->camera->SetOcclusionCulling(true);

    SceneSettings* empty =
        static_cast<SceneSettings*>(CreateObjectOfClass(kClassSceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
    // Writing an empty object yields the fields before the data in the transfer's own layout, so
    // they need not be spelled out here. The three empty arrays at its end are a zero count of
    // four bytes each, 12 bytes in all, and are cut off because StoredSettings appends its own
    // three.
    MemoryCacheWriter sink(rooms->settingsBase);
    BinaryWriteTransfer transfer(kNoTransferFlags);
    transfer.GetCachedWriter().Begin(sink);
    empty->TransferWrite(transfer);
    transfer.GetCachedWriter().End();
    DeleteObject(empty);
    // Three empty arrays end it.
    rooms->settingsBase.resize_uninitialized(rooms->settingsBase.size() - 12);
    return *rooms;
}

// The settings' stored form around the data: the boxes as PVS objects, then the camera and an
// identifier nothing has; four portal references: the rooms' two doors, none and the camera.
dynamic_array<uint8_t> StoredSettings(Rooms& rooms, const uint8_t* data, size_t size)
{
    StoredFormBuilder form;
    form.Int((int32_t)size);
    dynamic_array<uint8_t> bytes = rooms.settingsBase;
    for (size_t i = 0; i < form.Bytes().size(); ++i)
        bytes.push_back(form.Bytes()[i]);
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(data[i]);
    // Pads the whole buffer to a multiple of four before the next field. Where the data starts on
    // a four-byte boundary, 5 bytes of data are followed by three zeros.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    StoredFormBuilder references;
    // The count has to match the references written after it: with four boxes, the camera and the
    // unknown identifier make it 6.
    references.Int((int32_t)rooms.scene.boxes.size() + 2);
    for (MeshRenderer* box : rooms.scene.boxes)
        references.Reference(box->GetInstanceID());
    references.Reference(rooms.camera->GetInstanceID()).Reference(0x7ffffff0);
    references.Int(4).Reference(rooms.scene.portals[0]->GetInstanceID());
    references.Reference(rooms.scene.portals[1]->GetInstanceID()).Reference(0).Reference(rooms.camera->GetInstanceID());
    for (size_t i = 0; i < references.Bytes().size(); ++i)
        bytes.push_back(references.Bytes()[i]);
    return bytes;
}

// Every promise of the renderer scene's table.
void CheckScene(const RendererScene& scene)
{
    const occlusion::Tome* data = scene.GetOcclusionData();
    Check(scene.GetStaticNodeCount() == (data != nullptr ? data->GetObjectCount() : 0));
    Check(scene.GetNodeCount() >= scene.GetStaticNodeCount());
    for (int handle = 0; handle < scene.GetNodeCount(); ++handle)
    {
        const SceneNode& node = scene.GetNode(handle);
        // Static nodes come first and carry their own position as occlusion index; dynamic nodes
        // carry -1. With data for four objects, nodes 0 to 3 hold 0 to 3 and node 4 onwards holds
        // -1. Without data the static count is 0, so all nodes must hold -1.
        Check(node.occlusionIndex == (handle < scene.GetStaticNodeCount() ? handle : -1));
        // The cast gives null for a placeholder without a renderer, which has no handle to
        // compare.
        if (Renderer* renderer = dynamic_cast<Renderer*>(node.renderer))
            Check(renderer->GetSceneHandle() == handle);
    }
}

int CullSeen(Rooms& rooms, bool& usedOcclusion)
{
    CullResults results;
    rooms.camera->Cull(results);
    Check(results.isValid);
    usedOcclusion = results.sceneCullParameters.useOcclusionCulling;
    for (const VisibleNode& node : results.nodes)
        Check(node.renderer != nullptr);
    return (int)results.nodes.size();
}
} // namespace

// Plays one level from load to removal. The report's seen and usedOcclusion come from the first
// cull, before a gate is touched; the later culls are there for the checks inside them.
OcclusionDataReport ReadOcclusionData(const uint8_t* data, size_t size)
{
    Rooms& rooms = GetRooms();
    RendererScene& scene = GetRendererScene();
    OcclusionDataReport report;

    SceneSettings* settings =
        static_cast<SceneSettings*>(CreateObjectOfClass(kClassSceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
    const dynamic_array<uint8_t> stored = StoredSettings(rooms, data, size);
    MemoryCacheReader source(stored);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, stored.size());
    settings->TransferRead(transfer);
    transfer.GetCachedReader().End();
    // The kit has accepted or refused the data by the end of the read, so a null pointer here
    // means refused. The rest still runs then, with no static nodes.
    report.loaded = settings->GetOcclusionData() != nullptr;

    SetManagerInContext(kSceneSettingsSlot, settings);
    settings->AfterLoad(kAfterLoadFromDisk);
    scene.BeginCameraRender();
    CheckScene(scene);
    report.staticNodes = scene.GetStaticNodeCount();
    report.seen = CullSeen(rooms, report.usedOcclusion);
    const int gates = report.loaded ? settings->GetOcclusionData()->GetGateCount() : 0;
    // Starts one below the first gate and goes one past the last, so that bad indices are tried
    // too: two gates give -1, 0, 1 and 2. The limit of 64 bounds the work when the data claims
    // many gates; from 64 gates up the loop ends at 63.
    for (int gate = -1; gate <= gates && gate < 64; ++gate)
        scene.SetPortalOpen(gate, true);
    bool ignored = false;
    CullSeen(rooms, ignored);
    // The doors' portals drive their gates, when the data binds them, as they leave and rejoin.
    for (Ormel::GameObject* door : rooms.scene.doors)
    {
        door->SetActive(false);
        CullSeen(rooms, ignored);
        // The door ends active again, since the next input uses the same doors.
        door->SetActive(true);
    }
    for (int gate = 0; gate < gates && gate < 64; ++gate)
        scene.SetPortalOpen(gate, false);
    CheckScene(scene);

    // The slot is emptied before the delete, so the context is not left pointing at a deleted
    // object.
    SetManagerInContext(kSceneSettingsSlot, nullptr);
    DeleteObject(settings);
    scene.BeginCameraRender();
    CheckScene(scene);
    // The portals outlive the settings, so an index bound by this input must not carry over to the
    // next.
    for (OcclusionPortal* portal : rooms.scene.portals)
        Check(portal->GetPortalIndex() == -1);
    Check(scene.GetNodeCount() == (int)rooms.scene.boxes.size());
    return report;
}

std::vector<uint8_t> BakedRoomsData()
{
    // Static object i is resolved through reference i of the stored settings, so these boxes have
    // to be in the same order as the scene's.
    std::vector<AABB> boxes = databuilder::OcclusionSceneBoxes();
    return databuilder::BakeOcclusionData(boxes, databuilder::OcclusionSceneRooms(), databuilder::OcclusionSceneDoors());
}

void StartEngineForOcclusionData()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ormel::bench::StartEngineWithClasses();
}
