// Image filter stages and blits on the recording device: the textures a stage reads and writes
// (straight into the target, ping-pong through the pool, HDR switched to LDR, the after-opaque
// stage borrowing the scene's depth and the final copy), the refusal without non-power-of-two
// render textures, and the quads blits draw (passes, flipped sources, multi-tap coordinates).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

namespace
{
// What one filter call saw: its textures, the depth the device tested against after the
// filter bound its destination, how many textures the pool had lent out, and whether the
// source stood upside down.
struct FilterStep
{
    RenderTexture* source;
    // Null stands for the back buffer.
    RenderTexture* destination;
    RenderSurfaceBase* boundDepth;
    int lent;
    bool sourceFlipped;
};

// The filter callback is a plain function with no room for state of its own, so its records go
// into this function-local static; the fixture empties it before each test.
std::vector<FilterStep>& Steps()
{
    static std::vector<FilterStep> steps;
    return steps;
}

TemporaryRenderTexturePool& Pool()
{
    return *GetTemporaryRenderTexturePool();
}

// Binds the destination as a blit would, and records what it saw.
void RecordingFilter(Ormel::Component*, RenderTexture* source, RenderTexture* destination)
{
    // Has to come first: the depth surface recorded next is the one in force after this binding.
    SetRenderTargetForBlit(destination, 0);
    Steps().push_back({source, destination, GetGfxDevice().GetActiveRenderDepthSurface(), Pool().GetTakenCount(),
                       source != nullptr && source->GetTexelSizeY() < 0.0f});
}

// The parameters are in the opposite order to the last two members of ImageFilter, so
// Filter(false, true) is a filter that turns the chain to LDR.
ImageFilter Filter(bool afterOpaque = false, bool toLDR = false)
{
    return ImageFilter{nullptr, RecordingFilter, toLDR, afterOpaque};
}

// Gives each test a pool, a current camera and a 1024 by 768 target. The tests drive the stages
// either through Filters() directly or through RunImageFilters on the camera's render loop, and
// RecordingFilter notes what each filter call was given, so a chain can be traced step by step.
class ImageFilterStages : public CameraScene
{
protected:
    void SetUp() override
    {
        CameraScene::SetUp();
        CreateTemporaryRenderTexturePool();
        camera = MakeCamera("Filtered");
        // Temporary textures take the size of the camera being rendered.
        Manager().SetCurrentCamera(camera);
        target = MakeRenderTexture(1024, 768);
        Steps().clear();
    }
    void TearDown() override
    {
        // Nothing from the pool may stay bound once it is destroyed, so the active target is
        // dropped before the temporary textures are released and the pool goes.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        Pool().ReleaseAllTempBuffers();
        DestroyTemporaryRenderTexturePool();
        CameraScene::TearDown();
    }

    ImageFilters& Filters() { return GetCameraRenderLoop(*camera).imageFilters; }
    bool Lent(RenderTexture* texture) { return texture != nullptr && Pool().IsTaken(texture->GetInstanceID()); }

    Camera* camera = nullptr;
    RenderTexture* target = nullptr;
};
} // namespace

TEST_F(ImageFilterStages, OneFinalFilterWritesStraightIntoTheTargetWithoutAChainTexture)
{
    Filters().AddImageFilter(Filter());
    Filters().Prepare(false, false, 1);
    // Fetched before Render, which gives the target back and leaves GetSceneTarget null.
    RenderTexture* scene = Filters().GetSceneTarget();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetWidth(), 1024);
    EXPECT_EQ(scene->GetHeight(), 768);
    EXPECT_EQ(Pool().GetCreatedCount(), 2) << "the scene and second targets";

    Filters().Render(target, false, false, false, false);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0].source, scene);
    EXPECT_EQ(Steps()[0].destination, target);
    EXPECT_EQ(Pool().GetCreatedCount(), 2) << "no chain texture";
    EXPECT_EQ(Filters().GetResultTarget(), target);
    EXPECT_EQ(Filters().GetSceneTarget(), nullptr);
    EXPECT_EQ(Pool().GetTakenCount(), 0) << "the final stage gives both targets back";
    EXPECT_FALSE(GetImageFilterChainState().insideFilter);
    EXPECT_EQ(GetImageFilterChainState().destination, nullptr) << "the outer chain state is back";
}

