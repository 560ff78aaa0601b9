// The shell's rendering without a player: the interface choice by system, setting and Metal
// device; the display link's interval; the order of a tick's steps, and what a resigned or
// paused tick leaves out; the bridge's resolution request and sample count; the surfaces'
// GL objects on the recorder (formats, APPLE multisampling, resolve, GL errors); the wrong
// record kind; the texture cache's failure and its pixel buffers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/OrmelAppController.h"
#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Displays.h"
#include "platform/apple/Exception.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/apple/SystemVersion.h"
#include "platform/metal/MetalDevice.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESDeviceFixture.h"

namespace shell_rendering
{
namespace
{
// Filled by RecordShellAssertion, which has no object to write to. The list outlives a test, so
// each test that installs the handler clears it first.
std::vector<std::string> s_ShellAssertions;
void RecordShellAssertion(const char*, const char* file, int line, const char* description)
{
    s_ShellAssertions.push_back(std::string(file) + ":" + std::to_string(line) + " " + description);
}

// Player settings of the test in the manager context while it lives.
struct SettingsInContext
{
    // The managers are members, and the context receives only their addresses. They must stay in
    // place while the slots point at them.
    PlayerSettings player{kMemBaseObject};
    QualitySettings quality{kMemBaseObject};
    SettingsInContext()
    {
        SetManagerInContext(kPlayerSettingsSlot, &player);
        SetManagerInContext(kQualitySettingsSlot, &quality);
    }
    ~SettingsInContext()
    {
        // This body runs before the members are destroyed, so the slots do not keep addresses of
        // dead managers. They are set to null, not to what they held before, so two instances must
        // not overlap.
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        SetManagerInContext(kQualitySettingsSlot, nullptr);
    }
};

TEST(ShellRenderingChoice, TheSystemTheSettingAndAMetalDeviceDecideTheInterface)
{
    SettingsInContext settings;
    struct Case
    {
        const char* system;
        int target;
        bool metalDevice;
        int chosen;
    };
    // An explicit 2 or 3 wins even with a Metal device. With -1 the system and the device decide:
    // 8.0 with a device gives Metal, 8.0 without one or 7.1 with one gives OpenGL ES 3, and 6.1
    // gives OpenGL ES 2. The setting 1 matches no interface and leaves 0.
    const Case cases[] = {
        {"8.0", 3, true, apiOpenGLES3}, {"8.0", 2, true, apiOpenGLES2}, {"8.0", -1, false, apiOpenGLES3},
        {"8.0", -1, true, apiMetal},    {"8.0", 4, true, apiMetal},     {"7.1", -1, true, apiOpenGLES3},
        {"6.1", -1, false, apiOpenGLES2}, {"8.0", 1, true, 0},
    };
    for (const Case& c : cases)
    {
        // System, setting and device must all be in place before SelectRenderingAPI, which decides
        // from them once.
        apple::SetSystemVersionText(c.system);
        settings.player.targetIOSGraphics = c.target;
        mtl::SetSystemDefaultDevice(c.metalDevice ? mtl::MakeRef<mtl::Device>("Stand-in GPU") : nullptr);
        SelectRenderingAPI();
        EXPECT_EQ(OrmelSelectedRenderingAPI(), c.chosen) << c.system << " " << c.target << " " << c.metalDevice;
        // What the choice made stays: the context of an OpenGL ES choice, nothing else.
        EXPECT_EQ(GetMainGLContext() != nullptr, c.chosen == apiOpenGLES2 || c.chosen == apiOpenGLES3) << c.system;
        // The rows that end in Metal or in 0 have no context to ask.
        if (GetMainGLContext() != nullptr)
        {
            EXPECT_EQ(apple::EAGLContextGetAPI(GetMainGLContext()), c.chosen);
        }
        // Without this reset the next row would be a second choice, which fails an assertion and
        // keeps the first row's result.
        ResetRenderingAPIChoice();
    }
    // Device, system version and choice are shared by the whole process, so they are set again for
    // the tests that follow.
    mtl::SetSystemDefaultDevice(nullptr);
    apple::SetSystemVersionText("8.1");
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
}

TEST(ShellRenderingChoice, ASecondChoiceAndAQuestionBeforeTheChoiceFailTheirAssertions)
{
    SettingsInContext settings;
    apple::SetAssertionHandler(RecordShellAssertion);
    s_ShellAssertions.clear();
    // Called only for its assertion, so the result is dropped. The handler returns, and the test
    // goes on to make the first real choice.
    RenderingAPI();
    SelectRenderingAPI();
    const int chosen = OrmelSelectedRenderingAPI();
    SelectRenderingAPI();
    EXPECT_EQ(OrmelSelectedRenderingAPI(), chosen) << "the first choice stays";
    EXPECT_EQ(RenderingAPI(), chosen);
    // Two messages in the order of the calls: the early question, then the second choice. The
    // valid choice between them and the later RenderingAPI() add none.
    EXPECT_EQ(s_ShellAssertions,
              (std::vector<std::string>{"Classes/OrmelAppController+Rendering:91 [OrmelAppController renderingAPI] "
                                        "called before [OrmelAppController selectRenderingApi]",
                                        "Classes/OrmelAppController+Rendering:85 [OrmelAppController "
                                        "selectRenderingApi] called twice"}));
    apple::SetAssertionHandler(nullptr);
    ResetRenderingAPIChoice();
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
}

TEST(ShellDisplayLink, TheIntervalIsTheIntegerPartOfSixtyOverTheClampedRate)
{
    struct Case
    {
        int targetRate;
        int interval;
    };
    // The fraction is dropped: 60/25 = 2.4 gives 2, 60/7 = 8.57 gives 8, and 60/31 = 1.94 gives 1.
    // A rate of 120 counts as 60, so the interval does not fall to 0. Rates of 0 and -1 give 2,
    // the same as 30.
    const Case cases[] = {{0, 2}, {-1, 2}, {120, 1}, {60, 1}, {31, 1}, {30, 2}, {25, 2}, {20, 3}, {7, 8}, {1, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(DisplayLinkIntervalForRate(c.targetRate), c.interval) << c.targetRate;
    EXPECT_EQ(CreateDisplayLinkInterval(), DisplayLinkIntervalForRate(GetTargetFrameRate()));
}

// The steps of the frames, as a tick runs them.
std::vector<std::string> s_Steps;
// Each step appends its name to s_Steps, so the list shows the order of the calls. "present"
// appears only if a test has also installed RecordPresent as the present callback.
ShellFrameSteps RecordingSteps()
{
    ShellFrameSteps steps;
    steps.processInput = [] { s_Steps.push_back("input"); };
    steps.prepareRendering = [] { s_Steps.push_back("prepare"); };
    steps.frameStep = [](bool ignorePause) {
        s_Steps.push_back(ignorePause ? "frame ignoring pause" : "frame");
        // The device's end of frame presents from inside the player's frame.
        apple::ShellPresentFrame();
        // True lets the frame finish with its teardown. A step that returns false stands for a
        // player that quits.
        return true;
    };
    steps.teardownRendering = [] { s_Steps.push_back("teardown"); };
    return steps;
}
void RecordPresent()
{
    s_Steps.push_back("present");
}

TEST(ShellTick, AFrameRunsInputPrepareTheLoopWithItsPresentAndTeardownInOrder)
{
    const ShellFrameSteps steps = RecordingSteps();
    // The steps are a local passed by address, so the test takes them back with nullptr before it
    // returns.
    SetShellFrameSteps(&steps);
    apple::SetShellPresentCallback(RecordPresent);
    s_Steps.clear();
    ASSERT_TRUE(RepaintTick(false, true));
    EXPECT_EQ(s_Steps, (std::vector<std::string>{"input", "prepare", "frame", "present", "teardown"}));

    s_Steps.clear();
    // A resigned tick still returns true, so the result does not tell whether a frame was drawn.
    EXPECT_TRUE(RepaintTick(true, true)) << "resigned";
    EXPECT_TRUE(s_Steps.empty());

    // A frame drawn now (a surface rebuild, the game's first view) is rendered but not shown:
    // the shell's present callback then skips the displays.
    s_Steps.clear();
    RenderFrameNow(true);
    // "present" is still listed because RecordPresent does not ask IsPresentSuppressed(). Skipping
    // the displays is left to the callback; the frame itself runs in full.
    EXPECT_EQ(s_Steps, (std::vector<std::string>{"input", "prepare", "frame", "present", "teardown"}));
    EXPECT_FALSE(IsPresentSuppressed()) << "restored after the frame";
    s_Steps.clear();
    RenderFrameNow(false);
    EXPECT_TRUE(s_Steps.empty()) << "nothing before the engine runs";

    apple::SetShellPresentCallback(nullptr);
    SetShellFrameSteps(nullptr);
}

TEST(ShellTick, TheGameViewsFirstFrameIsRenderedUnpresentedThenOneTickPresents)
{
    ShellFrameSteps steps = RecordingSteps();
    // This step replaces the presenting one and reads the flag from inside the frame, the only
    // time it is set. It tells the hidden frame from the shown one.
    steps.frameStep = [](bool) {
        s_Steps.push_back(IsPresentSuppressed() ? "frame unpresented" : "frame presented");
        return true;
    };
    SetShellFrameSteps(&steps);
    s_Steps.clear();
    ShellRenderFirstFrame();
    // One call runs two full rounds: the first with presenting suppressed, the second as an
    // ordinary tick.
    EXPECT_EQ(s_Steps, (std::vector<std::string>{"input", "prepare", "frame unpresented", "teardown", "input",
                                                 "prepare", "frame presented", "teardown"}));
    EXPECT_FALSE(IsPresentSuppressed());

    // Paused: no frame at once, and the tick runs none either.
    SetPlayerState(kPlayerPaused);
    s_Steps.clear();
    ShellRenderFirstFrame();
    EXPECT_TRUE(s_Steps.empty());
    // The player state is shared, so it goes back to running; otherwise later ticks would run no
    // steps.
    SetPlayerState(kPlayerRunning);
    SetShellFrameSteps(nullptr);
}

TEST(ShellTick, AFirstFrameInWhichThePlayerQuitsIsTheLastAndNoTickFollows)
{
    ShellFrameSteps steps = RecordingSteps();
    steps.frameStep = [](bool) {
        s_Steps.push_back("frame that quits");
        return false;
    };
    SetShellFrameSteps(&steps);
    s_Steps.clear();
    EXPECT_FALSE(ShellRenderFirstFrame());
    // The frame that quits is the last entry: its teardown is left out, and the tick that would
    // present does not start. The flag must still be restored on this early way out.
    EXPECT_EQ(s_Steps, (std::vector<std::string>{"input", "prepare", "frame that quits"}));
    EXPECT_FALSE(IsPresentSuppressed());
    SetShellFrameSteps(nullptr);
}

TEST(ShellTick, APausedTickCarriesOutTheOrientationRequestAndRunsNoFrame)
{
    const ShellFrameSteps steps = RecordingSteps();
    SetShellFrameSteps(&steps);
    s_Steps.clear();
    // Other tests may have made the screen manager already, so it is created only when there is
    // none. That keeps the test independent of their order.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    ScreenManager& screen = GetScreenManager();
    // Read before the first request. Both requests are followed by resigned ticks, so this
    // orientation must still be in place when it is compared.
    const int shown = screen.GetScreenOrientation();
    screen.RequestOrientation(kPortrait);
    ASSERT_TRUE(RepaintTick(true, true));
    s_Steps.clear();
    SetPlayerState(kPlayerPaused);
    EXPECT_TRUE(ShellIsPaused());
    // Resigned, nothing happens: the scripts' requests wait.
    screen.RequestOrientation(kLandscapeLeft);
    // Resigned and paused at once: being resigned is decided first, so even the orientation
    // request stays pending.
    ASSERT_TRUE(RepaintTick(true, true));
    EXPECT_EQ(screen.GetScreenOrientation(), shown);
    // Paused, the request is carried out and nothing more.
    ASSERT_TRUE(RepaintTick(false, true));
    // The later request has replaced the portrait one, so a single paused tick ends at landscape
    // left.
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft);
    EXPECT_TRUE(s_Steps.empty());
    // The silent pause is not the shell's: the tick goes on and the player's own steps refuse.
    SetPlayerState(kPlayerPausedWithoutNotification);
    EXPECT_FALSE(ShellIsPaused());
    SetPlayerState(kPlayerRunning);
    ASSERT_TRUE(RepaintTick(false, true));
    // "present" is missing because this test installs no RecordPresent.
    EXPECT_EQ(s_Steps, (std::vector<std::string>{"input", "prepare", "frame", "teardown"}));
    SetShellFrameSteps(nullptr);
}

TEST(ShellBridge, TheResolutionRequestIsPrintedAndTheSampleCountClamped)
{
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    {
        // The capture encloses this one call, so the text can be compared exactly.
        ConsoleCapture console;
        ShellRequestResolution(640, 960);
        EXPECT_EQ(console.GetText(), "Requesting Resolution: 640x960\n");
    }
    EXPECT_EQ(GetScreenManager().GetRequestedWidth(), 640);
    EXPECT_EQ(GetScreenManager().GetRequestedHeight(), 960);
    // The request has only a width and a height; full screen is added on the way.
    EXPECT_EQ(GetScreenManager().GetRequestedFullscreen(), 1);
    // Carries the request out, so that 640x960 is not left pending for later tests.
    GetScreenManager().ApplyPendingResolutionChange();

    // Asked before SettingsInContext exists, while the quality slot is empty. The answer is 0, not
    // a failure.
    EXPECT_EQ(GetSurfaceSampleCount(), 0) << "no quality settings";
    SettingsInContext settings;
    EXPECT_EQ(GetSurfaceSampleCount(), 0) << "no quality levels";
    settings.quality.GetLevels() = {QualitySetting()};
    // The count is held between 0 and 4: -3 becomes 0 and 8 becomes 4, while 2 passes unchanged.
    // The level is edited in place, so each call must read it afresh.
    const int cases[][2] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {8, 4}};
    for (const auto& c : cases)
    {
        settings.quality.GetLevels()[0].antiAliasing = c[0];
        EXPECT_EQ(GetSurfaceSampleCount(), c[1]) << c[0];
    }
}

TEST(ShellTextureCache, AFailedCacheIsPrintedAndPixelBuffersAreBGRA)
{
    {
        ConsoleCapture console;
        // No main display context to make the cache for.
        EXPECT_EQ(CVCacheCreate(), nullptr);
        EXPECT_EQ(console.GetText(), "Error at CVOpenGLESTextureCacheCreate: -6661");
    }
    apple::CVPixelBuffer* buffer = CVCachePixelBufferCreate(4, 2);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->pixelFormat, 1111970369u);
    EXPECT_TRUE(buffer->attributes.openGLESCompatibility);
    EXPECT_FALSE(buffer->attributes.metalCompatibility);
    EXPECT_TRUE(buffer->attributes.ioSurfaceProperties);
    // 4 x 2 pixels at 4 bytes each make 32, with no padding at the end of a row.
    EXPECT_EQ(buffer->bytes.size(), 32u);
    // The creator owns the buffer and releases it. The calls below return null, so they leave
    // nothing to release.
    apple::CVPixelBufferRelease(buffer);
    EXPECT_EQ(CVCachePixelBufferCreate(0, 2), nullptr);
    EXPECT_EQ(CVCachePixelBufferCreate(4, apple::kCVPixelBufferMaxSide + 1), nullptr);
    EXPECT_EQ(CVCacheTextureFromImage(nullptr, nullptr, 4, 2), nullptr);
}

TEST(ShellDisplays, AskingARecordForTheWrongKindFailsItsAssertion)
{
    apple::SetAssertionHandler(RecordShellAssertion);
    s_ShellAssertions.clear();
    apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
    {
        // The inner scope destroys the connection, and the surface it made, while Metal is still
        // the choice. The choice is changed back only afterwards.
        DisplayConnection connection(apple::GetBuiltInScreen());
        connection.InitRendering();
        ASSERT_NE(connection.GetSurface(), nullptr);
        EXPECT_EQ(connection.GetSurface()->api, apiMetal);
        // The matching accessor must add no message, so the one expected below can come only from
        // SurfaceGLES().
        connection.SurfaceMTL();
        EXPECT_TRUE(s_ShellAssertions.empty());
        connection.SurfaceGLES();
    }
    EXPECT_EQ(s_ShellAssertions,
              std::vector<std::string>{"Classes/Ormel/DisplayManager:46 _surface->api != apiMetal"});
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    apple::SetAssertionHandler(nullptr);
}

// ---- The surfaces' GL objects on the recorder ---------------------------------------------------

class ShellSurfacesOnRecorder : public GLESDeviceTest
{
protected:
    // The device of the API on the profile, the capabilities as InitRenderingGLES sets them, and
    // a record of the sizes and flags with a context of the API.
    void Make(int api, const GLESProfile& profile)
    {
        // The profile comes first, because the capabilities set up below depend on its version and
        // extensions.
        m_Recorder.SetProfile(profile);
        apple::SetRenderingAPIChoice(api);
        MakeDevice(api == apiOpenGLES2 ? kGfxRendererOpenGLES20 : kGfxRendererOpenGLES30);
        SetGfxDevice(m_Device.get());
        InitRenderingGLES();
        m_Context = apple::EAGLContextCreate(api, nullptr);
        // A failed ASSERT_ returns from Make alone; the calling test would go on without a
        // context.
        ASSERT_NE(m_Context, nullptr) << apple::GetGLESContextFailure();
        m_Layer.pixelWidth = 64;
        m_Layer.pixelHeight = 96;
        m_Surface.glContext = m_Context;
        m_Surface.displayLayer = &m_Layer;
        m_Surface.api = api;
        // Render size equals system size by default, so no separate target is needed. Tests change
        // sizes, flags or sampleCount after Make, which would overwrite most of them, and before
        // Build, which reads them.
        m_Surface.systemWidth = m_Surface.renderWidth = 64;
        m_Surface.systemHeight = m_Surface.renderHeight = 96;
        m_Surface.color32Bit = 1;
        m_Surface.depth24Bit = 1;
        // Drops the calls made during set-up, so counts and searches see only what the test
        // causes.
        m_Recorder.Clear();
    }
    void Build()
    {
        BuildSystemSurfaceGLES(&m_Surface);
        BuildTargetSurfaceGLES(&m_Surface);
        BuildDepthBufferGLES(&m_Surface);
        BindEngineSurfacesGLES(&m_Surface);
    }
    // Tests also call this themselves between cases, and the framework calls it again at the end.
    // It must therefore work with a null context and an empty surface record.
    void TearDown() override
    {
        // The engine's surfaces go before the GL objects beneath them, and both go while device
        // and context still exist.
        ReleaseEngineSurfacesGLES(&m_Surface);
        ReleaseSystemSurfaceGLES(&m_Surface);
        ReleaseTargetSurfaceGLES(&m_Surface);
        ReleaseDepthBufferGLES(&m_Surface);
        SetGfxDevice(nullptr);
        apple::EAGLContextRelease(m_Context);
        m_Context = nullptr;
        // Make does not set sampleCount, so this fresh record is what keeps a count of 4 from
        // reaching the next case.
        m_Surface = OrmelDisplaySurfaceGLES();
        ResetRenderingGLES();
        apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    }
    bool Called(const std::string& call) const
    {
        // The whole text is compared, arguments included, so a call with another size or object
        // name does not match.
        const std::vector<std::string>& calls = m_Recorder.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    apple::EAGLContext* m_Context = nullptr;
    apple::EAGLLayer m_Layer;
    OrmelDisplaySurfaceGLES m_Surface;
};

TEST_F(ShellSurfacesOnRecorder, DepthFormatsAndStencilFollowThePackedDepthStencilExtension)
{
    struct Case
    {
        int api;
        const char* extensions;
        bool depth24;
        GLenum format;
        bool stencil;
    };
    // Stencil comes only with the packed 24-bit format. OpenGL ES 2 needs the extension for it,
    // OpenGL ES 3 has it in its core. A 16-bit depth buffer has no stencil even where the
    // extension is present.
    const Case cases[] = {
        {apiOpenGLES2, "", true, GL_DEPTH_COMPONENT24, false},
        {apiOpenGLES2, "GL_OES_packed_depth_stencil", true, GL_DEPTH24_STENCIL8, true},
        {apiOpenGLES2, "GL_OES_packed_depth_stencil", false, GL_DEPTH_COMPONENT16, false},
        {apiOpenGLES3, "", true, GL_DEPTH24_STENCIL8, true},
        {apiOpenGLES3, "", false, GL_DEPTH_COMPONENT16, false},
    };
    for (const Case& c : cases)
    {
        const GLESProfile base = c.api == apiOpenGLES2 ? GLESProfile::GLES20() : GLESProfile::GLES30();
        Make(c.api, With(base, c.extensions));
        // 16-bit colour beside it changes nothing of the depth buffer.
        m_Surface.color32Bit = 0;
        m_Surface.depth24Bit = c.depth24;
        Build();
        const std::string what = std::to_string(c.api) + " '" + c.extensions + "' " + std::to_string(c.depth24);
        EXPECT_EQ(m_Surface.depthFormat, c.format) << what;
        EXPECT_EQ(m_Surface.colorFormat, (GLenum)GL_RGB565) << what;
        EXPECT_EQ(m_Layer.colorFormat, apple::kEAGLColorFormatRGB565) << what;
        // The recorder writes object names as numbers. With the packed format this same
        // renderbuffer must appear at both the depth and the stencil attachment.
        const std::string name = std::to_string(m_Surface.depthRenderbuffer);
        EXPECT_TRUE(Called("glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, " + name +
                           ")"))
            << what << "\n" << m_Recorder.Text();
        EXPECT_EQ(Called("glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, " + name +
                         ")"),
                  c.stencil)
            << what;
        TearDown();
    }
}

TEST_F(ShellSurfacesOnRecorder, AtTheScreensSizeTheEngineRendersIntoTheSystemFramebufferAndNothingIsStretched)
{
    Make(apiOpenGLES3, GLESProfile::GLES30());
    Build();
    // Zero means that no such object was made. The engine's colour buffer then stands for the
    // system framebuffer, and separate system buffers are not needed.
    EXPECT_EQ(m_Surface.targetFramebuffer, 0u);
    EXPECT_EQ(m_Surface.msaaFramebuffer, 0u);
    EXPECT_NE(m_Surface.renderColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
    EXPECT_TRUE(Called("glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 96)")) << "the layer's storage";
    m_Recorder.Clear();
    PreparePresentGLES(&m_Surface);
    EXPECT_EQ(m_Recorder.Count("glBlitFramebuffer"), 0);
    EXPECT_EQ(m_Recorder.Count("glDrawArrays") + m_Recorder.Count("glDrawElements"), 0);
    // Only depth and stencil of the system framebuffer are let go.
    EXPECT_EQ(m_Recorder.CallsTo("glInvalidateFramebuffer"),
              std::vector<std::string>{
                  "glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, [GL_DEPTH_ATTACHMENT GL_STENCIL_ATTACHMENT])"});
}

TEST_F(ShellSurfacesOnRecorder, APPLEMultisamplingOnOpenGLES2AndTheBlitResolveOnOpenGLES3)
{
    // Without the extension no multisampled framebuffer is made.
    Make(apiOpenGLES2, GLESProfile::GLES20());
    m_Surface.sampleCount = 4;
    Build();
    // Four samples were asked for, but the capability decides: rendering falls back to a single
    // sample without an error.
    EXPECT_FALSE(GetGLESSurfaceCapabilities().msaaAvailable);
    EXPECT_EQ(m_Surface.msaaFramebuffer, 0u);
    EXPECT_EQ(m_Recorder.Count("glRenderbufferStorageMultisample"), 0);
    TearDown();

    // The profile needs the extension names and also the entry points, which are looked up by
    // name.
    Make(apiOpenGLES2, With(GLESProfile::GLES20(), "GL_APPLE_framebuffer_multisample GL_EXT_discard_framebuffer",
                            {"glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE",
                             "glDiscardFramebufferEXT"}));
    m_Surface.sampleCount = 4;
    Build();
    ASSERT_NE(m_Surface.msaaFramebuffer, 0u);
    EXPECT_EQ(m_Recorder.CallsTo("glRenderbufferStorageMultisample"),
              (std::vector<std::string>{"glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, 64, 96)",
                                        "glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, "
                                        "64, 96)"}))
        << "colour and depth";
    // The recorder logs APPLE's function under the core name, so the call list cannot tell them
    // apart. The lookups can, and they are read before the recorder is cleared.
    const std::vector<std::string>& lookups = m_Recorder.Lookups();
    EXPECT_NE(std::find(lookups.begin(), lookups.end(), "glRenderbufferStorageMultisampleAPPLE"), lookups.end())
        << "APPLE's storage, not the core one";
    m_Recorder.Clear();
    PreparePresentGLES(&m_Surface);
    // OpenGL ES 2 has no glBlitFramebuffer in its core, so the samples are resolved by APPLE's own
    // call.
    EXPECT_EQ(m_Recorder.Count("glResolveMultisampleFramebufferAPPLE"), 1);
    EXPECT_EQ(m_Recorder.Count("glBlitFramebuffer"), 0);
    EXPECT_EQ(m_Recorder.Count("glDiscardFramebufferEXT"), 3) << m_Recorder.Text();
    TearDown();

    Make(apiOpenGLES3, GLESProfile::GLES30());
    m_Surface.sampleCount = 4;
    Build();
    ASSERT_NE(m_Surface.msaaFramebuffer, 0u);
    m_Recorder.Clear();
    PreparePresentGLES(&m_Surface);
    // Source and destination are the same 64x96 rectangle, as OpenGL ES 3 requires when a blit
    // resolves samples. Only colour is copied.
    EXPECT_EQ(m_Recorder.CallsTo("glBlitFramebuffer"),
              std::vector<std::string>{
                  "glBlitFramebuffer(0, 0, 64, 96, 0, 0, 64, 96, GL_COLOR_BUFFER_BIT, GL_NEAREST)"});
    EXPECT_EQ(m_Recorder.Count("glResolveMultisampleFramebufferAPPLE"), 0);
}

TEST_F(ShellSurfacesOnRecorder, ATargetBelowTheScreensSizeIsALinearClampedRGBATexture)
{
    Make(apiOpenGLES3, GLESProfile::GLES30());
    // Half of 64x96 on each side, which forces a separate target that is stretched to the screen
    // at present.
    m_Surface.renderWidth = 32;
    m_Surface.renderHeight = 48;
    Build();
    ASSERT_NE(m_Surface.targetTexture, 0u);
    ASSERT_NE(m_Surface.targetFramebuffer, 0u);
    // Linear filtering smooths the enlargement from 32 to 64 pixels. Clamping keeps the border
    // from blending with the opposite edge.
    for (const char* parameter : {"glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                                  "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
                                  "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)",
                                  "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)"})
        EXPECT_TRUE(Called(parameter)) << parameter << "\n" << m_Recorder.Text();
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].internalFormat, (GLenum)GL_RGBA);
    EXPECT_EQ(m_Recorder.Uploads()[0].type, (GLenum)GL_UNSIGNED_BYTE);
    EXPECT_EQ(m_Recorder.Uploads()[0].width, 32);
    // The system framebuffer gets surfaces of its own, for the stretch.
    EXPECT_NE(m_Surface.systemColorBuffer, nullptr);
    EXPECT_NE(m_Surface.systemDepthBuffer, nullptr);
    EXPECT_EQ(m_Surface.renderColorBuffer->width, 32);
    EXPECT_EQ(m_Surface.systemColorBuffer->width, 64);
}

TEST_F(ShellSurfacesOnRecorder, AGLErrorIsPrintedWithItsPlaceAndTheRebuildGoesOn)
{
    Make(apiOpenGLES3, GLESProfile::GLES30());
    // Queued before the build, so the first error check inside it picks this up.
    m_Recorder.QueueError(GL_OUT_OF_MEMORY);
    m_Console.Clear();
    Build();
    const std::string& text = m_Console.GetText();
    // rfind with position 0 tests for a prefix. The line number after the colon is left open.
    EXPECT_EQ(text.rfind("OpenGLES error 0x0505 in Classes/Ormel/GlesHelper:", 0), 0u) << text;
    // One newline means one report: the error is consumed when read, and later checks find
    // nothing.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(m_Surface.depthRenderbuffer, 0u) << "built all the same";
    EXPECT_NE(m_Surface.renderDepthBuffer, nullptr);
}
} // namespace

} // namespace shell_rendering
