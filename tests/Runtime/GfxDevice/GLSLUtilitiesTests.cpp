/*
 * Runs the fog patcher on small shader sources and compares the patched text literally, so a
 * change of a single blank in the generated code shows up here. PatchShaderSourceForFog edits the
 * vertex and fragment strings in place and returns whether it could patch them. Its last argument
 * chooses between two varyings, where the vertex stage also prepares the fog colour, and one,
 * where the fragment stage mixes it in. The remaining tests cover the varying count, which depends
 * on the global gGraphicsCaps, and the recognition of array uniform names.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GLSLUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// The line that writes gl_Position, with its four blanks, is searched for by the fog mode test
// below, so the two must change together.
const char kSimpleVertex[] = "attribute vec4 pos;\nvoid main()\n{\n    gl_Position = pos;\n}\n";
const char kSimpleFragment[] = "void main()\n{\n    gl_FragColor = vec4(1.0);\n}\n";
}

TEST(GLSLFogPatch, GLES3ProgramWithTwoVaryings)
{
    // GLSL wants #version first and #extension ahead of other code, so the new declarations may
    // only go in after both lines.
    std::string vertex = "#version 300 es\n"
                         "#extension GL_EXT_shadow_samplers : enable\n"
                         "in vec4 pos;\n"
                         "void main() {\n"
                         "  gl_Position = pos;\n"
                         "  gl_PointSize = 1.0;\n"
                         "}\n";
    std::string fragment = "#version 300 es\n"
                           "precision mediump float;\n"
                           "out vec4 _glesFragColor;\n"
                           "void main() {\n"
                           "  _glesFragColor = vec4(1.0);\n"
                           "}\n";
    ASSERT_TRUE(PatchShaderSourceForFog(vertex, fragment, kFogLinear, true));
    // The fog code reads gl_Position.z and so follows the statement that writes it, not the end of
    // main. Setting the factor's alpha to 1 makes the alpha of the premultiplied colour
    // _ormel_FogColor.a * (1 - 1) = 0, and the fragment's own alpha comes through unchanged.
    EXPECT_EQ(vertex, "#version 300 es\n"
                      "#extension GL_EXT_shadow_samplers : enable\n"
                      "uniform highp vec4 _ormel_FogParams;\n"
                      "uniform lowp vec4 _ormel_FogColor;\n"
                      "out lowp vec4 _ormel_FogColorPreMul;\n"
                      "out lowp vec4 _ormel_FogVar;\n"
                      "in vec4 pos;\n"
                      "void main() {\n"
                      "  gl_Position = pos;\n"
                      "  _ormel_FogVar = vec4(clamp (_ormel_FogParams.z * gl_Position.z + _ormel_FogParams.w, 0.0, "
                      "1.0)); _ormel_FogVar.a = 1.0;\n"
                      "  _ormel_FogColorPreMul = _ormel_FogColor * (vec4(1.0)-_ormel_FogVar);\n"
                      "  gl_PointSize = 1.0;\n"
                      "}\n");
    // The shader's output goes to a local variable first, and the real output is written once at
    // the end of main as colour * factor + premultiplied fog. The inserted inputs carry their own
    // lowp, so they can stand before the default precision statement.
    EXPECT_EQ(fragment, "#version 300 es\n"
                        "in lowp vec4 _ormel_FogColorPreMul;\n"
                        "in lowp vec4 _ormel_FogVar;\n"
                        "precision mediump float;\n"
                        "out vec4 _glesFragColor;\n"
                        "void main() {\n"
                        "lowp vec4 _patchFragColor;\n"
                        "\n"
                        "  _patchFragColor = vec4(1.0);\n"
                        "  _glesFragColor = _patchFragColor * _ormel_FogVar + _ormel_FogColorPreMul;\n"
                        "\n"
                        "}\n");
}

TEST(GLSLFogPatch, ProgramWithoutVersionAndOneVarying)
{
    std::string vertex = kSimpleVertex;
    // Both outputs are written; only the first known one is patched.
    std::string fragment = "void main()\n{\n    gl_FragData[0] = vec4(0.5);\n    gl_FragColor = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchShaderSourceForFog(vertex, fragment, kFogExp2, false));
    // The squared fog falls off as 2 to the power of -(x * depth)²: where x * depth is 1 the
    // factor is 0.5, where it is 2 the factor is 0.0625.
    EXPECT_EQ(vertex, "uniform highp vec4 _ormel_FogParams;\n"
                      "varying lowp float _ormel_FogVar;\n"
                      "attribute vec4 pos;\n"
                      "void main()\n"
                      "{\n"
                      "    gl_Position = pos;\n"
                      "  float _patchFog = _ormel_FogParams.x * gl_Position.z;\n"
                      "  _patchFog = _patchFog * _patchFog;\n"
                      "  _ormel_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n"
                      "}\n");
    // With one varying the fog colour is a uniform of the fragment stage. A factor of 1 keeps the
    // shader's colour and 0 gives pure fog; only rgb is mixed, so alpha stays as the shader wrote
    // it.
    EXPECT_EQ(fragment, "uniform lowp vec4 _ormel_FogColor;\n"
                        "varying lowp float _ormel_FogVar;\n"
                        "void main()\n"
                        "{\n"
                        "lowp vec4 _patchFragColor;\n"
                        "\n"
                        "    _patchFragColor = vec4(0.5);\n"
                        "    gl_FragColor = vec4(1.0);\n"
                        "  _patchFragColor.rgb = mix (_ormel_FogColor.rgb, _patchFragColor.rgb, _ormel_FogVar); "
                        "gl_FragData[0] = _patchFragColor;\n"
                        "\n"
                        "}\n");
}

TEST(GLSLFogPatch, VertexFogCodeForEachModeAndForm)
{
    // With two varyings this line follows the factor in each fog mode, because it reads the
    // finished _ormel_FogVar.
    const std::string kTwoVaryingTail = "  _ormel_FogColorPreMul = _ormel_FogColor * (vec4(1.0)-_ormel_FogVar);\n";
    struct Case
    {
        int mode;
        bool two;
        std::string code;
    };
    // Linear fog scales and offsets the depth, then clamps: with z = -0.1 and w = 1.5, a depth of
    // 10 gives a factor of 0.5. A mode that is none of the known ones, such as 7, adds no fog
    // code, just like kFogDisabled, and the call still succeeds.
    const Case cases[] = {
        {kFogLinear, false,
         "  _ormel_FogVar = clamp (_ormel_FogParams.z * gl_Position.z + _ormel_FogParams.w, 0.0, 1.0);\n"},
        {kFogExp, false,
         "  float _patchFog = _ormel_FogParams.y * gl_Position.z;\n"
         "  _ormel_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n"},
        {kFogExp, true,
         "  float _patchFog = _ormel_FogParams.y * gl_Position.z;\n"
         "  _ormel_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _ormel_FogVar.a = 1.0;\n" +
             kTwoVaryingTail},
        {kFogExp2, true,
         "  float _patchFog = _ormel_FogParams.x * gl_Position.z;\n"
         "  _patchFog = _patchFog * _patchFog;\n"
         "  _ormel_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _ormel_FogVar.a = 1.0;\n" +
             kTwoVaryingTail},
        // Without a fog mode the declarations and the fragment stage are still patched.
        {kFogDisabled, true, ""},
        {7, false, ""},
    };
    for (const Case& c : cases)
    {
        std::string vertex = kSimpleVertex, fragment = kSimpleFragment;
        ASSERT_TRUE(PatchShaderSourceForFog(vertex, fragment, c.mode, c.two)) << c.mode;
        // Cuts off the declarations, which differ between the forms, and leaves the end of main
        // for the comparison. If the statement were missing, substr would throw and the test would
        // fail.
        std::string body = vertex.substr(vertex.find("    gl_Position = pos;\n"));
        EXPECT_EQ(body, "    gl_Position = pos;\n" + c.code + "}\n") << c.mode << " " << c.two;
        EXPECT_NE(fragment.find("_patchFragColor = vec4(1.0);"), std::string::npos) << c.mode;
    }
}

TEST(GLSLFogPatch, DeclarationFormsFollowTheVersion)
{
    struct Case
    {
        const char* vertexHead;
        const char* fragmentHead;
        bool two;
        const char* expectedVertexDeclaration;
    };
    // The in/out form starts between 140 and 150. Blanks around the # and before the number are
    // accepted, but "#version100" without a blank is not read as a version and gets the old
    // varying form.
    const Case cases[] = {
        {"#version 300 es\n", "", true, "out lowp vec4 _ormel_FogVar;"},
        {"#version 150\n", "", true, "out lowp vec4 _ormel_FogVar;"},
        {"  # version  310 es\n", "", true, "out lowp vec4 _ormel_FogVar;"},
        {"#version 140\n", "", true, "varying lowp vec4 _ormel_FogVar;"},
        {"", "", true, "varying lowp vec4 _ormel_FogVar;"},
        {"#version100\n", "", true, "varying lowp vec4 _ormel_FogVar;"},
        // With one varying the fragment source's version counts.
        {"#version 300 es\n", "", false, "varying lowp float _ormel_FogVar;"},
        {"", "#version 300 es\n", false, "out lowp float _ormel_FogVar;"},
    };
    for (const Case& c : cases)
    {
        // The body is the same old style source under each head; the text is only patched and
        // never compiled, so the mix does not matter.
        std::string vertex = std::string(c.vertexHead) + kSimpleVertex;
        std::string fragment = std::string(c.fragmentHead) + kSimpleFragment;
        ASSERT_TRUE(PatchShaderSourceForFog(vertex, fragment, kFogLinear, c.two)) << c.vertexHead;
        // The declarations come right after the pre-processor lines.
        EXPECT_EQ(vertex.find("uniform highp vec4 _ormel_FogParams;"), strlen(c.vertexHead)) << c.vertexHead;
        EXPECT_NE(vertex.find(c.expectedVertexDeclaration), std::string::npos) << c.vertexHead << " / " << c.two;
    }
}

TEST(GLSLFogPatch, SourcesItCannotPatchFailWithoutHarm)
{
    struct Case
    {
        const char* vertex;
        const char* fragment;
    };
    // In order: no gl_Position, no semicolon after it, only line ends after the statement, no
    // known fragment output, no main, no opening brace, no closing brace, and empty sources. A
    // fault in either stage is enough to make the whole call fail.
    const Case cases[] = {
        {"void main() { }\n", kSimpleFragment},
        {"void main() { gl_Position = pos }\n", kSimpleFragment},
        {"void main() { gl_Position = pos;\n\r\n", kSimpleFragment},
        {kSimpleVertex, "void main() { gl_FragDepth = 0.5; }\n"},
        {kSimpleVertex, "gl_FragColor = vec4(1.0);\n"},
        {kSimpleVertex, "void main() gl_FragColor = vec4(1.0);\n"},
        {kSimpleVertex, "void main() { gl_FragColor = vec4(1.0);\n"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // Fresh copies for each case, since the patcher takes its arguments as strings it may
        // change.
        std::string vertex = c.vertex, fragment = c.fragment;
        EXPECT_FALSE(PatchShaderSourceForFog(vertex, fragment, kFogLinear, true)) << c.vertex << c.fragment;
    }
}

TEST(GLSLFogPatch, ABodyThatEndsInItsLastStatementKeepsTheStatementWhole)
{
    std::string vertex = kSimpleVertex;
    // There is no line break before the closing brace, so the final colour has to go in between
    // the last semicolon and the brace.
    std::string fragment = "void main(){gl_FragColor=vec4(1.0);}";
    ASSERT_TRUE(PatchShaderSourceForFog(vertex, fragment, kFogLinear, true));
    EXPECT_EQ(fragment, "varying lowp vec4 _ormel_FogColorPreMul;\nvarying lowp vec4 _ormel_FogVar;\n"
                        "void main(){\nlowp vec4 _patchFragColor;\n_patchFragColor=vec4(1.0);\n"
                        "  gl_FragColor = _patchFragColor * _ormel_FogVar + _ormel_FogColorPreMul;\n}");
}

TEST(GLSLFogPatch, TwoVaryingsFitWithinTheDeviceLimit)
{
    // The limit is global to the process, so it is put back at the end for the tests that follow.
    int saved = gGraphicsCaps.maxVaryings;
    gGraphicsCaps.maxVaryings = 8;
    std::string six;
    for (int i = 0; i < 6; ++i)
        six += "varying vec4 v" + std::to_string(i) + ";\n";
    // Two more varyings must still fit: 6 + 2 = 8 is within the limit, while a seventh declaration
    // makes 7 + 2 = 9.
    EXPECT_TRUE(CountVaryingDeclarations(six));
    EXPECT_FALSE(CountVaryingDeclarations(six + "varying vec2 extra;\n"));
    // Only "varying " with its space counts.
    EXPECT_TRUE(CountVaryingDeclarations(six + "float varyingScale;\n"));
    gGraphicsCaps.maxVaryings = saved;
}

TEST(GLSLUniformNames, ArraysAreNamedWithZeroIndexOrHaveSeveralElements)
{
    struct Case
    {
        const char* name;
        int arraySize;
        bool isArray;
        bool result;
    };
    // The result and the flag differ for "_Colors" with 4 elements: it counts as an array by its
    // size, but the flag only reports a "[0]" at the end. That suffix needs a name before it, so
    // "[0]" alone is refused while "a[0]" passes, and "[1]" does not count.
    const Case cases[] = {
        {"_Colors[0]", 1, true, true}, {"_Colors", 4, false, true}, {"_Color", 1, false, false},
        {"[0]", 1, false, false},      {"a[0]", 1, true, true},     {"_Colors[1]", 1, false, false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails, also where false is expected.
        bool isArray = !c.isArray;
        EXPECT_EQ(HasArrayIndexSuffix(c.name, (int)strlen(c.name), c.arraySize, &isArray), c.result) << c.name;
        EXPECT_EQ(isArray, c.isArray) << c.name;
        // The flag is optional: a null pointer is accepted and does not change the result.
        EXPECT_EQ(HasArrayIndexSuffix(c.name, (int)strlen(c.name), c.arraySize, nullptr), c.result) << c.name;
    }
}
