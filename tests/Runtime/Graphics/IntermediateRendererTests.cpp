// Renderers without a component: their transform data from the matrix, the sub-mesh and layer
// they keep, a mesh deleted before they draw, the distance-sorting order, and the lists they
// are added to and destroyed with.
#include <gtest/gtest.h>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
// The fixed lift of 4 along y shows up in the expected box centres, so a lost translation fails
// the bounds check as surely as a wrong scale.
Matrix4x4f Scaled(const Vector3f& scale)
{
    Matrix4x4f matrix;
    Matrix4x4SetTRS(matrix, Vector3f(0, 4, 0), Quaternionf::identity(), scale);
    return matrix;
}

// Gives each test a flat unit square with two sub-meshes and a list of its own, so renderers added
// here stay out of the scene's frame list unless a test leaves the list argument out.
class Intermediate : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh->SetSubMeshCount(2, false);
        // The sub-meshes differ in length, 3 indices against 6, so a recorded draw call tells
        // which of them was drawn.
        EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2}, 0));
        EXPECT_TRUE(SetIndices(*mesh, {1, 2, 3, 3, 2, 1}, 1));
        mesh->RecalculateBounds();
        channels.Bind(kShaderChannelVertex, 0);
    }
    void TearDown() override
    {
        // The renderers refer to the fixture's mesh, so they are destroyed before the base class
        // tears down.
        list.Clear(0);
        MeshTest::TearDown();
    }
    // The list owns the renderer it returns: the pointer is good until the list is cleared.
    MeshIntermediateRenderer* Add(const Matrix4x4f& matrix, int layer = 0, int subMesh = 0)
    {
        return AddMeshIntermediateRenderer(matrix, mesh, PPtr<Ormel::Material>(), layer, true, true, subMesh, &list);
    }

    Mesh* mesh = nullptr;
    IntermediateRenderers list;
    VertexChannelMap channels;
};

TEST_F(Intermediate, TransformTypeAndInverseScaleComeFromTheMatrix)
{
    // A uniform scale of 2 gives the inverse 1/2, while the uneven (1, 2, 1) keeps 1. The extents
    // are half the scale in x and y, and 0 in z because the square is flat.
    struct Case
    {
        Vector3f scale;
        TransformType type;
        float invScale;
        Vector3f worldExtent;
    } cases[] = {
        {Vector3f(1, 1, 1), 0, 1.0f, Vector3f(0.5f, 0.5f, 0)},
        {Vector3f(2, 2, 2), 1, 0.5f, Vector3f(1, 1, 0)},
        {Vector3f(1, 2, 1), 2, 1.0f, Vector3f(0.5f, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale.y);
        MeshIntermediateRenderer* renderer = Add(Scaled(c.scale));
        const TransformInfo& info = renderer->GetTransformInfo();
        EXPECT_EQ(info.transformType, c.type);
        EXPECT_FLOAT_EQ(info.invScale, c.invScale);
        EXPECT_TRUE(renderer->IsVisibleInScene()) << "it starts visible";
        EXPECT_FALSE(renderer->IsTransformInfoOutOfDate());
        // The list grows with every case, so the newest box is the last one. For scale 2 the
        // square's centre (0.5, 0.5, 0) lands at (1, 4 + 1, 0).
        ExpectBox(list.GetBoundsArray()[list.GetRendererCount() - 1], Vector3f(0.5f * c.scale.x, 4 + 0.5f * c.scale.y, 0),
                  c.worldExtent);
    }
}

TEST_F(Intermediate, ASubMeshOrLayerItCannotHaveFallsBackToTheFirst)
{
    struct Case
    {
        int subMesh, layer;
        // With two sub-meshes, index 2 is the first one out of range; layers run from 0 to 31, the
        // bits of the mask. Each value falls back separately: {2, 31} draws sub-mesh 0 but keeps
        // layer 31.
        int drawnSubMesh, keptLayer;
    } cases[] = {{1, 3, 1, 3}, {5, 40, 0, 0}, {-1, -1, 0, 0}, {2, 31, 0, 31}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMesh);
        MeshIntermediateRenderer* renderer = Add(Scaled(Vector3f(1, 1, 1)), c.layer, c.subMesh);
        EXPECT_EQ(renderer->GetSubsetIndex(0), c.drawnSubMesh);
        EXPECT_EQ(renderer->GetLayer(), c.keptLayer);
        EXPECT_EQ(renderer->GetLayerMask(), 1u << c.keptLayer);
        EXPECT_EQ(list.GetSceneNodesArray()[list.GetRendererCount() - 1].layer, c.keptLayer);
        // Drops the calls recorded so far, so the single draw expected below can only come from
        // this Render.
        device.GetCalls().Clear();
        // It draws its own sub-mesh whatever it is asked for.
        renderer->Render(7, channels);
        std::vector<GfxCall> draws = device.GetCalls().Calls("VBO::DrawVBO");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].Int(2), (int64_t)mesh->GetSubMesh((size_t)c.drawnSubMesh).firstByte);
        EXPECT_EQ(draws[0].Int(3), (int64_t)mesh->GetSubMesh((size_t)c.drawnSubMesh).indexCount);
    }
}

