// Canvas batching: depths from overlaps, the sort into batches of one material and texture,
// meshes of at most 65535 vertices, the vertex colours and positions written into them, and a
// canvas's update (alpha 0, mask end entries, absolute depths).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasRendering.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/UI/UITestSupport.h"

using Ormel::GameObject;

namespace
{
// Identifiers no live object has: the batcher only compares them.
const InstanceID kImageMaterial = 900001;
// The image and text pairs differ in both material and texture. A test that mixes kImageMaterial
// with kFontTexture changes the texture alone, which is enough to split a batch.
const InstanceID kTextMaterial = 900003;
const InstanceID kImageTexture = 900005;
const InstanceID kFontTexture = 900007;

// Entries over vertex arrays the fixture keeps alive.
class BatchEntries : public ::testing::Test
{
protected:
    // The records in m_Meshes point at Mesh objects, so they are handed back to the batcher's own
    // clearing function before the fixture's members go.
    void TearDown() override { UI::CanvasClearBatchMeshes(m_Meshes); }

    // quads quads of white vertices filling the rectangle, drawn with material and texture.
    UI::CanvasRenderEntry& Add(InstanceID material, InstanceID texture, const Rectf& rect, int quads = 1)
    {
        // An entry keeps a raw pointer into the inner vector made here. Growing the outer vector
        // moves the inner ones, and a moved vector keeps its heap buffer, so pointers in earlier
        // entries stay valid. Resizing an inner vector afterwards would break them. Clearing
        // m_Entries leaves these arrays in place until the test ends.
        m_Vertices.emplace_back((size_t)quads * 4);
        std::vector<UI::UIVertex>& vertices = m_Vertices.back();
        // Going round from the minimum corner: vertex 0 is (x, y), 1 is (x, y + height), 2 is (x +
        // width, y + height) and 3 is (x + width, y). Tests that read vertex 2 rely on it being
        // the far corner. With several quads the pattern repeats, so they lie exactly on one
        // another.
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (size_t v = 0; v < vertices.size(); ++v)
        {
            vertices[v] = UI::UIVertex{};
            vertices[v].position = Vector3f(rect.x + corners[v % 4][0] * rect.width,
                                            rect.y + corners[v % 4][1] * rect.height, 0.0f);
            vertices[v].normal = Vector3f(0.0f, 0.0f, -1.0f);
            vertices[v].tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
            vertices[v].color = ColorRGBA32(255, 255, 255, 255);
        }
        UI::CanvasRenderEntry entry;
        Matrix4x4SetIdentity(entry.matrix);
        entry.material = material;
        entry.texture = texture;
        entry.rect = rect;
        entry.vertices = vertices.data();
        entry.vertexCount = (int32_t)vertices.size();
        // The key is the entry's place in the list, so the order of the Add calls is the draw
        // order.
        entry.sortKey = (int32_t)m_Entries.size();
        m_Entries.push_back(entry);
        // The reference points into m_Entries, so the next Add may leave it dangling. Callers
        // finish with it before adding more.
        return m_Entries.back();
    }
    void Rebuild(float alpha = 1.0f)
    {
        UI::CanvasRebuildBatches(m_Entries.data(), (int)m_Entries.size(), m_Meshes, alpha);
    }
    // Runs the depth pass alone, without building meshes, so a test can check depths apart from
    // the batches that follow from them. The result has one value for each entry, in the order of
    // Add, and -1 stands for an entry that is not drawn.
    std::vector<int32_t> Depths()
    {
        std::vector<int32_t> depths(m_Entries.size());
        UI::ComputeCanvasEntryDepths(m_Entries.data(), (int)m_Entries.size(), depths.data());
        return depths;
    }
    const UI::CanvasBatchMesh& Record(uint32_t index) { return m_Meshes.at(index); }
    const UI::UIVertex* VerticesOf(uint32_t index)
    {
        // Reads the mesh's vertex buffer as an array of UIVertex, which holds as long as the
        // batcher writes its vertices in that layout. The index chooses the mesh record, not a
        // vertex, and the pointer is good until the next Rebuild.
        return reinterpret_cast<const UI::UIVertex*>(Record(index).mesh->GetVertexData().GetDataPtr());
    }