// Filters read and write in turn: scene to chain, chain to scene, scene to target. The last one
// writes the target directly, so three filters need just one texture beyond the two that Prepare
// lends.
TEST_F(ImageFilterStages, ThreeFinalFiltersPingPongThroughOneChainTextureAndTheSceneTarget)
{
    for (int i = 0; i < 3; ++i)
        Filters().AddImageFilter(Filter());
    Filters().Prepare(false, false, 1);
    RenderTexture* scene = Filters().GetSceneTarget();
    Filters().Render(target, false, false, false, false);

    ASSERT_EQ(Steps().size(), 3u);
    RenderTexture* chain = Steps()[0].destination;
    ASSERT_NE(chain, nullptr);
    EXPECT_NE(chain, scene);
    EXPECT_NE(chain, target);
    EXPECT_EQ(Steps()[0].source, scene);
    EXPECT_EQ(Steps()[1].source, chain);
    EXPECT_EQ(Steps()[1].destination, scene) << "step 2 writes what step 1 read";
    EXPECT_EQ(Steps()[2].source, scene);
    EXPECT_EQ(Steps()[2].destination, target);
    EXPECT_LE(Pool().GetCreatedCount(), 4) << "at most two chain textures beside the two targets";
    EXPECT_EQ(Pool().GetTakenCount(), 0);
}

// The scene target cannot take the LDR step's output because its format is HDR. The lent counts
// follow: Prepare lends 2; step 0 adds the HDR chain texture, 3; step 1 returns the scene target
// and takes an LDR texture, still 3; before step 2 the HDR chain texture goes back, leaving the
// LDR texture and the second target, 2.
TEST_F(ImageFilterStages, AnHDRChainTurnsLDRAtTheTransformingFilterAndGivesBackWhatItRead)
{
    Filters().AddImageFilter(Filter());
    Filters().AddImageFilter(Filter(false, true));
    Filters().AddImageFilter(Filter());
    Filters().Prepare(false, true, 1);
    RenderTexture* scene = Filters().GetSceneTarget();
    const RenderTextureFormat hdr = Device().GetDefaultHDRRenderTextureFormat();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetColorFormat(), hdr);
    Filters().Render(target, false, false, false, true);

    ASSERT_EQ(Steps().size(), 3u);
    RenderTexture* hdrChain = Steps()[0].destination;
    RenderTexture* ldrChain = Steps()[1].destination;
    EXPECT_EQ(hdrChain->GetColorFormat(), hdr);
    EXPECT_NE(ldrChain, scene) << "the HDR scene target is replaced, not written";
    EXPECT_NE(ldrChain->GetColorFormat(), hdr);
    EXPECT_EQ(Steps()[1].source, hdrChain);
    EXPECT_EQ(Steps()[2].source, ldrChain);
    // Lent while each filter ran: the second target and the chain textures alive; the HDR
    // texture the transforming filter read is back before the next filter runs.
    EXPECT_EQ(Steps()[0].lent, 3);
    EXPECT_EQ(Steps()[1].lent, 3) << "the HDR scene target went back for the LDR one";
    EXPECT_EQ(Steps()[2].lent, 2);
    EXPECT_EQ(Pool().GetTakenCount(), 0);
}

