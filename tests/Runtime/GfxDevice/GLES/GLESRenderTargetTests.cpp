// Render surfaces and targets of the OpenGL ES devices on the recorder: the OpenGL ES 2
// device's lazy switching, discard and clear marks, release, cube faces, APPLE's multisample
// paths of grabs and read-backs and the formats read-backs serve; the OpenGL ES 3 device's
// invalidation, multisampled renderbuffers and their resolve, refusals and the back buffer's
// stand-ins; and what both report of incomplete framebuffers.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/GLES/GLESDeviceFixture.h"

namespace
{
typedef std::vector<std::string> Calls;

const ColorRGBAf kBlack(0, 0, 0, 1);

// Compares whole calls, so the expected text has to spell every argument as the recorder writes
// it.
bool Contains(const Calls& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string Name(GLuint name)
{
    return std::to_string(name);
}

// The GL name behind a texture identifier, or 0 when the identifier has no GL texture, as after
// its surface is destroyed.
GLuint TextureName(TextureID texture)
{
    return (GLuint)QueryTextureIdMapEntry(texture);
}
} // namespace

// Drives either device against a recorder that keeps each GL call as text and answers queries from
// a profile. Tests usually set up their surfaces, clear the recorder, take one step and compare
// the calls that step made. The helpers hide the arguments that do not vary.
class GLESRenderTargets : public GLESDeviceTest
{
protected:
    // The profile has to be in place before the device is made, since it decides which caps the
    // device finds. Clearing the recorder afterwards keeps the calls of the device's creation out
    // of the test's counts. Tests that go through several kinds or profiles call this once for
    // each.
    GfxDeviceGLES& Make(GfxRendererKind kind, GLESProfile profile)
    {
        m_Recorder.SetProfile(std::move(profile));
        GfxDeviceGLES& device = MakeDevice(kind);
        m_Recorder.Clear();
        return device;
    }
    // Adds to a profile what the OpenGL ES 2 device needs to multisample and discard: the
    // extension names, the entry points behind them and a limit of 4 samples, the count these
    // tests ask for.
    static GLESProfile AppleMultisample(GLESProfile profile)
    {
        profile = With(profile, "GL_APPLE_framebuffer_multisample GL_EXT_discard_framebuffer",
                       {"glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE",
                        "glDiscardFramebufferEXT"});
        profile.integers[GL_MAX_SAMPLES_APPLE] = 4;
        return profile;
    }
    // With texture false the surface gets no texture identifier, as the tests want for most
    // multisampled surfaces. Format 0 shows up as GL_RGBA8 in the recorded storage calls.
    RenderSurfaceBase* Color(GfxDeviceGLES& device, int width, int height, int samples = 1, bool texture = true,
                             TextureDimension dimension = kTexDim2D, RenderTextureFormat format = 0)
    {
        return device.CreateRenderColorSurface(texture ? device.CreateTextureID() : 0, width, height, samples,
                                               dimension, format, 0, 1);
    }
    // Has no texture identifier. The discard and clear tests rely on a surface made here carrying
    // stencil as well as depth.
    RenderSurfaceBase* Depth(GfxDeviceGLES& device, int width, int height, int samples = 1)
    {
        return device.CreateRenderDepthSurface(0, width, height, samples, kTexDim2D, 2, 0);
    }
    // SetRenderTargets alone leaves the switch pending on the OpenGL ES 2 device. A clear that
    // asks for no buffer makes the bind happen, and still clears what an earlier discard marked.
    void Bind(GfxDeviceGLES& device, RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        device.SetRenderTargets(1, &color, depth, 0, kCubeFaceUnknown);
        device.Clear(0, kBlack, 1.0f, 0);
    }
    int Changes(GfxDeviceGLES& device) { return device.GetFrameStats().GetCounters().renderTargetChanges; }
};

// ---- OpenGL ES 2 -----------------------------------------------------------------------------

TEST_F(GLESRenderTargets, GLES20SwitchesLazilyAndTheSameTargetsAgainChangeNothing)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    RenderSurfaceBase* color = Color(device, 64, 32);
    RenderSurfaceBase* depth = Depth(device, 64, 32);
    device.SetRenderTargets(1, &color, depth, 0, kCubeFaceUnknown);
    // Read after the first switch, so the second one can be shown to add nothing.
    const int changes = Changes(device);
    m_Recorder.Clear();
    device.SetRenderTargets(1, &color, depth, 0, kCubeFaceUnknown);
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
    EXPECT_EQ(Changes(device), changes);

