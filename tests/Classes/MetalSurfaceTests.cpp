// The shell's Metal surfaces over the stand-in's device and layer: which textures each size and
// sample count makes, the engine surfaces over them, the drawable of each frame, the upscale,
// frame numbers and their completion, and a frame without a drawable; what a window shows on
// Metal of the splash and of the device's own surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/MetalHelper.h"
#include "Classes/Ormel/UpscaleBlit.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/DesktopSurfaces.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/WebViewController.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/AdInterstitial.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Displays.h"
#include "platform/apple/Exception.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/apple/SharedApplication.h"
#include "platform/metal/MetalLayer.h"
#include "support/ImageFixtures.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDeviceFixture.h"

namespace metal_surface
{
namespace
{
// Counts the OnFrameResolved calls. The fixture's constructor sets it back to 0, so a test can
// compare it with an absolute number.
int s_Resolved = 0;
// Installed as the shared render delegate. The count lives outside the object, so a test reads it
// without keeping a pointer to the delegate, which the destructor takes away again.
class ResolveCounter : public RenderPluginDelegate, public OnFrameResolvedCall
{
public:
    void OnFrameResolved() override { ++s_Resolved; }
};

// Holds one display surface, filled in by hand without a display connection, so a test can call
// the shell's Metal functions one at a time and look at the surface between two calls.
class ShellMetalSurfaces : public MetalDeviceTest
{
protected:
    ShellMetalSurfaces()
    {
        // The device comes first: the surface's device and command queue below are taken from it.
        MakeDevice();
        m_Layer = mtl::MakeRef<mtl::MetalLayer>();
        m_Surface.displayLayer = m_Layer.Get();
        m_Surface.metalDevice = m_StandIn;
        m_Surface.commandQueue = m_StandIn->NewCommandQueue();
        m_Surface.api = 4;
        s_Resolved = 0;
        SetRenderDelegate(std::make_shared<ResolveCounter>());
        // This choice is global to the process and decides which kind of engine surface and pixel
        // buffer is made. The destructor sets OpenGL ES 3 again for the tests that follow.
        apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
        // The upscale draws through the screen manager's blit texture.
        if (GetScreenManagerPtr() == nullptr)
        {
            CreateScreenManager();
            // Remembers that the manager was made here, so the destructor leaves alone one that
            // already existed.
            m_OwnScreen = true;
        }
    }
    ~ShellMetalSurfaces() override
    {
        // From here the teardown runs from the users to the used: the delegate, the upscale's
        // texture, the drawable, then the surfaces built over the textures before the textures
        // themselves.
        SetRenderDelegate(nullptr);
        ReleaseUpscaleTextureMTL();
        ReleaseDrawableMTL(&m_Surface);
        ReleaseEngineSurfacesMTL(&m_Surface);
        ReleaseTargetSurfaceMTL(&m_Surface);
        ReleaseDepthBufferMTL(&m_Surface);
        // Completion handlers may still be pending on their own thread. They have to finish before
        // the members and the base fixture's device are destroyed, which happens after this body.
        mtl::WaitForCompletionThreadIdle();
        apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
        if (m_OwnScreen)
        {
            // The registry owns the texture; the test's registry ends with the test.
            if (Object* blit = GetScreenManager().FindLowerResBlitTexture())
                DeleteObject(blit);
            // Comes after the blit texture is deleted, because that texture is looked up through
            // the manager.
            ReleaseScreenManager();
        }
    }

    // Makes the textures for one pair of sizes and a sample count, and binds the engine surfaces
    // last, over the textures the three calls before it made. It may be called again on the same
    // surface with other sizes. Build(320, 480, 160, 240, 2), for example, gives a 160 x 240
    // colour target and a 2-sample texture that resolves into it.
    void Build(uint32_t systemWidth, uint32_t systemHeight, uint32_t renderWidth, uint32_t renderHeight, int samples)
    {
        m_Surface.systemWidth = systemWidth;
        m_Surface.systemHeight = systemHeight;
        m_Surface.renderWidth = renderWidth;
        m_Surface.renderHeight = renderHeight;
        m_Surface.sampleCount = samples;
        BuildSystemSurfaceMTL(&m_Surface);
        BuildTargetSurfaceMTL(&m_Surface);
        BuildDepthBufferMTL(&m_Surface);
        BindEngineSurfacesMTL(&m_Surface);
    }