    std::vector<std::vector<UI::UIVertex>> m_Vertices;
    std::vector<UI::CanvasRenderEntry> m_Entries;
    UI::CanvasBatchMeshes m_Meshes;
};

// The active colour space as the player settings give it, while the scope lives.
class ColorSpaceScope
{
public:
    // The capabilities are copied in the initialiser list, before the body changes the global, so
    // the destructor has the untouched values to put back.
    explicit ColorSpaceScope(int colorSpace) : m_Settings(kMemBaseObject), m_Caps(gGraphicsCaps)
    {
        m_Settings.m_ActiveColorSpace = colorSpace;
        gGraphicsCaps.hasSRGBFormats = true;
        SetManagerInContext(kPlayerSettingsSlot, &m_Settings);
    }
    ~ColorSpaceScope()
    {
        // The slot is emptied while m_Settings still exists, so the manager table is not left
        // pointing at a dead object. It is set to null and not to an earlier value, so scopes must
        // follow one another and not nest.
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        gGraphicsCaps = m_Caps;
    }

private:
    PlayerSettings m_Settings;
    GraphicsCaps m_Caps;
};
} // namespace

// The gap between x = 10 and x = 20 keeps both images at depth 0, and with equal material and
// texture they merge: 2 quads give 8 vertices and 2 * 6 = 12 indices in a single submesh.
TEST_F(BatchEntries, TwoImagesApartOfOneMaterialAndTextureMakeOneBatch)
{
    Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10));
    Add(kImageMaterial, kImageTexture, Rectf(20, 0, 10, 10));
    Rebuild();
    EXPECT_EQ(Record(0).batchCount, 1u);
    EXPECT_EQ(Record(0).mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(Record(0).mesh->GetVertexCount(), 8u);
    EXPECT_EQ(Record(0).mesh->GetSubMesh(0).indexCount, 12u);
    EXPECT_EQ(Record(0).materials[0], kImageMaterial);
    EXPECT_EQ(Record(0).mesh->GetName(), std::string("BatchedMesh"));
    EXPECT_EQ(Record(0).mesh->GetHideFlags(), 13);
}

// A depth rises by one over an overlapped entry that cannot share its batch. The first image is 0
// and the text on it 1. An image at (20, 20) lies inside the text's 10 to 60 square and gets 2,
// while one at (200, 200) touches neither and falls back to 0. Batches then follow the depths,
// which is why the last image can draw before the text in the second case.
TEST_F(BatchEntries, OverlapsAboveAnotherMaterialRaiseTheDepth)
{
    struct Case
    {
        Rectf lastImage;
        std::vector<int32_t> depths;
        std::vector<InstanceID> batchMaterials;
        // Compared with the firstVertex of each submesh. When the two images share a batch they
        // fill vertices 0 to 7, so the text starts at 8. When they do not, the three batches start
        // at 0, 4 and 8.
        std::vector<uint16_t> firstIndices;
    };
    const Case cases[] = {
        // The second image lies on the text: it draws after it, in a batch of its own.
        {Rectf(20, 20, 10, 10), {0, 1, 2, -1}, {kImageMaterial, kTextMaterial, kImageMaterial}, {0, 4, 8}},
        // Off the text: it joins the first image's batch.
        {Rectf(200, 200, 10, 10), {0, 1, 0, -1}, {kImageMaterial, kTextMaterial}, {0, 8}},
    };
    for (const Case& c : cases)
    {
        // The mesh records are kept between the cases, so the second case also rebuilds over what
        // the first one left.
        m_Entries.clear();
        Add(kImageMaterial, kImageTexture, Rectf(0, 0, 100, 100));
        Add(kTextMaterial, kFontTexture, Rectf(10, 10, 50, 50));
        Add(kImageMaterial, kImageTexture, c.lastImage);
        // Vertices but no material: not drawn.
        Add(0, kImageTexture, Rectf(0, 0, 100, 100));
        EXPECT_EQ(Depths(), c.depths);
        Rebuild();
        ASSERT_EQ(Record(0).batchCount, c.batchMaterials.size());
        for (size_t b = 0; b < c.batchMaterials.size(); ++b)
        {
            EXPECT_EQ(Record(0).materials[b], c.batchMaterials[b]) << b;
            const SubMesh& subMesh = Record(0).mesh->GetSubMesh(b);
            EXPECT_EQ(subMesh.firstVertex, c.firstIndices[b]) << b;
        }
        // Three drawn quads make 12 in both cases. The fourth entry's vertices are left out of the
        // mesh, not just out of the submeshes.
        EXPECT_EQ(Record(0).mesh->GetVertexCount(), 12u);
    }
}

