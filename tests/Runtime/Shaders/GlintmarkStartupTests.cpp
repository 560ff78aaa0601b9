// The shader language's start-up and clean-up, in a process that has not started it: the
// first shader starts it, the graphics start-up after it makes nothing new, and the clean-up
// leaves no global sheet and empty name tables. The steps depend on each other and run as
// one test, first in the program.

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlintmarkStartup.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderNameTables.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/TexEnv.h"

TEST(GlintmarkStartup, TheFirstShaderStartsTheLanguageOnceAndTheCleanUpEndsIt)
{
    ASSERT_FALSE(IsGlintmarkInitialized()) << "nothing before this test may start the shader language";
    EXPECT_EQ(g_GlobalMaximumShaderLOD, std::numeric_limits<int32_t>::max()) << "set before any start-up";
    EXPECT_EQ(Glintmark::PeekGlobalProperties(), nullptr);

    // The first shader starts it, the maximum LOD included.
    g_GlobalMaximumShaderLOD = 300;
    Object* shader = CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(IsGlintmarkInitialized());
    EXPECT_EQ(g_GlobalMaximumShaderLOD, 2147483647);
    Glintmark::PropertySheet* global = Glintmark::PeekGlobalProperties();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->GetFloats().Size() + global->GetVectors().Size() + global->GetTextures().Size(), 0u);

    for (int dimension = 0; dimension <= kTexDimAny; ++dimension)
    {
        const TexEnv& entry = Glintmark::GetDefaultTexEnv(dimension);
        EXPECT_EQ(entry.boundDimension, dimension);
        EXPECT_EQ(entry.declaredDimension, dimension);
        EXPECT_EQ(entry.texture, 0);
        EXPECT_EQ(entry.effectiveTexture, 0);
        EXPECT_EQ(entry.GetTextureObject(), nullptr);
        EXPECT_EQ(entry.GetOwnerSheet(), nullptr);
        EXPECT_EQ(entry.GetPlacementVector(), nullptr);
        EXPECT_EQ(entry.identityMatrix, 1);
        EXPECT_TRUE(Matrix4x4IsIdentity(entry.matrix, 1e-7f));
        EXPECT_EQ(entry.matrixProperty, -1);
        EXPECT_EQ(entry.defaultTextureName, -1);
        EXPECT_EQ(entry.texGen, kTexGenDisabled);
        EXPECT_EQ(entry.uvScaleX, 1.0f);
        EXPECT_EQ(entry.scaleY, 1.0f);
        EXPECT_EQ(entry.offsetX, 0.0f);
        EXPECT_EQ(entry.mipBias, 0.0f);
    }

    // A 2D texture that no sheet holds resolves to the default of its dimension.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Glintmark::PropertySheet sheet;
    ShaderPropertySource code;
    EXPECT_EQ(Glintmark::ResolveTextureProperty(&sheet, FastPropertyName("_NowhereTex"), kTexDim2D, code),
              &Glintmark::GetDefaultTexEnv(kTexDim2D));
    EXPECT_EQ(code, kPropertyNotFound);
    SetGfxDevice(nullptr);

    // The graphics start-up after it makes nothing new.
    g_GlobalMaximumShaderLOD = 300;
    const TexEnv* defaults = &Glintmark::GetDefaultTexEnv(0);
    InitializeGlintmark();
    EXPECT_EQ(Glintmark::PeekGlobalProperties(), global);
    EXPECT_EQ(&Glintmark::GetDefaultTexEnv(0), defaults);
    EXPECT_EQ(g_GlobalMaximumShaderLOD, 300);
    DeleteObject(shader);

    // The clean-up releases the sheet and empties the tables the parse left behind.
    EXPECT_EQ(GetShaderTagID("LightMode"), 0);
    g_ParsedShaderName = "Ormel/Kart Body";
    g_ParserStateStack.push_back(nullptr);
    const int keywordsBefore = GetShaderKeywordCount();
    GetShaderKeywordIndex("KART_GLOW");
    ASSERT_EQ(GetShaderKeywordCount(), keywordsBefore + 1);
    CleanupGlintmark();
    EXPECT_EQ(Glintmark::PeekGlobalProperties(), nullptr);
    EXPECT_EQ(GetShaderTagCount(), 0);
    EXPECT_EQ(GetShaderTagID("Queue"), 0) << "ids start at 0 again";
    EXPECT_EQ(GetShaderKeywordCount(), keywordsBefore);
    EXPECT_TRUE(g_ParsedShaderName.empty());
    EXPECT_TRUE(g_ParserStateStack.empty());

    // Both are harmless again, and the language does not start a second time.
    CleanupShaderNameTables();
    CleanupShaderNameTables();
    EXPECT_EQ(GetShaderTagCount(), 0);
    InitializeGlintmark();
    EXPECT_EQ(Glintmark::PeekGlobalProperties(), nullptr);
}
