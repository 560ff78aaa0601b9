// Sprite renderers on the recording device: nothing drawn and zero bounds without a sprite,
// runs batched within the index limit, the colour in linear space, the sprite's texture in
// the renderer's property values, the transform type the renderer reports, its defaults and
// its stored record.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "tests/Runtime/Graphics/LinearColorSpace.h"
#include "tests/Runtime/Graphics/RendererTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// EXPECT_FLOAT_EQ allows a few units in the last place, so reciprocals such as 1/32 need not match
// bit for bit. The checks do not stop at a failure: one bad vector reports each component that
// differs.
void ExpectVector4(const Vector4f& actual, const Vector4f& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

// Fixture for the tests below. Its helpers build sprites with a chosen index count and renderers
// to draw them, then read back what the device recorded or what the renderer holds in its property
// values.
class SpriteRendering : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The colour test reads vertices holding exactly these three channels, 24 bytes apiece, so
        // a change to the bindings has to be matched by its offsets.
        channels.Bind(kShaderChannelVertex, 0);
        channels.Bind(kShaderChannelColor, 1);
        channels.Bind(kShaderChannelTexCoord0, 2);
    }
    // A sprite whose mesh has indexCount indices over as many vertices (at most 3 distinct
    // positions needed: the indices cycle).
    Sprite* MakeSprite(uint32_t indexCount, Texture2D* texture = nullptr)
    {
        Sprite* sprite = Keep(static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault)));
        // 64 x 32 pixels at 32 pixels a unit give a sprite 2 x 1 units around its centre. The
        // bounds test relies on the resulting half sizes, 1 and 0.5.
        sprite->Initialize(Rectf(0, 0, 64, 32), Vector2f(0.5f, 0.5f), 32);
        SpriteRenderData& data = sprite->GetRenderData();
        // Six is the index count of the four-vertex quad that Initialize makes here, so that
        // geometry is kept. Other counts replace it with a made-up mesh.
        if (indexCount != 6)
        {
            // The resize leaves the new elements unset, so the loops have to write each one. The
            // three vertices land at (0, 0), (1, 1) and (2, 0).
            data.vertices.resize_uninitialized(3);
            for (uint32_t v = 0; v < 3; ++v)
                data.vertices[v] = SpriteVertex{Vector3f((float)v, (float)(v % 2), 0.0f), Vector2f(0.5f, 0.5f)};
            data.indices.resize_uninitialized(indexCount);
            // The indices run 0, 1, 2, 0, 1, 2 and so stay inside the three vertices. A count such
            // as 1024 is no multiple of 3 and ends in a partial triangle, which does not matter
            // here: the tests look only at the counts.
            for (uint32_t i = 0; i < indexCount; ++i)
                data.indices[i] = (uint16_t)(i % 3);
        }
        if (texture != nullptr)
            data.texture = texture;
        return sprite;
    }
    // With no sprite given, SetSprite is not called at all, so the renderer stays as it was
    // created and has no property values from a sprite.
    SpriteRenderer* NewSpriteRenderer(Sprite* sprite = nullptr)
    {
        SpriteRenderer* renderer = NewSpriteRendererObject();
        if (sprite != nullptr)
            renderer->SetSprite(sprite->GetInstanceID());
        return renderer;
    }
    // The pixels are not filled in. The tests use only the texture's identifier and its size, from
    // which the texel-size vector follows.
    Texture2D* MakeTexture(int width, int height)
    {
        auto* texture = Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        return texture;
    }
    // Builds the input of RenderMultiple. Each entry's matrix is the identity moved along x by the
    // entry's position in the list, so a recorded sprite can be traced back to its entry. The
    // entries hold plain pointers, and one renderer may appear more than once.
    std::vector<BatchInstanceData> Entries(const std::vector<SpriteRenderer*>& renderers)
    {
        std::vector<BatchInstanceData> entries;
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            Matrix4x4f matrix;
            Matrix4x4SetIdentity(matrix);
            matrix.Get(0, 3) = (float)i;
            entries.push_back({matrix, renderers[i], 0, 0});
        }
        return entries;
    }
    // The index totals of the dynamic batches begun, in order.
    std::vector<int64_t> BatchIndexTotals()
    {
        std::vector<int64_t> totals;
        const GfxCallLog& calls = device.GetCalls();
        for (size_t i = 0; i < calls.Size(); ++i)
            if (std::string(calls[i].Name()) == "BeginDynamicBatching")
                totals.push_back(calls[i].Int(3));
        return totals;
    }
    std::vector<GfxCall> CallsNamed(const char* name)
    {
        std::vector<GfxCall> found;
        const GfxCallLog& calls = device.GetCalls();
        for (size_t i = 0; i < calls.Size(); ++i)
            if (std::string(calls[i].Name()) == name)
                found.push_back(calls[i]);
        return found;
    }
    // The texture identifier and texel-size vector in the renderer's own values.
    static bool MainTex(const SpriteRenderer& renderer, TextureID& texture, Vector4f& texelSize)
    {
        // There is no block until a sprite has been set or the renderer loaded, so null is an
        // ordinary answer and gives false, as does a block lacking either record.
        const PropertyBlock* block = renderer.GetCustomProperties();
        if (block == nullptr)
            return false;
        const float* id = block->Find(FastPropertyName("_MainTex").index, 1, 1);
        const float* size = block->GetVector(FastPropertyName("_MainTex_TexelSize").index);
        if (id == nullptr || size == nullptr)
            return false;
        // The identifier's bits sit in float storage. Copying the bytes recovers it, whereas
        // converting the float's value to an integer would give another number.
        std::memcpy(&texture, id, sizeof(texture));
        texelSize = Vector4f(size[0], size[1], size[2], size[3]);
        return true;
    }

    // Filled in SetUp and handed to both Render and RenderMultiple, so sprites drawn alone and in
    // batches use the same channels.
    VertexChannelMap channels;
};

