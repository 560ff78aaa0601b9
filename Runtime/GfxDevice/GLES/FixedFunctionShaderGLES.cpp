// The GLSL texts of the generated fixed-function programs: a vertex shader for transforms,
// lighting, texture-coordinate generation and fog, and a fragment shader for the texture
// combiners, fog and the alpha test. The built-in names are those of the engine's
// parameter tables, so that the uniforms resolve to the values the device keeps.

#include <cstdio>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FixedFunctionCombiners.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
std::string Number(int value)
{
    return std::to_string(value);
}

// The texture matrix of a unit: the built-in per-object matrices 6 to 13.
const char* TextureMatrixName(int unit)
{
    return GetBuiltinInstanceMatrixName(kShaderInstanceMatTexture0 + unit);
}

const char* MatrixName(int index)
{
    return GetBuiltinInstanceMatrixName(index);
}

bool IsCubeUnit(const FixedFunctionState& state, int unit)
{
    // Unit 2 is tested by bit 2: cubeUnits 0x05 marks units 0 and 2.
    return (state.cubeUnits >> unit) & 1;
}

bool HasTextureTransform(const FixedFunctionState& state, int unit)
{
    // Two bits per unit: unit 3 has its transform bit at 6 and its projection bit at 7.
    return (state.textureTransforms >> (2 * unit)) & 1;
}

bool IsProjected(const FixedFunctionState& state, int unit)
{
    return (state.textureTransforms >> (2 * unit + 1)) & 1;
}

// Cube units read their texture matrix whatever their transform bit says, so it is declared
// for them too.
bool NeedsTextureMatrix(const FixedFunctionState& state, int unit)
{
    return HasTextureTransform(state, unit) || IsCubeUnit(state, unit);
}

// Keeps the loops over units within the key's arrays, which have 8 entries.
int UnitCount(const FixedFunctionState& state)
{
    return state.unitCount < kFixedFunctionMaxUnits ? state.unitCount : kFixedFunctionMaxUnits;
}

int LightType(const FixedFunctionState& state, int light)
{
    // With lightTypes 0x021, light 0 gives 1 (directional), light 1 gives 2 (point) and light 2
    // gives 0 (spot).
    return (int)((state.lightTypes >> (4 * light)) & 0xF);
}

