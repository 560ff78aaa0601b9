// Sprites: bounds, texture coordinates computed from the positions once the texture is
// there, the UV queries with padding and borders, the vertex channels they supply, the stored
// form in both array forms, and what destruction tells the sprite's users.

#include <gtest/gtest.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Transfer/ResourceImage.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Builds sprites by hand and checks the values they derive from their rectangle, render data and
// texture. A test fills in the fields, then calls AfterLoad, which turns vertex positions into
// texture coordinates and clears uvDirty, or leaves the flag set while the texture reference
// resolves to nothing. The outer and inner UV queries need no such step and follow whatever
// texture is set at the time of the call. Storage is checked by writing and reading a sprite back,
// and by a hand-built stream whose arrays lie in a separate resource image. The texture
// capabilities and the master texture limit are global, so they have to be set before the step
// that depends on them.
class SpriteTest : public TextureDeviceTest
{
protected:
    // The returned handle owns the sprite and destroys it when it goes out of scope. The sprite
    // starts without a texture.
    ObjectHandle<Sprite> MakeSprite()
    {
        return ObjectHandle<Sprite>(
            static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault)));
    }

    // Three vertices whose texture coordinates come from uvTransform.
    static void SetTriangle(Sprite& sprite, uint32_t settings)
    {
        SpriteRenderData& data = sprite.GetRenderData();
        data.vertices.clear();
        // All coordinates start at zero, so a nonzero one later shows that it was computed. The
        // other two positions differ in x and y, which exposes swapped axes.
        data.vertices.push_back({Vector3f(0, 0, 0), Vector2f(0, 0)});
        data.vertices.push_back({Vector3f(50, 30, 0), Vector2f(0, 0)});
        data.vertices.push_back({Vector3f(10, 60, 0), Vector2f(0, 0)});
        data.indices = {0, 1, 2};
        data.settingsRaw = settings;
        // Set by hand because the vertices are written straight into the render data; AfterLoad
        // looks after the coordinates from here on.
        data.uvDirty = true;
    }
};

// The tolerance is absolute. That suits coordinates around 1, while for padding such as 6, where
// neighbouring floats lie about 4.8e-7 apart, it allows hardly more than exact equality.
void ExpectVector4(const Vector4f& actual, const Vector4f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

TEST_F(SpriteTest, BoundsAreTheRectangleInUnitsAroundThePivot)
{
    ObjectHandle<Sprite> sprite = MakeSprite();
    sprite->SetRect(Rectf(0, 0, 100, 50));
    struct Case
    {
        Vector2f offset;
        Vector2f moved;
        Vector3f center;
    };
    // The centre is moved minus offset divided by 100 pixels a unit. In the last case x is 1 + 20
    // / 100 = 1.2 and y is 2 - 10 / 100 = 1.9. The half size depends on the rectangle alone, 100 /
    // 100 / 2 = 0.5 by 50 / 100 / 2 = 0.25, and the half depth is a fixed 0.1.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0, 0}},
        {{10, 0}, {0, 0}, {-0.1f, 0, 0}},
        {{-20, 10}, {1, 2}, {1.2f, 1.9f, 0}},
    };
    for (const Case& c : cases)
    {
        sprite->SetOffset(c.offset);
        AABB bounds = sprite->GetBounds(c.moved);
        EXPECT_NEAR(bounds.m_Center.x, c.center.x, 1e-6f);
        EXPECT_NEAR(bounds.m_Center.y, c.center.y, 1e-6f);
        EXPECT_NEAR(bounds.m_Center.z, 0.0f, 1e-6f);
        EXPECT_NEAR(bounds.m_Extent.x, 0.5f, 1e-6f);
        EXPECT_NEAR(bounds.m_Extent.y, 0.25f, 1e-6f);
        EXPECT_NEAR(bounds.m_Extent.z, 0.1f, 1e-6f);
    }
}

