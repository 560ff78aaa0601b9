/*
 * Assembles the source text of a whole shader out of string pieces, once, on first request.
 * LightingPass runs twice, for the LDR and then the HDR pass, and walks the 15 entries of Variants
 * in two GLSL dialects, which gives 60 sub-programs in all. For each one, SubProgram takes the
 * body that FragmentBody writes in the older dialect, rewrites it if needed, and wraps it with the
 * shared vertex stage and the names from Keywords. A uniform, the code reading it and the keyword
 * selecting it are emitted in separate places from the same Variant, so they have to change
 * together.
 */
#include "tools/databuilder/PrePassLightingShader.h"

#include <vector>

namespace databuilder
{
namespace
{
// The values index kLightKeywords in Keywords, so both lists must keep the same order.
enum LightKind
{
    kDirectional,
    kDirectionalCookie,
    kPoint,
    kPointCookie,
    kSpot,
};

enum ShadowKind
{
    kNoShadow,
    // The main directional light's shadows, collected into a texture of the camera's size.
    kScreen,
    // A spot light's depth map, read and compared by the program.
    kDepth,
    // A spot light's map compared by the sampler.
    kNative,
    // A point light's cube map of distances to the light (over its range, in four bytes).
    kCube,
};

struct Variant
{
    LightKind light;
    ShadowKind shadow;
    // Set in the table only beside kCube, kDepth and kNative, the shadows whose code has a
    // four-tap branch; kScreen reads a single texel either way.
    bool soft;
};

// The list is a function-local static, so the returned reference stays valid after the call.
const std::vector<Variant>& Variants()
{
    static const std::vector<Variant> variants = {
        {kDirectional, kNoShadow, false},     {kDirectional, kScreen, false}, {kDirectionalCookie, kNoShadow, false},
        {kDirectionalCookie, kScreen, false}, {kPoint, kNoShadow, false},     {kPoint, kCube, false},
        {kPoint, kCube, true},                {kPointCookie, kNoShadow, false}, {kPointCookie, kCube, false},
        {kPointCookie, kCube, true},          {kSpot, kNoShadow, false},      {kSpot, kDepth, false},
        {kSpot, kDepth, true},                {kSpot, kNative, false},        {kSpot, kNative, true},
    };
    return variants;
}

// Returns quoted names parted by spaces, ready for the Keywords block: a soft native spot gives
// "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT".
std::string Keywords(const Variant& variant)
{
    static const char* const kLightKeywords[] = {"DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SPOT"};
    std::string keywords = std::string("\"") + kLightKeywords[variant.light] + "\"";
    switch (variant.shadow)
    {
    case kScreen:
        keywords += " \"SHADOWS_SCREEN\"";
        break;
    case kDepth:
        keywords += " \"SHADOWS_DEPTH\"";
        break;
    case kNative:
        // Both names are needed: the second one alone tells this variant from the kDepth one.
        keywords += " \"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"";
        break;
    case kCube:
        keywords += " \"SHADOWS_CUBE\"";
        break;
    case kNoShadow:
        break;
    }
    if (variant.soft)
        keywords += " \"SHADOWS_SOFT\"";
    return keywords;
}

// Shared by both dialects because it declares no inputs or outputs; SubProgram puts those in front
// in the right spelling. The clip position goes on undivided, and the fragment stage divides by w
// per pixel. With _LightAsQuad at 0 the ray is the view-space point, at 1 it is the normal.
const char kVertexBody[] = R"(uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
)";

// The fragment stage of one variant, in the GLSL ES 1.00 spelling: texture2D, textureCube
// and shadow2DEXT become texture for GLSL ES 3.00.
std::string FragmentBody(const Variant& variant, bool hdr)
{
    // True for lights with a position and a falloff; the others use a fixed direction and start at
    // full strength.
    const bool local = variant.light == kPoint || variant.light == kPointCookie || variant.light == kSpot;
    std::string uniforms = R"(uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
)";
    if (local)
        uniforms += "uniform highp sampler2D _LightTextureB0;\n";
    // That leaves the two cookie kinds and the spot, which reads its cookie in every variant.
    if (variant.light != kDirectional && variant.light != kPoint)
        uniforms += std::string("uniform highp mat4 _LightMatrix0;\nuniform highp ") +
                    (variant.light == kPointCookie ? "samplerCube" : "sampler2D") + " _LightTexture0;\n";
    if (variant.shadow != kNoShadow)
    {
        // The sampler type must suit the lookup in ShadowTap: a comparing sampler for shadow2DEXT,
        // a cube for textureCube, a plain 2D one for the rest.
        const char* sampler = variant.shadow == kNative ? "sampler2DShadow"
                              : variant.shadow == kCube ? "samplerCube"
                                                        : "sampler2D";
        uniforms += std::string("uniform highp ") + sampler +
                    " _ShadowMapTexture;\nuniform highp vec4 _LightShadowData;\n"
                    "uniform highp vec4 ormel_ShadowFadeCenterAndType;\n";
    }
    if (variant.shadow == kDepth || variant.shadow == kNative)
        uniforms += "uniform highp mat4 _World2Shadow;\n";
    if (variant.shadow == kCube)
        uniforms += "uniform highp vec4 _LightPositionRange;\n";
    if (variant.soft)
        uniforms += "uniform highp vec4 _ShadowOffsets0;\nuniform highp vec4 _ShadowOffsets1;\n"
                    "uniform highp vec4 _ShadowOffsets2;\nuniform highp vec4 _ShadowOffsets3;\n";

