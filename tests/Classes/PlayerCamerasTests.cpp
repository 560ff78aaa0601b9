// The player, headless and in this process, on the demo data folder, whose first scene has a
// camera drawing to the screen and a camera drawing into a render texture. On the recording
// device every frame shows the texture's camera first, then the screen's, each once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/OrmelAppController.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "support/TestMain.h"

namespace player_cameras
{
namespace
{
std::vector<std::string> Names(const RenderManager::CameraContainer& list)
{
    std::vector<std::string> names;
    for (InstanceID identifier : list)
        if (Object* camera = FindObjectByInstanceID(identifier))
            names.push_back(camera->GetName());
    return names;
}

RenderSurfaceBase* FirstColorSurface(const GfxCall& call)
{
    return *reinterpret_cast<RenderSurfaceBase* const*>(call.Bytes(1));
}
} // namespace

TEST(PlayerCameras, TheTextureCameraOfTheDemoSceneRendersBeforeTheScreenCameraEveryFrame)
{
    TemporaryDirectory bundle;
    ASSERT_TRUE(WriteDemoBundle(bundle.path));
    // Metal's choice made as the recording device, which shows the frame's calls.
    apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
    SetRecordingDeviceCreation(true);
    ShellInitEngineNoGraphics(bundle.path);
    ShellInitEngineGraphics();
    ShellLoadFirstLevel();

    RenderManager& manager = GetRenderManager();
    ASSERT_EQ(Names(manager.GetOffscreenCameras()), std::vector<std::string>{"Texture Camera"});
    ASSERT_EQ(Names(manager.GetOnscreenCameras()), std::vector<std::string>{"Main Camera"});
    Camera* textured = static_cast<Camera*>(FindObjectByInstanceID(manager.GetOffscreenCameras().front()));
    RenderTexture* target = textured->GetTargetTexturePtr();
    ASSERT_NE(target, nullptr) << "the texture of the shared assets";
    EXPECT_EQ(target->GetDataWidth(), 256);
    EXPECT_FLOAT_EQ(textured->GetDepth(), 5.0f);

    auto* device = dynamic_cast<RecordingGfxDevice*>(PeekGfxDevice());
    ASSERT_NE(device, nullptr);
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(ShellFrameStep());
        // The device keeps the calls of the frame under way.
        std::vector<std::string> names = device->GetCalls().Names();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "BeginFrame") << frame;
        std::vector<GfxCall> targets = device->GetCalls().Calls("SetRenderTargets");
        ASSERT_EQ(targets.size(), 2u) << frame << "\n" << device->GetCalls().ToString();
        EXPECT_EQ(FirstColorSurface(targets[0]), target->GetColorSurface()) << frame;
        EXPECT_NE(target->GetColorSurface(), nullptr);
        EXPECT_EQ(FirstColorSurface(targets[1]), device->GetBackBufferColorSurface()) << frame;
        // Each camera's viewport and view: the texture's size, then the (headless) window's.
        std::vector<GfxCall> viewports = device->GetCalls().Calls("SetViewport");
        ASSERT_EQ(viewports.size(), 2u) << frame;
        EXPECT_EQ(viewports[0].Int(2), 256);
        EXPECT_EQ(viewports[0].Int(3), 128);
        EXPECT_EQ(viewports[1].Int(2), 128) << "no drawable: the render manager's default window";
        EXPECT_EQ(viewports[1].Int(3), 128);
        // Each camera loads its view once; its loops load it again around their drawing.
        EXPECT_GE(device->GetCalls().Count("SetViewMatrix"), 2) << frame;
        EXPECT_EQ(names.back(), "ResetFrameStats") << frame;
    }
    EXPECT_EQ(device->GetCalls().Count("CreateRenderColorSurface"), 0) << "made once, in the first frame";

    ShellShutdown();
    SetRecordingDeviceCreation(false);
}

} // namespace player_cameras

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