    // Viewport and scissor set while the switch is pending wait for the bind, which a draw
    // makes as a clear does.
    device.SetViewport(1, 2, 30, 20);
    device.SetScissorRect(3, 4, 5, 6);
    // Whether the scissor test is on belongs to the context and can be set at once; the two
    // rectangles have to wait, so no glViewport or glScissor appears yet.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glEnable(GL_SCISSOR_TEST)"}));
    device.Clear(kGfxClearColor, kBlack, 1.0f, 0);
    // The framebuffer made for the set is bound with the saved rectangles, then cleared.
    const std::string made = m_Recorder.CallsTo("glGenFramebuffers").at(0);
    // Takes the name out of the recorded text: "glGenFramebuffers(1, [7])" gives "7".
    const std::string framebuffer = made.substr(made.find('[') + 1, made.find(']') - made.find('[') - 1);
    Calls calls = m_Recorder.StateCalls();
    auto position = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call); };
    auto bind = position("glBindFramebuffer(GL_FRAMEBUFFER, " + framebuffer + ")");
    auto viewport = position("glViewport(1, 2, 30, 20)");
    auto scissor = position("glScissor(3, 4, 5, 6)");
    auto clear = position("glClear(GL_COLOR_BUFFER_BIT)");
    // Each call must be found before the order is compared. A missing glClear would give end(),
    // which lies behind the scissor call and would pass the last check.
    ASSERT_TRUE(bind != calls.end() && viewport != calls.end() && scissor != calls.end() && clear != calls.end())
        << m_Recorder.Text();
    EXPECT_LT(bind, viewport);
    EXPECT_LT(viewport, scissor);
    EXPECT_LT(scissor, clear);

    // Bound: the rectangles reach GL at once, and a second clear binds nothing.
    m_Recorder.Clear();
    device.SetViewport(0, 0, 64, 32);
    device.Clear(kGfxClearColor, kBlack, 1.0f, 0);
    EXPECT_EQ(m_Recorder.Count("glViewport"), 1);
    EXPECT_EQ(m_Recorder.Count("glBindFramebuffer"), 0);

    // A draw binds a pending target too.
    RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    // Pending again: the rectangle is kept and no bind is made. The recorder has not been cleared
    // since the block above, so the counts here cover that one too.
    device.SetViewport(4, 4, 8, 8);
    EXPECT_EQ(m_Recorder.Count("glBindFramebuffer"), 0);
    // The part of a draw that settles state, enough to show the bind without drawing anything. The
    // kept viewport follows the bind.
    device.PrepareDrawState(false);
    EXPECT_EQ(m_Recorder.CallsTo("glBindFramebuffer"), (Calls{"glBindFramebuffer(GL_FRAMEBUFFER, 0)"}));
    EXPECT_EQ(m_Recorder.CallsTo("glViewport").back(), "glViewport(4, 4, 8, 8)");
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
}

TEST_F(GLESRenderTargets, GLES20DestroyingTheActiveTargetSwitchesToTheBackBufferAtOnce)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    RenderSurfaceBase* color = Color(device, 16, 16);
    RenderSurfaceBase* depth = Depth(device, 16, 16);
    Bind(device, color, depth);
    // Starts after the setup, so the counts below hold only what the destructions log.
    LogRecorder log;
    m_Recorder.Clear();
    device.DestroyRenderSurface(color);
    // DestroyRenderSurface takes the pointer by reference and sets it to null.
    EXPECT_EQ(color, nullptr);
    ASSERT_EQ(log.CountContaining("RenderTexture warning: Destroying active render texture. Switching to main context."),
              1)
        << log.Texts();
    EXPECT_EQ(log.GetMessages().front().mode, kLogModeWarning);
    // Colour and depth go back together, although only the colour surface was destroyed; a depth
    // surface left active would be paired with the back buffer's colour.
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), device.GetBackBufferColorSurface());
    EXPECT_EQ(device.GetActiveRenderDepthSurface(), device.GetBackBufferDepthSurface());
    // The framebuffer object built around the surface goes with it. The bind of framebuffer 0 is
    // made at once, unlike the pending switch of SetRenderTargets.
    EXPECT_EQ(m_Recorder.CallsTo("glDeleteFramebuffers").size(), 1u);
    EXPECT_EQ(m_Recorder.CallsTo("glBindFramebuffer").back(), "glBindFramebuffer(GL_FRAMEBUFFER, 0)");
    // Bound already: a clear binds nothing more.
    m_Recorder.Clear();
    device.Clear(kGfxClearColor, kBlack, 1.0f, 0);
    EXPECT_EQ(m_Recorder.Count("glBindFramebuffer"), 0);
    // The depth surface is not active any more: destroying it warns no more.
    device.DestroyRenderSurface(depth);
    EXPECT_EQ(log.Count(), 1u);
    // Back-buffer surfaces are never destroyed.
    RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    device.DestroyRenderSurface(back);
    EXPECT_EQ(back, device.GetBackBufferColorSurface());
}

TEST_F(GLESRenderTargets, CubeFaceMinusOneAttachesPlusXAndFacesPastFiveAttachMinusZ)
{
    struct Case
    {
        int face;
        const char* target;
    };
    // Face 2 is used as it stands, while -1 is raised to face 0 and 7 lowered to face 5, the two
    // ends of GL's order +X, -X, +Y, -Y, +Z, -Z.
    const Case kCases[] = {{-1, "GL_TEXTURE_CUBE_MAP_POSITIVE_X"},
                           {2, "GL_TEXTURE_CUBE_MAP_POSITIVE_Y"},
                           {7, "GL_TEXTURE_CUBE_MAP_NEGATIVE_Z"}};
    for (GfxRendererKind kind : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES30})
    {
        GfxDeviceGLES& device =
            Make(kind, kind == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30());
        RenderSurfaceBase* cube = Color(device, 32, 32, 1, true, kTexDimCube);
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(m_Recorder.Count("glTexImage2D"), 6) << "six faces allocated";
        for (const Case& test : kCases)
        {
            m_Recorder.Clear();
            device.SetRenderTargets(1, &cube, nullptr, 0, (CubemapFace)test.face);
            // The OpenGL ES 2 device attaches nothing until this forces the bind; the OpenGL ES 3
            // device has switched already.
            device.Clear(0, kBlack, 1.0f, 0);
            EXPECT_EQ(m_Recorder.CallsTo("glFramebufferTexture2D").at(0),
                      std::string("glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, ") + test.target +
                          ", " + Name(TextureName(cube->textureID)) + ", 0)")
                << "face " << test.face << (kind == kGfxRendererOpenGLES20 ? " GLES20" : " GLES30");
        }
        // The cube is still the active target here, so each device also switches to its back
        // buffer.
        device.DestroyRenderSurface(cube);
    }
}