    // The cast is unchecked. It holds because the fixture chose Metal before any engine surface
    // was made.
    static MetalRenderSurface* Metal(RenderSurfaceBase* surface) { return static_cast<MetalRenderSurface*>(surface); }

    // The fixture's own reference, through which the tests read the layer's settings, the count of
    // presented drawables and the shown texture.
    mtl::Ref<mtl::MetalLayer> m_Layer;
    OrmelDisplaySurfaceMTL m_Surface;
    bool m_OwnScreen = false;
};
} // namespace

TEST_F(ShellMetalSurfaces, TheLayerIsSetUpOpaqueBlackBGRAAndNotFramebufferOnly)
{
    Build(320, 480, 320, 480, 0);
    EXPECT_EQ(m_Layer->device, m_StandIn);
    EXPECT_EQ(m_Layer->pixelFormat, mtl::kPixelFormatBGRA8Unorm);
    // A framebuffer-only drawable could serve as a render target and nothing more; the desktop
    // surfaces are copied into it and the tests read it back, so the flag has to be off.
    EXPECT_FALSE(m_Layer->framebufferOnly);
    EXPECT_FALSE(m_Layer->presentsWithTransaction);
    EXPECT_TRUE(m_Layer->drawsAsynchronously);
    EXPECT_EQ(m_Layer->backgroundColor, (std::array<double, 4>{0.0, 0.0, 0.0, 1.0}));
    // The surface keeps the format as a plain number; 80 is Metal's value for the BGRA8Unorm
    // checked on the layer above.
    EXPECT_EQ(m_Surface.colorFormat, 80u);
}

TEST_F(ShellMetalSurfaces, EachSizeAndSampleCountRendersIntoItsOwnTargets)
{
    struct Case
    {
        const char* name;
        uint32_t renderWidth, renderHeight;
        int samples;
        // What the row expects: an off-screen colour target when the rendering size differs from
        // the screen's, and a multisampled texture when the sample count is not 0. The two are
        // independent, so the four rows cover each combination.
        bool offscreen, multisampled;
    };
    const Case cases[] = {
        {"screen size", 320, 480, 0, false, false},
        {"screen size, 4 samples", 320, 480, 4, false, true},
        {"lower resolution", 160, 240, 0, true, false},
        {"lower resolution, 2 samples", 160, 240, 2, true, true},
    };
    // All rows share one surface, so this also checks that a rebuild drops what it no longer
    // needs: the third row must lose the multisampled texture the second one made.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(320, 480, c.renderWidth, c.renderHeight, c.samples);
        // Fatal checks, since the lines below go through these pointers.
        ASSERT_EQ((bool)m_Surface.targetColorRT, c.offscreen);
        ASSERT_EQ((bool)m_Surface.targetAAColorRT, c.multisampled);
        if (c.offscreen)
        {
            EXPECT_EQ(m_Surface.targetColorRT->GetLabel(), "targetColorRT");
            EXPECT_EQ(m_Surface.targetColorRT->GetWidth(), c.renderWidth);
            EXPECT_EQ(m_Surface.targetColorRT->GetPixelFormat(), mtl::kPixelFormatBGRA8Unorm);
        }
        if (c.multisampled)
        {
            EXPECT_EQ(m_Surface.targetAAColorRT->GetLabel(), "targetAAColorRT");
            EXPECT_EQ(m_Surface.targetAAColorRT->GetTextureType(), mtl::kTextureType2DMultisample);
            EXPECT_EQ(m_Surface.targetAAColorRT->GetSampleCount(), (uint64_t)c.samples);
        }
        // Depth and stencil of the rendering size and its samples.
        ASSERT_TRUE(m_Surface.depthTexture && m_Surface.stencilTexture);
        // Metal's numbers for Depth32Float and Stencil8: two separate textures, not one combined
        // format.
        EXPECT_EQ(m_Surface.depthTexture->GetPixelFormat(), 252);
        EXPECT_EQ(m_Surface.stencilTexture->GetPixelFormat(), 253);
        EXPECT_EQ(m_Surface.depthTexture->GetHeight(), c.renderHeight);
        // Metal wants the same sample count on all attachments of a pass, so depth has to be
        // multisampled whenever colour is.
        EXPECT_EQ(m_Surface.depthTexture->GetTextureType(),
                  c.multisampled ? mtl::kTextureType2DMultisample : mtl::kTextureType2D);
        EXPECT_EQ(Metal(m_Surface.renderDepthBuffer)->texture, m_Surface.depthTexture);
        EXPECT_EQ(Metal(m_Surface.renderDepthBuffer)->secondTexture, m_Surface.stencilTexture);

        // Without an off-screen target the engine renders into the drawable (through the
        // multisampled texture when there is one); with one, the drawable is the system's.
        EXPECT_EQ(m_Surface.systemColorBuffer != nullptr, c.offscreen);
        // With samples the colour surface already has its multisampled texture here, so the check
        // is for the plain case, where the drawable is the sole storage and has not been acquired
        // yet.
        if (!c.offscreen && !c.multisampled)
        {
            EXPECT_TRUE(HasNoStorage(*Metal(m_Surface.renderColorBuffer))) << "a placeholder until the frame";
        }
        AcquireDrawableMTL(&m_Surface);
        ASSERT_TRUE(m_Surface.drawable);
        // A reference of its own, to compare with what AcquireDrawableMTL has put into the engine
        // surfaces.
        const mtl::Ref<mtl::Texture> drawn = m_Surface.drawableTexture;
        EXPECT_EQ(drawn->GetWidth(), 320u);
        MetalRenderSurface* color = Metal(m_Surface.renderColorBuffer);
        if (c.offscreen)
        {
            EXPECT_EQ(Metal(m_Surface.systemColorBuffer)->texture, drawn);
            // `texture` is drawn into and `secondTexture` receives the resolve. With 2 samples at
            // 160 x 240 they are targetAAColorRT and targetColorRT; without samples there is
            // nothing to resolve and the second is null.
            EXPECT_EQ(color->texture, c.multisampled ? m_Surface.targetAAColorRT : m_Surface.targetColorRT);
            EXPECT_EQ(color->secondTexture, c.multisampled ? m_Surface.targetColorRT : nullptr);
        }
        else
        {
            // The same pairing with the drawable in the target's place: 4 samples at screen size
            // resolve straight into it.
            EXPECT_EQ(color->texture, c.multisampled ? m_Surface.targetAAColorRT : drawn);
            EXPECT_EQ(color->secondTexture, c.multisampled ? drawn : nullptr);
        }
        // Both references are dropped, so the next row is built with no drawable held.
        ReleaseDrawableMTL(&m_Surface);
        EXPECT_FALSE(m_Surface.drawable);
        EXPECT_FALSE(m_Surface.drawableTexture);
    }
}

