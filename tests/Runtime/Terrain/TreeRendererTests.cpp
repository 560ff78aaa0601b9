// The imposter texture (layout, camera, when it is drawn again, the angle factors, a colour-space
// change) and the tree renderer: which trees are meshes, fading meshes or billboards at the
// terrain's distances, the spatial tree's leaves and cached leaf meshes, and the light vectors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/Graphics/LinearColorSpace.h"
#include "tests/Runtime/Terrain/TreeRendererTestSupport.h"

namespace treerenderertests
{
// Both ends are included: 10 to 50 by 10 gives five places. The small margin keeps the last one
// when the summed steps land just above toX. The step has to be positive or the loop does not end.
std::vector<Vector2f> Line(float fromX, float toX, float step, float z = 500.0f)
{
    std::vector<Vector2f> places;
    for (float x = fromX; x <= toX + 0.0001f; x += step)
        places.push_back(Vector2f(x, z));
    return places;
}

// Trees on exactly the same place, which no splitting plane can part.
std::vector<Vector2f> Spot(int count, float x, float z)
{
    return std::vector<Vector2f>((size_t)count, Vector2f(x, z));
}

// Null stands for a missing block as well as for a missing value, so callers test the pointer
// before they read it. A single float is asked for as 1 by 1, a vector as 1 by 4.
const float* Find(const PropertyBlock* block, const char* name, int rows, int columns)
{
    return block != nullptr ? block->Find(FastPropertyName(name).index, rows, columns) : nullptr;
}
} // namespace treerenderertests

class ImposterTest : public ForestTest
{
};

TEST_F(ImposterTest, TheTextureLaysOutThePrototypesAndItsCameraOnlyClears)
{
    TerrainData* data = ForestTest::MakeForest(3);
    const float aspects[3] = {0.5f, 1.0f, 2.0f};
    // Written over the ratios that came from the mesh, and before the imposter is made, because
    // its constructor already lays out the texture from them.
    for (int p = 0; p < 3; ++p)
        data->GetTreeDatabase().GetPrototypes()[(size_t)p]->treeAspectRatio = aspects[p];
    ImposterRenderTexture imposter(data->GetTreeDatabase());
    ASSERT_TRUE(imposter.IsSupported());
    RenderTexture* texture = imposter.GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), std::string("Tree Imposter Texture"));
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_EQ(texture->GetWidth(), 512) << "643 pixels lie nearer 512 than 1024";
    EXPECT_EQ(texture->GetDepthFormat(), 1);
    // At 256 high the pictures are 128, 256 and 256 pixels wide, the ratio 2 counting no more than
    // 1. The shares are of 643, three more than that sum. Each area is then drawn in by one texel
    // of the 512 on either side: the first starts at 1/512 and is 128/643 - 2/512, about 0.195,
    // wide. That leaves two texels between neighbours.
    const float fractions[3] = {128.0f / 643.0f, 256.0f / 643.0f, 256.0f / 643.0f};
    float offset = 0.0f;
    ASSERT_EQ(imposter.GetAreas().size(), 3u);
    for (int p = 0; p < 3; ++p)
    {
        const Rectf& area = imposter.GetAreas()[(size_t)p];
        EXPECT_NEAR(area.x, offset + 1.0f / 512.0f, 1e-6f) << p;
        EXPECT_NEAR(area.width, fractions[p] - 2.0f / 512.0f, 1e-6f) << p;
        EXPECT_EQ(area.y, 0.0f);
        EXPECT_EQ(area.height, 1.0f);
        offset += fractions[p];
    }
    Camera* camera = imposter.GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject()->GetName(), std::string("Imposter Camera"));
    EXPECT_EQ(camera->GetGameObject()->GetHideFlags(), 13);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetCullingMask(), 0u);
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_EQ(camera->GetClearFlags(), (uint32_t)Camera::kSolidColor);
    const ColorRGBAf clear = camera->GetBackgroundColor();
    EXPECT_EQ(std::vector<float>({clear.r, clear.g, clear.b, clear.a}), std::vector<float>({0.2f, 0.2f, 0.2f, 0.0f}));
    EXPECT_EQ(camera->GetTargetTexturePtr(), texture);

    // Many prototypes: at most 2048 wide.
    TerrainData* many = ForestTest::MakeForest(20);
    ImposterRenderTexture wide(many->GetTreeDatabase());
    EXPECT_EQ(wide.GetTexture()->GetWidth(), 2048);

    // Without render textures there is no imposter at all.
    gGraphicsCaps.hasRenderToTexture = false;
    ImposterRenderTexture none(data->GetTreeDatabase());
    EXPECT_FALSE(none.IsSupported());
    EXPECT_EQ(none.GetTexture(), nullptr);
    EXPECT_EQ(none.GetCamera(), nullptr);
    EXPECT_FALSE(none.UpdateImposters(*m_Camera));
}

