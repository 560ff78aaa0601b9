// A screenshot includes the immediate-mode GUI: headless on OpenGL ES 3 over Mesa, a GUI behaviour
// draws a red box over what the cameras' hook cleared, and the PNG that the frame's capture saves
// shows the box where it was drawn, at the window's size and at twice it (the super-size renders
// run the GUI repaint again for every tile).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GUI/GUIStyleDrawing.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/GUI/GUITestSupport.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "support/TestMain.h"

namespace
{
// The box and every point the test samples lie inside this window. Width and height differ, so
// swapped axes would fail the size checks.
const int kShotWidth = 64;
const int kShotHeight = 48;

// Supplies the default resources that the tests load, written to a folder by the data builder. A
// failed write is passed on through the return value and the error text.
class ScreenshotResources : public BuiltinResourcesEnvironment
{
protected:
    bool WriteResources(const std::string& folder, std::string& error) override
    {
        databuilder::MadeObjects made;
        databuilder::DataFileWriter writer;
        databuilder::PlaceDefaultResources(writer, made);
        return writer.WriteAll(folder, error);
    }
};
ORMEL_TEST_ENVIRONMENT(new ScreenshotResources());

// What the cameras would draw: the whole back buffer in dark blue.
void ClearLikeTheCameras()
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = device.GetBackBufferColorSurface();
    // Clear works on the bound target, so the back buffer is bound first.
    device.SetRenderTargets(1, &color, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    device.SetViewport(0, 0, kShotWidth, kShotHeight);
    // Blue 0.25 is stored in 8 bits as 0.25 * 255 = 63.75, about 64, which is the value the test
    // looks for outside the box.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.0f, 0.0f, 0.25f, 1.0f), 1.0f, 0);
}

class ScreenshotWithGUI : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // the rest uses the device.
        if (IsSkipped())
            return;
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kShotWidth, kShotHeight);
        if (GetRenderManagerPtr() == nullptr)
            InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)kShotWidth, (float)kShotHeight));
        Shader::LoadDefaultShaders();
        PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        // The copy must be taken before the hooks are replaced below, because TearDown puts it
        // back for later tests.
        m_SavedHooks = hooks;
        hooks.RenderCamerasHook = ClearLikeTheCameras;
        hooks.IMGUIRepaintHook = IMGUIRepaint;
        // With no overlay hook, the picture is made of the clear and the GUI only.
        hooks.CanvasOverlayRenderHook = nullptr;
        CreateIMGUIManager();
    }
    void TearDown() override
    {
        if (IsGfxDevicePresent())
        {
            // The screenshot thread has to finish before the objects and hooks of the test go
            // away.
            WaitForScreenshotThread();
            DestroyIMGUIManager();
            GetPlayerLoopHooks() = m_SavedHooks;
            if (m_Red != nullptr)
                DestroyObjectHighLevel(m_Red);
            TextLayoutCache::Clear();
            ReleaseGUIStyleResources();
            ReleaseGUITextureMaterial();
            GUIText::ForgetDefaultFont();
            std::vector<InstanceID> loaded;
            // The IDs are gathered first and destroyed in one call afterwards, so the resource
            // list is not walked while its objects are being destroyed.
            for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
                loaded.push_back(resource.instanceID);
            DestroyObjectsByInstanceID(loaded.data(), (int)loaded.size());
            Shader::DestroyDefaultRuntimeShader();
        }
        // The base comes last, since the releases above belong to a device that must still exist.
        GLESOnMesaTest::TearDown();
    }

    PlayerLoopHooks m_SavedHooks;
    // Kept in the fixture rather than in the test body, so TearDown destroys it even when an
    // ASSERT returns early. It stays null if the test never created it.
    Texture2D* m_Red = nullptr;
};

TEST_P(ScreenshotWithGUI, TheSavedFrameShowsWhatTheGUIDrewAlsoWhenSuperSized)
{
    m_Red = CreateTexture2DObject(kMemTexture);
    ASSERT_TRUE(m_Red->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t texel[4] = {255, 0, 0, 255};
        std::memcpy(m_Red->GetRawImageData() + 4 * i, texel, 4);
    }
    m_Red->Apply(false, false);
    GUIStyle box;
    box.GetState(0).m_Background.reference = PPtr<Object>(m_Red);
    imguitest::FakeGUIBehaviour behaviour("box");
    // The content is empty, so only the style's red background is drawn. The rectangle covers x 10
    // to 29 and y 8 to 19. The lambda holds box by reference, so box must outlive its use by the
    // behaviour.
    behaviour.body = [&](GUIState& state, InputEvent&) { DoLabel(state, Rectf(10, 8, 20, 12), GUIContent(), box); };
    GetIMGUIManager().AddBehaviour(behaviour.GetGUINode());

    TemporaryDirectory folder;
    for (int factor : {1, 2})
    {
        SCOPED_TRACE(factor);
        const std::string path = folder.path + "/shot" + std::to_string(factor) + ".png";
        // The request comes before the frame, because the capture happens while that frame is
        // rendered.
        RequestScreenshot(path, factor);
        PlayerRenderFrame(true);
        // The PNG is finished on another thread; reading it without this wait could find no file
        // or half of one.
        WaitForScreenshotThread();
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(ReadTestPNG(path, width, height, rgba)) << path;
        ASSERT_EQ(width, kShotWidth * factor);
        ASSERT_EQ(height, kShotHeight * factor);
        // Turns a window pixel into the first pixel of its factor x factor block, four bytes per
        // pixel, rows from the top. At factor 2, (29, 19) becomes (58, 38) in an image 128 wide,
        // so byte (38 * 128 + 58) * 4 = 19688.
        auto at = [&](int x, int y) { return &rgba[((size_t)(y * factor) * width + (size_t)(x * factor)) * 4]; };
        // The box from the top left in window pixels, red; around it the cameras' blue.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 8}, {29, 19}, {20, 14}})
        {
            // The first two points are the box's opposite corner pixels. In an upside-down image
            // the box would fill rows 28 to 39 and all three points would miss it.
            EXPECT_GE(at(x, y)[0], 250) << x << ", " << y;
            EXPECT_LE(at(x, y)[2], 5) << x << ", " << y;
        }
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{9, 14}, {30, 14}, {20, 7}, {20, 20}, {50, 40}})
        {
            // Four of the points sit one pixel outside the left, right, top and bottom edges, so a
            // box shifted or grown by a pixel fails here; the fifth is far away.
            EXPECT_LE(at(x, y)[0], 5) << x << ", " << y;
            EXPECT_NEAR(at(x, y)[2], 64, 2) << x << ", " << y;
        }
    }
    GetIMGUIManager().RemoveBehaviour(behaviour);
}

INSTANTIATE_TEST_SUITE_P(OpenGLES3, ScreenshotWithGUI, ::testing::Values(apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace
