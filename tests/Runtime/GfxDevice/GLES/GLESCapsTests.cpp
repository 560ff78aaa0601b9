// Creating the OpenGL ES devices and examining the implementation, on the recorder: the
// log lines and their order, the driver string, memory, limits, vendors, extension-gated
// capabilities with the format probes, the entry-point look-ups and the paths only an
// iOS GPU offers (APPLE, IMG and EXT multisampling, PVRTC, QCOM's alpha test, the Mali
// emulator).

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/GfxDevice/GLExtensions.h"
#include "tests/Runtime/GfxDevice/GLES/GLESDeviceFixture.h"

namespace
{
// Compares whole recorded calls, arguments included, so a call that differs in one argument does
// not count. Where the call stands in the list plays no part.
bool Contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}
} // namespace

using GLESCreation = GLESDeviceTest;

// Runs the creation functions themselves instead of MakeDevice, which fills the capabilities by
// its own call, so the order of capabilities, log and device is the one creation really uses.
TEST_F(GLESCreation, FillsTheCapabilitiesAndLogsTheImplementationBeforeNamingTheDevice)
{
    struct Case
    {
        GfxRendererKind kind;
        GLESProfile profile;
        const char* deviceLine;
    } cases[] = {{kGfxRendererOpenGLES20, GLESProfile::GLES20(), "Creating OpenGLES2.0 graphics device\n"},
                 {kGfxRendererOpenGLES30, GLESProfile::GLES30(), "Creating OpenGL ES 3.0 graphics device\n"}};
    for (Case& test : cases)
    {
        SCOPED_TRACE(test.deviceLine);
        test.profile.renderer = "PowerVR SGX 543";
        test.profile.vendor = "Imagination Technologies";
        // Both kinds report the same version text, so the OpenGL ES 3.0 device logs a 2.0 version
        // as well: the log repeats what the driver says, and just the last line depends on the
        // kind.
        test.profile.version = "OpenGL ES 2.0 IMGSGX543-63.14.2";
        test.profile.extensions = "GL_EXT_blend_minmax GL_OES_depth24";
        m_Recorder.SetProfile(test.profile);
        // The log is compared as a whole below, so lines left from the case before would fail it.
        m_Console.Clear();
        // A fresh record for each case; otherwise the second device could pass on values the first
        // one filled in.
        gGraphicsCaps = GraphicsCaps();
        std::unique_ptr<GfxDevice> device(test.kind == kGfxRendererOpenGLES20 ? CreateGfxDeviceGLES20()
                                                                               : CreateGfxDeviceGLES30());
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetRenderer(), test.kind);
        // Equality, not a search: an extra line, a missing one or another order fails. The
        // extension text is logged as it came, and the device is named after it.
        EXPECT_EQ(m_Console.GetText(), std::string("Renderer: PowerVR SGX 543\n"
                                                   "Vendor:   Imagination Technologies\n"
                                                   "Version:  OpenGL ES 2.0 IMGSGX543-63.14.2\n"
                                                   "GL_EXT_blend_minmax GL_OES_depth24\n") +
                                           test.deviceLine);
        // "OpenGL", "ES" and "2.0" are passed over together with the space after them, and the
        // rest is the driver.
        EXPECT_STREQ(gGraphicsCaps.driverVersionString, "IMGSGX543-63.14.2");
        EXPECT_STREQ(gGraphicsCaps.fullVersionString, gGraphicsCaps.versionString);
        EXPECT_EQ(gGraphicsCaps.shaderCaps, 30);
        EXPECT_EQ(gGraphicsCaps.maxLights, 4);
        EXPECT_TRUE(device->UsesOpenGLDepthRange());
        // The OpenGL ES 3 device leaves the OpenGL ES 2 device's rules at their start: its
        // dynamic geometry goes through buffer objects and its alpha tests are never dropped.
        bool gles20 = test.kind == kGfxRendererOpenGLES20;
        EXPECT_EQ(gGraphicsCaps.dynamicGeometryInClientMemory, gles20);
        EXPECT_EQ(gGraphicsCaps.dropAlphaGreaterNearZero, gles20);
        // Soft shadows are the OpenGL ES 3 device's only; neither collects shadows on screen.
        EXPECT_EQ(gGraphicsCaps.softShadowsUnsupported, gles20);
        EXPECT_FALSE(gGraphicsCaps.hasScreenSpaceShadows);
    }
}

