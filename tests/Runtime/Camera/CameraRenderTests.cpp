// Camera rendering on the recording device: the render loop's halves and queues as a camera
// renders them, the refused re-entry, the camera's shader values, the rendering path's
// fall-backs, HDR, standalone renders with their frame and the canvas preparation, and the
// depth texture of the camera's pixel size.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Misc/ICanvasManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Renders cameras on a recording device and judges them by what was recorded: device calls, draw
// and probe messages, log entries and builtin shader values. Where a render needs cull results,
// they are filled by hand through MarkCulled and, for visible renderers, AddNode, then passed to
// Camera::Render or DoRenderLoop; the standalone test starts from OnPreCull instead. Capabilities,
// manager slots, the canvas manager and the temporary texture pool are shared by the whole
// process, so the fixture restores the capabilities and the tests undo the rest themselves.
const char kPlainShader[] = R"(Shader "Test/Plain" { SubShader { Pass { } } })";

// A camera renderable registered with the render manager while it lives.
struct ScopedRenderable
{
    ScopedRenderable(Renderable* renderable, int queue) : renderable(renderable)
    {
        GetRenderManager().AddCameraRenderable(renderable, queue);
    }
    // Removal goes by the stored pointer, so the renderable has to outlive this object. Copying is
    // deleted because a copy would remove the same registration a second time.
    ~ScopedRenderable() { GetRenderManager().RemoveCameraRenderable(renderable); }
    ScopedRenderable(const ScopedRenderable&) = delete;
    ScopedRenderable& operator=(const ScopedRenderable&) = delete;
    Renderable* renderable;
};

class CameraRendering : public CameraScene
{
protected:
    void SetUp() override
    {
        CameraScene::SetUp();
        // Taken after the base set-up, so the copy holds whatever that left in the global. Tests
        // may then overwrite single capabilities freely, as TearDown writes the whole structure
        // back.
        m_Caps = gGraphicsCaps;
    }
    void TearDown() override
    {
        gGraphicsCaps = m_Caps;
        CameraScene::TearDown();
    }

    // Both the material and its shader go to Track, so callers keep plain pointers and do no
    // clean-up of their own.
    Ormel::Material* MakeMaterial(const char* text, int queue = -1)
    {
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        Track(material->GetShader());
        Track(material);
        material->SetCustomRenderQueue(queue);
        return material;
    }

    // Fills a visible node as a cull would, with an identity world matrix and a box at the given
    // centre. The renderer is held by address and must live until the render is over.
    static void AddNode(CullResults& results, BaseRenderer& renderer, const Vector3f& center)
    {
        VisibleNode& node = results.nodes.emplace_back();
        node.transformInfo = TransformInfo{};
        Matrix4x4SetIdentity(node.transformInfo.worldMatrix);
        node.transformInfo.worldAABB = AABB(center, Vector3f(1, 1, 1));
        node.transformInfo.invScale = 1.0f;
        node.renderer = &renderer;
        node.renderLoopData = 0;
        node.lodFade = 0.0f;
    }

    // Makes hand-filled results count as a finished cull for one rendering path, so a test decides
    // exactly what is visible.
    static void MarkCulled(CullResults& results, int path)
    {
        results.isValid = true;
        results.sceneCullParameters.renderPath = path;
    }

    Vector4f BuiltinVector(int index) { return Device().GetBuiltinParamValues().GetVectorParam(index); }
    Vector4f BuiltinVector(const char* name)
    {
        // An unknown name leaves the index at -1, which fails the expectation and returns zeros
        // instead of reading the parameters at -1. A fatal ASSERT cannot be used here because the
        // function returns a value.
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return index >= 0 ? BuiltinVector(index) : Vector4f(0, 0, 0, 0);
    }

    GraphicsCaps m_Caps;
};

