// The shell's frame loop and display surfaces in the player, headless on OpenGL ES 3 over Mesa,
// on the demo level "Display demo" (the coloured quad; the camera's script asks the main display
// for half the screen's size). One player runs through the tests in order: frame 30 of the
// display-link ticks against the reference picture; the surface rebuilds of a new sample count
// and a new screen size; a checkerboard drawn at 320 x 480 stretched over a 640 x 960 screen;
// the multisample resolve; the pause; an external screen's request and its cameras; the splash's
// launch image at the device sizes; the banner, the in-app page (at the phone's and the tablet's
// size), the keyboard's bar and an interstitial drawn over the game's picture, and the clicks each
// of them takes.

#include "tests/Classes/PlayerSceneSupport.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/DesktopSurfaces.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/WebViewController.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/AdInterstitial.h"
#include "platform/apple/Displays.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/UserDefaults.h"
#include "scriptapi/Graphics/Display.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_display_scene
{
namespace
{
PlayerOnDemoLevel* s_DisplayPlayer = nullptr;

OrmelDisplaySurfaceGLES& MainSurface()
{
    return *DisplayManager::Instance().MainDisplay()->SurfaceGLES();
}

void Ticks(int count)
{
    for (int tick = 0; tick < count; ++tick)
        ASSERT_TRUE(RepaintTick(false, true)) << "the player quit at tick " << tick;
}

void SetAntiAliasing(int samples)
{
    QualitySettings& quality = GetQualitySettings();
    if (quality.GetLevels().empty())
        quality.GetLevels() = {QualitySetting()};
    for (QualitySetting& level : quality.GetLevels())
        level.antiAliasing = samples;
}

// The RGBA of a pixel of the framebuffer, rows from the bottom.
std::array<uint8_t, 4> PixelOf(GLuint framebuffer, int x, int y)
{
    std::array<uint8_t, 4> pixel{};
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST(PlayerDisplayScene, Frame30OfTheTicksIsTheHalfSizePictureStretchedOverTheScreen)
{
    ASSERT_NE(s_DisplayPlayer, nullptr);
    ASSERT_TRUE(s_DisplayPlayer->Started());
    Ticks(30);
    const OrmelDisplaySurfaceGLES& surface = MainSurface();
    EXPECT_EQ(surface.systemWidth, 320u);
    EXPECT_EQ(surface.systemHeight, 480u);
    EXPECT_EQ(surface.renderWidth, 160u);
    EXPECT_EQ(surface.renderHeight, 240u);
    EXPECT_NE(surface.targetTexture, 0u);
    EXPECT_NE(surface.systemColorBuffer, nullptr);
    EXPECT_EQ(GetScreenManager().GetWidth(), 160) << "scripts see the rendering size";
    PlayerFrame frame;
    ASSERT_TRUE(s_DisplayPlayer->ReadFrame("display", frame));
    ASSERT_EQ(frame.width, 320);
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/display_frame.png", "display");
}

// A headless frame that nobody reads is not rasterised into the screen; reading it draws it
// again from the state it was drawn in, upscale included, and drawing every frame gives the
// same picture.
TEST(PlayerDisplayScene, AFrameNobodyReadsIsNotRasterisedAndReadingItDrawsItAsTheFrameWould)
{
    ASSERT_NE(s_DisplayPlayer, nullptr);
    const GLuint system = MainSurface().systemFramebuffer;
    // A marker colour in the screen, then frames that nobody reads.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, system);
    gGL.glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    DisplaySkipUnreadFrames(true);
    Ticks(3);
    EXPECT_EQ(PixelOf(system, 160, 240), (std::array<uint8_t, 4>{255, 0, 255, 255}))
        << "an unread frame was rasterised into the screen";
    PlayerFrame redrawn;
    ASSERT_TRUE(s_DisplayPlayer->ReadFrame("display_redrawn", redrawn));
    ExpectLikeReference(redrawn, ORMEL_TEST_DATA "/player/display_frame.png", "display_redrawn");

    DisplaySkipUnreadFrames(false);
    Ticks(1);
    PlayerFrame drawn;
    ASSERT_TRUE(s_DisplayPlayer->ReadFrame("display_drawn", drawn));
    EXPECT_TRUE(drawn.rgba == redrawn.rgba) << "the frame as drawn differs from the frame drawn again";
}

TEST(PlayerDisplayScene, ANewSampleCountRebuildsColourAndDepthAndANewScreenSizeAlsoTheSystemSurface)
{
    OrmelDisplaySurfaceGLES& surface = MainSurface();
    const GLuint system = surface.systemFramebuffer;
    const GLuint systemColor = surface.systemColorRenderbuffer;
    const GLuint target = surface.targetFramebuffer;
    const GLuint depth = surface.depthRenderbuffer;
    SetAntiAliasing(4);
    Ticks(1);
    EXPECT_NE(surface.depthRenderbuffer, depth) << "the depth buffer is rebuilt";
    EXPECT_EQ(surface.sampleCount, 4);
    EXPECT_NE(surface.msaaFramebuffer, 0u);
    EXPECT_EQ(surface.systemFramebuffer, system) << "the system surface stays";
    EXPECT_EQ(surface.systemColorRenderbuffer, systemColor);
    EXPECT_NE(surface.targetFramebuffer, target) << "the colour target is rebuilt";

    SetAntiAliasing(0);
    apple::SetBuiltInScreenSize(640, 960);
    ShellRequestResolution(320, 480);
    Ticks(1);
    EXPECT_EQ(surface.systemWidth, 640u);
    EXPECT_EQ(surface.renderWidth, 320u);
    EXPECT_EQ(surface.msaaFramebuffer, 0u);
    EXPECT_NE(surface.systemColorRenderbuffer, systemColor) << "the system surface is rebuilt";

    // A size of 0 or less follows the screen.
    ShellRequestResolution(0, 0);
    RenderingSurfaceParams params;
    params.renderW = 0;
    params.renderH = -1;
    params.use32bitColor = true;
    params.use24bitDepth = true;
    DisplayManager::Instance().MainDisplay()->RecreateSurface(params);
    EXPECT_EQ(surface.renderWidth, 640u);
    EXPECT_EQ(surface.renderHeight, 960u);
    EXPECT_EQ(surface.targetFramebuffer, 0u);
    EXPECT_EQ(surface.systemColorBuffer, nullptr) << "the engine renders straight into the system framebuffer";
    EXPECT_EQ(surface.systemDepthBuffer, nullptr);
    // A camera aiming at the display's surfaces follows a rebuild that replaces them.
    Camera* camera = Find<Camera>("Display Camera");
    ASSERT_NE(camera, nullptr);
    RenderSurfaceBase* color = surface.renderColorBuffer;
    camera->SetTargetBuffersRaw(nullptr, 1, &color, surface.renderDepthBuffer, nullptr);
    ShellRequestResolution(320, 480);
    Ticks(1);
    EXPECT_EQ(surface.renderWidth, 320u);
    EXPECT_EQ(camera->GetTargetColorBuffer(0), surface.renderColorBuffer);
    EXPECT_EQ(camera->GetTargetDepthBuffer(), surface.renderDepthBuffer);
    camera->SetTargetBuffers(nullptr);
}

TEST(PlayerDisplayScene, ACheckerboardAt320x480IsStretchedOverThe640x960ScreenByTheUpscale)
{
    OrmelDisplaySurfaceGLES& surface = MainSurface();
    ASSERT_EQ(surface.renderWidth, 320u);
    ASSERT_EQ(surface.systemWidth, 640u);
    ASSERT_NE(surface.targetFramebuffer, 0u);
    // 8 x 8 cells of 40 x 60 texels, red and blue.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFramebuffer);
    gGL.glEnable(GL_SCISSOR_TEST);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            const bool red = (row + column) % 2 == 0;
            gGL.glScissor(column * 40, row * 60, 40, 60);
            gGL.glClearColor(red ? 1.0f : 0.0f, 0.0f, red ? 0.0f : 1.0f, 1.0f);
            gGL.glClear(GL_COLOR_BUFFER_BIT);
        }
    gGL.glDisable(GL_SCISSOR_TEST);
    GetGfxDevice().InvalidateState();
    PreparePresentGLES(&surface);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            const bool red = (row + column) % 2 == 0;
            // The middle of the cell, twice as far on the screen.
            const std::array<uint8_t, 4> pixel = PixelOf(surface.systemFramebuffer, column * 80 + 40, row * 120 + 60);
            EXPECT_EQ(pixel[0], red ? 255 : 0) << row << " " << column;
            EXPECT_EQ(pixel[2], red ? 0 : 255) << row << " " << column;
        }
    // Between two cells the linear filter mixes them.
    const std::array<uint8_t, 4> edge = PixelOf(surface.systemFramebuffer, 80, 60);
    EXPECT_GT(edge[0], 40);
    EXPECT_GT(edge[2], 40);

    // A frame drawn at once (after a surface rebuild, say) is rendered but not presented: the
    // screen keeps what it showed.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFramebuffer);
    gGL.glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    GetGfxDevice().InvalidateState();
    RenderFrameNow(true);
    const std::array<uint8_t, 4> kept = PixelOf(surface.systemFramebuffer, 320, 480);
    EXPECT_EQ(kept[0], 255);
    EXPECT_EQ(kept[1], 255);
    EXPECT_EQ(kept[2], 0);
    Ticks(1);
    EXPECT_NE(PixelOf(surface.systemFramebuffer, 320, 480)[2], 0) << "a tick's frame is presented";
    GetGfxDevice().InvalidateState();
}

TEST(PlayerDisplayScene, FourSamplesOnOpenGLES3AreResolvedIntoTheSystemFramebuffer)
{
    OrmelDisplaySurfaceGLES& surface = MainSurface();
    SetAntiAliasing(4);
    ShellRequestResolution(640, 960);
    Ticks(1);
    ASSERT_NE(surface.msaaFramebuffer, 0u);
    ASSERT_EQ(surface.targetFramebuffer, 0u);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface.msaaFramebuffer);
    gGL.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFramebuffer);
    gGL.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    PreparePresentGLES(&surface);
    const std::array<uint8_t, 4> pixel = PixelOf(surface.systemFramebuffer, 320, 480);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);
    GetGfxDevice().InvalidateState();
    SetAntiAliasing(0);
    Ticks(1);
    EXPECT_EQ(surface.msaaFramebuffer, 0u);
}