TEST_F(GLESRenderTargets, GLES20GrabsOfAMultisampledTargetResolveWholeOrThroughACopy)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, AppleMultisample(GLESProfile::GLES20()));
    ASSERT_TRUE(gGraphicsCaps.hasAppleMultisample);
    // Four samples and no texture: the storage is a renderbuffer, as the recorded call shows.
    RenderSurfaceBase* multisampled = Color(device, 64, 32, 4, false);
    EXPECT_EQ(m_Recorder.CallsTo("glRenderbufferStorageMultisample").at(0),
              "glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, 64, 32)");
    RenderSurfaceBase* destination = Color(device, 64, 32);
    Bind(device, multisampled, nullptr);

    m_Recorder.Clear();
    // The rectangle is the whole 64 by 32 of both surfaces, so the resolve can write straight into
    // the destination.
    device.GrabIntoRenderTexture(destination, nullptr, 0, 0, 64, 32);
    EXPECT_EQ(m_Recorder.Count("glResolveMultisampleFramebufferAPPLE"), 1);
    EXPECT_EQ(m_Recorder.Count("glCopyTexSubImage2D"), 0) << "the resolve is the grab";
    EXPECT_EQ(m_Recorder.Count("glGenTextures"), 0);

    m_Recorder.Clear();
    // APPLE's resolve takes no rectangle, so a part needs two steps: the whole surface is resolved
    // into a temporary texture, then 16 by 8 pixels at (8, 4) are copied from there to the
    // destination's origin.
    device.GrabIntoRenderTexture(destination, nullptr, 8, 4, 16, 8);
    ASSERT_EQ(m_Recorder.CallsTo("glGenTextures").size(), 1u) << "a resolved copy";
    EXPECT_EQ(m_Recorder.Count("glResolveMultisampleFramebufferAPPLE"), 1);
    EXPECT_EQ(m_Recorder.CallsTo("glCopyTexSubImage2D"),
              (Calls{"glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 8, 4, 16, 8)"}));
    // The copy is destroyed afterwards: its texture and its framebuffer.
    EXPECT_EQ(m_Recorder.Count("glDeleteTextures"), 1);
    EXPECT_EQ(m_Recorder.Count("glDeleteFramebuffers"), 1);
    // The grab left the multisampled target bound.
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), multisampled);

    // A read-back of it goes through a copy as well.
    m_Recorder.Clear();
    ImageBuffer image(8, 8, kTexFormatRGBA32);
    // glReadPixels cannot read a multisampled framebuffer, which is why even a small read-back
    // costs a resolve and a temporary texture.
    EXPECT_TRUE(device.ReadbackImage(image, 0, 0, 8, 8, 0, 0));
    EXPECT_EQ(m_Recorder.Count("glResolveMultisampleFramebufferAPPLE"), 1);
    EXPECT_EQ(m_Recorder.Count("glDeleteTextures"), 1);
    device.DestroyRenderSurface(multisampled);
    device.DestroyRenderSurface(destination);
}

TEST_F(GLESRenderTargets, GLES20DiscardMarksOnlyTheActiveSurfacesAndIsSpentWhenTheTargetIsLeft)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, AppleMultisample(GLESProfile::GLES20()));
    ASSERT_TRUE(gGraphicsCaps.hasDiscardFramebuffer);
    RenderSurfaceBase* colorA = Color(device, 16, 16);
    RenderSurfaceBase* depthA = Depth(device, 16, 16);
    RenderSurfaceBase* colorB = Color(device, 16, 16);
    Bind(device, colorA, depthA);

    // B is not active: nothing is marked.
    device.DiscardContents(colorB);
    m_Recorder.Clear();
    Bind(device, colorB, nullptr);
    Bind(device, colorA, depthA);
    EXPECT_EQ(m_Recorder.Count("glDiscardFramebufferEXT"), 0) << m_Recorder.Text();

    // A's surfaces are: leaving A discards them, binding A again clears them.
    device.DiscardContents(colorA);
    device.DiscardContents(depthA);
    m_Recorder.Clear();
    // Set without a clear: the discard has to go out while A's framebuffer is still bound, so it
    // may not wait for the pending bind of B.
    device.SetRenderTargets(1, &colorB, nullptr, 0, kCubeFaceUnknown);
    EXPECT_EQ(m_Recorder.CallsTo("glDiscardFramebufferEXT"),
              (Calls{"glDiscardFramebufferEXT(GL_FRAMEBUFFER, 3, [GL_COLOR_ATTACHMENT0 GL_DEPTH_ATTACHMENT "
                     "GL_STENCIL_ATTACHMENT])"}));
    m_Recorder.Clear();
    Bind(device, colorA, depthA);
    // Bind asks for no buffer, so these bits come from the marks alone. Discarded contents are
    // undefined, and the clear gives them a known value before anything is drawn.
    EXPECT_EQ(m_Recorder.CallsTo("glClear").at(0),
              "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT)");
    // Spent: leaving again discards nothing.
    m_Recorder.Clear();
    Bind(device, colorB, nullptr);
    EXPECT_EQ(m_Recorder.Count("glDiscardFramebufferEXT"), 0);

    // The back buffer on framebuffer 0 discards by the default framebuffer's names.
    RenderSurfaceBase* backColor = device.GetBackBufferColorSurface();
    RenderSurfaceBase* backDepth = device.GetBackBufferDepthSurface();
    Bind(device, backColor, backDepth);
    device.DiscardContents(backColor);
    m_Recorder.Clear();
    device.SetRenderTargets(1, &colorB, nullptr, 0, kCubeFaceUnknown);
    // The default framebuffer has no attachment points, so the extension names its buffers
    // GL_COLOR, GL_DEPTH and GL_STENCIL. Only the colour was discarded, hence one name.
    EXPECT_EQ(m_Recorder.CallsTo("glDiscardFramebufferEXT"), (Calls{"glDiscardFramebufferEXT(GL_FRAMEBUFFER, 1, [GL_COLOR])"}));
    // The loop variable is a copy, and only the copy is set to null. The three pointers must not
    // be used after this.
    for (RenderSurfaceBase* surface : {colorA, depthA, colorB})
        device.DestroyRenderSurface(surface);
}

