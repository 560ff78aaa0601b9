// The tree database: instances checked, clamped, removed in a circle, added and re-seated on the
// heightmap, with the users told; prototypes set up from their prefabs' meshes and materials,
// with the warnings of prefabs that cannot be drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"

namespace treedatabasetests
{
// x and z are fractions of the terrain's sides, y a fraction of its full height, and index picks
// the prototype. The other fields stay as TreeInstance leaves them.
TreeInstance At(float x, float y, float z, int index)
{
    TreeInstance instance;
    instance.position = Vector3f(x, y, z);
    instance.index = index;
    return instance;
}

// Lists the prototype indices in stored order, so comparing them shows which trees are left and
// also that removal did not reorder the rest.
std::vector<int> Indices(const TreeDatabase& trees)
{
    std::vector<int> indices;
    for (const TreeInstance& instance : trees.GetInstances())
        indices.push_back(instance.index);
    return indices;
}

} // namespace treedatabasetests

// These tests need no device: the prototypes are empty records that are not refreshed, since their
// number is enough to judge a tree's index.
class TreeDatabaseTest : public TerrainTest
{
protected:
    // An asset with the number of (empty) prototypes, heard by a user.
    TerrainData* MakeForest(int prototypes)
    {
        // A grid of 17 by 17 samples. The two slopes differ so that swapped axes show: sample (8,
        // 4) is 1268, while (4, 8) would be 1176.
        TerrainData* data = MakeTerrainData(0, [](int x, int y) { return (int16_t)(1000 + 30 * x + 7 * y); });
        data->GetTreeDatabase().GetTreePrototypes().resize((size_t)prototypes);
        m_User = MakeUser("Terrain");
        // The user is added last, after the heights are set, so heard starts out empty and holds
        // just what the test itself causes.
        data->AddUser(m_User->GetGameObject());
        return data;
    }

    TerrainUser* m_User = nullptr;
};