TEST_F(CameraRendering, HalvesSplitAt2500AndRenderablesDrawBeforeTheirQueueOnlyBelow5000)
{
    // A device whose clears keep to the viewport.
    gGraphicsCaps.clearClipsToViewport = true;
    Camera* camera = MakeCamera("Cam");
    camera->SetClearFlags(Camera::kSolidColor);
    std::vector<std::string> log;
    std::vector<std::unique_ptr<SlotsRenderer>> renderers;
    CullResults results;
    // The transparent ones come first in the visible list: the halves still draw in order.
    for (int queue : {2501, 2999, 3000, 2500})
    {
        renderers.push_back(std::make_unique<SlotsRenderer>(std::vector<Ormel::Material*>{MakeMaterial(kPlainShader, queue)}));
        renderers.back()->name = "q" + std::to_string(queue);
        renderers.back()->log = &log;
        AddNode(results, *renderers.back(), Vector3f(0, 0, -5));
    }
    LoggingRenderable at3000(log, "renderable 3000"), at5000(log, "renderable 5000"), at100(log, "renderable 100");
    // Declared after the renderables, so it is destroyed first and unregisters them while they
    // still exist.
    ScopedRenderable registered[] = {{&at3000, 3000}, {&at5000, 5000}, {&at100, 100}};
    MarkCulled(results, Camera::kRenderPathForward);

    camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    // The visible order 2501, 2999, 3000, 2500 comes out sorted by queue. The renderable at 3000
    // lands after q2999 and before q3000, ahead of the renderers that share its queue. The one at
    // 5000 is registered as well, yet this render does not draw it.
    EXPECT_EQ(log, (std::vector<std::string>{"renderable 100", "q2500 0", "q2501 0", "q2999 0", "renderable 3000",
                                             "q3000 0"}));
    std::vector<GfxCall> clears = Device().GetCalls().Calls("Clear");
    ASSERT_EQ(clears.size(), 1u) << "the opaque half clears first";
    EXPECT_EQ(clears[0].Int(0), 7);
    // The results are a local of the caller, so a pointer kept after the call would dangle.
    EXPECT_EQ(GetCameraRenderLoop(*camera).cullResults, nullptr) << "the loop holds the results for one call";
}

TEST_F(CameraRendering, WireframeIsRestoredAndSRGBWritesFrameTheSkybox)
{
    Camera* camera = MakeCamera("Cam");
    CullResults results;
    MarkCulled(results, Camera::kRenderPathVertex);
    ColorSpaceScope linear(1);
    Device().SetWireframe(true);
    // Cleared after the set-up, so the first SetSRGBWrite found below comes from the render loop.
    Device().GetCalls().Clear();
    // Calls the loop directly with no visible nodes, which leaves out whatever Camera::Render does
    // around it.
    DoRenderLoop(GetCameraRenderLoop(*camera), Camera::kRenderPathVertex, results);
    EXPECT_TRUE(Device().GetWireframe());
    std::vector<GfxCall> writes = Device().GetCalls().Calls("SetSRGBWrite");
    // Guards the two indexed reads. Further writes later in the loop are allowed and not checked.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0].Int(0), 1) << "on in the linear colour space for the skybox";
    EXPECT_EQ(writes[1].Int(0), 0) << "off again after it";
}

