// The built-in textures, made on each OpenGL ES device over the recording implementation:
// their bytes as uploaded, the device's built-in bindings with their texel-size vectors, the
// light falloff format by device, the per-dimension defaults, the random rotations and the
// dither masks; and the light falloff curve itself.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "support/GLESRecorder.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace builtin_textures
{
namespace
{
typedef std::vector<uint8_t> Bytes;

// Runs each test twice, once per renderer kind given by GetParam(). SetUp builds the device over
// the recorder and creates the textures, so a test body starts with them already made and their
// uploads already recorded.
class BuiltinTextures : public ::testing::TestWithParam<GfxRendererKind>
{
protected:
    void SetUp() override
    {
        // The capabilities are a global, so they are kept here for TearDown and reset to defaults
        // before the device's own values go in; otherwise flags set by an earlier test could leak
        // into this one.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps = GraphicsCaps();
        m_Recorder.SetProfile(IsGLES30() ? GLESProfile::GLES30() : GLESProfile::GLES20());
        if (IsGLES30())
        {
            InitGLES30Caps(gGraphicsCaps);
            m_Device.reset(new GfxDeviceGLES30());
        }
        else
        {
            InitGLES20Caps(gGraphicsCaps);
            m_Device.reset(new GfxDeviceGLES20());
        }
        SetGfxDevice(m_Device.get());
        // Drops whatever the device's construction recorded. The tests index uploads from 0, which
        // only works if the record begins with CreateBuiltinTextures.
        m_Recorder.Clear();
        CreateBuiltinTextures(LightFalloff);
    }
    void TearDown() override
    {
        // The textures are released while the device is still set; only then is the device
        // withdrawn and destroyed, and the saved capabilities go back last.
        ReleaseBuiltinTextures();
        SetGfxDevice(nullptr);
        m_Device.reset();
        gGraphicsCaps = m_SavedCaps;
    }
    bool IsGLES30() const { return GetParam() == kGfxRendererOpenGLES30; }

    // The texture images of the 2D uploads, in creation order.
    std::vector<const GLESTextureUpload*> Uploads2D() const
    {
        // The pointers refer to the recorder's own entries, not to copies, so they must be used
        // before the recorder is cleared or records more.
        std::vector<const GLESTextureUpload*> uploads;
        for (const GLESTextureUpload& upload : m_Recorder.Uploads())
            if (upload.target == GL_TEXTURE_2D)
                uploads.push_back(&upload);
        return uploads;
    }
    const TexturePropertyRecord& Binding(const char* name) const
    {
        // The name is resolved to a slot and the slot is read from the device's built-in values,
        // so the tests see what the device has bound and not what the creation code meant to bind.
        int slot = -1;
        EXPECT_TRUE(FindBuiltinTexture(name, slot)) << name;
        return m_Device->GetBuiltinParamValues().GetTextureParam(slot);
    }
    // The "_TexelSize" vector of the name.
    std::array<float, 4> TexelSize(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector((std::string(name) + "_TexelSize").c_str(), index)) << name;
        // The vector holds 1/width, 1/height, width, height: a 4 x 4 texture gives 0.25, 0.25, 4,
        // 4.
        const Vector4f& value = m_Device->GetBuiltinParamValues().GetVectorParam(index);
        return {value.x, value.y, value.z, value.w};
    }

    ConsoleCapture m_Console;
    GLESRecorder m_Recorder;
    std::unique_ptr<GfxDevice> m_Device;
    GraphicsCaps m_SavedCaps;
};

INSTANTIATE_TEST_SUITE_P(BothDevices, BuiltinTextures,
                         ::testing::Values(kGfxRendererOpenGLES20, kGfxRendererOpenGLES30),
                         [](const ::testing::TestParamInfo<GfxRendererKind>& info) {
                             return info.param == kGfxRendererOpenGLES20 ? "GLES20" : "GLES30";
                         });

typedef std::array<float, 4> Size4;

Bytes Repeated(std::initializer_list<uint8_t> pixel, int count)
{
    // The count is in pixels, not bytes: four pixels of four components give 16 bytes.
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), pixel);
    return bytes;
}
} // namespace

