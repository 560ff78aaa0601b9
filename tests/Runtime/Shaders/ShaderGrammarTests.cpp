// The grammar's file structure: the shader, its properties, categories, sub-shaders and
// passes, tags, fallbacks and dependencies, and how a parse ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "tests/Runtime/Shaders/ShaderTextTestSupport.h"

using Glintmark::ParserGrabPass;
using Glintmark::ParserPass;
using Glintmark::ParserProperty;
using Glintmark::ParserUsePass;

namespace
{
// Compared with the whole message list, so a match also proves that nothing else was reported
// beside the syntax error.
const std::vector<std::string> kSyntaxError = {"Parse error: syntax error"};

// Copies all four components, the end pointer being one past the fourth, so a comparison also
// covers those that the declaration did not write.
std::vector<float> DefaultOf(const ParserProperty& property)
{
    return std::vector<float>(property.defaultValue, property.defaultValue + 4);
}
} // namespace

TEST(ShaderGrammar, TheSmallestShaderAndWhatItKeepsAfterTheParse)
{
    // The three leading bytes are the UTF-8 byte-order mark. The last hex escape stops at the S
    // because S is no hex digit; a letter from A to F there would be read into the escape.
    ParsedText parsed = ParseText("\xEF\xBB\xBFShader \"Hidden/Empty\" { }");
    ASSERT_NE(parsed.shader, nullptr) << "the byte-order mark is skipped";
    EXPECT_TRUE(parsed.errors.Empty());
    EXPECT_EQ(parsed.shader->name, "Hidden/Empty");
    EXPECT_TRUE(parsed.shader->properties.empty());
    EXPECT_TRUE(parsed.shader->subShaders.empty());
    EXPECT_TRUE(parsed.shader->fallback.empty());
    EXPECT_FALSE(parsed.shader->fallbackOff);
    EXPECT_EQ(g_ParsedShaderName, "Hidden/Empty") << "the name outlives the parse";
    // The state stack and both pointers are globals shared by successive parses, so a parse has to
    // leave them empty and null or the next one would start from stale records.
    EXPECT_TRUE(g_ParserStateStack.empty());
    EXPECT_EQ(g_ParsedShader, nullptr);
    EXPECT_EQ(g_ParseErrors, nullptr);

    // The closing brace comes where ZTest needs its comparison, so the grammar stops inside a
    // pass, with the name already read and state records still stacked. The checks below show that
    // the name stays while the records go.
    ParsedText failed = ParseText("Shader \"Broken\" { SubShader { Pass { ZTest } } }");
    EXPECT_EQ(failed.shader, nullptr);
    EXPECT_EQ(failed.Messages(), kSyntaxError);
    EXPECT_EQ(g_ParsedShaderName, "Broken") << "named before the error";
    EXPECT_TRUE(g_ParserStateStack.empty()) << "the records a stopped grammar left are gone";
}

TEST(ShaderGrammar, WrongTextIsASyntaxErrorAtItsLine)
{
    // Several cases differ from accepted text by one detail. A Color or Range property right after
    // a texture default without braces fails, while a Float one in the same place is read in
    // PropertiesAndTheirDefaults. An unquoted A is refused as a tag key, though an unquoted Queue
    // is taken in the tag test. State is refused after the last pass, but allowed between two
    // passes.
    const char* texts[] = {
        "Shader \"A\" { } x",
        "Shader \"A\" { SubShader { } }",
        "Shader \"A\" { SubShader { Pass { } Cull Off } }",
        "Shader \"A\" { Properties { _T (\"T\", 2D) = \"white\" _C (\"C\", Color) = (1,1,1,1) } }",
        "Shader \"A\" { Properties { _T (\"T\", 2D) = \"white\" _R (\"R\", Range(0, 1)) = 0 } }",
        "Shader \"A\" { Properties { _C (\"C\", Color) = (1,1) } }",
        "Shader \"A\" { Fallback 2 }",
        "Shader \"A\" {",
        "Shader \"A\" { \"",
        "",
        "\xEF\xBB\xBF",
        "Shader A { }",
        "Shader \"A\" { SubShader { Tags { A = \"B\" } Pass { } } }",
        "Shader \"A\" { SubShader { Pass { SetTexture [_T] ZWrite Off } } }",
        "Shader \"A\" { /* open",
    };
    for (const char* text : texts)
    {
        ParsedText parsed = ParseText(text);
        EXPECT_EQ(parsed.shader, nullptr) << text;
        EXPECT_TRUE(parsed.errors.HasErrors()) << text;
        EXPECT_EQ(parsed.Messages().back(), "Parse error: syntax error") << text;
    }

    ParsedText late = ParseText("Shader \"A\"\n{\n}\n\n oops");
    ASSERT_EQ(late.errors.Size(), 1u);
    // Four line feeds precede the word, two of them after the closing brace, so the count is 1 + 4
    // = 5.
    EXPECT_EQ(late.errors.GetErrors().begin()->line, 5) << "the line of the unexpected token";
}