TEST_F(TreeDatabaseTest, ValidationClampsPositionsAndRemovesBadIndicesWithOneErrorEach)
{
    TerrainData* data = MakeForest(2);
    TreeDatabase& trees = data->GetTreeDatabase();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Six trees against two prototypes: indices 1 and 0 are valid, while 7, -1, 7 and 2 are not.
    // The bad ones stand before, between and after the good ones, so removal is tried at both ends
    // and in the middle.
    trees.GetInstances() = {treedatabasetests::At(0.1f, 0.1f, 0.1f, 7), treedatabasetests::At(1.2f, -0.5f, 0.3f, 1), treedatabasetests::At(0.5f, 0.5f, 0.5f, -1),
                            treedatabasetests::At(0.2f, 0.2f, 0.2f, 7), treedatabasetests::At(nan, 0.5f, 2.0f, 0), treedatabasetests::At(0.5f, 0.5f, 0.5f, 2)};
    LogRecorder log;
    trees.ValidateTrees();
    EXPECT_EQ(treedatabasetests::Indices(trees), (std::vector<int>{1, 0}));
    const Vector3f clamped = trees.GetInstances()[0].position;
    // 1.2 is cut to 1, -0.5 is raised to 0, and 0.3, already inside the range, stays.
    EXPECT_EQ(std::vector<float>({clamped.x, clamped.y, clamped.z}), std::vector<float>({1.0f, 0.0f, 0.3f}));
    const Vector3f fromNaN = trees.GetInstances()[1].position;
    // NaN fails every ordered comparison, so some ways of writing a clamp would let it through;
    // here it must come out as 0.
    EXPECT_EQ(std::vector<float>({fromNaN.x, fromNaN.z}), std::vector<float>({0.0f, 1.0f}));
    // Four trees went but three errors came: index 7 occurs twice and is named once, and the
    // errors run from the lowest index to the highest, not in the order of the trees.
    ASSERT_EQ(log.Count(), 3u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Tree removed: invalid prototype index -1");
    EXPECT_EQ(log.GetMessages()[1].text, "Tree removed: invalid prototype index 2");
    EXPECT_EQ(log.GetMessages()[2].text, "Tree removed: invalid prototype index 7");
    for (const LoggedMessage& message : log.GetMessages())
        EXPECT_EQ(message.mode & kLogModeError, (uint32_t)kLogModeError);
    EXPECT_TRUE(m_User->heard.empty()) << "validation tells nobody";

    // The consistency check is the same step; without prototypes every tree goes.
    data->GetTreeDatabase().GetTreePrototypes().clear();
    log.Clear();
    data->CheckConsistency();
    EXPECT_TRUE(trees.GetInstances().empty());
    EXPECT_EQ(log.Count(), 2u) << log.Texts();
}

TEST_F(TreeDatabaseTest, RemovingTreesTakesThoseWithinTheRadiusAndAtIt)
{
    struct Case
    {
        // The second coordinate is compared with a tree's z, not its y.
        Vector2f position;
        // The value -1 takes trees of every prototype; another value spares trees of other
        // prototypes even inside the circle.
        int prototype;
        float radius;
        std::vector<int> kept;
    };
    // Trees of prototypes 0 to 3 at exactly representable positions.
    const Case cases[] = {
        {Vector2f(0.5f, 0.5f), -1, 0.0f, {2, 3}},
        {Vector2f(0.5f, 0.5f), 1, 0.0f, {0, 2, 3}},
        {Vector2f(0.5f, 0.5f), -1, 0.25f, {3}},
        {Vector2f(0.5f, 0.5f), 2, 0.25f, {0, 1, 3}},
        {Vector2f(0.25f, 0.25f), -1, 2.0f, {}},
        {Vector2f(0.125f, 0.5f), -1, 0.0f, {0, 1, 2, 3}},
    };
    // The third case, traced: trees 0 and 1 lie at the centre, tree 2 is exactly 0.25 away, on the
    // rim, which counts as inside, and tree 3 is about 0.71 away, so it alone is kept. The last
    // case has no tree at its point and removes none.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << " " << c.prototype << " " << c.radius);
        TerrainData* data = MakeForest(4);
        TreeDatabase& trees = data->GetTreeDatabase();
        trees.GetInstances() = {treedatabasetests::At(0.5f, 0.0f, 0.5f, 0), treedatabasetests::At(0.5f, 0.0f, 0.5f, 1), treedatabasetests::At(0.75f, 0.0f, 0.5f, 2),
                                treedatabasetests::At(1.0f, 0.0f, 1.0f, 3)};
        const int removed = trees.RemoveTrees(c.position, c.prototype, c.radius);
        EXPECT_EQ(removed, 4 - (int)c.kept.size());
        EXPECT_EQ(treedatabasetests::Indices(trees), c.kept);
        // One message per call however many trees went, and none when nothing was removed.
        EXPECT_EQ(m_User->heard, removed > 0 ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST_F(TreeDatabaseTest, AddedAndRecalculatedTreesSitOnTheHeightmap)
{
    TerrainData* data = MakeForest(2);
    TreeDatabase& trees = data->GetTreeDatabase();
    // Sample position (8, 4) of the plane 1000 + 30x + 7y, as a fraction of the full height.
    const float seated = (1000.0f + 30.0f * 8.0f + 7.0f * 4.0f) / 32766.0f;
    LogRecorder log;
    // On a grid of 16 steps a side, x 0.5 and z 0.25 fall exactly on sample (8, 4), so the
    // expected height needs no interpolation: 1268 / 32766, about 0.0387.
    ASSERT_TRUE(trees.AddTree(treedatabasetests::At(0.5f, 0.9f, 0.25f, 1)));
    ASSERT_EQ(trees.GetInstances().size(), 1u);
    EXPECT_NEAR(trees.GetInstances()[0].position.y, seated, 1e-6f) << "the y given is ignored";
    EXPECT_EQ(m_User->heard, std::vector<int>{2});

    for (int bad : {2, -1})
    {
        EXPECT_FALSE(trees.AddTree(treedatabasetests::At(0.5f, 0.5f, 0.5f, bad)));
        EXPECT_EQ(log.GetMessages().back().text, "Cannot add tree instance: invalid prototype index " + std::to_string(bad));
    }
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_EQ(trees.GetInstances().size(), 1u);
    EXPECT_EQ(m_User->heard.size(), 1u) << "a refused tree tells nobody";

    // Writing straight into the list skips the check, the seating and the message, so both trees
    // now have a wrong y for the recalculation to mend.
    trees.GetInstances().push_back(treedatabasetests::At(0.5f, 0.0f, 0.25f, 0));
    trees.GetInstances()[0].position.y = 0.75f;
    trees.RecalculateTreePositions();
    for (const TreeInstance& instance : trees.GetInstances())
        EXPECT_NEAR(instance.position.y, seated, 1e-6f);
    // The whole recalculation adds one message, not one per tree.
    EXPECT_EQ(m_User->heard, (std::vector<int>{2, 2}));
}

// Refreshing prototypes reads shaders and copies materials, so these tests build on the recording
// device and the name mapper of TerrainDeviceTest.
class TreePrototypeTest : public TerrainDeviceTest
{
protected:
    void SetUp() override
    {
        // Must come first: MakeMaterial relies on the device and the mapper that the base class
        // sets up.
        TerrainDeviceTest::SetUp();
        // The billboard shader is made and named before the tree shader, whose dependency refers
        // to it by that name.
        m_Billboard = MakeMaterial(R"(Shader "Test/Billboard" { SubShader { Pass { } } })", "Test/Billboard")->GetShader();
        m_Tree = MakeMaterial(R"(Shader "Test/Tree" {
            Properties { _Color ("Main", Color) = (1, 0.5, 0.25, 1) _Cutoff ("Cutoff", Float) = 0.25 }
            SubShader { Pass { } }
            Dependency "BillboardShader" = "Test/Billboard" })");
        // Has no properties and no dependency, to show what a prototype falls back on without
        // them.
        m_Plain = MakeMaterial(R"(Shader "Test/Plain" { SubShader { Pass { } } })");
    }
    TerrainData* MakeForest()
    {
        TerrainData* data = MakeTerrainData(0, [](int, int) { return (int16_t)0; });
        m_User = MakeUser("Terrain");
        data->AddUser(m_User->GetGameObject());
        return data;
    }
    Mesh* MakeMesh(const AABB& bounds)
    {
        Mesh* mesh = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
        mesh->SetBounds(bounds);
        return mesh;
    }
    // A prefab with a mesh filter (with the mesh when given) and a mesh renderer with the
    // materials (0: missing), or without either.
    Ormel::GameObject* MakePrefab(const char* name, Mesh* mesh, const std::vector<InstanceID>& materials,
                                  bool filter = true, bool renderer = true)
    {
        Ormel::GameObject* prefab = MakeGameObject(name);
        if (filter)
        {
            auto* meshFilter = static_cast<MeshFilter*>(CreateAndAddComponent(*prefab, kClassMeshFilter, nullptr));
            if (mesh != nullptr)
                meshFilter->SetSharedMesh(mesh->GetInstanceID());
        }
        if (renderer)
        {
            auto* meshRenderer = static_cast<MeshRenderer*>(CreateAndAddComponent(*prefab, kClassMeshRenderer, nullptr));
            meshRenderer->SetMaterialCount((int)materials.size());
            for (size_t i = 0; i < materials.size(); ++i)
                meshRenderer->SetMaterialAt(materials[i], (int)i);
        }
        return prefab;
    }

    TerrainUser* m_User = nullptr;
    Shader* m_Billboard = nullptr;
    Ormel::Material* m_Tree = nullptr;
    Ormel::Material* m_Plain = nullptr;
};

TEST_F(TreePrototypeTest, APrototypeTakesItsPrefabsMeshSizesAndMaterialCopies)
{
    TerrainData* data = MakeForest();
    // The bounds are given as centre and half size, so y runs from 0 to 4, which is the tree
    // height expected below.
    Mesh* mesh = MakeMesh(AABB(Vector3f(0.0f, 2.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f)));
    Ormel::GameObject* prefab = MakePrefab("Oak", mesh, {m_Tree->GetInstanceID(), m_Plain->GetInstanceID()});
    TreePrototype stored;
    stored.prefab = PPtr<Ormel::GameObject>(prefab);
    stored.bendFactor = 0.75f;
    data->GetTreeDatabase().GetTreePrototypes().push_back(stored);

    LogRecorder log;
    // Turns the stored records into prototypes ready for drawing. The users hear 8 for this,
    // unlike the 2 they hear when trees change.
    data->GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(m_User->heard, std::vector<int>{8});
    ASSERT_EQ(data->GetTreeDatabase().GetPrototypes().size(), 1u);
    const TreeDatabase::Prototype& prototype = *data->GetTreeDatabase().GetPrototypes()[0];
    EXPECT_EQ(prototype.prefab, prefab->GetInstanceID());
    EXPECT_EQ(prototype.mesh, mesh->GetInstanceID());
    EXPECT_FLOAT_EQ(prototype.treeHeight, 4.0f);
    EXPECT_FLOAT_EQ(prototype.treeVisibleHeight, 4.0f);
    EXPECT_FLOAT_EQ(prototype.treeWidth, 5.7f);
    // Width over height: 5.7 / 4 = 1.425.
    EXPECT_FLOAT_EQ(prototype.treeAspectRatio, 1.425f);
    EXPECT_EQ(prototype.bendFactor, 0.75f);

    ASSERT_EQ(prototype.materials.size(), 2u);
    ASSERT_EQ(prototype.billboardMaterials.size(), 2u);
    EXPECT_FLOAT_EQ(prototype.halfOverCutoff[0], 2.0f) << "0.5 over a cut-off of 0.25";
    EXPECT_EQ(prototype.halfOverCutoff[1], 1.0f) << "no cut-off";
    const ColorRGBAf& color = prototype.materialColors[0];
    EXPECT_EQ(std::vector<float>({color.r, color.g, color.b, color.a}), std::vector<float>({1.0f, 0.5f, 0.25f, 1.0f}));
    const ColorRGBAf& white = prototype.materialColors[1];
    EXPECT_EQ(std::vector<float>({white.r, white.g, white.b, white.a}), std::vector<float>(4, 1.0f));
    for (size_t i = 0; i < 2; ++i)
        for (Ormel::Material* copy : {prototype.materials[i], prototype.billboardMaterials[i]})
        {
            ASSERT_NE(copy, nullptr);
            // The prototype must hold copies: its materials are deleted along with its record on
            // the next refresh, and the prefab's own would go with them.
            EXPECT_NE(copy, i == 0 ? m_Tree : m_Plain);
            EXPECT_EQ(copy->GetHideFlags(), 13);
        }
    EXPECT_EQ(prototype.materials[0]->GetShader(), m_Tree->GetShader());
    EXPECT_EQ(prototype.billboardMaterials[0]->GetShader(), m_Billboard);
    EXPECT_EQ(prototype.billboardMaterials[1]->GetShader(), m_Plain->GetShader()) << "no billboard shader: its own";
    // One warning for the prefab although it has two materials, and the prototype is set up in
    // full all the same.
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "The tree Oak must use the Nature/Soft Occlusion shader. Otherwise "
                                         "billboarding/lighting will not work correctly.");
    EXPECT_EQ(log.GetMessages()[0].mode & kLogModeWarning, (uint32_t)kLogModeWarning);
    EXPECT_EQ(log.GetMessages()[0].instanceID, prefab->GetInstanceID());

    // An index outside the lists does nothing.
    TreeDatabase::Prototype& writable = *data->GetTreeDatabase().GetPrototypes()[0];
    // Index 2 is one past the two entries. The call still returns true, so its result does not
    // tell whether a material was set.
    EXPECT_TRUE(writable.SetMaterial(2, *m_Plain));
    EXPECT_EQ(writable.materials.size(), 2u);
    // Refreshing again replaces the copies (the old ones are deleted with their records).
    data->GetTreeDatabase().RefreshPrototypes();
    // The record is fetched anew, since the references taken above end with the refresh.
    EXPECT_EQ(data->GetTreeDatabase().GetPrototypes()[0]->materials.size(), 2u);
}

TEST_F(TreePrototypeTest, PrefabsThatCannotBeDrawnKeepTheDefaultsWithTheirMessage)
{
    // This mesh is 2 high, so the height of 1 expected below shows that no size was taken from it.
    Mesh* mesh = MakeMesh(AABB(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    struct Case
    {
        const char* name;
        Ormel::GameObject* prefab;
        const char* message;
        // True just for the missing material: there the prototype keeps the mesh's identifier,
        // while its sizes and lists stay at their defaults as in the other cases.
        bool meshStored;
    };
    const Case cases[] = {
        {"missing", nullptr,
         "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the Island asset in "
         "a scene and make it reference only tree prefabs that exist.",
         false},
        {"no filter", MakePrefab("Bare", mesh, {m_Tree->GetInstanceID()}, false),
         "The tree Bare couldn't be instanced because the prefab contains no valid mesh renderer", false},
        {"no mesh", MakePrefab("Hollow", nullptr, {m_Tree->GetInstanceID()}),
         "The tree Hollow couldn't be instanced because the prefab contains no valid mesh renderer", false},
        {"no renderer", MakePrefab("Unseen", mesh, {}, true, false),
         "The tree Unseen couldn't be instanced because the prefab contains no valid mesh renderer", false},
        {"a material missing", MakePrefab("Pine", mesh, {m_Tree->GetInstanceID(), 0}),
         "The tree Pine couldn't be instanced because one of the materials is missing", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainData* data = MakeForest();
        TreePrototype stored;
        stored.prefab = PPtr<Ormel::GameObject>(c.prefab);
        // Differs from the default, so the 0 expected below proves that a failed prefab does not
        // pass its bend factor on.
        stored.bendFactor = 0.5f;
        data->GetTreeDatabase().GetTreePrototypes().push_back(stored);
        LogRecorder log;
        data->GetTreeDatabase().RefreshPrototypes();
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
        // Without a prefab there is no object of its own to point at, so the message is an error
        // on the terrain asset; the other cases are warnings on the prefab.
        const bool missing = c.prefab == nullptr;
        EXPECT_EQ(log.GetMessages()[0].mode, missing ? (uint32_t)kLogModeError : (uint32_t)kLogModeWarning);
        EXPECT_EQ(log.GetMessages()[0].instanceID, missing ? data->GetInstanceID() : c.prefab->GetInstanceID());
        const TreeDatabase::Prototype& prototype = *data->GetTreeDatabase().GetPrototypes()[0];
        EXPECT_EQ(prototype.mesh, c.meshStored ? mesh->GetInstanceID() : 0);
        // The lists stay empty even for Pine, whose first material exists: one missing material
        // means that none is taken, so a prototype is not left half filled.
        EXPECT_TRUE(prototype.materials.empty());
        EXPECT_TRUE(prototype.billboardMaterials.empty());
        EXPECT_TRUE(prototype.halfOverCutoff.empty());
        EXPECT_TRUE(prototype.materialColors.empty());
        EXPECT_EQ(std::vector<float>({prototype.treeHeight, prototype.treeVisibleHeight, prototype.treeWidth,
                                      prototype.treeAspectRatio, prototype.bendFactor}),
                  std::vector<float>({1.0f, 1.0f, 1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(m_User->heard, std::vector<int>{8}) << "the users hear of the refresh all the same";
    }
}
