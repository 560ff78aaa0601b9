// LOD groups: their defaults and stored form, the links to the renderers their levels list
// (the renderers' scene nodes), the manager's entries and the level each camera chooses, and a
// camera walking away from a group in a culled scene.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Camera/CullingTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Builds LOD groups over boxes in a test scene, drives them through activation, loading, moves and
// quality settings, and checks what reaches the LOD group manager and the renderers' scene nodes.
// A registered group owns a manager entry with its switch distances and world point, while its
// renderers' nodes carry a mask of level bits and that entry's index. For a camera the manager
// turns each entry into a mask and a fade, and a node under LOD control shows when its bits meet
// its entry's mask. The manager outlives each test, so the fixture restores its settings and
// expects entry 0 alone before and after.
typedef std::vector<std::string> Strings;

// Null and repeated renderers go into the level as they are given, which the linking and
// stored-form tests rely on.
LOD Level(float height, std::initializer_list<Renderer*> renderers = {})
{
    LOD level;
    level.screenRelativeHeight = height;
    for (Renderer* renderer : renderers)
        level.renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
    return level;
}

// Entry 0 of the manager belongs to no group, so an idle manager counts 1 and the first group made
// in a test gets index 1.
class LODGroups : public CullingScene
{
protected:
    void SetUp() override
    {
        CullingScene::SetUp();
        ASSERT_NE(GetLODGroupManagerPtr(), nullptr);
        ASSERT_EQ(Manager().GetLODGroupCount(), 1) << "an earlier test left a group registered";
        // Bias and maximum level are shared with later tests, so they are saved here and set to
        // neutral values: bias 1 leaves distances unscaled and maximum 0 lets level 0 be chosen.
        m_SavedBias = Manager().GetLODBias();
        m_SavedMaximum = Manager().GetMaximumLODLevel();
        Manager().SetLODBias(1.0f);
        Manager().SetMaximumLODLevel(0);
    }
    void TearDown() override
    {
        // The base teardown comes first, because the count falls back to 1 once the test's groups
        // are gone and have given up their entries.
        CullingScene::TearDown();
        EXPECT_EQ(Manager().GetLODGroupCount(), 1);
        Manager().SetLODBias(m_SavedBias);
        Manager().SetMaximumLODLevel(m_SavedMaximum);
    }
    static LODGroupManager& Manager() { return GetLODGroupManager(); }

    // An active game object "name" at the position with a LOD group over the levels.
    LODGroup* MakeGroup(const char* name, const std::vector<LOD>& levels, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", "LODGroup", nullptr);
        Track(gameObject);
        gameObject->GetTransform()->SetWorldPosition(position);
        LODGroup* group = gameObject->QueryComponent<LODGroup>();
        // The group is already live here, so its entry and its renderers' nodes are up to date
        // when this returns; the tests read them without a further refresh.
        group->SetLODs(levels);
        return group;
    }
    // The node is found by the renderer's current handle, so the renderer must be in the scene.
    const SceneNode& NodeOf(const Renderer* renderer) { return Scene().GetNode(renderer->GetSceneHandle()); }
    // Needs an active, enabled group: an inactive one has index -1, and a disabled one has index
    // 0, which would give the shared empty entry.
    const LODGroupEntry& EntryOf(const LODGroup* group) { return Manager().GetEntry(group->GetManagerIndex()); }

    float m_SavedBias = 1.0f;
    uint32_t m_SavedMaximum = 0;
};