TEST_F(ImageFilterStages, AfterOpaqueFilterWritesTheSecondTargetOnTheScenesDepthAndTheFinalStageCopiesIt)
{
    TestShaderNameMap names;
    // The final copy finds its shader by the name Hidden/BlitCopy, so the test puts one in the
    // map; its single pass is what makes the later count of one ImmediateBegin hold.
    Ormel::Material* copy = Ormel::Material::CreateFromShaderSource(
        R"(Shader "Hidden/BlitCopy" { Properties { _MainTex ("", 2D) = "white" {} } SubShader { Pass { } } })", 0);
    names.Add(copy->GetShader(), "Hidden/BlitCopy");

    Filters().AddImageFilter(Filter(true));
    RenderLoop& loop = GetCameraRenderLoop(*camera);
    const bool force = CameraNeedsIntermediateTexture(*camera);
    EXPECT_TRUE(force) << "an after-opaque filter needs the scene in a texture";
    EXPECT_FALSE(CameraRendersStraightIntoBackBuffer(*camera, force));
    Filters().Prepare(force, false, 1);
    RenderTexture* scene = Filters().GetSceneTarget();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->Create());
    RenderSurfaceBase* sceneDepth = scene->GetDepthSurface();
    ASSERT_NE(sceneDepth, nullptr);
    RenderTexture* second = Filters().GetTargetAfterOpaque(force, false);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, scene);

    // True runs the after-opaque stage and false the final one. The scene target stays lent in
    // between because its depth surface goes on serving the second target.
    RunImageFilters(loop, nullptr, true);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0].source, scene);
    EXPECT_EQ(Steps()[0].destination, second);
    EXPECT_EQ(Steps()[0].boundDepth, sceneDepth) << "the filter tests against the scene's depth";
    EXPECT_EQ(camera->GetCurrentTargetTexture(), second) << "transparent objects continue there";
    EXPECT_EQ(Filters().GetResultTarget(), second);
    EXPECT_TRUE(Lent(scene));

    // False makes the texel height negative, which marks the texture as upside down.
    second->AdjustTexelSizeForFlip(false);
    Device().GetCalls().Clear();
    // No filter is left for this stage, so it has only the result of the first stage to copy, and
    // null sends it to the back buffer.
    RunImageFilters(loop, nullptr, false);
    EXPECT_EQ(Device().GetCalls().Count("ImmediateBegin"), 1) << "one copy of one pass";
    const std::vector<GfxCall> targets = Device().GetCalls().Calls("SetRenderTargets");
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back().Pointer(2), Device().GetBackBufferDepthSurface()) << "copied into the back buffer";
    // The second target alone stands upside down, so the copy's coordinates show its source.
    const std::vector<GfxCall> coordinates = Device().GetCalls().Calls("ImmediateTexCoordAll");
    ASSERT_FALSE(coordinates.empty());
    EXPECT_EQ(coordinates[0].Float(1), 1.0) << "v 1 at the bottom: the second target was copied";
    EXPECT_EQ(Filters().GetResultTarget(), nullptr);
    EXPECT_EQ(Pool().GetTakenCount(), 0);
    // Reached through the material, so the shader has to go before the material does.
    DeleteObject(copy->GetShader());
    DeleteObject(copy);
}

TEST_F(ImageFilterStages, WithoutNonPowerOfTwoRenderTexturesTheRefusalIsLoggedOnceAndNothingRuns)
{
    LogRecorder log;
    gGraphicsCaps.npotRT = 0;
    Filters().AddImageFilter(Filter());
    // Two rounds show that the message is logged once and not once per Prepare or Render.
    for (int render = 0; render < 2; ++render)
    {
        Filters().Prepare(true, false, 1);
        Filters().Render(target, true, false, false, false);
    }
    // The capability is global and is set back before the first assertion, so a failing ASSERT
    // cannot leave it off for later tests.
    gGraphicsCaps.npotRT = 2;
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text,
              "can't use image filters (npot-RT are not supported or RT are disabled completely)");
    EXPECT_EQ(Filters().GetSceneTarget(), nullptr);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(Pool().GetCreatedCount(), 0);
}

TEST_F(ImageFilterStages, TargetsHeldFromARenderWithoutItsFinalStageGoBackAtTheNextPrepare)
{
    Filters().AddImageFilter(Filter());
    Filters().Prepare(false, false, 1);
    // The first Prepare's textures are never passed to Render, so only this second call can return
    // them; otherwise 4 would be lent.
    Filters().Prepare(false, false, 1);
    EXPECT_EQ(Pool().GetTakenCount(), 2) << "one scene and one second target lent, not two of each";
}