TEST_F(ImposterTest, ItIsDrawnAgainOnlyWhenTheCameraTurnsAndGivesTheAngleFactors)
{
    TerrainData* data = ForestTest::MakeForest(1);
    ImposterRenderTexture imposter(data->GetTreeDatabase());
    struct Case
    {
        float pitch;
        float a;
        float b;
    };
    // The first factor is one minus the cosine of the pitch: 30 degrees gives 1 - 0.866 = 0.134,
    // and -65 gives the same as 65, about 0.577. The second goes in steps: 0.1 at 0 and 30
    // degrees, 0.5 at 65 and 1 looking straight down. Both are read after UpdateImposters, which
    // takes the camera's new angle.
    for (const Case& c : {Case{90.0f, 1.0f, 1.0f}, Case{30.0f, 1.0f - std::cos(30.0f * 0.017453292f), 0.1f},
                          Case{-65.0f, 1.0f - std::cos(65.0f * 0.017453292f), 0.5f}, Case{0.0f, 0.0f, 0.1f}})
    {
        SCOPED_TRACE(c.pitch);
        Aim(Vector3f(0, 2, 0), Vector3f(c.pitch, 10.0f, 0.0f));
        imposter.UpdateImposters(*m_Camera);
        float a = -1.0f, b = -1.0f;
        imposter.GetBillboardAngleFactors(a, b);
        EXPECT_NEAR(a, c.a, 1e-4f);
        EXPECT_NEAR(b, c.b, 1e-4f);
    }
    Aim(Vector3f(0, 2, 0), Vector3f(20.0f, 10.0f, 0.0f));
    imposter.UpdateImposters(*m_Camera);
    ASSERT_TRUE(imposter.GetTexture()->IsCreated()) << "drawing made the texture on the device";
    // Counted from here, since the cases above have drawn the texture already.
    const int drawn = imposter.GetRedrawCount();
    Aim(Vector3f(0, 2, 0), Vector3f(20.0f, 10.05f, 0.0f));
    EXPECT_FALSE(imposter.UpdateImposters(*m_Camera));
    EXPECT_EQ(imposter.GetRedrawCount(), drawn) << "a turn of 0.05 degrees keeps the picture";
    Aim(Vector3f(0, 2, 0), Vector3f(20.2f, 10.05f, 0.0f));
    m_Device->GetCalls().Clear();
    // The return value does not say whether the picture was drawn: it is false here although the
    // redraw count goes up. It turns true further down, where the texture object itself is
    // replaced and anyone holding the old pointer has to fetch the new one.
    EXPECT_FALSE(imposter.UpdateImposters(*m_Camera));
    EXPECT_EQ(imposter.GetRedrawCount(), drawn + 1) << "0.2 degrees draws it again";
    EXPECT_GE(m_Device->GetCalls().Count("VBO::DrawVBO"), 1u) << "the prototype's mesh drawn";

    // A linear colour space asks for an sRGB texture: a new object, the camera pointed at it.
    RenderTexture* before = imposter.GetTexture();
    {
        LinearColorSpace linear;
        // The camera has not turned since the last call, so the colour space alone brings the new
        // texture. The old pointer serves just for the comparison and is not read through. The
        // second call finds nothing changed and gives false again.
        EXPECT_TRUE(imposter.UpdateImposters(*m_Camera));
        EXPECT_NE(imposter.GetTexture(), before);
        EXPECT_TRUE(imposter.GetTexture()->GetSRGBReadWrite());
        EXPECT_EQ(imposter.GetCamera()->GetTargetTexturePtr(), imposter.GetTexture());
        EXPECT_FALSE(imposter.UpdateImposters(*m_Camera));
    }
}