TEST_F(CameraRendering, ReentryIsRefusedWithAWarningNamingTheCamera)
{
    Camera* camera = MakeCamera("Cam", 0.0f, true);
    CullResults results, inner;
    MarkCulled(results, Camera::kRenderPathForward);
    MarkCulled(inner, Camera::kRenderPathForward);
    LogRecorder recorder;
    // Runs in the middle of the outer render, which is when the camera counts as rendering. The
    // inner call has its own valid results, so its refusal cannot be blamed on the outer ones
    // being in use.
    ProbeOf(camera)->onPreRender = [&] { camera->Render(inner, Camera::kRenderFlagSetRenderTarget); };
    camera->Render(results, Camera::kRenderFlagSetRenderTarget);

    ASSERT_EQ(recorder.Count(), 1u);
    const LoggedMessage& message = recorder.GetMessages()[0];
    EXPECT_EQ(message.text, "Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                            "(Camear.CopyFrom) if you wish to do this.");
    // Tests the warning bits alone, as the mode may carry others.
    EXPECT_EQ(message.mode & kLogModeWarning, (uint32_t)kLogModeWarning);
    EXPECT_EQ(message.instanceID, camera->GetInstanceID());
    EXPECT_FALSE(camera->IsRendering());
    // One pair of messages shows that the refused call sent none and that the outer render still
    // ran to its end. OnPreCull is absent because Render receives results that are already culled.
    EXPECT_EQ(CameraMessages(), (std::vector<std::string>{"Cam OnPreRender", "Cam OnPostRender"}));
}

TEST_F(CameraRendering, ShaderValuesOfTheRectangleThePlanesAndTheColourSpace)
{
    Camera* camera = MakeCamera("Cam");
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    camera->SetNear(0.5f);
    camera->SetFar(100.0f);
    struct Case
    {
        int colorSpace;
        float grey;
    };
    // The linear case runs first and the gamma case second on the same camera, so PrepareRender
    // has to write the grey again each time. Grey 0.5 read as sRGB is 0.21404114 in linear; the w
    // component stays 0.5 in both.
    for (const Case& c : {Case{1, 0.21404114f}, Case{0, 0.5f}})
    {
        ColorSpaceScope colorSpace(c.colorSpace);
        camera->PrepareRender(0);
        const Vector4f screen = BuiltinVector(kShaderVecScreenParams);
        // Half of a 1024 by 768 target gives 512 by 384. The other two components are 1 + 1/width
        // and 1 + 1/height: 1 + 1/512 = 1.001953125 and 1 + 1/384 = 1.0026041.
        EXPECT_EQ(screen.x, 512.0f);
        EXPECT_EQ(screen.y, 384.0f);
        EXPECT_FLOAT_EQ(screen.z, 1.001953125f);
        EXPECT_FLOAT_EQ(screen.w, 1.0026041f);
        const Vector4f grey = BuiltinVector("ormel_ColorSpaceGrey");
        EXPECT_FLOAT_EQ(grey.x, c.grey) << c.colorSpace;
        EXPECT_FLOAT_EQ(grey.z, c.grey);
        EXPECT_EQ(grey.w, 0.5f);
    }
    const Vector4f projection = BuiltinVector(kShaderVecProjectionParams);
    EXPECT_EQ(projection.y, 0.5f);
    EXPECT_EQ(projection.z, 100.0f);
    // The reciprocal of the far plane, 1/100.
    EXPECT_FLOAT_EQ(projection.w, 0.01f);
    const Vector4f zBuffer = BuiltinVector(kShaderVecZBufferParams);
    // With near 0.5 and far 100 the ratio far/near is 200. So x = 1 - 200 = -199 and y = 200, and
    // z and w are those two divided by far: -1.99 and 2.
    EXPECT_FLOAT_EQ(zBuffer.x, -199.0f);
    EXPECT_FLOAT_EQ(zBuffer.y, 200.0f);
    EXPECT_FLOAT_EQ(zBuffer.z, -1.99f);
    EXPECT_FLOAT_EQ(zBuffer.w, 2.0f);
    // Without a time manager the deltas clamp to their smallest.
    const Vector4f delta = BuiltinVector("ormel_DeltaTime");
    EXPECT_FLOAT_EQ(delta.x, 0.005f);
    // The reciprocal of the clamped delta, 1/0.005; the clamp also keeps this division away from
    // zero.
    EXPECT_FLOAT_EQ(delta.y, 200.0f);
}

TEST_F(CameraRendering, ClearFlagsChooseTheClearMask)
{
    struct Case
    {
        uint32_t flags;
        uint32_t mask;
    };
    // Flags 3 and 4 narrow the mask to 6 and 0. The values 0 and 9 get the full mask 7, the same
    // as 1 and 2, so an odd stored value still clears.
    for (const Case& c : {Case{1, 7}, Case{2, 7}, Case{3, 6}, Case{4, 0}, Case{0, 7}, Case{9, 7}})
        EXPECT_EQ(Camera::ClearMaskForFlags(c.flags), c.mask) << c.flags;
}

TEST_F(CameraRendering, RenderingPathFallsBackAsTheCameraAndDeviceAllow)
{
    Camera* camera = MakeCamera("Cam");
    struct Case
    {
        int stored;
        bool orthographic;
        bool prePassSupport;
        bool renderTextures;
        int shaderLevel;
        int path;
    };
    // Columns follow the fields of Case, with the expected path last. Path 2 holds in the first
    // row, and losing perspective, pre-pass support or render textures alone drops it to 1. Shader
    // level 10 drops it further to 0, while level 20 is enough for path 1. A stored 0 is not
    // raised by a capable device, and -1 resolves to 1 here.
    const Case cases[] = {
        {2, false, true, true, 30, 2}, {2, true, true, true, 30, 1},  {2, false, false, true, 30, 1},
        {2, false, true, false, 30, 1}, {2, true, true, true, 10, 0}, {1, false, true, true, 10, 0},
        {1, false, true, true, 20, 1},  {0, false, true, true, 30, 0}, {-1, false, true, true, 30, 1},
    };
    ColorSpaceScope settings(0);
    for (const Case& c : cases)
    {
        camera->SetRenderingPath(c.stored);
        camera->SetOrthographic(c.orthographic);
        gGraphicsCaps.hasPrePassRenderLoop = c.prePassSupport;
        gGraphicsCaps.hasRenderToTexture = c.renderTextures;
        gGraphicsCaps.shaderCaps = c.shaderLevel;
        EXPECT_EQ(camera->GetRenderingPath(), c.path)
            << c.stored << " ortho " << c.orthographic << " pre-pass " << c.prePassSupport << " level " << c.shaderLevel;
    }
}

TEST_F(CameraRendering, HDRWithAntiAliasingOnTheForwardPathRendersWithoutHDR)
{
    Camera* camera = MakeCamera("Cam");
    QualitySettings* quality = InstallManager<QualitySettings>(kQualitySettingsSlot, kClassQualitySettings);
    // A reference into the current level, so the assignments in the loop change the settings the
    // camera reads.
    QualitySetting& level = quality->GetLevels()[(size_t)quality->GetCurrentIndex()];
    gGraphicsCaps.supportsRenderTextureFormat[Device().GetDefaultHDRRenderTextureFormat()] = true;
    gGraphicsCaps.hasPrePassRenderLoop = true;
    gGraphicsCaps.hasRenderToTexture = true;
    camera->SetHDR(true);
    struct Case
    {
        int antiAliasing;
        int path;
        bool hdr;
        size_t warnings;
    };
    // Anti-aliasing of 2 turns HDR off on path 1 but not on path 2, and path 1 keeps HDR once
    // anti-aliasing is 0. It takes both conditions together to lose HDR and to earn the warning.
    for (const Case& c : {Case{2, 1, false, 1}, Case{0, 1, true, 0}, Case{2, 2, true, 0}})
    {
        level.antiAliasing = c.antiAliasing;
        camera->SetRenderingPath(c.path);
        EXPECT_EQ(camera->GetUsingHDR(), c.hdr) << c.antiAliasing << " path " << c.path;
        CullResults results;
        MarkCulled(results, c.path);
        // GetUsingHDR was asked before this render; IsUsingHDRNow is compared after it, so the
        // prediction and the render must agree.
        camera->Render(results, Camera::kRenderFlagSetRenderTarget);
        EXPECT_EQ(camera->IsUsingHDRNow(), c.hdr);
        // Created after the render, so it counts what CheckHDRSupport logs and nothing from
        // rendering.
        LogRecorder recorder;
        camera->CheckHDRSupport();
        EXPECT_EQ(recorder.Count(), c.warnings);
        if (c.warnings != 0)
        {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the rest of the message is left open.
            EXPECT_EQ(recorder.GetMessages()[0].text.rfind("HDR and MultisampleAntiAliasing (in Forward Rendering "
                                                           "Path) is not supported.",
                                                           0),
                      0u);
        }
    }
    gGraphicsCaps.supportsRenderTextureFormat[Device().GetDefaultHDRRenderTextureFormat()] = false;
    // Rules out the anti-aliasing warning, leaving the missing format as the one reason to log.
    level.antiAliasing = 0;
    LogRecorder recorder;
    camera->CheckHDRSupport();
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.GetMessages()[0].text,
              "HDR RenderTexture format is not supported on this platform. This camera will render without HDR buffers.");
    EXPECT_FALSE(camera->GetUsingHDR());
    RemoveManager(kQualitySettingsSlot);
}