// The diffuse argument is GLSL text pasted into computeLighting, either a material member or the
// name vertexColor. The generated light functions therefore all take a parameter called exactly
// vertexColor, or the pasted name would not resolve there.
void WriteLightingDeclarations(std::string& t, const FixedFunctionState& state, const char* diffuse)
{
    t += "struct LightModelParameters {\n";
    t += "    vec4 ambient;\n";
    t += "};\n";
    t += "struct MaterialParameters {\n";
    t += "    vec4 emission;\n";
    t += "    vec4 ambient;\n";
    t += "    vec4 diffuse;\n";
    t += "    vec4 specular;\n";
    t += "    float shininess;\n";
    t += "};\n";
    t += "uniform LightModelParameters _glesLightModel;\n";
    t += "uniform MaterialParameters _glesFrontMaterial;\n";
    // Without lights main reads only the emission and ambient terms, so the light uniforms, the
    // normal matrix and the light functions are left out. The main function applies the same test
    // before it uses them.
    if (state.lightCount == 0)
        return;

    t += "struct LightSourceParameters {\n";
    t += "    vec4 diffuse;\n";
    t += "    vec4 position;\n";
    t += "    vec3 spotDirection;\n";
    t += "    vec4 atten;\n";
    t += "};\n";
    t += "uniform vec4 ";
    t += GetBuiltinVectorName(kShaderVecLightModelAmbient);
    t += ";\n";
    // All four light slots are declared whatever the light count. Adding the light's number to the
    // first light's index relies on each group of built-in vectors being consecutive.
    for (int light = 0; light < 4; ++light)
    {
        for (int base : {kShaderVecLightColor0, kShaderVecLightPosition0, kShaderVecSpotDirection0,
                         kShaderVecLightAtten0})
        {
            t += "uniform vec4 ";
            t += GetBuiltinVectorName(base + light);
            t += ";\n";
        }
    }
    t += "uniform mat3 _glesNormalMatrix;\n";

    // A homogeneous difference that serves positions and directions alike. From (1, 2, 3, 1) to
    // (4, 2, 3, 1) it gives (3, 0, 0); when to.w is 0 the from position drops out and to.xyz
    // scaled by from.w remains.
    t += "\nvec3 direction(vec4 from, vec4 to)\n";
    t += "{\n";
    t += "    return (to.xyz * from.w - from.xyz * to.w);\n";
    t += "}\n";
    t += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n";
    t += "{\n";
    t += "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    t += "    vec3 color = NdotL * ";
    t += diffuse;
    t += ".rgb * light.diffuse.rgb;\n";
    // The highlight takes (0, 0, 1) as the direction to the viewer for every vertex, so it needs
    // no eye position and works with directional lights alone. The NdotL test keeps highlights off
    // surfaces that face away from the light.
    if (state.flags & kFFSpecularOn)
    {
        t += "    if (NdotL > 0.0)\n";
        t += "    {\n";
        t += "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n";
        t += "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n";
        t += "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
             "light.diffuse.rgb;\n";
        t += "    }\n";
    }
    t += "    return color;\n";
    t += "}\n";
    t += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n";
    t += "{\n";
    // The position is used as the direction to the light without normalising, so it has to arrive
    // with unit length.
    t += "    vec3 dirToLight = light.position.xyz;\n";
    t += "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    t += "}\n";
    // Shared by point and spot lights. The squared distance is taken before the vector is
    // normalised, as both the attenuation and the normalisation need it. With atten.z 0.25 and a
    // distance of 2, distSqr is 4 and att is 1 / (1 + 1) = 0.5.
    const char* const kAttenuatedHead = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                        "    float distSqr = dot(dirToLight, dirToLight);\n"
                                        "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                        "    dirToLight *= inversesqrt(distSqr);\n";
    t += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    t += "{\n";
    t += kAttenuatedHead;
    t += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    t += "}\n";
    t += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    t += "{\n";
    t += kAttenuatedHead;
    // The spot direction is compared with the vector towards the light, so it has to point against
    // the beam. atten.x is the cosine at which the light reaches zero and atten.y the slope from
    // there: with 0.5 and 2.5, a rho of 0.7 gives 0.5, and 0.9 or more gives full strength.
    t += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n";
    t += "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n";
    t += "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n";
    t += "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    t += "}\n";
}