TEST_P(BuiltinTextures, TheFlatTexturesHoldTheirBytes)
{
    std::vector<const GLESTextureUpload*> uploads = Uploads2D();
    // White, black, red with its two smaller levels, gray, bump, in that order.
    ASSERT_GE(uploads.size(), 7u) << m_Recorder.Text();
    // Sixteen pixels are a 4 x 4 level, four a 2 x 2 and one a 1 x 1, so red takes three uploads
    // where the others take one: 4 + 3 = 7. The comparison is by position, so a texture created
    // earlier or an added mip level shifts every later entry.
    const Bytes expected[] = {Repeated({0xFF, 0xFF, 0xFF, 0xFF}, 16), Repeated({0, 0, 0, 0}, 16),
                              Repeated({0xFF, 0, 0, 0}, 16),          Repeated({0xFF, 0, 0, 0}, 4),
                              Repeated({0xFF, 0, 0, 0}, 1),           Repeated({0x7F, 0x7F, 0x7F, 0x7F}, 16),
                              Repeated({0x7F, 0x7F, 0xFF, 0x7F}, 16)};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(uploads[i]->bytes, expected[i]) << "upload " << i;
    Texture2D* white = Texture2D::GetWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetHideFlags(), 13);
    EXPECT_EQ(white->GetSettings().m_Aniso, 0);
    EXPECT_EQ(GetBlackTextureID(), Texture2D::GetBlackTexture()->GetTextureID());

    // The radial falloff: full at the centre, nothing in the corner.
    Texture2D* radial = GetRadialFalloffTexture();
    ASSERT_NE(radial, nullptr);
    const uint8_t* falloff = radial->GetRawImageData();
    // One byte per texel in rows of 64, so this index is row 32, column 32, next to the middle of
    // the image.
    EXPECT_EQ(falloff[32 * 64 + 32], 255);
    EXPECT_EQ(falloff[0], 0);
    EXPECT_EQ(radial->GetWrapMode(), kTexWrapClamp);
}

TEST_P(BuiltinTextures, TheBindingsInOrderWithTheirTexelSizes)
{
    TextureID white = Texture2D::GetWhiteTexture()->GetTextureID();
    TextureID black = GetBlackTextureID();
    EXPECT_EQ(Binding("white").texture, white);
    // All of these names share the one black texture, so a lightmap name reads black until
    // something else is bound to it.
    for (const char* name : {"black", "lightmap", "ormel_Lightmap", "ormel_LightmapInd", "ormel_LightmapThird"})
    {
        EXPECT_EQ(Binding(name).texture, black) << name;
        EXPECT_EQ(TexelSize(name), Size4({0.25f, 0.25f, 4.0f, 4.0f})) << name;
    }
    // Both spellings must lead to the same texture, not to two equal ones.
    EXPECT_EQ(Binding("grey").texture, Binding("gray").texture);
    EXPECT_EQ(Binding("greyscaleRamp").texture, Binding("grayscaleRamp").texture);
    EXPECT_EQ(TexelSize("grayscaleRamp"), Size4({1.0f / 256.0f, 0.5f, 256.0f, 2.0f}));
    EXPECT_EQ(TexelSize("ormel_RandomRotation16"), Size4({1.0f / 16.0f, 1.0f / 16.0f, 16.0f, 16.0f}));
    for (const char* name : {"white", "black", "red", "gray", "grayscaleRamp", "bump", "ormel_RandomRotation16"})
    {
        EXPECT_NE(Binding(name).texture, 0u) << name;
        EXPECT_EQ(Binding(name).boundDimension, kTexDim2D) << name;
    }
    // A set keeps one of each identifier, so two names sharing a texture by mistake would leave
    // fewer than seven.
    std::set<TextureID> distinct;
    for (const char* name : {"white", "black", "red", "gray", "grayscaleRamp", "bump", "ormel_RandomRotation16"})
        distinct.insert(Binding(name).texture);
    EXPECT_EQ(distinct.size(), 7u);

    // The dither masks exist where the device takes volume textures.
    const TexturePropertyRecord& dither = Binding("_DitherMaskLOD");
    if (IsGLES30())
    {
        EXPECT_NE(dither.texture, 0u);
        EXPECT_EQ(dither.boundDimension, kTexDim3D);
        EXPECT_EQ(TexelSize("_DitherMaskLOD"), Size4({0.25f, 0.25f, 4.0f, 4.0f}));
    }
    else
    {
        // The name is still found on OpenGL ES 2; its slot just holds no texture and its size
        // vector stays zero.
        EXPECT_EQ(dither.texture, 0u);
        EXPECT_EQ(TexelSize("_DitherMaskLOD"), Size4({0.0f, 0.0f, 0.0f, 0.0f}));
    }
}

