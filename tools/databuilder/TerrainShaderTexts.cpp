/*
 * Assembles the source texts of the terrain's shaders from a table of parts and hands them out as
 * a list or by name. Each row of the table joins properties, tags, render state and attribute
 * bindings with a vertex and a fragment body, so that several shaders can share the same body. The
 * bodies are written once with placeholder words, which are swapped for the GLES 2 or GLES 3
 * spelling while a row is turned into text. The first request builds every text, and later ones
 * read the same stored list.
 */
#include "tools/databuilder/TerrainShaders.h"

namespace databuilder
{
namespace terrainshadertexts
{
// One row of parts for MakeText. No pointer may be null, since the parts are turned into strings
// or read at index 0; an unused part is an empty string. The texts are pasted in as they are,
// without escaping.
struct TerrainShaderSource
{
    // Both the name in the shader's heading and the key FindTerrainShaderText compares; the
    // Dependency lines of other rows refer to it too.
    const char* name;
    // Pasted after two tabs, so only the second and later lines carry their own indentation.
    const char* properties;
    // Tags of the SubShader, without the word Tags or its braces. A pass's own tags, such as
    // LightMode, belong in the state part.
    const char* tags;
    // Render state lines of the pass.
    const char* state;
    // Has to fit the attributes the row's vertex body reads; the same bindings go into both the
    // GLES and the GLES 3 subprogram.
    const char* binds;
    // Declarations and body of each stage, with IN / OUT for the qualifiers and TEX for the
    // texture function.
    const char* vertex;
    // Needs a line holding just FRAGDECL before main, because Stage matches that word together
    // with its line break.
    const char* fragment;
    // Whole lines with their own tab and line break, since they are appended straight after the
    // SubShader's closing brace.
    const char* dependencies;
};

// The terrain's patches and the base map: the main light on the world normal, and the
// harmonics' constant term as the ambient light.
const char* const kSplatVertex = R"ts(IN vec4 _glesVertex;
IN vec3 _glesNormal;
IN vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform mediump vec4 ormel_SHAr;
uniform mediump vec4 ormel_SHAg;
uniform mediump vec4 ormel_SHAb;
OUT highp vec2 xlv_TEXCOORD0;
OUT lowp vec3 xlv_LIGHT;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  highp vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float facing = max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
  xlv_LIGHT = _LightColor0.rgb * facing + vec3(ormel_SHAr.w, ormel_SHAg.w, ormel_SHAb.w);
}
)ts";

// The control map is read at the plain coordinate, while each splat scales and shifts that
// coordinate by its own _ST, so one varying serves four tilings. The weights are not normalised:
// 0.5 and 0.5 give an even mix, but a sum of 0.6 gives a darker ground, unless an additive pass
// supplies the rest.
const char* const kSplatFragment = R"ts(uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
IN highp vec2 xlv_TEXCOORD0;
IN lowp vec3 xlv_LIGHT;
FRAGDECL
void main() {
  lowp vec4 weights = TEX(_Control, xlv_TEXCOORD0);
  lowp vec3 c = weights.r * TEX(_Splat0, xlv_TEXCOORD0 * _Splat0_ST.xy + _Splat0_ST.zw).rgb
              + weights.g * TEX(_Splat1, xlv_TEXCOORD0 * _Splat1_ST.xy + _Splat1_ST.zw).rgb
              + weights.b * TEX(_Splat2, xlv_TEXCOORD0 * _Splat2_ST.xy + _Splat2_ST.zw).rgb
              + weights.a * TEX(_Splat3, xlv_TEXCOORD0 * _Splat3_ST.xy + _Splat3_ST.zw).rgb;
  FRAGOUT = vec4(c * xlv_LIGHT, 1.0);
}
)ts";

// The pass of the lit terrain shaders: the forward path's main light.
const char* const kLitPass = R"ts(Tags { "LightMode" = "ForwardBase" })ts";
// The three inputs of kSplatVertex; without the normal the light term would have nothing to work
// from.
const char* const kSplatBinds = R"ts(Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0)ts";

// The "red" default of _Control gives layer 0 full weight through the red channel. _MainTex is
// declared here although kSplatFragment does not sample it.
const char* const kSplatProperties = R"ts(_Control ("Control (RGBA)", 2D) = "red" {}
		_Splat3 ("Layer 3 (A)", 2D) = "white" {}
		_Splat2 ("Layer 2 (B)", 2D) = "white" {}
		_Splat1 ("Layer 1 (G)", 2D) = "white" {}
		_Splat0 ("Layer 0 (R)", 2D) = "white" {}
		_MainTex ("BaseMap (RGB)", 2D) = "white" {})ts";

