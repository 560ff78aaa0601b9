// The render-state commands: the default state, literal and property values, the blocks,
// channel bindings and the numbers that saturate.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Shaders/FastPropertyName.h"
#include "tests/Runtime/Shaders/ShaderTextTestSupport.h"

namespace
{
// A value written as value@property, or the bare number for a literal.
std::string Written(const ParserValue& value)
{
    // %g drops trailing zeros and rounds to six digits, so 255 is written "255" and the float
    // nearest to 0.7 is written "0.7".
    char number[32];
    snprintf(number, sizeof(number), "%g", value.value);
    std::string text = number;
    // The number is written even when a property is named. ZTest [_ZTest] therefore reads
    // "0@_ZTest", which also shows that the literal part stayed 0.
    if (value.property.IsValid())
        text += std::string("@") + value.property.GetName();
    return text;
}

std::vector<std::string> Written(const ParserColor& color)
{
    // A property for the whole colour adds a fifth entry, while a property for one component
    // appears inside that component's own text.
    std::vector<std::string> written = {Written(color.r), Written(color.g), Written(color.b), Written(color.a)};
    if (color.property.IsValid())
        written.push_back(std::string("@") + color.property.GetName());
    return written;
}

// The reference points into the parsed text, which has to stay alive while the state is read.
const Glintmark::ParserState& PassState(const ParsedText& parsed)
{
    EXPECT_NE(parsed.shader, nullptr) << ::testing::PrintToString(parsed.Messages());
    return parsed.StateOf(0, 0);
}
} // namespace

TEST(ShaderStateCommands, APassWithoutCommandsHasTheDefaultState)
{
    // An empty pass shows the values every other pass starts from. They match some of the commands
    // below: the depth test is that of ZTest On, and the blend factors 1 and 0 are those of Blend
    // Off.
    ParsedText parsed = ParseText(InPass(""));
    const Glintmark::ParserState& state = PassState(parsed);
    EXPECT_EQ(state.name, "");
    EXPECT_EQ(Written(state.zTest), "4");
    EXPECT_EQ(Written(state.zWrite), "1");
    EXPECT_EQ(Written(state.cullMode), "2");
    EXPECT_EQ(Written(state.srcBlend), "1");
    EXPECT_EQ(Written(state.destBlend), "0");
    EXPECT_EQ(Written(state.srcBlendAlpha), "1");
    EXPECT_EQ(Written(state.destBlendAlpha), "0");
    EXPECT_EQ(Written(state.colorMask), "15");
    EXPECT_EQ(Written(state.color), (std::vector<std::string>{"0", "0", "0", "1"}));
    EXPECT_EQ(Written(state.matEmission), (std::vector<std::string>{"0", "0", "0", "1"}));
    // The general comparison and the two for the separate faces all start from the same value.
    for (const ParserValue* compare : {&state.stencilComp, &state.stencilCompFront, &state.stencilCompBack})
        EXPECT_EQ(Written(*compare), "8");
    EXPECT_EQ(Written(state.stencilPassBack), "0");
    EXPECT_EQ(Written(state.stencilReadMask), "255");
    EXPECT_EQ(Written(state.stencilWriteMask), "255");
    EXPECT_EQ(Written(state.stencilRef), "0");
    // Fog starts out bound to properties and not to plain numbers, so a pass that says nothing
    // about fog takes it from them.
    EXPECT_EQ(Written(state.fogStart), "0@ormel_FogStart");
    EXPECT_EQ(Written(state.fogEnd), "0@ormel_FogEnd");
    EXPECT_EQ(Written(state.fogDensity), "0@ormel_FogDensity");
    EXPECT_EQ(Written(state.fogColor), (std::vector<std::string>{"0", "0", "0", "0", "@ormel_FogColor"}));
    // No fog mode has been chosen yet, which is kept apart from the modes a Fog block can set,
    // such as 1 for Linear.
    EXPECT_EQ(state.fogMode, -1);
    EXPECT_EQ(state.gpuProgramID, -1);
    EXPECT_EQ(state.colorMaterial, 0);
    EXPECT_FALSE(state.lighting);
    EXPECT_EQ(state.channels.targetMask, 0u);
    // An unbound target holds -1, since 0 is a real source, the vertex.
    EXPECT_EQ(state.channels.source[1], -1);
    EXPECT_TRUE(state.tags.empty());
    EXPECT_EQ(state.lod, 0);
}