TEST_F(LODGroups, DefaultsResetAndTheCutToEightLevels)
{
    LODGroup* fresh = static_cast<LODGroup*>(CreateObjectOfClass(kClassLODGroup, 0, kMemBaseObject, kCreateObjectDefault));
    Track(fresh);
    // Without a game object the group is not registered, which index -1 shows.
    EXPECT_EQ(fresh->GetManagerIndex(), -1);
    EXPECT_TRUE(fresh->GetEnabled());
    EXPECT_EQ(fresh->GetLocalReferencePoint().x, 0.0f);
    EXPECT_TRUE(fresh->GetLinkedRenderers().empty());
    fresh->Reset();
    EXPECT_EQ(fresh->GetSize(), 1.0f);
    EXPECT_EQ(fresh->GetScreenRelativeTransitionHeight(), 0.0f);
    EXPECT_TRUE(fresh->GetLODs().empty());

    // A component added to a game object is reset with its defaults.
    LODGroup* added = MakeGroup("Added", {});
    added->Reset();
    // Reset alone leaves no levels, as on the group above, so the three levels come from this
    // call.
    added->ResetDefaults();
    ASSERT_EQ(added->GetLODs().size(), 3u);
    EXPECT_FLOAT_EQ(added->GetLOD(0).screenRelativeHeight, 0.6f);
    EXPECT_FLOAT_EQ(added->GetLOD(1).screenRelativeHeight, 0.3f);
    EXPECT_FLOAT_EQ(added->GetLOD(2).screenRelativeHeight, 0.1f);
    for (const LOD& level : added->GetLODs())
        EXPECT_TRUE(level.renderers.empty());

    // Ten stored levels are cut to eight when the group is loaded, as setting them cuts them.
    StoredLODGroupValues stored;
    stored.levels.resize(10);
    LODGroup* read = static_cast<LODGroup*>(CreateObjectOfClass(kClassLODGroup, 0, kMemBaseObject, kCreateObjectDefault));
    Track(read);
    // Starts true so that the check below proves ReadStream clears it.
    bool outOfBounds = true;
    const dynamic_array<uint8_t> bytes = StoredLODGroup(stored);
    EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    // Reading keeps all ten levels; the cut belongs to AfterLoad, which therefore has to run
    // before the levels are used with the manager's eight-bit masks.
    EXPECT_EQ(read->GetLODs().size(), 10u);
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(read->GetLODs().size(), 8u);
    added->SetLODs(std::vector<LOD>(9, Level(0.5f)));
    EXPECT_EQ(added->GetLODs().size(), 8u);
}