// Neither light nor wind is computed here: positions and colours are shown as the mesh holds them.
const char* const kDetailVertex = R"ts(IN vec4 _glesVertex;
IN vec4 _glesColor;
IN vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT lowp vec4 xlv_COLOR;
OUT highp vec2 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }
)ts";

// Grass quads: every corner sits at the instance's position and stands out along the camera's
// right and up by its tangent.
const char* const kBillboardVertex = R"ts(IN vec4 _glesVertex;
IN vec4 _glesColor;
IN vec4 _glesMultiTexCoord0;
IN vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
OUT lowp vec4 xlv_COLOR;
OUT highp vec2 xlv_TEXCOORD0;
void main() {
  highp vec4 position = _glesVertex;
  position.xyz += _glesTANGENT.x * _CameraRight.xyz + _glesTANGENT.y * _CameraUp.xyz;
  gl_Position = glstate_matrix_mvp * position;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
)ts";

// The cut comes after the vertex colour is multiplied in, so a vertex's alpha can make texels
// vanish: 0.9 from the texture times 0.5 is 0.45, below the default cutoff of 0.5. An alpha equal
// to the cutoff is kept.
const char* const kDetailFragment = R"ts(uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
IN lowp vec4 xlv_COLOR;
IN highp vec2 xlv_TEXCOORD0;
FRAGDECL
void main() {
  lowp vec4 c = TEX(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (c.a < _Cutoff) discard;
  FRAGOUT = c;
}
)ts";

// There is no tint property, as kDetailFragment takes its tint from the vertex colours. The far
// trees use these properties as well.
const char* const kDetailProperties = R"ts(_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
		_Cutoff ("Cutoff", Float) = 0.5)ts";


// Far trees: each corner of a tree's quad sits at the tree's root and stands out along the
// imposter camera's right and up by the second texture coordinate; the first picks the
// prototype's area of the imposter texture (its y only says bottom or top).
const char* const kBillboardTreeVertex = R"ts(IN vec4 _glesVertex;
IN vec4 _glesColor;
IN vec4 _glesMultiTexCoord0;
IN vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
OUT lowp vec4 xlv_COLOR;
OUT highp vec2 xlv_TEXCOORD0;
void main() {
  highp vec4 position = _glesVertex;
  position.xyz += _glesMultiTexCoord1.x * _TreeBillboardCameraRight.xyz + _glesMultiTexCoord1.y * _TreeBillboardCameraUp.xyz;
  gl_Position = glstate_matrix_mvp * position;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
}
)ts";

// Near trees: scaled, bent by the wind's matrix, then squashed towards the plane facing the
// camera as they fade into billboards.
const char* const kTreeVertex = R"ts(IN vec4 _glesVertex;
IN vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
OUT highp vec2 xlv_TEXCOORD0;
void main() {
  highp vec3 p = (_TerrainEngineBendTree * vec4(_glesVertex.xyz * _Scale.xyz, 1.0)).xyz;
  highp vec3 squashed = p - (dot(_SquashPlaneNormal.xyz, p) + _SquashPlaneNormal.w) * _SquashPlaneNormal.xyz;
  gl_Position = glstate_matrix_mvp * vec4(mix(squashed, p, _SquashAmount), 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
)ts";

// The tint's alpha counts towards the cut, but what survives is written with alpha 1. No light is
// applied.
const char* const kTreeFragment = R"ts(uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
IN highp vec2 xlv_TEXCOORD0;
FRAGDECL
void main() {
  lowp vec4 c = TEX(_MainTex, xlv_TEXCOORD0) * _Color;
  if (c.a < _Cutoff) discard;
  FRAGOUT = vec4(c.rgb, 1.0);
}
)ts";

// A tree drawn into the imposter texture: its own colour, cut at 0.5 / "_HalfOverCutoff".
const char* const kTreeImposterFragment = R"ts(uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _HalfOverCutoff;
IN highp vec2 xlv_TEXCOORD0;
FRAGDECL
void main() {
  lowp vec4 c = TEX(_MainTex, xlv_TEXCOORD0) * _Color;
  if (c.a < 0.5 / max(_HalfOverCutoff, 0.001)) discard;
  FRAGOUT = vec4(c.rgb, 1.0);
}
)ts";