TEST(PlayerDisplayScene, PausingAndResumingWriteThePreferencesAndPausedTicksOnlyCheckTheSurfaces)
{
    struct stat before = {};
    const std::string path = apple::GetUserDefaultsPath();
    std::remove(path.c_str());
    ShellSetPaused(true);
    EXPECT_EQ(GetPlayerState(), kPlayerPaused);
    EXPECT_TRUE(ShellIsPaused());
    EXPECT_EQ(stat(path.c_str(), &before), 0) << "the preferences are on disk: " << path;

    const long presented = apple::GetPresentedFrameCount();
    const int frames = GetTimeManager().GetFrameCount();
    ShellRequestResolution(160, 240);
    Ticks(2);
    EXPECT_EQ(MainSurface().renderWidth, 160u) << "the surface check runs while paused";
    EXPECT_EQ(GetTimeManager().GetFrameCount(), frames) << "no frame";
    EXPECT_EQ(apple::GetPresentedFrameCount(), presented);

    // Resuming writes them too.
    std::remove(path.c_str());
    ShellSetPaused(false);
    EXPECT_EQ(stat(path.c_str(), &before), 0) << "written again on resuming: " << path;
    Ticks(1);
    EXPECT_EQ(apple::GetPresentedFrameCount(), presented + 1);
}