// Tables the parser's edges. The first three rows keep everything after the third word, further
// spaces included. The others show what is refused: a missing part, a doubled space, another first
// or second word, a third word that starts with a letter, and null.
TEST_F(GLESCreation, TheDriverStringFollowsTheThirdWordOfAnOpenGLESVersion)
{
    struct Case
    {
        // May be null, which the parser has to accept. The rows "OpenGL ES 2.0" and "OpenGL ES 2.0
        // " differ by the closing space alone: without it there is no driver part and the answer
        // is "n/a", with it the part exists and is empty.
        const char* version;
        const char* driver;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES 2.0 IMGSGX543-63.14.2", "IMGSGX543-63.14.2"},
        {"OpenGL ES 2.0 build 1.8@905891 and more", "build 1.8@905891 and more"},
        {"OpenGL ES 2.0", "n/a"},
        {"OpenGL ES 2.0 ", ""},
        {"OpenGL ES V2.0 driver", "n/a"},
        {"OpenGL ES", "n/a"},
        {"OpenGL  ES 2.0 driver", "n/a"},
        {"WebGL ES 2.0 driver", "n/a"},
        {"OpenGL GLES 2.0 driver", "n/a"},
        {"", "n/a"},
        {nullptr, "n/a"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(GLESDriverVersionFromVersionString(test.version), test.driver)
            << (test.version != nullptr ? test.version : "null");
}

TEST_F(GLESCreation, NullStringsReadUnknownAndANullExtensionTextSwitchesEveryExtensionOff)
{
    GLESProfile profile = GLESProfile::GLES20();
    // reset() leaves no value at all, which stands for a null answer of glGetString and differs
    // from an empty string. With() dereferences the extension text, so it must not be used on a
    // profile like this one.
    profile.renderer.reset();
    profile.vendor.reset();
    profile.version.reset();
    profile.extensions.reset();
    m_Recorder.SetProfile(profile);
    MakeDevice(kGfxRendererOpenGLES20);

    EXPECT_STREQ(gGraphicsCaps.rendererString, "<unknown>");
    EXPECT_STREQ(gGraphicsCaps.vendorString, "<unknown>");
    EXPECT_STREQ(gGraphicsCaps.versionString, "<unknown>");
    EXPECT_STREQ(gGraphicsCaps.driverVersionString, "n/a");
    // One search over the joined text, so the failure line has to follow the version line
    // directly, in the place where the extensions would be logged.
    EXPECT_TRUE(m_Console.Contains("Renderer: <unknown>\nVendor:   <unknown>\nVersion:  <unknown>\n"
                                   "glGetString(GL_EXTENSIONS) - failure\n"))
        << m_Console.GetText();
    // The look-up itself answers no, beside the flags derived from it: with a null text there is
    // nothing to search, and the question must still be answered.
    EXPECT_FALSE(QueryGLExtension("GL_EXT_blend_minmax"));
    EXPECT_FALSE(gGraphicsCaps.hasBlendMinMax);
    EXPECT_EQ(gGraphicsCaps.npotTextures, 1);
    EXPECT_FALSE(gGraphicsCaps.supportsTextureFormat[kTexFormatDXT1]);
    EXPECT_FALSE(gGraphicsCaps.supportsTextureFormat[kTexFormatETC_RGB4]);
    EXPECT_FALSE(gGraphicsCaps.hasPackedDepthStencil);
    // The base capabilities stay: the formats without a test and the probed targets.
    EXPECT_TRUE(gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA32]);
    EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[4]);
}

// The row 1025 tells the order of the steps. Rounding up first gives 2048 and a quarter of that is
// 512; dividing first would give 256, which is a power of two already. In the same way 1000
// becomes 1024 and then 256.
TEST_F(GLESCreation, VideoMemoryIsAQuarterOfThePhysicalMemoryRoundedUpToAPowerOfTwo)
{
    struct Case
    {
        // The ends of the range: 1 is a power of two, and its quarter is 0 in whole numbers.
        // 0x7fffffff rounds up to 0x80000000, which a signed 32-bit int cannot hold, so the
        // expected 0x20000000 needs the rounding done in a wider or unsigned type.
        int physical;
        int video;
    } cases[] = {{1024, 256}, {1000, 256}, {1025, 512}, {512, 128}, {1, 0}, {0, 0}, {0x7fffffff, 0x20000000}};
    for (const Case& test : cases)
        EXPECT_EQ(VideoMemoryMBFromPhysicalMemory(test.physical), test.video) << test.physical;

    // Through the detection, from the shell's memory.
    apple::SetPhysicalMemoryMB(1000);
    // The memory has to be set before this call, because the capabilities are filled inside it.
    // The fixture's destructor puts the memory setting back for the next test.
    MakeDevice(kGfxRendererOpenGLES30);
    EXPECT_EQ(gGraphicsCaps.videoMemoryMB, 256);
}