// Overlap includes equality at the borders. The text begins at x = 10, exactly where the image
// ends, and gets depth 1. The last image begins at y = 10, where the text ends, and gets 2. Its x
// of 10.5 keeps it clear of the first image, so the text is what raises it.
TEST_F(BatchEntries, TouchingEdgesOverlap)
{
    Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10));
    Add(kTextMaterial, kFontTexture, Rectf(10, 0, 10, 10));
    Add(kImageMaterial, kImageTexture, Rectf(10.5f, 10, 5, 5));
    EXPECT_EQ(Depths(), (std::vector<int32_t>{0, 1, 2}));
}

// Entries 0 to 15 fill one group of sixteen, so entry 16 has to find its overlap with entry 0 in a
// group already closed. Looking at the current group alone would give it depth 0 instead of 1.
TEST_F(BatchEntries, TheDepthPassSeesOverlapsInEarlierGroupsOfSixteen)
{
    // Sixteen apart, then a text over the first one and an image over the text.
    for (int i = 0; i < 16; ++i)
        Add(kImageMaterial, kImageTexture, Rectf((float)i * 20.0f, 0, 10, 10));
    Add(kTextMaterial, kFontTexture, Rectf(0, 0, 10, 10));
    // A control: it shares x = 300 with the sixteenth image but lies far above it in y, so it must
    // stay at 0 even though earlier groups are searched.
    Add(kImageMaterial, kImageTexture, Rectf(300, 300, 10, 10));
    // This one lies on both the first image, in the closed group, and the text at depth 1, in the
    // open one. The higher of the two decides, giving 2.
    Add(kImageMaterial, kImageTexture, Rectf(2, 2, 4, 4));
    std::vector<int32_t> depths = Depths();
    EXPECT_EQ(depths[16], 1);
    EXPECT_EQ(depths[17], 0);
    EXPECT_EQ(depths[18], 2);
}

// Neighbours are 10 wide and only 1 apart, so they overlap heavily. Overlap between entries of the
// same material and texture does not raise the depth, so the twenty still form one batch of 20 * 4
// vertices and 20 * 6 indices.
TEST_F(BatchEntries, TwentyQuadsMakeOneBatchOfEightyVertices)
{
    for (int i = 0; i < 20; ++i)
        Add(kImageMaterial, kImageTexture, Rectf((float)i, 0, 10, 10));
    Rebuild();
    ASSERT_EQ(Record(0).batchCount, 1u);
    const Mesh& mesh = *Record(0).mesh;
    EXPECT_EQ(mesh.GetVertexCount(), 80u);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 120u);
    EXPECT_EQ(mesh.GetSubMesh(0).firstVertex, 0u);
    EXPECT_EQ(mesh.GetSubMesh(0).vertexCount, 80u);
    // Indices count from the start of the mesh's vertices, not from each entry's own. The second
    // quad's six follow the first's and are the pattern 0, 1, 2, 2, 3, 0 moved up by 4.
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    const uint16_t secondQuad[6] = {4, 5, 6, 6, 7, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[6 + i], secondQuad[i]);
}

