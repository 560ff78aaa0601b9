/*
 * Builds the source text of two image-effect shaders by joining shared GLSL pieces into passes.
 * Each pass pairs a vertex stage with a fragment stage, and the two must declare the same
 * varyings. The four-read fragment text therefore only fits a vertex stage that fills all four
 * coordinates: Blur takes them ready-made from four texture units, while Bloom derives them from
 * one coordinate and two offset vectors. The GLSL is written once in the attribute, varying and
 * texture2D style and handed to BothDialects.
 */
#include "tools/databuilder/ImageEffectShaders.h"

#include "tools/databuilder/GLSLDialects.h"

namespace databuilder
{
namespace ImageEffectShaderParts
{
// The quad must land whatever depth is already there and whichever way it winds, and must leave
// the depth buffer as it was.
const char* const kPassState = "ZTest Always Cull Off ZWrite Off\n";

// A full-screen quad's corner and its coordinate; the four offset reads around it.
const char* const kOffsetsVertex = R"(attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _OffsetsA;
uniform highp vec4 _OffsetsB;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
varying highp vec2 xlv_TEXCOORD3;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec2 uv = _glesMultiTexCoord0.xy;
    xlv_TEXCOORD0 = uv + _OffsetsA.xy;
    xlv_TEXCOORD1 = uv + _OffsetsA.zw;
    xlv_TEXCOORD2 = uv + _OffsetsB.xy;
    xlv_TEXCOORD3 = uv + _OffsetsB.zw;
}
)";

// Holds no main, so each user appends its own, and it already declares _MainTex and the four
// varyings, which the appended text must not declare again. The weights sum to 1, so four equal
// reads of 0.8 give 0.8 and brightness is kept.
const char* const kFourReads = R"(uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
varying highp vec2 xlv_TEXCOORD3;
mediump vec4 FourReads()
{
    return 0.25 * (texture2D(_MainTex, xlv_TEXCOORD0) + texture2D(_MainTex, xlv_TEXCOORD1) +
                   texture2D(_MainTex, xlv_TEXCOORD2) + texture2D(_MainTex, xlv_TEXCOORD3));
}
)";

// One coordinate is enough here because the offset reads are computed in the vertex stage.
const char* const kOffsetBinds = "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0";

std::string Pass(const std::string& binds, const std::string& vertex, const std::string& fragment)
{
    return std::string("Pass { ") + kPassState + BothDialects(binds, vertex, fragment) + "}\n";
}
} // namespace ImageEffectShaderParts

std::string BlurEffectShaderText()
{
    // The multi-tap blit puts tap j's coordinate into texture unit j.
    const char* vertex = R"(attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
attribute vec4 _glesMultiTexCoord2;
attribute vec4 _glesMultiTexCoord3;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
varying highp vec2 xlv_TEXCOORD3;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    xlv_TEXCOORD1 = _glesMultiTexCoord1.xy;
    xlv_TEXCOORD2 = _glesMultiTexCoord2.xy;
    xlv_TEXCOORD3 = _glesMultiTexCoord3.xy;
}
)";
    const std::string fragment = std::string(ImageEffectShaderParts::kFourReads) +
                                 "void main() { gl_FragData[0] = FourReads(); }\n";
    return "Shader \"Ormel/Image Effects/Blur\" {\nProperties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
           "SubShader {\n" +
           ImageEffectShaderParts::Pass("Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0 Bind \"texcoord1\" "
                                        "TexCoord1 Bind \"texcoord2\" TexCoord2 Bind \"texcoord3\" TexCoord3",
                                        vertex, fragment) +
           "}\nFallback Off\n}\n";
}

std::string BloomEffectShaderText()
{
    using ImageEffectShaderParts::kFourReads;
    using ImageEffectShaderParts::kOffsetBinds;
    using ImageEffectShaderParts::kOffsetsVertex;
    using ImageEffectShaderParts::Pass;
    const char* compositeVertex = R"(attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }
)";
    const char* composite = R"(uniform sampler2D _MainTex;
uniform sampler2D _Bloom;
varying highp vec2 xlv_TEXCOORD0;
void main()
{
    mediump vec4 colour = texture2D(_MainTex, xlv_TEXCOORD0) + texture2D(_Bloom, xlv_TEXCOORD0);
    gl_FragData[0] = vec4(min(colour.rgb, vec3(1.0)), 1.0);
}
)";
    // The threshold is taken from the average, not from each read: with z 0.5 and w 2, an average
    // of 0.75 gives 0.5, while one read of 1.0 among three of 0.0 averages 0.25 and gives 0.
    // Without the max, dark areas would go negative.
    const std::string brightPass = std::string(kFourReads) + R"(uniform mediump vec4 _Parameter;
void main() { gl_FragData[0] = max(FourReads() - _Parameter.z, vec4(0.0)) * _Parameter.w; }
)";
    const std::string blur = std::string(kFourReads) + "void main() { gl_FragData[0] = FourReads(); }\n";
    // The order of the Pass calls sets the pass numbers, so a new pass belongs at the end. With
    // "_Bloom" unset its black default adds nothing to the source's colour.
    return "Shader \"Ormel/Image Effects/Bloom\" {\nProperties { _MainTex (\"Texture\", 2D) = \"white\" {} "
           "_Bloom (\"Bloom\", 2D) = \"black\" {} }\nSubShader {\n" +
           Pass(kOffsetBinds, compositeVertex, composite) + Pass(kOffsetBinds, kOffsetsVertex, brightPass) +
           Pass(kOffsetBinds, kOffsetsVertex, blur) + "}\nFallback Off\n}\n";
}
} // namespace databuilder
