// Texture2D's stored form: the fields in their order with their meta flags, a round trip,
// the empty image data of a texture whose pixels went to the device, and stored forms
// whose sizes, format or byte counts do not agree refused with an error.

#include <cstring>
#include <string>

#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
using Texture2DStoredFormTest = TextureDeviceTest;

// The stored fields after the name, up to the image data's byte count.
struct StoredTexture2D
{
    // The defaults agree with each other: 2 x 2 pixels of 4 bytes are 16 bytes, for one image,
    // with 16 announced and 16 following. A test that changes one field therefore gets a form with
    // one known disagreement.
    int32_t width = 2, height = 2, completeImageSize = 16, format = kTexFormatRGBA32;
    bool mipMap = false;
    int32_t imageCount = 1;
    // The count written and the number of bytes that really follow are separate fields, so that a
    // form can announce more data than it holds.
    int32_t byteCount = 16;
    int32_t dataBytes = 16;

    // The order of the calls is the stored layout, so a line moved here no longer matches what
    // Texture2D writes. The constants for the filter, aniso, bias, wrap mode and colour space are
    // the ones the first test sets on its texture.
    dynamic_array<uint8_t> Bytes() const
    {
        StoredFormBuilder form;
        form.String("Stored");
        form.Int(width).Int(height).Int(completeImageSize).Int(format);
        // Three one-byte flags in a row, then padding, so that the image count starts aligned. The
        // texture puts its alignment after m_ReadAllowed, the last of the three.
        form.Byte(mipMap).Byte(1).Byte(1).Align();
        form.Int(imageCount).Int(2);
        form.Int(kTexFilterTrilinear).Int(3).Float(-0.5f).Int(kTexWrapClamp);
        form.Int(0).Int(1);
        form.Int(byteCount);
        // Pixel byte i has the value i, which lets a test check the end of the data by its index.
        for (int i = 0; i < dataBytes; ++i)
            form.Byte((uint8_t)i);
        return form.Align().Bytes();
    }
};

// Alignment bits are taken out, including the one a parent carries for its children, so the table
// below compares the other flags alone. The alignment after m_ReadAllowed is checked by itself at
// the end of that test.
uint32_t PlainMetaFlags(const TypeTree& node)
{
    return node.m_MetaFlag & ~(uint32_t)(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag);
}
} // namespace

TEST_F(Texture2DStoredFormTest, FieldsAreStoredInOrderWithTheirMetaFlags)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(2, 2, kTexFormatRGBA32);
    texture->SetName("Stored");
    uint8_t* pixels = texture->GetRawImageData();
    // The pixels and the settings below repeat the defaults of StoredTexture2D, which is what
    // makes the comparison byte for byte possible.
    for (int i = 0; i < 16; ++i)
        pixels[i] = (uint8_t)i;
    texture->SetColorSpaceNoApply(1);
    // A reference to the texture's own settings: the four assignments change what is written.
    GLTextureSettings& settings = texture->GetSettings();
    settings.m_FilterMode = kTexFilterTrilinear;
    settings.m_Aniso = 3;
    settings.m_MipBias = -0.5f;
    settings.m_WrapMode = kTexWrapClamp;
    ByteBuffer written = WriteStream(*texture);
    EXPECT_EQ(ToVector(written), ToVector(StoredTexture2D().Bytes()));

    TypeTree tree;
    BuildTypeTreeOfObject(*texture, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "Texture2D");
    // The rows are in stored order, because the loop walks them and the tree's children side by
    // side.
    struct Field
    {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    } fields[] = {
        {"m_Name", "string", 1},          {"m_Width", "int", 16},         {"m_Height", "int", 16},
        {"m_CompleteImageSize", "int", 16}, {"m_TextureFormat", "int", 1}, {"m_MipMap", "bool", 16},
        {"m_IsReadable", "bool", 0},      {"m_ReadAllowed", "bool", 16},  {"m_ImageCount", "int", 16},
        {"m_TextureDimension", "int", 1}, {"m_TextureSettings", "GLTextureSettings", 0},
        {"m_LightmapFormat", "int", 0},   {"m_ColorSpace", "int", 0},     {"image data", "TypelessData", 0},
    };
    // The loop advances the child iterator once per row without looking for the end, so the counts
    // have to agree first.
    ASSERT_EQ(tree.m_Children.size(), std::size(fields));
    auto child = tree.m_Children.begin();
    for (const Field& field : fields)
    {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type);
        EXPECT_EQ(PlainMetaFlags(*child), field.metaFlags);
        ++child;
    }
    const TypeTree* settingsNode = TypeTreeFindFieldByPath(tree, "m_TextureSettings");
    ASSERT_NE(settingsNode, nullptr);
    const char* settingNames[] = {"m_FilterMode", "m_Aniso", "m_MipBias", "m_WrapMode"};
    auto setting = settingsNode->m_Children.begin();
    for (const char* name : settingNames)
        EXPECT_EQ((setting++)->m_Name, name);
    EXPECT_NE(TypeTreeFindFieldByPath(tree, "m_ReadAllowed")->m_MetaFlag & kAlignBytesFlag, 0u);
}