TEST_F(Intermediate, AMeshDeletedBeforeRenderingDrawsNothingAndTheListStillDestroysItsRenderers)
{
    MeshIntermediateRenderer* plain = Add(Scaled(Vector3f(1, 1, 1)));
    // The order -1 has all its bits set, so its low 16 bits read back unsigned are 65535.
    MeshIntermediateRenderer* sorted = AddMeshIntermediateRendererWithDistanceSortingOrder(
        Scaled(Vector3f(1, 1, 1)), mesh, -1, mesh->GetBounds(), PPtr<Ormel::Material>(), 0, true, true, 0, &list);
    EXPECT_EQ(sorted->GetDistanceSortOrder(), 65535) << "the order is kept in 16 bits";
    EXPECT_EQ(plain->GetDistanceSortOrder(), 0);
    DeleteMesh(mesh);
    // Keeps later code in the fixture from using the deleted mesh.
    mesh = nullptr;
    device.GetCalls().Clear();
    for (MeshIntermediateRenderer* renderer : {plain, sorted})
    {
        EXPECT_EQ(renderer->GetMesh(), nullptr);
        renderer->Render(0, channels);
    }
    // Counts every recorded device call, not just draws, so state set up for a missing mesh would
    // fail too.
    EXPECT_EQ(device.GetCalls().Size(), 0u);
    list.Clear(0);
    EXPECT_EQ(list.GetRendererCount(), 0u);
}

TEST_F(Intermediate, ACameraListKeepsItsOwnTheFrameListTheRest)
{
    IntermediateRenderers& frame = GetRendererScene().GetIntermediateRenderers();
    // The scene's list outlives this test and may already hold renderers, so the checks are
    // relative to this count.
    const size_t before = frame.GetRendererCount();
    Add(Scaled(Vector3f(1, 1, 1)));
    EXPECT_EQ(list.GetRendererCount(), 1u);
    EXPECT_EQ(frame.GetRendererCount(), before);
    // Without a list argument the renderer goes to the frame list.
    MeshIntermediateRenderer* global =
        AddMeshIntermediateRenderer(Scaled(Vector3f(1, 1, 1)), mesh, PPtr<Ormel::Material>(), 2, false, true, 0);
    ASSERT_EQ(frame.GetRendererCount(), before + 1);
    EXPECT_EQ(frame.GetSceneNodesArray()[before].renderer, global);
    EXPECT_FALSE(global->GetCastShadows());
    // Removes only the entries from this index on, leaving earlier ones in place.
    frame.Clear(before);
    EXPECT_EQ(list.GetRendererCount(), 1u);
}
} // namespace