    // The uniforms come first because GLSL wants a name declared before the helper functions use
    // it.
    std::string body = uniforms;
    if (variant.shadow == kCube)
        body += "// The distance over the range the caster wrote, in four bytes.\n"
                "highp float DecodeDistance(highp vec4 bytes) {\n"
                "\treturn dot(bytes, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));\n}\n";
    if (variant.shadow == kDepth || variant.shadow == kNative)
    {
        // Lit (1) or shadowed (the shadow strength's complement) at one point of the map.
        body += "highp float ShadowTap(highp vec3 coord) {\n";
        // The comparing sampler returns 0 for shadowed and 1 for lit, and mix maps that to the
        // strength's complement and 1. With _LightShadowData.x at 0.3, a blocked point yields 0.3
        // in both forms.
        body += variant.shadow == kNative
                    ? "\treturn mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, coord));\n"
                    : "\treturn texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;\n";
        body += "}\n";
    }
    if (variant.shadow == kCube)
        body += "highp float ShadowTap(highp vec3 towards, highp float mine) {\n"
                "\treturn DecodeDistance(textureCube(_ShadowMapTexture, towards)) < mine ? _LightShadowData.x : 1.0;\n"
                "}\n";

    // The ray is stretched until its z reaches the far plane, then scaled by the linear depth. A
    // ray (1, 0, 2) with the far plane at 100 becomes (50, 0, 100), and depth 0.25 puts the
    // surface at (12.5, 0, 25). The normal's z is negated to match this z-forward space, and its w
    // of 0 keeps the camera's translation out.
    body += R"(void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
)";
    if (local)
        body += R"(	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture2D(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
)";
    else
        body += "\thighp vec3 towards = -_LightDir.xyz;\n\thighp float atten = 1.0;\n";
    // The cookie multiplies the attenuation set above. Only the spot divides by w, as its matrix
    // projects; the cube lookup needs no normalising, since only the direction counts.
    switch (variant.light)
    {
    case kSpot:
        body += "\thighp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);\n"
                "\tatten *= texture2D(_LightTexture0, cookie.xy / cookie.w).a;\n";
        break;
    case kDirectionalCookie:
        body += "\t// The cookie repeats over the plane across the light, its size in world units.\n"
                "\tatten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;\n";
        break;
    case kPointCookie:
        body += "\t// The cube cookie by the direction from the light, in the light's own axes.\n"
                "\tatten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;\n";
        break;
    default:
        break;
    }
    if (variant.shadow != kNoShadow)
    {
        // The distance is the view depth when the centre's w is 0 and the distance from the centre
        // when it is 1. With z at 0.1 and w at -4 in _LightShadowData, fade is 0 up to 40, 0.5 at
        // 45 and 1 from 50 on.
        body += "\t// The shadow, fading out towards the shadow distance.\n"
                "\thighp float fromCentre = mix(local.z, distance(world, ormel_ShadowFadeCenterAndType.xyz), "
                "ormel_ShadowFadeCenterAndType.w);\n"
                "\thighp float fade = clamp(fromCentre * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);\n";
        switch (variant.shadow)
        {
        case kScreen:
            // The texture matches the camera's view, so the pixel's own uv serves without a light
            // matrix.
            body += "\thighp float shadow = texture2D(_ShadowMapTexture, uv).r;\n";
            break;
        case kDepth:
        case kNative:
            // A little nearer the light than the surface, so that a caster does not shadow itself.
            body += "\thighp vec4 coord = _World2Shadow * vec4(world, 1.0);\n"
                    "\thighp vec3 onMap = coord.xyz / coord.w - vec3(0.0, 0.0, 0.001);\n";
            body += variant.soft ? "\t// Four taps half a texel apart.\n"
                                   "\thighp float shadow = 0.25 * (ShadowTap(onMap + _ShadowOffsets0.xyz) + "
                                   "ShadowTap(onMap + _ShadowOffsets1.xyz) + ShadowTap(onMap + _ShadowOffsets2.xyz) + "
                                   "ShadowTap(onMap + _ShadowOffsets3.xyz));\n"
                                 : "\thighp float shadow = ShadowTap(onMap);\n";
            break;
        // The factor 0.97 makes the bias grow with distance: a surface 5 away with w at 0.1
        // compares 0.485 against its own stored 0.5 and stays lit.
        case kCube:
            // A little nearer than the surface, so that it does not shadow itself.
            body += "\thighp vec3 fromLight = world - _LightPositionRange.xyz;\n"
                    "\thighp float mine = length(fromLight) * _LightPositionRange.w * 0.97;\n";
            // The spread grows with the length of fromLight, so the taps keep the same angle apart
            // at any distance. The third component reuses x or y so that the direction shifts
            // along all three axes.
            body += variant.soft ? "\t// Four taps around the direction, about half a texel apart.\n"
                                   "\thighp float spread = length(fromLight) * 2.0;\n"
                                   "\thighp float shadow = 0.25 * ("
                                   "ShadowTap(fromLight + vec3(_ShadowOffsets0.xy, _ShadowOffsets0.x) * spread, mine) + "
                                   "ShadowTap(fromLight + vec3(_ShadowOffsets1.xy, _ShadowOffsets1.y) * spread, mine) + "
                                   "ShadowTap(fromLight + vec3(_ShadowOffsets2.xy, _ShadowOffsets2.y) * spread, mine) + "
                                   "ShadowTap(fromLight + vec3(_ShadowOffsets3.xy, _ShadowOffsets3.x) * spread, mine));\n"
                                 : "\thighp float shadow = ShadowTap(fromLight, mine);\n";
            break;
        case kNoShadow:
            break;
        }
        // Adding fade lifts the shadow towards fully lit: 0.3 with fade 0.5 gives 0.8, and fade 1
        // removes it.
        body += "\tatten *= clamp(shadow + fade, 0.0, 1.0);\n";
    }
    // Clamping the dot product keeps surfaces facing away at zero instead of taking light from the
    // sum.
    body += "\thighp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);\n";
    // In LDR, lights of 1 and 2 write 0.5 and 0.25, whose product 0.125 decodes to 3. The alphas,
    // 0 for adding and 1 for multiplying, leave the buffer's alpha unchanged. OUTPUT is a
    // placeholder that SubProgram replaces.
    body += hdr ? "\tOUTPUT = vec4(light, 0.0);\n"
                : "\t// Multiplied into the buffer: the product of the lights' terms encodes their sum.\n"
                  "\tOUTPUT = vec4(exp2(-light), 1.0);\n";
    return body + "}\n";
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not matched again. The searched text must not be empty, as that matches at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