// The rectangles are apart and the material is the same, so the texture alone makes two batches.
// They hold 10000 * 4 = 40000 and 7500 * 4 = 30000 vertices. Together that is 70000, above 65535,
// so the second batch moves whole into record 1 and is not split.
TEST_F(BatchEntries, BatchesBeyondTheVertexLimitGoToTheNextMesh)
{
    Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10), 10000);
    Add(kImageMaterial, kFontTexture, Rectf(100, 0, 10, 10), 7500);
    Rebuild();
    ASSERT_EQ(m_Meshes.size(), 2u);
    EXPECT_EQ(Record(0).batchCount, 1u);
    EXPECT_EQ(Record(1).batchCount, 1u);
    EXPECT_EQ(Record(0).mesh->GetVertexCount(), 40000u);
    EXPECT_EQ(Record(1).mesh->GetVertexCount(), 30000u);

    // A smaller rebuild keeps the second record, holding no batch.
    m_Entries.pop_back();
    Rebuild();
    EXPECT_EQ(Record(1).batchCount, 0u);
    EXPECT_EQ(UI::CanvasBatchCount(m_Meshes), 1u);
}

// A canvas whose text changes rebuilds every frame: a rebuild refills the meshes of the records
// it uses (the geometry and batches all its own), a record it leaves
// without batches gives up its mesh, and record 0 keeps one without geometry when nothing draws.
TEST_F(BatchEntries, ARebuildRefillsTheMeshesItUsesAndDropsTheOnesItLeavesEmpty)
{
    // 64000 and 8000 vertices: each batch fits in a mesh, but their sum of 72000 does not, which
    // forces a second record for the later steps to empty.
    Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10), 16000);
    Add(kTextMaterial, kFontTexture, Rectf(0, 0, 10, 10), 2000);
    Rebuild();
    ASSERT_NE(Record(1).mesh, nullptr);
    const Mesh* first = Record(0).mesh;

    // Fewer vertices, one material: the same mesh holds exactly the new batch.
    m_Entries.pop_back();
    // The entry still points at its 64000 vertices, but only the first two quads count now. This
    // leaves a mesh far larger than the new batch needs, so leftovers from the first build would
    // show in the counts below.
    m_Entries[0].vertexCount = 8;
    Rebuild();
    EXPECT_EQ(Record(0).mesh, first);
    EXPECT_EQ(Record(0).batchCount, 1u);
    EXPECT_EQ(Record(0).mesh->GetVertexCount(), 8u);
    EXPECT_EQ(Record(0).mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(Record(0).mesh->GetSubMesh(0).indexCount, 12u);
    EXPECT_EQ(Record(0).mesh->GetSubMesh(0).vertexCount, 8u);
    // The total covers the index buffer as a whole: 2 * 6 = 12, with nothing left of the 96000
    // indices of the first build.
    EXPECT_EQ(Record(0).mesh->GetTotalIndexCount(), 12u);
    EXPECT_EQ(Record(1).batchCount, 0u);
    EXPECT_EQ(Record(1).mesh, nullptr);

    // Nothing drawn: record 0's mesh stays, empty.
    m_Entries.clear();
    Rebuild();
    ASSERT_NE(Record(0).mesh, nullptr);
    EXPECT_EQ(Record(0).batchCount, 0u);
    EXPECT_EQ(Record(0).mesh->GetVertexCount(), 0u);
    EXPECT_EQ(Record(0).mesh->GetTotalIndexCount(), 0u);
}

// 16384 quads are 65536 vertices, one more than a mesh may hold, so no record could take the
// batch. It is logged once and its record stays without geometry, while the small image's batch in
// record 0 is built as usual.
TEST_F(BatchEntries, ABatchOverTheLimitIsReportedAndTheOthersStillBuild)
{
    Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10));
    Add(kImageMaterial, kFontTexture, Rectf(100, 0, 10, 10), 16384);
    // Made before the rebuild so that it catches the message. The count is asserted because the
    // next check reads the first message without testing that there is one.
    LogRecorder log;
    Rebuild();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Canvas element contains more than 65535 vertices. This is not supported");
    EXPECT_EQ(Record(0).mesh->GetVertexCount(), 4u);
    EXPECT_EQ(Record(0).mesh->GetSubMesh(0).indexCount, 6u);
    EXPECT_EQ(Record(1).mesh->GetVertexCount(), 0u);
    EXPECT_EQ(Record(1).mesh->GetTotalIndexCount(), 0u);
}