TEST_F(ShellMetalSurfaces, AtScreenSizeNothingIsUpscaledAndTheFrameIsStillResolved)
{
    Build(320, 480, 320, 480, 0);
    LowerResBlitTexture* blit = ShellLowerResBlitTexture();
    ASSERT_NE(blit, nullptr);
    // A size no build here uses. An upscale would set the texture to the rendering size, as the
    // next test shows, so a width still 7 proves that none ran.
    blit->SetSize(7, 7);
    AcquireDrawableMTL(&m_Surface);
    PreparePresentMTL(&m_Surface);
    EXPECT_EQ(s_Resolved, 1);
    EXPECT_EQ(blit->GetDataWidth(), 7) << "the blit texture was not used";
}

TEST_F(ShellMetalSurfaces, ALowerResolutionIsStretchedWithUpsideDownTexels)
{
    Build(320, 480, 160, 240, 0);
    AcquireDrawableMTL(&m_Surface);
    BeginFrameMTL(&m_Surface);
    PreparePresentMTL(&m_Surface);
    EXPECT_EQ(s_Resolved, 1);
    LowerResBlitTexture* blit = ShellLowerResBlitTexture();
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->GetDataWidth(), 160);
    EXPECT_EQ(blit->GetDataHeight(), 240);
    // The size of one texel of the 160 x 240 source. The minus on Y marks the picture as upside
    // down for shaders that read the texel size.
    EXPECT_FLOAT_EQ(blit->GetTexelSizeX(), 1.0f / 160.0f);
    EXPECT_FLOAT_EQ(blit->GetTexelSizeY(), -1.0f / 240.0f);
    ReleaseDrawableMTL(&m_Surface);
    EndFrameMTL();
}