TEST_F(LODGroups, TheStoredFormAndItsTypeTree)
{
    MeshRenderer* box = MakeBox("Box", Vector3f(0, 0, 5));
    // The box listed twice in one level must be written twice: the stored form keeps the list as
    // it was set, unlike the links, which drop repeats.
    LODGroup* group = MakeGroup("Group", {Level(0.5f, {box, box}), Level(0.25f)});
    group->SetSize(2.0f);
    group->SetScreenRelativeTransitionHeight(0.125f);
    group->SetLocalReferencePoint(Vector3f(1, 2, 3));
    group->SetEnabled(false);

    StoredLODGroupValues expected;
    expected.gameObject = group->GetGameObject()->GetInstanceID();
    expected.point[0] = 1.0f;
    expected.point[1] = 2.0f;
    expected.point[2] = 3.0f;
    expected.size = 2.0f;
    expected.transitionHeight = 0.125f;
    expected.levels = {{0.5f, {{box->GetInstanceID(), 0}, {box->GetInstanceID(), 0}}}, {0.25f, {}}};
    expected.enabled = 0;
    // Comparing whole streams also pins the order of the fields, so a field moved in the transfer
    // code fails here even if a round trip would still work.
    EXPECT_EQ(ToVector(WriteStream(*group)), ToVector(StoredLODGroup(expected)));

    TypeTree tree;
    BuildTypeTreeOfObject(*group, tree, 0);
    EXPECT_EQ(tree.m_Type, "LODGroup");
    Strings fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    EXPECT_EQ(fields, (Strings{"m_GameObject:PPtr<GameObject>", "m_LocalReferencePoint:Vector3f", "m_Size:float",
                               "m_ScreenRelativeTransitionHeight:float", "m_LODs:vector", "m_Enabled:bool"}));
    const TypeTree* renderer = TypeTreeFindFieldByPath(tree, "m_LODs.Array.data.renderers.Array.data.renderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->m_Type, "PPtr<Renderer>");
    EXPECT_EQ(renderer->m_Father->m_Type, "LODRenderer");
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_LODs.Array.data")->m_Type, "LOD");
    // Compared with the whole mask, so every one of its bits has to be set.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Enabled")->m_MetaFlag & kHideInEditorMask, (uint32_t)kHideInEditorMask);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Enabled")->m_MetaFlag & kAlignBytesFlag, 0u) << "no alignment after it";
}

TEST_F(LODGroups, ARendererListedInLevelsZeroAndTwoGetsBothBitsAndItsGroupsIndex)
{
    MeshRenderer* shared = MakeBox("Shared", Vector3f(0, 0, 5));
    MeshRenderer* middle = MakeBox("Middle", Vector3f(0, 0, 5));
    MeshRenderer* loose = MakeBox("Loose", Vector3f(0, 0, 5));
    // Bit i of a node's mask stands for level i: levels 0 and 2 give 1 + 4 = 0b101 for Shared, and
    // level 1 gives 0b010 for Middle.
    LODGroup* group = MakeGroup("Group", {Level(0.6f, {shared}), Level(0.3f, {middle}), Level(0.1f, {shared, nullptr})});
    // Index 0 is the entry without a group and -1 means unregistered, so a live group's index lies
    // above both.
    ASSERT_GT(group->GetManagerIndex(), 0);
    EXPECT_EQ(NodeOf(shared).lodMask, 0b101u);
    EXPECT_EQ(NodeOf(shared).lodGroupIndex, group->GetManagerIndex());
    EXPECT_EQ(NodeOf(middle).lodMask, 0b010u);
    EXPECT_EQ(NodeOf(loose).lodMask, 0u) << "not under LOD control";
    EXPECT_EQ(shared->GetLODGroup(), static_cast<ILODGroup*>(group));
    EXPECT_EQ(group->GetLinkedRenderers().size(), 2u) << "a renderer listed twice is linked once; null is skipped";

    // A renderer joining the scene later takes its node's LOD state from its group.
    shared->SetEnabled(false);
    EXPECT_FALSE(shared->IsInScene());
    shared->SetEnabled(true);
    Renderer::UpdateAllRenderers();
    EXPECT_EQ(NodeOf(shared).lodMask, 0b101u);
    EXPECT_EQ(NodeOf(shared).lodGroupIndex, group->GetManagerIndex());

    // A destroyed renderer leaves the group's links.
    DestroyObjectHighLevel(middle->GetGameObject());
    EXPECT_EQ(group->GetLinkedRenderers().size(), 1u);
    // Unregistering gives the nodes back to no group.
    group->GetGameObject()->SetActive(false);
    EXPECT_EQ(group->GetManagerIndex(), -1);
    EXPECT_EQ(shared->GetLODGroup(), nullptr);
    EXPECT_EQ(NodeOf(shared).lodMask, 0u);
    EXPECT_EQ(NodeOf(shared).lodGroupIndex, 0);
}

TEST_F(LODGroups, ARendererClaimedByASecondGroupIsReportedAndStaysWithTheFirst)
{
    MeshRenderer* box = MakeBox("Box", Vector3f(0, 0, 5));
    LODGroup* first = MakeGroup("First", {Level(0.5f, {box})});
    // The recorder starts after the first group is linked, so it counts just what the second group
    // causes.
    LogRecorder log;
    // The box sits in level 1 here, so a takeover by Second would show as mask 0b10 instead of
    // First's 0b1.
    LODGroup* second = MakeGroup("Second", {Level(0.5f), Level(0.2f, {box})});
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Renderer 'Box' is registered with more than one LODGroup ('Second' and 'First').");
    EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, (uint32_t)kLogModeError);
    EXPECT_EQ(log.GetMessages()[0].instanceID, box->GetInstanceID());
    EXPECT_EQ(box->GetLODGroup(), static_cast<ILODGroup*>(first));
    EXPECT_EQ(NodeOf(box).lodGroupIndex, first->GetManagerIndex());
    EXPECT_EQ(NodeOf(box).lodMask, 0b1u);
    EXPECT_TRUE(second->GetLinkedRenderers().empty());
    // Each registration of the second group reports again.
    second->RefreshRegistration();
    EXPECT_EQ(log.Count(), 2u);
}

