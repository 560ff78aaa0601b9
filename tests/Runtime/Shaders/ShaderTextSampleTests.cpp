// Whole shaders as the engine's own are written (tests/data/shaders): each reads without a
// message for every renderer, and what they declare arrives in the tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Shaders/ShaderTextTestSupport.h"

namespace
{
// Binary mode hands the lexer the file's own bytes, with no line-ending translation. A file that
// does not open fails the expectation, but the function still returns, with an empty text, so the
// caller goes on to parse that.
std::string ReadSample(const std::string& name)
{
    std::ifstream file(std::string(ORMEL_SHADER_SAMPLES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
} // namespace

// Each sample is read once and parsed four times, for the renderer kinds 4, 8, 11 and 16, because
// the kind can change which program blocks are kept.
TEST(ShaderTextSamples, EverySampleReadsWithoutAMessage)
{
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_SHADER_SAMPLES))
    {
        const std::string text = ReadSample(entry.path().filename().string());
        for (int32_t kind : {4, kRendererGLES20, kRendererGLES30, 16})
        {
            ParsedText parsed = ParseText(text, kind);
            // These are expectations rather than assertions, so one bad sample or kind does not
            // hide the ones after it.
            EXPECT_NE(parsed.shader, nullptr) << entry.path() << " for kind " << kind;
            EXPECT_TRUE(parsed.errors.Empty()) << entry.path() << ::testing::PrintToString(parsed.Messages());
        }
        ++samples;
    }
    // Guards against an empty or wrong folder, where the loop would pass without testing anything.
    // It is a lower bound, so adding samples needs no change here.
    EXPECT_GE(samples, 6);
}

TEST(ShaderTextSamples, ACategoryReachesBothSubShadersWithItsBlendMaskAndBindings)
{
    // No kind is given, so ParseText uses its default, kRendererGLES30.
    ParsedText parsed = ParseText(ReadSample("Particles-Additive.shader"));
    ASSERT_NE(parsed.shader, nullptr);
    ASSERT_EQ(parsed.shader->subShaders.size(), 2u);
    EXPECT_EQ(parsed.shader->properties[1].flags, 2);
    EXPECT_EQ(parsed.shader->properties[1].texture.texGen, 3);
    // The same expectations hold for both sub-shaders: state written once in the category has to
    // be merged into the first pass of each.
    for (size_t subShader = 0; subShader < 2; ++subShader)
    {
        const Glintmark::ParserState& state = parsed.StateOf(subShader, 0);
        EXPECT_EQ(state.srcBlend.value, 5.0f);
        EXPECT_EQ(state.destBlendAlpha.value, 1.0f);
        EXPECT_EQ(state.alphaTestFunc.value, 5.0f);
        EXPECT_FLOAT_EQ(state.alphaTestRef.value, 0.01f);
        EXPECT_EQ(state.colorMask.value, 14.0f);
        EXPECT_EQ(state.cullMode.value, 0.0f);
        EXPECT_EQ(state.zWrite.value, 0.0f);
        EXPECT_FALSE(state.fogColor.property.IsValid()) << "the category's fog colour";
        // The mask has one bit for each bound pass input, so inputs 1, 2 and 4 give 2 + 4 + 16 =
        // 22. Comparing the whole mask also rules out extra bindings.
        EXPECT_EQ(state.channels.targetMask, (1u << 1) | (1u << 2) | (1u << 4));
        EXPECT_EQ(parsed.shader->subShaders[subShader]->tags.at(GetShaderTagID("Queue")), GetShaderTagID("Transparent"));
    }
    EXPECT_EQ(parsed.PassAt(0, 0).textureStages.size(), 2u);
    // Read with the byte layout that TexEnvTests.cpp packs, this word is scale 2, first operand 1,
    // operation 1 and second operand 0.
    EXPECT_EQ(parsed.PassAt(0, 0).textureStages[1].combineColor, 0x02010100);
}

TEST(ShaderTextSamples, CompiledProgramsKeepTheirRendererParametersAndPasses)
{
    const std::string text = ReadSample("Compiled-Program.shader");
    // The same text is parsed for two renderer kinds. Slot 1 of the first pass ends up with one
    // sub-program for GLES 2.0 and three for GLES 3.0.
    ParsedText gles2 = ParseText(text, kRendererGLES20);
    ASSERT_NE(gles2.shader, nullptr);
    const Glintmark::ParserPass& forward = gles2.PassAt(0, 0);
    EXPECT_EQ(forward.state.name, "FORWARD");
    EXPECT_EQ(forward.state.gpuProgramID, 33242);
    // The slot holds a pointer to a list of pointers, so both the slot and the list's size are
    // asserted before the double dereference below.
    ASSERT_NE(forward.programs[1], nullptr);
    ASSERT_EQ(forward.programs[1]->size(), 1u);
    const ParserSubProgram& vertex = *(*forward.programs[1])[0];
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(vertex.source.rfind("!!GLES\n#line 20\n", 0), 0u) << "a directive inside a string is text";
    // Each keyword sets the bit of its index. The shift is done in 64 bits because an index may
    // lie beyond the range of an int, and equality means no further keyword is set.
    EXPECT_EQ(vertex.keywords, (uint64_t(1) << GetShaderKeywordIndex("DIRECTIONAL")) |
                                   (uint64_t(1) << GetShaderKeywordIndex("SHADOWS_OFF")) |
                                   (uint64_t(1) << GetShaderKeywordIndex("LIGHTMAP_OFF")));
    EXPECT_EQ(vertex.channels.targetMask, (1u << 1) | (1u << 3) | (1u << 5) | (1u << 7));
    EXPECT_EQ(vertex.matrices.size(), 2u);
    EXPECT_EQ(vertex.matrices[1].rows, 3);
    EXPECT_EQ(vertex.values.size(), 2u);
    EXPECT_EQ(vertex.textures.size(), 2u);
    EXPECT_EQ(forward.programs[2]->size(), 1u);
    // PassAt casts to the requested record type. A pass of another kind fails the test and yields
    // an empty record instead of a bad reference.
    EXPECT_EQ(gles2.PassAt<Glintmark::ParserUsePass>(0, 1).passName, "VertexLit/SHADOWCASTER");
    EXPECT_EQ(gles2.PassAt<Glintmark::ParserGrabPass>(1, 0).textureName, "_GrabTexture");
    EXPECT_EQ(gles2.shader->fallback, "Mobile/VertexLit");

    ParsedText gles3 = ParseText(text, kRendererGLES30);
    ASSERT_NE(gles3.shader, nullptr);
    const ParserProgram& all = *gles3.PassAt(0, 0).programs[1];
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->constantBuffers.size(), 1u);
    EXPECT_EQ(all[1]->constantBuffers[0].matrices.size(), 1u);
    EXPECT_EQ(all[1]->constantBuffers[0].values.size(), 2u);
    EXPECT_EQ(all[1]->textures[1].index, 1);
    EXPECT_EQ(all[2]->values[0].type, 3);
}