TEST_F(ShellMetalSurfaces, FramesAreNumberedByOneAndPresentOnlyWithADrawable)
{
    Build(320, 480, 320, 480, 0);
    // The counter belongs to the process and earlier tests have moved it, so the frames are
    // checked relative to this value.
    const uint32_t first = GetMetalFrameCounter();
    for (uint32_t frame = 1; frame <= 2; ++frame)
    {
        AcquireDrawableMTL(&m_Surface);
        BeginFrameMTL(&m_Surface);
        EXPECT_EQ(GetMetalFrameCounter(), first + frame);
        PreparePresentMTL(&m_Surface);
        PresentSurfaceMTL(&m_Surface);
        ReleaseDrawableMTL(&m_Surface);
        EndFrameMTL();
        // Completion is reported from another thread; without the wait the number read below could
        // still be that of the frame before.
        mtl::WaitForCompletionThreadIdle();
        // The completion handler reports the frame it was added in.
        EXPECT_EQ(GetMetalCompletedFrame(), first + frame);
        // An absolute count works here, because the layer is new for each test.
        EXPECT_EQ(m_Layer->GetDrawablesPresented(), (int)frame);
    }

    // The third frame: it is begun, ended and completed like the others, so the completed number
    // reaches first + 3 while the presented count stays at 2.
    m_Layer->SetDrawablesAvailable(false);
    AcquireDrawableMTL(&m_Surface);
    EXPECT_FALSE(m_Surface.drawable);
    BeginFrameMTL(&m_Surface);
    PresentSurfaceMTL(&m_Surface);
    ReleaseDrawableMTL(&m_Surface);
    EndFrameMTL();
    mtl::WaitForCompletionThreadIdle();
    EXPECT_EQ(m_Layer->GetDrawablesPresented(), 2) << "nothing presented without a drawable";
    EXPECT_EQ(GetMetalCompletedFrame(), first + 3);
}

namespace
{
// Static because the assertion handler is a plain function with no context to carry a list. A test
// has to clear it before use.
std::vector<std::string> s_Assertions;
void RecordMetalAssertion(const char*, const char*, int line, const char* description)
{
    // Keeps the line and the text, such as "103 " and the condition; the two strings before the
    // line are left out.
    s_Assertions.push_back(std::to_string(line) + " " + description);
}
} // namespace

