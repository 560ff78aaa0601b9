// Cube maps, volume textures, sparse textures and the screen manager's lower-resolution blit texture: their creation and its refusals, uploads
// on the recording device, mip rebuilds, stored forms and the stored forms refused.

#include <cstring>

#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/Graphics/Texture/SparseTexture.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/iOS/ScreenManager.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
using CubemapTest = TextureDeviceTest;
using Texture3DTest = TextureDeviceTest;
using SparseTextureTest = TextureDeviceTest;

// A volume's stored form: sizes, format, mip flag, data size, settings, then the voxel bytes.
dynamic_array<uint8_t> StoredVolume(int width, int height, int depth, uint32_t format, bool mipMap, uint32_t dataSize,
                                    uint32_t byteCount, uint32_t dataBytes)
{
    StoredFormBuilder form;
    form.String("Fog");
    // The flag takes one byte, so the form is padded after it before the next integer.
    form.Int(width).Int(height).Int(depth).UInt(format).Byte(mipMap).Align();
    form.UInt(dataSize).Int(kTexFilterBilinear).Int(1).Float(0.0f).Int(kTexWrapClamp);
    // The announced count and the number of bytes written are separate arguments, so a test can
    // build a form that promises 800 bytes and holds 8. The data size above is a third,
    // independent number.
    form.UInt(byteCount);
    for (uint32_t i = 0; i < dataBytes; ++i)
        form.Byte((uint8_t)i);
    return form.Align().Bytes();
}
} // namespace

TEST_F(CubemapTest, FacesMustBeSquarePowersOfTwoAndAreAlwaysSix)
{
    ObjectHandle<Cubemap> cube = MakeTextureObject<Cubemap>();
    EXPECT_EQ(cube->GetClassID(), 89);
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    EXPECT_EQ(cube->m_SourceTextures.size(), 6u);
    // The 64 x 48 case is neither square nor a power of two, and must give the power-of-two
    // message, so that check comes before the one for square faces.
    struct Case
    {
        int width, height;
        const char* message;
    } cases[] = {{64, 32, "Cubemap faces must be square"},
                 {48, 48, "Texture has non-power of two size"},
                 {64, 48, "Texture has non-power of two size"}};
    for (const Case& c : cases)
    {
        LogRecorder log;
        EXPECT_FALSE(cube->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 6));
        // Exactly one message per refusal, carrying the cube's own identifier so that the log can
        // lead back to the object.
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
        EXPECT_EQ(log.GetMessages()[0].instanceID, cube->GetInstanceID());
    }
    // The image count passed in is ignored: 1 and 9 give six faces just as 6 does. The complete
    // image size is that of one face with its mip levels, not of all six.
    for (int imageCount : {1, 6, 9})
    {
        ASSERT_TRUE(cube->InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipmapMask, imageCount));
        EXPECT_EQ(cube->GetImageCount(), 6);
        EXPECT_EQ(cube->GetCompleteImageSize(), (int)ComputeFullMipChainSize(64, 64, kTexFormatRGBA32));
    }
}

TEST_F(CubemapTest, EveryUploadLeavesTheWrapModeClamped)
{
    ObjectHandle<Cubemap> cube = MakeTextureObject<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kMipmapMask, 6));
    for (bool full : {false, false, true})
    {
        // Repeat is set again before each pass because the upload itself puts the mode back to
        // clamp. The record is cleared afterwards, so the settings call checked below comes from
        // the upload.
        cube->SetWrapMode(kTexWrapRepeat);
        Calls().Clear();
        cube->UploadTexture(full);
        EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp);
        std::vector<GfxCall> uploads = Calls("UploadTextureCube");
        ASSERT_EQ(uploads.size(), 1u);
        // The call carries the bytes of all six faces and then those of one. A side of 16 has five
        // levels: 16, 8, 4, 2 and 1.
        EXPECT_EQ(uploads[0].Int(2), 6 * cube->GetCompleteImageSize());
        EXPECT_EQ(uploads[0].Int(3), cube->GetCompleteImageSize());
        EXPECT_EQ(uploads[0].Int(4), 16);
        EXPECT_EQ(uploads[0].Int(6), 5);
        EXPECT_EQ(Calls("SetTextureParams").back().Int(kParamsWrap), kTexWrapClamp);
        EXPECT_EQ(Calls("SetTextureParams").back().Int(kParamsDimension), kTexDimCube);
    }
    std::vector<GfxCall> none = Calls("UploadTexture2D");
    EXPECT_TRUE(none.empty());

    // Not readable: the faces go after the upload.
    cube->SetIsReadable(false);
    cube->UploadTexture(false);
    // Once uploaded, an unreadable cube gives up its memory, so pixel access after this point gets
    // null and a size of 0.
    EXPECT_EQ(cube->GetRawImageData(), nullptr);
    EXPECT_EQ(cube->GetCompleteImageSize(), 0);
}