TEST_F(BatchEntries, VertexColoursTakeTheEntryColourAlphasAndColourSpace)
{
    // Converting a float that is not a number to an integer is undefined in C++, so the batcher
    // has to settle on a value itself; the last case pins it to 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int colorSpace;
        ColorRGBA32 vertex;
        float canvasAlpha;
        float groupAlpha;
        ColorRGBAf entryColor;
        ColorRGBA32 stored;
    };
    // Stored colour is vertex colour times entry colour, and stored alpha is also multiplied by
    // the canvas and group alphas. In colour space 1 the rgb bytes go from sRGB to linear: 188 /
    // 255 = 0.737 becomes about 0.503, stored as 128. The alpha of 188 under a canvas alpha of 0.5
    // gives 188 * 128 / 255 = 94.4, stored as 94. An entry red of 0.5 gives 127.5, which rounds up
    // to 128.
    const Case cases[] = {
        {1, ColorRGBA32(188, 188, 188, 255), 1.0f, 1.0f, ColorRGBAf(1, 1, 1, 1), ColorRGBA32(128, 128, 128, 255)},
        {0, ColorRGBA32(188, 188, 188, 255), 1.0f, 1.0f, ColorRGBAf(1, 1, 1, 1), ColorRGBA32(188, 188, 188, 255)},
        // Alpha is never converted; the canvas alpha is on the byte grid (0.5 -> 128 / 255).
        {1, ColorRGBA32(255, 255, 255, 188), 0.5f, 1.0f, ColorRGBAf(1, 1, 1, 1), ColorRGBA32(255, 255, 255, 94)},
        {0, ColorRGBA32(255, 255, 255, 255), 1.0f, 0.5f, ColorRGBAf(0.5f, 0, 1, 1), ColorRGBA32(128, 0, 255, 128)},
        // A group alpha that is not a number stores 0.
        {0, ColorRGBA32(255, 255, 255, 255), 1.0f, nan, ColorRGBAf(1, 1, 1, 1), ColorRGBA32(255, 255, 255, 0)},
    };
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so its destructor restores the global state before the
        // next case, and also when an assertion leaves the test early.
        ColorSpaceScope space(c.colorSpace);
        ASSERT_EQ(GetActiveColorSpace(), c.colorSpace);
        m_Entries.clear();
        UI::CanvasRenderEntry& entry = Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10));
        entry.color = c.entryColor;
        entry.groupAlpha = c.groupAlpha;
        // The entry points at this same array, so colours changed after Add still reach the
        // rebuild.
        for (int v = 0; v < 4; ++v)
            m_Vertices.back()[(size_t)v].color = c.vertex;
        Rebuild(c.canvasAlpha);
        const ColorRGBA32 stored = VerticesOf(0)[2].color;
        EXPECT_EQ(stored.r, c.stored.r) << c.colorSpace << " " << c.canvasAlpha;
        EXPECT_EQ(stored.g, c.stored.g);
        EXPECT_EQ(stored.b, c.stored.b);
        EXPECT_EQ(stored.a, c.stored.a) << c.groupAlpha;
    }
}