TEST_P(BuiltinTextures, ASecondCallMakesNothing)
{
    InstanceID white = Texture2D::GetWhiteTexture()->GetInstanceID();
    // Cleared so that the record holds only what the second call does, which must be nothing at
    // all.
    m_Recorder.Clear();
    CreateBuiltinTextures(LightFalloff);
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
    EXPECT_EQ(Texture2D::GetWhiteTexture()->GetInstanceID(), white);
}

TEST_P(BuiltinTextures, TheLightFalloffTakesSixteenBitsWhereTheDeviceDoes)
{
    Texture2D* light = GetAttenuationTexture();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetDataWidth(), 1024);
    EXPECT_EQ(light->GetWrapMode(), kTexWrapClamp);
    const uint8_t* texels = light->GetRawImageData();
    if (IsGLES30())
    {
        ASSERT_EQ(light->GetTextureFormat(), kTexFormatAlpha16);
        const uint16_t* values = reinterpret_cast<const uint16_t*>(texels);
        // The expected values fit a sample at i / 1024, scaled to 65535 and rounded. Texel 512 is
        // x = 0.5, where 1 / 13.5 gives 4854. Texels 655 and 656 lie either side of x = 0.64,
        // where the fade begins: without it texel 656 would be about 3851, not 3845.
        EXPECT_EQ(values[0], 65535);
        EXPECT_EQ(values[512], 4854);
        EXPECT_EQ(values[655], 3857);
        EXPECT_EQ(values[656], 3845);
        EXPECT_EQ(values[1023], 7);
    }
    else
    {
        ASSERT_EQ(light->GetTextureFormat(), kTexFormatAlpha8);
        EXPECT_EQ(texels[0], 255);
        // The same sample in eight bits: 255 / 13.5 is 18.9, rounded to 19. The last texel, 7 of
        // 65535 above, is too small for eight bits and becomes 0.
        EXPECT_EQ(texels[512], 19);
        EXPECT_EQ(texels[1023], 0);
    }
}

TEST_P(BuiltinTextures, DefaultTexturesByDimension)
{
    TextureID flat = GetDefaultTextureForDimension(kTexDim2D);
    EXPECT_NE(flat, 0u);
    // "Any" is answered with the 2D default, while None and 1D below get 0, meaning no texture.
    EXPECT_EQ(GetDefaultTextureForDimension(kTexDimAny), flat);
    EXPECT_NE(GetDefaultTextureForDimension(kTexDimCube), 0u);
    EXPECT_NE(GetDefaultTextureForDimension(kTexDimCube), flat);
    EXPECT_EQ(GetDefaultTextureForDimension(kTexDimNone), 0u);
    EXPECT_EQ(GetDefaultTextureForDimension(kTexDim1D), 0u);
    if (IsGLES30())
        EXPECT_NE(GetDefaultTextureForDimension(kTexDim3D), 0u);
    else
        EXPECT_EQ(GetDefaultTextureForDimension(kTexDim3D), 0u);

    // The gray cube: six faces of one texel, clamped.
    int faces = 0;
    // The six face targets are consecutive values from positive X to negative Z, so a range check
    // finds them. Uploads are counted, not distinct faces, so a second mip level would also raise
    // the count above six.
    for (const GLESTextureUpload& upload : m_Recorder.Uploads())
        if (upload.target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && upload.target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z)
        {
            ++faces;
            // Parentheses matter here: this is four bytes of 0x80, one RGBA texel, where braces
            // would make a two-byte vector.
            EXPECT_EQ(upload.bytes, Bytes(4, 0x80));
        }
    EXPECT_EQ(faces, 6);
}