TEST_F(SpriteRendering, WithoutASpriteNothingIsDrawnAndTheBoundsAreZero)
{
    SpriteRenderer* renderer = NewSpriteRenderer();
    // Another that names a sprite which is gone.
    SpriteRenderer* orphan = NewSpriteRenderer();
    // The offset of 1000 gives an identifier that no object is expected to have, so the reference
    // is set but does not resolve.
    orphan->SetSprite(MakeSprite(6)->GetInstanceID() + 1000);
    for (SpriteRenderer* r : {renderer, orphan})
    {
        ExpectBox(r->GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        // Both counts start at 1, so the zeros below show that GetDrawCounts wrote them rather
        // than left them alone.
        uint32_t indices = 1, vertices = 1;
        r->GetDrawCounts(indices, vertices);
        EXPECT_EQ(indices, 0u);
        EXPECT_EQ(vertices, 0u);
    }
    device.GetCalls().Clear();
    renderer->Render(0, channels);
    // A run made up wholly of skipped entries, one renderer twice, must not even begin a batch:
    // the log has to stay empty.
    std::vector<BatchInstanceData> entries = Entries({renderer, orphan, renderer});
    SpriteRenderer::RenderMultiple(entries.data(), entries.size(), channels);
    EXPECT_EQ(device.GetCalls().Size(), 0u);
    // A sprite without indices draws nothing either.
    Sprite* empty = MakeSprite(6);
    // The vertices stay, so this shows that an empty index list alone is enough to skip the
    // drawing.
    empty->GetRenderData().indices.clear();
    renderer->SetSprite(empty->GetInstanceID());
    renderer->Render(0, channels);
    EXPECT_EQ(device.GetCalls().Size(), 0u);
}

// A batch takes sprites until the next would push its total past 2048. With four of 600, three
// make 1800 and a fourth would make 2400, so it starts a new batch. The limit itself is allowed:
// 1024 + 1024 fills one batch and the 6 go to the next. A sprite of 3000 exceeds the limit by
// itself and still gets a batch of its own, with no empty batch opened before it when it comes
// first.
TEST_F(SpriteRendering, RunsAreBatchedWithinTwoThousandAndFortyEightIndices)
{
    const struct
    {
        const char* name;
        std::vector<uint32_t> indexCounts;
        std::vector<int64_t> batches;
    } cases[] = {
        {"four of 600", {600, 600, 600, 600}, {1800, 600}},
        {"a large one between small ones", {300, 300, 3000, 300, 300}, {600, 3000, 600}},
        {"a large one first", {3000, 300}, {3000, 300}},
        {"exactly the limit", {1024, 1024, 6}, {2048, 6}},
        // 0: no sprite, skipped where it stands.
        {"without sprites between", {600, 0, 600, 0, 600, 600}, {1800, 600}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<SpriteRenderer*> renderers;
        for (uint32_t count : c.indexCounts)
            renderers.push_back(NewSpriteRenderer(count != 0 ? MakeSprite(count) : nullptr));
        std::vector<BatchInstanceData> entries = Entries(renderers);
        device.GetCalls().Clear();
        SpriteRenderer::RenderMultiple(entries.data(), entries.size(), channels);
        EXPECT_EQ(BatchIndexTotals(), c.batches);
        EXPECT_EQ(device.GetCalls().Count("EndDynamicBatching"), (int)c.batches.size());
        // Each batch draws with its first renderer's own values.
        EXPECT_EQ(device.GetCalls().Count("SetRendererProperties"), (int)c.batches.size());
        size_t sprites = 0;
        for (uint32_t count : c.indexCounts)
            sprites += count != 0 ? 1 : 0;
        // Fatal on a mismatch, because the loop below indexes the recorded calls by this count.
        ASSERT_EQ(device.GetCalls().Count("DynamicBatchSprite"), (int)sprites);
        // Each sprite placed by its own entry's matrix, and its geometry marked in use.
        std::vector<GfxCall> added = CallsNamed("DynamicBatchSprite");
        // Counts recorded calls while i counts entries; they part where an entry has no sprite.
        // For {600, 0, 600, ...} the second call belongs to entry 2, so its matrix must hold x =
        // 2.
        size_t next = 0;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (c.indexCounts[i] == 0)
                continue;
            EXPECT_EQ(added[next].Matrix(0).Get(0, 3), (float)i);
            EXPECT_EQ(added[next].Int(4), (int64_t)c.indexCounts[i]);
            EXPECT_TRUE(renderers[i]->GetSprite()->IsFencePending());
            ++next;
        }
    }
}

// Colour is checked on both paths, batched and alone. In the first case 0.5 x 255 = 127.5 becomes
// 128; in linear space red, green and blue become 55. Alpha is not converted and stays 128 in
// both.
TEST_F(SpriteRendering, TheColourReachesTheVerticesInLinearSpaceWhenTheColourSpaceIsLinear)
{
    Sprite* sprite = MakeSprite(6);
    SpriteRenderer* first = NewSpriteRenderer(sprite);
    SpriteRenderer* second = NewSpriteRenderer(sprite);
    for (SpriteRenderer* renderer : {first, second})
        renderer->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const struct
    {
        bool linear;
        uint8_t channel;
    } cases[] = {{false, 128}, {true, 55}};  // 0.214 x 255 = 54.6
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.linear);
        // Held to the end of the loop body, so the batch and the single draw of the linear case
        // both run under it. It is null in the other case.
        std::unique_ptr<LinearColorSpace> linear(c.linear ? new LinearColorSpace() : nullptr);
        const uint8_t expected[4] = {c.channel, c.channel, c.channel, 128};
        device.GetCalls().Clear();
        std::vector<BatchInstanceData> entries = Entries({first, second});
        SpriteRenderer::RenderMultiple(entries.data(), entries.size(), channels);
        for (const GfxCall& call : CallsNamed("DynamicBatchSprite"))
            EXPECT_EQ(std::memcmp(call.Bytes(5), expected, 4), 0);

        // Drawn alone: the colour in every vertex, positions as the sprite holds them.
        device.GetCalls().Clear();
        first->Render(0, channels);
        std::vector<GfxCall> released = CallsNamed("DynamicVBO::ReleaseChunk");
        // One chunk with the quad's 4 vertices and 6 indices. These checks are fatal because the
        // loop below reads the vertex bytes by offset.
        ASSERT_EQ(released.size(), 1u);
        ASSERT_EQ(released[0].Int(0), 4);
        ASSERT_EQ(released[0].Int(1), 6);
        // Position (12 bytes), colour (4), texture coordinate (8).
        const uint8_t* vertices = released[0].Bytes(2);
        ASSERT_EQ(released[0].ByteCount(2), 4u * 24u);
        for (int v = 0; v < 4; ++v)
        {
            // Within a vertex the position starts at byte 0, the colour at 12 and the texture
            // coordinate at 16. The floats are copied out because a byte buffer need not be
            // aligned for them.
            float position[3], uv[2];
            std::memcpy(position, vertices + v * 24, sizeof(position));
            std::memcpy(uv, vertices + v * 24 + 16, sizeof(uv));
            EXPECT_EQ(position[0], sprite->GetRenderData().vertices[v].position.x);
            EXPECT_EQ(position[1], sprite->GetRenderData().vertices[v].position.y);
            EXPECT_EQ(uv[0], sprite->GetRenderData().vertices[v].uv.x);
            EXPECT_EQ(std::memcmp(vertices + v * 24 + 12, expected, 4), 0) << v;
        }
        EXPECT_EQ(device.GetCalls().Count("DynamicVBO::DrawChunk"), 1);
        EXPECT_EQ(device.GetCalls().Count("SetRendererProperties"), 1);
    }
}