// The matrix scales by 2 and moves by (5, -3), with the translation in column 3. The far corner
// (10, 10) lands on 2 * 10 + 5 = 25 and 2 * 10 - 3 = 17.
TEST_F(BatchEntries, VerticesAreCarriedByTheEntryMatrix)
{
    UI::CanvasRenderEntry& entry = Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10));
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    matrix.Get(0, 0) = 2.0f;
    matrix.Get(1, 1) = 2.0f;
    matrix.Get(2, 2) = 2.0f;
    matrix.Get(0, 3) = 5.0f;
    matrix.Get(1, 3) = -3.0f;
    entry.matrix = matrix;
    Rebuild();
    const UI::UIVertex& corner = VerticesOf(0)[2];
    EXPECT_EQ(corner.position.x, 25.0f);
    EXPECT_EQ(corner.position.y, 17.0f);
    // Normals and tangents lose the scale; the tangent's sign stays.
    EXPECT_FLOAT_EQ(corner.normal.z, -1.0f);
    EXPECT_FLOAT_EQ(corner.tangent.x, 1.0f);
    EXPECT_EQ(corner.tangent.w, -1.0f);
    // The bounds come from the transformed vertices, not from the entry's rect, which still says 0
    // to 10. In x they run from 5 to 25, so the centre is 15; in y from -3 to 17, so the centre is
    // 7 and the extent 10.
    const AABB& bounds = Record(0).mesh->GetSubMesh(0).localAABB;
    EXPECT_EQ(bounds.m_Center.x, 15.0f);
    EXPECT_EQ(bounds.m_Extent.y, 10.0f);
    EXPECT_EQ(Record(0).mesh->GetBounds().m_Center.y, 7.0f);
}

// The nested canvas counts as something the images cannot merge with: it gets depth 1 over the
// first image and pushes the second to 2, although the two images share material and texture. Its
// batch keeps a place in the list with a flag, no material and an empty submesh, so batch numbers
// and submesh numbers stay in step.
TEST_F(BatchEntries, ANestedCanvasEntryIsABatchThatDrawsNothingHere)
{
    Add(kImageMaterial, kImageTexture, Rectf(0, 0, 10, 10));
    UI::CanvasRenderEntry nested;
    nested.nestedCanvas = true;
    nested.rect = Rectf(0, 0, 10, 10);
    nested.sortKey = 1;
    m_Entries.push_back(nested);
    Add(kImageMaterial, kImageTexture, Rectf(5, 5, 10, 10));
    EXPECT_EQ(Depths(), (std::vector<int32_t>{0, 1, 2}));
    Rebuild();
    ASSERT_EQ(Record(0).batchCount, 3u);
    EXPECT_EQ(Record(0).nestedFlags[1], 1);
    EXPECT_EQ(Record(0).nestedFlags[0], 0);
    EXPECT_EQ(Record(0).materials[1], 0);
    EXPECT_EQ(Record(0).mesh->GetSubMesh(1).indexCount, 0u);
}

// ---- A canvas's update -------------------------------------------------------------------------

namespace
{
const char kBatchPlainShader[] = R"(Shader "Test/Plain" {
	Properties { _MainTex ("Texture", 2D) = "white" {} }
	SubShader { Pass { Color (1,1,1,1) } }
})";

// A root canvas in world space with one material for its elements. Here the entries come from the
// canvas's own walk over its hierarchy, through PrepareBatches, instead of being filled in by
// hand.
class CanvasBatchScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseScreenSize(800, 600);
        m_Root = MakeUIObject("root", nullptr, {kClassCanvas});
        ComponentOf<UI::Canvas>(m_Root)->SetRenderMode(UI::kCanvasWorldSpace);
        m_Material = Ormel::Material::CreateFromShaderSource(kBatchPlainShader, 0);
    }
    // The root goes first, since its renderers use the material. The shader's identifier is read
    // while the material still exists, and the shader is then looked up by it: destroying the
    // material may already have taken the shader along, in which case the lookup gives null and
    // nothing is destroyed twice.
    void TearDown() override
    {
        DestroyUIObject(m_Root);
        InstanceID shader = m_Material->GetShader()->GetInstanceID();
        DestroyObjectHighLevel(m_Material);
        if (Object* alive = PPtrToObject(shader))
            DestroyObjectHighLevel(alive);
    }
    UI::Canvas& Canvas() { return *ComponentOf<UI::Canvas>(m_Root); }
    // Without a parent the element hangs under the root. The x offset goes into the vertices and
    // leaves the transform alone, so elements with equal x cover the same 10 by 10 square. They
    // share one material and no texture, so by themselves they would merge into one batch.
    GameObject* MakeElement(const char* name, GameObject* parent = nullptr, float x = 0.0f)
    {
        GameObject* element = MakeUIObject(name, parent != nullptr ? parent : m_Root, {kClassCanvasRenderer});
        UI::CanvasRenderer* renderer = ComponentOf<UI::CanvasRenderer>(element);
        UI::UIVertex quad[4] = {};
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i)
        {
            quad[i].position = Vector3f(x + corners[i][0] * 10.0f, corners[i][1] * 10.0f, 0.0f);
            quad[i].color = ColorRGBA32(255, 255, 255, 255);
        }
        renderer->SetVertices(quad, 4);
        renderer->SetMaterial(m_Material, nullptr);
        return element;
    }

    UIDeviceScope m_Device;
    GameObject* m_Root = nullptr;
    Ormel::Material* m_Material = nullptr;
};
} // namespace