TEST_F(SpriteTest, TextureCoordinatesAreMeasuredInTheSizeTheDeviceHolds)
{
    // Without support for other sizes the device pads 100 x 60 to 128 x 64; with it the
    // texture keeps its size.
    const struct
    {
        int npot;
        float width, height;
    } cases[] = {{0, 128, 64}, {2, 100, 60}};
    for (const auto& c : cases)
    {
        // Has to come before the texture is made, so that the texture is created under the
        // capability being tested.
        gGraphicsCaps.npotTextures = c.npot;
        ObjectHandle<Texture2D> texture = MakeTexture2D(100, 60, kTexFormatRGBA32);
        ObjectHandle<Sprite> sprite = MakeSprite();
        SetTriangle(*sprite, SpriteRenderData::kSettingsUVFromTransform);
        // The order is x scale, x offset, y scale, y offset, in pixels. Vertex 1 at (50, 30) lands
        // on pixel (104, 36), which gives (0.8125, 0.5625) in the padded 128 x 64 and (1.04, 0.6)
        // in 100 x 60; a result above 1 is not clamped.
        sprite->GetRenderData().uvTransform = Vector4f(2, 4, 1, 6);
        sprite->GetTexture() = texture.get();
        sprite->AfterLoad(kAfterLoadFromDisk);
        const SpriteVertex& vertex = sprite->GetRenderData().vertices[1];
        EXPECT_FLOAT_EQ(vertex.uv.x, (50 * 2 + 4) / c.width);
        EXPECT_FLOAT_EQ(vertex.uv.y, (30 * 1 + 6) / c.height);
        EXPECT_FALSE(sprite->GetRenderData().uvDirty);
    }
}

TEST_F(SpriteTest, CoordinatesWaitForTheTextureAndFollowSizeChanges)
{
    ObjectHandle<Sprite> sprite = MakeSprite();
    SetTriangle(*sprite, SpriteRenderData::kSettingsUVFromTransform);
    // Read before its texture: the reference resolves to nothing yet.
    const InstanceID later = 2000002;
    sprite->GetTexture().SetInstanceID(later);
    sprite->AfterLoad(kAfterLoadFromDisk);
    EXPECT_TRUE(sprite->GetRenderData().uvDirty);
    EXPECT_FLOAT_EQ(sprite->GetRenderData().vertices[1].uv.x, 0.0f);

    // Created under the identifier the sprite already refers to, so the reference starts to
    // resolve without the sprite being touched.
    ObjectHandle<Texture2D> texture(
        static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, later, kMemTexture, kCreateObjectDefault)));
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, 0, 1));
    sprite->AfterLoad(kAfterLoadFromDisk);
    EXPECT_FALSE(sprite->GetRenderData().uvDirty);
    // The transform was left at its default, which acts as scale 1 and offset 0, so the pixel
    // position is divided by the texture width alone.
    EXPECT_FLOAT_EQ(sprite->GetRenderData().vertices[1].uv.x, 50.0f / 64.0f);

    // A new master texture limit changes what the device holds: every sprite computes again.
    SetMasterTextureLimit(1, true);
    // Only the flag is raised at this point; the old coordinates are not checked.
    EXPECT_TRUE(sprite->GetRenderData().uvDirty);
    // The limit is shared by the whole process, so it goes back to 0 for the tests that follow.
    SetMasterTextureLimit(0, false);
}

TEST_F(SpriteTest, WithoutBitSevenTheStoredCoordinatesStay)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(64, 64, kTexFormatRGBA32);
    ObjectHandle<Sprite> sprite = MakeSprite();
    // Leaves out the flag that asks for coordinates from the transform, so AfterLoad must not
    // compute any even though the texture resolves.
    SetTriangle(*sprite, SpriteRenderData::kSettingsPacked);
    sprite->GetTexture() = texture.get();
    sprite->GetRenderData().vertices[1].uv = Vector2f(0.25f, 0.75f);
    ByteBuffer stored = WriteStream(*sprite);
    ObjectHandle<Sprite> read = MakeSprite();
    ReadStream(*read, stored);
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_FALSE(read->GetRenderData().uvDirty);
    // With the default transform vertex 1 would get 50 / 64, so a zero here shows that nothing was
    // computed. The values set on vertex 1 before writing are not expected back either.
    for (const SpriteVertex& vertex : read->GetRenderData().vertices)
    {
        EXPECT_EQ(vertex.uv.x, 0.0f);
        EXPECT_EQ(vertex.uv.y, 0.0f);
    }
}

