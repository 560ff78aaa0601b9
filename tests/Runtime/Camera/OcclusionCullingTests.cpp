// Occlusion culling over the data builder's baked rooms (tools/databuilder/OcclusionScene.h:
// rooms 0 to 3 along +z, closed doors from 0 to 1 and 1 to 2, a wall before 3, a box in each),
// the scene settings that carry the baked data, and the portal and area components.

#include <gtest/gtest.h>

#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/occlusion_kit/OcclusionKit.h"
#include "platform/occlusion_kit/TomeWriter.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Camera/CullingTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tools/databuilder/OcclusionScene.h"

namespace
{
typedef std::vector<std::string> Strings;

// Each test starts with the rooms' settings installed and both gates closed. Tests that destroy or
// null part of m_Rooms must leave it in a state that TearDown can still hand to
// DestroyOcclusionScene.
class OcclusionCulling : public CullingScene
{
protected:
    void SetUp() override
    {
        CullingScene::SetUp();
        std::string error;
        ASSERT_TRUE(databuilder::BuildOcclusionScene(m_Rooms, error)) << error;
        // The rooms' renderers join the scene at the frame's renderer update.
        Renderer::UpdateAllRenderers();
        Install(m_Rooms.settings);
        // In room 0, looking along +z through both doors and at the wall before room 3.
        m_Camera = MakeViewer("Viewer", Vector3f(0, 2, 3));
        m_Camera->SetOcclusionCulling(true);
    }
    void TearDown() override
    {
        // The slot is emptied before the rooms are destroyed, so the scene cannot reach their
        // settings afterwards. The rebuild at the end then runs without data, and the count of 0
        // shows that no static node is carried into the next test.
        SetManagerInContext(kSceneSettingsSlot, nullptr);
        databuilder::DestroyOcclusionScene(m_Rooms);
        CullingScene::TearDown();
        Scene().SetOcclusionDirty();
        Scene().BeginCameraRender();
        EXPECT_EQ(Scene().GetStaticNodeCount(), 0);
    }
    // The level's settings, as a loaded level's: the scene rebuilds at its next camera.
    void Install(SceneSettings* settings)
    {
        // The settings must be in the slot before the rebuild looks for them. Calling
        // BeginCameraRender here runs that rebuild at once, so a test can inspect nodes and gates
        // without culling first.
        SetManagerInContext(kSceneSettingsSlot, settings);
        settings->AfterLoad(kAfterLoadFromDisk);
        Scene().BeginCameraRender();
    }
    Strings Cull(Camera* camera = nullptr)
    {
        CullResults results;
        (camera != nullptr ? camera : m_Camera)->Cull(results);
        // Kept in a member because results ends with this call. It tells a cull that used the
        // baked data from one that fell back to the frustum, which the names alone may not show.
        m_UsedOcclusion = results.sceneCullParameters.useOcclusionCulling;
        return Seen(results);
    }

    databuilder::OcclusionScene m_Rooms;
    Camera* m_Camera = nullptr;
    bool m_UsedOcclusion = false;
};

// Scene handle, occlusion index and position in the baked data must agree for static objects: box
// 2 is node 2 with occlusionIndex 2. The other tests rely on this when they address nodes by
// number.
TEST_F(OcclusionCulling, TheBakedObjectsBecomeTheFirstNodesInTheDatasOrder)
{
    ASSERT_NE(Scene().GetOcclusionData(), nullptr);
    EXPECT_EQ(Scene().GetStaticNodeCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Scene().GetNode(i).renderer, static_cast<BaseRenderer*>(m_Rooms.boxes[(size_t)i])) << i;
        EXPECT_EQ(Scene().GetNode(i).occlusionIndex, i);
        EXPECT_EQ(m_Rooms.boxes[(size_t)i]->GetSceneHandle(), i);
    }
}

