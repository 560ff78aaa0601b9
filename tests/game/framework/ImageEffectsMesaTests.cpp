// The image effects' shaders drawing on both OpenGL ES devices over Mesa: the blur with 0 and 3
// iterations keeps an even picture's colour (its passes compile and average), and with 0 iterations only shrinks a picture of two halves and stretches
// it back, where 3 iterations spread the halves into each other; the bloom adds the part above
// its threshold (clamped to white), adds nothing at a threshold of 1, and with `extraBlurry`
// draws both blur passes twice (its material blits recorded as they reach the engine).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "game/framework/ImageEffects.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"
#include "tests/scriptapi/Graphics/ScriptMesaSupport.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/ImageEffectShaders.h"
#include "support/TestMain.h"

namespace
{
// The script side's material blits, recorded (source, destination, pass) and then drawn.
struct MaterialBlit
{
    OrmelEngine::Texture* source;
    OrmelEngine::RenderTexture* destination;
    int32_t pass;
};
std::vector<MaterialBlit> s_MaterialBlits;
typedef void BlitMaterialCall(OrmelEngine::Texture*, OrmelEngine::RenderTexture*, OrmelEngine::Material*, int32_t,
                              bool);
BlitMaterialCall* s_NativeBlitMaterial = nullptr;
constexpr const char* kBlitMaterialCall =
    "OrmelEngine.Graphics::Internal_BlitMaterial(OrmelEngine.Texture,OrmelEngine.RenderTexture,OrmelEngine.Material,"
    "System.Int32,System.Boolean)";

void RecordedBlitMaterial(OrmelEngine::Texture* source, OrmelEngine::RenderTexture* destination,
                          OrmelEngine::Material* material, int32_t pass, bool setTarget)
{
    s_MaterialBlits.push_back(MaterialBlit{source, destination, pass});
    s_NativeBlitMaterial(source, destination, material, pass, setTarget);
}

// Installed before any test runs: the script side keeps a call once it has resolved it.
class RecordedBlits : public ::testing::Environment
{
public:
    void SetUp() override
    {
        s_NativeBlitMaterial = reinterpret_cast<BlitMaterialCall*>(brevix::ResolveInternalCall(kBlitMaterialCall));
        ASSERT_NE(s_NativeBlitMaterial, nullptr);
        brevix::RegisterInternalCall(kBlitMaterialCall, reinterpret_cast<void*>(&RecordedBlitMaterial));
    }
};
ORMEL_TEST_ENVIRONMENT(new RecordedBlits);

class ImageEffectsOnMesa : public ScriptDrawingOnMesa
{
protected:
    void SetUp() override
    {
        ScriptDrawingOnMesa::SetUp();
        if (IsSkipped())
            return;
        // The blur borrows its buffers from the pool the player makes at start: without it
        // every temporary is null and the blits draw into whatever is active.
        CreateTemporaryRenderTexturePool();
        // The plain copies go through the built-in copy shader.
        Shader* copy = MakeShaderAsset();
        m_Made.push_back(copy->GetInstanceID());
        m_CopyShader = copy->GetInstanceID();
        for (const databuilder::BuiltinShaderText& text : databuilder::GetBuiltinShaderTexts())
            if (std::string(text.resourceName) == "Internal-BlitCopy.shader")
                copy->SetScript(text.text);
        m_Names.Add(copy, "Hidden/BlitCopy");
        m_Source = MakeTarget(0);
        ActivateTarget(m_Source);
        // 0.6 grey: 153.
        ClearTarget(ColorRGBAf(0.6f, 0.6f, 0.6f, 1.0f));
    }
    void TearDown() override
    {
        // Pooled buffers hold the device's surfaces: none may outlive it.
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseAllTempBuffers();
        DestroyTemporaryRenderTexturePool();
        // The engine keeps the copy's material made from this test's copy shader; with the
        // shader gone, the next test's copies would draw nothing.
        dynamic_array<Object*> materials;
        FindObjectsOfClass(kClassMaterial, &materials, false);
        for (Object* object : materials)
            if (static_cast<Ormel::Material*>(object)->GetShaderPPtr().GetInstanceID() == m_CopyShader)
                DestroyObjectHighLevel(object);
        ScriptDrawingOnMesa::TearDown();
    }
    template <class T>
    static T* Twin(Object* object)
    {
        return static_cast<T*>(ScriptObjectFor(object));
    }
    OrmelEngine::RenderTexture* Quarter()
    {
        RenderTexture* texture = MakeTarget(0);
        texture->SetWidth(kSide / 4);
        texture->SetHeight(kSide / 4);
        return Twin<OrmelEngine::RenderTexture>(texture);
    }
    void ExpectDestination(const std::string& name, std::array<int, 4> expected)
    {
        ActivateTarget(m_Target);
        ExpectPixel(ReadTarget(name), 8, 8, expected);
        ExpectPixel(ReadTarget(name), 1, 14, expected);
    }