TEST_F(ShellMetalSurfaces, TheTextureCacheMakesBGRATexturesOfMetalBuffersOnTheDevice)
{
    apple::CVTextureCacheBase* cache = CVCacheCreate();
    ASSERT_NE(cache, nullptr);
    apple::CVPixelBuffer* buffer = CVCachePixelBufferCreate(2, 1);
    ASSERT_NE(buffer, nullptr);
    // The buffer's compatibility follows the rendering API chosen in the fixture's constructor.
    EXPECT_TRUE(buffer->attributes.metalCompatibility);
    EXPECT_FALSE(buffer->attributes.openGLESCompatibility);
    // Two pixels of four bytes, all different, so a swapped channel or pixel would show in the
    // comparison.
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(pixels, pixels + 8, buffer->bytes.begin());

    apple::CVCacheTextureBase* texture = CVCacheTextureFromImage(cache, buffer, 2, 1);
    ASSERT_NE(texture, nullptr);
    mtl::Texture* metal = GetMetalTextureFromCVTextureCache(texture);
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->GetPixelFormat(), mtl::kPixelFormatBGRA8Unorm);
    // The generic accessor gives the Metal texture's pointer as an integer.
    EXPECT_EQ(CVCacheTextureObject(texture), (intptr_t)metal);
    uint8_t read[8] = {};
    mtl::Region region;
    region.size = mtl::Size{2, 1, 1};
    // Reads the 2 x 1 region of level 0, slice 0, with 8 bytes to a row.
    metal->GetBytes(read, 8, 0, region, 0, 0);
    EXPECT_TRUE(std::equal(read, read + 8, pixels));

    // A GL name is no answer on Metal; a size other than the buffer's is refused and printed.
    apple::SetAssertionHandler(RecordMetalAssertion);
    s_Assertions.clear();
    GetGLTextureFromCVTextureCache(texture);
    // Taken off at once, so that the list holds what this single call raised.
    apple::SetAssertionHandler(nullptr);
    // The 103 is the source line of the assertion, so moving that assertion within its file means
    // changing this text too.
    EXPECT_EQ(s_Assertions, (std::vector<std::string>{"103 OrmelSelectedRenderingAPI() != apiMetal"}));
    {
        ConsoleCapture console;
        // The buffer is 2 wide and 4 is asked for. The message carries the OpenGL ES function's
        // name on Metal as well.
        EXPECT_EQ(CVCacheTextureFromImage(cache, buffer, 4, 1), nullptr);
        EXPECT_TRUE(console.Contains("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6681"));
    }
    // Done while there is still a device; the last part of the test takes it away.
    CVCacheReleaseRenderTarget(cache, texture, buffer);

    // Without a device no cache is made.
    mtl::SetSystemDefaultDevice(nullptr);
    ConsoleCapture console;
    EXPECT_EQ(CVCacheCreate(), nullptr);
    EXPECT_TRUE(console.Contains("Error at CVOpenGLESTextureCacheCreate: -6661"));
}

TEST_F(ShellMetalSurfaces, WithTheTextureCacheTheOffscreenTargetIsTheCachesTextureAtScreenSizeToo)
{
    // Has to be set before Build, which decides from it where the colour target comes from.
    m_Surface.useTextureCache = 1;
    Build(320, 480, 320, 480, 0);
    ASSERT_NE(m_Surface.textureCache, nullptr);
    ASSERT_NE(m_Surface.cacheTexture, nullptr);
    ASSERT_NE(m_Surface.cachePixelBuffer, nullptr);
    // The same texture object, not a copy. At this size and sample count a build without the cache
    // has no off-screen target at all.
    EXPECT_EQ(m_Surface.targetColorRT.Get(), GetMetalTextureFromCVTextureCache(m_Surface.cacheTexture));
    EXPECT_EQ(m_Surface.targetColorRT->GetLabel(), "targetColorRT");
    EXPECT_NE(m_Surface.systemColorBuffer, nullptr) << "the drawable is the system surface";
    // The destructor calls this again on the surface it has emptied, so the release has to accept
    // one with nothing left.
    ReleaseTargetSurfaceMTL(&m_Surface);
    EXPECT_EQ(m_Surface.textureCache, nullptr);
    EXPECT_EQ(m_Surface.cacheTexture, nullptr);
    EXPECT_EQ(m_Surface.cachePixelBuffer, nullptr);
    EXPECT_FALSE(m_Surface.targetColorRT);
}

namespace
{
// BGRA rows from the top, as the drawable keeps them.
std::vector<uint8_t> PaintedOver(std::vector<uint8_t> pixels, int width, const std::vector<DesktopSurfaceRect>& rects)
{
    // Painted in list order, so a later rectangle covers an earlier one. The rectangles must lie
    // inside the picture: nothing is clipped. The pixels are passed by value and the caller's
    // picture stays as it was.
    for (const DesktopSurfaceRect& rect : rects)
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x)
            {
                // Widened before multiplying. In a picture 1136 wide, x 20 and y 615 give (615 *
                // 1136 + 20) * 4 = 2794640.
                uint8_t* pixel = &pixels[((size_t)y * width + x) * 4];
                pixel[0] = rect.b;
                pixel[1] = rect.g;
                pixel[2] = rect.r;
                pixel[3] = 255;
            }
    return pixels;
}

const uint8_t* ShownPixel(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    // Points into the caller's vector, so it is good until that vector is changed.
    return &pixels[((size_t)y * width + x) * 4];
}
} // namespace