TEST_F(OcclusionCulling, WhatNoSeenCellHoldsIsCulledThoughInTheFrustumAndClosedGatesHideWhatLiesBehind)
{
    // The data builder's doors are closed: every gate starts closed.
    EXPECT_EQ(Cull(), Strings{"Room0"});
    EXPECT_TRUE(m_UsedOcclusion);
    // These calls set the gates by index and leave the portal components alone. Gate 0 joins rooms
    // 0 and 1, gate 1 joins rooms 1 and 2, and no gate leads to room 3.
    Scene().SetPortalOpen(0, true);
    Scene().SetPortalOpen(1, true);
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1", "Room2"})) << "room 3 lies in the frustum behind a wall";
    m_Camera->SetOcclusionCulling(false);
    // With occlusion off only the frustum counts, so room 3 appears. This proves that it was the
    // baked data, not the camera's planes, that hid it above.
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1", "Room2", "Room3"}));
    m_Camera->SetOcclusionCulling(true);
    // Gate 0 is still open from before, so closing gate 1 takes away room 2 alone.
    Scene().SetPortalOpen(1, false);
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1"}));
}

TEST_F(OcclusionCulling, DynamicRenderersShowWhereTheyMeetASeenCell)
{
    Scene().SetPortalOpen(0, true);
    Scene().SetPortalOpen(1, true);
    // Neither box is in the baked data, so they are tested against the cells the camera sees. With
    // both gates open room 1 is seen and its box passes; the box at z 35 is in room 3, which stays
    // unseen, so it is dropped.
    MakeBox("InRoom1", Vector3f(2, 2, 15));
    MakeBox("InRoom3", Vector3f(2, 2, 35));
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1", "Room2", "InRoom1"}));
}

TEST_F(OcclusionCulling, ACameraOutsideEveryCellCullsByItsFrustum)
{
    // At z -5 the viewer stands in front of room 0, in no cell, so there is nothing to start a
    // visibility query from. The cull falls back to the frustum and shows even room 3, although
    // both gates are closed.
    Camera* outside = MakeViewer("Outside", Vector3f(0, 2, -5));
    outside->SetOcclusionCulling(true);
    EXPECT_EQ(Cull(outside), (Strings{"Room0", "Room1", "Room2", "Room3"}));
    EXPECT_FALSE(m_UsedOcclusion) << "the kit answered 5";
}

TEST_F(OcclusionCulling, AStaticObjectWhoseRendererIsGoneKeepsAPlaceholder)
{
    DestroyObjectHighLevel(m_Rooms.rooms[1]);
    // The game object is gone, so the entry is nulled to leave no dangling pointer in m_Rooms.
    // boxes[1] still points at the destroyed renderer and must not be used from here on.
    m_Rooms.rooms[1] = nullptr;
    // The count stays 4: the destroyed renderer's node is emptied in place, because removing it
    // would shift the nodes that the baked indices name.
    EXPECT_EQ(Scene().GetNodeCount(), 4);
    EXPECT_EQ(Scene().GetNode(1).renderer, nullptr);
    // After a rebuild the slot is a placeholder still, so that index 2 names room 2's box.
    Scene().SetOcclusionDirty();
    Scene().BeginCameraRender();
    EXPECT_EQ(Scene().GetStaticNodeCount(), 4);
    EXPECT_EQ(Scene().GetNode(1).renderer, nullptr);
    EXPECT_EQ(Scene().GetNode(2).renderer, static_cast<BaseRenderer*>(m_Rooms.boxes[2]));
    Scene().SetPortalOpen(0, true);
    Scene().SetPortalOpen(1, true);
    // Room 2 is seen through room 1, whose cell still exists although its box does not.
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room2"}));
    // Without data the placeholder leaves.
    SetManagerInContext(kSceneSettingsSlot, nullptr);
    Scene().SetOcclusionDirty();
    // The count is already 3 here, with no camera render after SetOcclusionDirty.
    EXPECT_EQ(Scene().GetNodeCount(), 3);
    std::vector<MeshRenderer*> kept = {m_Rooms.boxes[0], m_Rooms.boxes[2], m_Rooms.boxes[3]};
    // Once the placeholder is gone a box's handle need not match its room number, so each box is
    // looked up by its current handle.
    for (MeshRenderer* box : kept)
        EXPECT_EQ(Scene().GetNode(box->GetSceneHandle()).renderer, static_cast<BaseRenderer*>(box));
    // TearDown still passes m_Rooms to DestroyOcclusionScene. The box list holds a stale pointer
    // at index 1 and the room list a null there, so both are taken out first.
    m_Rooms.boxes.clear();
    m_Rooms.rooms.erase(m_Rooms.rooms.begin() + 1);
}