TEST_F(LODGroups, AGroupStoredDisabledHidesEveryRendererItsLevelsList)
{
    MeshRenderer* near = MakeBox("Near", Vector3f(0, 0, 2));
    MeshRenderer* far = MakeBox("Far", Vector3f(0, 0, 2));
    MakeBox("Other", Vector3f(0, 0, 2));
    Camera* camera = MakeViewer("Viewer");
    // Starts without levels, so the boxes are linked by the loading steps below and not by
    // SetLODs.
    LODGroup* group = MakeGroup("Group", {});
    // Loaded as a level loads it: the stored form, then the after-load step.
    StoredLODGroupValues stored;
    stored.gameObject = group->GetGameObject()->GetInstanceID();
    stored.levels = {{0.6f, {{near->GetInstanceID(), 0}}}, {0.01f, {{far->GetInstanceID(), 0}}}};
    stored.enabled = 0;
    const dynamic_array<uint8_t> bytes = StoredLODGroup(stored);
    ReadStream(*group, bytes);
    // This step registers the group from the fields just read: the entry it held while enabled is
    // given up, and both boxes are linked.
    group->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(group->GetManagerIndex(), 0) << "registered without an entry";
    EXPECT_EQ(Manager().GetLODGroupCount(), 1);
    EXPECT_EQ(NodeOf(near).lodGroupIndex, 0);
    // A level bit together with index 0 hides the node, since entry 0 chooses no level for a
    // camera. Mask 0 would mean the opposite, a node free of LOD control that is seen like Other.
    EXPECT_EQ(NodeOf(near).lodMask, 0b01u);
    EXPECT_EQ(NodeOf(far).lodMask, 0b10u);
    CullResults results;
    camera->Cull(results);
    EXPECT_EQ(Seen(results), Strings{"Other"});
    group->SetEnabled(true);
    CullResults enabled;
    camera->Cull(enabled);
    // Enabled, the group has an entry of its own again, and the camera is near enough for level 0:
    // Near shows, while Far in level 1 stays hidden.
    EXPECT_EQ(Seen(enabled), (Strings{"Near", "Other"}));
}

TEST_F(LODGroups, AGroupWithoutLevelsHasNoDistancesAndControlsNoNode)
{
    MeshRenderer* box = MakeBox("Box", Vector3f(0, 0, 5));
    LODGroup* group = MakeGroup("Group", {});
    // A transition height must not produce a fade distance here, as there is no first level to
    // measure it against.
    group->SetScreenRelativeTransitionHeight(0.2f);
    ASSERT_GT(group->GetManagerIndex(), 0);
    EXPECT_EQ(EntryOf(group).levelCount, 0);
    EXPECT_EQ(EntryOf(group).sqrCullingDistance, 0.0f);
    EXPECT_EQ(EntryOf(group).fadeDistance, 0.0f);
    EXPECT_EQ(NodeOf(box).lodMask, 0u);
    // Odd starting values show that the call writes both outputs: mask 0 for a box no level lists,
    // and the group's index all the same.
    uint32_t mask = 7;
    int index = -5;
    group->GetRendererLODInfo(*box, index, mask);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(index, group->GetManagerIndex());
}

TEST_F(LODGroups, RemovingAGroupMovesTheLastEntryIntoItsSlotAndUpdatesItsNodes)
{
    MeshRenderer* a = MakeBox("A", Vector3f(0, 0, 5));
    MeshRenderer* c = MakeBox("C", Vector3f(0, 0, 5));
    LODGroup* first = MakeGroup("First", {Level(0.5f, {a})});
    LODGroup* second = MakeGroup("Second", {Level(0.5f)}, Vector3f(4, 0, 0));
    LODGroup* third = MakeGroup("Third", {Level(0.5f), Level(0.25f, {c})}, Vector3f(7, 0, 0));
    EXPECT_EQ(first->GetManagerIndex(), 1);
    EXPECT_EQ(second->GetManagerIndex(), 2);
    EXPECT_EQ(third->GetManagerIndex(), 3);
    // Size 1 over height 0.25 gives 4; it is kept here because the entry is about to move.
    const float thirdDistance = EntryOf(third).switchDistances[1];

    // Entry 3 moves into slot 1 and entry 2 stays put, which keeps the entries without gaps.
    // Third's own index and the index in C's node must change in the same step, or they would
    // point past the end of the three entries left.
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Manager().GetLODGroupCount(), 3);
    EXPECT_EQ(third->GetManagerIndex(), 1);
    EXPECT_EQ(Manager().GetEntry(1).group, third);
    EXPECT_EQ(Manager().GetEntry(1).worldReferencePoint.x, 7.0f);
    EXPECT_EQ(Manager().GetEntry(1).switchDistances[1], thirdDistance);
    EXPECT_EQ(NodeOf(c).lodGroupIndex, 1) << "the moved group's nodes follow at once";
    EXPECT_EQ(NodeOf(c).lodMask, 0b10u);
    EXPECT_EQ(NodeOf(a).lodMask, 0u);

    // Removing the last entry moves nothing.
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(third->GetManagerIndex(), 1);
    third->GetGameObject()->SetActive(false);
    ASSERT_EQ(Manager().GetLODGroupCount(), 1) << "entry 0 stays";
    EXPECT_EQ(Manager().GetEntry(0).group, nullptr);
    EXPECT_EQ(Manager().GetEntry(0).levelCount, 0);
}

