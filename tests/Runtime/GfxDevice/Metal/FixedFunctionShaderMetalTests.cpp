// The Metal fixed-function generator: the whole library of a textured unlit key as a golden
// text, the uniform structs and the parameter lists that describe them, lighting with and
// without normals and with eight lights, units that never read their texture, the alpha
// test, and the combiner statements Metal writes beyond OpenGL ES's.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/FixedFunctionCombiners.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/Metal/FixedFunctionShaderMetal.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "platform/metal/MetalLibrarySource.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/Metal/MetalCombinerWords.h"

namespace
{
// Combiner words: bytes from the top are the scale, operand A, the operation and operand B;
// an operand byte holds the source (0 previous, 1 texture, 2 constant, 3 vertex colour) and
// its modifier above it.
uint32_t Word(int operation, int sourceA, int sourceB, int scale = 1)
{
    // Each argument is shifted into place without a mask, so a value above 255 would spill into
    // the next byte. Word(1, 1, 3) gives 0x01010103, the same word as kModulateTexturePrimary. A
    // modifier travels inside the source argument: 1 | (3 << 2) is 13, the texture with modifier
    // 3.
    return ((uint32_t)scale << 24) | ((uint32_t)sourceA << 16) | ((uint32_t)operation << 8) | (uint32_t)sourceB;
}
// 0x01000000: operation 0 writes operand A alone, here the previous result, so a unit with this
// word passes its input colour on without reading a texture.
const uint32_t kReplacePrevious = Word(0, 0, 0);

// Every key in these tests starts from the cleared state, so a test names only the fields it is
// about and the rest hold whatever ClearFixedFunctionState gives them.
FixedFunctionState Key()
{
    FixedFunctionState key;
    ClearFixedFunctionState(key);
    return key;
}

// The colour and alpha words are equal, which lets the generator write one statement for all four
// components. Tests that want separate colour and alpha statements change one of the two words.
FixedFunctionState TexturedKey()
{
    FixedFunctionState key = Key();
    key.unitCount = 1;
    key.colorCombiners[0] = kModulateTexturePrimary;
    key.alphaCombiners[0] = kModulateTexturePrimary;
    return key;
}

// The text between a struct's opening line and its closing "};".
std::string StructBody(const std::string& text, const std::string& name)
{
    // The match includes the line break and the brace, so a mere use of the struct's name, as in a
    // parameter list, is not taken for its definition.
    size_t start = text.find("struct " + name + "\n{\n");
    EXPECT_NE(start, std::string::npos) << name;
    // EXPECT_NE records the failure but goes on, and ASSERT cannot be used in a function that
    // returns a value. Without this return the search below would start from npos.
    if (start == std::string::npos)
        return "";
    // The search stops at the line break after the name; adding 3 skips that break, the brace and
    // the break after it, so the body begins at the tab of the first member.
    start = text.find('\n', start) + 3;
    return text.substr(start, text.find("};", start) - start);
}

// A file that cannot be opened yields an empty string, which the golden test then reports as a
// difference. Binary mode keeps the line endings as they are stored, since the comparison is byte
// for byte.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(FixedFunctionShaderMetal, ATexturedUnlitKeyWritesTheGoldenLibrary)
{
    const std::string text = BuildFixedFunctionSourceMetal(TexturedKey());
    const std::string golden = ReadFile(ORMEL_TEST_DATA "/metal_fixed_function_textured.metal");
    if (text != golden)
    {
        // The text is written out before FAIL, because FAIL leaves the test at once; the entry
        // point checks below run only on text that matched.
        std::ofstream(ORMEL_TEST_OUTPUT "/metal_fixed_function_textured.actual.metal", std::ios::binary) << text;
        FAIL() << "the text differs from tests/data/metal_fixed_function_textured.metal; written beside the test as "
                  "metal_fixed_function_textured.actual.metal";
    }
    // The library finds both functions, and the single-stage texts hold one each.
    const std::vector<std::pair<std::string, mtl::FunctionType>> entries = mtl::FindEntryPoints(text);
    // This is an ASSERT because the next two lines index the vector, and their order matters too:
    // the vertex function is expected ahead of the fragment one.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "ffpMtlVProgMain");
    EXPECT_EQ(entries[1].first, "ffpMtlFShaderMain");
    EXPECT_EQ(mtl::FindEntryPoints(BuildVertexOnlySourceMetal(TexturedKey())).size(), 1u);
    const std::string fragmentOnly = BuildFragmentOnlySourceMetal(TexturedKey());
    // rfind with position 0 can match only at the start, so this is a prefix test: in the
    // fragment-only text the fragment input struct follows the header directly, with no vertex
    // struct between.
    EXPECT_EQ(fragmentOnly.rfind("#include <metal_stdlib>\nusing namespace metal;\nstruct ffpMtlFShaderInput", 0), 0u);
}

// The same layout is checked from both sides: first the struct as the shader text declares it,
// then the offsets in the parameter lists. A member added, removed or moved in one of them alone
// would make the device write values where the shader does not read them.
TEST(FixedFunctionShaderMetal, TheUniformStructsAndTheirParameterListsAgree)
{
    // The names below are turned into property identifiers, so the access to them is installed
    // before anything else.
    InstallShaderPropertyAccess();
    const std::string text = BuildFixedFunctionSourceMetal(Key());
    const std::string vertex = StructBody(text, "ffpMtlVProgUniform");
    int members = 0, bytes = 0;
    std::istringstream lines(vertex);
    for (std::string line; std::getline(lines, line);)
    {
        ++members;
        // A line that is neither a float4x4 nor a float4 adds a million, so a member of another
        // type cannot slip through the byte total. The expected sum is 12 matrices of 64 bytes and
        // 41 vectors of 16: 768 + 656 = 1424.
        bytes += line.rfind("\tfloat4x4\t", 0) == 0 ? 64 : line.rfind("\tfloat4\t", 0) == 0 ? 16 : 1000000;
    }
    EXPECT_EQ(members, 53);
    EXPECT_EQ(bytes, 1424);
    EXPECT_EQ(vertex.substr(0, 17), "\tfloat4x4\tmvp;\n\tf");
    EXPECT_NE(vertex.find("\tfloat4\tlight7Atten;\n"), std::string::npos);
    // The whole body is compared, so order counts as well: five float4 members make the 80 bytes
    // expected of the fragment buffer below, with the alpha reference last at 4 * 16 = 64.
    EXPECT_EQ(StructBody(text, "ffpMtlFShaderUniform"),
              "\tfloat4\ttextureEnvColor0;\n\tfloat4\ttextureEnvColor1;\n\tfloat4\ttextureEnvColor2;\n"
              "\tfloat4\ttextureEnvColor3;\n\tfloat4\talphaTestReference;\n");

    GpuProgramParamList vertexParams;
    GpuProgramParamList fragmentParams;
    InitFixedFunctionParamsMetal(vertexParams, fragmentParams);
    ASSERT_EQ(vertexParams.GetConstantBuffers().size(), 1u);
    EXPECT_EQ(vertexParams.GetConstantBuffers()[0].size, 1424);
    EXPECT_EQ(vertexParams.GetConstantBuffers()[0].nameID, GetShaderPropertyID("ffpMtlVProgUniform"));
    const BuiltinParamBindings& bindings = vertexParams.GetBuiltinBindings();
    EXPECT_EQ(bindings.matrices[kShaderInstanceMatMVP].registerIndex, 0);
    // Matrices lie 64 bytes apart, so 192 is the fourth and 704, which is 11 * 64, is the last of
    // the twelve. The vectors therefore start at 768.
    EXPECT_EQ(bindings.matrices[kShaderInstanceMatNormalMatrix].registerIndex, 192);
    EXPECT_EQ(bindings.matrices[kShaderInstanceMatTexture0 + 7].registerIndex, 704);
    EXPECT_EQ(bindings.matrices[kShaderInstanceMatObject2World].registerIndex, -1) << "12 matrices, not that one";
    const std::vector<ValueParameter>& vectors = vertexParams.GetConstantBuffers()[0].valueParams;
    ASSERT_EQ(vectors.size(), 41u);
    // Gives a parameter's byte offset in its constant buffer. A missing name gives -1, which no
    // expected offset equals, so it shows up as a plain mismatch.
    auto offsetOf = [](const std::vector<ValueParameter>& list, const char* name) {
        for (const ValueParameter& param : list)
            if (param.nameID == GetShaderPropertyID(name))
                return param.index;
        return -1;
    };
    EXPECT_EQ(offsetOf(vectors, "_glesFogColor"), 768);
    EXPECT_EQ(offsetOf(vectors, "_glesFrontMaterial.shininess"), 768 + 7 * 16);
    EXPECT_EQ(offsetOf(vectors, "ormel_LightColor0"), 768 + 9 * 16);
    // 1408 is 768 + 40 * 16, the last of the 41 vectors, and its 16 bytes end exactly at the
    // buffer size of 1424.
    EXPECT_EQ(offsetOf(vectors, "ormel_LightAtten7"), 1408);
    ASSERT_EQ(fragmentParams.GetConstantBuffers().size(), 1u);
    EXPECT_EQ(fragmentParams.GetConstantBuffers()[0].size, 80);
    EXPECT_EQ(offsetOf(fragmentParams.GetConstantBuffers()[0].valueParams, "_glesAlphaTestReference"), 64);
    EXPECT_EQ(vertexParams.GetState(), GpuProgramParamList::kStatePrepared);
}

TEST(FixedFunctionShaderMetal, LightingWithoutNormalsIsEmissionPlusAmbientAndEveryLightIsEvaluatedWithThem)
{
    FixedFunctionState key = Key();
    key.flags = kFFLightingOn | kFFNoVertexColors;
    // Each light takes four bits of lightTypes, so light 7 sits in bits 28 to 31. With k % 3,
    // light 5 gets type 2 (point), light 6 type 0 (spot) and light 7 type 1 (directional), which
    // is why the checks below look for those three calls.
    key.lightCount = 8;
    // Light k's type: spot, directional and point in turn.
    for (int light = 0; light < 8; ++light)
        key.lightTypes |= (uint32_t)(light % 3) << (4 * light);
    std::string text = BuildVertexOnlySourceMetal(key);
    EXPECT_NE(text.find("\tfloat3 color = mtl_u.mat_emission.rgb + mtl_u.mat_ambient.rgb * "
                        "mtl_u.lightmodel_ambient.rgb;\n    float alpha = mtl_u.mat_diffuse.a;\n"),
              std::string::npos);
    EXPECT_EQ(text.find("LightSourceParameters light0"), std::string::npos) << "no light without normals";
    EXPECT_EQ(text.find("normal [[attribute"), std::string::npos);
    EXPECT_EQ(text.find("vertexColor"), std::string::npos) << "lit without colour material: no vertex colour";

    // The same key goes on with one more flag, so the difference between the two texts comes from
    // the normals alone.
    key.flags |= kFFVertexHasNormals;
    text = BuildVertexOnlySourceMetal(key);
    EXPECT_NE(text.find("\tfloat3 normal [[attribute(1)]];\n"), std::string::npos);
    EXPECT_NE(text.find("\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n"),
              std::string::npos);
    EXPECT_NE(text.find("\tcolor += computeSpotLight(light6, eyePosition, eyeNormal, mat);\n"), std::string::npos);
    EXPECT_NE(text.find("\tcolor += computeDirLight(light7, eyeNormal, mat);\n"), std::string::npos)
        << "all eight lights, where OpenGL ES stops at four";
    EXPECT_NE(text.find("\tcolor += computePointLight(light5, eyePosition, eyeNormal, mat);\n"), std::string::npos);
    EXPECT_NE(text.find("\tlight7.spotDirection = mtl_u.light7SpotDirection.xyz;\n"), std::string::npos);
    EXPECT_NE(text.find("    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n"), std::string::npos);

    // Colour material: the vertex colour (here the constant one) drives ambient and diffuse.
    key.flags |= kFFColorMaterialAmbientDiffuse | kFFSpecularOn;
    text = BuildVertexOnlySourceMetal(key);
    // kFFNoVertexColors is still set from the start of the test, so the colour comes from the
    // uniform and not from a vertex attribute.
    EXPECT_NE(text.find("\tfloat4 vertexColor = mtl_u.ff_color;\n"), std::string::npos);
    EXPECT_NE(text.find("\tmat.diffuse = vertexColor;\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"),
              std::string::npos);
}

TEST(FixedFunctionShaderMetal, AUnitThatNeverReadsItsTextureKeepsOnlyItsTextureAndSamplerArguments)
{
    FixedFunctionState key = TexturedKey();
    key.unitCount = 2;
    // cubeUnits holds one bit per unit: 2 is bit 1, so unit 1 is the cube map and unit 0 stays
    // two-dimensional.
    key.cubeUnits = 2;
    key.colorCombiners[1] = kReplacePrevious;
    key.alphaCombiners[1] = kReplacePrevious;
    const std::string text = BuildFixedFunctionSourceMetal(key);
    EXPECT_NE(text.find("texcoord0"), std::string::npos);
    EXPECT_EQ(text.find("texcoord1"), std::string::npos) << "no attribute, member or sample";
    EXPECT_EQ(text.find("tex1.sample"), std::string::npos);
    // The argument stays in the signature although nothing samples it, with its cube type and with
    // texture and sampler index equal to the unit number.
    EXPECT_NE(text.find("\ttexturecube<float> tex1 [[texture(1)]], sampler smp1 [[sampler(1)]],\n"), std::string::npos);
    EXPECT_NE(text.find("    {\n        /* Combiner 1 */\n\t\tfloat4 prev = color;\n\t\t(void)prev;\n"
                        "        color = (prev).rgba;\n    }\n"),
              std::string::npos);
    EXPECT_TRUE(UnitUsesTextureMetal(key, 0));
    EXPECT_FALSE(UnitUsesTextureMetal(key, 1));
    EXPECT_FALSE(UnitUsesTextureMetal(key, 2)) << "past the unit count";
}

TEST(FixedFunctionShaderMetal, TheAlphaTestDiscardsWhereItFails)
{
    struct Case
    {
        uint8_t alphaTest;
        const char* expected;
    };
    // The written condition is the opposite of the one that lets a fragment pass: value 5 keeps
    // alpha greater than the reference, so the text discards on <=. Values 0 and 8 let everything
    // pass and write no discard.
    const Case cases[] = {
        {0, nullptr},
        {1, "\tcolor = color;\n"},
        {2, "    if(color.a >= mtl_u.alphaTestReference.a)\n        discard_fragment();\n"},
        {5, "    if(color.a <= mtl_u.alphaTestReference.a)\n        discard_fragment();\n"},
        {7, "    if(color.a < mtl_u.alphaTestReference.a)\n        discard_fragment();\n"},
        {8, nullptr},
    };
    for (const Case& c : cases)
    {
        FixedFunctionState key = Key();
        key.alphaTest = c.alphaTest;
        const std::string text = BuildFragmentOnlySourceMetal(key);
        // Names the failing case in the output. The cast makes the uint8_t print as a number
        // instead of a character.
        SCOPED_TRACE((int)c.alphaTest);
        if (c.expected == nullptr)
            EXPECT_EQ(text.find("discard_fragment"), std::string::npos);
        else if (c.alphaTest == 1)
            EXPECT_NE(text.find("    float4 color = mtl_i.v_color;\n        discard_fragment();\n"), std::string::npos)
                << "never: every fragment, without a comparison";
        else
            EXPECT_NE(text.find(c.expected), std::string::npos);
    }
}

TEST(FixedFunctionShaderMetal, CombinerStatementsOfMetal)
{
    // The capture starts before the table runs, so the empty-console check after the loop covers
    // every word in it.
    ConsoleCapture console;
    struct Case
    {
        uint32_t word;
        // The part picks the left side and the width of the statement: color for the whole,
        // color.rgb for the colour and color.a for the alpha. The same word can need different
        // text for each, as operation 6 shows below.
        int part;
        const char* expected;
    };
    const Case cases[] = {
        {kModulateTexturePrimary, kCombinerWhole, "        color = (texture).rgba * (mtl_i.v_color).rgba;\n"},
        {Word(3, 0, 2, 2), kCombinerColor,
         "        color.rgb = ((prev).rgb + (mtl_u.textureEnvColor3).rgb - float3(0.5)) * float(2.0);\n"},
        {Word(6, 1, 0), kCombinerWhole,
         "        color = float4(float3(4.0 * dot((texture).rgb - float3(0.5), (prev).rgb - float3(0.5))), "
         "(texture).a);\n"},
        {Word(6, 1, 0), kCombinerAlpha,
         "        color.a = float(4.0* dot((texture).rgb - float3(0.5), (prev).rgb - float3(0.5)));\n"},
        {Word(7, 1, 0), kCombinerColor,
         "        color.rgb = float3(4.0 * dot((texture).rgb - float3(0.5), (prev).rgb - float3(0.5)));\n"},
        // One minus alpha of the texture (modifier 3 in bits 18 and up).
        {Word(1, 1 | (3 << 2), 3), kCombinerAlpha, "        color.a = (float4(1.0) - texture).a * (mtl_i.v_color).a;\n"},
        // Three operands: lerp from B to A by the alpha of F (bits 8-9 source, bit 15 set).
        {(1u << 24) | (1u << 16) | 0x8000 | (2u << 8) | 0, kCombinerWhole,
         "        color = mix((prev).rgba, (texture).rgba, (mtl_u.textureEnvColor3).a);\n"},
    };
    for (const Case& c : cases)
    {
        // A new string per case keeps the comparison to one statement. The unit passed is 3, which
        // is why the constant operand reads textureEnvColor3.
        std::string text;
        WriteCombinerMetal(text, 3, c.word, c.part);
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(console.GetText(), "");

    // The three-operand form that Metal does not write, and an operation beyond the table.
    std::string text;
    // Bit 15 marks the three-operand form and 2 << 13 selects the variant, which is reported as
    // operation 10. A constant one is still written in the width of the part, so the shader text
    // stays complete after the error.
    WriteCombinerMetal(text, 0, (1u << 24) | 0x8000 | (2u << 13), kCombinerColor);
    EXPECT_EQ(text, "        color.rgb = float3(1.0);\n");
    EXPECT_TRUE(console.Contains("Error: Unknown combiner operation 10\n"));
    text.clear();
    WriteCombinerMetal(text, 0, Word(42, 1, 1), kCombinerWhole);
    EXPECT_EQ(text, "        color = float4(1.0);\n");
    EXPECT_TRUE(console.Contains("Error: Unknown combiner operation 42\n"));
    FixedFunctionState key = Key();
    key.unitCount = 1;
    // Both operands name the texture, so looking at the sources alone would answer true; the
    // operation has to be considered as well.
    key.colorCombiners[0] = Word(42, 1, 1);
    key.alphaCombiners[0] = Word(42, 1, 1);
    EXPECT_FALSE(UnitUsesTextureMetal(key, 0)) << "an operation that is not written reads no texture";

    // Different colour and alpha words: the colour statement, then the alpha one.
    key = TexturedKey();
    // Operation 0 with source 1 takes the alpha straight from the texture while the colour is
    // still modulated, so the words differ and two statements are expected in this order.
    key.alphaCombiners[0] = Word(0, 1, 0);
    const std::string fragment = BuildFragmentOnlySourceMetal(key);
    EXPECT_NE(fragment.find("        color.rgb = (texture).rgb * (mtl_i.v_color).rgb;\n"
                            "        color.a = (texture).a;\n"),
              std::string::npos);
}