TEST_F(OcclusionCulling, PortalIndicesOutsideTheDataAreReported)
{
    LogRecorder log;
    // Two gates make 0 and 1 the valid indices. The values test just below the range, just past it
    // and far past it, and each must be reported once.
    for (int portal : {-1, 2, 100})
        Scene().SetPortalOpen(portal, true);
    EXPECT_EQ(log.CountContaining("Invalid portal index"), 3) << log.Texts();
    SetManagerInContext(kSceneSettingsSlot, nullptr);
    Scene().SetOcclusionDirty();
    Scene().BeginCameraRender();
    log.Clear();
    // Index 5 would be out of range with the data installed, but with no data the call returns
    // silently.
    Scene().SetPortalOpen(5, true);
    EXPECT_TRUE(log.Empty()) << "without data nothing is asked";
}

TEST_F(OcclusionCulling, ShadowCastersOfALightComeFromTheCellsTheCameraSaw)
{
    Scene().SetPortalOpen(0, true);
    Scene().SetPortalOpen(1, true);
    MakeBox("InRoom1", Vector3f(2, 2, 15));
    MakeBox("InRoom3", Vector3f(2, 2, 35));
    CullResults camera;
    m_Camera->Cull(camera);
    // A light reaching z 20 and no further.
    SceneCullingParameters light = camera.sceneCullParameters;
    // The plane faces -z, so a point's distance is 20 - z: z 15 gives 5 and is kept, z 35 gives
    // -15 and is culled. One plane is enough, so the count is set to 1.
    light.cullingPlanes[0] = Plane(Vector3f(0, 0, -1), 20.0f);
    light.cullingPlaneCount = 1;
    light.layerCull = kLayerCullNone;
    IndexList lists[kVisibleListCount];
    ASSERT_TRUE(CullShadowCastersWithOcclusion(light, camera, lists));
    // The camera sees rooms 0 to 2, and the light's plane then removes the box of room 2. That
    // leaves static nodes 0 and 1.
    ASSERT_EQ(lists[kStaticRenderers].size, 2);
    EXPECT_EQ(lists[kStaticRenderers].indices[0], 0);
    EXPECT_EQ(lists[kStaticRenderers].indices[1], 1);
    ASSERT_EQ(lists[kDynamicRenderers].size, 1);
    // Dynamic indices count within the dynamic array, so the node is fetched through
    // light.renderers. Handle 4 is the first after the four static nodes, which is the box
    // InRoom1.
    EXPECT_EQ(light.renderers[kDynamicRenderers].nodes[lists[kDynamicRenderers].indices[0]].renderer,
              Scene().GetNode(4).renderer);
}

