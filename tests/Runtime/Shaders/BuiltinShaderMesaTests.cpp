// The built-in shaders as the player gets them, on both OpenGL ES devices over Mesa: the data
// builder writes "ormel default resources", the persistent manager reads them from the data
// folder, and the graphics start-up's step makes the error shader's runtime shader the one
// every shader that cannot run draws with. The error shader's pass then draws magenta. Every
// built-in shader parses and runs on both devices.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/BuiltinResourcesEnvironment.h"

namespace
{
class BuiltinShadersOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        InstallDefaultResourcesFolder(m_Folder.path);
        if (HasFatalFailure())
            return;
    }
    void TearDown() override
    {
        if (GetPersistentManagerPtr() != nullptr)
        {
            for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
                if (resource.classID == kClassShader)
                    if (Object* shader = FindObjectByInstanceID(resource.instanceID))
                        DeleteObject(shader);
            Shader::DestroyDefaultRuntimeShader();
            DestroyPersistentManager();
        }
        GLESOnMesaTest::TearDown();
    }

    TemporaryDirectory m_Folder;
};
} // namespace

TEST_P(BuiltinShadersOnMesa, ParseToSupportedRuntimeShadersAndTheErrorShaderBecomesTheDefault)
{
    ConsoleCapture console;
    Shader::LoadDefaultShaders();
    Shader* error = Shader::GetErrorShader();
    ASSERT_NE(error, nullptr) << console.GetText();
    ASSERT_NE(error->GetRuntimeShader(), nullptr) << console.GetText();
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), error->GetRuntimeShader());
    EXPECT_STREQ(error->GetName(), "Hidden/InternalErrorShader");
    const Glintmark::SubShader* errorPasses = error->GetActiveSubShader();
    ASSERT_NE(errorPasses, nullptr);
    ASSERT_EQ(errorPasses->GetPassCount(), 1);
    const Glintmark::ShaderState& state = errorPasses->GetPass(0)->GetState();
    EXPECT_FALSE(state.HasInvalidProgram());
    ASSERT_NE(state.GetProgram(kShaderVertex), nullptr);
    EXPECT_EQ(state.GetProgram(kShaderVertex)->GetVariantCount(), 1) << "the text of this device's kind alone";

    Shader* clear = Shader::GetClearShader();
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->IsSupported()) << console.GetText();
    ASSERT_NE(clear->GetActiveSubShader(), nullptr);
    ASSERT_EQ(clear->GetActiveSubShader()->GetPassCount(), 8);
    for (int index = 0; index < 8; ++index)
    {
        const Glintmark::ShaderState& pass = clear->GetActiveSubShader()->GetPass(index)->GetState();
        EXPECT_FALSE(pass.HasInvalidProgram()) << index;
        const GfxBlendState blend = pass.ResolveBlendState(nullptr);
        EXPECT_EQ(blend.renderTargetWriteMask, (index & 1) != 0 ? 15u : 0u) << index;
        EXPECT_EQ(pass.ResolveDepthState(nullptr).depthWrite, (index & 2) != 0 ? 1 : 0) << index;
        EXPECT_EQ(pass.ResolveStencilState(nullptr).stencilEnable, (index & 4) != 0 ? 1 : 0) << index;
    }
    // The copy image filters and the shell blit with: one pass that runs here.
    Shader* copy = GetBuiltinResource<Shader>("Internal-BlitCopy.shader");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Hidden/BlitCopy");
    EXPECT_TRUE(copy->IsSupported()) << console.GetText();
    ASSERT_NE(copy->GetActiveSubShader(), nullptr);
    ASSERT_EQ(copy->GetActiveSubShader()->GetPassCount(), 1);
    EXPECT_FALSE(copy->GetActiveSubShader()->GetPass(0)->GetState().HasInvalidProgram());

    // The soft-shadow blurs, found by their hidden names: one pass each, built for this device.
    const char* const blurs[][2] = {{"Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur"},
                                    {"Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated"}};
    for (const auto& entry : blurs)
    {
        Shader* blur = GetBuiltinResource<Shader>(entry[0]);
        ASSERT_NE(blur, nullptr) << entry[0];
        EXPECT_STREQ(blur->GetName(), entry[1]);
        EXPECT_TRUE(blur->IsSupported()) << entry[0] << console.GetText();
        ASSERT_NE(blur->GetActiveSubShader(), nullptr) << entry[0];
        ASSERT_EQ(blur->GetActiveSubShader()->GetPassCount(), 1) << entry[0];
        const Glintmark::ShaderState& pass = blur->GetActiveSubShader()->GetPass(0)->GetState();
        EXPECT_FALSE(pass.HasInvalidProgram()) << entry[0];
        EXPECT_NE(pass.GetProgram(kShaderVertex), nullptr) << entry[0];
    }
    EXPECT_EQ(console.GetText().find("WARNING"), std::string::npos) << console.GetText();

    // A text that cannot run here draws with the error shader's runtime shader.
    Shader* broken = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    broken->SetScript(R"(Shader "Broken" { SubShader { Pass { ZTest Sideways } } })");
    EXPECT_EQ(broken->GetRuntimeShader(), error->GetRuntimeShader());
    DeleteObject(broken);
}