TEST_F(GLESCreation, LimitsAreReadAndClamped)
{
    // The range is 1 to 32: a driver that reports 0 units still gets one, 8 passes unchanged, and
    // 64 is cut to 32.
    struct Case
    {
        GLint units;
        int expectedUnits;
    } cases[] = {{0, 1}, {8, 8}, {64, 32}};
    for (const Case& test : cases)
    {
        GLESProfile profile = GLESProfile::GLES30();
        profile.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = test.units;
        m_Recorder.SetProfile(profile);
        MakeDevice(kGfxRendererOpenGLES30);
        EXPECT_EQ(gGraphicsCaps.maxTexUnits, test.expectedUnits) << test.units;
        // The one combined limit of the driver feeds all three counts, so they move together.
        EXPECT_EQ(gGraphicsCaps.maxTexCoords, test.expectedUnits);
        EXPECT_EQ(gGraphicsCaps.maxTexImageUnits, test.expectedUnits);
    }

    // Sixteen vertex attributes: eleven on the OpenGL ES 3 device, all on the OpenGL ES 2 one.
    GLESProfile profile = GLESProfile::GLES30();
    profile.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    // Eight attachments are reported and four expected below: the count of render targets is
    // capped at 4.
    profile.integers[GL_MAX_COLOR_ATTACHMENTS] = 8;
    m_Recorder.SetProfile(profile);
    MakeDevice(kGfxRendererOpenGLES30);
    EXPECT_EQ(gGraphicsCaps.maxVertexAttribs, 11);
    EXPECT_EQ(gGraphicsCaps.maxMRTs, 4);
    EXPECT_EQ(gGraphicsCaps.maxSamples, 4) << "read with GL_MAX_SAMPLES";
    EXPECT_EQ(gGraphicsCaps.maxUniformBlockSize, 16384);
    EXPECT_EQ(gGraphicsCaps.maxTextureSize, 4096);
    profile = GLESProfile::GLES20();
    profile.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    m_Recorder.SetProfile(profile);
    // Clear drops the recorded calls and keeps the profile set just before. MakeDevice destroys
    // the old device first, so that device's last calls are recorded after this point too.
    m_Recorder.Clear();
    MakeDevice(kGfxRendererOpenGLES20);
    // The same 16 that became 11 on the other device passes through uncut here.
    EXPECT_EQ(gGraphicsCaps.maxVertexAttribs, 16);
    // Every attribute array below the count is switched off when the state is reset.
    EXPECT_EQ(m_Recorder.Count("glDisableVertexAttribArray"), 16);
}

// Each row sets at most one vendor flag. The llvmpipe row sets none of the four, which shows what
// a renderer that matches no name gets.
TEST_F(GLESCreation, VendorFlagsComeFromTheRendererAndPowerVRIsAlwaysSet)
{
    struct Case
    {
        const char* renderer;
        bool adreno, mali, tegra, intel;
    } cases[] = {{"Adreno (TM) 320", true, false, false, false},
                 {"Mali-400 MP", false, true, false, false},
                 {"NVIDIA Tegra 3", false, false, true, false},
                 {"Intel(R) HD Graphics", false, false, false, true},
                 {"llvmpipe (LLVM 15.0.6, 256 bits)", false, false, false, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.renderer);
        GLESProfile profile = GLESProfile::GLES20();
        profile.renderer = test.renderer;
        m_Recorder.SetProfile(profile);
        MakeDevice(kGfxRendererOpenGLES20);
        EXPECT_EQ(gGraphicsCaps.isAdreno, test.adreno);
        EXPECT_EQ(gGraphicsCaps.isMali, test.mali);
        EXPECT_EQ(gGraphicsCaps.isTegra, test.tegra);
        EXPECT_EQ(gGraphicsCaps.isIntel, test.intel);
        // Holds for each renderer in the table, llvmpipe included, so code that branches on
        // isPowerVR does not tell a PowerVR GPU from another one. The two rules after it hold for
        // all the rows as well.
        EXPECT_TRUE(gGraphicsCaps.isPowerVR);
        EXPECT_TRUE(gGraphicsCaps.dropAlphaGreaterNearZero);
        EXPECT_TRUE(gGraphicsCaps.dynamicGeometryInClientMemory);
        // High precision in fragment shaders follows the renderer's name: on for the Adreno and
        // Tegra rows, off for the Mali, Intel and llvmpipe ones.
        EXPECT_EQ(gGraphicsCaps.hasHighpFragmentShaders, test.adreno || test.tegra);
        // The Adreno drivers of OpenGL ES 2 want a finish before a texture is uploaded again.
        EXPECT_EQ(gGraphicsCaps.finishBeforeTextureReupload, test.adreno);
        EXPECT_TRUE(gGraphicsCaps.clearsBackBufferAtFrameStart);
    }
}

