// A pass's texture stages and their combiner words, its program blocks with the
// sub-programs kept for the renderer, and the records they fill.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/ParsedProperties.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Shaders/ShaderTextTestSupport.h"

using Glintmark::ParserPass;

namespace
{
// The reference points into the parsed text, so the caller has to keep the ParsedText in a
// variable for as long as it uses the pass. The messages are printed when there was no shader, to
// show why.
const ParserPass& OnlyPass(const ParsedText& parsed)
{
    EXPECT_NE(parsed.shader, nullptr) << ::testing::PrintToString(parsed.Messages());
    return parsed.PassAt(0, 0);
}

// The pass's program of the type (1 "vp" ... 5 "dp"); fails the test when it has none.
const ParserProgram& ProgramOf(const ParserPass& pass, int type)
{
    // Static, so the reference returned for a type without a program stays valid. The list is
    // empty, so a caller's check of the size fails in the ordinary way instead of a null pointer
    // being followed.
    static const ParserProgram none;
    if (pass.programs[type] == nullptr)
    {
        ADD_FAILURE() << "no program of type " << type;
        return none;
    }
    return *pass.programs[type];
}

// The renderers text carries its own quotes, and an empty one gives a sub-program that names no
// renderer. SubProgram("\"gles \"", "\"first\"") gives: SubProgram "gles " { "first" }. The space
// at the end keeps neighbouring blocks apart.
std::string SubProgram(const std::string& renderers, const std::string& items)
{
    return "SubProgram " + renderers + " { " + items + " } ";
}
} // namespace

TEST(ShaderTextureStages, CombineExpressionsPackIntoCombinerWords)
{
    struct Case
    {
        const char* stage;
        int32_t color;
        int32_t alpha;
    };
    // The expected words are written out in hex so that their bytes can be compared between rows.
    // Texture * Primary gives 0x01010103, and adding Double changes only the top byte, to
    // 0x02010103; Quad makes it 4. After a comma the alpha half has its own expression and scale:
    // in the row "Double, Texture" the alpha word is 0x01050004, still with 1 on top. In the last
    // row the second Combine replaces the first.
    const Case cases[] = {
        {"SetTexture [_MainTex]", 0x01010000, 0x01050004},
        {"SetTexture [_MainTex] { }", 0x01010000, 0x01050004},
        {"SetTexture [_MainTex] { Combine Texture * Primary }", 0x01010103, 0x01010103},
        {"SetTexture [_MainTex] { Combine Texture * Primary Double, Texture }", 0x02010103, 0x01050004},
        {"SetTexture [_MainTex] { Combine One - Texture }", 0x01090000, 0x01090000},
        {"SetTexture [_MainTex] { Combine Previous Lerp(Texture Alpha) Constant }", 0x01008502, 0x01008502},
        {"SetTexture [_MainTex] { Combine Texture * Constant + Previous Quad }", 0x0401A200, 0x0401A200},
        {"SetTexture [_MainTex] { Combine Texture * One - Constant + - Previous }", 0x0101CA00, 0x0101CA00},
        {"SetTexture [_MainTex] { Combine Texture * Primary Alpha - Previous }", 0x0101E700, 0x0101E700},
        {"SetTexture [_MainTex] { Combine Texture + - Primary, Previous - Constant }", 0x01010303, 0x01040406},
        {"SetTexture [_MainTex] { Combine Texture + Primary Alpha Double }", 0x02010207, 0x02010207},
        {"SetTexture [_MainTex] { Combine Texture Dot3 Primary, Texture Dot3RGBA One - Primary }", 0x01010603, 0x0105070F},
        {"SetTexture [_MainTex] { Combine Previous Combine Constant }", 0x01020000, 0x01020000},
    };
    for (const Case& c : cases)
    {
        ParsedText parsed = ParseText(InPass(c.stage));
        const ParserPass& pass = OnlyPass(parsed);
        // Stops the test here when the count is wrong, since the next line takes the first stage.
        ASSERT_EQ(pass.textureStages.size(), 1u) << c.stage;
        const ParserTextureStage& stage = pass.textureStages[0];
        EXPECT_EQ(stage.combineColor, c.color) << c.stage;
        EXPECT_EQ(stage.combineAlpha, c.alpha) << c.stage;
        EXPECT_STREQ(stage.texture.GetName(), "_MainTex");
        // None of the rows gives a matrix or a constant colour, so both must stay unset whatever
        // the combine expression is.
        EXPECT_FALSE(stage.matrix.IsValid());
        EXPECT_FALSE(stage.hasConstantColor);
    }
}