namespace
{
// Quality settings of one anti-aliasing value at every level while it lives.
class QualityAntiAliasing
{
public:
    // Sets each level so that the sample count holds whichever quality level is current.
    explicit QualityAntiAliasing(int samples) : m_Settings(CreateGameManagerFromCode(kClassQualitySettings))
    {
        SetManagerInContext(kQualitySettingsSlot, m_Settings);
        for (QualitySetting& level : GetQualitySettings().GetLevels())
            level.antiAliasing = samples;
    }
    ~QualityAntiAliasing()
    {
        SetManagerInContext(kQualitySettingsSlot, nullptr);
        DeleteObject(m_Settings);
    }
    QualityAntiAliasing(const QualityAntiAliasing&) = delete;
    QualityAntiAliasing& operator=(const QualityAntiAliasing&) = delete;

private:
    Object* m_Settings;
};
} // namespace

TEST_F(ImageFilterStages, TheCameraDrawsIntoAnIntermediateOrStraightIntoTheBackBufferAsItsStateSays)
{
    struct Case
    {
        const char* name;
        int path;
        bool filter;
        int antiAliasing;
        uint32_t clearFlags;
        bool targetTexture;
        bool intermediate;
        // False does not imply an intermediate texture: in the first case both answers are false.
        bool straight;
    };
    // Rows two and three differ only in the sample count: with 2 samples the same filter no longer
    // gets an intermediate texture and the camera draws straight. The last row keeps 2 samples,
    // yet path 2 wins and forces the texture. Row six is row four with a target texture, which
    // rules out the back buffer.
    const Case cases[] = {
        {"nothing asks for a texture", 1, false, 0, Camera::kSkybox, false, false, false},
        {"a filter asks for one", 1, true, 0, Camera::kSkybox, false, true, false},
        {"multisampling draws straight, filters read back", 1, true, 2, Camera::kSkybox, false, false, true},
        {"keeping the earlier picture draws over it", 1, false, 0, Camera::kDepthOnly, false, false, true},
        {"nor without clearing", 1, false, 0, Camera::kDontClear, false, false, true},
        {"a target texture is never the back buffer", 1, false, 0, Camera::kDepthOnly, true, false, false},
        {"the pre-pass path always draws into a texture", 2, false, 2, Camera::kSkybox, false, true, false},
    };
    // The last row's path 2 depends on this capability flag.
    gGraphicsCaps.hasPrePassRenderLoop = true;
    for (const Case& c : cases)
    {
        // Lives for one round of the loop; its destructor empties the slot before the next round
        // fills it.
        QualityAntiAliasing quality(c.antiAliasing);
        Camera* subject = MakeCamera(c.name);
        subject->SetRenderingPath(c.path);
        subject->SetClearFlags(c.clearFlags);
        if (c.targetTexture)
            subject->SetTargetBuffers(MakeRenderTexture(64, 64));
        if (c.filter)
            GetCameraRenderLoop(*subject).imageFilters.AddImageFilter(Filter());
        const bool intermediate = CameraNeedsIntermediateTexture(*subject);
        EXPECT_EQ(intermediate, c.intermediate) << c.name;
        EXPECT_EQ(CameraRendersStraightIntoBackBuffer(*subject, intermediate), c.straight) << c.name;
        // Whatever the row says, a camera told it has an intermediate texture must not be reported
        // as drawing straight.
        EXPECT_FALSE(CameraRendersStraightIntoBackBuffer(*subject, true)) << c.name;
    }
}

TEST_F(ImageFilterStages, AMultisampledCameraOnTheBackBufferHandsItsFiltersACopyOfIt)
{
    QualityAntiAliasing quality(2);
    // Half of the 1024 by 768 screen in each direction, which gives the 512 by 384 pixels expected
    // below.
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    Filters().AddImageFilter(Filter());
    const bool force = CameraNeedsIntermediateTexture(*camera);
    // With 2 samples no texture is forced, so the scene lands in the back buffer, and the scene
    // target serves only to receive the copy that the filter reads.
    ASSERT_FALSE(force);
    Filters().Prepare(force, false, 1);
    RenderTexture* scene = Filters().GetSceneTarget();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetWidth(), 512) << "the camera's pixel size";

    RunImageFilters(GetCameraRenderLoop(*camera), nullptr, false);
    const std::vector<GfxCall> grabs = Device().GetCalls().Calls("GrabIntoRenderTexture");
    ASSERT_EQ(grabs.size(), 1u);
    EXPECT_EQ((std::vector<int64_t>{grabs[0].Int(2), grabs[0].Int(3), grabs[0].Int(4), grabs[0].Int(5)}),
              (std::vector<int64_t>{0, 0, 512, 384}));
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0].source, scene);
    EXPECT_TRUE(Steps()[0].sourceFlipped) << "the copy stands upside down";
    EXPECT_EQ(Steps()[0].destination, nullptr) << "the filter writes the back buffer";
}

