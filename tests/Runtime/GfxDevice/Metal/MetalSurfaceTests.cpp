// Render surfaces of the Metal device: the textures made for colour and depth surfaces by
// sample count, dimension, format and flags, surfaces without storage, the shell's
// functions, and destruction.

#include "tests/Runtime/GfxDevice/Metal/MetalDeviceFixture.h"

using MetalSurfaces = MetalDeviceTest;

namespace
{
// The cast is unchecked, so it may only be given surfaces that a Metal device made, and not null,
// because the result is a reference.
MetalRenderSurface& Metal(RenderSurfaceBase* surface)
{
    return *static_cast<MetalRenderSurface*>(surface);
}
} // namespace

// Each case makes one 64 x 64 colour surface, compares its record and textures with the table, and
// destroys it before the next case starts.
TEST_F(MetalSurfaces, ColorSurfacesGetTexturesOfTheirSamplesDimensionAndFormat)
{
    GfxDeviceMetal& device = MakeDevice();
    struct Case
    {
        const char* what;
        int samples;
        TextureDimension dimension;
        RenderTextureFormat format;
        uint32_t flags;
        // The count kept in the record, which differs from the one asked for where the device
        // adjusts it: 8 becomes 4, 0 becomes 1, and the cube asked for 4 samples gets 1.
        int recordSamples;
        mtl::TextureType type;
        mtl::PixelFormat pixelFormat;
        uint64_t textureSamples;
        // One level unless the mipmap flag is set; a 64 x 64 surface then has 64, 32, 16, 8, 4, 2
        // and 1, which makes 7.
        uint64_t levels;
        // True where the surface is multisampled in the end, not merely where more than one sample
        // was asked for: a second texture with one sample then stands beside the first.
        bool resolve;
    } cases[] = {
        {"eight samples", 8, kTexDim2D, 0, 0, 4, mtl::kTextureType2DMultisample, mtl::kPixelFormatBGRA8Unorm, 4, 1,
         true},
        {"one sample", 1, kTexDim2D, 7, 0, 1, mtl::kTextureType2D, mtl::kPixelFormatRGBA8Unorm, 1, 1, false},
        {"no sample asked", 0, kTexDim2D, 2, 0, 1, mtl::kTextureType2D, mtl::kPixelFormatRGBA16Float, 1, 1, false},
        {"a cube", 1, kTexDimCube, 0, 0, 1, mtl::kTextureTypeCube, mtl::kPixelFormatBGRA8Unorm, 1, 1, false},
        {"a multisampled cube", 4, kTexDimCube, 0, 0, 1, mtl::kTextureTypeCube, mtl::kPixelFormatBGRA8Unorm, 1, 1,
         false},
        {"ARGB32 in sRGB", 1, kTexDim2D, 0, kSurfaceCreateSRGB, 1, mtl::kTextureType2D,
         mtl::kPixelFormatBGRA8Unorm_sRGB, 1, 1, false},
        {"R8 in sRGB", 1, kTexDim2D, 16, kSurfaceCreateSRGB, 1, mtl::kTextureType2D, mtl::kPixelFormatR8Unorm_sRGB, 1,
         1, false},
        {"ARGBHalf in sRGB", 1, kTexDim2D, 2, kSurfaceCreateSRGB, 1, mtl::kTextureType2D,
         mtl::kPixelFormatRGBA16Float, 1, 1, false},
        {"mipmapped", 1, kTexDim2D, 0, kSurfaceCreateMipmap, 1, mtl::kTextureType2D, mtl::kPixelFormatBGRA8Unorm, 1,
         7, false},
        {"format 20", 2, kTexDim2D, 20, 0, 2, mtl::kTextureType2DMultisample, mtl::kPixelFormatBGRA8Unorm, 2, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Errors gather in a global list, so it is emptied here to let the check at the end of the
        // loop speak for this case alone.
        mtl::ClearValidationErrors();
        TextureID id = device.CreateTextureID();
        RenderSurfaceBase* surface = device.CreateRenderColorSurface(id, 64, 64, c.samples, c.dimension, c.format,
                                                                     c.flags, 0);
        ASSERT_NE(surface, nullptr);
        MetalRenderSurface& metal = Metal(surface);
        EXPECT_EQ(metal.samples, c.recordSamples);
        EXPECT_EQ(metal.colorSurface, 1);
        EXPECT_EQ(metal.textureID, id);
        // An assertion that ends the test, since the lines below dereference the texture.
        ASSERT_TRUE(metal.texture);
        EXPECT_EQ(metal.texture->GetTextureType(), c.type);
        EXPECT_EQ(metal.texture->GetPixelFormat(), c.pixelFormat);
        EXPECT_EQ(metal.texture->GetSampleCount(), c.textureSamples);
        EXPECT_EQ(metal.texture->GetMipmapLevelCount(), c.levels);
        EXPECT_EQ(TextureOf(id), metal.texture.Get()) << "registered under the surface's identifier";
        EXPECT_EQ((bool)metal.secondTexture, c.resolve);
        if (c.resolve)
        {
            // The second texture must match the first in pixel format but hold a single sample per
            // pixel, as Metal requires of a resolve target.
            EXPECT_EQ(metal.secondTexture->GetSampleCount(), 1u);
            EXPECT_EQ(metal.secondTexture->GetTextureType(), mtl::kTextureType2D);
            EXPECT_EQ(metal.secondTexture->GetPixelFormat(), c.pixelFormat);
        }
        // The message after the check is built only when the check fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
        // The handle is passed by reference and set to null; the reference named metal must not be
        // used after this call.
        device.DestroyRenderSurface(surface);
        EXPECT_EQ(surface, nullptr);
    }
}

// Format 0 gives a surface with no texture at all, 1 gives depth alone, and 2 adds a separate
// stencil texture as the second one.
TEST_F(MetalSurfaces, DepthSurfacesAreDepth32FloatWithAStencilTextureForFormat2)
{
    GfxDeviceMetal& device = MakeDevice();
    struct Case
    {
        DepthBufferFormat format;
        bool texture;
        bool stencil;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        TextureID id = device.CreateTextureID();
        RenderSurfaceBase* surface = device.CreateRenderDepthSurface(id, 32, 16, 1, kTexDim2D, c.format, 0);
        MetalRenderSurface& metal = Metal(surface);
        EXPECT_EQ(metal.colorSurface, 0);
        // The bool comparison must stop the test on a mismatch, otherwise the branch below could
        // dereference an empty reference.
        ASSERT_EQ((bool)metal.texture, c.texture);
        if (c.texture)
        {
            EXPECT_EQ(metal.texture->GetPixelFormat(), mtl::kPixelFormatDepth32Float);
            EXPECT_EQ(TextureOf(id), metal.texture.Get());
        }
        ASSERT_EQ((bool)metal.secondTexture, c.stencil);
        if (c.stencil)
        {
            EXPECT_EQ(metal.secondTexture->GetPixelFormat(), mtl::kPixelFormatStencil8);
            EXPECT_EQ(metal.secondTexture->GetWidth(), 32u);
        }
        device.DestroyRenderSurface(surface);
    }
    EXPECT_TRUE(mtl::GetValidationErrors().empty());
}

// A surface made without storage keeps its size and kind but holds no texture, no identifier and
// no extra samples, for colour and depth alike.
TEST_F(MetalSurfaces, ASurfaceWithoutStorageIsARecordOnly)
{
    GfxDeviceMetal& device = MakeDevice();
    // Taken after the device exists, so that the device's own objects are part of the baseline.
    int64_t objects = mtl::GetLiveObjectCount();
    TextureID id = device.CreateTextureID();
    for (bool color : {true, false})
    {
        // Both calls ask for 4 samples and add another flag bit, 2 or 4; the record is expected to
        // keep 1 sample and kSurfaceCreateNoStorage alone.
        RenderSurfaceBase* surface =
            color ? device.CreateRenderColorSurface(id, 64, 32, 4, kTexDim2D, 0, kSurfaceCreateNoStorage | 2, 0)
                  : device.CreateRenderDepthSurface(id, 64, 32, 4, kTexDim2D, 2, kSurfaceCreateNoStorage | 4);
        MetalRenderSurface& metal = Metal(surface);
        EXPECT_FALSE(metal.texture);
        EXPECT_FALSE(metal.secondTexture);
        EXPECT_EQ(metal.samples, 1);
        EXPECT_EQ(metal.flags, kSurfaceCreateNoStorage);
        // The identifier passed in is not taken over: the record holds 0, and after the loop the
        // identifier still leads to no texture.
        EXPECT_EQ(metal.textureID, 0u);
        EXPECT_EQ(metal.width, 64);
        EXPECT_EQ(metal.colorSurface, color ? 1 : 0);
        EXPECT_TRUE(HasNoStorage(metal));
        EXPECT_EQ(mtl::GetLiveObjectCount(), objects);
        device.DestroyRenderSurface(surface);
    }
    EXPECT_EQ(TextureOf(id), nullptr);
}

TEST_F(MetalSurfaces, DestroyingReleasesBothTexturesAndTheRecordButLeavesBackBufferSurfaces)
{
    GfxDeviceMetal& device = MakeDevice();
    int64_t objects = mtl::GetLiveObjectCount();
    TextureID id = device.CreateTextureID();
    RenderSurfaceBase* surface = device.CreateRenderColorSurface(id, 8, 8, 4, kTexDim2D, 0, 0, 0);
    // Two objects, because a surface with 4 samples has its multisampled texture and the
    // single-sampled one beside it.
    EXPECT_EQ(mtl::GetLiveObjectCount(), objects + 2);
    // Sampling settings are put on the identifier first, so the checks below also cover a record
    // that has been changed since the surface was made.
    device.SetTextureParams(id, kTexDim2D, 1, kTexWrapClamp, 1, false, 0);
    device.DestroyRenderSurface(surface);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(mtl::GetLiveObjectCount(), objects) << "both textures released";
    EXPECT_EQ(FindMetalTextureRecord(id), nullptr) << "the identifier is unregistered";

    // The screen's surfaces belong to the shell: the call leaves them and the handle alone.
    RenderSurfaceBase* backBuffer = device.GetBackBufferColorSurface();
    // A separate copy goes into the call, so that a handle set to null would show up against
    // backBuffer.
    RenderSurfaceBase* handle = backBuffer;
    device.DestroyRenderSurface(handle);
    EXPECT_EQ(handle, backBuffer);
    EXPECT_EQ(device.GetBackBufferColorSurface(), backBuffer);
    EXPECT_EQ(backBuffer->backBuffer, 1);
    // A null handle must be accepted; there is nothing to compare afterwards, and getting through
    // the call is the test.
    RenderSurfaceBase* none = nullptr;
    device.DestroyRenderSurface(none);
}

// Follows a back-buffer surface through its life: set up, given a texture, spared by the device,
// freed by hand, and its identifiers unregistered last.
TEST_F(MetalSurfaces, TheShellsFunctionsSetUpRecordsAndRegisterTheirTextures)
{
    GfxDeviceMetal& device = MakeDevice();
    MetalSurfaceSize size;
    size.width = 320;
    size.height = 480;
    // More samples than the record will keep: 9 is expected to come out as 4.
    size.samples = 9;
    size.backBuffer = true;
    // With null for the surface, the function supplies a record itself and returns it; this test
    // has to free it at the end.
    MetalRenderSurface* surface = InitRenderSurfaceMetal(nullptr, true, kTexDim2D, 77, size, kSurfaceCreateSRGB);
    EXPECT_EQ(surface->samples, 4);
    EXPECT_EQ(surface->backBuffer, 1);
    EXPECT_EQ(surface->textureID, 77u);
    EXPECT_EQ(surface->flags, kSurfaceCreateSRGB);
    // No texture has been registered for the surface yet, and still it must not count as one
    // without storage.
    EXPECT_FALSE(HasNoStorage(*surface));

    mtl::Ref<mtl::Texture> drawable = m_StandIn->NewTexture(Descriptor(mtl::kPixelFormatBGRA8Unorm, 320, 480).Get());
    // With a surface given, the texture goes under the identifier that surface already carries,
    // 77.
    EXPECT_EQ(RegisterSurfaceTextureMetal(surface, drawable.Get()), 77u);
    EXPECT_EQ(TextureOf(77), drawable.Get());
    // Without a surface a new identifier is handed out, and without a texture, as in the last of
    // these checks, the answer is 0.
    TextureID fresh = RegisterSurfaceTextureMetal(nullptr, drawable.Get());
    EXPECT_NE(fresh, 0u);
    EXPECT_EQ(TextureOf(fresh), drawable.Get());
    EXPECT_EQ(RegisterSurfaceTextureMetal(nullptr, nullptr), 0u);

    // Back-buffer surfaces survive DestroyRenderSurface; the shell frees them itself.
    RenderSurfaceBase* handle = surface;
    device.DestroyRenderSurface(handle);
    EXPECT_EQ(handle, surface);
    // From here surface and handle both point at a freed record. The two registrations outlive it,
    // so each identifier has to be unregistered separately.
    FreeRenderSurfaceMetal(surface);
    EXPECT_TRUE(device.UnregisterNativeTexture(77));
    EXPECT_TRUE(device.UnregisterNativeTexture(fresh));
}