TEST_P(BuiltinTextures, TheRandomRotationsAreTheSameEveryRun)
{
    auto rotations = [this]() -> Bytes {
        // The texture is recognised by its size and format alone, and the first match wins.
        // Another 16 x 16 RGBA texture created earlier would be picked instead.
        for (const GLESTextureUpload& upload : m_Recorder.Uploads())
            if (upload.width == 16 && upload.height == 16 && upload.format == GL_RGBA)
                return upload.bytes;
        return {};
    };
    Bytes first = rotations();
    ASSERT_EQ(first.size(), 16u * 16u * 4u);
    // The generator's first two steps, as cos, -sin, sin, cos mapped to bytes.
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 8), Bytes({17, 192, 63, 17, 17, 192, 63, 17}));
    EXPECT_EQ(Bytes(first.begin() + 8, first.begin() + 12), Bytes({69, 241, 14, 69}));

    // Without the release the second creation would do nothing, and the lambda would find no
    // upload to compare.
    ReleaseBuiltinTextures();
    m_Recorder.Clear();
    CreateBuiltinTextures(LightFalloff);
    EXPECT_EQ(rotations(), first);
}

TEST_P(BuiltinTextures, DitherMaskSlicesCoverMoreAndThenLess)
{
    if (!IsGLES30())
        GTEST_SKIP() << "no volume textures on OpenGL ES 2";
    const GLESTextureUpload* masks = nullptr;
    for (const GLESTextureUpload& upload : m_Recorder.Uploads())
        if (upload.function == "glTexImage3D" && upload.depth == 16)
            masks = &upload;
    ASSERT_NE(masks, nullptr);
    ASSERT_EQ(masks->bytes.size(), 4u * 4u * 16u);
    auto covered = [&](int slice) {
        int count = 0;
        for (int j = 0; j < 16; ++j)
            count += masks->bytes[(size_t)slice * 16 + (size_t)j] == 0xFF;
        return count;
    };
    // Sixteen slices cannot show all seventeen counts from 0 to 16, so 8 is left out: slice 7
    // covers 7 pixels and slice 8 covers 9. The first slice is empty, the last is full, and the
    // count never drops.
    const int expected[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int slice = 0; slice < 16; ++slice)
        EXPECT_EQ(covered(slice), expected[slice]) << "slice " << slice;
    // Slice 1 is the pixel whose entry is 0, the first of the table.
    EXPECT_EQ(masks->bytes[16], 0xFF);
    EXPECT_EQ(masks->bytes[17], 0);
}

TEST(LightFalloff, TheCurveAndItsFade)
{
    // The points fit 1 / (1 + 25x): 0.5 gives 1 / 13.5 and 0.64 gives 1 / 17. From there the curve
    // is faded so that it reaches exactly 0 at 1 and stays there beyond it.
    EXPECT_EQ(LightFalloff(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightFalloff(0.64000005f), 1.0f / 17.0f);
    EXPECT_FLOAT_EQ(LightFalloff(0.5f), 1.0f / 13.5f);
    EXPECT_EQ(LightFalloff(1.0f), 0.0f);
    EXPECT_EQ(LightFalloff(1.5f), 0.0f);
}

} // namespace builtin_textures
