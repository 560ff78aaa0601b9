/*
 * Builds ShaderLab text by joining strings: a small table supplies what differs between the base
 * shaders, and the clip level count decides how many uniforms, varyings and fade steps are
 * written. MakeUIKitShaderText wraps one GLSL program per device in the shader's properties, pass
 * state and bindings. GetUIKitShaderTexts runs it over the whole table once and keeps the result,
 * so later callers share one list.
 */
#include "tools/databuilder/UIKitShaders.h"

namespace databuilder
{
namespace
{
struct UIKitShaderBase
{
    const char* name;
    const char* textureName;
    // Must agree with `fade`: under SrcAlpha blending, scaling alpha alone dims the fragment, but
    // under One the colour is added as it stands, so all four channels have to be scaled.
    const char* blend;
    // The fragment's colour before clipping, from `tex` and `color`.
    const char* colour;
    // How the clip factor `clip` applies.
    const char* fade;
};

const UIKitShaderBase kUIKitBases[] = {
    {"Unlit/Transparent Colored", "Base (RGB), Alpha (A)", "Blend SrcAlpha OneMinusSrcAlpha", "tex * color",
     "c.a *= clip;"},
    {"Unlit/Text", "Alpha (A)", "Blend SrcAlpha OneMinusSrcAlpha", "vec4(color.rgb, color.a * tex.a)", "c.a *= clip;"},
    {"Unlit/Premultiplied Colored", "Base (RGB), Alpha (A)", "Blend One OneMinusSrcAlpha", "tex * color",
     "c *= clip;"},
};

std::string RangeName(int level)
{
    // The fourth level's rectangle is named after 4, its arguments after 3.
    return "_ClipRange" + std::to_string(level < 3 ? level : 4);
}

std::string ArgsName(int level)
{
    return "_ClipArgs" + std::to_string(level);
}

// The clip coordinates of two levels share one varying.
std::string ClipVarying(int level)
{
    // Levels 0 and 1 use xlv_TEXCOORD1.xy and .zw, levels 2 and 3 use xlv_TEXCOORD2; xlv_TEXCOORD0
    // stays with the texture coordinate.
    return "xlv_TEXCOORD" + std::to_string(1 + level / 2) + (level % 2 == 0 ? ".xy" : ".zw");
}

// Returns one quoted string holding both stages, kept apart by the VERTEX and FRAGMENT defines.
// Nothing added to the GLSL may contain a double quote, since that would end the string early.
std::string Program(const UIKitShaderBase& base, int levels, bool gles3)
{
    const std::string in = gles3 ? "in " : "attribute ";
    const std::string out = gles3 ? "out " : "varying ";
    const std::string fragmentIn = gles3 ? "in " : "varying ";
    // Rounded up: 3 levels need 2 varyings, 0 levels need none.
    const int varyings = (levels + 1) / 2;

    std::string vertex = "#ifdef VERTEX\n";
    vertex += in + "vec4 _glesVertex;\n" + in + "vec4 _glesColor;\n" + in + "vec4 _glesMultiTexCoord0;\n";
    vertex += "uniform highp mat4 glstate_matrix_mvp;\n";
    for (int level = 0; level < levels; ++level)
        vertex += "uniform highp vec4 " + RangeName(level) + ";\nuniform mediump vec4 " + ArgsName(level) + ";\n";
    vertex += out + "lowp vec4 xlv_COLOR;\n" + out + "highp vec2 xlv_TEXCOORD0;\n";
    for (int varying = 0; varying < varyings; ++varying)
        vertex += out + "highp vec4 xlv_TEXCOORD" + std::to_string(1 + varying) + ";\n";
    vertex += "void main() {\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n  xlv_COLOR = _glesColor;\n"
              "  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n";
    // An odd count leaves the last varying half used, and an unwritten half would be undefined.
    // With 3 levels this clears xlv_TEXCOORD2.zw, while level 2 fills .xy.
    if (levels % 2 == 1)
        vertex += "  xlv_TEXCOORD" + std::to_string(1 + levels / 2) + ".zw = vec2(0.0);\n";
    for (int level = 0; level < levels; ++level)
    {
        const std::string args = ArgsName(level);
        const std::string range = RangeName(level);
        // Rotation comes first, then scale by .zw and offset by .xy. With arguments .zw of (0, 1)
        // there is no turn, so x = 50 with scale 0.01 and offset 0 gives 0.5, halfway from centre
        // to edge.
        vertex += "  " + ClipVarying(level) + " = vec2(_glesVertex.x * " + args + ".w - _glesVertex.y * " + args +
                  ".z, _glesVertex.x * " + args + ".z + _glesVertex.y * " + args + ".w) * " + range + ".zw + " +
                  range + ".xy;\n";
    }
    vertex += "}\n#endif\n";

    std::string fragment = "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\n";
    // Both stages declare this uniform, so its type and precision must match in both or the
    // program does not link. The ranges are read by the vertex stage only.
    for (int level = 0; level < levels; ++level)
        fragment += "uniform mediump vec4 " + ArgsName(level) + ";\n";
    fragment += fragmentIn + "lowp vec4 xlv_COLOR;\n" + fragmentIn + "highp vec2 xlv_TEXCOORD0;\n";
    for (int varying = 0; varying < varyings; ++varying)
        fragment += fragmentIn + "highp vec4 xlv_TEXCOORD" + std::to_string(1 + varying) + ";\n";
    if (gles3)
        fragment += "out mediump vec4 _glesFragData;\n";
    fragment += "void main() {\n  lowp vec4 tex = " + std::string(gles3 ? "texture" : "texture2D") +
                "(_MainTex, xlv_TEXCOORD0);\n  lowp vec4 color = xlv_COLOR;\n  lowp vec4 c = " + base.colour + ";\n";
    if (levels > 0)
    {
        fragment += "  mediump float clip = 1.0;\n  mediump vec2 edge;\n";
        // Taking the minimum makes the tightest rectangle win, whatever the order of levels. At
        // coordinate 0.95 with sharpness 10 the edge value is 0.5, half faded; beyond 1 it is
        // negative and clamps to 0.
        for (int level = 0; level < levels; ++level)
            fragment += "  edge = (vec2(1.0) - abs(" + ClipVarying(level) + ")) * " + ArgsName(level) +
                        ".xy;\n  clip = min(clip, clamp(min(edge.x, edge.y), 0.0, 1.0));\n";
        fragment += std::string("  ") + base.fade + "\n";
    }
    fragment += std::string("  ") + (gles3 ? "_glesFragData" : "gl_FragData[0]") + " = c;\n}\n#endif\n";

    // The version directive has to come before the rest of the GLSL, so it goes ahead of both
    // stages.
    return std::string(gles3 ? "\"!!GLES3#version 300 es\n" : "\"!!GLES\n") + vertex + fragment + "\"";
}

const UIKitShaderBase* FindBase(const std::string& name)
{
    for (const UIKitShaderBase& base : kUIKitBases)
        if (name == base.name)
            return &base;
    return nullptr;
}
} // namespace

std::string MakeUIKitShaderText(const std::string& name, int levels)
{
    const UIKitShaderBase* base = FindBase(name);
    // Only base names match; a "Hidden/" name yields an empty string, as does a level count
    // outside 0 to 4.
    if (base == nullptr || levels < 0 || levels > 4)
        return std::string();
    const std::string declared = levels == 0 ? name : "Hidden/" + name + " " + std::to_string(levels);
    std::string text = "Shader \"" + declared + "\" {\n";
    text += "\tProperties {\n\t\t_MainTex (\"" + std::string(base->textureName) + "\", 2D) = \"white\" {}\n\t}\n";
    text += "\tSubShader {\n\t\tTags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = "
            "\"Transparent\" }\n";
    text += "\t\tPass {\n\t\t\tCull Off Lighting Off ZWrite Off Fog { Mode Off }\n\t\t\t" + std::string(base->blend) +
            "\n";
    text += "\t\t\tProgram \"vp\" {\n";
    for (bool gles3 : {false, true})
    {
        text += std::string("\t\t\t\tSubProgram \"") + (gles3 ? "gles3 " : "gles ") + "\" {\n";
        text += "\t\t\t\t\tBind \"vertex\" Vertex\n\t\t\t\t\tBind \"color\" Color\n\t\t\t\t\tBind \"texcoord\" TexCoord0\n";
        text += "\t\t\t\t\t" + Program(*base, levels, gles3) + "\n\t\t\t\t}\n";
    }
    // The "vp" programs above already hold both stages, so the "fp" entries carry just the device
    // marker.
    text += "\t\t\t}\n\t\t\tProgram \"fp\" {\n\t\t\t\tSubProgram \"gles \" { \"!!GLES\" }\n"
            "\t\t\t\tSubProgram \"gles3 \" { \"!!GLES3\" }\n\t\t\t}\n\t\t}\n\t}\n\tFallback Off\n}\n";
    return text;
}

const std::vector<UIKitShaderText>& GetUIKitShaderTexts()
{
    static const std::vector<UIKitShaderText> texts = [] {
        std::vector<UIKitShaderText> made;
        for (const UIKitShaderBase& base : kUIKitBases)
            for (int levels = 0; levels <= 4; ++levels)
            {
                // Has to follow the same rule as the name declared inside the text, such as
                // "Hidden/Unlit/Text 2", because shaders are registered under this one.
                const std::string name =
                    levels == 0 ? std::string(base.name) : "Hidden/" + std::string(base.name) + " " + std::to_string(levels);
                made.push_back({name, MakeUIKitShaderText(base.name, levels)});
            }
        return made;
    }();
    return texts;
}
} // namespace databuilder