TEST(ShaderTextureStages, StagesFollowTheStateWithTheirConstantsAndMatrices)
{
    // The state command comes ahead of the stages because the grammar takes them in that order;
    // "SetTexture [_A] ZWrite Off" in the list further down is a syntax error. The third stage has
    // no block at all and still counts.
    ParsedText parsed = ParseText(InPass(R"(
        Lighting On
        SetTexture [_A] { ConstantColor [_Tint] Matrix [_Rotation] }
        SetTexture [_B] { ConstantColor (1, 0.5, 0, 1) Combine Previous }
        SetTexture [_C]
    )"));
    const ParserPass& pass = OnlyPass(parsed);
    ASSERT_EQ(pass.textureStages.size(), 3u);
    EXPECT_TRUE(pass.state.lighting);
    const ParserTextureStage& a = pass.textureStages[0];
    EXPECT_TRUE(a.hasConstantColor);
    // A constant colour given as a property carries its name in the property field, while the
    // literal one of stage b leaves that field invalid and fills the components.
    EXPECT_STREQ(a.constantColor.property.GetName(), "_Tint");
    EXPECT_STREQ(a.matrix.GetName(), "_Rotation");
    const ParserTextureStage& b = pass.textureStages[1];
    EXPECT_TRUE(b.hasConstantColor);
    EXPECT_EQ(b.constantColor.g.value, 0.5f);
    EXPECT_FALSE(b.constantColor.property.IsValid());
    EXPECT_STREQ(pass.textureStages[2].texture.GetName(), "_C");

    // Among the refused forms are a scale word ahead of its operand, One without a minus, One -
    // inside Lerp, an operator without a right-hand side, and a texture name without brackets.
    const char* wrong[] = {
        "SetTexture [_A] { Combine Double Texture }", "SetTexture [_A] { Combine One Texture }",
        "SetTexture [_A] { TexGen SphereMap }",       "SetTexture [_A] { Combine Texture Lerp(One - Texture) Previous }",
        "SetTexture [_A] { { } }",                    "SetTexture [_A] { Combine Texture * }",
        "SetTexture [_A] ZWrite Off",                 "SetTexture _A",
    };
    for (const char* stage : wrong)
        EXPECT_EQ(ParseText(InPass(stage)).Messages(), std::vector<std::string>{"Parse error: syntax error"}) << stage;
}

TEST(ShaderProgramBlocks, SubProgramsAreKeptForTheRendererTheTextIsReadFor)
{
    // One sub-program for OpenGL ES 2, one for two other renderers that brings a keyword, and one
    // that names no renderer.
    const std::string text = InPass("Program \"vp\" { " + SubProgram("\"gles \"", "\"first\"") +
                                     SubProgram("\"gles3 metal\"", "Keywords { \"ONLY_ELSEWHERE\" } \"second\"") +
                                     SubProgram("", "\"third\"") + "}");
    // Looks through the names by index up to the current count, so it asks only for entries the
    // table already has.
    auto registered = [](const char* keyword) {
        for (int index = 0; index < GetShaderKeywordCount(); ++index)
            if (std::string(GetShaderKeywordName(index)) == keyword)
                return true;
        return false;
    };
    // The keyword table is shared by the tests of the process. Were it full, ONLY_ELSEWHERE could
    // not be added and the last registered check would fail for the wrong reason.
    ASSERT_LT(GetShaderKeywordCount(), kMaxShaderKeywords);
    // This parse has to come before the OpenGL ES 3 one: that one registers the keyword, and it
    // then stays in the table.
    ParsedText gles2 = ParseText(text, kRendererGLES20);
    const ParserProgram& kept = ProgramOf(OnlyPass(gles2), 1);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->source, "first");
    EXPECT_EQ(kept[1]->source, "third") << "an unnamed sub-program is for every renderer";
    EXPECT_FALSE(registered("ONLY_ELSEWHERE")) << "a dropped sub-program registers no keyword";

    ParsedText gles3 = ParseText(text, kRendererGLES30);
    EXPECT_EQ(ProgramOf(OnlyPass(gles3), 1).size(), 3u);
    EXPECT_TRUE(registered("ONLY_ELSEWHERE"));

    // The list is compared word by word, so "glesdesktop " does not count as gles. A null list
    // excludes nothing, as with an unnamed sub-program in the text.
    EXPECT_TRUE(IsSubProgramExcludedForRenderer(kRendererGLES20, "glesdesktop "));
    EXPECT_FALSE(IsSubProgramExcludedForRenderer(kRendererGLES20, "d3d9 gles "));
    EXPECT_FALSE(IsSubProgramExcludedForRenderer(kRendererGLES20, nullptr));
    EXPECT_TRUE(IsSubProgramExcludedForRenderer(0, "gles "));
    EXPECT_FALSE(IsSubProgramExcludedForRenderer(16, "gles "));
}