// PrepareBatches returns false when the group alpha hides the canvas, yet it still takes over the
// renderers' changes: the dirty flags are cleared and the entry has its 4 vertices. The later
// switch back to alpha 1 can therefore build from entries that are up to date.
TEST_F(CanvasBatchScene, AGroupAlphaOfZeroBuildsNoBatchButTheRenderersStillFlush)
{
    GameObject* element = MakeElement("image");
    CreateAndAddComponent(*m_Root, kClassCanvasGroup, nullptr);
    ComponentOf<UI::CanvasGroup>(m_Root)->SetAlpha(0.0f);
    EXPECT_FALSE(Canvas().PrepareBatches());
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(element)->GetDirtyFlags(), 0);
    EXPECT_EQ(Canvas().GetEntry(0).vertexCount, 4);

    ComponentOf<UI::CanvasGroup>(m_Root)->SetAlpha(1.0f);
    Canvas().SetBatchesDirty(true);
    EXPECT_TRUE(Canvas().PrepareBatches());
    // Unchanged, nothing is rebuilt: the same mesh stays.
    const Mesh* mesh = Canvas().GetBatchMeshes().at(0).mesh;
    // The result says whether there are batches to draw, not whether a rebuild took place, so it
    // is true here as well.
    EXPECT_TRUE(Canvas().PrepareBatches());
    EXPECT_EQ(Canvas().GetBatchMeshes().at(0).mesh, mesh);
    EXPECT_EQ(Canvas().GetBounds().m_Extent.x, 5.0f);
}

// Four elements give five entries, because the mask appears a second time after its last child to
// close the masked area. That closing entry takes a depth of its own, so the sibling is 4 and not
// 3.
TEST_F(CanvasBatchScene, AMaskClosesAfterItsChildrenAndDepthsFollowTheDrawOrder)
{
    GameObject* mask = MakeElement("mask");
    GameObject* first = MakeElement("first", mask);
    GameObject* second = MakeElement("second", mask);
    GameObject* sibling = MakeElement("sibling");
    ComponentOf<UI::CanvasRenderer>(mask)->SetIsMask(true);
    Canvas().PrepareBatches();
    ASSERT_EQ(Canvas().GetEntryCount(), 5);
    const int kinds[] = {UI::kCanvasStencilMask, UI::kCanvasStencilNone, UI::kCanvasStencilNone,
                         UI::kCanvasStencilMaskEnd, UI::kCanvasStencilNone};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Canvas().GetEntry(i).stencilKind, kinds[i]) << i;
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(mask)->GetAbsoluteDepth(), 0);
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(first)->GetAbsoluteDepth(), 1);
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(second)->GetAbsoluteDepth(), 2);
    // One renderer stands for both of the mask's entries, so the depth of the closing one is kept
    // in a separate slot and does not overwrite the opening 0.
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(mask)->GetMaskEndSlot().absoluteDepth, 3);
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(sibling)->GetAbsoluteDepth(), 4);
}