TEST_F(CubemapTest, ACubeThatIsNotSixSquareFacesIsReportedAndNotUploaded)
{
    // As a file could give it: two faces, then faces of two sizes.
    for (auto form : {std::make_pair(8, 2), std::make_pair(4, 6)})
    {
        ObjectHandle<Cubemap> cube = MakeTextureObject<Cubemap>();
        // The qualified call goes straight to the base class and skips the cube's own size checks
        // and its fixed six faces, which is how the object gets into a state its own InitTexture
        // refuses.
        ASSERT_TRUE(cube->Texture2D::InitTexture(8, form.first, kTexFormatRGBA32, Texture2D::kMipmapMask, form.second));
        LogRecorder log;
        Calls().Clear();
        cube->UploadTexture(false);
        EXPECT_EQ(log.CountContaining("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"), 1);
        EXPECT_EQ(Calls().Count("UploadTextureCube"), 0);
        EXPECT_FALSE(cube->IsUploaded());
        // RebuildMipMap makes its own check and names the condition that failed, where the upload
        // reports both in one message.
        cube->RebuildMipMap();
        EXPECT_EQ(log.CountContaining(form.second != 6 ? "Cubemap must have 6 faces" : "Cubemap faces must be square"),
                  1);
    }
}

TEST_F(CubemapTest, FacesThatDoNotFillThePaddedCubeAreNotUploaded)
{
    // 9 x 10 faces, as a file could give them, take a 16 x 16 cube texture where the device
    // takes only powers of two.
    gGraphicsCaps.npotTextures = 0;
    ObjectHandle<Cubemap> cube = MakeTextureObject<Cubemap>();
    ASSERT_TRUE(cube->Texture2D::InitTexture(9, 10, kTexFormatETC2_RGB, 0, 6));
    // Both sides pad to 16, so the cube looks square to the first check. Without this the test
    // could pass through the wrong refusal.
    ASSERT_EQ(cube->GetGLWidth(), cube->GetGLHeight());
    LogRecorder log;
    cube->UploadTexture(false);
    EXPECT_EQ(log.CountContaining("Cubemap faces of 9 x 10 do not fill the 16 x 16 faces of its cube texture"), 1);
    EXPECT_EQ(Calls().Count("UploadTextureCube"), 0);
}

TEST_F(CubemapTest, MipLevelsAreRebuiltPerFace)
{
    ObjectHandle<Cubemap> cube = MakeTextureObject<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 6));
    ImageDescription face5;
    // Only the top level of face 5 is written. The rebuild must carry its blue into level 1 of
    // that face and of no other.
    ASSERT_TRUE(cube->GetWritableImage(face5, 5, 0));
    ClearImage(face5, ColorRGBA32(0, 0, 255, 255), 3);
    cube->Apply(true, false);
    ImageDescription level1;
    ASSERT_TRUE(cube->GetWritableImage(level1, 5, 1));
    EXPECT_EQ(level1.pixels[2], 255);
    ASSERT_TRUE(cube->GetWritableImage(level1, 4, 1));
    // Face 4 was never written and still holds the 0xCD that fresh image memory has here.
    // Averaging equal bytes leaves them as they are, so any other value would mean that faces were
    // mixed.
    EXPECT_EQ(level1.pixels[2], 0xCD);

    // The same object is made again in a compressed format, where the rebuild must report and not
    // touch the blocks.
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatDXT5, Texture2D::kMipmapMask, 6));
    LogRecorder log;
    cube->RebuildMipMap();
    EXPECT_EQ(log.CountContaining("Rebuilding mipmaps of compressed textures is not supported"), 1);
}

