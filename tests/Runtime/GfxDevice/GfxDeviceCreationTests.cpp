// Creating the device for the shell's interface choice, the creation flags, the derived
// pre-pass capability and the reload of graphics resources.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
// Restores the capabilities, the interface choice and the current device.
class CreationTest : public ::testing::Test
{
protected:
    // Detaches the current device after saving it, because InitializeGfxDevice keeps a device that
    // already exists and a creation test would otherwise see the earlier one.
    void SetUp() override
    {
        m_Caps = gGraphicsCaps;
        m_Choice = apple::GetRenderingAPIChoice();
        m_Device = PeekGfxDevice();
        SetGfxDevice(nullptr);
    }
    // The order matters: the device made by the test is destroyed while it is still the current
    // one. If the saved pointer went back first, DestroyGfxDevice would hit the saved device.
    void TearDown() override
    {
        if (IsGfxDevicePresent())
            DestroyGfxDevice();
        SetGfxDevice(m_Device);
        apple::SetRenderingAPIChoice(m_Choice);
        gGraphicsCaps = m_Caps;
    }

    // Held as a full copy, since creating a device overwrites fields of the global capabilities.
    GraphicsCaps m_Caps;
    int m_Choice = 0;
    // May be null; the fixture only puts this pointer back and never deletes it.
    GfxDevice* m_Device = nullptr;
};

// Meets every pre-pass condition except memory, which is passed separately, so a test can take
// away one capability and know that it alone decides the answer.
GraphicsCaps CapableCaps()
{
    GraphicsCaps caps;
    caps.shaderCaps = 30;
    caps.hasRenderToTexture = true;
    caps.hasNativeDepthTexture = true;
    caps.hasPackedDepthStencil = true;
    caps.hasDepthStencilRenderTargets = true;
    return caps;
}

// The reload callbacks capture nothing and append their names here in the order they run; each
// check clears the list first.
std::vector<std::string> s_Reloads;
} // namespace

TEST(GfxDeviceCreation, InterfaceChoicesMapToRendererKinds)
{
    // Only 2, 3 and 4 name a renderer. The neighbours 1 and 5, zero, a negative number and 16 must
    // all fall to kGfxRendererNone.
    struct Case
    {
        int choice;
        GfxRendererKind kind;
    } cases[] = {
        {2, kGfxRendererOpenGLES20}, {3, kGfxRendererOpenGLES30}, {4, kGfxRendererMetal}, {0, kGfxRendererNone},
        {1, kGfxRendererNone},       {5, kGfxRendererNone},       {-1, kGfxRendererNone}, {16, kGfxRendererNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererKindFromAPIChoice(c.choice), c.kind) << "choice " << c.choice;
}

TEST(GfxDeviceCreation, DirectCreationIsAlwaysAskedForAndThreadingOnlyWithProcessorsToSpareInteractively)
{
    // The first argument is the processor count: threading needs at least 2 and an interactive
    // run, so 8 processors without interaction add nothing, and a count of 0 is treated like 1.
    EXPECT_EQ(ComputeGfxDeviceCreationFlags(1, true), kGfxCreateDirectly);
    EXPECT_EQ(ComputeGfxDeviceCreationFlags(2, true), kGfxCreateDirectly | kGfxCreateThreaded);
    EXPECT_EQ(ComputeGfxDeviceCreationFlags(8, false), kGfxCreateDirectly);
    EXPECT_EQ(ComputeGfxDeviceCreationFlags(0, true), kGfxCreateDirectly);

    // The direct path makes the device at once: no client, the threading mode stays 0.
    GraphicsCaps saved = gGraphicsCaps;
    // This test has no fixture, so it switches recording creation off and puts the capabilities
    // back itself.
    SetRecordingDeviceCreation(true);
    GfxDevice* device = CreateGfxDevice(kGfxRendererMetal, kGfxCreateDirectly | kGfxCreateThreaded, 0, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<RecordingGfxDevice*>(device), nullptr);
    EXPECT_EQ(GetGfxThreadingMode(), 0);
    // CreateGfxDevice hands the device to its caller without making it current, so a plain delete
    // ends it.
    delete device;
    // The kind is checked even while recording creation is on: no renderer means a null device.
    EXPECT_EQ(CreateGfxDevice(kGfxRendererNone, kGfxCreateDirectly, 0, nullptr), nullptr);
    SetRecordingDeviceCreation(false);
    gGraphicsCaps = saved;
}

TEST(GfxDeviceCreation, PrePassLightingNeedsLevel30TheRenderTextureCapabilitiesAndEnoughOrUnknownMemory)
{
    GraphicsCaps caps = CapableCaps();
    // The limit is inclusive, 450 passes and 449 does not, while 0 stands for a size that could
    // not be found.
    EXPECT_FALSE(IsPrePassRenderLoopSupported(caps, 449));
    EXPECT_TRUE(IsPrePassRenderLoopSupported(caps, 450));
    EXPECT_TRUE(IsPrePassRenderLoopSupported(caps, 0)) << "an unknown size refuses nothing";
    EXPECT_TRUE(IsPrePassRenderLoopSupported(caps, 4096));

    bool GraphicsCaps::*flags[] = {&GraphicsCaps::hasRenderToTexture, &GraphicsCaps::hasNativeDepthTexture,
                                   &GraphicsCaps::hasPackedDepthStencil, &GraphicsCaps::hasDepthStencilRenderTargets};
    for (bool GraphicsCaps::*flag : flags)
    {
        // Starts from a fresh capable set on each pass, so exactly one flag is missing; 1024 is
        // well above the memory limit and cannot be the cause of the refusal.
        GraphicsCaps missing = CapableCaps();
        missing.*flag = false;
        EXPECT_FALSE(IsPrePassRenderLoopSupported(missing, 1024));
    }
    caps.shaderCaps = 20;
    EXPECT_FALSE(IsPrePassRenderLoopSupported(caps, 1024));
}

TEST_F(CreationTest, RecordingCreationMakesTheRecordingDeviceWithMetalsCapabilitiesAndTheDerivedPrePass)
{
    apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
    // Starting from default capabilities shows that the values checked below were filled in by the
    // creation.
    gGraphicsCaps = GraphicsCaps();
    SetRecordingDeviceCreation(true);
    bool created = InitializeGfxDevice();
    // Switched off before the first assertion, since a failing ASSERT leaves the test at once and
    // would keep the mode on for later tests.
    SetRecordingDeviceCreation(false);
    ASSERT_TRUE(created);
    ASSERT_TRUE(IsGfxDevicePresent());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererMetal);
    EXPECT_FALSE(GetGfxDevice().UsesOpenGLDepthRange());
    EXPECT_NE(dynamic_cast<RecordingGfxDevice*>(&GetGfxDevice()), nullptr);
    EXPECT_EQ(gGraphicsCaps.shaderCaps, 30);
    EXPECT_FALSE(gGraphicsCaps.clearClipsToViewport) << "as Metal's device";
    // The memory size depends on the machine, so the expected answer is computed with the same
    // function instead of being written down.
    EXPECT_EQ(gGraphicsCaps.hasPrePassRenderLoop, IsPrePassRenderLoopSupported(gGraphicsCaps, apple::GetPhysicalMemoryMB()));
    EXPECT_TRUE(CheckGPUSupported().empty());

    // Created once: a second call keeps the device.
    GfxDevice* device = &GetGfxDevice();
    EXPECT_TRUE(InitializeGfxDevice());
    EXPECT_EQ(&GetGfxDevice(), device);
}