TEST_F(SpriteTest, OuterAndInnerCoordinatesAndPadding)
{
    ObjectHandle<Sprite> sprite = MakeSprite();
    sprite->SetRect(Rectf(0, 0, 40, 40));
    // The order is left, bottom, right, top, the same as the padding. The inner rectangle uses
    // border minus padding on each side, because the texture rectangle has already lost the
    // padding.
    sprite->SetBorder(Vector4f(6, 5, 8, 7));
    SpriteRenderData& data = sprite->GetRenderData();
    data.textureRect = Rectf(32, 0, 32, 32);
    data.textureRectOffset = Vector2f(2, 3);
    // Without texture both are the whole texture.
    ExpectVector4(sprite->GetOuterUV(), Vector4f(0, 0, 1, 1));
    ExpectVector4(sprite->GetInnerUV(), Vector4f(0, 0, 1, 1));
    // Padding: left 2, bottom 3, right 40 - (2 + 32) = 6, top 40 - (3 + 32) = 5.
    ExpectVector4(sprite->GetPadding(), Vector4f(2, 3, 6, 5));

    ObjectHandle<Texture2D> texture = MakeTexture2D(64, 32, kTexFormatRGBA32);
    sprite->GetTexture() = texture.get();
    // The low corner comes first, then the high one: 32 / 64 and 0 / 32, then 64 / 64 and 32 / 32.
    ExpectVector4(sprite->GetOuterUV(), Vector4f(0.5f, 0, 1, 1));
    // left 32 + 6 - 2, bottom 0 + 5 - 3, right 64 - (8 - 6), top 32 - (7 - 5).
    ExpectVector4(sprite->GetInnerUV(), Vector4f(36.0f / 64, 2.0f / 32, 62.0f / 64, 30.0f / 32));
}

// The sprite keeps the texture it resolved: a texture set through the render data, a destroyed
// one and one made after it under a new identifier must each reach the next query.
TEST_F(SpriteTest, CoordinatesFollowTheTextureAsItIsReplacedAndDestroyed)
{
    ObjectHandle<Sprite> sprite = MakeSprite();
    sprite->SetRect(Rectf(0, 0, 16, 16));
    sprite->GetRenderData().textureRect = Rectf(16, 0, 16, 16);
    ObjectHandle<Texture2D> wide = MakeTexture2D(64, 16, kTexFormatRGBA32);
    ObjectHandle<Texture2D> square = MakeTexture2D(32, 32, kTexFormatRGBA32);
    sprite->GetTexture() = wide.get();
    ExpectVector4(sprite->GetOuterUV(), Vector4f(0.25f, 0, 0.5f, 1));
    // Assigned to the field itself and not through GetTexture(), so the sprite gets no call that
    // could tell it about the change.
    sprite->GetRenderData().texture = PPtr<Texture2D>(square.get());
    ExpectVector4(sprite->GetOuterUV(), Vector4f(0.5f, 0, 1, 0.5f));
    const InstanceID squareID = square->GetInstanceID();
    square.reset();
    // The reference keeps the identifier of the destroyed texture, yet it resolves to nothing, and
    // the query falls back to the whole texture.
    EXPECT_EQ(sprite->GetTexture().GetInstanceID(), squareID);
    ExpectVector4(sprite->GetOuterUV(), Vector4f(0, 0, 1, 1));
    sprite->GetTexture() = wide.get();
    ExpectVector4(sprite->GetOuterUV(), Vector4f(0.25f, 0, 0.5f, 1));
    wide.reset();
    ExpectVector4(sprite->GetOuterUV(), Vector4f(0, 0, 1, 1));
    ObjectHandle<Texture2D> later = MakeTexture2D(16, 16, kTexFormatRGBA32);
    sprite->GetTexture() = later.get();
    // The rectangle spans pixels 16 to 32 of a texture 16 wide, so x runs from 1 to 2. The values
    // are not clamped, and they cannot be mistaken for the fallback (0, 0, 1, 1) or for an earlier
    // texture's result.
    ExpectVector4(sprite->GetOuterUV(), Vector4f(1, 0, 2, 1));
}