TEST(PlayerDisplayScene, AnExternalScreensRequestWaitsForItsPresentAndItsCamerasAreDetachedWhenItGoes)
{
    apple::Screen* external = apple::ConnectScreen(800, 600);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(OrmelEngine::Display::get_displays()->Count(), 2);
    EXPECT_EQ(DisplayManagerCount(), 2);

    int width = 0, height = 0;
    DisplaySystemSize(external, &width, &height);
    EXPECT_EQ(width, 800);
    DisplayConnection* connection = DisplayManager::Instance().Display(external);
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(connection->GetSurface(), nullptr) << "made on first use";
    DisplaySetRenderingResolution(external, 400, 300);
    EXPECT_EQ(connection->GetSurface()->renderWidth, 800u) << "not at once";
    Ticks(1);
    EXPECT_EQ(connection->GetSurface()->renderWidth, 400u) << "at its present";
    EXPECT_EQ(connection->GetSurface()->systemWidth, 800u);
    EXPECT_NE(connection->GetSurface()->systemColorBuffer, nullptr);

    // The level's camera aims at the external screen when the screen goes.
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    DisplayRenderingBuffers(external, &color, &depth);
    ASSERT_NE(color, nullptr);
    Camera* camera = Find<Camera>("Display Camera");
    ASSERT_NE(camera, nullptr);
    RenderSurfaceBase* mainColor = camera->GetTargetColorBuffer(0);
    RenderSurfaceBase* mainDepth = camera->GetTargetDepthBuffer();
    camera->SetTargetBuffersRaw(nullptr, 1, &color, depth, nullptr);
    apple::DisconnectScreen(external);
    EXPECT_EQ(camera->GetTargetColorBuffer(0), nullptr);
    EXPECT_EQ(camera->GetTargetDepthBuffer(), nullptr);
    EXPECT_EQ(OrmelEngine::Display::get_displays()->Count(), 1);
    EXPECT_FALSE(DisplayIsAvailable(external));
    // A camera aiming elsewhere keeps its target.
    camera->SetTargetBuffersRaw(nullptr, 1, &mainColor, mainDepth, nullptr);
    DetachCamerasFromSurfaces(color, depth);
    EXPECT_EQ(camera->GetTargetColorBuffer(0), mainColor);
    Ticks(1);
}