TEST_F(SpriteRendering, ARefusedChunkSkipsTheSprite)
{
    SpriteRenderer* renderer = NewSpriteRenderer(MakeSprite(6));
    // Makes the device refuse the chunk. The renderer must ask once, not retry, and issue no draw.
    // The setting is turned off again before the checks.
    device.SetChunkFailure(true);
    device.GetCalls().Clear();
    renderer->Render(0, channels);
    device.SetChunkFailure(false);
    EXPECT_EQ(device.GetCalls().Count("DynamicVBO::GetChunk"), 1);
    EXPECT_EQ(device.GetCalls().Count("DynamicVBO::DrawChunk"), 0);
}

TEST_F(SpriteRendering, ANewSpriteReplacesTheTextureAndMarksTheBoundsTheSameOneDoesNothing)
{
    Texture2D* small = MakeTexture(16, 8);
    Texture2D* large = MakeTexture(64, 32);
    Sprite* first = MakeSprite(6, small);
    Sprite* second = MakeSprite(6, large);
    SpriteRenderer* renderer = NewSpriteRenderer(first);
    TextureID texture = 0;
    Vector4f texelSize;
    ASSERT_TRUE(MainTex(*renderer, texture, texelSize));
    EXPECT_EQ(texture, small->GetTextureID());
    ExpectVector4(texelSize, Vector4f(1.0f / 16, 1.0f / 8, 16, 8));
    const uint32_t firstHash = renderer->GetCustomPropertiesHash();
    EXPECT_NE(firstHash, 0u);

    // Brings the transform information up to date first; otherwise the flag could still be set
    // from earlier and would say nothing about the SetSprite calls that follow.
    renderer->GetUpdatedTransformInfo();
    ASSERT_FALSE(renderer->IsTransformInfoOutOfDate());
    // Setting the sprite already held must leave the cached bounds valid, while the different
    // sprite below must mark them out of date.
    renderer->SetSprite(first->GetInstanceID());
    EXPECT_FALSE(renderer->IsTransformInfoOutOfDate());

    renderer->SetSprite(second->GetInstanceID());
    EXPECT_TRUE(renderer->IsTransformInfoOutOfDate());
    ASSERT_TRUE(MainTex(*renderer, texture, texelSize));
    EXPECT_EQ(texture, large->GetTextureID());
    ExpectVector4(texelSize, Vector4f(1.0f / 64, 1.0f / 32, 64, 32));
    EXPECT_NE(renderer->GetCustomPropertiesHash(), firstHash);
    // One record each, replaced rather than added.
    EXPECT_EQ(renderer->GetCustomProperties()->GetRecords().size(), 2u);

    // A sprite that does not resolve keeps the texture; one without a texture clears it.
    renderer->SetSprite(second->GetInstanceID() + 1000);
    // The unresolved sprite leaves the large texture's values in place.
    ASSERT_TRUE(MainTex(*renderer, texture, texelSize));
    EXPECT_EQ(texture, large->GetTextureID());
    renderer->SetSprite(MakeSprite(6)->GetInstanceID());
    // The records are still found after a sprite without a texture: they are overwritten with
    // identifier 0 and a zero size, not removed, so the previous texture does not linger.
    ASSERT_TRUE(MainTex(*renderer, texture, texelSize));
    EXPECT_EQ(texture, 0u);
    ExpectVector4(texelSize, Vector4f(0, 0, 0, 0));
}