TEST_F(SpriteTest, VertexChannelsAreAlwaysPositionColourAndCoordinateWithNormalAndTangentOnRequest)
{
    // The expected mask is 0x0D | (source & 0x22). Bits 0, 2 and 3 are there even for an empty
    // source, bits 1 and 5 pass through when asked for, and others are dropped: 0x50 gives 0x0D.
    const struct
    {
        uint32_t source;
        uint32_t expected;
    } cases[] = {{0x00, 0x0D}, {0xFF, 0x2F}, {0x02, 0x0F}, {0x20, 0x2D}, {0x50, 0x0D}};
    for (const auto& c : cases)
    {
        VertexChannelMap channels;
        channels.sourceMask = c.source;
        EXPECT_EQ(GetSpriteVertexChannels(channels), c.expected) << c.source;
    }
}

TEST_F(SpriteTest, StoredFormRoundTrips)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(64, 64, kTexFormatRGBA32);
    ObjectHandle<Sprite> sprite = MakeSprite();
    sprite->SetName("Coin");
    sprite->SetRect(Rectf(1, 2, 30, 40));
    sprite->SetOffset(Vector2f(3, -4));
    sprite->SetBorder(Vector4f(1, 2, 3, 4));
    sprite->SetPixelsToUnits(32);
    sprite->SetExtrude(5);
    SetTriangle(*sprite, SpriteRenderData::kSettingsUVFromTransform | SpriteRenderData::kSettingsPacked);
    SpriteRenderData& data = sprite->GetRenderData();
    data.textureRect = Rectf(4, 5, 20, 30);
    data.textureRectOffset = Vector2f(6, 7);
    data.uvTransform = Vector4f(1, 2, 3, 4);
    data.texture = texture.get();

    ByteBuffer stored = WriteStream(*sprite);
    ObjectHandle<Sprite> read = MakeSprite();
    // Starts as true so that the check below fails unless the read really writes the result.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*read, stored, kNoTransferFlags, &outOfBounds), stored.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_STREQ(read->GetName(), "Coin");
    // Only one component of each field is compared here; the byte comparison at the end covers the
    // rest of what is stored.
    EXPECT_EQ(read->GetRect().height, 40.0f);
    EXPECT_EQ(read->GetOffset().y, -4.0f);
    EXPECT_EQ(read->GetBorder().w, 4.0f);
    EXPECT_EQ(read->GetPixelsToUnits(), 32.0f);
    EXPECT_EQ(read->GetExtrude(), 5u);
    const SpriteRenderData& back = read->GetRenderData();
    EXPECT_EQ(back.texture.GetInstanceID(), texture->GetInstanceID());
    ASSERT_EQ(back.vertices.size(), 3u);
    EXPECT_EQ(back.vertices[2].position.y, 60.0f);
    EXPECT_EQ(back.indices.size(), 3u);
    EXPECT_EQ(back.textureRect.width, 20.0f);
    EXPECT_EQ(back.textureRectOffset.y, 7.0f);
    EXPECT_EQ(back.settingsRaw, data.settingsRaw);
    EXPECT_EQ(back.uvTransform.w, 4.0f);
    // AfterLoad has not run on this sprite, so its coordinates are still waiting to be computed.
    EXPECT_TRUE(back.uvDirty);
    // Written again, the same bytes.
    EXPECT_EQ(ToVector(WriteStream(*read)), ToVector(stored));
}