// The order of the cases matters: a cube unit has a vec3 varying and must be caught before the
// two-dimensional cases. Eye-linear generation has no case of its own, because its texture matrix
// already includes the world-view transform.
void WriteTexCoordStatements(std::string& t, const FixedFunctionState& state, int unit)
{
    const std::string n = Number(unit);
    const char* matrix = TextureMatrixName(unit);
    const int texGen = state.texGen[unit];
    if (IsCubeUnit(state, unit))
    {
        t += "    v_texCoord" + n + " = vec3(" + matrix + " * _glesMultiTexCoord" + n + ");\n";
        // For reflection the coordinate attribute carries the normal, which the line above has
        // just transformed, and the varying is overwritten with the reflected vector. The eye
        // vector is not normalised, since a cube look-up depends on direction alone. The braces
        // let several units each declare their own n.
        if (texGen == kTexGenCubeReflect)
        {
            t += "{\n";
            t += "    vec3 n = v_texCoord" + n + ".xyz;\n";
            t += "    v_texCoord" + n + " = reflect(eyePosition.xyz * eyePosition.w, n);\n";
            t += "}\n";
        }
    }
    else if (texGen == kTexGenSphereMap)
    {
        // The reflected vector is mapped onto the sphere-map disc. For a vertex straight ahead,
        // (0, 0, -1), with normal (0, 0, 1), the reflection is (0, 0, 1), refl becomes (0, 0, 2),
        // m is 0.25 and the result is the centre, (0.5, 0.5).
        t += "{\n";
        t += std::string("    vec3 n = vec3(") + MatrixName(kShaderInstanceMatInvTransMV) + " * _glesMultiTexCoord" + n +
             ");\n";
        t += "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);\n";
        t += "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n";
        t += "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n";
        t += "    v_texCoord" + n + " = vec2(" + matrix + " * vec4(texCoord, 0,0));\n";
        t += "}\n";
    }
    else if (texGen == kTexGenObject)
    {
        // All four components are passed on under another name; the fragment shader divides by w
        // for each pixel.
        t += "    v_texGenObjCoord" + n + " = (" + matrix + " * _glesMultiTexCoord" + n + ").xyzw;\n";
    }
    else if (HasTextureTransform(state, unit))
    {
        t += "    vec4 tmpTexCoord" + n + " = (" + matrix + " * _glesMultiTexCoord" + n + ").xyzw;\n";
        // Here the division happens per vertex and the quotient is interpolated: (2, 4, 0, 2)
        // becomes (1, 2). The projection bit has no effect unless the transform bit is set as
        // well.
        if (IsProjected(state, unit))
            t += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy / tmpTexCoord" + n + ".w;\n";
        else
            t += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy;\n";
    }
    else
    {
        t += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy;\n";
    }
}

void WriteFogStatements(std::string& t, int fogMode)
{
    // The factor is 1 for no fog and 0 for full fog. Its alpha is forced to 1, so the
    // premultiplied fog colour gets alpha 0 and the fragment's alpha passes through the blend
    // unchanged.
    const char* const kExpFog = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    const char* const kPremultiply = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (fogMode == 3)
    {
        // The factor x is the density times 1 / sqrt(ln 2), so after squaring, exp2 yields e to
        // the power of -(density * z) squared.
        t += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n";
        t += "    _patchFog = _patchFog * _patchFog;\n";
        t += kExpFog;
        t += kPremultiply;
    }
    else if (fogMode == 2)
    {
        // The factor y is the density divided by ln 2, which turns exp2 into e to the power of
        // -(density * z).
        t += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
        t += kExpFog;
        t += kPremultiply;
    }
    else if (fogMode == 1)
    {
        // For a range from 10 to 30 the scale is -0.05 and the offset 1.5: depth 10 gives 1, depth
        // 20 gives 0.5 and depth 30 gives 0.
        t += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n";
        t += kPremultiply;
    }
}
} // namespace