TEST(ShaderGrammar, PropertiesAndTheirDefaults)
{
    ParsedText parsed = ParseText(R"(Shader "P" {
        Properties {
            [HideInInspector] [Toggle(ON)] [perrendererdata] _Color ("Main Color", Color) = (1, 0.5, 0, 0.25)
            _Tint ("Tint", Color) = (1, 2, 3)
            _Float ("F", Float) = -2.5
            _Int ("I", Int) = 3
            _AsVector ("V", Float) = (1, 2, 3)
            _Vector ("V4", Vector) = (1, 2, 3, 4)
            _Shininess ("Shininess", Range (0, 10)) = 2
            _MainTex ("Base", 2D) = "white" { TexGen SphereMap Matrix [_M] 3D LightmapMode }
            _Cube ("Cube", CUBE) = "" {}
            _Plain ("Plain", 2D) = "gray"
            _After ("After a texture", Float) = 1
        }
    })");
    ASSERT_NE(parsed.shader, nullptr) << ::testing::PrintToString(parsed.Messages());
    const std::vector<ParserProperty>& properties = parsed.shader->properties;
    // An assertion rather than an expectation, since the indexing below would read past the end of
    // a shorter list.
    ASSERT_EQ(properties.size(), 11u);

    EXPECT_EQ(properties[0].name, "_Color");
    EXPECT_EQ(properties[0].description, "Main Color");
    EXPECT_EQ(properties[0].kind, Glintmark::kParserPropertyColor);
    // HideInInspector and perrendererdata, the latter matched in lower case, end up in the flags
    // and not in the attribute list. Toggle(ON) is kept as text with its argument.
    EXPECT_EQ(properties[0].flags, 3);
    EXPECT_EQ(properties[0].attributes, std::vector<std::string>{"Toggle(ON)"});
    EXPECT_EQ(DefaultOf(properties[0]), (std::vector<float>{1, 0.5f, 0, 0.25f}));
    EXPECT_EQ(DefaultOf(properties[1]), (std::vector<float>{1, 2, 3, 1})) << "three components and 1";

    EXPECT_EQ(properties[2].kind, Glintmark::kParserPropertyFloat);
    // A scalar default fills the first component and leaves the other three at 0, unlike a
    // three-component vector or colour, whose fourth becomes 1.
    EXPECT_EQ(DefaultOf(properties[2]), (std::vector<float>{-2.5f, 0, 0, 0}));
    EXPECT_EQ(properties[3].kind, Glintmark::kParserPropertyFloat) << "INT is a float";
    EXPECT_EQ(properties[4].kind, Glintmark::kParserPropertyVector) << "a float with a vector default";
    EXPECT_EQ(DefaultOf(properties[4]), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(properties[5].kind, Glintmark::kParserPropertyVector);
    EXPECT_EQ(DefaultOf(properties[5]), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(properties[6].kind, Glintmark::kParserPropertyRange);
    // A range stores its default first and then its limits: Range (0, 10) = 2 becomes 2, 0, 10,
    // with the last component left at 0.
    EXPECT_EQ(DefaultOf(properties[6]), (std::vector<float>{2, 0, 10, 0}));

    const ParserProperty& mainTex = properties[7];
    EXPECT_EQ(mainTex.kind, Glintmark::kParserPropertyTexture);
    EXPECT_EQ(mainTex.texture.defaultTexture, "white");
    EXPECT_EQ(mainTex.texture.dimension, 2) << "the options' dimension changes nothing";
    EXPECT_EQ(mainTex.texture.texGen, 1);
    EXPECT_EQ(mainTex.texture.matrixName, "_M");
    EXPECT_EQ(properties[8].texture.dimension, 4);
    EXPECT_EQ(properties[8].texture.defaultTexture, "");
    EXPECT_EQ(properties[9].texture.dimension, 2);
    // Without an options block the generation mode stays 0 and the matrix name empty, the same
    // values a fresh record has.
    EXPECT_EQ(properties[9].texture.texGen, 0);
    EXPECT_EQ(properties[9].texture.matrixName, "");
    EXPECT_EQ(properties[10].kind, Glintmark::kParserPropertyFloat) << "FLOAT still reads after a bare texture";
}

TEST(ShaderGrammar, StateBeforeThePassesReachesAllAndBetweenThemTheLaterOnly)
{
    ParsedText parsed = ParseText(R"(Shader "S" {
        Category {
            ZWrite Off
            SubShader { Cull Off Pass { } Cull Back Pass { ZWrite On } }
            Category { Lod 200 SubShader { Pass { } } }
        }
        SubShader { Pass { Name "last" } }
    })");
    ASSERT_NE(parsed.shader, nullptr) << ::testing::PrintToString(parsed.Messages());
    ASSERT_EQ(parsed.shader->subShaders.size(), 3u);
    // Cull Back is written after the first pass has closed, so that pass keeps 0 from Cull Off and
    // only the second one gets 2.
    EXPECT_EQ(parsed.StateOf(0, 0).cullMode.value, 0.0f);
    EXPECT_EQ(parsed.StateOf(0, 0).zWrite.value, 0.0f) << "from the category";
    EXPECT_EQ(parsed.StateOf(0, 1).cullMode.value, 2.0f);
    // The pass's own ZWrite On replaces the 0 inherited from the category.
    EXPECT_EQ(parsed.StateOf(0, 1).zWrite.value, 1.0f);
    EXPECT_EQ(parsed.shader->subShaders[1]->lod, 200) << "an inner category's LOD";
    // The outer category's ZWrite Off passes through the inner category to its sub-shader, while
    // the inner LOD does not leak back to the first sub-shader, checked next.
    EXPECT_EQ(parsed.StateOf(1, 0).zWrite.value, 0.0f);
    EXPECT_EQ(parsed.shader->subShaders[0]->lod, 0);
    EXPECT_EQ(parsed.StateOf(2, 0).zWrite.value, 1.0f) << "outside the category";
    // The text says "last": pass names are stored in upper case, and so is the grab pass's name in
    // the next test.
    EXPECT_EQ(parsed.StateOf(2, 0).name, "LAST");
}