TEST_F(Texture2DStoredFormTest, ReadingRebuildsTheTexture)
{
    // With this capability off, a side of 3 is raised to a power of two for the device, and
    // GetGLWidth would not answer 3.
    gGraphicsCaps.npotTextures = 1;
    StoredTexture2D stored;
    stored.width = 3;
    stored.height = 2;
    // 3 * 2 pixels of 4 bytes are 24 bytes. All three counts change together to keep the form
    // consistent.
    stored.completeImageSize = stored.byteCount = stored.dataBytes = 24;
    ByteBuffer bytes = stored.Bytes();
    ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
    // Starts as true, so that the false expected afterwards must have been written by the read.
    bool outOfBounds = true;
    LogRecorder log;
    // The number of bytes consumed equals the whole form, so nothing is left over at its end.
    EXPECT_EQ(ReadStream(*texture, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_STREQ(texture->GetName(), "Stored");
    EXPECT_EQ(texture->GetDataWidth(), 3);
    EXPECT_EQ(texture->GetGLWidth(), 3);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 0.5f);
    EXPECT_FALSE(texture->IsPowerOfTwo());
    EXPECT_EQ(texture->GetColorSpace(), 1);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 3);
    EXPECT_EQ(texture->GetRawImageData()[23], 23);
    // Written again, the same bytes.
    EXPECT_EQ(ToVector(WriteStream(*texture)), ToVector(bytes));
}

TEST_F(Texture2DStoredFormTest, APixelessTextureStoresEmptyImageData)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    // Being unreadable is what makes the upload drop the pixels, so the flag has to be set before
    // UploadTexture.
    texture->SetIsReadable(false);
    texture->UploadTexture(false);
    ASSERT_EQ(texture->GetCompleteImageSize(), 0);
    ByteBuffer bytes = WriteStream(*texture);
    uint32_t byteCount = 0;
    // With no pixel bytes after it, the count is the last thing in the stream and can be read from
    // the final 4 bytes.
    memcpy(&byteCount, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(byteCount, 0u);

    // Read back, it is a texture with its size and no pixels.
    ObjectHandle<Texture2D> copy = MakeTextureObject<Texture2D>();
    LogRecorder log;
    ReadStream(*copy, bytes);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(copy->GetDataWidth(), 4);
    EXPECT_EQ(copy->GetRawImageData(), nullptr);
    EXPECT_FALSE(copy->GetIsReadable());

    // A wrapped native texture has no pixels to store either.
    ObjectHandle<Texture2D> native = MakeTextureObject<Texture2D>();
    // The last argument is the native texture's id. The texture takes its size from the call and
    // gets no pixel memory.
    ASSERT_TRUE(native->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 77));
    ByteBuffer nativeBytes = WriteStream(*native);
    // The same object is read into a second time. Its width goes from 4 to 8, so the new form
    // replaces the earlier state.
    ReadStream(*copy, nativeBytes);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(copy->GetDataWidth(), 8);
}

