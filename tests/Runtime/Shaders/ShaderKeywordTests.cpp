// Shader keywords: the engine's own first, names as they come, the full table whose further
// names get no bit (with one warning each), clean-up; and the compiled-program asset.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// A fresh table for each test, and one left behind empty.
class ShaderKeywordTest : public ::testing::Test
{
protected:
    // The table is shared by the whole process, so names looked up by earlier tests would shift
    // the indices expected here.
    void SetUp() override { CleanupKeywordTable(); }
    void TearDown() override { CleanupKeywordTable(); }
};
} // namespace

TEST_F(ShaderKeywordTest, TheEngineKeywordsComeFirstAndNewNamesFollow)
{
    // Asked for first and yet 7, not 0, because the engine's own names are entered before the
    // look-up is answered.
    EXPECT_EQ(GetShaderKeywordIndex("SHADOWS_SCREEN"), 7);
    EXPECT_EQ(GetShaderKeywordCount(), 19) << "the first look-up registers the engine's keywords";
    const struct
    {
        const char* name;
        int index;
    } builtins[] = {{"SPOT", 0}, {"POINT_COOKIE", 4}, {"SHADOWS_NATIVE", 11}, {"DIRLIGHTMAP_ON", 15},
                    {"HDR_LIGHT_PREPASS_ON", 18}};
    for (const auto& c : builtins)
        EXPECT_EQ(GetShaderKeywordIndex(c.name), c.index) << c.name;
    // The engine's names fill 0 to 18, so the first new name gets 19, and asking again finds it
    // without adding another entry.
    EXPECT_EQ(GetShaderKeywordIndex("_EMISSION"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("_EMISSION"), 19);
    EXPECT_EQ(GetShaderKeywordIndex(std::string("FOG_ON")), 20);
    EXPECT_EQ(GetShaderKeywordCount(), 21);
    EXPECT_STREQ(GetShaderKeywordName(20), "FOG_ON");
    // With 21 names the last index is 20, so 21 is the first one without a name.
    EXPECT_EQ(GetShaderKeywordName(21), nullptr);
}

TEST_F(ShaderKeywordTest, BeyondSixtyFourNamesANameGetsNoBitAndOneWarning)
{
    LogRecorder log;
    // Fills the 45 places from 19 to 63. The first pass of the loop also brings in the engine's
    // names, otherwise it would get 0.
    for (int i = 19; i < kMaxShaderKeywords; ++i)
        ASSERT_EQ(GetShaderKeywordIndex("CUSTOM_" + std::to_string(i)), i);
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // The refused name's index is one past the last bit. Asking for it twice checks that the
    // warning comes once per name and not once per look-up.
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordIndex("TWO_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordCount(), 64) << "the table is unchanged";
    EXPECT_EQ(GetShaderKeywordIndex("CUSTOM_63"), 63);
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), 0);
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.CountContaining("\"ONE_TOO_MANY\""), 1);
    EXPECT_EQ(log.CountContaining("\"TWO_TOO_MANY\""), 1);
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeWarning);

    // The refused name's index touches no bit: the variant of "SPOT" is not chosen by it.
    ShaderKeywordSet set;
    // In C++ a 64-bit shift by 64 is undefined and often acts as a shift by 0, which would set bit
    // 0, the one belonging to SPOT. The set therefore has to ignore this index in Enable,
    // IsEnabled and Disable alike.
    set.Enable(GetShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(set.GetMask(), 0u);
    EXPECT_FALSE(set.IsEnabled(GetShaderKeywordIndex("SPOT")));
    EXPECT_FALSE(set.IsEnabled(64));
    set.Enable(GetShaderKeywordIndex("CUSTOM_63"));
    set.Enable(GetShaderKeywordIndex("SPOT"));
    // The lowest and highest bits together. The 1 is widened first, as a plain int cannot be
    // shifted by 63.
    EXPECT_EQ(set.GetMask(), (uint64_t(1) << 63) | 1u);
    set.Disable(64);
    EXPECT_EQ(set.GetMask(), (uint64_t(1) << 63) | 1u);
    set.Disable(0);
    EXPECT_EQ(set.GetMask(), uint64_t(1) << 63);
}

TEST_F(ShaderKeywordTest, AfterCleanupTheTableStartsAgainFromTheEngineKeywords)
{
    // Takes 19 so that SECOND_CUSTOM gets 20. After the clean-up the two are asked for in reverse
    // and swap indices, so an index must not be kept across a clean-up.
    GetShaderKeywordIndex("FIRST_CUSTOM");
    EXPECT_EQ(GetShaderKeywordIndex("SECOND_CUSTOM"), 20);
    CleanupKeywordTable();
    EXPECT_EQ(GetShaderKeywordIndex("SECOND_CUSTOM"), 19) << "the first new name after clean-up";
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), 0);
    EXPECT_EQ(GetShaderKeywordIndex("FIRST_CUSTOM"), 20);
}

TEST(CGProgram, IsAnAssetOverTheTextAssetThatAnswersItsSecondTextAsItsName)
{
    ASSERT_TRUE(IsClassRegistered(kClassCGProgram));
    EXPECT_EQ(kClassCGProgram, 109);
    EXPECT_EQ(GetBaseClassID(kClassCGProgram), kClassTextAsset);
    EXPECT_EQ(kClassTextAsset, 49);
    EXPECT_FALSE(FindClassRecord(kClassCGProgram)->isAbstract);

    Object* object = CreateObjectOfClass(kClassCGProgram, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    CGProgram* program = static_cast<CGProgram*>(object);
    EXPECT_EQ(program->GetClassID(), kClassCGProgram);
    // The calls go through the base type, so the name is found only if the class overrides the
    // virtual method.
    TextAsset* asText = program;
    EXPECT_EQ(asText->GetScriptClassName(), "") << "both texts start empty";
    program->SetProgramText("!!GLES\nvoid main() {}");
    program->SetProgramName("Hidden/Blit");
    EXPECT_EQ(asText->GetScriptClassName(), "Hidden/Blit");
    asText->SetScriptText("the asset's own text");
    EXPECT_EQ(asText->GetScriptText(), "the asset's own text");
    // The program text is separate from the text asset's script text, so setting one leaves the
    // other alone.
    EXPECT_EQ(program->GetProgramText(), "!!GLES\nvoid main() {}");
    DeleteObject(object);
}