// Shared by the near tree and its imposter pass. _HalfOverCutoff is not among them, so it must be
// set from elsewhere: a value of 1 cuts at 0.5, while one left at 0 raises the threshold far above
// any alpha.
const char* const kTreeProperties = R"ts(_Color ("Main Color", Color) = (1,1,1,1)
		_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
		_Cutoff ("Alpha cutoff", Float) = 0.5)ts";

// Values are matched to fields by position, so a new field must keep the order of
// TerrainShaderSource. A name in a Dependency line must match a row's name exactly. The add pass
// queues one step after the first pass (-99 against -100) and adds its colour at equal depth,
// without writing depth again.
const TerrainShaderSource kSources[] = {
    {"Diffuse", R"ts(_Color ("Main Color", Color) = (1,1,1,1)
		_MainTex ("Base (RGB)", 2D) = "white" {})ts",
     R"ts("RenderType" = "Opaque")ts", kLitPass, kSplatBinds,
     kSplatVertex, R"ts(uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
IN highp vec2 xlv_TEXCOORD0;
IN lowp vec3 xlv_LIGHT;
FRAGDECL
void main() { lowp vec4 c = TEX(_MainTex, xlv_TEXCOORD0) * _Color; FRAGOUT = vec4(c.rgb * xlv_LIGHT, c.a); }
)ts",
     ""},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", kSplatProperties,
     R"ts("SplatCount" = "4" "Queue" = "Geometry-100" "RenderType" = "Opaque")ts", kLitPass, kSplatBinds,
     kSplatVertex, kSplatFragment,
     R"ts(	Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
	Dependency "BaseMapShader" = "Diffuse"
)ts"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", kSplatProperties,
     R"ts("SplatCount" = "4" "Queue" = "Geometry-99" "IgnoreProjector" = "True" "RenderType" = "Opaque")ts",
     R"ts(Tags { "LightMode" = "ForwardBase" } ZWrite Off ZTest LEqual Blend One One)ts", kSplatBinds,
     kSplatVertex, kSplatFragment, ""},
    {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass", kDetailProperties,
     R"ts("Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "GrassBillboard")ts", "Cull Off",
     R"ts(Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Bind "tangent" TexCoord2)ts",
     kBillboardVertex, kDetailFragment, ""},
    {"Hidden/TerrainEngine/Details/Vertexlit", kDetailProperties, R"ts("RenderType" = "Opaque")ts", "",
     R"ts(Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0)ts",
     kDetailVertex, kDetailFragment, ""},
    {"Hidden/TerrainEngine/Details/WavingDoublePass", kDetailProperties,
     R"ts("Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "Grass")ts", "Cull Off",
     R"ts(Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0)ts",
     kDetailVertex, kDetailFragment, ""},
    {"Hidden/TerrainEngine/BillboardTree", kDetailProperties,
     R"ts("Queue" = "Transparent-100" "IgnoreProjector" = "True" "RenderType" = "TreeBillboard")ts", "Cull Off",
     R"ts(Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1)ts",
     kBillboardTreeVertex, kDetailFragment, ""},
    {"Nature/Terrain/Tree", kTreeProperties, R"ts("RenderType" = "TreeOpaque")ts", "Cull Off",
     R"ts(Bind "vertex" Vertex
					Bind "texcoord" TexCoord0)ts",
     kTreeVertex, kTreeFragment,
     R"ts(	Dependency "BillboardShader" = "Hidden/TerrainEngine/TreeImposter"
)ts"},
    {"Hidden/TerrainEngine/TreeImposter", kTreeProperties, R"ts("RenderType" = "TreeOpaque")ts", "Cull Off",
     R"ts(Bind "vertex" Vertex
					Bind "texcoord" TexCoord0)ts",
     kSplatVertex, kTreeImposterFragment, ""},
};