TEST_F(LODGroups, AMoveRewritesOnlyThePointAScaleChangeTheDistances)
{
    LODGroup* group = MakeGroup("Group", {Level(0.5f), Level(0.25f)}, Vector3f(1, 0, 0));
    // At scale 1 the world point is position plus local point, (1, 1, 0). The distances are size
    // over height, 1 / 0.5 = 2 and 1 / 0.25 = 4, and the last one squared is the culling limit of
    // 16.
    group->SetLocalReferencePoint(Vector3f(0, 1, 0));
    Transform* transform = group->GetGameObject()->GetTransform();
    const int index = group->GetManagerIndex();
    EXPECT_EQ(Xyz(Manager().GetEntry(index).worldReferencePoint), Xyz(Vector3f(1, 1, 0)));
    EXPECT_FLOAT_EQ(Manager().GetEntry(index).switchDistances[0], 2.0f);
    EXPECT_FLOAT_EQ(Manager().GetEntry(index).sqrCullingDistance, 16.0f);

    // Stored fields read into the live group change nothing until the next update that
    // recomputes the distances: a move keeps the old ones.
    StoredLODGroupValues stored;
    stored.gameObject = group->GetGameObject()->GetInstanceID();
    stored.point[1] = 1.0f;
    // Size is the value to watch: recomputed distances would start at 3 / 0.5 = 6, so the 2 found
    // after the move shows they were left alone.
    stored.size = 3.0f;
    stored.levels = {{0.5f, {}}, {0.25f, {}}};
    ReadStream(*group, StoredLODGroup(stored));
    transform->SetWorldPosition(Vector3f(5, 0, 0));
    EXPECT_EQ(group->GetManagerIndex(), index);
    EXPECT_EQ(Xyz(Manager().GetEntry(index).worldReferencePoint), Xyz(Vector3f(5, 1, 0)));
    EXPECT_FLOAT_EQ(Manager().GetEntry(index).switchDistances[0], 2.0f);

    // The largest absolute scale component times the size, over each level's height.
    transform->SetLocalScale(Vector3f(1, -2, 0.5f));
    EXPECT_EQ(Xyz(Manager().GetEntry(index).worldReferencePoint), Xyz(Vector3f(5, -2, 0)));
    EXPECT_FLOAT_EQ(Manager().GetEntry(index).switchDistances[0], 12.0f);
    EXPECT_FLOAT_EQ(Manager().GetEntry(index).switchDistances[1], 24.0f);
    EXPECT_FLOAT_EQ(Manager().GetEntry(index).sqrCullingDistance, 576.0f);
}

// The levels a perspective camera (field of view 90: tan 45 = 1, factor 2 / bias) or an
// orthographic one chooses for a group of size 1 with heights 0.5, 0.25 and 0.1: level i shows
// while 2 × distance / bias < 1 / height i.
class LODChoice : public LODGroups
{
protected:
    void SetUp() override
    {
        LODGroups::SetUp();
        m_Group = MakeGroup("Group", {Level(0.5f), Level(0.25f), Level(0.1f)});
        // At bias 1 the scaled distance is twice the real one, so the limits 2, 4 and 10 given by
        // the heights fall at distances 1, 2 and 5.
        m_Parameters.fieldOfView = 90.0f;
        m_Parameters.isOrthographic = false;
    }
    // The group's mask and fade with the camera at distance along x.
    std::pair<int, float> Choose(float distance)
    {
        m_Parameters.lodPosition = Vector3f(distance, 0, 0);
        // ComputeLODs gets bare pointers, so both arrays must have a slot for each entry, entry 0
        // included. The fillers 0xEE and -1 would show up in a slot left unwritten.
        std::vector<uint8_t> masks((size_t)Manager().GetLODGroupCount(), 0xEE);
        std::vector<float> fades(masks.size(), -1.0f);
        Manager().ComputeLODs(m_Parameters, masks.data(), fades.data());
        // Nodes of disabled groups point to entry 0 and are hidden by its mask of 0, so it has to
        // hold for whatever camera is tried.
        EXPECT_EQ(masks[0], 0);
        EXPECT_EQ(fades[0], 0.0f);
        return {masks[(size_t)m_Group->GetManagerIndex()], fades[(size_t)m_Group->GetManagerIndex()]};
    }