TEST_F(GLESRenderTargets, GLES20BackBufferFormatComesFromItsColourBits)
{
    struct Case
    {
        GLint red, green, blue, alpha;
        RenderTextureFormat format;
    };
    // All four counts take part in the choice: 5/6/5/0 answers 4 and 5/5/5/1 answers 6. Missing
    // alpha alone makes no difference at eight bits, since 8/8/8/0 answers 0 just as 8/8/8/8 does.
    const Case kCases[] = {{8, 8, 8, 8, 0}, {5, 6, 5, 0, 4}, {4, 4, 4, 4, 5}, {5, 5, 5, 1, 6}, {8, 8, 8, 0, 0}};
    for (const Case& test : kCases)
    {
        GLESProfile profile = GLESProfile::GLES20();
        profile.integers[GL_RED_BITS] = test.red;
        profile.integers[GL_GREEN_BITS] = test.green;
        profile.integers[GL_BLUE_BITS] = test.blue;
        profile.integers[GL_ALPHA_BITS] = test.alpha;
        profile.integers[GL_DEPTH_BITS] = 16;
        GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, profile);
        // The first switch reads the default framebuffer.
        RenderSurfaceBase* color = Color(device, 8, 8);
        device.SetRenderTargets(1, &color, nullptr, 0, kCubeFaceUnknown);
        RenderSurfaceBase* backColor = device.GetBackBufferColorSurface();
        // Back to framebuffer 0, because the default format follows the active target and the
        // check is about the back buffer's.
        device.SetRenderTargets(1, &backColor, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
        EXPECT_EQ(device.GetDefaultRenderTextureFormat(), test.format)
            << test.red << "/" << test.green << "/" << test.blue << "/" << test.alpha;
        // The format is read through the OpenGL ES 2 device's own surface type; the cast holds
        // because Make was asked for that kind. It follows from the 16 depth bits set above.
        EXPECT_EQ(static_cast<RenderSurfaceGLES20*>(device.GetBackBufferDepthSurface())->format, 1);
        // With a render texture active its format is the default.
        device.SetRenderTargets(1, &color, nullptr, 0, kCubeFaceUnknown);
        EXPECT_EQ(device.GetDefaultRenderTextureFormat(), 0);
        device.DestroyRenderSurface(color);
    }
}