TEST_F(ImposterTest, APrototypeWithoutWidthOrSizeGetsNoPicture)
{
    TerrainData* data = ForestTest::MakeForest(1);
    TreeDatabase::Prototype& prototype = *data->GetTreeDatabase().GetPrototypes()[0];
    struct Case
    {
        float aspect;
        float height;
        float width;
        size_t draws;
    };
    // A picture of no width would need a projection that divides by zero, so the mesh is left out.
    // The update still counts as one redraw, since the texture is handled whether or not a
    // prototype is drawn into it. Each case makes a new imposter, which is why the count is 1
    // every time.
    for (const Case& c : {Case{1.0f, 4.0f, 4.0f, 1u}, Case{0.0f, 4.0f, 0.0f, 0u}, Case{0.0f, 0.0f, 0.0f, 0u}})
    {
        SCOPED_TRACE(c.width);
        prototype.treeAspectRatio = c.aspect;
        prototype.treeHeight = c.height;
        prototype.treeWidth = c.width;
        ImposterRenderTexture imposter(data->GetTreeDatabase());
        m_Device->GetCalls().Clear();
        imposter.UpdateImposters(*m_Camera);
        EXPECT_EQ(imposter.GetRedrawCount(), 1);
        EXPECT_EQ(m_Device->GetCalls().Count("VBO::DrawVBO"), c.draws);
    }
}

class TreeRendererTest : public ForestTest
{
protected:
    // The squash amount and shadows of a mesh tree's renderer.
    float SquashAmount(TreeRenderer& renderer, int instance)
    {
        // The range points into the renderer's list of mesh renderers. Reading its first entry is
        // enough here, because the prefabs have one material on one sub-mesh. The instance needs
        // at least one renderer for the index to mean anything.
        const TreeRendererRange range = renderer.GetInstanceRange(instance);
        const float* value = treerenderertests::Find(renderer.GetRenderer(range.first)->GetCustomProperties(), "_SquashAmount", 1, 1);
        // No squash amount is negative in these tests, so -1 marks a missing value and fails the
        // comparisons of the callers.
        return value != nullptr ? *value : -1.0f;
    }
    bool Shadows(TreeRenderer& renderer, int instance)
    {
        TreeMeshIntermediateRenderer* mesh = renderer.GetRenderer(renderer.GetInstanceRange(instance).first);
        // True when the tree both casts and receives shadows, so a false result tells that at
        // least one of the two is off.
        return mesh->GetCastShadows() && mesh->GetReceiveShadows();
    }
};

