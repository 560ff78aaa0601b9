#include "tools/databuilder/LitScene.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"

namespace databuilder
{
namespace
{
// Both OpenGL ES dialects of one program: the second stage's inputs, the texture look-up and
// the output differ. The vertex stage hands xlv_COLOR on, and xlv_SCREEN (its clip position) too.
std::string Program(const std::string& vertexBody, const std::string& fragmentBody,
                    const std::string& fragmentUniforms = "")
{
    auto dialect = [&](bool gles3) {
        const std::string attribute = gles3 ? "in" : "attribute";
        const std::string toFragment = gles3 ? "out" : "varying";
        const std::string fromVertex = gles3 ? "in" : "varying";
        std::string fragment = fragmentBody;
        for (size_t at = 0; gles3 && (at = fragment.find("texture2D(", at)) != std::string::npos;)
            fragment.replace(at, 10, "texture(");
        std::string text = gles3 ? "!!GLES3#version 300 es\n" : "!!GLES\n";
        text += "#ifdef VERTEX\n" + attribute + " vec4 _glesVertex;\n" + attribute + " vec3 _glesNormal;\n" +
                toFragment + " lowp vec4 xlv_COLOR;\n" + toFragment + " highp vec4 xlv_SCREEN;\n" + vertexBody +
                "#endif\n";
        text += "#ifdef FRAGMENT\n" + fromVertex + " lowp vec4 xlv_COLOR;\n" + fromVertex +
                " highp vec4 xlv_SCREEN;\n" + fragmentUniforms +
                (gles3 ? "out mediump vec4 _glesFragData;\nvoid main() { _glesFragData = " + fragment + "; }\n"
                       : "void main() { gl_FragData[0] = " + fragment + "; }\n") +
                "#endif\n";
        return std::string("SubProgram \"") + (gles3 ? "gles3 " : "gles ") +
               "\" { Bind \"vertex\" Vertex Bind \"normal\" Normal \"" + text + "\" }\n";
    };
    return "Program \"vp\" {\n" + dialect(false) + dialect(true) +
           "}\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } SubProgram \"gles3 \" { \"!!GLES3\" } }\n";
}

const char kCommonUniforms[] = R"(uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 _Color;
)";

// The main light on the surface's world normal, and the harmonics' constant term.
const char kBaseVertex[] = R"(uniform mediump vec4 ormel_SHAr;
uniform mediump vec4 ormel_SHAg;
uniform mediump vec4 ormel_SHAb;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    float facing = max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
    vec3 ambient = vec3(ormel_SHAr.w, ormel_SHAg.w, ormel_SHAb.w);
    xlv_COLOR = vec4(_Color.rgb * (_LightColor0.rgb * facing + ambient), 1.0);
}
)";

// A directional light (w 0) by its direction; a local one (w 1) from its position, fading with
// the squared distance.
const char kAddVertex[] = R"(void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 position = (_Object2World * _glesVertex).xyz;
    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    vec3 towards = _WorldSpaceLightPos0.xyz - position * _WorldSpaceLightPos0.w;
    float fade = 1.0 / (1.0 + dot(towards, towards) * _WorldSpaceLightPos0.w);
    float facing = max(0.0, dot(normal, normalize(towards)));
    xlv_COLOR = vec4(_Color.rgb * _LightColor0.rgb * facing * fade, 1.0);
}
)";
// The pre-pass base pass: the view-space normal (z towards the viewer), for the lighting to read.
const char kPrePassBaseVertex[] = R"(uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    vec3 normal = normalize((glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    xlv_COLOR = vec4(normal * 0.5 + 0.5, 0.0);
}
)";

// The pre-pass final pass: the lights summed in the (LDR) light buffer where this pixel lies, and
// the harmonics' constant term as ambient. The buffer holds twice each light's colour; the
// forward passes above take it once, so the sum is halved.
const char kPrePassFinalVertex[] = R"(uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
uniform mediump vec4 ormel_SHAr;
uniform mediump vec4 ormel_SHAg;
uniform mediump vec4 ormel_SHAb;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    xlv_COLOR = vec4(ormel_SHAr.w, ormel_SHAg.w, ormel_SHAb.w, 1.0);
}
)";
const char kPrePassFinalUniforms[] = "uniform sampler2D _LightBuffer;\nuniform lowp vec4 _Color;\n";
const char kPrePassFinalColour[] =
    "vec4(_Color.rgb * (-0.5 * log2(texture2D(_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).rgb) + "
    "xlv_COLOR.rgb), 1.0)";