// The banner's strip and the in-app page lie over the frame's drawable as on OpenGL ES, the
// game's picture between them, whether the engine drew into the drawable or at a lower size
// that was stretched onto it.
TEST_F(ShellMetalSurfaces, TheDesktopSurfacesAreCopiedOverTheFramesDrawableWithTheGamesPictureBetween)
{
    const int width = 1136, height = 640;
    apple::AdBannerSetRootViewSize((float)width, (float)height);
    apple::AdBanner* banner = apple::AdBannerCreate(apple::kAdBannerTypeBanner, 1);
    apple::AdBannerLoadAd(banner);
    apple::AdBannerShow(banner, true);
    WebViewController page;
    page.Load("http://example.com/help");
    const std::vector<DesktopSurfaceRect> rects = CollectDesktopSurfaces(width, height, 1.0);
    // With no rectangles the comparison below would pass without any surface having been drawn.
    ASSERT_FALSE(rects.empty());
    // 1136 x 640 draws straight into the drawable; 568 gives 568 * 640 / 1136 = 320 rows and goes
    // through the upscale.
    for (int renderWidth : {width, width / 2})
    {
        SCOPED_TRACE(renderWidth);
        Build(width, height, renderWidth, renderWidth * height / width, 0);
        AcquireDrawableMTL(&m_Surface);
        BeginFrameMTL(&m_Surface);
        PreparePresentMTL(&m_Surface);
        // The game's picture, as the upscale or the engine left it: one colour over the drawable.
        std::vector<uint8_t> game((size_t)width * height * 4);
        for (size_t p = 0; p < game.size(); p += 4)
        {
            game[p] = 90;
            game[p + 1] = 60;
            game[p + 2] = 30;
            game[p + 3] = 255;
        }
        // Overwrites whatever was drawn with one known colour, so the expected picture can be
        // worked out byte by byte.
        m_Surface.drawableTexture->ReplaceRegion(mtl::MakeRegion(0, 0, 0, width, height, 1), 0, game.data(),
                                                 (uint64_t)width * 4);
        // Has to come after the game's picture, which would otherwise cover the surfaces, and
        // before the drawable is presented.
        DrawDesktopSurfacesMTL(&m_Surface);
        PresentSurfaceMTL(&m_Surface);
        ReleaseDrawableMTL(&m_Surface);
        EndFrameMTL();
        mtl::WaitForCompletionThreadIdle();
        // front() is evaluated just when the check fails, and then the list has an entry.
        EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
        mtl::Ref<mtl::Texture> shown = m_Layer->GetShownTexture();
        ASSERT_TRUE(shown);
        const std::vector<uint8_t> pixels = shown->ReadLevel(0, 0);
        const std::vector<uint8_t> expected = PaintedOver(game, width, rects);
        // Counted instead of comparing the vectors in one check, which on failure would try to
        // print two pictures of 2908160 bytes.
        size_t wrong = 0;
        for (size_t p = 0; p < expected.size(); ++p)
            wrong += pixels[p] != expected[p];
        EXPECT_EQ(wrong, 0u);
        // Where they are, as a player sees them: the strip's middle along the bottom 50 points,
        // the page's white, the game beside the page.
        EXPECT_EQ(ShownPixel(pixels, width, 20, height - 25)[0], 120);
        EXPECT_EQ(ShownPixel(pixels, width, 20, height - 25)[2], 30);
        EXPECT_EQ(ShownPixel(pixels, width, width / 2, 200)[1], 255);
        EXPECT_EQ(ShownPixel(pixels, width, width - 10, 100)[0], 90);
    }
    // The page and the banner are taken away and the banner's events drained, so no desktop
    // surface is left for later tests, as the last check confirms.
    page.Action();
    apple::AdBannerDestroy(banner);
    apple::AdBannerTakeEvents();
    EXPECT_TRUE(CollectDesktopSurfaces(width, height, 1.0).empty());
}