TEST(PlayerDisplayScene, ACameraOnAnExternalScreenFillsThatScreensOwnViewport)
{
    // The main display renders at 160 x 240 here (the pause test asked for it); the external
    // screen's picture is wider than that and must not be cut to the main display's size.
    ShellRequestResolution(160, 240);
    Ticks(1);
    apple::Screen* external = apple::ConnectScreen(200, 150);
    ASSERT_NE(external, nullptr);
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    DisplayRenderingBuffers(external, &color, &depth);
    ASSERT_NE(color, nullptr);
    Camera* camera = Find<Camera>("Display Camera");
    ASSERT_NE(camera, nullptr);
    RenderSurfaceBase* mainColor = camera->GetTargetColorBuffer(0);
    RenderSurfaceBase* mainDepth = camera->GetTargetDepthBuffer();
    camera->SetTargetBuffersRaw(nullptr, 1, &color, depth, nullptr);
    const Rectf rect = camera->GetRenderRectangle(true);
    EXPECT_EQ(rect.width, 200.0f);
    EXPECT_EQ(rect.height, 150.0f);
    Ticks(1);

    auto* surface = static_cast<OrmelDisplaySurfaceGLES*>(DisplayManager::Instance().Display(external)->GetSurface());
    const GLuint framebuffer = surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
    // The level's camera clears to (0.1, 0.1, 0.2): every edge of the screen shows it.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 149}, std::pair{199, 149},
                               std::pair{180, 75}, std::pair{100, 149}})
    {
        const std::array<uint8_t, 4> pixel = PixelOf(framebuffer, x, y);
        EXPECT_NEAR(pixel[0], 26, 2) << x << "," << y;
        EXPECT_NEAR(pixel[2], 51, 2) << x << "," << y;
    }
    camera->SetTargetBuffersRaw(nullptr, 1, &mainColor, mainDepth, nullptr);
    apple::DisconnectScreen(external);
    Ticks(1);
}

// The system surface's pixels into "player_<name>.png" and back, as the window shows them.
bool ReadSystemFrame(const std::string& name, PlayerFrame& frame)
{
    OrmelDisplaySurfaceGLES& surface = MainSurface();
    ImageBuffer pixels((int)surface.systemWidth, (int)surface.systemHeight, kTexFormatRGBA32);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFramebuffer);
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.pixels);
    const std::string path = PlayerSceneOutputFolder() + "/player_" + name + ".png";
    return EncodePNGToFile(pixels, path) && ReadTestPNG(path, frame.width, frame.height, frame.rgba);
}

void ResizeMainSurface(int width, int height)
{
    apple::SetBuiltInScreenSize(width, height);
    RenderingSurfaceParams params;
    params.renderW = width;
    params.renderH = height;
    params.use32bitColor = true;
    params.use24bitDepth = true;
    DisplayManager::Instance().MainDisplay()->RecreateSurface(params);
}