// Takes away one condition at a time: nothing present, one extension with the entry point, both
// extensions without it, and all three together. The last row alone gets more than one target.
TEST_F(GLESCreation, DrawBuffersNeedBothExtensionsAndTheEntryPoint)
{
    struct Case
    {
        const char* extensions;
        std::vector<std::string> entryPoints;
        int mrts;
    } cases[] = {
        {"", {}, 1},
        {"GL_NV_fbo_color_attachments", {"glDrawBuffersNV"}, 1},
        {"GL_NV_draw_buffers GL_NV_fbo_color_attachments", {}, 1},
        {"GL_NV_draw_buffers GL_NV_fbo_color_attachments", {"glDrawBuffersNV"}, 4},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.extensions);
        GLESProfile profile = With(GLESProfile::GLES20(), test.extensions, test.entryPoints);
        // The driver offers 8 in each row. The rows with a part missing still expect 1, so this
        // limit counts only once the feature is there, and then it is capped at 4.
        profile.integers[GL_MAX_DRAW_BUFFERS_NV] = 8;
        m_Recorder.SetProfile(profile);
        MakeDevice(kGfxRendererOpenGLES20);
        EXPECT_EQ(gGraphicsCaps.maxMRTs, test.mrts);
        // The flag and the count have to agree: 4 targets with the flag, 1 without it.
        EXPECT_EQ(gGraphicsCaps.hasNVDrawBuffers, test.mrts == 4);
    }
}