TEST_F(GLESRenderTargets, GLES20ReadbacksServeFiveImageFormatsInsideTheImage)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    // The implementation's read layout decides: an image in it is read straight, any other
    // through RGBA bytes converted into the image.
    struct Case
    {
        TextureFormat format;
        GLenum readFormat, readType;
        bool served;
        const char* read;
    };
    // Alpha8 appears twice: read straight when GL offers GL_ALPHA, and through RGBA when it does
    // not. ARGB32 goes through RGBA because its bytes are in another order. The last five formats
    // are refused whatever the layout.
    const Case kCases[] = {
        {kTexFormatRGBA32, GL_RGBA, GL_UNSIGNED_BYTE, true, "GL_RGBA, GL_UNSIGNED_BYTE"},
        {kTexFormatARGB32, GL_RGBA, GL_UNSIGNED_BYTE, true, "GL_RGBA, GL_UNSIGNED_BYTE"},
        {kTexFormatAlpha8, GL_ALPHA, GL_UNSIGNED_BYTE, true, "GL_ALPHA, GL_UNSIGNED_BYTE"},
        {kTexFormatAlpha8, GL_RGBA, GL_UNSIGNED_BYTE, true, "GL_RGBA, GL_UNSIGNED_BYTE"},
        {kTexFormatRGB24, GL_RGB, GL_UNSIGNED_BYTE, true, "GL_RGB, GL_UNSIGNED_BYTE"},
        {kTexFormatRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true, "GL_RGB, GL_UNSIGNED_SHORT_5_6_5"},
        {kTexFormatBGR24, GL_RGBA, GL_UNSIGNED_BYTE, false, ""},
        {kTexFormatARGBFloat, GL_RGBA, GL_UNSIGNED_BYTE, false, ""},
        {kTexFormatARGB4444, GL_RGBA, GL_UNSIGNED_BYTE, false, ""},
        {kTexFormatBGRA32, GL_RGBA, GL_UNSIGNED_BYTE, false, ""},
        {kTexFormatRGBA4444, GL_RGBA, GL_UNSIGNED_BYTE, false, ""},
    };
    for (const Case& test : kCases)
    {
        // Changed under a living device, so the device has to ask for the layout at each
        // read-back; an answer kept from the first one would fail the Alpha8 and RGB rows.
        m_Recorder.Profile().integers[GL_IMPLEMENTATION_COLOR_READ_FORMAT] = (GLint)test.readFormat;
        m_Recorder.Profile().integers[GL_IMPLEMENTATION_COLOR_READ_TYPE] = (GLint)test.readType;
        ImageBuffer image(8, 4, test.format);
        ASSERT_NE(image.pixels, nullptr);
        // Zeroed so that a byte the read-back misses shows up as 0 instead of 0x5A.
        memset(image.pixels, 0, (size_t)image.rowBytes * 4);
        m_Recorder.Clear();
        EXPECT_EQ(device.ReadbackImage(image, 2, 3, 8, 4, 0, 0), test.served) << "format " << test.format;
        if (!test.served)
        {
            // The refusal has to come before GL is asked for pixels.
            EXPECT_EQ(m_Recorder.Count("glReadPixels"), 0);
            continue;
        }
        EXPECT_EQ(m_Recorder.CallsTo("glReadPixels"),
                  (Calls{std::string("glReadPixels(2, 3, 8, 4, ") + test.read + ", data)"}))
            << "format " << test.format;
        // With GL's default pack alignment of 4, rows whose length is not a multiple of four bytes
        // would be padded. The comparison also fixes the number of calls at one.
        EXPECT_EQ(m_Recorder.CallsTo("glPixelStorei"), (Calls{"glPixelStorei(GL_PACK_ALIGNMENT, 1)"}));
        // Every byte came from GL, which wrote 0x5A into each (converted, 0x5A stays 0x5A).
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8 * image.BytesPerPixel(); ++x)
                ASSERT_EQ(image.RowPointer(y)[x], 0x5A) << "format " << test.format << " at " << x << ", " << y;
    }

    // A part of the image at a position: converted into place, the rest untouched.
    m_Recorder.Profile().integers[GL_IMPLEMENTATION_COLOR_READ_FORMAT] = GL_RGBA;
    ImageBuffer image(8, 8, kTexFormatRGBA32);
    memset(image.pixels, 0, (size_t)image.rowBytes * 8);
    // Four by two pixels at (3, 5) cover x 3 to 6 and y 5 to 6. The checks take the first byte of
    // the first pixel and the last byte of the last, (6, 6), then the neighbours to the left,
    // below and above, which must still be 0.
    EXPECT_TRUE(device.ReadbackImage(image, 0, 0, 4, 2, 3, 5));
    EXPECT_EQ(image.RowPointer(5)[3 * 4], 0x5A);
    EXPECT_EQ(image.RowPointer(6)[6 * 4 + 3], 0x5A);
    EXPECT_EQ(image.RowPointer(5)[2 * 4], 0);
    EXPECT_EQ(image.RowPointer(4)[3 * 4], 0);
    EXPECT_EQ(image.RowPointer(7)[3 * 4], 0);
    // A rectangle that leaves the image is refused before GL writes a byte.
    m_Recorder.Clear();
    // The image is 8 by 8. At x 1 the rectangle would end at 1 + 8 = 9; nine rows are one too
    // many; a negative position and an empty width are refused as well.
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 8, 8, 1, 0));
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 8, 9, 0, 0));
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 8, 8, 0, -1));
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 0, 8, 0, 0));
    EXPECT_EQ(m_Recorder.Count("glReadPixels"), 0);
}

TEST_F(GLESRenderTargets, GLES20ResolvesRefuseNonColourSurfacesAndSurfacesWithoutStorage)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, AppleMultisample(GLESProfile::GLES20()));
    RenderSurfaceBase* multisampled = Color(device, 16, 16, 4, false);
    RenderSurfaceBase* texture = Color(device, 16, 16);
    RenderSurfaceBase* depth = Depth(device, 16, 16);
    LogRecorder log;
    // Depth is tried once as the source and once as the destination, which accounts for the count
    // of 2.
    device.ResolveColorSurface(depth, texture);
    device.ResolveColorSurface(multisampled, depth);
    EXPECT_EQ(log.CountContaining("RenderTexture: Resolving non-color surfaces."), 2) << log.Texts();
    log.Clear();
    // Both are colour surfaces, so the first refusal does not apply. The destination here was made
    // without a texture, and that brings the other message.
    device.ResolveColorSurface(texture, multisampled);
    EXPECT_EQ(log.CountContaining("RenderTexture: Resolving NULL buffers."), 1) << log.Texts();
    EXPECT_EQ(m_Recorder.Count("glResolveMultisampleFramebufferAPPLE"), 0);

    // A resolve of the bound multisampled surface discards its colour on the read side.
    Bind(device, multisampled, depth);
    m_Recorder.Clear();
    device.ResolveColorSurface(multisampled, texture);
    EXPECT_EQ(m_Recorder.Count("glResolveMultisampleFramebufferAPPLE"), 1);
    // The resolve reads from GL_READ_FRAMEBUFFER, so the discard names that target. Only the
    // colour is listed; the depth surface bound beside it is left alone.
    EXPECT_EQ(m_Recorder.CallsTo("glDiscardFramebufferEXT"),
              (Calls{"glDiscardFramebufferEXT(GL_READ_FRAMEBUFFER, 1, [GL_COLOR_ATTACHMENT0])"}));
    for (RenderSurfaceBase* surface : {multisampled, texture, depth})
        device.DestroyRenderSurface(surface);
}