std::string SubProgram(const Variant& variant, bool hdr, bool gles3)
{
    std::string fragment = FragmentBody(variant, hdr);
    std::string text;
    if (gles3)
    {
        // GLSL ES 3.00 has one overloaded texture function that picks its behaviour by sampler
        // type. The opening bracket limits the match to calls.
        for (const char* lookup : {"texture2D(", "textureCube(", "shadow2DEXT("})
            ReplaceAll(fragment, lookup, "texture(");
        ReplaceAll(fragment, "OUTPUT", "_glesFragData");
        text = "!!GLES3#version 300 es\n#ifdef VERTEX\nin vec4 _glesVertex;\nin vec3 _glesNormal;\n"
               "out highp vec4 xlv_SCREEN;\nout highp vec3 xlv_RAY;\n" +
               std::string(kVertexBody) +
               "#endif\n#ifdef FRAGMENT\nin highp vec4 xlv_SCREEN;\nin highp vec3 xlv_RAY;\n"
               "out mediump vec4 _glesFragData;\n" +
               fragment + "#endif\n";
    }
    else
    {
        ReplaceAll(fragment, "OUTPUT", "gl_FragData[0]");
        // The extension line has to stand before the varyings, because GLSL ES wants such
        // directives ahead of other code. Only the native variant needs it here; GLSL ES 3.00 has
        // shadow samplers built in.
        text = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec3 _glesNormal;\n"
               "varying highp vec4 xlv_SCREEN;\nvarying highp vec3 xlv_RAY;\n" +
               std::string(kVertexBody) + "#endif\n#ifdef FRAGMENT\n" +
               (variant.shadow == kNative ? "#extension GL_EXT_shadow_samplers : require\n" : "") +
               "varying highp vec4 xlv_SCREEN;\nvarying highp vec3 xlv_RAY;\n" + fragment + "#endif\n";
    }
    // The normal is bound for the quad's sake, whose corner rays arrive in it.
    return std::string("\t\t\t\tSubProgram \"") + (gles3 ? "gles3 " : "gles ") + "\" {\n\t\t\t\t\tKeywords { " +
           Keywords(variant) + " }\n\t\t\t\t\tBind \"vertex\" Vertex\n\t\t\t\t\tBind \"normal\" Normal\n\t\t\t\t\t\"" +
           text + "\"\n\t\t\t\t}\n";
}

