// The OpenGL ES devices on Mesa through the shell's headless context: creation from the
// shell's choice, the implementation's strings, the format flags of every row from Mesa's
// extension list, and render states and a clear that reach real GL.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <initializer_list>
#include <string>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"

namespace
{
// One listed name is enough: the search stops at the first extension found, and an empty list
// gives false.
bool Any(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (QueryGLExtension(name))
            return true;
    return false;
}

// The texture formats of the capability table, row by row.
bool ExpectedTextureFormat(int format, bool gles30)
{
    // The named cases are the exceptions and are matched first, so the number ranges under the
    // default only see what is left over.
    switch (format)
    {
    case kTexFormatARGB4444:
        return false;
    case kTexFormatARGB32:
    case kTexFormatBGR24:
    case kTexFormatAlpha16:
        return gles30;
    case kTexFormatDXT1:
        return Any({"GL_EXT_texture_compression_s3tc", "GL_EXT_texture_compression_dxt1"});
    case kTexFormatDXT3:
        return Any({"GL_EXT_texture_compression_s3tc", "GL_CHROMIUM_texture_compression_dxt3",
                    "GL_ANGLE_texture_compression_dxt3"});
    case kTexFormatDXT5:
        return Any({"GL_EXT_texture_compression_s3tc", "GL_CHROMIUM_texture_compression_dxt5",
                    "GL_ANGLE_texture_compression_dxt5"});
    case kTexFormatBGRA32:
        return Any({"GL_APPLE_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888",
                    "GL_IMG_texture_format_BGRA8888"});
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return Any({"GL_IMG_texture_compression_pvrtc"});
    case kTexFormatETC_RGB4:
        // ETC2 decoders also read ETC1 data and belong to OpenGL ES 3.0 itself, so only the OpenGL
        // ES 2 device has to ask for the extension.
        return gles30 || Any({"GL_OES_compressed_ETC1_RGB8_texture"});
    case kTexFormatATC_RGB4:
    case kTexFormatATC_RGBA8:
        return Any({"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc"});
    default:
        // Both range tests include their end points and rely on the enumerators between them being
        // consecutive. ASTC needs the OpenGL ES 3 device as well as the extension, so the OpenGL
        // ES 2 device expects false even when Mesa lists it.
        if (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8)
            return gles30;
        if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
            return gles30 && Any({"GL_KHR_texture_compression_astc_ldr"});
        // What remains is supported up to kTexFormatBGRA32; a higher number outside the two ranges
        // is expected to be unsupported.
        return format <= kTexFormatBGRA32;
    }
}

bool ExpectedGLES30RenderTextureFormat(int format)
{
    // The full float extension also covers the half-float rows: 2, 13 and 15 accept either
    // extension, while 9, 11, 12 and 14 need this one.
    bool floatTargets = Any({"GL_EXT_color_buffer_float"});
    switch (format)
    {
    case 2:
    case 13:
    case 15:
        return floatTargets || Any({"GL_EXT_color_buffer_half_float"});
    case 9:
    case 11:
    case 12:
    case 14:
        return floatTargets;
    case 10:
        return false;
    default:
        return true;
    }
}

// Whether Mesa renders into an 8x8 texture of the format beside a 16-bit depth buffer.
bool MesaRendersInto(GLenum format, GLenum type)
{
    // The answer comes from GL itself: attach a colour texture and a depth buffer, then ask
    // whether the framebuffer is complete. These are raw GL calls the device does not see, and
    // they leave framebuffer 0 bound.
    GLuint framebuffer = 0, depth = 0, texture = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // OpenGL ES 2 wants the internal format equal to the format, so the same unsized value is
    // passed twice. The null pointer allocates the storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, 8, 8, 0, format, type, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &texture);
    // A refused format raises a GL error and ends as an incomplete framebuffer, which is a valid
    // "no" here. The errors are drained so that a later glGetError does not report them.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return complete;
}

bool ExpectedGLES20RenderTextureFormat(int format)
{
    bool rg = Any({"GL_EXT_texture_rg"});
    // Creating a float texture and rendering into it are separate extensions on OpenGL ES 2, so
    // both are required, and likewise for half floats.
    bool floats = Any({"GL_OES_texture_float"}) && Any({"GL_EXT_color_buffer_float"});
    bool halfs = Any({"GL_OES_texture_half_float"}) && Any({"GL_EXT_color_buffer_half_float"});
    const GLenum half = 0x8D61;
    switch (format)
    {
    case 0:
    case 7:
    case 9:
        return true;
    case 1:
        return Any({"GL_OES_depth_texture", "GL_GOOGLE_depth_texture"});
    case 3:
        return Any({"GL_EXT_shadow_samplers"});
    case 4:
        return MesaRendersInto(GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    case 5:
        return MesaRendersInto(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    case 6:
        return MesaRendersInto(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    // The && chain runs the probe only when the extensions are present, so GL is not asked about a
    // type it has not announced.
    case 11:
        return floats && MesaRendersInto(GL_RGBA, GL_FLOAT);
    case 12:
        return floats && rg && MesaRendersInto(GL_RG, GL_FLOAT);
    case 14:
        return floats && rg && MesaRendersInto(GL_RED, GL_FLOAT);
    case 2:
        return halfs && MesaRendersInto(GL_RGBA, half);
    case 13:
        return halfs && rg && MesaRendersInto(GL_RG, half);
    case 15:
        return halfs && rg && MesaRendersInto(GL_RED, half);
    case 16:
        return rg;
    default:
        return false;
    }
}

class GLESOnMesa : public GLESOnMesaTest
{
protected:
    // As a fixture member it is constructed before SetUp makes the device, which is how the tests
    // can find messages logged during creation.
    ConsoleCapture m_Console;
};

// Each TEST_P of this suite runs once per choice, with GLES20 or GLES30 as the name's suffix.
INSTANTIATE_TEST_SUITE_P(BothChoices, GLESOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace

TEST_P(GLESOnMesa, TheShellsChoiceMakesTheDeviceOnMesasContext)
{
    GfxDevice& device = GetGfxDevice();
    EXPECT_EQ(device.GetRenderer(), IsGLES30() ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20);
    EXPECT_TRUE(m_Console.Contains(IsGLES30() ? "Creating OpenGL ES 3.0 graphics device\n"
                                              : "Creating OpenGLES2.0 graphics device\n"));
    std::string version = gGraphicsCaps.versionString;
    std::string driver = gGraphicsCaps.driverVersionString;
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // test. Both choices expect a version 3 string, because the context may be newer than the
    // device made on it.
    EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    EXPECT_EQ(driver.rfind("Mesa ", 0), 0u) << driver;
    // The driver string must be the tail of the version string, from "Mesa " to the end.
    EXPECT_EQ(version.substr(version.size() - driver.size()), driver);
    EXPECT_TRUE(m_Console.Contains(std::string("Version:  ") + version + "\n"));
    EXPECT_GT(gGraphicsCaps.maxTextureSize, 0);
    EXPECT_GE(gGraphicsCaps.maxTexUnits, 1);
    if (IsGLES30())
    {
        // OpenGL ES 3.0 guarantees at least 16 attributes, so a value of 11 or less shows the
        // device's own limit rather than the driver's number.
        EXPECT_LE(gGraphicsCaps.maxVertexAttribs, 11);
    }
    // Mesa's own extensions switch on what they name.
    EXPECT_EQ(gGraphicsCaps.hasAnisoFilter, QueryGLExtension("GL_EXT_texture_filter_anisotropic"));
    // Minimum and maximum blending is part of OpenGL ES 3.0, so the extension matters to the
    // OpenGL ES 2 device alone.
    EXPECT_EQ(gGraphicsCaps.hasBlendMinMax, IsGLES30() || QueryGLExtension("GL_EXT_blend_minmax"));
    EXPECT_TRUE(IsGfxDevicePresent());
}

TEST_P(GLESOnMesa, FormatFlagsFollowTheCapabilityTableRowByRow)
{
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all the
    // wrong rows by number.
    for (int format = 0; format < kTexFormatTotalCount; ++format)
        EXPECT_EQ(gGraphicsCaps.supportsTextureFormat[format], ExpectedTextureFormat(format, IsGLES30()))
            << "texture format " << format;
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        EXPECT_EQ(gGraphicsCaps.supportsRenderTextureFormat[format],
                  IsGLES30() ? ExpectedGLES30RenderTextureFormat(format) : ExpectedGLES20RenderTextureFormat(format))
            << "render-texture format " << format;
}

TEST_P(GLESOnMesa, StatesAndAClearReachGL)
{
    // The format probes of creation may have left errors behind.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GfxDevice& device = GetGfxDevice();
    GfxBlendState blend;
    // The numbers are the device's own codes. The queries below show what they become: 5 is
    // GL_SRC_ALPHA, 10 GL_ONE_MINUS_SRC_ALPHA, depth function 4 GL_LEQUAL and cull mode 1
    // GL_FRONT.
    blend.srcBlend = blend.srcBlendAlpha = 5;
    blend.dstBlend = blend.dstBlendAlpha = 10;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    GfxDepthState depth;
    depth.depthFunc = 4;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterState raster;
    raster.cullMode = 1;
    raster.depthBias = 2.0f;
    device.SetRasterState(device.CreateRasterState(raster));
    // From here the values are read back from GL, not from the device's cache, so a setter that
    // only updated its cache would fail.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_FRONT);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLfloat units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(units, 2.0f);

    // A frame on the headless surface: the clear reaches its pixels; presenting counts.
    long presented = apple::GetPresentedFrameCount();
    device.BeginFrame();
    device.SetViewport(0, 0, 16, 16);
    device.Clear(kGfxClearAll, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 0);
    // A scissored clear changes its rectangle alone.
    device.SetScissorRect(4, 2, 6, 3);
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    device.DisableScissor();
    // Read before EndFrame and PresentFrame, since a back buffer's contents need not survive
    // presenting. A row is 16 * 4 = 64 bytes, so the default pack alignment of 4 adds no padding.
    uint8_t pixels[16 * 16 * 4] = {};
    glReadPixels(0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    device.EndFrame();
    device.PresentFrame(nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Rows follow GL's order from the bottom, the same origin the scissor uses, so no flip
            // is needed. Pixel (4, 2) starts at byte (2 * 16 + 4) * 4 = 144. The rectangle covers
            // x 4 to 9 and y 2 to 4.
            const uint8_t* pixel = pixels + (y * 16 + x) * 4;
            bool inside = x >= 4 && x < 10 && y >= 2 && y < 5;
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            EXPECT_EQ(pixel[0], inside ? 0 : 255);
            // 0.5 * 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
            EXPECT_NEAR(pixel[1], inside ? 0 : 128, 1);
            EXPECT_EQ(pixel[2], inside ? 255 : 0);
            EXPECT_EQ(pixel[3], 255);
        }
    EXPECT_EQ(apple::GetPresentedFrameCount(), presented + 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}