    LODGroup* m_Group = nullptr;
    SceneCullingParameters m_Parameters;
};

TEST_F(LODChoice, BiasMaximumLevelAndTheCullingDistance)
{
    struct Case
    {
        float bias;
        uint32_t maximum;
        float distance;
        // Bit i stands for level i, and 0 means nothing is shown.
        int mask;
    };
    // Switches at 1, 2 and 5 for bias 1; at 2, 4 and 10 for bias 2.
    const Case cases[] = {
        {1.0f, 0, 0.5f, 0b001}, {1.0f, 0, 1.5f, 0b010}, {1.0f, 0, 3.0f, 0b100}, {1.0f, 0, 5.5f, 0},
        {2.0f, 0, 1.5f, 0b001}, {2.0f, 0, 3.0f, 0b010}, {2.0f, 0, 9.0f, 0b100}, {2.0f, 0, 11.0f, 0},
        // Level 0 is never chosen with maximum level 1: the nearest camera sees level 1.
        {1.0f, 1, 0.1f, 0b010}, {1.0f, 2, 0.1f, 0b100}, {1.0f, 3, 0.1f, 0},
        // A maximum the settings should never give is compared with the level count before it
        // forms a bit.
        {1.0f, 7, 0.1f, 0}, {1.0f, 31, 0.1f, 0}, {1.0f, 32, 0.1f, 0}, {1.0f, 40, 0.1f, 0}, {1.0f, 0xFFFFFFFFu, 0.1f, 0},
    };
    // With bias 2, distance 3 scales to 2 × 3 / 2 = 3, past level 0's limit of 2 but under level
    // 1's of 4, hence 0b010; bias 1 gives 6 and level 2. Among the large maximums, 7 would still
    // form a bit in an eight-bit mask, and shifting a 32-bit value by 32 or more is undefined in
    // C++.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bias " << c.bias << " maximum " << c.maximum << " distance " << c.distance);
        Manager().SetLODBias(c.bias);
        Manager().SetMaximumLODLevel(c.maximum);
        const std::pair<int, float> chosen = Choose(c.distance);
        EXPECT_EQ(chosen.first, c.mask);
        // No transition height is set, so a chosen level shows fully and the fade is 0 just when
        // no level is chosen.
        EXPECT_EQ(chosen.second, c.mask != 0 ? 1.0f : 0.0f);
    }

    // A group with a single level shows nothing with maximum level 1.
    Manager().SetMaximumLODLevel(1);
    m_Group->SetLODs({Level(0.5f)});
    EXPECT_EQ(Choose(0.1f).first, 0);
}

TEST_F(LODChoice, TheFadeBandShowsBothLevelsAndATinyTransitionHasNone)
{
    // Fade distance 1 / (0.5 - 0.1) - 1 / 0.5 = 0.5, in the camera's scaled distance.
    m_Group->SetScreenRelativeTransitionHeight(0.1f);
    EXPECT_FLOAT_EQ(Manager().GetEntry(m_Group->GetManagerIndex()).fadeDistance, 0.5f);
    struct Case
    {
        float distance;
        int mask;
        // Falls from 1 where the band begins to 0 at the switch.
        float fade;
    };
    // Scaled distance 1.6 lies 0.4 before level 0's switch at 2, 3.6 as far before level 1's at
    // 4, 9.8 lies 0.2 before the culling distance (the next bit names no level there).
    const Case cases[] = {{0.6f, 0b001, 1.0f}, {0.8f, 0b011, 0.8f}, {1.2f, 0b010, 1.0f},
                          {1.8f, 0b110, 0.8f}, {4.9f, 0b1100, 0.4f}};
    // The fade is the distance left over the band's width: at 0.8 the scaled distance is 1.6 and
    // (2 - 1.6) / 0.5 = 0.8; at 4.9 it is 9.8 and (10 - 9.8) / 0.5 = 0.4. The one width, worked
    // out from level 0, serves each switch.
    for (const Case& c : cases)
    {
        const std::pair<int, float> chosen = Choose(c.distance);
        EXPECT_EQ(chosen.first, c.mask) << c.distance;
        EXPECT_NEAR(chosen.second, c.fade, 1e-5f) << c.distance;
    }

    // The negative height would give 1 / 0.7 - 2, a width below zero, and the tiny ones a width
    // near zero to divide by; all must come out as exactly 0.
    for (float tiny : {1e-5f, 1e-6f, 0.0f, -0.2f})
    {
        SCOPED_TRACE(tiny);
        m_Group->SetScreenRelativeTransitionHeight(tiny);
        EXPECT_EQ(Manager().GetEntry(m_Group->GetManagerIndex()).fadeDistance, 0.0f);
        const std::pair<int, float> chosen = Choose(0.99f);
        EXPECT_EQ(chosen.first, 0b001) << "no band: one level right up to the switch";
        EXPECT_EQ(chosen.second, 1.0f);
    }
}