// The transform type has bit 2 set and bit 1 clear for each scale, even (1, 1, 1), and the inverse
// scale stays 1. The scale shows only in the matrix and the box: half sizes (1, 0.5, 0.1) at scale
// 2 become (2, 1, 0.2).
TEST_F(SpriteRendering, TheTransformTypeAlwaysSaysNonUniformAndTheBoundsFollowTheMatrix)
{
    SpriteRenderer* renderer = NewSpriteRenderer(MakeSprite(6));
    Transform* transform = renderer->GetGameObject()->GetTransform();
    const struct
    {
        Vector3f scale;
        Vector3f extent;
    } cases[] = {{Vector3f(1, 1, 1), Vector3f(1, 0.5f, 0.1f)},
                 {Vector3f(2, 2, 2), Vector3f(2, 1, 0.2f)},
                 {Vector3f(3, 1, 1), Vector3f(3, 0.5f, 0.1f)}};
    for (const auto& c : cases)
    {
        transform->SetLocalScale(c.scale);
        // Marks the stored transform information stale, so that the next line works it out for the
        // new scale.
        renderer->SetMatrixDirty();
        const TransformInfo& info = renderer->GetUpdatedTransformInfo();
        EXPECT_EQ(info.transformType & 2, 2);
        EXPECT_EQ(info.transformType & 1, 0);
        EXPECT_EQ(info.invScale, 1.0f);
        EXPECT_EQ(info.worldMatrix.Get(0, 0), c.scale.x);
        ExpectBox(info.worldAABB, Vector3f(0, 0, 0), c.extent);
    }
}