// The canvas UI as a standalone render meets it.
class RecordingCanvases : public ICanvasManager
{
public:
    // Writes into the same list as the camera's probe, so a single comparison also checks the
    // order between canvas and camera steps.
    void RunBeforeRenderHooks() override { CameraMessages().push_back("canvas hooks"); }
    void PrepareForCamera(Camera& camera) override
    {
        CameraMessages().push_back(std::string("canvas prepare ") + camera.GetName());
    }
};

TEST_F(CameraRendering, StandaloneRenderFramesItselfOnlyOutsideAFrameAndPutsTheStateBack)
{
    Camera* other = MakeCamera("Other");
    Camera* camera = MakeCamera("Cam", 0.0f, true);
    // Every render below happens with the camera disabled, so StandaloneRender must not depend on
    // the enabled state.
    camera->SetEnabled(false);
    Shader* replacement = MakeMaterial(kPlainShader)->GetShader();
    RecordingCanvases canvases;
    // The previous manager is kept and set again at the end, because canvases is a local that dies
    // with the test.
    ICanvasManager* previous = SetCanvasManager(&canvases);
    struct Case
    {
        bool insideFrame;
        Shader* replacement;
        int frames;
        std::vector<std::string> messages;
    };
    // Being inside a frame changes the frame count and none of the messages. With a replacement
    // shader the camera still culls, but OnPreRender and OnPostRender are not sent.
    const Case cases[] = {
        {false, nullptr, 1,
         {"canvas hooks", "canvas prepare Cam", "Cam OnPreCull", "Cam OnPreRender", "Cam OnPostRender"}},
        {true, nullptr, 0,
         {"canvas hooks", "canvas prepare Cam", "Cam OnPreCull", "Cam OnPreRender", "Cam OnPostRender"}},
        {false, replacement, 1, {"canvas hooks", "canvas prepare Cam", "Cam OnPreCull"}},
    };
    for (const Case& c : cases)
    {
        if (c.insideFrame)
            Device().BeginFrame();
        // Another camera and an unusual viewport serve as markers: finding both again afterwards
        // shows that the render restored the earlier state and did not just leave its own.
        Manager().SetCurrentCamera(other);
        Device().SetViewport(1, 2, 3, 4);
        // Comes after the test's own BeginFrame, so that call is not counted and the inside-frame
        // case can expect 0.
        Device().GetCalls().Clear();
        CameraMessages().clear();
        camera->StandaloneRender(0, c.replacement, "");
        EXPECT_EQ(Device().GetCalls().Count("BeginFrame"), c.frames) << c.insideFrame;
        EXPECT_EQ(Device().GetCalls().Count("EndFrame"), c.frames);
        EXPECT_EQ(Device().IsInsideFrame(), c.insideFrame);
        EXPECT_EQ(CameraMessages(), c.messages);
        EXPECT_EQ(Manager().GetCurrentCamera(), other) << "the current camera comes back";
        EXPECT_EQ(Viewports().back(), (std::vector<int>{1, 2, 3, 4}));
        if (c.insideFrame)
            Device().EndFrame();
    }

    // A lost device renders nothing.
    Device().SetValidState(false);
    CameraMessages().clear();
    camera->StandaloneRender(0, nullptr, "");
    // The canvas steps and OnPreCull come before the point where an invalid device stops the
    // render, so they still appear. No frame is left open either.
    EXPECT_EQ(CameraMessages(), (std::vector<std::string>{"canvas hooks", "canvas prepare Cam", "Cam OnPreCull"}));
    EXPECT_FALSE(Device().IsInsideFrame());
    Device().SetValidState(true);
    SetCanvasManager(previous);
}