TEST_F(CubemapTest, TheStoredFormIsTheTextureFollowedByTheSourceTextures)
{
    ObjectHandle<Cubemap> cube = MakeTextureObject<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(2, 2, kTexFormatAlpha8, 0, 6));
    // One slot in the middle is set, so a list read back in the wrong order or shifted by one
    // would show.
    cube->m_SourceTextures[3].SetInstanceID(1234);
    ByteBuffer bytes = WriteStream(*cube);
    ObjectHandle<Cubemap> copy = MakeTextureObject<Cubemap>();
    // Starts as true so that the check below proves the read cleared it.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*copy, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(copy->GetImageCount(), 6);
    EXPECT_EQ(copy->m_SourceTextures.size(), 6u);
    EXPECT_EQ(copy->m_SourceTextures[3].GetInstanceID(), 1234);
    // Writing the copy again and comparing bytes also covers the fields not checked one by one.
    EXPECT_EQ(ToVector(WriteStream(*copy)), ToVector(bytes));

    TypeTree tree;
    BuildTypeTreeOfObject(*cube, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "Cubemap");
    // The source textures must come last, after everything the base texture stores.
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_SourceTextures");
    const TypeTree* element = TypeTreeFindFieldByPath(tree, "m_SourceTextures.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Texture2D>");
}

