// Runs of mesh renderers drawn for one pass, on the recording device: static batches of one
// combined mesh within the index limit, dynamic batches within the vertex and index limits,
// the draws that are never batched, and the build setting that turns dynamic batching off.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/RendererTestSupport.h"

namespace
{
// Each test builds renderers, lists them as items in draw order and draws them in one call; the
// expectations then read the recorded device calls by name and by argument position, so a change
// in a call's argument order breaks them.
class Batching : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // Only positions are bound here. A test that needs normals or texture coordinates binds
        // them itself before it draws.
        channels.Bind(kShaderChannelVertex, 0);
    }
    // An item per renderer, each drawing its first material's sub-mesh with the type.
    std::vector<BatchInstanceData> Items(const std::vector<MeshRenderer*>& renderers, TransformType type = 0)
    {
        std::vector<BatchInstanceData> items;
        for (MeshRenderer* renderer : renderers)
        {
            Matrix4x4f matrix;
            Matrix4x4SetIdentity(matrix);
            // The sub-mesh is read from the renderer now, so a test that changes a subset index
            // must do so before it builds its items.
            items.push_back({matrix, renderer, renderer->GetSubsetIndex(0), type});
        }
        return items;
    }
    std::vector<MeshRenderer*> Renderers(Mesh* mesh, int count)
    {
        std::vector<MeshRenderer*> renderers;
        for (int i = 0; i < count; ++i)
            renderers.push_back(NewRenderer(mesh));
        return renderers;
    }
    void Draw(const std::vector<BatchInstanceData>& items)
    {
        // Clearing first makes the counts those of this draw alone, which lets a test draw several
        // times in a loop.
        device.GetCalls().Clear();
        MeshRenderer::RenderMultiple(items.data(), items.size(), channels);
    }
    int Count(const char* call) { return device.GetCalls().Count(call); }

    VertexChannelMap channels;
};

TEST_F(Batching, AStaticBatchGathersMembersUpToTheIndexLimit)
{
    struct Case
    {
        // Two members of 30000 indices would come to 60000 and are expected to draw singly; two of
        // 20001 come to 40002 and fit one static batch. Both sizes divide by three, so the
        // triangles are whole.
        uint32_t indicesEach;
        int batches, singleDraws;
    } cases[] = {{30000, 0, 2}, {20001, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.indicesEach);
        // One combined mesh, a sub-mesh per member.
        Mesh* combined = RunMesh(3, c.indicesEach);
        combined->SetSubMeshCount(2, false);
        std::vector<uint32_t> indices(c.indicesEach);
        // The mesh has three vertices, so the indices cycle through 0, 1 and 2 however many are
        // needed.
        for (uint32_t i = 0; i < c.indicesEach; ++i)
            indices[i] = i % 3;
        ASSERT_TRUE(SetIndices(*combined, indices, 1));
        std::vector<MeshRenderer*> members = Renderers(combined, 2);
        for (int i = 0; i < 2; ++i)
        {
            // One material slot per member, and that slot names the member's own sub-mesh: member
            // 0 draws sub-mesh 0 and member 1 draws sub-mesh 1.
            members[i]->SetMaterialCount(1);
            members[i]->SetSubsetIndex(0, i);
            // Both members report the combined mesh's instance ID, so they belong to the same
            // static batch.
            EXPECT_EQ(members[i]->GetStaticBatchIndex(), combined->GetInstanceID());
        }
        Draw(Items(members));
        EXPECT_EQ(Count("BeginStaticBatching"), c.batches);
        EXPECT_EQ(Count("StaticBatchMesh"), 2 * c.batches);
        EXPECT_EQ(Count("EndStaticBatching"), c.batches);
        EXPECT_EQ(Count("VBO::DrawVBO"), c.singleDraws);
        if (c.batches == 1)
        {
            std::vector<GfxCall> gathered = device.GetCalls().Calls("StaticBatchMesh");
            EXPECT_EQ(gathered[0].Int(4), 0) << "the first member's sub-mesh starts the index buffer";
            // The offset is in bytes: 20001 indices of two bytes each put the second member at
            // 40002.
            EXPECT_EQ(gathered[1].Int(4), (int)(c.indicesEach * 2)) << "the second's follows it";
        }
    }
}