TEST_F(SpriteRendering, ShadowsStartOffAndTheStoredRecordKeepsSpriteAndColour)
{
    Sprite* sprite = MakeSprite(6);
    SpriteRenderer* renderer = NewSpriteRenderer(sprite);
    EXPECT_FALSE(renderer->GetCastShadows());
    EXPECT_FALSE(renderer->GetReceiveShadows());
    EXPECT_EQ(renderer->GetColor().r, 1.0f);
    EXPECT_EQ(renderer->GetColor().a, 1.0f);
    renderer->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));

    ByteBuffer stream = WriteStream(*renderer);
    // Read into a renderer of no game object's list (the record names the stored one's).
    auto* read = static_cast<SpriteRenderer*>(
        CreateObjectOfClass(SpriteRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The reader must consume exactly the bytes written; a field present on one side only would
    // shift the count.
    EXPECT_EQ(ReadStream(*read, stream), stream.size());
    EXPECT_EQ(read->GetSpriteReference(), sprite->GetInstanceID());
    EXPECT_EQ(read->GetColor().b, 0.75f);
    // Reading leaves the property values alone; loading sets them.
    EXPECT_EQ(read->GetCustomProperties(), nullptr);
    // The sprite's texture reaches the property values only in this step, so a renderer that has
    // merely been read is not yet ready to draw with it.
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_NE(read->GetCustomProperties(), nullptr);
    TypeTree tree;
    BuildTypeTreeOfObject(*read, tree, 0);
    EXPECT_EQ(tree.m_Type, "SpriteRenderer");
    ASSERT_GE(tree.m_Children.size(), 2u);
    // The sprite and then the colour are the last two fields of the record, after whatever comes
    // before them. The size check above keeps the step back from the end within the list.
    const TypeTree& spriteField = *std::prev(tree.m_Children.end(), 2);
    EXPECT_EQ(spriteField.m_Name, "m_Sprite");
    EXPECT_EQ(spriteField.m_Type, "PPtr<Sprite>");
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_Color");
    EXPECT_EQ(tree.m_Children.back().m_Type, "ColorRGBA");
    // This renderer was created without Keep, so the test deletes it itself.
    DeleteObject(read);
}
} // namespace