// The root's list has three entries, the middle one standing for the whole nested canvas.
// Numbering still counts what is inside: before is 0, inside 1 and after 2, so depths follow the
// draw order across both canvases.
TEST_F(CanvasBatchScene, ANestedCanvasIsNumberedWhereItsEntryStands)
{
    GameObject* before = MakeElement("before");
    GameObject* nestedObject = MakeUIObject("nested", m_Root, {kClassCanvas});
    GameObject* inside = MakeElement("inside", nestedObject, 20.0f);
    GameObject* after = MakeElement("after", nullptr, 40.0f);
    // The nested entry needs an area that reaches both of the root's images at x = 0 and x = 40.
    // Without the overlap nothing would keep those two, which share a material, from ending up in
    // one batch.
    RectOf(nestedObject)->SetSizeDelta(Vector2f(100.0f, 100.0f));
    UI::Canvas* nested = ComponentOf<UI::Canvas>(nestedObject);
    ASSERT_EQ(nested->GetParentCanvas(), &Canvas());
    Canvas().PrepareBatches();
    nested->PrepareBatches();
    EXPECT_EQ(Canvas().GetEntryCount(), 3);
    EXPECT_TRUE(Canvas().GetEntry(1).nestedCanvas);
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(before)->GetAbsoluteDepth(), 0);
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(inside)->GetAbsoluteDepth(), 1);
    EXPECT_EQ(ComponentOf<UI::CanvasRenderer>(after)->GetAbsoluteDepth(), 2);
    // The root's batches: its own image, the nested canvas over it, its other image over that.
    EXPECT_EQ(UI::CanvasBatchCount(Canvas().GetBatchMeshes()), 3u);
    EXPECT_EQ(Canvas().GetBatchMeshes().at(0).nestedFlags[1], 1);
}

// Both elements cover the same square with different materials, so the canvas has two batches and
// hands over two renderers. They carry the same sorting word, with the order 3 in its upper half,
// and the distance order 1 and 2 keeps the batches in sequence within it.
TEST_F(CanvasBatchScene, WorldCanvasesGoToTheFramesRenderersOneABatch)
{
    CreateRendererScene();
    IntermediateRenderers& frame = GetRendererScene().GetIntermediateRenderers();
    // Emptied first, so that the count below covers this canvas's renderers alone.
    frame.Clear(0);
    Canvas().SetSortingOrder(3);
    MakeElement("image");
    // A second material over the first: a batch of its own.
    Ormel::Material* other = Ormel::Material::CreateFromShaderSource(kBatchPlainShader, 0);
    GameObject* text = MakeElement("text");
    ComponentOf<UI::CanvasRenderer>(text)->SetMaterial(other, nullptr);
    GetCanvasRenderingManager().SubmitWorldCanvases();
    EXPECT_EQ(UI::GetCanvasZTestMode(), 4.0f);
    ASSERT_EQ(frame.GetRendererCount(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        BaseRenderer* renderer = frame.GetSceneNodesArray()[i].renderer;
        EXPECT_EQ(renderer->GetSortingWord(), 3u << 16) << i;
        EXPECT_EQ(renderer->GetDistanceSortOrder(), (uint16_t)(i + 1)) << i;
    }
    // The cast is unchecked and relies on world canvases being submitted as mesh renderers. The
    // renderer refers to the canvas's batch mesh itself, not to a copy.
    EXPECT_EQ(static_cast<MeshIntermediateRenderer*>(frame.GetSceneNodesArray()[0].renderer)->GetMesh(),
              Canvas().GetBatchMeshes().at(0).mesh);
    // The frame's renderers are dropped before the material they draw with is destroyed. The
    // shader is then found again by its identifier, as in TearDown.
    frame.Clear(0);
    InstanceID shader = other->GetShader()->GetInstanceID();
    DestroyObjectHighLevel(other);
    if (Object* alive = PPtrToObject(shader))
        DestroyObjectHighLevel(alive);
}