TEST(ShaderGrammar, TagsAreFixedByTheFirstBlockThatSetsAKey)
{
    ParsedText parsed = ParseText(R"(Shader "T" {
        SubShader {
            Tags { "Queue" = "Transparent" }
            Tags { Queue = Geometry RenderType = Opaque }
            Pass { Tags { "Queue" = "Overlay" "LightMode" = "Vertex" "LightMode" = "Always" } }
            GrabPass { Tags { "Queue" = "Background" } Name "myGrab" "_Grab" "_Later" }
            UsePass "Other/Shader/PASS"
        }
    })");
    ASSERT_NE(parsed.shader, nullptr) << ::testing::PrintToString(parsed.Messages());
    const ShaderTagMap& subShaderTags = parsed.shader->subShaders[0]->tags;
    const ShaderTagID queue = GetShaderTagID("Queue");
    // Queue and RenderType. The second block's Queue = Geometry is dropped because the first block
    // fixed that key, yet RenderType from the same block is new and is taken.
    EXPECT_EQ(subShaderTags.size(), 2u);
    EXPECT_EQ(subShaderTags.at(queue), GetShaderTagID("Transparent"));
    EXPECT_EQ(subShaderTags.at(GetShaderTagID("RenderType")), GetShaderTagID("Opaque"));

    // The pass starts with its sub-shader's tags, so its own Queue = Overlay comes too late.
    // LightMode appears first in this block, and within a block the last value wins.
    const ShaderTagMap& passTags = parsed.StateOf(0, 0).tags;
    EXPECT_EQ(passTags.at(queue), GetShaderTagID("Transparent")) << "the sub-shader's key stays";
    EXPECT_EQ(passTags.at(GetShaderTagID("LightMode")), GetShaderTagID("Always")) << "the later of two in a block";

    const ParserGrabPass& grab = parsed.PassAt<ParserGrabPass>(0, 1);
    EXPECT_EQ(grab.name, "MYGRAB");
    // Of the two texture names given, the later one is kept.
    EXPECT_EQ(grab.textureName, "_Later");
    // Had the grab pass taken over the sub-shader's tags, Queue would be fixed as Transparent and
    // Background would be refused.
    EXPECT_EQ(grab.tags.at(queue), GetShaderTagID("Background")) << "a grab pass ignores the state";
    EXPECT_EQ(parsed.PassAt<ParserUsePass>(0, 2).passName, "Other/Shader/PASS");
}