TEST_F(OcclusionCulling, TheStoredDataReachesTheKitAndIsWrittenBackAsTheKitHoldsIt)
{
    const occlusion::Tome* data = m_Rooms.settings->GetOcclusionData();
    ASSERT_NE(data, nullptr);
    // The bytes are copied out so that they can be compared with what a second settings object
    // holds after reading the stream.
    const std::vector<uint8_t> baked(data->GetData(), data->GetData() + data->GetSize());
    ByteBuffer stored = WriteStream(*m_Rooms.settings);
    SceneSettings* copy = static_cast<SceneSettings*>(CreateObjectOfClass(kClassSceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
    Track(copy);
    // Starts as true so that the check below passes only if the read itself clears it.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*copy, stored, kNoTransferFlags, &outOfBounds), stored.size());
    EXPECT_FALSE(outOfBounds);
    ASSERT_NE(copy->GetOcclusionData(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(copy->GetOcclusionData()->GetData(),
                                   copy->GetOcclusionData()->GetData() + copy->GetOcclusionData()->GetSize()),
              baked);
    EXPECT_EQ(copy->GetPVSObjectsArray().size(), 4u);
    EXPECT_EQ(copy->GetPVSObjectsArray()[2].GetInstanceID(), m_Rooms.boxes[2]->GetInstanceID());
    EXPECT_EQ(copy->GetPVSPortalsArray().size(), 2u);
    // Writing the copy again must give the same stream, which also covers stored fields that the
    // checks above do not name.
    EXPECT_EQ(ToVector(WriteStream(*copy)), ToVector(stored));
}

TEST_F(OcclusionCulling, OlderOrDamagedDataLeavesNoData)
{
    SceneSettings* settings = static_cast<SceneSettings*>(CreateObjectOfClass(kClassSceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
    Track(settings);
    const std::vector<uint8_t> deprecated = occlusion::TomeWriter::WriteDeprecated();
    LogRecorder log;
    // Data in the deprecated form is refused with one message, and GetOcclusionData stays null
    // instead of holding something unusable.
    settings->SetPVSData(deprecated.data(), deprecated.size());
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.");
    log.Clear();
    const occlusion::Tome* good = m_Rooms.settings->GetOcclusionData();
    // Cutting just the last byte is the smallest damage to the size, and it must already be enough
    // for the data to be refused.
    std::vector<uint8_t> cut(good->GetData(), good->GetData() + good->GetSize() - 1);
    settings->SetPVSData(cut.data(), cut.size());
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    EXPECT_EQ(log.Count(), 1u) << "damaged data is reported";
    // A level with such settings culls by the frustum.
    Install(settings);
    // With no data there are no static nodes; all four boxes are ordinary nodes, so the closed
    // gates hide nothing.
    EXPECT_EQ(Scene().GetStaticNodeCount(), 0);
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1", "Room2", "Room3"}));
}

// The data's one object is the last box: its node comes to slot 0 from past the objects' count.
TEST_F(OcclusionCulling, AStaticObjectsNodeComesToItsSlotFromAnywhere)
{
    // Only box 3 is baked, as object 0, while the rooms and doors stay as they were. The reference
    // array set below must match that order, so its entry 0 names box 3.
    const std::vector<AABB> all = databuilder::OcclusionSceneBoxes();
    std::vector<uint8_t> bytes =
        databuilder::BakeOcclusionData({all[3]}, databuilder::OcclusionSceneRooms(), databuilder::OcclusionSceneDoors());
    m_Rooms.settings->SetPVSData(bytes.data(), bytes.size());
    dynamic_array<PPtr<Renderer>> objects;
    objects.push_back(PPtr<Renderer>::FromInstanceID(m_Rooms.boxes[3]->GetInstanceID()));
    m_Rooms.settings->SetPVSObjectsArray(objects);
    Install(m_Rooms.settings);
    EXPECT_EQ(Scene().GetStaticNodeCount(), 1);
    EXPECT_EQ(Scene().GetNode(0).renderer, static_cast<BaseRenderer*>(m_Rooms.boxes[3]));
    EXPECT_EQ(m_Rooms.boxes[3]->GetSceneHandle(), 0);
    EXPECT_EQ(Scene().GetNode(0).occlusionIndex, 0);
    // The other three boxes are outside the data now, and -1 marks a node that no baked object
    // describes.
    for (int handle = 1; handle < 4; ++handle)
        EXPECT_EQ(Scene().GetNode(handle).occlusionIndex, -1);
    // Boxes 0 and 3 changed places: box 3 moved from handle 3 to slot 0, and the node it displaced
    // took handle 3.
    EXPECT_EQ(m_Rooms.boxes[0]->GetSceneHandle(), 3);
}

// Baked data may name PVS entries the settings do not have: such gates bind no portal, and two
// objects naming one renderer give the second a placeholder, so every object has a slot.
TEST_F(OcclusionCulling, UserIndicesOutsideTheReferencesBindNothing)
{
    std::vector<AABB> boxes = databuilder::OcclusionSceneBoxes();
    // The fifth object repeats box 0, and the reference array below repeats its renderer, so
    // objects 0 and 4 both claim one node.
    boxes.push_back(boxes[0]);
    std::vector<uint8_t> bytes =
        databuilder::BakeOcclusionData(boxes, databuilder::OcclusionSceneRooms(), databuilder::OcclusionSceneDoors());
    m_Rooms.settings->SetPVSData(bytes.data(), bytes.size());
    // Objects 0..4 and doors 5 and 6; one portal reference, to the settings themselves.
    dynamic_array<PPtr<Renderer>> objects = m_Rooms.settings->GetPVSObjectsArray();
    objects.push_back(objects[0]);
    m_Rooms.settings->SetPVSObjectsArray(objects);
    dynamic_array<PPtr<OcclusionPortal>> portals;
    // Door user indices follow the five objects, so door 5 maps to portal reference 0 and door 6
    // to reference 1. With a single reference the first resolves to portals[1] and the second is
    // past the end.
    portals.push_back(PPtr<OcclusionPortal>(m_Rooms.portals[1]));
    m_Rooms.settings->SetPVSPortalsArray(portals);
    Install(m_Rooms.settings);
    EXPECT_EQ(Scene().GetGatePortal(0), m_Rooms.portals[1]->GetInstanceID());
    EXPECT_EQ(m_Rooms.portals[1]->GetPortalIndex(), 0);
    EXPECT_EQ(Scene().GetGatePortal(1), 0) << "gate 1's user index lies past the references";
    EXPECT_EQ(m_Rooms.portals[0]->GetPortalIndex(), -1) << "the portal no gate names stays unbound";
    EXPECT_EQ(Scene().GetStaticNodeCount(), 5);
    EXPECT_EQ(Scene().GetNode(0).renderer, static_cast<BaseRenderer*>(m_Rooms.boxes[0]));
    // Object 0 claimed the renderer first. Slot 4 must still exist, or the static count would no
    // longer match the five baked objects.
    EXPECT_EQ(Scene().GetNode(4).renderer, nullptr) << "a placeholder for the second object of box 0";
    // Four boxes and one placeholder: the renderer named twice is not counted twice.
    EXPECT_EQ(Scene().GetNodeCount(), 5);
}
} // namespace

// ---- The portal and area components ----------------------------------------------------------------

namespace
{
TEST_F(OcclusionCulling, NewPortalsAndResetAreasAndTheirStoredForms)
{
    OcclusionPortal* portal =
        static_cast<OcclusionPortal*>(CreateObjectOfClass(kClassOcclusionPortal, 0, kMemBaseObject, kCreateObjectDefault));
    Track(portal);
    EXPECT_TRUE(portal->GetOpen());
    // GetOpen returns the stored flag, while IsOpen also takes the game object into account; a
    // portal without one is open.
    EXPECT_TRUE(portal->IsOpen()) << "no game object";
    EXPECT_EQ(Xyz(portal->GetSize()), Xyz(Vector3f(1, 1, 1)));
    EXPECT_EQ(Xyz(portal->GetCenter()), Xyz(Vector3f(0, 0, 0)));
    EXPECT_EQ(portal->GetPortalIndex(), -1);
    OcclusionArea* area =
        static_cast<OcclusionArea*>(CreateObjectOfClass(kClassOcclusionArea, 0, kMemBaseObject, kCreateObjectDefault));
    Track(area);
    // A new area has size zero until Reset gives it the unit size, whereas the new portal above
    // has its unit size without a Reset.
    EXPECT_EQ(Xyz(area->GetSize()), Xyz(Vector3f(0, 0, 0)));
    area->Reset();
    EXPECT_EQ(Xyz(area->GetSize()), Xyz(Vector3f(1, 1, 1)));
    EXPECT_EQ(Xyz(area->GetCenter()), Xyz(Vector3f(0, 0, 0)));
    EXPECT_TRUE(area->IsViewVolume());

    // Both put padding after their byte: the portal before its centre, the area at its end.
    portal->SetOpen(false);
    portal->SetCenter(Vector3f(1, 2, 3));
    portal->SetSize(Vector3f(4, 5, 6));
    // Six different values make a swapped field show up. The order matters, as the portal's form
    // takes centre before size and the area's takes size before centre.
    const float center[3] = {1, 2, 3};
    const float size[3] = {4, 5, 6};
    EXPECT_EQ(ToVector(WriteStream(*portal)), ToVector(StoredOcclusionPortal(0, 0, center, size)));
    area->SetSize(Vector3f(4, 5, 6));
    area->SetCenter(Vector3f(1, 2, 3));
    EXPECT_EQ(ToVector(WriteStream(*area)), ToVector(StoredOcclusionArea(0, size, center, 1)));
    TypeTree tree;
    BuildTypeTreeOfObject(*area, tree, 0);
    EXPECT_EQ(tree.m_Version, 2);

    // Read back: a stored open byte other than 0 or 1 is open.
    OcclusionPortal* read =
        static_cast<OcclusionPortal*>(CreateObjectOfClass(kClassOcclusionPortal, 0, kMemBaseObject, kCreateObjectDefault));
    Track(read);
    // Closed beforehand, so that the open state found after the read can only come from the stored
    // byte, 7 in this case.
    read->SetOpen(false);
    bool outOfBounds = true;
    const dynamic_array<uint8_t> stored = StoredOcclusionPortal(0, 7, center, size);
    EXPECT_EQ(ReadStream(*read, stored, kNoTransferFlags, &outOfBounds), stored.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_TRUE(read->GetOpen());
    EXPECT_EQ(Xyz(read->GetSize()), Xyz(Vector3f(4, 5, 6)));
}

TEST_F(OcclusionCulling, AClosedPortalOnAnInactiveGameObjectReportsOpen)
{
    OcclusionPortal* door = m_Rooms.portals[0];
    EXPECT_FALSE(door->GetOpen());
    EXPECT_FALSE(door->IsOpen());
    // Only the game object changes here; the portal's own flag stays closed, which is why
    // reactivating brings the closed state back without a call to SetOpen.
    door->GetGameObject()->SetActive(false);
    EXPECT_TRUE(door->IsOpen());
    door->GetGameObject()->SetActive(true);
    EXPECT_FALSE(door->IsOpen());
}

TEST_F(OcclusionCulling, ThePortalsBindTheirGatesAndAClosedDoorHidesWhatLiesBehindIt)
{
    ASSERT_EQ(m_Rooms.portals[0]->GetPortalIndex(), 0);
    ASSERT_EQ(m_Rooms.portals[1]->GetPortalIndex(), 1);
    EXPECT_EQ(Cull(), Strings{"Room0"}) << "both doors closed";

    // Deactivating a bound closed portal opens its gate; activating it closes the gate again.
    m_Rooms.doors[0]->SetActive(false);
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1"}));
    m_Rooms.doors[1]->SetActive(false);
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1", "Room2"}));
    // Gate 1 is still open at this point. Closing gate 0 is enough to hide rooms 1 and 2, since
    // room 2 can be reached only through room 1.
    m_Rooms.doors[0]->SetActive(true);
    EXPECT_EQ(Cull(), Strings{"Room0"}) << "door 0 shuts out rooms 1 and 2 again";
    m_Rooms.doors[1]->SetActive(true);

    // An open door read with the level lets the camera through when the scene binds it.
    m_Rooms.portals[0]->SetOpen(true);
    m_Rooms.portals[1]->SetOpen(true);
    // The rebuild binds the portals to their gates again and carries over their open flags, so
    // both gates come up open.
    Scene().SetOcclusionDirty();
    Scene().BeginCameraRender();
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1", "Room2"}));
    // Closing door 1 as loading does (its after-load step) hides room 2 behind it.
    m_Rooms.portals[1]->SetOpen(false);
    m_Rooms.portals[1]->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1"}));

    // Without the data the portals are bound to no gate.
    SetManagerInContext(kSceneSettingsSlot, nullptr);
    Scene().SetOcclusionDirty();
    // The bindings are already gone after SetOcclusionDirty, before any camera render.
    EXPECT_EQ(m_Rooms.portals[0]->GetPortalIndex(), -1);
    EXPECT_EQ(m_Rooms.portals[1]->GetPortalIndex(), -1);
}

TEST_F(OcclusionCulling, APortalBoundToNoGateChangesNothing)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Loose", "Transform", "OcclusionPortal", nullptr);
    Track(gameObject);
    OcclusionPortal* loose = gameObject->QueryComponent<OcclusionPortal>();
    loose->SetOpen(false);
    ASSERT_EQ(loose->GetPortalIndex(), -1);
    // Opening gate 0 makes a stray write visible: if the closed loose portal took index 0 for its
    // own, room 1 would vanish from the cull below.
    Scene().SetPortalOpen(0, true);
    LogRecorder log;
    // Deactivating, activating and loading are the steps by which a bound portal moves its gate.
    // An unbound one must skip the scene call, because passing its index of -1 on would log an
    // invalid portal index.
    gameObject->SetActive(false);
    gameObject->SetActive(true);
    loose->AfterLoad(kAfterLoadFromDisk);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(Cull(), (Strings{"Room0", "Room1"})) << "gate 0 stays open, gate 1 closed";
}
} // namespace