// Writes the declarations first and main after them, as GLSL needs names declared before use. A
// condition that guards a declaration must also cover each place main uses the name, or the shader
// does not compile.
std::string BuildVertexShaderSourceGLES(const FixedFunctionState& state, int version)
{
    const bool es3 = version >= 300;
    const char* A = es3 ? "in " : "attribute ";
    const char* V = es3 ? "out " : "varying ";
    // With uniform buffers only the matrices move into blocks, whose header already says uniform,
    // so their members are written without it. The remaining uniforms spell the qualifier out and
    // stay outside.
    const bool blocks = es3 && gGraphicsCaps.useUniformBuffers;
    const char* U = blocks ? " " : "uniform ";
    const int units = UnitCount(state);
    const bool lighting = (state.flags & kFFLightingOn) != 0;

    bool anySphereMap = false, anyReflection = false;
    for (int unit = 0; unit < units; ++unit)
    {
        anySphereMap = anySphereMap || state.texGen[unit] == kTexGenSphereMap;
        anyReflection = anyReflection || state.texGen[unit] == kTexGenCubeReflect;
    }
    // The eye position is worked out only where something reads it: point and spot lights, sphere
    // maps and cube reflection. The same value decides whether the model-view matrix is declared.
    const bool eyePosition = (lighting && state.lightCount > 0 && !(state.flags & kFFAllLightsDirectional)) ||
                             anySphereMap || anyReflection;
    const bool inverseTranspose = anySphereMap;

    std::string t;
    t.reserve(4096);
    // The version directive has to be the first line of the text. Below 300 none is written, which
    // GL takes as GLSL ES 1.00, the language of attribute and varying.
    if (es3)
        t += "#version " + Number(version) + " es\n";
    if (blocks)
        t += "uniform _ffTransform {\n";
    auto matrixUniform = [&](int index) {
        t += "    ";
        t += U;
        t += "highp mat4 ";
        t += MatrixName(index);
        t += ";\n";
    };
    matrixUniform(kShaderInstanceMatMVP);
    if (eyePosition)
        matrixUniform(kShaderInstanceMatMV);
    if (inverseTranspose)
        matrixUniform(kShaderInstanceMatInvTransMV);
    if (blocks)
        t += "};\n";

    t += A;
    t += "highp vec4 _glesVertex;\n";
    t += A;
    t += "mediump vec3 _glesNormal;\n";
    // Whichever source is declared here, main copies it into the local vertexColor, so the code
    // after that does not depend on the flag.
    if (state.flags & kFFNoVertexColors)
    {
        t += "uniform lowp vec4 _glesFFColor;\n";
    }
    else
    {
        t += A;
        t += "lowp vec4 _glesColor;\n";
    }
    t += V;
    t += "lowp vec4 v_color;\n";
    if (state.fogMode > 0)
    {
        t += "uniform highp vec4 _glesFogParams;\n";
        t += "uniform lowp vec4 _glesFogColor;\n";
        t += V;
        t += "lowp vec4 _glesFogColorPreMul;\n";
        t += V;
        t += "lowp vec4 _glesFogVar;\n";
    }

    bool anyMatrix = false;
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string n = Number(unit);
        t += A;
        t += HasTextureTransform(state, unit) ? "highp" : "mediump";
        t += " vec4 _glesMultiTexCoord" + n + ";\n";
        t += V;
        // The fragment shader declares these varyings by the same tests in the same order. Names
        // and types must agree between the stages, or the program does not link.
        if (IsCubeUnit(state, unit))
            t += "highp vec3 v_texCoord";
        else if (state.texGen[unit] == kTexGenObject)
            t += "highp vec4 v_texGenObjCoord";
        else
            t += "mediump vec2 v_texCoord";
        t += n + ";\n";
        anyMatrix = anyMatrix || NeedsTextureMatrix(state, unit);
    }
    // GLSL does not allow a block without members, so the block is opened only when at least one
    // unit has a matrix to put in it.
    if (anyMatrix)
    {
        if (blocks)
            t += "uniform _ffUVTransform {\n";
        for (int unit = 0; unit < units; ++unit)
        {
            if (!NeedsTextureMatrix(state, unit))
                continue;
            t += U;
            t += "highp mat4 ";
            t += TextureMatrixName(unit);
            t += ";\n";
        }
        if (blocks)
            t += "};\n";
    }

    // The same expression supplies the diffuse colour in the light functions and the alpha of the
    // lit result.
    const char* diffuse = (state.flags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    if (lighting)
        WriteLightingDeclarations(t, state, diffuse);

    t += "\nvoid main()\n";
    t += "{\n";
    t += "    gl_Position = ";
    t += MatrixName(kShaderInstanceMatMVP);
    t += " * _glesVertex;\n";
    // When points are drawn, their size is undefined unless the vertex shader writes it.
    if (state.flags & kFFDrawingPoints)
        t += "    gl_PointSize = 1.0;\n";
    if (state.flags & kFFNoVertexColors)
        t += "    vec4 vertexColor = _glesFFColor;\n";
    else
        t += "    vec4 vertexColor = _glesColor;\n";
    if (eyePosition)
    {
        t += "    highp vec4 eyePosition  = ";
        t += MatrixName(kShaderInstanceMatMV);
        t += " * _glesVertex;\n";
    }
    for (int unit = 0; unit < units; ++unit)
        WriteTexCoordStatements(t, state, unit);
    // The fog reads gl_Position.z and so has to follow the position statement at the top of main.
    WriteFogStatements(t, state.fogMode);

    if (lighting)
    {
        t += "    vec3 color        = ";
        t += (state.flags & kFFColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
        t += ".rgb + ";
        t += (state.flags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
        t += ".rgb * _glesLightModel.ambient.rgb;\n";
        if (state.lightCount > 0)
        {
            t += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            // Only four sets of light uniforms are declared, so with 6 lights just lights 0 to 3
            // are evaluated.
            const int evaluated = state.lightCount < 4 ? state.lightCount : 4;
            for (int light = 0; light < evaluated; ++light)
            {
                const std::string k = Number(light);
                t += "    LightSourceParameters light" + k + ";\n";
                t += "    light" + k + ".diffuse = " + GetBuiltinVectorName(kShaderVecLightColor0 + light) + ";\n";
                t += "    light" + k + ".position = " + GetBuiltinVectorName(kShaderVecLightPosition0 + light) + ";\n";
                t += "    light" + k + ".spotDirection = " + GetBuiltinVectorName(kShaderVecSpotDirection0 + light) +
                     ".xyz;\n";
                t += "    light" + k + ".atten = " + GetBuiltinVectorName(kShaderVecLightAtten0 + light) + ";\n";
                const int type = LightType(state, light);
                // The point and spot calls name eyePosition, which exists only if the key's
                // all-directional flag is clear. The flag and the light types must therefore
                // agree.
                if (type == kLightDirectional)
                    t += "    color += computeDirLight(light" + k + ", eyeNormal, vertexColor);\n";
                else if (type == kLightSpot)
                    t += "    color += computeSpotLight(light" + k + ", eyePosition, eyeNormal, vertexColor);\n";
                else
                    t += "    color += computePointLight(light" + k + ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        // Alpha comes from the diffuse source alone; lights, ambient and emission add only to the
        // colour.
        t += "    float alpha = ";
        t += diffuse;
        t += ".a;\n";
        t += "    v_color = vec4(color, alpha);\n";
    }
    else
    {
        t += "    v_color = vertexColor;\n";
    }
    t += "}\n";
    return t;
}

std::string BuildFragmentShaderSourceGLES(const FixedFunctionState& state, int version)
{
    const bool es3 = version >= 300;
    const char* I = es3 ? "in " : "varying ";
    const char* O = es3 ? "_glesFragColor" : "gl_FragColor";
    const int units = UnitCount(state);
    // The values 0 and 8 write neither the reference uniform nor a discard, so every fragment
    // passes.
    const bool alphaTest = state.alphaTest != 0 && state.alphaTest != 8;

    std::string t;
    t.reserve(2048);
    if (es3)
        t += "#version " + Number(version) + " es\n";
    t += I;
    t += "lowp vec4 v_color;\n";
    if (alphaTest)
        t += "uniform lowp float _glesAlphaTestReference;\n";
    if (state.fogMode > 0)
    {
        t += I;
        t += "lowp vec4 _glesFogColorPreMul;\n";
        t += I;
        t += "lowp vec4 _glesFogVar;\n";
    }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string n = Number(unit);
        if (IsCubeUnit(state, unit))
        {
            t += I;
            t += "highp vec3 v_texCoord" + n + ";\n";
            t += "uniform samplerCube u_sampler" + n + ";\n";
        }
        else
        {
            t += I;
            t += state.texGen[unit] == kTexGenObject ? "highp vec4 v_texGenObjCoord" : "mediump vec2 v_texCoord";
            t += n + ";\n";
            t += "uniform sampler2D u_sampler" + n + ";\n";
        }
        // Declared for every unit, whether or not its combiners read the constant colour.
        t += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    if (es3)
        t += "out lowp vec4 _glesFragColor;\n";

    t += "\nvoid main()\n";
    t += "{\n";
    // Starting from the vertex colour makes it the result when no texture unit is active.
    t += "    lowp vec4 color = v_color;\n";
    // Object-linear units arrive as four components. The divided coordinate gets the name the
    // other units have as a varying, so the look-ups below are written alike for all units. This
    // has to come before the combiner blocks.
    for (int unit = 0; unit < units; ++unit)
    {
        if (IsCubeUnit(state, unit) || state.texGen[unit] != kTexGenObject)
            continue;
        const std::string n = Number(unit);
        t += "\thighp vec2 v_texCoord" + n + " = v_texGenObjCoord" + n + ".xy / v_texGenObjCoord" + n + ".w;\n";
    }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string n = Number(unit);
        t += "    {\n        /* Combiner " + n + " */\n";
        // The local can share its name with the texture function because GLSL opens a variable's
        // scope only after its initialiser. From the next statement on, the name means the sampled
        // colour, and the block's braces end that before the next unit samples.
        t += "        lowp vec4 texture = ";
        // GLSL ES 3 picks the look-up by the sampler's type; the older language has one function
        // for each kind.
        t += es3 ? "texture" : IsCubeUnit(state, unit) ? "textureCube" : "texture2D";
        t += "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        t += "        lowp vec4 prev = ";
        // The first unit continues from the vertex colour, each later one from the result so far.
        // The copy is taken before the unit's combiners are written.
        t += unit == 0 ? "v_color" : "color";
        t += ";\n";
        // Equal words allow one statement for all four components; otherwise colour and alpha are
        // written separately, colour first.
        if (state.colorCombiners[unit] == state.alphaCombiners[unit])
        {
            WriteCombinerGLES(t, unit, state.colorCombiners[unit], kCombinerWhole);
        }
        else
        {
            WriteCombinerGLES(t, unit, state.colorCombiners[unit], kCombinerColor);
            WriteCombinerGLES(t, unit, state.alphaCombiners[unit], kCombinerAlpha);
        }
        t += "    }\n";
    }
    t += "    ";
    t += O;
    // The fog colour already carries its (1 - factor) weight from the vertex stage. With factor
    // 0.25, colour 0.8 and fog 0.4 the result is 0.8 * 0.25 + 0.4 * 0.75 = 0.5.
    t += state.fogMode > 0 ? " = color * _glesFogVar + _glesFogColorPreMul;\n" : " = color;\n";
    if (alphaTest)
    {
        // The condition under which the test fails.
        static const char* const kFailing[8] = {nullptr, nullptr, ">=", "!=", ">", "<=", "==", "<"};
        // Functions 2 to 7 put a condition in front of the discard: 5, greater, writes color.a <=
        // reference. Function 1, never, has no condition, so the discard stands alone and drops
        // every fragment.
        if (state.alphaTest != 1 && state.alphaTest < 8)
        {
            t += "    if (color.a ";
            t += kFailing[state.alphaTest];
            t += "_glesAlphaTestReference)\n";
        }
        t += "        discard;\n";
    }
    t += "}\n";
    return t;
}

void WriteCombinerSourceGLES(std::string& text, int unit, int part, int modifier, int source)
{
    // Appends to the text through the shared combiner writer, with the dialect fixed to GLSL.
    WriteCombinerOperand(text, kCombinerDialectGLSL, unit, part, modifier, source);
}

void WriteCombinerGLES(std::string& text, int unit, uint32_t combiner, int part)
{
    WriteCombinerStatement(text, kCombinerDialectGLSL, unit, combiner, part);
}