TEST(ShaderProgramBlocks, TypesSlotsAndPlacement)
{
    // The program at sub-shader level leaves nothing in the pass: slot 2 ends with the pass's own
    // text only.
    ParsedText parsed = ParseText(InSubShader(R"(
        Program "fp" { SubProgram { "dropped at the pass" } }
        Pass {
            Program "VP" { SubProgram { "upper case" } }
            Program "fp" { SubProgram { "one" } }
            Program "fp" { SubProgram { "two" "two again" } }
            Program "dp" { }
        }
    )"));
    const ParserPass& pass = OnlyPass(parsed);
    EXPECT_EQ(parsed.Messages(),
              (std::vector<std::string>{"Shader program had errors", "Shader program of type 'fp' already exists"}));
    // Type names are compared with their case, so "VP" does not fill the slot that "vp" would.
    EXPECT_EQ(pass.programs[1], nullptr) << "VP is no type";
    ASSERT_EQ(ProgramOf(pass, 2).size(), 1u);
    // The repeated block is reported but still replaces the first one, and within a sub-program a
    // later text replaces an earlier one: "one" and "two" are both gone.
    EXPECT_EQ(ProgramOf(pass, 2)[0]->source, "two again") << "the second block, its later text";
    // An empty block still makes a program, one without sub-programs. ProgramOf would have failed
    // the test for a null slot.
    EXPECT_TRUE(ProgramOf(pass, 5).empty());
    EXPECT_EQ(pass.programs[0], nullptr);
    EXPECT_EQ(pass.programs[3], nullptr);
}

TEST(ShaderProgramBlocks, ItemsFillTheSubProgram)
{
    // The position of the items matters. Values and matrices written before any ConstBuffer belong
    // to the sub-program, and those after one belong to that buffer until the next begins: [B] and
    // [_World] go to "G", while [C], [D] and [_Half] go to "H".
    ParsedText parsed = ParseText(InPass("Program \"vp\" { SubProgram \"gles \" { " R"(
        Keywords { "SPOT" "SHADOWS_OFF_TEST" }
        Bind "vertex" Vertex
        Bind "normal" TexCoord0
        Vector 0 [A]
        Vector 3 [_Color] 2
        ConstBuffer "G" 64
        Float 1 [B]
        Matrix 4 [_World]
        ConstBuffer "H" 32
        ScalarInt 2 [C]
        VectorHalf 5 [D] 3
        MatrixHalf 6 [_Half] 3
        BindCB "G" 1
        SetBuffer 7 [_Buffer]
        SetTexture [_A] 2D
        SetTexture [_B] CUBE
        SetTexture 3 [_T] 3D 1
        SetTexture 9 [_U] Rect
        "!!GLES"
    )" "} }"));
    const ParserProgram& program = ProgramOf(OnlyPass(parsed), 1);
    ASSERT_EQ(program.size(), 1u);
    const ParserSubProgram& sub = *program[0];
    EXPECT_EQ(sub.source, "!!GLES");
    // One bit for each keyword, at its index in the table. The indices are looked up because they
    // depend on what was registered earlier.
    EXPECT_EQ(sub.keywords, (uint64_t(1) << GetShaderKeywordIndex("SPOT")) | (uint64_t(1) << GetShaderKeywordIndex("SHADOWS_OFF_TEST")));
    EXPECT_EQ(sub.channels.source[1], 0);
    EXPECT_EQ(sub.channels.source[5], 1) << "kept without the binding check";
    EXPECT_TRUE(parsed.errors.Empty());

    // Writes an entry as name, type, index and count. "Vector 3 [_Color] 2" becomes "_Color 0 3
    // 2", and "Vector 0 [A]", which has no count, becomes "A 0 0 4".
    auto values = [](const std::vector<ParserValueParam>& list) {
        std::vector<std::string> written;
        for (const ParserValueParam& v : list)
            written.push_back(v.name + " " + std::to_string(v.type) + " " + std::to_string(v.index) + " " + std::to_string(v.count));
        return written;
    };
    EXPECT_EQ(values(sub.values), (std::vector<std::string>{"A 0 0 4", "_Color 0 3 2"}));
    ASSERT_EQ(sub.constantBuffers.size(), 2u);
    EXPECT_EQ(sub.constantBuffers[0].name, "G");
    EXPECT_EQ(sub.constantBuffers[0].size, 64);
    EXPECT_EQ(values(sub.constantBuffers[0].values), (std::vector<std::string>{"B 0 1 1"}));
    ASSERT_EQ(sub.constantBuffers[0].matrices.size(), 1u);
    // A matrix without a number after its name has 4 rows; [_Half] below gives 3.
    EXPECT_EQ(sub.constantBuffers[0].matrices[0].rows, 4);
    EXPECT_EQ(values(sub.constantBuffers[1].values), (std::vector<std::string>{"C 1 2 1", "D 3 5 3"}));
    ASSERT_EQ(sub.constantBuffers[1].matrices.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[1].matrices[0].type, 3);
    EXPECT_EQ(sub.constantBuffers[1].matrices[0].rows, 3);
    // Both matrices were written after a ConstBuffer, so the sub-program's own list stays empty.
    EXPECT_TRUE(sub.matrices.empty());
    ASSERT_EQ(sub.constantBufferBindings.size(), 1u);
    EXPECT_EQ(sub.constantBufferBindings[0].bindIndex, 1);
    ASSERT_EQ(sub.buffers.size(), 1u);
    EXPECT_EQ(sub.buffers[0].name, "_Buffer");
    EXPECT_EQ(sub.buffers[0].index, 7);

    std::vector<std::string> textures;
    for (const ParserTextureParam& t : sub.textures)
        textures.push_back(t.name + " " + std::to_string(t.index) + " " + std::to_string(t.sampler) + " " + std::to_string(t.dimension));
    // Written as name, index, sampler and dimension. Textures without an index count on from 0,
    // here _A and _B. A sampler that is not given equals the index, as in "_U 9 9 2", while _T
    // gives both, 3 and 1. Rect is recorded with the same dimension as 2D.
    EXPECT_EQ(textures, (std::vector<std::string>{"_A 0 0 2", "_B 1 1 4", "_T 3 1 3", "_U 9 9 2"}));

    // Numbers beyond the int range saturate.
    ParsedText huge = ParseText(InPass("Program \"vp\" { SubProgram { SetTexture -99999999999 [_X] 2D 99999999999 "
                                       "ConstBuffer \"B\" 1e3 } }"));
    EXPECT_EQ(huge.Messages(), std::vector<std::string>{"Parse error: syntax error"}) << "1e3 is no number";
    // The same texture line again without the constant buffer, because a syntax error leaves no
    // sub-program to look at.
    ParsedText saturated = ParseText(InPass("Program \"vp\" { SubProgram { SetTexture -99999999999 [_X] 2D 99999999999 } }"));
    const ParserTextureParam& texture = ProgramOf(OnlyPass(saturated), 1)[0]->textures[0];
    EXPECT_EQ(texture.index, INT32_MIN);
    EXPECT_EQ(texture.sampler, INT32_MAX);

    // In the texture mode a channel is no word: BIND after SETTEXTURE cannot be read.
    ParsedText late = ParseText(InPass("Program \"vp\" { SubProgram { SetTexture [_A] 2D Bind \"vertex\" Vertex } }"));
    EXPECT_EQ(late.Messages(), std::vector<std::string>{"Parse error: syntax error"});
}