TEST_F(CameraRendering, DepthTextureModeOneOnTheForwardPathGivesATextureOfThePixelSize)
{
    Camera* camera = MakeCamera("Cam", 0.0f, true);
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    camera->SetRenderingPath(Camera::kRenderPathForward);
    camera->SetDepthTextureMode(1);
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.shaderCaps = 30;
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    // The pool may already exist from elsewhere. The test destroys it at the end only if it was
    // missing here.
    const bool hadPool = GetTemporaryRenderTexturePool() != nullptr;
    CreateTemporaryRenderTexturePool();
    ScriptMapper* mapper = InstallManager<ScriptMapper>(kScriptMapperSlot, kClassScriptMapper);
    Shader* depthShader =
        MakeMaterial(R"(Shader "Hidden/Camera-DepthTexture" { SubShader { Tags { "RenderType" = "Opaque" } Pass { } } })")
            ->GetShader();
    // Registered under the name of the built-in depth shader; removing the mapper further down is
    // what makes the depth texture disappear.
    mapper->AddShader(PPtr<Shader>(depthShader), "Hidden/Camera-DepthTexture");

    std::vector<int> sizeDuringRender;
    // The texture has to be inspected during the render, since the camera gives it back before
    // Render returns. Without a texture the vector stays empty.
    ProbeOf(camera)->onPreRender = [&] {
        if (RenderTexture* depth = camera->GetDepthTexture())
            sizeDuringRender = {depth->GetWidth(), depth->GetHeight(), depth->GetFilterMode()};
    };
    CullResults results;
    MarkCulled(results, Camera::kRenderPathForward);
    camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    // The half-size viewport on the 1024 by 768 target gives 512 by 384; the last value is the
    // filter mode.
    EXPECT_EQ(sizeDuringRender, (std::vector<int>{512, 384, 0})) << "point-filtered, of the camera's pixel size";
    EXPECT_EQ(camera->GetDepthTexture(), nullptr) << "given back at the end of the render";

    // Without the shader there is no depth texture.
    RemoveManager(kScriptMapperSlot);
    // Emptied so that sizes left from the first render cannot be mistaken for a texture in the
    // second.
    sizeDuringRender.clear();
    camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    EXPECT_TRUE(sizeDuringRender.empty());
    if (!hadPool)
        DestroyTemporaryRenderTexturePool();
}
} // namespace