TEST_F(GLESRenderTargets, GLES20DepthSurfacesWithATextureAreDepthTextures)
{
    // Packed depth and stencil together with depth textures is what sets the cap checked below;
    // the surface then holds both parts in one texture.
    GfxDeviceGLES& device =
        Make(kGfxRendererOpenGLES20,
             With(GLESProfile::GLES20(), "GL_OES_packed_depth_stencil GL_OES_depth_texture"));
    ASSERT_TRUE(gGraphicsCaps.hasStencilInDepthTexture);
    const TextureID identifier = device.CreateTextureID();
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(identifier, 16, 16, 1, kTexDim2D, 2, 0);
    // Read after the surface is made, because the identifier gets its GL texture from the surface.
    const GLuint name = TextureName(identifier);
    ASSERT_NE(name, 0u) << "the depth surface made its texture";
    EXPECT_TRUE(Contains(m_Recorder.Calls(), "glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL, 16, 16, 0, "
                                             "GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, null)"))
        << m_Recorder.Text();
    RenderSurfaceBase* color = Color(device, 16, 16);
    m_Recorder.Clear();
    Bind(device, color, depth);
    // OpenGL ES 2 has no combined depth and stencil attachment point, so the same texture is
    // attached twice, here and below. Without the second attachment the framebuffer would have no
    // stencil.
    EXPECT_TRUE(Contains(m_Recorder.Calls(), "glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, "
                                             "GL_TEXTURE_2D, " + Name(name) + ", 0)"));
    EXPECT_TRUE(Contains(m_Recorder.Calls(), "glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, "
                                             "GL_TEXTURE_2D, " + Name(name) + ", 0)"));
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
    // Destroying the surface released its texture too, and the identifier leads to nothing any
    // more.
    EXPECT_EQ(TextureName(identifier), 0u);
}

// ---- Both --------------------------------------------------------------------------------------

TEST_F(GLESRenderTargets, IncompleteFramebuffersAreReportedByStatusAndUsedAllTheSame)
{
    struct Case
    {
        GLenum status;
        const char* name;
    };
    // The last value matches none of the statuses above and reaches the fallback text.
    const Case kCases[] = {{GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "INCOMPLETE_ATTACHMENT"},
                           {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "INCOMPLETE_MISSING_ATTACHMENT"},
                           {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS, "INCOMPLETE_DIMENSIONS"},
                           {GL_FRAMEBUFFER_UNSUPPORTED, "UNSUPPORTED"},
                           {0x1234, "unknown error"}};
    LogRecorder log;
    for (GfxRendererKind kind : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES30})
        for (const Case& test : kCases)
        {
            GfxDeviceGLES& device =
                Make(kind, kind == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30());
            // Set after Make, so that the device itself is made under a working profile and the
            // bad status meets the target built below.
            m_Recorder.Profile().framebufferStatus = test.status;
            RenderSurfaceBase* color = Color(device, 8, 8);
            log.Clear();
            m_Recorder.Clear();
            Bind(device, color, nullptr);
            // Exactly one message for a bind, carrying the name that belongs to the status.
            EXPECT_EQ(log.CountContaining(std::string("Framebuffer is not complete: ") + test.name), 1)
                << log.Texts();
            // The last one made: OpenGL ES 2 makes its two spare names first.
            const GLuint framebuffer = (GLuint)std::stoul(
                m_Recorder.CallsTo("glGenFramebuffers").back().substr(std::string("glGenFramebuffers(1, [").size()));
            // The report does not stop the switch: the framebuffer is bound although GL calls it
            // incomplete.
            EXPECT_TRUE(Contains(m_Recorder.Calls(), "glBindFramebuffer(GL_FRAMEBUFFER, " + Name(framebuffer) + ")"))
                << "used all the same";
            device.DestroyRenderSurface(color);
        }
}

// ---- OpenGL ES 3 -----------------------------------------------------------------------------

TEST_F(GLESRenderTargets, GLES30DiscardedSurfacesAreInvalidatedNowOrOnceAtTheirNextBind)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    RenderSurfaceBase* colorA = Color(device, 16, 16);
    RenderSurfaceBase* depthA = Depth(device, 16, 16);
    RenderSurfaceBase* colorB = Color(device, 16, 16);
    // Makes B the current target, so that the discards of A's surfaces below find them unbound.
    device.SetRenderTargets(1, &colorB, nullptr, 0, kCubeFaceUnknown);
    m_Recorder.Clear();
    device.DiscardContents(colorA);
    device.DiscardContents(depthA);
    EXPECT_EQ(m_Recorder.Count("glInvalidateFramebuffer"), 0) << "not bound: marked";
    device.SetRenderTargets(1, &colorA, depthA, 0, kCubeFaceUnknown);
    // Both marks go out in a single call at the bind, with no clear needed to trigger it. The
    // depth surface contributes two names, one for depth and one for stencil.
    EXPECT_EQ(m_Recorder.CallsTo("glInvalidateFramebuffer"),
              (Calls{"glInvalidateFramebuffer(GL_FRAMEBUFFER, 3, [GL_COLOR_ATTACHMENT0 GL_DEPTH_ATTACHMENT "
                     "GL_STENCIL_ATTACHMENT])"}));
    m_Recorder.Clear();
    // Leaves A and returns to it. A mark that survived its first use would invalidate contents
    // drawn since then.
    device.SetRenderTargets(1, &colorB, nullptr, 0, kCubeFaceUnknown);
    device.SetRenderTargets(1, &colorA, depthA, 0, kCubeFaceUnknown);
    EXPECT_EQ(m_Recorder.Count("glInvalidateFramebuffer"), 0) << "once";
    // Bound: at once, by its attachment.
    device.DiscardContents(depthA);
    // A discard of the bound depth surface uses the one combined attachment name, where the path
    // at the next bind lists depth and stencil apart. Both spellings are compared as text.
    EXPECT_EQ(m_Recorder.CallsTo("glInvalidateFramebuffer"),
              (Calls{"glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, [GL_DEPTH_STENCIL_ATTACHMENT])"}));
    for (RenderSurfaceBase* surface : {colorA, depthA, colorB})
        device.DestroyRenderSurface(surface);
}