// The shadow caster: depth only for spot and directional maps; for a point light's cube map
// ("SHADOWS_CUBE") the distance to the light over its range, in four bytes of the colour.
std::string ShadowCasterPass()
{
    auto dialect = [](bool gles3, bool cube) {
        const std::string attribute = gles3 ? "in" : "attribute";
        const std::string toFragment = gles3 ? "out" : "varying";
        const std::string fromVertex = gles3 ? "in" : "varying";
        const std::string output = gles3 ? "_glesFragData" : "gl_FragData[0]";
        std::string text = gles3 ? "!!GLES3#version 300 es\n" : "!!GLES\n";
        text += "#ifdef VERTEX\n" + attribute + " vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n";
        if (cube)
            text += "uniform highp mat4 _Object2World;\nuniform highp vec4 _LightPositionRange;\n" + toFragment +
                    " highp vec3 xlv_FROMLIGHT;\n";
        text += "void main() {\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n";
        if (cube)
            text += "  xlv_FROMLIGHT = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;\n";
        text += "}\n#endif\n#ifdef FRAGMENT\n";
        if (gles3)
            text += "out mediump vec4 _glesFragData;\n";
        if (cube)
            text += fromVertex + " highp vec3 xlv_FROMLIGHT;\nuniform highp vec4 _LightPositionRange;\n"
                                 "void main() {\n"
                                 "  highp float distance = min(length(xlv_FROMLIGHT) * _LightPositionRange.w, 0.999);\n"
                                 "  highp vec4 bytes = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);\n"
                                 "  " + output + " = bytes - bytes.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);\n"
                                 "}\n";
        else
            text += "void main() { " + output + " = vec4(1.0); }\n";
        text += "#endif\n";
        return std::string("SubProgram \"") + (gles3 ? "gles3 " : "gles ") + "\" { " +
               (cube ? "Keywords { \"SHADOWS_CUBE\" } " : "") + "Bind \"vertex\" Vertex \"" + text + "\" }\n";
    };
    return "Pass { Tags { \"LightMode\" = \"ShadowCaster\" }\nProgram \"vp\" {\n" + dialect(false, false) +
           dialect(true, false) + dialect(false, true) + dialect(true, true) +
           "}\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } SubProgram \"gles3 \" { \"!!GLES3\" } }\n}\n";
}
} // namespace

std::string LitShaderText(bool withPrePass, bool castsShadows)
{
    std::string prePass;
    if (withPrePass)
        prePass = "Pass { Tags { \"LightMode\" = \"PrePassBase\" }\n" + Program(kPrePassBaseVertex, "xlv_COLOR") +
                  "}\n"
                  "Pass { Tags { \"LightMode\" = \"PrePassFinal\" } ZWrite Off\n" +
                  Program(kPrePassFinalVertex, kPrePassFinalColour, kPrePassFinalUniforms) + "}\n";
    const char* name = castsShadows ? "Demo/LitPrePassShadowed" : withPrePass ? "Demo/LitPrePass" : "Demo/Lit";
    if (castsShadows)
        prePass += ShadowCasterPass();
    return std::string("Shader \"") + name +
           "\" {\n"
           "Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
           "SubShader {\n"
           "Pass { Tags { \"LightMode\" = \"ForwardBase\" }\n" +
           Program(kCommonUniforms + std::string(kBaseVertex), "xlv_COLOR") +
           "}\n"
           "Pass { Tags { \"LightMode\" = \"ForwardAdd\" } Blend One One ZWrite Off\n" +
           Program(kCommonUniforms + std::string(kAddVertex), "xlv_COLOR") + "}\n" + prePass +
           "}\n"
           "SubShader {\n"
           "Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting On Material { Diffuse [_Color] Ambient [_Color] } }\n"
           "}\n"
           "Fallback Off\n"
           "}\n";
}

Mesh* MakeLitCubeMesh()
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
    mesh->ResizeVertices(24, channels);
    std::vector<uint16_t> indices;
    for (int face = 0; face < 6; ++face)
    {
        // The face's normal along one axis, and two axes across it. In the engine's
        // left-handed space the corners turn clockwise seen from outside, the way its cameras
        // see front faces, and the triangles take them in that order.
        const int axis = face / 2;
        const float sign = face % 2 == 0 ? 1.0f : -1.0f;
        float normal[4] = {0, 0, 0, 0};
        normal[axis] = sign;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (int c = 0; c < 4; ++c)
        {
            float position[4] = {0, 0, 0, 0};
            position[axis] = 0.5f * sign;
            position[u] = corners[c][0] * sign;
            position[v] = corners[c][1];
            const uint32_t vertex = (uint32_t)(face * 4 + c);
            SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, vertex, position);
            SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelNormal, vertex, normal);
        }
        const uint16_t first = (uint16_t)(face * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back((uint16_t)(first + i));
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(indices.data());
    mesh->GetIndexBuffer().assign(bytes, bytes + indices.size() * sizeof(uint16_t));
    SubMesh all;
    all.firstByte = 0;
    all.indexCount = (uint32_t)indices.size();
    all.topology = kPrimitiveTriangles;
    all.firstVertex = 0;
    all.vertexCount = 24;
    mesh->GetSubMeshes().assign(1, all);
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    mesh->SetChannelsDirty(channels, true);
    return mesh;
}
} // namespace databuilder