// The moment between the graphics' start and the first level shows the bundle's launch image
// fitted into the window over black, at each of the device sizes; a damaged image is reported by
// name and leaves the window black.
TEST(PlayerDisplayScene, TheSplashShowsTheBundlesLaunchImageFittedIntoTheWindowAtEachDeviceSize)
{
    const int savedWidth = (int)MainSurface().systemWidth, savedHeight = (int)MainSurface().systemHeight;
    apple::SetApplicationBundlePath(s_DisplayPlayer->BundlePath());
    ShowSplashScreen();
    ASSERT_EQ(GetSplashScreen().imageName, "LaunchImage-700");
    struct Case
    {
        int width, height;
    };
    for (const Case& c : {Case{1136, 640}, Case{1334, 750}, Case{1024, 768}, Case{2048, 1536}})
    {
        ResizeMainSurface(c.width, c.height);
        ASSERT_EQ((int)MainSurface().systemWidth, c.width);
        EXPECT_TRUE(DrawSplashScreen()) << c.width;
        const std::string name = "splash_" + std::to_string(c.width) + "x" + std::to_string(c.height);
        PlayerFrame frame;
        ASSERT_TRUE(ReadSystemFrame(name, frame)) << name;
        ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/" + name + ".png", name);
    }
    const SplashRect fitted = FitSplashPicture(1136, 640, 1024, 768);
    EXPECT_EQ(fitted.width, 1024);
    EXPECT_EQ(fitted.height, 577);
    EXPECT_EQ(fitted.y, 95) << "black bands above and below, of the same height";

    const std::string image = s_DisplayPlayer->BundlePath() + "/LaunchImage-700.png";
    std::filesystem::resize_file(image, 100);
    {
        LogRecorder log;
        EXPECT_FALSE(DrawSplashScreen());
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_NE(log.GetMessages()[0].text.find("The launch image '" + image + "'"), std::string::npos)
            << log.Texts();
    }
    const std::array<uint8_t, 4> black = PixelOf(MainSurface().systemFramebuffer, 1024, 768);
    EXPECT_EQ(black[0] + black[1] + black[2], 0) << "the window stays black";
    std::filesystem::remove(image);
    {
        LogRecorder log;
        EXPECT_FALSE(DrawSplashScreen());
        EXPECT_NE(log.Texts().find("cannot be opened"), std::string::npos) << log.Texts();
    }
    HideSplashScreen();
    EXPECT_FALSE(DrawSplashScreen()) << "nothing once the splash is gone";
    ResizeMainSurface(savedWidth, savedHeight);
    apple::SetApplicationBundlePath("");
}