TEST(ShaderStateCommands, ValuesAreLiteralsOrProperties)
{
    // The field is a pointer to member, so one list can check different fields, and the same
    // command text may appear several times with another field in each row.
    struct Case
    {
        const char* commands;
        const ParserValue Glintmark::ParserState::*field;
        const char* written;
    };
    using S = Glintmark::ParserState;
    // Two blend factors set colour and alpha alike, and a comma gives alpha its own pair; a single
    // BlendOp also sets both. AlphaTest Off resets the function but leaves the reference at 0.5.
    // The constant blend factors are read as 1 and 0, the same as no blending. ColorMask RGB is
    // 14, the full mask of 15 without the 1 that stands for alpha. Where a command is repeated,
    // the later one wins.
    const Case cases[] = {
        {"ZTest On", &S::zTest, "4"},
        {"ZTest Off", &S::zTest, "0"},
        {"ZTest Greater", &S::zTest, "5"},
        {"ZTest [_ZTest]", &S::zTest, "0@_ZTest"},
        {"AlphaTest On 0.5 AlphaTest Off", &S::alphaTestFunc, "0"},
        {"AlphaTest On 0.5 AlphaTest Off", &S::alphaTestRef, "0.5"},
        {"AlphaTest Greater [_Cutoff]", &S::alphaTestFunc, "5"},
        {"AlphaTest Greater [_Cutoff]", &S::alphaTestRef, "0@_Cutoff"},
        {"Blend SrcAlpha OneMinusSrcAlpha", &S::srcBlend, "5"},
        {"Blend SrcAlpha OneMinusSrcAlpha", &S::destBlend, "10"},
        {"Blend SrcAlpha OneMinusSrcAlpha", &S::srcBlendAlpha, "5"},
        {"Blend SrcAlpha OneMinusSrcAlpha", &S::destBlendAlpha, "10"},
        {"Blend SrcAlpha One Blend Off", &S::srcBlend, "1"},
        {"Blend SrcAlpha One Blend Off", &S::destBlendAlpha, "0"},
        {"Blend ConstantColor OneMinusConstantAlpha", &S::srcBlend, "1"},
        {"Blend ConstantColor OneMinusConstantAlpha", &S::destBlend, "0"},
        {"Blend DstColor Zero, [_A] SrcAlphaSaturate", &S::destBlend, "0"},
        {"Blend DstColor Zero, [_A] SrcAlphaSaturate", &S::srcBlendAlpha, "0@_A"},
        {"Blend DstColor Zero, [_A] SrcAlphaSaturate", &S::destBlendAlpha, "9"},
        {"BlendOp RevSub", &S::blendOpAlpha, "2"},
        {"BlendOp Max, LogicalOrInverted", &S::blendOp, "4"},
        {"BlendOp Max, LogicalOrInverted", &S::blendOpAlpha, "20"},
        {"ColorMask RGB", &S::colorMask, "14"},
        {"ColorMask RGB ColorMask Off", &S::colorMask, "0"},
        {"ColorMask 0", &S::colorMask, "0"},
        {"ColorMask [_Mask]", &S::colorMask, "0@_Mask"},
        {"Cull Front", &S::cullMode, "1"},
        {"Cull Off", &S::cullMode, "0"},
        {"ZWrite Off", &S::zWrite, "0"},
        {"ZWrite [_ZWrite]", &S::zWrite, "0@_ZWrite"},
        {"AlphaToMask True", &S::alphaToMask, "1"},
        {"Offset -1, [_Units]", &S::offsetFactor, "-1"},
        {"Offset -1, [_Units]", &S::offsetUnits, "0@_Units"},
        {"Material { Shininess 0.7 }", &S::shininess, "0.7"},
        {"Fog { Density [_D] Range 1, 20 }", &S::fogDensity, "0@_D"},
        {"Fog { Density [_D] Range 1, 20 }", &S::fogEnd, "20"},
        {"Stencil { Ref 2 ReadMask [_RM] WriteMask 7 }", &S::stencilRef, "2"},
        {"Stencil { Ref 2 ReadMask [_RM] WriteMask 7 }", &S::stencilReadMask, "0@_RM"},
        {"Stencil { Comp NotEqual Pass Replace }", &S::stencilComp, "6"},
        {"Stencil { Comp NotEqual Pass Replace }", &S::stencilPass, "2"},
        {"Stencil { CompBack [_C] ZFailFront DecrWrap FailBack Zero }", &S::stencilCompBack, "0@_C"},
        {"Stencil { CompBack [_C] ZFailFront DecrWrap FailBack Zero }", &S::stencilZFailFront, "7"},
        {"Stencil { CompBack [_C] ZFailFront DecrWrap FailBack Zero }", &S::stencilFailBack, "1"},
    };
    for (const Case& c : cases)
    {
        ParsedText parsed = ParseText(InPass(c.commands));
        EXPECT_EQ(Written(PassState(parsed).*c.field), c.written) << c.commands;
    }
}