// Replaces plain text, with no notion of whole words. The searched text must not be empty, because
// an empty one matches everywhere and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not matched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Turns a body's placeholders into one GLSL dialect. Matching is by case and characters alone, so
// a body must not use other names ending in "IN " or "OUT ".
std::string Stage(const char* source, bool gles3, bool vertex)
{
    std::string text = source;
    // The fragment output first: its name ends in a qualifier's.
    ReplaceAll(text, "FRAGDECL\n", gles3 ? "out mediump vec4 _glesFragData;\n" : "");
    // GLES 2 has gl_FragData built in, which is why its declaration line is dropped; GLSL ES 3.00
    // needs a declared output. Were "OUT " replaced earlier, "FRAGOUT = c" would become "FRAGout =
    // c" in GLES 3.
    ReplaceAll(text, "FRAGOUT", gles3 ? "_glesFragData" : "gl_FragData[0]");
    // GLES 2 tells a vertex attribute from an interpolated fragment input; GLES 3 writes "in" for
    // both.
    ReplaceAll(text, "IN ", vertex ? (gles3 ? "in " : "attribute ") : (gles3 ? "in " : "varying "));
    // Needs no check of the stage, as the bodies use this word just for vertex outputs.
    ReplaceAll(text, "OUT ", gles3 ? "out " : "varying ");
    // The bracket is part of the match, so names such as xlv_TEXCOORD0 stay untouched.
    ReplaceAll(text, "TEX(", gles3 ? "texture(" : "texture2D(");
    return text;
}

// Writes the shader from the outside in, one pass in one SubShader, with the GLSL of both stages
// inside the "vp" program.
std::string MakeText(const TerrainShaderSource& source)
{
    std::string text = "Shader \"" + std::string(source.name) + "\" {\n\tProperties {\n\t\t" + source.properties +
                       "\n\t}\n\tSubShader {\n\t\tTags { " + source.tags + " }\n\t\tPass {\n";
    // An empty state, as in the Vertexlit row, adds no line and leaves the pass at its default
    // render state.
    if (source.state[0] != '\0')
        text += "\t\t\t" + std::string(source.state) + "\n";
    text += "\t\t\tProgram \"vp\" {\n";
    for (bool gles3 : {false, true})
    {
        // The version directive must open the GLSL source, so it follows the GLES3 marker with no
        // line break. Both stages share one quoted string, split by VERTEX and FRAGMENT, so a body
        // must not contain a double quote and must end in a line break, or #endif would not start
        // its own line.
        text += std::string("\t\t\t\tSubProgram \"") + (gles3 ? "gles3 " : "gles ") + "\" {\n\t\t\t\t\t" + source.binds +
                "\n\t\t\t\t\t\"" + (gles3 ? "!!GLES3#version 300 es\n" : "!!GLES\n") + "#ifdef VERTEX\n" +
                Stage(source.vertex, gles3, true) + "#endif\n#ifdef FRAGMENT\n" + Stage(source.fragment, gles3, false) +
                "#endif\n\"\n\t\t\t\t}\n";
    }
    // The "fp" program holds bare markers, since the fragment code already sits in "vp". The
    // closing braces end the pass and the SubShader but leave the Shader block open.
    text += "\t\t\t}\n\t\t\tProgram \"fp\" {\n\t\t\t\tSubProgram \"gles \" { \"!!GLES\" }\n"
            "\t\t\t\tSubProgram \"gles3 \" { \"!!GLES3\" }\n\t\t\t}\n\t\t}\n\t}\n";
    // Has to come before the last brace, so that the dependencies belong to the shader and not to
    // its SubShader.
    text += source.dependencies;
    // With the fallback off, no other shader stands in when the SubShader cannot run.
    text += "\tFallback Off\n}\n";
    return text;
}
} // namespace terrainshadertexts

// The list keeps the order of kSources, and the returned reference stays valid until the program's
// static objects are destroyed.
const std::vector<TerrainShaderText>& GetTerrainShaderTexts()
{
    // A function's static is initialised once, on the first call, even if several threads arrive
    // together.
    static const std::vector<TerrainShaderText> texts = [] {
        std::vector<TerrainShaderText> made;
        for (const terrainshadertexts::TerrainShaderSource& source : terrainshadertexts::kSources)
            made.push_back({source.name, terrainshadertexts::MakeText(source)});
        return made;
    }();
    return texts;
}

// Compares whole names, case included, and returns a copy the caller may change. An unknown name
// gives an empty string and no error, so a misspelling shows up only where the text is used.
std::string FindTerrainShaderText(const std::string& name)
{
    for (const TerrainShaderText& entry : GetTerrainShaderTexts())
        if (entry.name == name)
            return entry.text;
    return std::string();
}
} // namespace databuilder