TEST_F(Texture3DTest, CreationRefusesBadSizesAndFormatsAndSumsItsLevels)
{
    ObjectHandle<Texture3D> volume = MakeTextureObject<Texture3D>();
    EXPECT_EQ(volume->GetClassID(), 117);
    // Each case breaks one rule: a compressed format, a packed 16-bit one, no format at all, a
    // depth above the limit, and a side of 24.
    struct Case
    {
        int width, height, depth;
        TextureFormat format;
        const char* message;
    } cases[] = {
        {32, 32, 32, kTexFormatDXT1, "Invalid texture format for Texture3D"},
        {32, 32, 32, kTexFormatRGBA4444, "Invalid texture format for Texture3D"},
        {32, 32, 32, 0, "Invalid texture format for Texture3D"},
        {32, 32, 2048, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {32, 24, 32, kTexFormatARGB32, "Texture3D has non-power of two size"},
    };
    for (const Case& c : cases)
    {
        LogRecorder log;
        EXPECT_FALSE(volume->InitTexture(c.width, c.height, c.depth, c.format, false));
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
        EXPECT_EQ(log.GetMessages()[0].instanceID, volume->GetInstanceID());
    }
    ASSERT_TRUE(volume->InitTexture(32, 32, 32, kTexFormatARGB32, true));
    // Six levels from 32 down to 1 hold 37449 voxels; at four bytes each that is 149796 bytes.
    EXPECT_EQ(volume->GetDataSize(), 4u * (32768 + 4096 + 512 + 64 + 8 + 1));
    EXPECT_EQ(volume->GetRuntimeByteSize(), 149796);
    EXPECT_EQ(volume->CountMipmaps(), 6);
    // Reads the very last byte, so the buffer must really reach the end of the smallest level.
    EXPECT_EQ(volume->GetVoxelData()[149795], 0xCD);
    // 1024 voxels a side of 16 bytes cannot be held in 32 bits: refused without a message.
    LogRecorder log;
    // The size would be 2^30 voxels times 16 bytes, or 2^34.
    EXPECT_FALSE(volume->InitTexture(1024, 1024, 1024, kTexFormatARGBFloat, false));
    EXPECT_TRUE(log.Empty());
    // The refused call leaves the earlier 32-voxel volume in place.
    EXPECT_EQ(volume->GetDepth(), 32);
}

TEST_F(Texture3DTest, UploadsWhereTheDeviceTakesVolumesAndKeepsItsVoxels)
{
    ObjectHandle<Texture3D> volume = MakeTextureObject<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(8, 4, 2, kTexFormatAlpha8, true));
    volume->Apply(true);
    std::vector<GfxCall> uploads = Calls("UploadTexture3D");
    ASSERT_EQ(uploads.size(), 1u);
    // The levels are 8 x 4 x 2, 4 x 2 x 1, 2 x 1 x 1 and 1 x 1 x 1, each side stopping at 1: 64 +
    // 8 + 2 + 1 = 75 bytes in four levels.
    EXPECT_EQ(uploads[0].Int(2), (int)volume->GetDataSize());
    EXPECT_EQ(uploads[0].Int(3), 8);
    EXPECT_EQ(uploads[0].Int(5), 2);
    EXPECT_EQ(uploads[0].Int(7), 4);
    EXPECT_EQ(uploads[0].Int(8), 1);
    EXPECT_TRUE(volume->IsUploaded());
    // The voxels stay in memory after the upload.
    EXPECT_NE(volume->GetVoxelData(), nullptr);
    EXPECT_EQ(Calls("SetTextureParams").back().Int(kParamsDimension), kTexDim3D);

    // Without volume support: the data stays, nothing is marked uploaded.
    gGraphicsCaps.has3DTextures = false;
    ObjectHandle<Texture3D> other = MakeTextureObject<Texture3D>();
    ASSERT_TRUE(other->InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    Calls().Clear();
    other->Apply(false);
    other->ReloadToDevice();
    EXPECT_EQ(Calls().Count("UploadTexture3D"), 0);
    EXPECT_FALSE(other->IsUploaded());
    EXPECT_NE(other->GetVoxelData(), nullptr);

    // The device texture goes with the volume.
    TextureID identifier = volume->GetTextureID();
    Calls().Clear();
    volume.reset();
    EXPECT_EQ(CallsFor(Calls(), "DeleteTexture", identifier).size(), 1u);
}

TEST_F(Texture3DTest, StoredFormRoundTripsAndDisagreeingFormsAreRefused)
{
    ObjectHandle<Texture3D> volume = MakeTextureObject<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    volume->SetName("Fog");
    volume->SetWrapMode(kTexWrapClamp);
    memset(volume->GetVoxelData(), 0, 8);
    for (int i = 0; i < 8; ++i)
        volume->GetVoxelData()[i] = (uint8_t)i;
    ByteBuffer bytes = WriteStream(*volume);
    // Compared with a form built by hand, so the layout itself is pinned; a round trip alone would
    // pass even if writer and reader changed together.
    EXPECT_EQ(ToVector(bytes), ToVector(StoredVolume(2, 2, 2, kTexFormatAlpha8, false, 8, 8, 8)));
    ObjectHandle<Texture3D> copy = MakeTextureObject<Texture3D>();
    ReadStream(*copy, bytes);
    EXPECT_EQ(copy->GetDepth(), 2);
    EXPECT_EQ(copy->GetVoxelData()[7], 7);
    EXPECT_FLOAT_EQ(copy->GetTexelSizeX(), 0.5f);

    // Each form departs from a loadable one in a single respect. With mip levels, a 2 x 2 x 2
    // volume of one-byte voxels needs 8 + 1 = 9 bytes, so the 8 given are one short.
    struct Case
    {
        const char* name;
        dynamic_array<uint8_t> form;
        const char* message;
    } cases[] = {
        {"depth beyond 1024", StoredVolume(2, 2, 2048, kTexFormatAlpha8, false, 8, 8, 8), "out of range"},
        {"a side not a power of two", StoredVolume(3, 2, 2, kTexFormatAlpha8, false, 12, 12, 12),
         "not powers of two"},
        {"a compressed format", StoredVolume(4, 4, 4, kTexFormatDXT1, false, 32, 32, 32),
         "an invalid texture format for Texture3D (10)"},
        {"bytes unlike the data size", StoredVolume(2, 2, 2, kTexFormatAlpha8, false, 8, 4, 4),
         "voxel data of 4 bytes where 8 were announced"},
        {"too few bytes for the levels", StoredVolume(2, 2, 2, kTexFormatAlpha8, true, 8, 8, 8),
         "too few for 2 x 2 x 2 of format 1 with mip levels (9 bytes)"},
        {"a byte count past the end", StoredVolume(2, 2, 2, kTexFormatAlpha8, false, 800, 800, 8),
         "voxel data of 800 bytes that runs past its end"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        // All cases read into the same object, which at first still holds the volume loaded above.
        // The null pointer and zero size checked below show that a refused form also drops the old
        // voxels.
        ReadStream(*copy, c.form);
        // A count past the end is reported by the reader too.
        const LoggedMessage& refusal = log.GetMessages().back();
        EXPECT_EQ(log.CountContaining("was not loaded"), 1) << log.Texts();
        EXPECT_NE(refusal.text.find("Texture3D 'Fog' was not loaded: its stored form has "), std::string::npos);
        EXPECT_NE(refusal.text.find(c.message), std::string::npos) << refusal.text;
        EXPECT_EQ(copy->GetVoxelData(), nullptr);
        EXPECT_EQ(copy->GetDataSize(), 0u);
        Calls().Clear();
        // Loading goes on after a refusal, so both calls must cope with a volume that has no
        // voxels and send nothing to the device.
        copy->AfterLoad(kAfterLoadFromDisk);
        copy->RebuildMipMap();
        EXPECT_EQ(Calls().Count("UploadTexture3D"), 0);
    }
}

TEST_F(SparseTextureTest, StoresItsDescriptionAndIsNeverUploaded)
{
    ObjectHandle<SparseTexture> sparse = MakeTextureObject<SparseTexture>();
    EXPECT_EQ(sparse->GetClassID(), 171);
    // The state before anything is read: one level, which counts as having no mip maps. With the
    // five levels read below, HasMipMap turns true.
    EXPECT_EQ(sparse->CountMipmaps(), 1);
    EXPECT_FALSE(sparse->HasMipMap());
    EXPECT_EQ(sparse->GetFormat(), kTexFormatARGB32);
    StoredFormBuilder form;
    form.String("Terrain");
    // Width, height, level count, format and colour space, in that order, followed by the filter,
    // anisotropy, bias and wrap settings. No pixel data follows.
    form.Int(4096).Int(2048).Int(5).UInt(kTexFormatRGBA32).Int(1);
    form.Int(kTexFilterTrilinear).Int(8).Float(0.25f).Int(kTexWrapRepeat);
    ReadStream(*sparse, form.Bytes());
    EXPECT_STREQ(sparse->GetName(), "Terrain");
    EXPECT_EQ(sparse->GetDataWidth(), 4096);
    EXPECT_EQ(sparse->CountMipmaps(), 5);
    EXPECT_TRUE(sparse->HasMipMap());
    EXPECT_EQ(sparse->GetFormat(), kTexFormatRGBA32);
    EXPECT_EQ(sparse->GetColorSpace(), 1);
    EXPECT_EQ(sparse->GetSettings().m_Aniso, 8);
    EXPECT_EQ(ToVector(WriteStream(*sparse)), ToVector(form.Bytes()));

    // Every path that would normally touch the device is run, including destruction. The only
    // trace allowed is the return of the texture identifier, because no device texture was ever
    // made for it.
    Calls().Clear();
    sparse->AfterLoad(kAfterLoadFromDisk);
    sparse->ReloadToDevice();
    sparse->UnloadFromDevice(true);
    ImageBuffer image(4, 4, kTexFormatRGBA32);
    EXPECT_FALSE(sparse->ExtractImage(image, 0));
    TextureID identifier = sparse->GetTextureID();
    sparse.reset();
    for (const char* name : {"UploadTexture2D", "UploadTextureCube", "UploadTexture3D", "DeleteTexture"})
        EXPECT_EQ(Calls().Count(name), 0) << name;
    EXPECT_EQ(CallsFor(Calls(), "FreeTextureID", identifier).size(), 1u);
}

TEST_F(SparseTextureTest, TheScreenManagersBlitTextureIsMadeOnceWithoutDataAndAnswersAsATexture)
{
    // Another test may have left a screen manager in place. The test creates one only if there is
    // none, and at the end releases only the one it created.
    const bool ownScreen = GetScreenManagerPtr() == nullptr;
    if (ownScreen)
        CreateScreenManager();
    Calls().Clear();
    Object* made = GetScreenManager().GetLowerResBlitTexture();
    auto* blit = dynamic_cast<LowerResBlitTexture*>(made);
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(GetScreenManager().GetLowerResBlitTexture(), made) << "made on first use only";
    EXPECT_EQ(blit->GetClassID(), 27);
    EXPECT_EQ(blit->GetHideFlags(), 13);
    EXPECT_LT(blit->GetInstanceID(), 0) << "a run-time instance identifier";
    // The identifier must resolve to the object, so references to the blit texture work as they do
    // for any other.
    EXPECT_EQ(PPtrToObject(blit->GetInstanceID()), made);
    EXPECT_EQ(blit->GetDimension(), kTexDim2D);
    EXPECT_FALSE(blit->HasMipMap());
    EXPECT_EQ(blit->CountMipmaps(), 1);
    // The size is 0 until SetSize gives one, and setting it allocates no image, so ExtractImage
    // still has nothing to return.
    EXPECT_EQ(blit->GetDataWidth(), 0);
    blit->SetSize(568, 320);
    EXPECT_EQ(blit->GetDataWidth(), 568);
    EXPECT_EQ(blit->GetDataHeight(), 320);
    ImageBuffer image(4, 4, kTexFormatRGBA32);
    EXPECT_FALSE(blit->ExtractImage(image, 0));
    // The native texture is the shell's: nothing of the device's texture calls reaches it.
    blit->ApplySettings();
    blit->UnloadFromDevice(true);
    blit->ReloadToDevice();
    for (const char* name : {"UploadTexture2D", "SetTextureParams", "DeleteTexture"})
        EXPECT_EQ(CallsFor(Calls(), name, blit->GetTextureID()).size(), 0u) << name;

    // Should something destroy it, the screen manager hands out a new one, never the old pointer.
    const InstanceID first = blit->GetInstanceID();
    DeleteObject(made);
    Object* again = GetScreenManager().GetLowerResBlitTexture();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), first);
    // The second texture is deleted by hand too, so nothing made here outlives the test even when
    // the screen manager does.
    DeleteObject(again);
    if (ownScreen)
        ReleaseScreenManager();
}