    TestShaderNameMap m_Names;
    RenderTexture* m_Source = nullptr;
    InstanceID m_CopyShader = 0;
};

class BlurOnMesa : public ImageEffectsOnMesa
{
protected:
    // The source's left half red and its right half blue: the halves meet on a boundary of the
    // quarter-size buffer's texels.
    void PaintHalves()
    {
        ActivateTarget(m_Source);
        ClearTarget(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        GetGfxDevice().SetScissorRect(kSide / 2, 0, kSide / 2, kSide);
        ClearTarget(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        GetGfxDevice().DisableScissor();
    }
    // The red of each column of the destination's middle row.
    std::vector<int> RedAcross(const std::string& name)
    {
        ActivateTarget(m_Target);
        ImageBuffer image = ReadTarget(name);
        std::vector<int> reds;
        for (int x = 0; x < kSide; ++x)
            reds.push_back(image.RowPointer(kSide / 2)[x * 4]);
        return reds;
    }
};
} // namespace

TEST_P(BlurOnMesa, TheBlurKeepsAnEvenPictureThroughEachPass)
{
    auto* blur = brevix::New<Game::BlurEffect>();
    blur->ctor();
    blur->blurShader = MakeScriptMaterial(databuilder::BlurEffectShaderText().c_str())->get_shader();
    for (int iterations : {0, 3})
    {
        SCOPED_TRACE(iterations);
        blur->iterations = iterations;
        ActivateTarget(m_Target);
        ClearTarget(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        blur->OnRenderImage(Twin<OrmelEngine::RenderTexture>(m_Source), Twin<OrmelEngine::RenderTexture>(m_Target));
        ExpectDestination("blur", {153, 153, 153, 255});
    }
    blur->OnDisable();
}

TEST_P(BlurOnMesa, NoIterationsOnlyShrinkAndStretchBackWhereIterationsSpreadTheHalves)
{
    PaintHalves();
    auto* blur = brevix::New<Game::BlurEffect>();
    blur->ctor();
    blur->blurShader = MakeScriptMaterial(databuilder::BlurEffectShaderText().c_str())->get_shader();
    std::vector<int> reds[2];
    for (int iterations : {0, 3})
    {
        blur->iterations = iterations;
        ActivateTarget(m_Target);
        ClearTarget(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        blur->OnRenderImage(Twin<OrmelEngine::RenderTexture>(m_Source), Twin<OrmelEngine::RenderTexture>(m_Target));
        reds[iterations != 0] = RedAcross("blur_halves_" + std::to_string(iterations));
    }
    blur->OnDisable();
    // Shrunk, each texel of the 4 x 4 buffer is wholly of one half (the down-sample's taps at
    // one source pixel either way stay inside it); stretched back with filtering, the columns
    // up to 5 and from 10 read a single texel of their half, and 7 and 8 lie 3/8 and 5/8 of the
    // way from the last red texel to the first blue one.
    const std::vector<int>& shrunk = reds[0];
    for (int x : {0, 2, 5})
        EXPECT_NEAR(shrunk[x], 255, 2) << "column " << x;
    for (int x : {10, 13, 15})
        EXPECT_NEAR(shrunk[x], 0, 2) << "column " << x;
    EXPECT_NEAR(shrunk[7], 159, 3);
    EXPECT_NEAR(shrunk[8], 96, 3);
    // The cones reach across the boundary: the red columns nearest it take blue and the blue
    // ones red, while the far edges keep most of their own.
    const std::vector<int>& spread = reds[1];
    EXPECT_LT(spread[5], shrunk[5] - 20);
    EXPECT_GT(spread[10], shrunk[10] + 20);
    EXPECT_GT(spread[0], spread[15]);
}

TEST_P(ImageEffectsOnMesa, TheBloomAddsWhatLiesAboveItsThresholdAndNothingFromOne)
{
    auto* bloom = brevix::New<Game::MobileBloom>();
    bloom->ctor();
    bloom->bloomMaterial = MakeScriptMaterial(databuilder::BloomEffectShaderText().c_str());
    bloom->tempRtA = Quarter();
    bloom->tempRtB = Quarter();
    const struct
    {
        float threshold, intensity;
        bool extraBlurry;
        int expected;
    } cases[] = {
        // (0.6 - 0.5) * 0.5 / 0.5 = 0.1 added: 0.7.
        {0.5f, 0.5f, false, 178},
        {0.5f, 0.5f, true, 178},
        // (0.6 - 0.2) * 1.6 / 0.8 = 0.8 added: clamped to white.
        {0.2f, 1.6f, false, 255},
        {1.0f, 0.7f, false, 153},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.threshold);
        bloom->threshhold = c.threshold;
        bloom->intensity = c.intensity;
        bloom->extraBlurry = c.extraBlurry;
        ActivateTarget(m_Target);
        ClearTarget(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        bloom->OnRenderImage(Twin<OrmelEngine::RenderTexture>(m_Source), Twin<OrmelEngine::RenderTexture>(m_Target));
        EXPECT_TRUE(bloom->supported);
        ExpectDestination("bloom", {c.expected, c.expected, c.expected, 255});
    }
}

TEST_P(ImageEffectsOnMesa, ExtraBlurryDrawsBothBlurPassesTwice)
{
    auto* bloom = brevix::New<Game::MobileBloom>();
    bloom->ctor();
    bloom->bloomMaterial = MakeScriptMaterial(databuilder::BloomEffectShaderText().c_str());
    bloom->tempRtA = Quarter();
    bloom->tempRtB = Quarter();
    auto* source = Twin<OrmelEngine::RenderTexture>(m_Source);
    auto* destination = Twin<OrmelEngine::RenderTexture>(m_Target);
    OrmelEngine::RenderTexture* a = bloom->tempRtA;
    OrmelEngine::RenderTexture* b = bloom->tempRtB;
    const std::vector<std::tuple<OrmelEngine::Texture*, OrmelEngine::RenderTexture*, int32_t>> once = {
        {source, b, 1}, {b, a, 2}, {a, b, 2}, {source, destination, 0}};
    const std::vector<std::tuple<OrmelEngine::Texture*, OrmelEngine::RenderTexture*, int32_t>> twice = {
        {source, b, 1}, {b, a, 2}, {a, b, 2}, {b, a, 2}, {a, b, 2}, {source, destination, 0}};
    for (bool extraBlurry : {false, true})
    {
        SCOPED_TRACE(extraBlurry);
        bloom->extraBlurry = extraBlurry;
        s_MaterialBlits.clear();
        bloom->OnRenderImage(source, destination);
        std::vector<std::tuple<OrmelEngine::Texture*, OrmelEngine::RenderTexture*, int32_t>> blits;
        for (const MaterialBlit& blit : s_MaterialBlits)
            blits.emplace_back(blit.source, blit.destination, blit.pass);
        EXPECT_TRUE(blits == (extraBlurry ? twice : once)) << blits.size() << " material blits";
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ImageEffectsOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
INSTANTIATE_TEST_SUITE_P(BothDevices, BlurOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
