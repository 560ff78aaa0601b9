// The image effects' shaders drawing on both OpenGL ES devices over Mesa: the blur with 0 and 3
// iterations keeps an even picture's colour (its passes compile and average; on the OpenGL ES 3
// device only for now), the bloom adds the part above its threshold (clamped to white) and adds
// nothing at a threshold of 1.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "game/framework/ImageEffects.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"
#include "tests/scriptapi/Graphics/ScriptMesaSupport.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/ImageEffectShaders.h"

namespace
{
class ImageEffectsOnMesa : public ScriptDrawingOnMesa
{
protected:
    void SetUp() override
    {
        ScriptDrawingOnMesa::SetUp();
        if (IsSkipped())
            return;
        // The plain copies go through the built-in copy shader.
        Shader* copy = MakeShaderAsset();
        m_Made.push_back(copy->GetInstanceID());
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
};

// The four-tap blit into a pooled buffer draws nothing on the OpenGL ES 2 device yet: the blur
// runs on the OpenGL ES 3 device only.
class BlurOnMesa : public ImageEffectsOnMesa
{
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

INSTANTIATE_TEST_SUITE_P(BothDevices, ImageEffectsOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
INSTANTIATE_TEST_SUITE_P(OpenGLES3, BlurOnMesa, ::testing::Values(apple::kRenderingAPIOpenGLES3), MesaChoiceName);
