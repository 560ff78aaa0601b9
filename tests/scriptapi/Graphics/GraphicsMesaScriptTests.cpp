// Graphics' blits as scripts call them, on both OpenGL ES devices over Mesa, read back: a copy
// into a render texture and into the screen (a null destination), a material's passes in order
// for -1 or only the one asked for, and the refusals that leave the destination as it was: a
// null material for either blit, a pass the material does not have, and a null texture to
// draw.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Graphics.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"
#include "tests/scriptapi/Graphics/ScriptMesaSupport.h"
#include "tools/databuilder/BuiltinShaders.h"

using OrmelEngine::Graphics;

namespace
{
// Pass 0 paints red, pass 1 adds green: both in order give yellow, the second alone green.
const char kTwoPassText[] = R"(Shader "Test/TwoPasses" {
    SubShader {
        Pass { ZTest Always Cull Off ZWrite Off
            SetTexture [_MainTex] { ConstantColor (1, 0, 0, 1) Combine constant } }
        Pass { ZTest Always Cull Off ZWrite Off Blend One One
            SetTexture [_MainTex] { ConstantColor (0, 1, 0, 1) Combine constant } }
    }
})";

class ScriptBlitsOnMesa : public ScriptDrawingOnMesa
{
protected:
    void SetUp() override
    {
        ScriptDrawingOnMesa::SetUp();
        if (IsSkipped())
            return;
        m_Source = MakeTarget(0);
        ActivateTarget(m_Source);
        ClearTarget(ColorRGBAf(0.2f, 0.6f, 1.0f, 1.0f));
        ActivateTarget(m_Target);
        ClearTarget(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    }
    template <class T>
    static T* Twin(Object* object)
    {
        return static_cast<T*>(ScriptObjectFor(object));
    }
    OrmelEngine::RenderTexture* Source() { return Twin<OrmelEngine::RenderTexture>(m_Source); }
    OrmelEngine::RenderTexture* Destination() { return Twin<OrmelEngine::RenderTexture>(m_Target); }
    // The destination's middle pixel.
    void ExpectDestination(const std::string& name, std::array<int, 4> expected)
    {
        ActivateTarget(m_Target);
        ExpectPixel(ReadTarget(name), 8, 8, expected);
    }

    RenderTexture* m_Source = nullptr;
};
} // namespace

TEST_P(ScriptBlitsOnMesa, ACopyReachesARenderTextureAndANullDestinationIsTheScreen)
{
    TestShaderNameMap names;
    Shader* copy = MakeShaderAsset();
    m_Made.push_back(copy->GetInstanceID());
    for (const databuilder::BuiltinShaderText& text : databuilder::GetBuiltinShaderTexts())
        if (std::string(text.resourceName) == "Internal-BlitCopy.shader")
            copy->SetScript(text.text);
    ASSERT_TRUE(copy->IsSupported());
    names.Add(copy, "Hidden/BlitCopy");

    Graphics::Blit(Source(), Destination());
    ExpectDestination("blit_copy", {51, 153, 255, 255});

    Graphics::Blit(Source(), nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    ImageBuffer screen(kSide, kSide, kTexFormatRGBA32);
    ASSERT_TRUE(GetGfxDevice().ReadbackImage(screen, 0, 0, kSide, kSide, 0, 0));
    ExpectPixel(screen, 8, 8, {51, 153, 255, 255});

    // The copy's material is kept for the process; this shader goes with the test.
    dynamic_array<Object*> materials;
    FindObjectsOfClass(kClassMaterial, &materials, false);
    for (Object* object : materials)
        if (static_cast<Ormel::Material*>(object)->GetShaderPPtr() == PPtr<Shader>(copy))
            DestroyObjectHighLevel(object);
}

TEST_P(ScriptBlitsOnMesa, MinusOneDrawsEveryPassInOrderAndAnotherPassOnlyItself)
{
    OrmelEngine::Material* twoPasses = MakeScriptMaterial(kTwoPassText);
    LogRecorder log;
    Graphics::Blit(Source(), Destination(), twoPasses);
    ExpectDestination("blit_both_passes", {255, 255, 0, 255});

    ClearTarget(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    Graphics::Blit(Source(), Destination(), twoPasses, 1);
    ExpectDestination("blit_second_pass", {0, 255, 0, 255});
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_P(ScriptBlitsOnMesa, RefusedBlitsAndDrawsAreLoggedAndLeaveTheDestination)
{
    OrmelEngine::Material* twoPasses = MakeScriptMaterial(kTwoPassText);
    LogRecorder log;
    Graphics::Blit(Source(), Destination(), nullptr);
    Graphics::Blit(Source(), Destination(), twoPasses, 2);
    auto* offsets = brevix::NewArray<OrmelEngine::Vector2>(2);
    Graphics::BlitMultiTap(Source(), Destination(), nullptr, offsets);
    OrmelEngine::InternalDrawTextureArguments draw{};
    draw.screenRect = OrmelEngine::Rect{0, 0, 16, 16};
    draw.sourceRect = OrmelEngine::Rect{0, 0, 1, 1};
    draw.color = OrmelEngine::Color32{128, 128, 128, 128};
    Graphics::DrawTexture(draw);
    ExpectDestination("blit_refused", {0, 0, 0, 255});
    std::vector<std::string> texts;
    for (const LoggedMessage& message : log.GetMessages())
        texts.push_back(message.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Graphics.Blit: material is null", "Invalid pass number for Graphics.Blit",
                                               "Graphics.BlitMultiTap: material is null",
                                               "DrawGUITexture: texture is null"}));
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ScriptBlitsOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
