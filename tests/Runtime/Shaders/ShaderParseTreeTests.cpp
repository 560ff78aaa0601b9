// The tag registry, the error list of a parse and the parse-tree records above the passes.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderNameTables.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
// (message, line, warning) of each entry in list order.
std::vector<std::tuple<std::string, int, bool>> Listed(const ShaderErrors& errors)
{
    // Listing the entries as tuples lets a test compare contents and order in one step. File,
    // index and the program mark are left out.
    std::vector<std::tuple<std::string, int, bool>> listed;
    for (const ShaderError& error : errors.GetErrors())
        listed.emplace_back(error.message.c_str(), error.line, error.warning);
    return listed;
}

// Counts its destructions, as the pass records of the grammar would be destroyed.
class CountingPass : public Glintmark::ParserBasePass
{
public:
    CountingPass(Glintmark::ParserPassKind kind, int& destroyed) : ParserBasePass(kind), m_Destroyed(destroyed) {}
    // Runs through a pointer to the base record, so the count also shows that the base destructor
    // is virtual.
    ~CountingPass() override { ++m_Destroyed; }

private:
    // Refers to the test's counter, which therefore has to be declared before the records and
    // outlive them.
    int& m_Destroyed;
};
} // namespace

TEST(ShaderTags, NamesAreOneIdPerTextWithoutRegardToCaseInOrderOfFirstUse)
{
    // The registry is shared by the process, and IDs are handed out from 0 in order of first use,
    // so names from earlier tests would shift the numbers below.
    CleanupShaderNameTables();
    EXPECT_EQ(GetShaderTagName(0), "<unknown tag>") << "an empty registry";
    const ShaderTagID lightMode = GetShaderTagID("LightMode");
    EXPECT_EQ(lightMode, 0);
    EXPECT_EQ(GetShaderTagID("LIGHTMODE"), lightMode);
    EXPECT_EQ(GetShaderTagName(lightMode), "LightMode") << "the form registered first";
    EXPECT_EQ(GetShaderTagID("Queue"), 1);
    EXPECT_EQ(GetShaderTagID("ForwardBase"), 2);
    EXPECT_EQ(GetShaderTagID("queue"), 1);
    EXPECT_EQ(GetShaderTagID(""), 3) << "an empty text is a tag too";
    EXPECT_EQ(GetShaderTagCount(), 4);
    // The last ID given is 3, so 4 is the first unused one. Negative and far too large IDs get the
    // same placeholder text.
    for (ShaderTagID never : {4, -1, 1000})
        EXPECT_EQ(GetShaderTagName(never), "<unknown tag>") << never;
}

TEST(ShaderErrors, EachDiagnosticOnceErrorsFirstThenByFileLineIndexAndMessage)
{
    // Seven additions leave six entries. The second is identical to the first and vanishes, while
    // the third differs only in being a warning and stays.
    ShaderErrors errors;
    errors.AddError("Parse error: syntax error", 7, false);
    errors.AddError("Parse error: syntax error", 7, false);
    errors.AddError("Parse error: syntax error", 7, true);
    errors.AddError("Undefined Queue: 'Late'", -1, false);
    errors.AddError("Parse error: syntax error", 2, false);
    errors.AddError("Parse error: syntax", 7, false);
    errors.AddError("texture dimension mismatch", 3, true);
    EXPECT_EQ(Listed(errors), (std::vector<std::tuple<std::string, int, bool>>{
                                  {"Undefined Queue: 'Late'", -1, false},
                                  {"Parse error: syntax error", 2, false},
                                  {"Parse error: syntax", 7, false},
                                  {"Parse error: syntax error", 7, false},
                                  {"texture dimension mismatch", 3, true},
                                  {"Parse error: syntax error", 7, true},
                              }));

    // The file and the index order entries before the line does.
    ShaderErrors::Less less;
    ShaderError a, b;
    a.line = 9;
    b.line = 1;
    b.file = "b";
    EXPECT_TRUE(less(a, b)) << "an empty file before \"b\"";
    a.file = "bb";
    EXPECT_TRUE(less(b, a)) << "a prefix first";
    // With file and index now equal, only the lines are left to decide, and 9 does not come before
    // 1.
    a.file = b.file;
    a.index = 0;
    b.index = 0;
    EXPECT_FALSE(less(a, b));
    EXPECT_TRUE(less(b, a)) << "then the line";
}

TEST(ShaderErrors, WarningsAreNoErrorsAndOnlyProgramErrorsSurviveTheClearing)
{
    ShaderErrors errors;
    EXPECT_FALSE(errors.HasErrors());
    errors.AddError("Unsupported: 'Blend' - a pass was dropped", 5, true);
    EXPECT_FALSE(errors.HasErrors());
    errors.AddError("Parse error: syntax error", 6, false);
    // The last argument marks an error of a program, the only kind that RemoveNonProgramErrors
    // keeps. The warning and the parse error both go.
    errors.AddError("Program 'vert' failed to compile", 11, false, true);
    EXPECT_TRUE(errors.HasErrors());

    // Taken before the removal, so its three entries show that the two lists share no storage.
    const ShaderErrors copy = errors;
    errors.RemoveNonProgramErrors();
    EXPECT_EQ(Listed(errors),
              (std::vector<std::tuple<std::string, int, bool>>{{"Program 'vert' failed to compile", 11, false}}));
    EXPECT_EQ(copy.Size(), 3u) << "a copy keeps its own entries";
    errors.Clear();
    EXPECT_FALSE(errors.HasErrors());
}

TEST(ShaderParseTree, RecordsStartEmptyAndTheShaderOwnsItsSubShadersAndTheirPasses)
{
    Glintmark::ParserProperty property;
    EXPECT_EQ(property.texture.dimension, 5) << "any, until the declaration says";
    EXPECT_EQ(property.texture.texGen, 0);
    EXPECT_TRUE(property.texture.matrixName.empty());
    EXPECT_EQ(property.flags, 0);
    EXPECT_EQ(property.defaultValue[3], 0.0f);

    // Declared outside the inner block, since the passes add to it while the shader is being
    // destroyed at the block's end.
    int destroyed = 0;
    {
        Glintmark::ParserShader shader;
        EXPECT_FALSE(shader.fallbackOff);
        EXPECT_TRUE(shader.fallback.empty() && shader.name.empty() && shader.customEditor.empty());
        shader.fallback = "Diffuse";
        shader.fallbackOff = true;
        for (int s = 0; s < 2; ++s)
        {
            auto subShader = std::make_unique<Glintmark::ParserSubShader>();
            EXPECT_EQ(subShader->lod, 0);
            subShader->passes.push_back(std::make_unique<CountingPass>(Glintmark::kParserPassNormal, destroyed));
            subShader->passes.push_back(std::make_unique<CountingPass>(Glintmark::kParserPassGrab, destroyed));
            // After the move the local pointer is null and the shader is the only owner, so the
            // sub-shader must be filled before this step.
            shader.subShaders.push_back(std::move(subShader));
        }
        EXPECT_EQ(shader.subShaders[1]->passes[1]->kind, Glintmark::kParserPassGrab);
        EXPECT_EQ(shader.fallback, "Diffuse") << "fallback off leaves the name";
    }
    // Two sub-shaders with two passes each make 4. A smaller count would mean a leaked pass, a
    // larger one a pass destroyed twice.
    EXPECT_EQ(destroyed, 4);
}