// The splash on Metal: the main display's layer gives a drawable, the launch image is fitted
// into it over black with its top row at the top, and it is presented; a damaged image is
// reported and the window shows black.
TEST_F(ShellMetalSurfaces, TheSplashPresentsTheLaunchImageFittedIntoADrawableOfTheMainDisplay)
{
    const std::filesystem::path bundle = std::filesystem::current_path() / "shell_metal_splash_bundle";
    std::filesystem::create_directories(bundle);
    apple::SetApplicationBundlePath(bundle.string());
    // Set before the display manager starts, so that the main display is made at this size.
    apple::SetBuiltInScreenSize(1024, 768);
    DisplayManagerStart();
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    ASSERT_NE(main, nullptr);
    main->EnsureLayer();
    RenderingSurfaceParams params;
    params.renderW = 1024;
    params.renderH = 768;
    params.use32bitColor = true;
    main->RecreateSurface(params);
    ASSERT_NE(main->SurfaceMTL(), nullptr);
    mtl::MetalLayer* layer = main->SurfaceMTL()->displayLayer;
    ASSERT_NE(layer, nullptr);

    // Comes before the image is written, because the file has to carry the name the splash chose.
    ShowSplashScreen();
    ASSERT_FALSE(GetSplashScreen().imageName.empty());
    const std::string image = (bundle / (GetSplashScreen().imageName + ".png")).string();
    // Four columns and two rows of colours, the top row first as the file keeps it.
    const uint8_t colours[8][3] = {{255, 0, 0},   {0, 255, 0},     {0, 0, 255},   {255, 255, 0},
                                   {0, 255, 255}, {255, 0, 255},   {255, 255, 255}, {128, 64, 32}};
    PNGFixture fixture;
    fixture.width = 4;
    fixture.height = 2;
    for (const auto& colour : colours)
        fixture.pixels.insert(fixture.pixels.end(), colour, colour + 3);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // splash reads it.
    std::ofstream(image, std::ios::binary) << EncodePNGFixture(fixture);

    EXPECT_TRUE(DrawSplashScreen());
    mtl::WaitForCompletionThreadIdle();
    EXPECT_EQ(layer->GetDrawablesPresented(), 1);
    mtl::Ref<mtl::Texture> shown = layer->GetShownTexture();
    ASSERT_TRUE(shown);
    std::vector<uint8_t> pixels = shown->ReadLevel(0, 0);
    // 4 x 2 fitted into 1024 x 768: 1024 x 512, bands of 128 above and below.
    for (int cell = 0; cell < 8; ++cell)
    {
        // The middle of each 256 x 256 cell, away from the edges where colours may blend. Cell 5
        // is column 1, row 1: x = 256 + 128 = 384, y = 128 + 256 + 128 = 512.
        const uint8_t* pixel = ShownPixel(pixels, 1024, (cell % 4) * 256 + 128, 128 + (cell / 4) * 256 + 128);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[2 - channel], colours[cell][channel], 1) << "cell " << cell << " channel " << channel;
    }
    // The first and last rows of both bands; the image fills rows 128 to 639 between them.
    for (int y : {0, 127, 640, 767})
        EXPECT_EQ(ShownPixel(pixels, 1024, 512, y)[0] + ShownPixel(pixels, 1024, 512, y)[1] +
                      ShownPixel(pixels, 1024, 512, y)[2],
                  0)
            << "the band at row " << y;
    EXPECT_EQ(ShownPixel(pixels, 1024, 512, 0)[3], 255);

    // Twenty bytes hold the PNG signature and the start of the header chunk, cut off before the
    // height, so the image cannot be decoded.
    std::filesystem::resize_file(image, 20);
    {
        LogRecorder log;
        EXPECT_FALSE(DrawSplashScreen());
        EXPECT_NE(log.Texts().find("The launch image '" + image + "'"), std::string::npos) << log.Texts();
    }
    mtl::WaitForCompletionThreadIdle();
    // The failed draw still presented a drawable: false tells of the image, not of the window.
    EXPECT_EQ(layer->GetDrawablesPresented(), 2);
    pixels = layer->GetShownTexture()->ReadLevel(0, 0);
    // Three zero bytes in each pixel of four: the colours are black and alpha is not zero.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), (std::ptrdiff_t)(pixels.size() / 4 * 3))
        << "the window shows black";
    // With the splash hidden, drawing it returns false as well.
    HideSplashScreen();
    EXPECT_FALSE(DrawSplashScreen());
    DisplayManagerStop();
    apple::SetApplicationBundlePath("");
    std::filesystem::remove_all(bundle);
}

} // namespace metal_surface