TEST_F(GLESCreation, GLES20ProbesOnlyTheTargetFormatsItsExtensionsAllow)
{
    // RG textures without float colour buffers: R8 is a target, the float RG and R formats
    // are not even probed; Default and DefaultHDR need no probe.
    m_Recorder.SetProfile(With(GLESProfile::GLES20(), "GL_EXT_texture_rg GL_OES_texture_float"));
    MakeDevice(kGfxRendererOpenGLES20);
    // Points into the global record. MakeDevice assigns a new value to that same object, so the
    // pointer stays valid and shows the second device's formats further down.
    const bool* targets = gGraphicsCaps.supportsRenderTextureFormat;
    // Accepted on the strength of the extension: none of the three images probed below is a GL_RED
    // one.
    EXPECT_TRUE(targets[16]);
    EXPECT_FALSE(targets[11]);
    EXPECT_FALSE(targets[12]);
    EXPECT_FALSE(targets[14]);
    EXPECT_TRUE(targets[7]);
    EXPECT_TRUE(targets[9]);
    // Compares the full list, so one probe too many fails. These three packed formats are tried
    // without any extension for them; the null pixel pointer allocates the 8 by 8 image without
    // uploading anything.
    EXPECT_EQ(m_Recorder.CallsTo("glTexImage2D"),
              (std::vector<std::string>{
                  "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, null)",
                  "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, null)",
                  "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, null)"}));

    // With float and half-float colour buffers every probe runs, in its order; an incomplete
    // framebuffer refuses its format; the bindings the probe found are restored.
    GLESProfile profile = With(GLESProfile::GLES20(),
                               "GL_EXT_texture_rg GL_OES_texture_float GL_EXT_color_buffer_float "
                               "GL_OES_texture_half_float GL_EXT_color_buffer_half_float");
    // Pairs of format and type for which the recorder reports an incomplete framebuffer. The image
    // call itself still goes through, so a refusal can come from the framebuffer's status alone.
    profile.incompleteColorFormats = {{GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, {GL_RG, GL_HALF_FLOAT_OES}};
    // Names the recorder reports as bound before the probing starts. They differ from zero, so
    // putting back 0 instead of the queried names would be noticed below.
    profile.integers[GL_FRAMEBUFFER_BINDING] = 7;
    profile.integers[GL_RENDERBUFFER_BINDING] = 9;
    m_Recorder.SetProfile(profile);
    m_Recorder.Clear();
    MakeDevice(kGfxRendererOpenGLES20);
    std::vector<std::string> images = m_Recorder.CallsTo("glTexImage2D");
    // Nine probes: the three packed formats as before, then RGBA, RG and RED as float at 3 to 5,
    // and the half-float ones from 6 on. The assertion stops the test before a shorter list is
    // indexed past its end.
    ASSERT_EQ(images.size(), 9u);
    EXPECT_EQ(images[3], "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_FLOAT, null)");
    EXPECT_EQ(images[4], "glTexImage2D(GL_TEXTURE_2D, 0, GL_RG, 8, 8, 0, GL_RG, GL_FLOAT, null)");
    EXPECT_EQ(images[5], "glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 8, 8, 0, GL_RED, GL_FLOAT, null)");
    EXPECT_EQ(images[6], "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_HALF_FLOAT_OES, null)");
    // Nine probes less the two refused pairs leave these seven formats.
    for (int format : {2, 4, 6, 11, 12, 14, 15})
        EXPECT_TRUE(targets[format]) << format;
    // Formats 5 and 13 are the ones that the two incomplete pairs turn down.
    EXPECT_FALSE(targets[5]);
    EXPECT_FALSE(targets[13]);
    std::vector<std::string> calls = m_Recorder.StateCalls();
    // The depth buffer has the size of the probed images, 8 by 8, because OpenGL ES 2 calls a
    // framebuffer incomplete when its attachments differ in size.
    EXPECT_TRUE(Contains(calls, "glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8)"));
    EXPECT_TRUE(Contains(calls, "glBindFramebuffer(GL_FRAMEBUFFER, 7)"));
    EXPECT_TRUE(Contains(calls, "glBindRenderbuffer(GL_RENDERBUFFER, 9)"));
    // One framebuffer and one renderbuffer serve all nine probes, while each probe makes and
    // deletes its own texture.
    EXPECT_EQ(m_Recorder.Count("glDeleteFramebuffers"), 1);
    EXPECT_EQ(m_Recorder.Count("glDeleteRenderbuffers"), 1);
    EXPECT_EQ(m_Recorder.Count("glGenTextures"), 9) << "a texture of its own for every probe";
    EXPECT_EQ(m_Recorder.Count("glDeleteTextures"), 9);
}

// Tables the two conditions, which must hold together: a model from iPad2,1 to iPad2,4, and a
// system from 4.3 up to but not including 5.0. The refused rows step just outside one of them, as
// iPad2,5 on 4.3 or iPad2,3 on 4.2.
TEST_F(GLESCreation, TheFullColorMaskRuleHoldsForTheFirstIPad2ModelsOnSystem4_3)
{
    // The platform's version has two parts: 4.3 stands for 4.3.5 as well.
    struct Case
    {
        const char* model;
        int major, minor;
        bool needed;
    } cases[] = {{"iPad2,3", 4, 3, true},  {"iPad2,1", 4, 3, true},   {"iPad2,4", 4, 9, true},
                 {"iPad2,3", 5, 0, false}, {"iPad2,3", 4, 2, false},  {"iPad2,5", 4, 3, false},
                 {"iPad3,1", 4, 3, false}, {"iPhone4,1", 4, 3, false}};
    for (const Case& test : cases)
    {
        // Model and version have to be in place before MakeDevice, which works out the flag while
        // it fills the capabilities.
        apple::SetDeviceModel(test.model);
        apple::SetSystemVersion(test.major, test.minor);
        m_Recorder.SetProfile(GLESProfile::GLES20());
        MakeDevice(kGfxRendererOpenGLES20);
        EXPECT_EQ(gGraphicsCaps.needsFullColorMaskWithMSAA, test.needed)
            << test.model << " on " << test.major << "." << test.minor;
    }
}

TEST_F(GLESCreation, GLES20FindsOptionalEntryPointsWithVendorSuffixesInOrder)
{
    GLESProfile profile = GLESProfile::GLES20();
    // Each name carries another suffix or belongs to another function, so the search has to go on
    // past the plain name to find it. Functions of one family are looked up one by one:
    // glGenQueries comes from NV here and glDeleteQueries from EXT.
    profile.entryPoints = {"glGenQueriesNV", "glDeleteQueriesEXT", "glMapBufferRangeEXT", "glUnmapBufferOES",
                           "glDiscardFramebufferEXT"};
    m_Recorder.SetProfile(profile);
    MakeDevice(kGfxRendererOpenGLES20);
    const std::vector<std::string>& lookups = m_Recorder.Lookups();
    auto first = std::find(lookups.begin(), lookups.end(), "glGenQueries");
    // Stops here if the name was never asked for, since the range built from this iterator would
    // otherwise run past the end.
    ASSERT_NE(first, lookups.end());
    // The plain name is asked for first, then KHR, OES, EXT and NV. Where a driver offers several
    // of them, the order decides which one is taken.
    EXPECT_EQ(std::vector<std::string>(first, first + 5),
              (std::vector<std::string>{"glGenQueries", "glGenQueriesKHR", "glGenQueriesOES", "glGenQueriesEXT",
                                        "glGenQueriesNV"}));
    const GLESExtensionFunctions& table = GetGLES20ExtensionFunctions();
    // Creation also points the shared table at the one that belongs to this kind of device; the
    // OpenGL ES 3 device moves it to its own further down.
    EXPECT_EQ(gGLESExtensions, &table);
    EXPECT_NE(table.glGenQueries, nullptr);
    EXPECT_NE(table.glDeleteQueries, nullptr);
    // No variant of this name is in the profile, so the entry stays null; callers have to check
    // the pointer or the capability first.
    EXPECT_EQ(table.glBeginQuery, nullptr);
    EXPECT_EQ(table.glGetActiveUniformBlockiv, nullptr) << "no uniform buffers on OpenGL ES 2";
    EXPECT_EQ(table.glBindBufferBase, nullptr);
    // A suffix follows the whole name, vendor suffix and all.
    EXPECT_TRUE(std::find(lookups.begin(), lookups.end(), "glDrawBuffersNVKHR") != lookups.end());
    EXPECT_NE(gGLESExtra.discardFramebuffer, nullptr);
    // Found entry points count only behind their extension.
    EXPECT_FALSE(gGraphicsCaps.hasDiscardFramebuffer);
    EXPECT_FALSE(gGraphicsCaps.hasMapBufferRange);
    // With() works on a copy, so the entry points stay as they were and just the two extensions
    // are new. The flags turn on for that reason alone.
    m_Recorder.SetProfile(With(profile, "GL_EXT_discard_framebuffer GL_EXT_map_buffer_range"));
    MakeDevice(kGfxRendererOpenGLES20);
    EXPECT_TRUE(gGraphicsCaps.hasDiscardFramebuffer);
    EXPECT_TRUE(gGraphicsCaps.hasMapBufferRange);

    // The OpenGL ES 3 device takes the core functions without looking them up.
    m_Recorder.SetProfile(GLESProfile::GLES30());
    // Empties the list of look-ups along with the calls. Without it the names the OpenGL ES 2
    // device asked for would still be found below.
    m_Recorder.Clear();
    MakeDevice(kGfxRendererOpenGLES30);
    EXPECT_EQ(gGLESExtensions, &GetGLES30ExtensionFunctions());
    // Same addresses as in the core table, so a call through either table ends in the same
    // function.
    EXPECT_EQ(gGLESExtensions->glGenQueries, gGL.glGenQueries);
    EXPECT_EQ(gGLESExtensions->glBindBufferBase, gGL.glBindBufferBase);
    EXPECT_EQ(gGLESExtensions->glMapBufferRange, gGL.glMapBufferRange);
    EXPECT_TRUE(std::find(m_Recorder.Lookups().begin(), m_Recorder.Lookups().end(), "glGenQueries") ==
                m_Recorder.Lookups().end());
}

TEST_F(GLESCreation, DebugEntryPointsFallBackToTheUnsuffixedPairOnlyWhenNeitherKHRNameExists)
{
    // Control and callback exist under their plain names only, which is enough for the debug flag.
    // Of the two group markers just the push is there, and the marker flag needs both.
    GLESProfile profile = With(GLESProfile::GLES20(), "GL_KHR_debug GL_EXT_debug_marker",
                               {"glDebugMessageControl", "glDebugMessageCallback", "glPushGroupMarkerEXT"});
    m_Recorder.SetProfile(profile);
    MakeDevice(kGfxRendererOpenGLES20);
    EXPECT_TRUE(gGraphicsCaps.hasKHRDebug);
    EXPECT_FALSE(gGraphicsCaps.hasDebugMarker) << "the pop marker is missing";

    // The plain pair is still in the set. Adding a single KHR name makes the result worse: the
    // search settles for the KHR pair, whose callback is missing, and the feature goes off.
    profile.entryPoints.insert("glDebugMessageControlKHR");
    profile.entryPoints.insert("glPopGroupMarkerEXT");
    m_Recorder.SetProfile(profile);
    MakeDevice(kGfxRendererOpenGLES20);
    EXPECT_FALSE(gGraphicsCaps.hasKHRDebug) << "one KHR name found: the unsuffixed pair is not asked for";
    EXPECT_TRUE(gGraphicsCaps.hasDebugMarker);
}

// Tables which extension supplies the storage function, the limit to query and the way to resolve.
// An extension with an entry point missing counts as absent: the row with APPLE's storage function
// but no resolve function ends up like the empty row.
TEST_F(GLESCreation, MultisamplingOfTheIOSGPUs)
{
    struct Case
    {
        const char* extensions;
        std::vector<std::string> entryPoints;
        bool apple, renderToTexture;
        // The enum to read the sample limit with. In the last row both extensions are complete:
        // the IMG one supplies the query and the storage function, while the APPLE flag and its
        // resolve function stay available.
        uint32_t query;
        const char* storage;
    } cases[] = {
        {"", {}, false, false, GL_MAX_SAMPLES, nullptr},
        {"GL_APPLE_framebuffer_multisample",
         {"glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE"},
         true, false, GL_MAX_SAMPLES_APPLE, "glRenderbufferStorageMultisampleAPPLE"},
        {"GL_APPLE_framebuffer_multisample", {"glRenderbufferStorageMultisampleAPPLE"}, false, false, GL_MAX_SAMPLES,
         nullptr},
        {"GL_IMG_multisampled_render_to_texture",
         {"glRenderbufferStorageMultisampleIMG", "glFramebufferTexture2DMultisampleIMG"},
         false, true, GL_MAX_SAMPLES_IMG, "glRenderbufferStorageMultisampleIMG"},
        {"GL_EXT_multisampled_render_to_texture",
         {"glRenderbufferStorageMultisampleEXT", "glFramebufferTexture2DMultisampleEXT"},
         false, true, GL_MAX_SAMPLES_EXT, "glRenderbufferStorageMultisampleEXT"},
        {"GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture",
         {"glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE",
          "glRenderbufferStorageMultisampleIMG", "glFramebufferTexture2DMultisampleIMG"},
         true, true, GL_MAX_SAMPLES_IMG, "glRenderbufferStorageMultisampleIMG"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.extensions);
        GLESProfile profile = With(GLESProfile::GLES20(), test.extensions, test.entryPoints);
        // Different limits tell the queries apart: with APPLE and IMG together the expected count
        // is 2, the IMG one. The GL headers give GL_MAX_SAMPLES, GL_MAX_SAMPLES_APPLE and
        // GL_MAX_SAMPLES_EXT the same value, so the EXT row reads the 4.
        profile.integers[GL_MAX_SAMPLES_IMG] = 2;
        profile.integers[GL_MAX_SAMPLES_APPLE] = 4;
        m_Recorder.SetProfile(profile);
        MakeDevice(kGfxRendererOpenGLES20);
        EXPECT_EQ(gGraphicsCaps.hasAppleMultisample, test.apple);
        EXPECT_EQ(gGraphicsCaps.hasMultisampledRenderToTexture, test.renderToTexture);
        EXPECT_EQ(gGraphicsCaps.hasMultiSampleAutoResolve, test.renderToTexture);
        EXPECT_EQ(gGraphicsCaps.hasMultiSample, test.apple || test.renderToTexture);
        EXPECT_EQ(gGraphicsCaps.maxSamplesQuery, test.query);
        // Without either extension the count is 0, although the query named in that row would
        // return a limit: the driver's number is not taken for a feature that is not there.
        EXPECT_EQ(gGraphicsCaps.maxSamples, test.apple || test.renderToTexture ? (int)m_Recorder.Integer(test.query) : 0);
        // Cast to the recorder's general function type, so the address can be compared with the
        // function the recorder hands out under a name.
        auto storage = (GLFunctionAddress)GetGLES20ExtensionFunctions().glRenderbufferStorageMultisample;
        EXPECT_EQ(storage, test.storage != nullptr ? GLESRecorder::FunctionNamed(test.storage) : nullptr);
        // The resolve function goes with APPLE's separate resolve step, the texture attachment
        // function with the extensions that resolve by themselves. Both are set in the last row.
        EXPECT_EQ(gGLESExtra.resolveMultisampleFramebuffer != nullptr, test.apple);
        EXPECT_EQ(gGLESExtra.framebufferTexture2DMultisample != nullptr, test.renderToTexture);
    }
}

TEST_F(GLESCreation, CompressedFormatsFollowTheirExtensions)
{
    // Alpha test needs its function as well as its extension, so the entry point is added here;
    // the texture formats come from extension names alone.
    m_Recorder.SetProfile(With(GLESProfile::GLES20(),
                               "GL_IMG_texture_compression_pvrtc GL_OES_compressed_ETC1_RGB8_texture "
                               "GL_AMD_compressed_ATC_texture GL_APPLE_texture_format_BGRA8888 GL_QCOM_alpha_test",
                               {"glAlphaFuncQCOM"}));
    MakeDevice(kGfxRendererOpenGLES20);
    // As with the render targets, this points into the global record and is read again after the
    // second device is made.
    const bool* formats = gGraphicsCaps.supportsTextureFormat;
    for (TextureFormat format : {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4,
                                 kTexFormatPVRTC_RGBA4, kTexFormatETC_RGB4, kTexFormatATC_RGB4, kTexFormatATC_RGBA8,
                                 kTexFormatBGRA32, kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32,
                                 kTexFormatARGBFloat, kTexFormatRGB565, kTexFormatRGBA4444})
        EXPECT_TRUE(formats[format]) << format;
    // ETC2 and ASTC are refused here and accepted on the OpenGL ES 3 device below, so the list
    // also guards against formats of one device leaking into the other.
    for (TextureFormat format : {kTexFormatARGB4444, kTexFormatARGB32, kTexFormatBGR24, kTexFormatAlpha16,
                                 kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatETC2_RGB,
                                 kTexFormatASTC_RGB_4x4})
        EXPECT_FALSE(formats[format]) << format;
    EXPECT_TRUE(gGraphicsCaps.hasAlphaTestQCOM);

    // The Mali emulator on OpenGL ES 3: no program binaries there.
    GLESProfile profile = With(GLESProfile::GLES30(), "GL_KHR_texture_compression_astc_ldr");
    // The renderer's name is what marks the emulator; it contains "Mali" like the name of a real
    // Mali GPU does.
    profile.renderer = "Mali OpenGL ES Emulator";
    m_Recorder.SetProfile(profile);
    MakeDevice(kGfxRendererOpenGLES30);
    EXPECT_TRUE(gGraphicsCaps.isMaliEmulator);
    EXPECT_FALSE(gGraphicsCaps.hasProgramBinaryOrNotEmulator);
    EXPECT_TRUE(formats[kTexFormatASTC_RGBA_12x12]);
    // ETC2 is part of OpenGL ES 3 itself, so no extension is named for it. ASTC does need the one
    // in the profile.
    EXPECT_TRUE(formats[kTexFormatETC2_RGBA8]);
    EXPECT_FALSE(formats[kTexFormatPVRTC_RGB2]);
    EXPECT_FALSE(formats[kTexFormatARGB4444]);
    EXPECT_TRUE(formats[kTexFormatARGB32]);
    // MakeDevice started from an empty record, so the alpha test found on the device before does
    // not carry over.
    EXPECT_FALSE(gGraphicsCaps.hasAlphaTestQCOM);
}