TEST_F(GLESRenderTargets, GLES30MultisampledColourIsARenderbufferWhoseTextureTheResolveFills)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    const TextureID identifier = device.CreateTextureID();
    // Given a texture identifier and four samples, the device makes a renderbuffer and leaves the
    // texture without storage. The surface made next with the same identifier and one sample gives
    // the texture its storage, and the resolve fills it.
    RenderSurfaceBase* multisampled =
        device.CreateRenderColorSurface(identifier, 64, 32, 4, kTexDim2D, 0, 0, 1);
    EXPECT_EQ(m_Recorder.CallsTo("glRenderbufferStorageMultisample"),
              (Calls{"glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, 64, 32)"}));
    EXPECT_EQ(m_Recorder.Count("glTexImage2D"), 0) << "the texture holds nothing yet";
    EXPECT_EQ(multisampled->samples, 4);
    RenderSurfaceBase* resolved = device.CreateRenderColorSurface(identifier, 64, 32, 1, kTexDim2D, 0, 0, 1);
    EXPECT_EQ(m_Recorder.Count("glTexImage2D"), 1);

    RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &multisampled, nullptr, 0, kCubeFaceUnknown);
    // Smaller than the surface on purpose: left on, it would cut the blit down to 8 by 8 pixels.
    device.SetScissorRect(0, 0, 8, 8);
    m_Recorder.Clear();
    device.ResolveColorSurface(multisampled, resolved);
    EXPECT_EQ(m_Recorder.CallsTo("glBlitFramebuffer"),
              (Calls{"glBlitFramebuffer(0, 0, 64, 32, 0, 0, 64, 32, GL_COLOR_BUFFER_BIT, GL_NEAREST)"}));
    // GL clips blits to the scissor: it is off around the blit and on again after.
    const Calls states = m_Recorder.StateCalls();
    auto off = std::find(states.begin(), states.end(), "glDisable(GL_SCISSOR_TEST)");
    // rfind from position 0 matches a prefix, so the blit is found whatever its arguments are.
    auto blit = std::find_if(states.begin(), states.end(),
                             [](const std::string& call) { return call.rfind("glBlitFramebuffer", 0) == 0; });
    auto on = std::find(states.begin(), states.end(), "glEnable(GL_SCISSOR_TEST)");
    // Requiring the last call to be found as well makes the chain complete: each position lies
    // before a real entry, so none of the three can be missing.
    EXPECT_TRUE(off < blit && blit < on && on != states.end()) << m_Recorder.Text();
    device.DisableScissor();
    // The blit needs framebuffers of its own for reading and drawing. Without this last bind,
    // later draws would land in the one the resolve left behind.
    EXPECT_EQ(m_Recorder.CallsTo("glBindFramebuffer").back(),
              "glBindFramebuffer(GL_FRAMEBUFFER, " +
                  Name(static_cast<GfxDeviceGLES30&>(device).GetCurrentFramebuffer()->name) + ")")
        << "the current framebuffer bound again";

    // A grab into a multisampled surface is refused.
    LogRecorder log;
    m_Recorder.Clear();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    // The back buffer is the source here, so the refusal comes from the destination's samples, and
    // it comes before GL is asked to copy.
    device.GrabIntoRenderTexture(multisampled, nullptr, 0, 0, 16, 16);
    EXPECT_EQ(log.CountContaining("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported"), 1);
    EXPECT_EQ(m_Recorder.Count("glBlitFramebuffer") + m_Recorder.Count("glCopyTexSubImage2D"), 0);
    device.DestroyRenderSurface(multisampled);
    device.DestroyRenderSurface(resolved);
}

TEST_F(GLESRenderTargets, GLES30BackBufferSurfacesWhileTheBackBufferIsCurrentChangeNothing)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    RenderSurfaceBase* backDepth = device.GetBackBufferDepthSurface();
    ASSERT_NE(back, nullptr);
    // Unlike the OpenGL ES 2 device, which answers its back-buffer surface, this one answers null.
    // Code that compares active surfaces has to allow for both.
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), nullptr) << "null while the back buffer is current";
    device.SetRenderTargets(1, &back, backDepth, 0, kCubeFaceUnknown);
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
    EXPECT_EQ(Changes(device), 0);

    RenderSurfaceBase* color = Color(device, 8, 8);
    device.SetRenderTargets(1, &color, nullptr, 0, kCubeFaceUnknown);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), color);
    m_Recorder.Clear();
    device.SetRenderTargets(1, &back, backDepth, 0, kCubeFaceUnknown);
    // The switch is made at once, without waiting for a clear or a draw. The default framebuffer
    // takes GL_BACK as its draw buffer, where framebuffer objects take colour attachments.
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glBindFramebuffer(GL_FRAMEBUFFER, 0)", "glDrawBuffers(1, [GL_BACK])"}));
    // One change to the colour surface and one back. The first set, which named the back buffer
    // while it was current, was not counted.
    EXPECT_EQ(Changes(device), 2);
    device.DestroyRenderSurface(color);
}