TEST_P(BuiltinShadersOnMesa, EveryBuiltInShaderParsesAndRunsHereWithoutAWarning)
{
    ConsoleCapture console;
    Shader::LoadDefaultShaders();
    const std::vector<databuilder::BuiltinShaderText>& texts = databuilder::GetBuiltinShaderTexts();
    EXPECT_GE(texts.size(), 15u);
    for (const databuilder::BuiltinShaderText& text : texts)
    {
        const std::string name = text.resourceName;
        console.Clear();
        Shader* shader = GetBuiltinResource<Shader>(name.c_str());
        ASSERT_NE(shader, nullptr) << name;
        // The error shader draws with the default runtime shader, which is its own.
        if (shader != Shader::GetErrorShader())
        {
            EXPECT_TRUE(shader->IsSupported()) << name << "\n" << console.GetText();
        }
        const Glintmark::SubShader* active = shader->GetActiveSubShader();
        ASSERT_NE(active, nullptr) << name;
        EXPECT_GT(active->GetPassCount(), 0) << name;
        for (int pass = 0; pass < active->GetPassCount(); ++pass)
            EXPECT_FALSE(active->GetPass(pass)->GetState().HasInvalidProgram()) << name << " pass " << pass;
        EXPECT_EQ(console.GetText().find("WARNING"), std::string::npos) << name << "\n" << console.GetText();
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, BuiltinShadersOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);

// The canvas UI's shaders: one pass that runs here, its stencil, colour mask and depth compare
// taken from the material's properties and the global "ormel_GUIZTestMode".
TEST_P(BuiltinShadersOnMesa, TheCanvasShadersRunHere)
{
    ConsoleCapture console;
    Shader::LoadDefaultShaders();
    const char* const shaders[][2] = {{"UI-Default.shader", "UI/Default"}, {"UI-DefaultFont.shader", "UI/Default Font"}};
    for (const auto& entry : shaders)
    {
        Shader* shader = GetBuiltinResource<Shader>(entry[0]);
        ASSERT_NE(shader, nullptr) << entry[0];
        EXPECT_STREQ(shader->GetName(), entry[1]);
        EXPECT_TRUE(shader->IsSupported()) << entry[0] << console.GetText();
        ASSERT_NE(shader->GetActiveSubShader(), nullptr) << entry[0];
        ASSERT_EQ(shader->GetActiveSubShader()->GetPassCount(), 1) << entry[0];
        const Glintmark::ShaderState& pass = shader->GetActiveSubShader()->GetPass(0)->GetState();
        EXPECT_FALSE(pass.HasInvalidProgram()) << entry[0] << console.GetText();
        EXPECT_NE(pass.GetProgram(kShaderVertex), nullptr) << entry[0];
        DeleteObject(shader);
    }
    EXPECT_EQ(console.GetText().find("WARNING"), std::string::npos) << console.GetText();
}

// The see-through built-ins draw in the transparent queue, after the opaque geometry, and write
// no depth: in the opaque queue a text mesh was painted over by whatever the loop drew after it,
// even behind it.
TEST_P(BuiltinShadersOnMesa, TheSeeThroughShadersDrawAfterTheOpaqueGeometryWithoutWritingDepth)
{
    ConsoleCapture console;
    Shader::LoadDefaultShaders();
    for (const char* name : {"Font.shader", "Sprites-Default.shader", "UI-Default.shader", "UI-DefaultFont.shader"})
    {
        Shader* shader = GetBuiltinResource<Shader>(name);
        ASSERT_NE(shader, nullptr) << name;
        ASSERT_NE(shader->GetRuntimeShader(), nullptr) << name;
        EXPECT_EQ(shader->GetRuntimeShader()->GetRenderQueue(), 3000) << name;
        const Glintmark::SubShader* active = shader->GetActiveSubShader();
        ASSERT_NE(active, nullptr) << name;
        for (int pass = 0; pass < active->GetPassCount(); ++pass)
            EXPECT_EQ(active->GetPass(pass)->GetState().ResolveDepthState(nullptr).depthWrite, 0) << name << " pass " << pass;
    }
    EXPECT_EQ(console.GetText().find("WARNING"), std::string::npos) << console.GetText();
}