// ---------------------------------------------------------------- blits

namespace
{
// Adds a material with three passes, so that drawing one pass and drawing all of them give
// different quad counts; camera, pool and target come from the base fixture.
class Blits : public ImageFilterStages
{
protected:
    void SetUp() override
    {
        ImageFilterStages::SetUp();
        material = Ormel::Material::CreateFromShaderSource(
            R"(Shader "Test/ThreePasses" { Properties { _MainTex ("", 2D) = "white" {} }
                 SubShader { Pass { } Pass { } Pass { } } })",
            0);
    }
    void TearDown() override
    {
        DeleteObject(material->GetShader());
        DeleteObject(material);
        ImageFilterStages::TearDown();
    }

    // (x, y, u, v) of each vertex drawn, the texture coordinate set for all units before it.
    std::vector<std::vector<float>> Corners()
    {
        std::vector<std::vector<float>> corners;
        // No expected corner holds -1, so a vertex sent before any texture coordinate shows up as
        // a mismatch.
        float u = -1.0f, v = -1.0f;
        const GfxCallLog& calls = Device().GetCalls();
        for (size_t i = 0; i < calls.Size(); ++i)
        {
            const std::string name = calls[i].Name();
            // A coordinate stays in force until the next one, so each vertex is joined with the
            // latest pair seen in the log.
            if (name == "ImmediateTexCoordAll")
                u = (float)calls[i].Float(0), v = (float)calls[i].Float(1);
            else if (name == "ImmediateVertex")
                corners.push_back({(float)calls[i].Float(0), (float)calls[i].Float(1), u, v});
        }
        return corners;
    }

    Ormel::Material* material = nullptr;
};
} // namespace

TEST_F(Blits, APassDrawsOneQuadAllPassesDrawOneEachAndAPassOutsideIsAnError)
{
    struct Case
    {
        int pass;
        int quads;
        bool error;
    };
    // With three passes the valid numbers are 0 to 2, and -1 means all of them, one quad each. 3
    // is the first number past the end and -2 the first below the special value.
    const Case cases[] = {{-1, 3, false}, {0, 1, false}, {2, 1, false}, {3, 0, true}, {-2, 0, true}};
    for (const Case& c : cases)
    {
        LogRecorder log;
        Device().GetCalls().Clear();
        // Copies all 16 values, because the pointer may lead to the device's own matrix, which the
        // blit can change meanwhile.
        const std::vector<float> projection(GetGfxDevice().GetProjectionMatrix(),
                                            GetGfxDevice().GetProjectionMatrix() + 16);
        BlitWithMaterial(target, nullptr, material, c.pass, true);
        EXPECT_EQ(Device().GetCalls().Count("ImmediateBegin"), c.quads) << c.pass;
        EXPECT_EQ(log.Count(), c.error ? 1u : 0u) << c.pass << log.Texts();
        if (c.error && log.Count() == 1)
        {
            EXPECT_EQ(log.GetMessages()[0].text, "Invalid pass number for Graphics.Blit");
        }
        // Outside a frame the blit brackets itself, also when it gives up.
        EXPECT_EQ(Device().GetCalls().Count("BeginFrame"), 1) << c.pass;
        EXPECT_EQ(Device().GetCalls().Count("EndFrame"), 1) << c.pass;
        EXPECT_EQ(std::vector<float>(GetGfxDevice().GetProjectionMatrix(), GetGfxDevice().GetProjectionMatrix() + 16),
                  projection)
            << c.pass;
    }
    EXPECT_EQ(material->GetTexture(FastPropertyName("_MainTex")), target);
}