TEST_F(Batching, ADynamicRunStopsAtTheVertexAndIndexLimits)
{
    struct Case
    {
        uint32_t vertices, indices;
        MeshTopology topology;
        // One item more than the run can hold, so the last one ends it. Each case meets a single
        // limit: the first gathers just 765 indices, the second just 300 vertices.
        int items;
        int64_t batchedVertices, batchedIndices;
    } cases[] = {
        // 255 x 256 vertices; the next would reach 65536.
        {256, 3, kPrimitiveTriangles, 256, 255 * 256, 255 * 3},
        // 100 x 320 indices is 32000 exactly; the next would pass it.
        {3, 320, kPrimitiveLines, 101, 100 * 3, 32000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vertices);
        Mesh* mesh = RunMesh(c.vertices, c.indices, c.topology);
        Draw(Items(Renderers(mesh, c.items)));
        // This must stop the test on failure, since the first recorded call is read right after
        // it.
        ASSERT_EQ(Count("BeginDynamicBatching"), 1);
        GfxCall begin = device.GetCalls().Calls("BeginDynamicBatching")[0];
        EXPECT_EQ(begin.Int(2), c.batchedVertices);
        EXPECT_EQ(begin.Int(3), c.batchedIndices);
        EXPECT_EQ(Count("DynamicBatchMesh"), c.items - 1);
        EXPECT_EQ(Count("VBO::DrawVBO"), 1) << "the item that stopped the run draws alone";
    }
}

TEST_F(Batching, DrawsThatAreNeverBatched)
{
    // Each case fails for one reason. Three meshes of 301 vertices are far below the limit of a
    // run, so there it is the size of the single mesh that counts. A mesh of 32000 indices fills
    // the run by itself, which leaves no room for a second item.
    struct Case
    {
        const char* what;
        uint32_t vertices, indices;
        MeshTopology topology;
    } cases[] = {
        {"line strips", 4, 4, kPrimitiveLineStrip},
        {"more than 300 vertices", 301, 3, kPrimitiveTriangles},
        {"a first run of 32000 indices", 3, 32000, kPrimitiveLines},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Draw(Items(Renderers(RunMesh(c.vertices, c.indices, c.topology), 3)));
        EXPECT_EQ(Count("BeginDynamicBatching"), 0);
        EXPECT_EQ(Count("VBO::DrawVBO"), 3);
    }
}