TEST_F(GLESRenderTargets, GLES30ScreenshotsReadColourFormatsGLReadsAsBytes)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    RenderSurfaceBase* half = Color(device, 8, 8, 1, true, kTexDim2D, 2);
    RenderSurfaceBase* bytes = Color(device, 8, 8);
    RenderSurfaceBase* multisampled = Color(device, 8, 8, 4, false);
    // Four by four pixels of four bytes, 64 in all, so index 63 below is the last byte a full read
    // writes.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);

    device.SetRenderTargets(1, &half, nullptr, 0, kCubeFaceUnknown);
    LogRecorder log;
    m_Recorder.Clear();
    // The surface of format 2 cannot be read as bytes, so the capture answers false with a message
    // and reads nothing.
    EXPECT_FALSE(device.CaptureScreenshot(0, 0, 4, 4, pixels.data()));
    EXPECT_EQ(log.CountContaining("Active FBO is not compatible with screenshots"), 1);
    EXPECT_EQ(m_Recorder.Count("glReadPixels"), 0);

    device.SetRenderTargets(1, &bytes, nullptr, 0, kCubeFaceUnknown);
    m_Recorder.Clear();
    EXPECT_TRUE(device.CaptureScreenshot(1, 2, 4, 4, pixels.data()));
    EXPECT_EQ(m_Recorder.CallsTo("glReadPixels"), (Calls{"glReadPixels(1, 2, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, data)"}));
    EXPECT_EQ(m_Recorder.Count("glBlitFramebuffer"), 0);
    EXPECT_EQ(pixels[63], 0x5A);

    // A multisampled surface is read through a one-sample scratch of its format.
    device.SetRenderTargets(1, &multisampled, nullptr, 0, kCubeFaceUnknown);
    m_Recorder.Clear();
    EXPECT_TRUE(device.CaptureScreenshot(1, 2, 4, 4, pixels.data()));
    // The scratch has the full 8 by 8 size of the surface, although only 4 by 4 pixels are wanted.
    EXPECT_EQ(m_Recorder.CallsTo("glRenderbufferStorage"),
              (Calls{"glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8)"}));
    // GL wants equal source and destination rectangles when it blits from a multisampled
    // framebuffer. The blit runs from the origin to the far corner of the request, 1 + 4 = 5 and 2
    // + 4 = 6, so the pixels keep their place and can be read at (1, 2).
    EXPECT_EQ(m_Recorder.CallsTo("glBlitFramebuffer"),
              (Calls{"glBlitFramebuffer(0, 0, 5, 6, 0, 0, 5, 6, GL_COLOR_BUFFER_BIT, GL_NEAREST)"}));
    EXPECT_EQ(m_Recorder.Count("glReadPixels"), 1);

    // Read-backs go through screenshots, inside the image only.
    device.SetRenderTargets(1, &bytes, nullptr, 0, kCubeFaceUnknown);
    ImageBuffer image(8, 8, kTexFormatRGB24);
    memset(image.pixels, 0, (size_t)image.rowBytes * 8);
    m_Recorder.Clear();
    EXPECT_TRUE(device.ReadbackImage(image, 0, 0, 4, 4, 2, 3));
    // RGB24 has three bytes a pixel, so x 2 starts at byte 6. The pixel to its left lies outside
    // the rectangle and keeps its 0.
    EXPECT_EQ(image.RowPointer(3)[2 * 3], 0x5A);
    EXPECT_EQ(image.RowPointer(3)[1 * 3], 0);
    // 5 + 4 = 9 passes the width of 8, and the next call starts below row 0. The count after them
    // stays at the one read of the call that succeeded.
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 4, 4, 5, 0));
    EXPECT_FALSE(device.ReadbackImage(image, 0, 0, 4, 4, 0, -1));
    EXPECT_EQ(m_Recorder.Count("glReadPixels"), 1);
    for (RenderSurfaceBase* surface : {half, bytes, multisampled})
        device.DestroyRenderSurface(surface);
}

TEST_F(GLESRenderTargets, AfterALostContextFramebuffersAreForgottenWithoutAGLCall)
{
    for (GfxRendererKind kind : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES30})
    {
        GfxDeviceGLES& device =
            Make(kind, kind == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30());
        RenderSurfaceBase* color = Color(device, 8, 8);
        Bind(device, color, nullptr);
        m_Recorder.Clear();
        // Called through the concrete type, chosen by the same kind the device was made with.
        if (kind == kGfxRendererOpenGLES20)
            static_cast<GfxDeviceGLES20&>(device).ForgetFramebuffers();
        else
            static_cast<GfxDeviceGLES30&>(device).ForgetFramebuffers();
        // The names died with their context. Deleting them now would act on the new context, where
        // the same numbers may belong to other objects.
        EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
        // The target is made anew when it is next bound.
        RenderSurfaceBase* back = device.GetBackBufferColorSurface();
        // The colour surface is still the active target, and setting it again would count as no
        // change. Going by way of the back buffer makes the next bind a real switch.
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
        Bind(device, color, nullptr);
        // One new framebuffer for the colour target; the back buffer needs no generated name.
        EXPECT_EQ(m_Recorder.Count("glGenFramebuffers"), 1);
        EXPECT_EQ(m_Recorder.Count("glDeleteFramebuffers"), 0);
        m_Recorder.Clear();
        device.DestroyRenderSurface(color);
        EXPECT_EQ(m_Recorder.Count("glDeleteFramebuffers"), 1) << "only the new one";
    }
}