TEST_F(Blits, AFlippedSourceIsDrawnWithVOneAtTheBottomEdge)
{
    for (bool flipped : {false, true})
    {
        RenderTexture* source = MakeRenderTexture(64, 32);
        // The argument is the opposite of the case: false gives the negative texel height, and the
        // ASSERT checks that before the blit relies on it.
        source->AdjustTexelSizeForFlip(!flipped);
        ASSERT_EQ(source->GetTexelSizeY() < 0.0f, flipped);
        Device().GetCalls().Clear();
        BlitWithMaterial(source, target, material, 0, true);
        // Only v is mirrored; the positions keep their order. For a flipped source the four
        // corners are (0, 0, 0, 1), (0, 1, 0, 0), (1, 1, 1, 0) and (1, 0, 1, 1).
        const float bottom = flipped ? 1.0f : 0.0f;
        const float top = 1.0f - bottom;
        const std::vector<std::vector<float>> expected = {
            {0, 0, 0, bottom}, {0, 1, 0, top}, {1, 1, 1, top}, {1, 0, 1, bottom}};
        EXPECT_EQ(Corners(), expected) << flipped;
        const std::vector<GfxCall> vertices = Device().GetCalls().Calls("ImmediateVertex");
        ASSERT_FALSE(vertices.empty());
        EXPECT_FLOAT_EQ((float)vertices[0].Float(2), 0.1f);
    }
}

TEST_F(Blits, MultiTapSetsEveryTapFromItsCornerAndTheSourcesTexels)
{
    const Vector2f offsets[2] = {Vector2f(1.0f, 2.0f), Vector2f(-3.0f, 4.0f)};
    RenderTexture* flippedSource = MakeRenderTexture(64, 32);
    flippedSource->AdjustTexelSizeForFlip(false);
    struct Case
    {
        RenderTexture* source;
        float texelWidth, texelHeight;
        bool flipped;
    };
    // Without a source the texel size is 0, so the offsets vanish and each tap sits on its corner.
    // The flipped 64 by 32 source mirrors v and the sign of the y offset too: corner 0, tap 0 is u
    // 0 + 1/64 = 0.015625 and v 1 - 2/32 = 0.9375.
    const Case cases[] = {{nullptr, 0.0f, 0.0f, false}, {flippedSource, 1.0f / 64.0f, 1.0f / 32.0f, true}};
    for (const Case& c : cases)
    {
        Device().GetCalls().Clear();
        BlitMultiTap(c.source, target, material, offsets, 2);
        const std::vector<GfxCall> taps = Device().GetCalls().Calls("ImmediateTexCoord");
        ASSERT_EQ(taps.size(), 3u * 4u * 2u) << "three passes, four corners, two taps";
        const float vBottom = c.flipped ? 1.0f : 0.0f;
        const float corners[4][2] = {{0, vBottom}, {0, 1 - vBottom}, {1, 1 - vBottom}, {1, vBottom}};
        // Just the first pass's 8 of the 24 coordinates are compared.
        for (size_t i = 0; i < 8; ++i)
        {
            // The taps of one corner come one after another, so index 5 is corner 2, tap 1.
            const int corner = (int)i / 2, tap = (int)i % 2;
            const float ySign = c.flipped ? -1.0f : 1.0f;
            EXPECT_EQ(taps[i].Int(0), tap);
            EXPECT_FLOAT_EQ((float)taps[i].Float(1), corners[corner][0] + offsets[tap].x * c.texelWidth) << i;
            EXPECT_FLOAT_EQ((float)taps[i].Float(2), corners[corner][1] + ySign * offsets[tap].y * c.texelHeight)
                << i;
        }
        // Only the first offset reaches the colour, in red and green; alpha is 1 for a flipped
        // source.
        const ColorRGBAf blur = material->GetColor(FastPropertyName("_BlurOffsets"));
        EXPECT_EQ((std::vector<float>{blur.r, blur.g, blur.b, blur.a}),
                  (std::vector<float>{1.0f, 2.0f, 0.0f, c.flipped ? 1.0f : 0.0f}));
    }
}