// The flag picks the blend mode here and the output encoding in FragmentBody; the two only work as
// a pair.
std::string LightingPass(bool hdr)
{
    std::string pass = std::string("\t\tPass {\n\t\t\tZWrite Off Fog { Mode Off }\n\t\t\t") +
                       (hdr ? "Blend One One" : "Blend DstColor Zero") + "\n\t\t\tProgram \"vp\" {\n";
    for (const Variant& variant : Variants())
        for (bool gles3 : {false, true})
            pass += SubProgram(variant, hdr, gles3);
    // The fragment programs stay empty because each vertex entry already carries both stages,
    // split by the VERTEX and FRAGMENT conditions.
    return pass + "\t\t\t}\n\t\t\tProgram \"fp\" {\n\t\t\t\tSubProgram \"gles \" { \"!!GLES\" }\n"
                  "\t\t\t\tSubProgram \"gles3 \" { \"!!GLES3\" }\n\t\t\t}\n\t\t}\n";
}
} // namespace

const std::string& PrePassLightingShaderText()
{
    // The order of the two calls fixes the pass numbers: LDR is pass 0 and HDR pass 1.
    static const std::string text = "Shader \"Hidden/Internal-PrePassLighting\" {\n\tSubShader {\n" +
                                    LightingPass(false) + LightingPass(true) + "\t}\n\tFallback Off\n}\n";
    return text;
}
} // namespace databuilder