// Over the game's picture the window shows the device's own surfaces where the shell placed
// them: an ad banner's strip along the bottom, the in-app page with its address and its Close
// button, the keyboard's bar with the text typed and its buttons, a presented interstitial over
// everything.
TEST(PlayerDisplayScene, BannersTheInAppPageTheKeyboardBarAndInterstitialsAreDrawnOverTheGamesPicture)
{
    ResizeMainSurface(1136, 640);
    apple::AdBannerSetRootViewSize(1136.0f, 640.0f);
    PlayerFrame frame;
    {
        apple::AdBanner* banner = apple::AdBannerCreate(apple::kAdBannerTypeBanner, 1);
        apple::AdBannerLoadAd(banner);
        apple::AdBannerShow(banner, true);
        Ticks(1);
        ASSERT_TRUE(ReadSystemFrame("desktop_banner", frame));
        ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/desktop_banner.png", "desktop_banner");
        // The strip spans the bottom 50 points; the picture above it is the game's.
        const std::array<uint8_t, 4> strip = PixelOf(MainSurface().systemFramebuffer, 20, 25);
        EXPECT_EQ(strip[0], 30);
        EXPECT_EQ(strip[2], 120);
        apple::AdBannerDestroy(banner);
        apple::AdBannerTakeEvents();
    }
    {
        // The page's portrait layout shows as a panel of the window's shape, centred with the
        // game round it, its words readable at the phone's size and the tablet's.
        WebViewController page;
        page.Load("http://example.com/help?page=2");
        struct Case
        {
            int width, height;
            const char* name;
        };
        for (const Case& c : {Case{1136, 640, "desktop_webview"}, Case{2048, 1536, "desktop_webview_2048x1536"}})
        {
            ResizeMainSurface(c.width, c.height);
            const DesktopPagePanel panel = LayOutDesktopPage(c.width, c.height);
            EXPECT_EQ(panel.x * 2 + panel.width, c.width) << "centred";
            EXPECT_EQ(panel.y * 2 + panel.height, c.height);
            EXPECT_GE(panel.textSize * 7, c.height / 50) << "capitals at least a fiftieth of the window high";
            Ticks(1);
            ASSERT_TRUE(ReadSystemFrame(c.name, frame));
            ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/" + std::string(c.name) + ".png", c.name);
        }
        ResizeMainSurface(1136, 640);
        // A click beside the panel is the page's (it covers the device's screen), and leaves it
        // up; a click on Close closes it at the release.
        EXPECT_TRUE(DesktopSurfacesClick(0.02, 0.5, false));
        EXPECT_TRUE(DesktopSurfacesClick(0.02, 0.5, true));
        EXPECT_EQ(apple::KeyWindowSubviews().size(), 2u);
        const DesktopPagePanel panel = LayOutDesktopPage(1136, 640);
        const double closeX = (panel.x + panel.width / 2) / 1136.0, closeY = (panel.y + panel.height - 10) / 640.0;
        EXPECT_TRUE(DesktopSurfacesClick(closeX, closeY, false));
        EXPECT_EQ(apple::KeyWindowSubviews().size(), 2u) << "a press alone does not close it";
        EXPECT_TRUE(DesktopSurfacesClick(closeX, closeY, true));
        EXPECT_TRUE(apple::KeyWindowSubviews().empty());
        EXPECT_FALSE(DesktopSurfacesClick(closeX, closeY, false)) << "the game's again";
    }
    {
        // The keyboard lies over the main view, made as launching makes it.
        CreateMainDisplayView();
        apple::KeyboardShowParams params;
        params.text = "Kart racer 7";
        apple::KeyboardDelegate::Instance()->Show(params);
        // The bar comes up on the run loop's next turn, over the system keyboard.
        apple::RunMainRunLoopOnce();
        Ticks(1);
        ASSERT_TRUE(ReadSystemFrame("desktop_keyboard", frame));
        ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/desktop_keyboard.png", "desktop_keyboard");
        // Done ends the entry with the text typed; the bar beside its buttons keeps clicks.
        EXPECT_TRUE(DesktopSurfacesClick(0.3, 395.0 / 640.0, true));
        EXPECT_FALSE(apple::KeyboardIsDone());
        EXPECT_TRUE(DesktopSurfacesClick(1012.0 / 1136.0, 400.0 / 640.0, true));
        EXPECT_TRUE(apple::KeyboardIsDone());
        EXPECT_FALSE(apple::KeyboardWasCanceled());
        apple::KeyboardDelegate::Instance()->Hide();
        ReleaseViewHierarchy();
    }
    {
        apple::ADInterstitialAd* ad = apple::ADInterstitialAdCreate(nullptr);
        apple::ADInterstitialAdServiceLoad(ad);
        apple::UIViewController over;
        ASSERT_TRUE(apple::ADInterstitialAdPresentFromViewController(ad, &over));
        Ticks(1);
        ASSERT_TRUE(ReadSystemFrame("desktop_interstitial", frame));
        ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/desktop_interstitial.png", "desktop_interstitial");
        // It takes every click; its close box closes it as the user's close does.
        EXPECT_TRUE(DesktopSurfacesClick(0.5, 0.5, true));
        EXPECT_NE(ad->presentedFrom, nullptr);
        EXPECT_TRUE(DesktopSurfacesClick(1 - 12.0 / 1136.0, 12.0 / 640.0, true));
        EXPECT_EQ(ad->presentedFrom, nullptr);
        apple::ADInterstitialAdRelease(ad);
    }
    EXPECT_TRUE(CollectDesktopSurfaces(1136, 640, 1.0).empty()) << "nothing once they are gone";
}
} // namespace

} // namespace player_display_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    PlayerSceneOutputFolder() = std::filesystem::current_path().string();
    apple::LoadGLESDriver();
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    auto player = std::make_unique<PlayerOnDemoLevel>("Display demo", 320, 480);
    // The tests draw into the screen's surfaces themselves and read them straight: every frame is
    // rasterised, but in the test of the skipping.
    DisplaySkipUnreadFrames(false);
    player_display_scene::s_DisplayPlayer = player.get();
    const int result = RUN_ALL_TESTS();
    player_display_scene::s_DisplayPlayer = nullptr;
    player.reset();
    return result;
}