TEST(ShaderProgramBlocks, KeywordsPastTheTableLimitSetNoBit)
{
    std::string names;
    // The bound is inclusive, so one name more than fits is written. If 60 of 64 places are taken,
    // this writes five names: four fill the table and the fifth finds no room.
    for (int i = GetShaderKeywordCount(); i <= kMaxShaderKeywords; ++i)
        names += "\"LIMIT_TEST_" + std::to_string(i) + "\" ";
    ParsedText parsed = ParseText(InPass("Program \"fp\" { SubProgram { Keywords { " + names + "} } SubProgram { Keywords { } } }"));
    const ParserProgram& program = ProgramOf(OnlyPass(parsed), 2);
    ASSERT_EQ(program.size(), 2u);
    EXPECT_EQ(GetShaderKeywordCount(), kMaxShaderKeywords);
    EXPECT_EQ(program[0]->keywords & 1, 0u) << "the name past the limit does not take SPOT's bit";
    // The last name that did fit has the top bit of the 64-bit mask.
    EXPECT_EQ(program[0]->keywords >> 63, 1u);
    // An empty Keywords block is accepted and sets no bits.
    EXPECT_EQ(program[1]->keywords, 0u);
    // The table is now full for the whole process. Left that way, a test that needs a free place,
    // such as the one that registers ONLY_ELSEWHERE, would fail if it ran later.
    CleanupKeywordTable();
}