TEST_F(Batching, WithDynamicBatchingOffEveryUnbatchedRendererDrawsAlone)
{
    Object* previous = GetManagerFromContext(kBuildSettingsSlot);
    auto* settings = static_cast<BuildSettings*>(CreateObjectOfClass(kClassBuildSettings, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kBuildSettingsSlot, settings);
    std::vector<BatchInstanceData> items = Items(Renderers(RunMesh(24, 36), 3));
    // The same items are drawn both times, so the setting alone makes the difference: three single
    // draws when off, one batch when on.
    for (bool enabled : {false, true})
    {
        settings->enableDynamicBatching = enabled;
        Draw(items);
        EXPECT_EQ(Count("BeginDynamicBatching"), enabled ? 1 : 0);
        EXPECT_EQ(Count("VBO::DrawVBO"), enabled ? 0 : 3);
    }
    // The slot gets its old manager back before the settings are deleted, so it does not point at
    // a freed object.
    SetManagerInContext(kBuildSettingsSlot, previous);
    DeleteObject(settings);
}

TEST_F(Batching, AHundredIdenticalSmallMeshesMakeOneDraw)
{
    channels.Bind(kShaderChannelNormal, 1);
    channels.Bind(kShaderChannelTexCoord0, 2);
    Mesh* cube = RunMesh(24, 36, kPrimitiveTriangles, kPosition | kNormal | kUV0);
    // A hundred cubes come to 2400 vertices and 3600 indices, well within both limits of a run.
    Draw(Items(Renderers(cube, 100), kUniformScaleTransform));
    EXPECT_EQ(Count("BeginDynamicBatching"), 1);
    EXPECT_EQ(Count("DynamicBatchMesh"), 100);
    EXPECT_EQ(Count("DynamicVBO::DrawChunk"), 1);
    EXPECT_EQ(Count("VBO::DrawVBO"), 0);
    // The batched normals carry the uniform scale already: they only need normalising.
    EXPECT_EQ(device.GetCalls().Calls("EndDynamicBatching")[0].Int(0), (int64_t)kNonUniformScaleTransform);
    EXPECT_EQ(Count("InsertCPUFence"), 1);
}

// A mesh's buffer remembers every channel a pass asked of it, also one the mesh has no data for:
// a mesh without normals, once drawn by a lit pass, must not join a run of meshes that have them
// (the batch would refuse it, and it would not be drawn at all).
TEST_F(Batching, AMeshWithoutAChannelTheRunDrawsStartsARunOfItsOwn)
{
    channels.Bind(kShaderChannelNormal, 1);
    channels.Bind(kShaderChannelTexCoord0, 2);
    const uint32_t lit = kPosition | kNormal | kUV0;
    Mesh* withNormals = RunMesh(4, 6, kPrimitiveTriangles, lit);
    Mesh* without = RunMesh(4, 6, kPrimitiveTriangles, kPosition | kColor | kUV0);
    // Asking for the buffer with normals is what makes its channel mask claim them, as an earlier
    // lit pass would have done.
    ASSERT_NE(without->GetSharedVBO(lit), nullptr);
    ASSERT_NE(without->GetVBOChannels() & kNormal, 0u) << "the buffer was asked for normals";
    LogRecorder log;
    // The break is expected between the second and third item, giving two runs of two. Four
    // gathered meshes below show that no item was dropped.
    Draw(Items({NewRenderer(withNormals), NewRenderer(withNormals), NewRenderer(without), NewRenderer(without)}));
    EXPECT_EQ(log.CountContaining("Dynamic batch refused"), 0) << log.Texts();
    EXPECT_EQ(Count("BeginDynamicBatching"), 2);
    EXPECT_EQ(Count("DynamicBatchMesh"), 4);
}

TEST_F(Batching, ARunOfDifferentMeshesGivesEachItemItsOwnVerticesAndIndices)
{
    Mesh* square = RunMesh(4, 6);
    Mesh* strip = RunMesh(5, 9);
    // The mesh changes, repeats and changes back within one run, so data carried over from the
    // item before or from the first item would show.
    const std::vector<Mesh*> order = {square, strip, strip, square};
    std::vector<MeshRenderer*> renderers;
    for (Mesh* mesh : order)
        renderers.push_back(NewRenderer(mesh));
    Draw(Items(renderers));
    ASSERT_EQ(Count("BeginDynamicBatching"), 1);
    const auto calls = device.GetCalls().Calls("DynamicBatchMesh");
    ASSERT_EQ(calls.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ(calls[i].Int(3), (int64_t)order[i]->GetVertexCount()) << i;
        // Comparing addresses shows that the indices come from the item's own mesh and not from
        // another with equal content.
        EXPECT_EQ(calls[i].Pointer(4), order[i]->GetIndexBuffer().data()) << i;
    }
}
TEST_F(Batching, ItemsOnOneMeshDrawTheirOwnSubMeshesAndALineSubMeshEndsTheRun)
{
    Mesh* mesh = RunMesh(8, 6);
    mesh->SetSubMeshCount(3, false);
    // These triangles name vertices 3 to 7 only, so their vertex range does not start at 0 and a
    // batch that took the whole mesh would be noticed.
    ASSERT_TRUE(SetIndices(*mesh, {3, 4, 5, 5, 6, 7}, 1));
    ASSERT_TRUE(SetIndices(*mesh, {0, 7}, 2, kPrimitiveLines));
    // The run goes from sub-mesh 0 to 1 and back to 0 before the lines end it: five items are
    // gathered and the sixth is left over.
    const int subMeshes[] = {0, 0, 1, 1, 0, 2};
    std::vector<BatchInstanceData> items;
    for (int subMesh : subMeshes)
    {
        Matrix4x4f matrix;
        Matrix4x4SetIdentity(matrix);
        items.push_back({matrix, NewRenderer(mesh), subMesh, 0});
    }
    Draw(items);
    ASSERT_EQ(Count("BeginDynamicBatching"), 1);
    const auto calls = device.GetCalls().Calls("DynamicBatchMesh");
    ASSERT_EQ(calls.size(), 5u) << "the lines are another topology";
    for (size_t i = 0; i < calls.size(); ++i)
    {
        const SubMesh& subMesh = mesh->GetSubMesh((size_t)subMeshes[i]);
        EXPECT_EQ(calls[i].Int(2), subMesh.firstVertex) << i;
        EXPECT_EQ(calls[i].Int(3), subMesh.vertexCount) << i;
        EXPECT_EQ(calls[i].Int(5), subMesh.firstByte) << i;
        EXPECT_EQ(calls[i].Int(6), subMesh.indexCount) << i;
    }
    EXPECT_EQ(Count("VBO::DrawVBO"), 1) << "the line sub-mesh draws alone";
}
} // namespace