TEST(ShaderStateCommands, FlagsColoursNamesAndNumbers)
{
    // Several commands share one pass, some of them on one line, so this also shows that they need
    // no separator between them.
    ParsedText parsed = ParseText(InPass(R"(
        Name "myPass" Lighting On SeparateSpecular On ColorMaterial AmbientAndDiffuse
        Color (1, 0, 0)
        Material { Diffuse [_Color] Ambient (0.5, [_A], 1, 0) }
        Fog { Mode Linear Color (1, 1, 1, 1) }
        LOD 300.7 GpuProgramID 99999999999
    )"));
    const Glintmark::ParserState& state = PassState(parsed);
    EXPECT_EQ(state.name, "MYPASS");
    EXPECT_TRUE(state.lighting);
    EXPECT_TRUE(state.separateSpecular);
    EXPECT_EQ(state.colorMaterial, 2);
    // Three components are enough for a colour; alpha is then 1.
    EXPECT_EQ(Written(state.color), (std::vector<std::string>{"1", "0", "0", "1"}));
    // A property for the whole colour leaves the literal components at 0, where the default alpha
    // would have been 1.
    EXPECT_EQ(Written(state.matDiffuse), (std::vector<std::string>{"0", "0", "0", "0", "@_Color"}));
    EXPECT_EQ(Written(state.matAmbient), (std::vector<std::string>{"0.5", "0@_A", "1", "0"}));
    EXPECT_EQ(Written(state.matSpecular), (std::vector<std::string>{"0", "0", "0", "1"})) << "inherited";
    EXPECT_EQ(state.fogMode, 1);
    // The literal colour also removes the default fog property, so there is no fifth entry.
    EXPECT_EQ(Written(state.fogColor), (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(Written(state.fogStart), "0@ormel_FogStart") << "the block keeps what it does not set";
    // The fraction is cut off and not rounded: 300.7 gives 300, and -2.9 below gives -2, towards
    // zero.
    EXPECT_EQ(state.lod, 300);
    EXPECT_EQ(state.gpuProgramID, INT_MAX) << "saturated";

    // The parsed text is a temporary here. It lives until the end of the whole statement, so
    // reading the number through the reference is valid; the reference must not be stored.
    EXPECT_EQ(PassState(ParseText(InPass("LOD -99999999999 Lighting Off"))).lod, INT_MIN);
    EXPECT_EQ(PassState(ParseText(InPass("LOD -2.9 ColorMaterial Emission"))).lod, -2);
    EXPECT_EQ(PassState(ParseText(InPass("ColorMaterial Emission"))).colorMaterial, 1);
}

TEST(ShaderStateCommands, CommandsOfTheWrongFormAreSyntaxErrors)
{
    // Some of these are valid values in a place that does not take them: ZTest wants a name or a
    // property and not a number, while Lighting and LOD take no property. Others lack a part, such
    // as the second blend factor or the Offset units, or have one too many. An empty BindChannels
    // block is refused as well.
    const char* commands[] = {
        "Blend 1 0",     "Blend SrcAlpha",         "Color (1, 0)",      "ZTest 4",       "Lighting [_L]",
        "ColorMask ON",  "Cull Off Off",           "Fog { Mode On }",   "Stencil { Pass Keep Keep }",
        "Material { Color (1,1,1) }", "BindChannels { }", "LOD [_L]", "AlphaTest Greater", "Offset 1",
    };
    for (const char* command : commands)
    {
        ParsedText parsed = ParseText(InPass(command));
        // A syntax error leaves no shader at all, unlike a refused channel binding, which is only
        // reported.
        EXPECT_EQ(parsed.shader, nullptr) << command;
        EXPECT_EQ(parsed.Messages(), std::vector<std::string>{"Parse error: syntax error"}) << command;
    }
}

TEST(ShaderStateCommands, ChannelBindingsAreCheckedAndInnerBlocksReplaceOnlyTheirTargets)
{
    // The sub-shader binds source 0 to target 1 and source 3 to target 5; its normal, 1 to 5, is
    // refused. The pass then adds 2 to 2, 5 to 7 and 0 to 16, and inherits the two bindings that
    // it does not replace.
    ParsedText parsed = ParseText(InSubShader(R"(
        BindChannels { Bind "vertex", vertex Bind "normal", texcoord0 Bind "texcoord", texcoord0 }
        Pass { BindChannels { Bind "color", color0 Bind "tangent", texcoord2 Bind "vertex", ATTR3 } }
    )"));
    ASSERT_NE(parsed.shader, nullptr);
    EXPECT_EQ(parsed.Messages(), std::vector<std::string>{"Invalid channel binding (1 to 5)"});
    const ParserChannelBindings& channels = parsed.StateOf(0, 0).channels;
    EXPECT_EQ(channels.source[1], 0) << "the sub-shader's vertex binding stays";
    EXPECT_EQ(channels.source[5], 3) << "the refused pair left the other one";
    EXPECT_EQ(channels.source[2], 2);
    EXPECT_EQ(channels.source[7], 5);
    // ATTR3 is target 16. The vertex now feeds two targets, 1 and 16, but it takes a single bit in
    // the source mask.
    EXPECT_EQ(channels.source[16], 0);
    EXPECT_EQ(channels.targetMask, (1u << 1) | (1u << 2) | (1u << 5) | (1u << 7) | (1u << 16));
    EXPECT_EQ(channels.sourceMask, (1u << 0) | (1u << 2) | (1u << 3) | (1u << 5)) << "the normal was refused";
}