TEST(ParsedRecords, ChannelBindingRule)
{
    struct Case
    {
        int source;
        int target;
        bool valid;
    };
    // Validity depends on the pair and not on either number alone: source 1 may go to 3 but not to
    // 5, and source 3 may go to 4. The unknown source -1 is accepted for 13 and 0 but refused for
    // 1.
    const Case cases[] = {
        {1, 3, true},  {1, 5, false}, {0, 1, true},  {2, 2, true},  {5, 7, true},  {4, 12, true}, {3, 4, true},
        {0, 16, true}, {-1, 13, true}, {-1, 0, true}, {0, 3, false}, {2, 5, false}, {5, 1, false}, {-1, 1, false},
    };
    for (const Case& c : cases)
    {
        ShaderErrors errors;
        EXPECT_EQ(IsValidChannelBinding(c.source, c.target, &errors), c.valid) << c.source << " to " << c.target;
        // A refused pair adds exactly one error and an accepted one adds none.
        EXPECT_EQ(errors.Size(), c.valid ? 0u : 1u);
    }
    ShaderErrors errors;
    IsValidChannelBinding(1, 5, &errors);
    EXPECT_EQ(errors.GetErrors().begin()->message, "Invalid channel binding (1 to 5)");
    EXPECT_EQ(errors.GetErrors().begin()->line, 0);

    // An unknown source, accepted for an attribute, records nothing.
    ParserChannelBindings bindings;
    // A null error list is allowed here, since both pairs are valid and there is nothing to
    // report.
    bindings.Bind(-1, 13, true, nullptr);
    bindings.Bind(3, 0, true, nullptr);
    EXPECT_EQ(bindings.targetMask, 0u);
    EXPECT_EQ(bindings.sourceMask, 1u << 3) << "target 0 marks the source only";
    EXPECT_EQ(bindings.source[13], -1);

    ParserChannelBindings into;
    into.Bind(0, 1, false, nullptr);
    into.Bind(3, 5, false, nullptr);
    ParserChannelBindings from;
    from.Bind(4, 5, false, nullptr);
    // Targets set in the second record win and the others stay: target 5 changes from source 3 to
    // 4, and target 1 keeps source 0. The source masks are joined, so bit 3 remains although no
    // target uses source 3 any more.
    ParserChannelBindings::Merge(into, from);
    EXPECT_EQ(into.source[1], 0);
    EXPECT_EQ(into.source[5], 4);
    EXPECT_EQ(into.targetMask, (1u << 1) | (1u << 5));
    EXPECT_EQ(into.sourceMask, (1u << 0) | (1u << 3) | (1u << 4));
}

TEST(ParsedRecords, PropertyAttributesBecomeFlags)
{
    Glintmark::ParserPropertyList properties;
    const float color[4] = {1, 2, 3, 4};
    Glintmark::AddParsedColorProperty(properties, "_C", "Colour", {"hideininspector", "Foo", "PERRENDERERDATA"}, color);
    Glintmark::AddParsedRangeProperty(properties, "_R", "Range", {}, 2, 0, 10);
    Glintmark::ParserTextureDefault texture;
    texture.dimension = 3;
    texture.defaultTexture = "black";
    Glintmark::AddParsedTextureProperty(properties, "_T", "Tex", {"Bar", "HideInInspector"}, texture);
    ASSERT_EQ(properties.size(), 3u);
    // The two known attributes are recognised in any case and add up: HideInInspector gives 1, as
    // the texture below shows, and PerRendererData the other 2. Names that are not known stay in
    // the attributes list as they were written.
    EXPECT_EQ(properties[0].flags, 3);
    EXPECT_EQ(properties[0].attributes, std::vector<std::string>{"Foo"});
    EXPECT_EQ(properties[0].defaultValue[3], 4.0f);
    EXPECT_EQ(properties[1].kind, Glintmark::kParserPropertyRange);
    // A range keeps its default first and then its two limits: 2 within 0 to 10, with the fourth
    // number left at 0.
    EXPECT_EQ(std::vector<float>(properties[1].defaultValue, properties[1].defaultValue + 4), (std::vector<float>{2, 0, 10, 0}));
    EXPECT_EQ(properties[2].flags, 1);
    EXPECT_EQ(properties[2].texture.dimension, 3);
    EXPECT_EQ(properties[2].texture.defaultTexture, "black");

    Glintmark::ResetTextureDefault(texture);
    EXPECT_EQ(texture.dimension, 5);
    EXPECT_EQ(texture.defaultTexture, "");
}