TEST_F(CreationTest, AnyOtherChoiceMakesNoDeviceAndAnswersFalse)
{
    for (int choice : {0, 1, 5, 99})
    {
        apple::SetRenderingAPIChoice(choice);
        EXPECT_FALSE(InitializeGfxDevice()) << "choice " << choice;
        EXPECT_FALSE(IsGfxDevicePresent());
    }
}

TEST(GfxDeviceReload, ReloadsTexturesThenShadersThenRenderTexturesAsItsBitsAsk)
{
    GraphicsResourceReloaders reloaders;
    reloaders.reloadTextures = [] { s_Reloads.push_back("textures"); };
    reloaders.reloadShaders = [] { s_Reloads.push_back("shaders"); };
    reloaders.recreateRenderTextures = [] { s_Reloads.push_back("render textures"); };
    // The callbacks are registered for the whole process; the empty set at the end of the test
    // stops later reloads from writing to the list.
    SetGraphicsResourceReloaders(reloaders);

    s_Reloads.clear();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    EXPECT_EQ(s_Reloads, (std::vector<std::string>{"textures", "shaders", "render textures"}));
    s_Reloads.clear();
    ReloadGraphicsResources(kReloadRenderTextures);
    EXPECT_EQ(s_Reloads, (std::vector<std::string>{"render textures"}));

    // A rebuilt context: every buffer and the dynamic one rebuild, then the resources
    // reload and the cached state is forgotten.
    RecordingGfxDevice device;
    VBO* vbo = device.CreateVBO();
    // Drops whatever was logged while the buffer was created, so the log starts with
    // ReloadResources.
    device.GetCalls().Clear();
    s_Reloads.clear();
    device.ReloadResources();
    EXPECT_EQ(device.GetCalls().Names(),
              (std::vector<std::string>{"ReloadResources", "VBO::Recreate", "GetDynamicVBO", "DynamicVBO::Recreate",
                                        "InvalidateState"}));
    // The callbacks do not appear in the device's log, so their three runs are counted through the
    // list.
    EXPECT_EQ(s_Reloads.size(), 3u);
    device.DeleteVBO(vbo);
    SetGraphicsResourceReloaders(GraphicsResourceReloaders());
}