TEST_F(Texture2DStoredFormTest, FormsThatDisagreeAreRefusedAndLeaveAnEmptyTexture)
{
    struct Case
    {
        const char* name;
        StoredTexture2D form;
        const char* message;
    };
    // Takes a fresh default form, applies one change and returns it, so the cases do not affect
    // each other.
    auto with = [](auto change) {
        StoredTexture2D form;
        change(form);
        return form;
    };
    // The byte numbers in the messages follow from the sizes: 64 x 2 pixels of 4 bytes need 512,
    // and a 2 x 2 image with its 1 x 1 level needs 16 + 4 = 20, against 16 announced. In the case
    // with 12 bytes, count and data shrink together, so it is the announced image size that
    // disagrees and not the end of the stream.
    const Case cases[] = {
        {"width beyond 10000", with([](StoredTexture2D& f) { f.width = 10001; }), "out of range width / height"},
        {"negative height", with([](StoredTexture2D& f) { f.height = -2; }), "out of range width / height"},
        {"invalid format", with([](StoredTexture2D& f) { f.format = 37; }), "an invalid TextureFormat (37)"},
        {"fewer bytes than announced", with([](StoredTexture2D& f) { f.byteCount = f.dataBytes = 12; }),
         "image data of 12 bytes where 1 images of 16 bytes were announced"},
        {"more images than bytes", with([](StoredTexture2D& f) { f.imageCount = 2; }),
         "image data of 16 bytes where 2 images of 16 bytes were announced"},
        {"negative image count", with([](StoredTexture2D& f) { f.imageCount = -1; }), "were announced"},
        {"a format without a size rule", with([](StoredTexture2D& f) { f.format = kTexFormatATF_RGB_DXT1; }),
         "images of format 38, which has no size rule"},
        {"images too small for the size",
         with([](StoredTexture2D& f) { f.width = 64; }), "too small for 64 x 2 pixels of format 4 (512 bytes)"},
        {"images too small for the mip chain", with([](StoredTexture2D& f) { f.mipMap = true; }),
         "too small for 2 x 2 pixels of format 4 with mip levels (20 bytes)"},
        {"a byte count past the end", with([](StoredTexture2D& f) { f.byteCount = 1 << 30; }),
         "image data of 1073741824 bytes that runs past its end"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjectHandle<Texture2D> texture = MakeTexture2D(8, 8, kTexFormatRGB24);
        // Uploads the texture first, so that the refused read has a device texture to delete.
        // Clearing the recorded calls afterwards makes the counts below start at the read.
        texture->Apply(false, false);
        Calls().Clear();
        LogRecorder log;
        ReadStream(*texture, c.form.Bytes());
        // A count past the end is reported by the reader too.
        const LoggedMessage& refusal = log.GetMessages().back();
        EXPECT_EQ(log.CountContaining("was not loaded"), 1) << log.Texts();
        EXPECT_NE(refusal.text.find("Texture 'Stored' was not loaded: its stored form has "), std::string::npos)
            << refusal.text;
        EXPECT_NE(refusal.text.find(c.message), std::string::npos) << refusal.text;
        EXPECT_EQ(refusal.instanceID, texture->GetInstanceID());
        // The old device texture and pixels are gone; nothing is left to read past.
        EXPECT_EQ(Calls().Count("DeleteTexture"), 1);
        EXPECT_EQ(texture->GetRawImageData(), nullptr);
        EXPECT_EQ(texture->GetDataWidth(), 0);
        EXPECT_EQ(texture->GetImageCount(), 0);
        EXPECT_TRUE(IsValidTextureFormat(texture->GetTextureFormat()));
        // The step that follows a normal load must find nothing to upload after a refusal.
        texture->AfterLoad(kAfterLoadFromDisk);
        EXPECT_EQ(Calls().Count("UploadTexture2D"), 0);
    }
}