TEST(ShaderGrammar, FallbacksDependenciesAndTheCustomEditor)
{
    ParsedText parsed = ParseText(R"(Shader "F" {
        FallBack "VertexLit"
        FallBack "Diffuse", 2
        Dependency "BaseMapShader" = "Diffuse Fast"
        Dependency "Details" = "Other"
        CustomEditor "FEditor"
        FALLBACK OFF
    })");
    ASSERT_NE(parsed.shader, nullptr) << ::testing::PrintToString(parsed.Messages());
    // The second FallBack replaces the first and may carry a number after its name. FALLBACK OFF
    // then only raises the flag and leaves the name "Diffuse" in place.
    EXPECT_EQ(parsed.shader->fallback, "Diffuse");
    EXPECT_TRUE(parsed.shader->fallbackOff);
    EXPECT_EQ(parsed.shader->customEditor, "FEditor");
    EXPECT_EQ(parsed.shader->dependencies,
              (std::vector<std::pair<std::string, std::string>>{{"BaseMapShader", "Diffuse Fast"}, {"Details", "Other"}}));
}

TEST(ShaderGrammar, NestingDeeperThanTheParseStackIsMemoryExhausted)
{
    // For a depth of 1 this gives Shader "N" { Category { SubShader { Pass { } } } }, so the text
    // is well formed at any depth and only the nesting can make it fail.
    auto nested = [](int depth) {
        std::string text = "Shader \"N\" { ";
        for (int i = 0; i < depth; ++i)
            text += "Category { ";
        text += "SubShader { Pass { } } ";
        for (int i = 0; i < depth; ++i)
            text += "} ";
        return text + "}";
    };
    ShaderErrors errors;
    // The grammar's result tells the endings apart: 0 for accepted text, 1 for a syntax error and
    // 2 for a full parse stack. All three are checked here, with 1000 levels proving that ordinary
    // deep nesting still fits.
    EXPECT_EQ(RunShaderGrammar(nested(10001), errors), 2);
    EXPECT_EQ(Messages(errors), std::vector<std::string>{"Parse error: memory exhausted"});

    ShaderErrors fine;
    EXPECT_EQ(RunShaderGrammar(nested(1000), fine), 0);
    EXPECT_TRUE(fine.Empty());
    ShaderErrors wrong;
    EXPECT_EQ(RunShaderGrammar("Shader \"N\" { ! }", wrong), 1);

    // The same text through the full parse must give no shader and just the one message, without a
    // syntax error following it.
    ParsedText parsed = ParseText(nested(10001));
    EXPECT_EQ(parsed.shader, nullptr);
    EXPECT_EQ(parsed.Messages(), std::vector<std::string>{"Parse error: memory exhausted"});
}