// The stored form with both arrays in the resource image: the counts and offsets, then the
// rest of the render data.
ByteBuffer ResourceForm(int32_t vertexCount, uint32_t vertexOffset, int32_t indexCount, uint32_t indexOffset)
{
    ByteBuffer stream;
    AppendValue<int32_t>(stream, 0); // empty name
    // Eleven floats in reading order: the rectangle, the offset (two), the border (four) and the
    // pixels per unit.
    for (float value : {0.0f, 0.0f, 8.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f})
        AppendValue<float>(stream, value);
    AppendValue<uint32_t>(stream, 0);    // extrude
    AppendValue<int32_t>(stream, 0);     // texture: file
    AppendValue<int32_t>(stream, 0);     // texture: path
    AppendValue<int32_t>(stream, vertexCount);
    AppendValue<uint32_t>(stream, vertexOffset);
    AppendValue<int32_t>(stream, indexCount);
    AppendValue<uint32_t>(stream, indexOffset);
    // The texture rectangle (1, 2, 3, 4) and its offset (5, 6). The values differ so that a read
    // starting at the wrong place shows up in the height, which must be 4.
    for (float value : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        AppendValue<float>(stream, value);
    AppendValue<uint32_t>(stream, 0x81);
    for (float value : {1.0f, 0.0f, 1.0f, 0.0f})
        AppendValue<float>(stream, value);
    return stream;
}

TEST_F(SpriteTest, ResourceImageFormAsksTwentyBytesAVertexAndTwoAnIndex)
{
    TemporaryFolder folder;
    std::string path = folder.path + "/sprites.res";
    // Three vertices and three indices take exactly the 66 bytes of the image.
    std::vector<uint8_t> image(66, 7);
    ASSERT_TRUE(WriteBytesToFile(image.data(), image.size(), path));
    ResourceImage resource(path, false);
    ResourceImage* images[kResourceImageGroupCount] = {&resource, nullptr, nullptr};

    struct Case
    {
        // The order differs from the parameters of ResourceForm, where the index count comes
        // before the index offset.
        int32_t vertices, indexOffset, indices;
        bool fits;
    };
    // Three vertices fill bytes 0 to 60 and three indices bytes 60 to 66, which just fits. A
    // fourth index would end at 68 and a fourth vertex at 80, both past the 66 bytes. Empty arrays
    // fit even with an offset right at the end of the image.
    const Case cases[] = {{3, 60, 3, true}, {3, 60, 4, false}, {4, 60, 3, false}, {0, 66, 0, true}};
    for (const Case& c : cases)
    {
        LogRecorder log;
        ByteBuffer stream = ResourceForm(c.vertices, 0, c.indices, (uint32_t)c.indexOffset);
        ObjectHandle<Sprite> sprite = MakeSprite();
        // A marker vertex: a count still at 1 after the read shows that the array was not
        // replaced.
        sprite->GetRenderData().vertices.push_back({Vector3f(9, 9, 9), Vector2f(0, 0)});
        MemoryCacheReader source(stream);
        BinaryReadTransfer transfer(kTransferSpriteMeshInResourceImage);
        CachedReader& reader = transfer.GetCachedReader();
        reader.Begin(source, 0, stream.size());
        reader.SetResourceImages(images);
        sprite->TransferRead(transfer);
        EXPECT_EQ(transfer.IsOutOfBounds(), !c.fits) << c.vertices << " " << c.indices;
        // The reader must not be left pointing into the image, or later fields would be taken from
        // there instead of the stream.
        EXPECT_EQ(reader.GetActiveResourceImage(), nullptr);
        // The whole stream is consumed even when an array does not fit, because the failure
        // concerns the image and not the stream.
        EXPECT_EQ(reader.End(), stream.size());
        // The arrays keep what they had; the fields behind them read in place.
        EXPECT_EQ(sprite->GetRenderData().vertices.size(), 1u);
        EXPECT_EQ(sprite->GetRenderData().textureRect.height, 4.0f);
        EXPECT_EQ(sprite->GetRenderData().settingsRaw, 0x81u);
    }
}

// Counts the two notices separately, so a test can tell deletion from a mere change.
class CountingUser : public IntermediateUser
{
public:
    void OnAssetDeleted() override { ++deleted; }
    void OnAssetChanged() override { ++changed; }
    int deleted = 0;
    int changed = 0;
};

TEST_F(SpriteTest, DestructionWaitsForTheFenceAndTellsEveryReferrerDeleted)
{
    CountingUser first;
    CountingUser second;
    // Held by a plain pointer because DeleteObject destroys it below; an owning handle would try
    // to destroy it a second time.
    Sprite* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->GetIntermediateUsers().PushBack(first.GetUserNode());
    sprite->GetIntermediateUsers().PushBack(second.GetUserNode());
    sprite->SetPendingFence(17);
    // Forgets the device calls made so far, so the wait found below can only come from the
    // destruction.
    Calls().Clear();
    DeleteObject(sprite);
    EXPECT_EQ(first.deleted, 1);
    EXPECT_EQ(second.deleted, 1);
    EXPECT_EQ(first.changed + second.changed, 0);
    // The nodes belong to the users, which outlive the sprite, so they must be unlinked and not
    // left pointing into a destroyed list.
    EXPECT_FALSE(first.GetUserNode().IsInList());
    EXPECT_FALSE(second.GetUserNode().IsInList());
    std::vector<GfxCall> waits = Calls("WaitOnCPUFence");
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].Int(0), 17);
}
} // namespace