TEST_F(TreeRendererTest, NearTreesAreMeshesTheBandFadesAndFarTreesAreBillboards)
{
    TerrainData* data = MakeForest();
    // Trees along +x in front of the camera at x 0: 10, 20, ... 50, 51, ... 54, 56, 60, 100.
    std::vector<Vector2f> places = treerenderertests::Line(10.0f, 50.0f, 10.0f);
    for (float x : {51.0f, 52.5f, 54.0f, 56.0f, 60.0f, 100.0f})
        places.push_back(Vector2f(x, 500.0f));
    Plant(data, places);
    TreeRenderer& renderer = MakeRenderer(data);
    Render(renderer);
    // The mesh distance is the billboard distance plus the cross-fade length, 50 + 5. The camera
    // is at x 0 on the same z as the trees, so x is the distance: tree 7 at 54 is still a mesh and
    // tree 8 at 56 is a billboard.
    EXPECT_FLOAT_EQ(renderer.GetMeshDistanceSquared(), 55.0f * 55.0f);
    EXPECT_EQ(renderer.GetMeshTrees(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(renderer.GetBillboards(), (std::vector<int32_t>{10, 9, 8})) << "farthest first";
    // Trees 0 to 4 stand at 10 to 50. The last is exactly at the billboard distance and is still
    // at full size with its shadows, so the fade begins beyond it.
    for (int i = 0; i <= 4; ++i)
    {
        EXPECT_FLOAT_EQ(SquashAmount(renderer, i), 1.0f) << i;
        EXPECT_TRUE(Shadows(renderer, i)) << i;
    }
    float previous = 1.0f;
    // Trees 5 to 7 stand at 51, 52.5 and 54, inside the band. Each has to be flatter than the one
    // before, starting below 1, and none may reach zero while it is still a mesh.
    for (int i = 5; i <= 7; ++i)
    {
        const float squash = SquashAmount(renderer, i);
        EXPECT_LT(squash, previous) << i;
        EXPECT_GT(squash, 0.04f) << i;
        EXPECT_FALSE(Shadows(renderer, i)) << i;
        previous = squash;
    }
    // Only the mesh trees reach culling; the billboards are one mesh of three quads.
    dynamic_array<SceneNode> nodes;
    dynamic_array<AABB> bounds;
    renderer.CollectTreeRenderers(nodes, bounds);
    // Nodes and bounds go together entry by entry, so their counts have to match: eight mesh trees
    // with one renderer each.
    EXPECT_EQ(nodes.size(), 8u);
    EXPECT_EQ(bounds.size(), 8u);
    ASSERT_NE(renderer.GetTreeBillboardMesh(), nullptr);
    // Three billboards of four vertices and six indices each give 12 and 18. They reach the camera
    // as one intermediate renderer.
    EXPECT_EQ(renderer.GetTreeBillboardMesh()->GetVertexCount(), 12u);
    EXPECT_EQ(renderer.GetTreeBillboardMesh()->GetTotalIndexCount(), 18u);
    EXPECT_EQ(m_Camera->GetIntermediateRenderers().GetRendererCount(), 1u);
    const float* distances = treerenderertests::Find(&renderer.GetBillboardProperties(), "_TreeBillboardDistances", 1, 4);
    ASSERT_NE(distances, nullptr);
    EXPECT_FLOAT_EQ(distances[0], 5000.0f * 5000.0f);
    // The billboard material draws with the same camera values.
    const Vector4f* onMaterial =
        renderer.GetBillboardMaterial()->GetProperties().FindVector(FastPropertyName("_TreeBillboardDistances").index);
    ASSERT_NE(onMaterial, nullptr);
    EXPECT_FLOAT_EQ(onMaterial->x, 5000.0f * 5000.0f);
}

TEST_F(TreeRendererTest, TheDistancesAreCutToTheTreeDistanceAndWithoutRenderTexturesEndAtTheBillboards)
{
    TerrainData* data = MakeForest();
    Plant(data, treerenderertests::Line(10.0f, 200.0f, 10.0f));
    TreeRenderer& renderer = MakeRenderer(data);
    struct Case
    {
        float billboard, distance, crossFade;
        float expectedCrossFade, expectedMesh;
        size_t billboards;
    };
    // Twenty trees stand at 10 to 200. A negative cross-fade counts as 0, and the tree at exactly
    // 50 is then a billboard, so 50 to 200 makes 16. In the second case the tree distance of 80
    // leaves 80 - 50 = 30 of the 100 asked for, and no tree is left between the meshes' end and
    // the trees' end. In the third the billboard distance is itself cut to 5000, which leaves no
    // room for a fade.
    const Case cases[] = {
        {50.0f, 5000.0f, -3.0f, 0.0f, 50.0f, 16u},
        {50.0f, 80.0f, 100.0f, 30.0f, 80.0f, 0u},
        {6000.0f, 5000.0f, 5.0f, 0.0f, 5000.0f, 0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.billboard + c.crossFade);
        Render(renderer, c.billboard, c.distance, c.crossFade);
        EXPECT_FLOAT_EQ(renderer.GetCrossFadeLength(), c.expectedCrossFade);
        EXPECT_FLOAT_EQ(renderer.GetMeshDistanceSquared(), c.expectedMesh * c.expectedMesh);
        EXPECT_EQ(renderer.GetBillboards().size(), c.billboards);
    }
    // Without render textures: meshes up to 50 and nothing farther.
    gGraphicsCaps.hasRenderToTexture = false;
    // The renderer has drawn with an imposter before, so this also shows that Render notices the
    // lost support. The tree distance drops to the billboard distance, 50 squared being 2500, and
    // the tree at exactly 50 falls out because the limit itself is not included.
    Render(renderer, 50.0f, 5000.0f, 5.0f);
    EXPECT_FALSE(renderer.GetImposter()->IsSupported());
    EXPECT_EQ(renderer.GetMeshTrees(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(renderer.GetBillboards().empty());
    EXPECT_EQ(m_Camera->GetIntermediateRenderers().GetRendererCount(), 0u);
    EXPECT_FLOAT_EQ(renderer.GetTreeDistanceSquared(), 2500.0f);
}

TEST_F(TreeRendererTest, LeavesHoldTreesThatCannotBeSplitAndAFullLeafRebuildsTheTree)
{
    TerrainData* data = MakeForest();
    Plant(data, treerenderertests::Spot(1200, 300.0f, 300.0f));
    TreeRenderer& renderer = MakeRenderer(data);
    ASSERT_NE(renderer.GetRoot(), nullptr);
    EXPECT_TRUE(renderer.GetRoot()->IsLeaf());
    // Twelve hundred trees are more than a leaf takes otherwise, but splitting would never make
    // the pile smaller, so the root stays a leaf.
    EXPECT_EQ(renderer.GetRoot()->instances.size(), 1200u);

    TerrainData* other = MakeForest();
    Plant(other, treerenderertests::Spot(999, 300.0f, 300.0f));
    TreeRenderer& full = MakeRenderer(other);
    const uint32_t builds = full.GetTreeBuilds();
    EXPECT_EQ(builds, 1u);
    TreeInstance tree;
    // The same place as the 999 others, 300 / 1000, so the rebuild further down cannot split them
    // either and the root still holds all 1001.
    tree.position = Vector3f(0.3f, 0.0f, 0.3f);
    other->GetTreeDatabase().GetInstances().push_back(tree);
    // The call takes no argument, so the tree has to be in the database before it. The root is
    // fetched anew after each call, because a rebuild replaces the nodes.
    full.OnTreeAdded();
    EXPECT_EQ(full.GetTreeBuilds(), builds) << "the 1000th tree joins the leaf";
    EXPECT_EQ(full.GetRoot()->instances.size(), 1000u);
    other->GetTreeDatabase().GetInstances().push_back(tree);
    full.OnTreeAdded();
    EXPECT_EQ(full.GetTreeBuilds(), builds + 1) << "the next rebuilds the whole tree";
    EXPECT_EQ(full.GetRoot()->instances.size(), 1001u);
    EXPECT_EQ(full.GetInstanceRange(1000).count, 1) << "the new tree has its renderer";

    // Spread trees split into leaves of at most 500.
    TerrainData* spread = MakeForest();
    // Steps of 0.5 from 0.5 to 999.5 make 1999 trees. With at most 500 to a leaf that needs four
    // leaves or more.
    Plant(spread, treerenderertests::Line(0.5f, 999.5f, 0.5f));
    TreeRenderer& split = MakeRenderer(spread);
    std::vector<TreeSpatialNode*> stack{split.GetRoot()};
    size_t trees = 0, leaves = 0;
    // Walks the spatial tree with a stack of its own. A node that is not a leaf is taken to have
    // both children. The sum of the leaves has to equal the number planted, which a lost tree or
    // one held by two leaves would upset.
    while (!stack.empty())
    {
        TreeSpatialNode* node = stack.back();
        stack.pop_back();
        if (node->IsLeaf())
        {
            EXPECT_LE(node->instances.size(), 500u);
            trees += node->instances.size();
            ++leaves;
            continue;
        }
        stack.push_back(node->left.get());
        stack.push_back(node->right.get());
    }
    EXPECT_EQ(trees, 1999u);
    EXPECT_GE(leaves, 4u);
}

TEST_F(TreeRendererTest, AFarLeafIsOneCachedMeshSortedAgainOnlyInAnotherBucket)
{
    TerrainData* data = MakeForest();
    // A leaf's worth of trees in a block 300 to 340 along x, 480 to 520 along z.
    std::vector<Vector2f> places;
    // Twenty rows of twenty, 2 apart. Four hundred trees fit one leaf, and the nearest is 300 from
    // the camera, far beyond the mesh distance of 55, so the whole leaf can be drawn as one mesh.
    // Its trees then appear in neither of the lists of single trees.
    for (int i = 0; i < 400; ++i)
        places.push_back(Vector2f(300.0f + (float)(i % 20) * 2.0f, 480.0f + (float)(i / 20) * 2.0f));
    Plant(data, places);
    TreeRenderer& renderer = MakeRenderer(data, 3);
    Render(renderer);
    ASSERT_EQ(renderer.GetVisibleLeaves().size(), 1u);
    TreeSpatialNode* leaf = renderer.GetVisibleLeaves()[0];
    ASSERT_NE(leaf->mesh, nullptr);
    EXPECT_EQ(leaf->mesh->GetName(), std::string("tree billboard"));
    EXPECT_EQ(leaf->sortBucket, 3) << "the camera is west of the leaf, within its z range";
    EXPECT_EQ(leaf->mesh->GetTotalIndexCount(), 2400u);
    EXPECT_TRUE(renderer.GetMeshTrees().empty());
    EXPECT_TRUE(renderer.GetBillboards().empty());
    Mesh* mesh = leaf->mesh;

    // Marks in the index order show whether it was written again.
    auto mark = [&] { leaf->mesh->GetSubMeshIndexPointer(0)[0] = 4321; };
    auto marked = [&] { return leaf->mesh->GetSubMeshIndexPointer(0)[0] == 4321; };
    mark();
    // Ten to the side is still within the leaf's z range, so the camera sees it from the same side
    // as before.
    Aim(Vector3f(0.0f, 2.0f, 490.0f), Vector3f(0.0f, 90.0f, 0.0f));
    Render(renderer);
    EXPECT_EQ(leaf->mesh, mesh) << "the cached mesh stays";
    EXPECT_TRUE(marked()) << "the same bucket leaves the order alone";
    // The camera is now below the leaf's range in z as well as in x, which changes the bucket from
    // 3 to 6. The turn of 45 degrees keeps the leaf in view, since a leaf out of sight would not
    // be sorted.
    Aim(Vector3f(0.0f, 2.0f, 100.0f), Vector3f(0.0f, 45.0f, 0.0f));
    Render(renderer);
    EXPECT_EQ(leaf->sortBucket, 6);
    EXPECT_FALSE(marked()) << "another bucket sorts again";

    // Looking away: the leaf's mesh goes the frame after.
    Aim(Vector3f(0.0f, 2.0f, 100.0f), Vector3f(0.0f, 270.0f, 0.0f));
    Render(renderer);
    EXPECT_TRUE(renderer.GetVisibleLeaves().empty());
    // The leaf belongs to the spatial tree, which has not been rebuilt, so its pointer is still
    // good. Its mesh is gone, and the pointer saved above must not be read any more.
    EXPECT_EQ(leaf->mesh, nullptr);
    EXPECT_EQ(leaf->meshState, 0);

    // Near enough the trees are meshes, with the lightmap index of a lightmapped terrain.
    Aim(Vector3f(290.0f, 2.0f, 500.0f), Vector3f(0.0f, 90.0f, 0.0f));
    Render(renderer);
    ASSERT_FALSE(renderer.GetMeshTrees().empty());
    const int first = renderer.GetMeshTrees()[0];
    // The mesh trees do not get the terrain's own index, the 3 given to MakeRenderer: their
    // renderers report 254.
    EXPECT_EQ(renderer.GetRenderer(renderer.GetInstanceRange(first).first)->GetLightmapIndex(), 254);
}

TEST_F(TreeRendererTest, ANearLeafKeepsExactlyTheTreesTheirOwnDistanceAndFrustumTestsKeep)
{
    TerrainData* data = MakeForest();
    // One leaf of scattered trees of every size around the camera, and trees the numbers fail:
    // no height, an endless one, no place across (no distance: neither a mesh nor a billboard).
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(400.0f, 600.0f), scale(0.5f, 3.0f);
    // A reference to the database's own vector, so trees changed or added through it are what the
    // renderer works on. With 460 trees, and one more later, the root stays a single leaf.
    std::vector<TreeInstance>& trees = data->GetTreeDatabase().GetInstances();
    for (int i = 0; i < 460; ++i)
    {
        TreeInstance tree;
        tree.position = Vector3f(place(random) / 1000.0f, 0.0f, place(random) / 1000.0f);
        tree.widthScale = scale(random);
        tree.heightScale = scale(random);
        trees.push_back(tree);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    trees[3].position.y = nan;
    trees[4].heightScale = inf;
    trees[5].position.x = nan;
    TreeRenderer& renderer = MakeRenderer(data);
    ASSERT_TRUE(renderer.GetRoot()->IsLeaf());

    // Works out the expected lists tree by tree, without the leaf, and compares. It reads the
    // camera and the distances as the last Render left them, so it has to be called after Render
    // and before the camera moves again.
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        Plane planes[6];
        ExtractProjectionPlanes(m_Camera->GetWorldToClipMatrix(), planes);
        const Vector3f eye = m_Camera->GetGameObject()->GetTransform()->GetWorldPosition();
        std::vector<int32_t> billboards, meshes;
        std::vector<float> distances;
        for (size_t i = 0; i < trees.size(); ++i)
        {
            const Vector3f root = renderer.TreeRootPosition(trees[i]);
            // The distance is measured across the ground, without the height. That is why the tree
            // with no height still has one, and the tree with no x has none.
            const float dx = root.x - eye.x, dz = root.z - eye.z, distance = dx * dx + dz * dz;
            // Stored before any tree is skipped, so that the list can be indexed by instance
            // further down.
            distances.push_back(distance);
            if (distance >= renderer.GetTreeDistanceSquared())
                continue;
            // Mesh trees are kept even outside the view, as their culling comes later; billboards
            // have to pass the frustum here. A distance that is not a number fails both
            // comparisons and would reach the frustum test, which rejects nothing on such numbers,
            // so it is ruled out by name.
            if (distance < renderer.GetMeshDistanceSquared())
                meshes.push_back((int32_t)i);
            else if (!std::isnan(distance) && IntersectAABBFrustumFull(renderer.TreeWorldBounds(trees[i]), planes))
                billboards.push_back((int32_t)i);
        }
        // Compared without sorting: mesh trees come in the order of their instances, billboards by
        // distance. For those the order is checked first, equal distances allowed, and a sorted
        // copy is compared with the expected list.
        EXPECT_EQ(renderer.GetMeshTrees(), meshes);
        std::vector<int32_t> drawn = renderer.GetBillboards();
        for (size_t k = 1; k < drawn.size(); ++k)
            EXPECT_GE(distances[(size_t)drawn[k - 1]], distances[(size_t)drawn[k]]) << "farthest first";
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, billboards);
        return billboards;
    };
    size_t shown = 0;
    for (const Vector3f& degrees : {Vector3f(10.0f, 0.0f, 0.0f), Vector3f(10.0f, 37.0f, 0.0f), Vector3f(-30.0f, 200.0f, 0.0f),
                                    Vector3f(60.0f, 311.0f, 0.0f), Vector3f(0.0f, 90.0f, 0.0f)})
    {
        Aim(Vector3f(500.0f, 2.0f, 500.0f), degrees);
        Render(renderer);
        shown += check("turned").size();
    }
    // Two empty lists would also be equal, so the views together have to show a good number of
    // billboards.
    EXPECT_GT(shown, 100u) << "the views see trees";
    const std::vector<int32_t> before = renderer.GetBillboards();
    EXPECT_NE(std::find(before.begin(), before.end(), 3), before.end()) << "a tree with no height is never behind a plane";

    // A tree that joins the leaf is culled with it the next frame.
    TreeInstance joining;
    // Eighty ahead of the camera, which still looks along +x from (500, 500): beyond the mesh
    // distance of 55 and in view, so it has to appear as a billboard, under the last index.
    joining.position = Vector3f(0.58f, 0.0f, 0.501f);
    trees.push_back(joining);
    renderer.OnTreeAdded();
    Render(renderer);
    const std::vector<int32_t> after = check("joined");
    EXPECT_NE(std::find(after.begin(), after.end(), (int32_t)trees.size() - 1), after.end());
}

TEST_F(TreeRendererTest, TheFirstFourLightsSetTheLightVectorsAndTheRestAreDark)
{
    TerrainData* data = MakeForest();
    Plant(data, treerenderertests::Line(10.0f, 20.0f, 10.0f));
    TreeRenderer& renderer = MakeRenderer(data);
    std::vector<Light*> lights;
    for (int i = 0; i < 5; ++i)
    {
        auto* light = static_cast<Light*>(CreateAndAddComponent(*MakeGameObject("Sun"), kClassLight, nullptr));
        // The intensity of 2 doubles each colour: red goes 0.2, 0.4, 0.6, 0.8 from light to light
        // and green is 1 for each. The fifth light has no vector to go to.
        light->SetColor(ColorRGBAf(0.1f * (float)(i + 1), 0.5f, 0.25f, 1.0f));
        light->SetIntensity(2.0f);
        light->GetGameObject()->GetTransform()->SetLocalEulerAngles(Vector3f(90.0f, 0.0f, 0.0f));
        lights.push_back(light);
    }
    Glintmark::PropertySheet& globals = Glintmark::GetGlobalProperties();
    auto vector = [&](const char* name) {
        const Vector4f* value = globals.FindVector(FastPropertyName(name).index);
        // A missing property gives an empty list, which the size checks catch before an element is
        // read.
        return value != nullptr ? std::vector<float>{value->x, value->y, value->z, value->w} : std::vector<float>();
    };
    // Nines are no direction the lights could give, so they show whether a vector was written.
    for (int j = 0; j < 4; ++j)
        globals.SetVector(FastPropertyName(("_TerrainTreeLightDirections" + std::to_string(j)).c_str()), Vector4f(9, 9, 9, 9));
    Render(renderer, 50.0f, 5000.0f, 5.0f, lights);
    for (int j = 0; j < 4; ++j)
    {
        const std::vector<float> color = vector(("_TerrainTreeLightColors" + std::to_string(j)).c_str());
        ASSERT_EQ(color.size(), 4u) << j;
        EXPECT_NEAR(color[0], 0.2f * (float)(j + 1), 1e-5f) << j;
        EXPECT_FLOAT_EQ(color[1], 1.0f);
        const std::vector<float> direction = vector(("_TerrainTreeLightDirections" + std::to_string(j)).c_str());
        ASSERT_EQ(direction.size(), 4u);
        // The vector points towards the light, against its rays: a light turned 90 degrees shines
        // along -y and gives +y. The zero in w marks a direction and not a place.
        EXPECT_NEAR(direction[1], 1.0f, 1e-5f) << "a light shining down lights from above";
        EXPECT_EQ(direction[3], 0.0f);
    }
    lights.resize(2);
    for (int j = 0; j < 4; ++j)
        globals.SetVector(FastPropertyName(("_TerrainTreeLightDirections" + std::to_string(j)).c_str()), Vector4f(9, 9, 9, 9));
    Render(renderer, 50.0f, 5000.0f, 5.0f, lights);
    // The render before left red at 0.6 and 0.8 in these two, so the zeros were written now. An
    // unused light is turned off by its colour alone, and its direction keeps the nines.
    EXPECT_EQ(vector("_TerrainTreeLightColors2"), std::vector<float>(4, 0.0f));
    EXPECT_EQ(vector("_TerrainTreeLightColors3"), std::vector<float>(4, 0.0f));
    EXPECT_EQ(vector("_TerrainTreeLightDirections2"), std::vector<float>(4, 9.0f)) << "left as they were";
    EXPECT_NEAR(vector("_TerrainTreeLightDirections1")[1], 1.0f, 1e-5f);
}