TEST_F(LODChoice, AnOrthographicCameraChoosesBySizeAloneAtAnyDistance)
{
    m_Parameters.isOrthographic = true;
    struct Case
    {
        float size;
        int mask;
    };
    // Factor 2 × size: level i while it is below 1 / height i.
    for (const Case& c : {Case{0.4f, 0b001}, Case{1.5f, 0b010}, Case{2.4f, 0b100}, Case{5.1f, 0}})
    {
        m_Parameters.orthographicSize = c.size;
        EXPECT_EQ(Choose(1000.0f).first, c.mask) << c.size;
        EXPECT_EQ(Choose(0.0f).first, c.mask) << c.size;
    }
}

TEST_F(LODGroups, TheQualitySettingsSetTheBiasAndTheMaximumRaisedWhileTheWorldPlays)
{
    QualitySettings* settings =
        static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
    Track(settings);
    settings->Reset();
    // A reference into the settings' own list, so the values set below are the ones ApplySettings
    // reads.
    QualitySetting& level = settings->GetLevels()[(size_t)settings->GetCurrentIndex()];
    level.lodBias = 2.5f;
    level.maximumLODLevel = 1;
    settings->SetStrippedMaximumLODLevel(3);
    // The playing flag is global and put back at the end; the checks in between are EXPECTs, which
    // do not leave the test early.
    const bool wasPlaying = IsWorldPlaying();
    SetIsWorldPlaying(false);
    settings->ApplySettings(-1, false);
    EXPECT_EQ(Manager().GetLODBias(), 2.5f);
    EXPECT_EQ(Manager().GetMaximumLODLevel(), 1u);
    SetIsWorldPlaying(true);
    // While playing, the stripped maximum of 3 raises the level's own 1; before, the level's value
    // counted unchanged.
    settings->ApplySettings(-1, false);
    EXPECT_EQ(Manager().GetMaximumLODLevel(), 3u);
    SetIsWorldPlaying(wasPlaying);
}

TEST_F(LODGroups, ACameraWalkingAwaySeesLevelZeroThenOneThenTwoThenNothing)
{
    MeshRenderer* detailed = MakeBox("Detailed", Vector3f(0, 0, 0));
    MeshRenderer* simple = MakeBox("Simple", Vector3f(0, 0, 0));
    MeshRenderer* crude = MakeBox("Crude", Vector3f(0, 0, 0));
    MakeBox("Ground", Vector3f(0, -1, 0));
    MakeGroup("Group", {Level(0.6f, {detailed}), Level(0.3f, {simple}), Level(0.1f, {crude})});
    Camera* camera = MakeViewer("Viewer", Vector3f(0, 0, -1));
    // Field of view 60: the group's relative height is 1 / (2 × distance × tan 30).
    const std::pair<float, Strings> walk[] = {{1.0f, {"Detailed", "Ground"}},
                                              {2.0f, {"Simple", "Ground"}},
                                              {5.0f, {"Crude", "Ground"}},
                                              {9.0f, {"Ground"}}};
    // By that formula the heights are about 0.87, 0.43, 0.17 and 0.096, which pick levels 0, 1 and
    // 2 and then drop under the last height of 0.1. Ground is in no group and is seen from each
    // place.
    for (const auto& [distance, seen] : walk)
    {
        camera->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 0, -distance));
        CullResults results;
        camera->Cull(results);
        EXPECT_EQ(Seen(results), seen) << distance;
        // Nodes look up their mask by group index, so there is one for each manager entry, the
        // empty entry 0 included.
        ASSERT_EQ(results.lodMasks.size(), (size_t)Manager().GetLODGroupCount());
        EXPECT_EQ(results.sceneCullParameters.lodGroupCount, Manager().GetLODGroupCount());
    }
}
} // namespace
