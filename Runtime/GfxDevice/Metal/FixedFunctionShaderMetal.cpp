/*
 * Generates Metal shader source text that reproduces fixed-function vertex lighting, texture
 * coordinate generation, combiners, fog and alpha test for a given FixedFunctionState. The vertex
 * and fragment builders append to a caller's string, and both consult the same predicates for used
 * units, cube units and fog, so the vertex output fields and the fragment stage inputs agree. The
 * uniform structs are printed from two static member tables, and the parameter lists are filled
 * from those same tables, which ties the byte offsets to the declared order. The key is only read,
 * so equal keys give equal text.
 */
#include "Runtime/GfxDevice/Metal/FixedFunctionShaderMetal.h"

#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FixedFunctionCombiners.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"

namespace
{
// A member of a uniform struct: its type and name in the struct, and the built-in value it
// holds (an instance matrix or a vector of the built-in tables).
struct UniformMember
{
    const char* type;
    std::string name;
    // Selects which built-in table the index below refers to, and also the size the member takes
    // in the buffer: 64 bytes for a matrix, 16 for a vector.
    bool matrix;
    int builtin;
};

// The order of this list is the layout of the vertex uniform buffer. WriteUniformStruct and
// FillParams both walk it, so a member added or moved here changes the shader struct and the
// offsets together.
std::vector<UniformMember> MakeVertexMembers()
{
    std::vector<UniformMember> members = {
        {"float4x4", "mvp", true, kShaderInstanceMatMVP},
        {"float4x4", "mv", true, kShaderInstanceMatMV},
        {"float4x4", "mv_invt", true, kShaderInstanceMatInvTransMV},
        {"float4x4", "normalMatrix", true, kShaderInstanceMatNormalMatrix},
    };
    // Adding the unit to the first enumerator relies on the texture matrices having consecutive
    // values. Every possible unit gets a matrix whatever the key says, so one layout serves all
    // generated vertex shaders.
    for (int unit = 0; unit < kFixedFunctionMaxUnits; ++unit)
        members.push_back({"float4x4", "matrix_texture" + std::to_string(unit), true, kShaderInstanceMatTexture0 + unit});
    const UniformMember vectors[] = {
        {"float4", "fogColor", false, kShaderVecFFFogColor},
        {"float4", "fogParams", false, kShaderVecFFFogParams},
        {"float4", "lightmodel_ambient", false, kShaderVecLightModelAmbient},
        {"float4", "ff_color", false, kShaderVecFFColor},
        {"float4", "mat_ambient", false, kShaderVecFFMatAmbient},
        {"float4", "mat_diffuse", false, kShaderVecFFMatDiffuse},
        {"float4", "mat_specular", false, kShaderVecFFMatSpecular},
        {"float4", "mat_shininess", false, kShaderVecFFMatShininess},
        {"float4", "mat_emission", false, kShaderVecFFMatEmission},
    };
    members.insert(members.end(), std::begin(vectors), std::end(vectors));
    // Lights are laid out by property, not by light: light0Diffuse to light7Diffuse come first,
    // then the eight positions, and so on. Each base plus the light number must be that light's
    // built-in vector, so the enumerators of a property have to be consecutive.
    const struct
    {
        const char* suffix;
        int base;
    } lights[] = {{"Diffuse", kShaderVecLightColor0},
                  {"Position", kShaderVecLightPosition0},
                  {"SpotDirection", kShaderVecSpotDirection0},
                  {"Atten", kShaderVecLightAtten0}};
    for (const auto& group : lights)
        for (int light = 0; light < 8; ++light)
            members.push_back({"float4", "light" + std::to_string(light) + group.suffix, false, group.base + light});
    return members;
}

// Five float4 members, so the offsets run 0, 16, 32, 48 for the environment colours and 64 for the
// alpha reference, 80 bytes in total.
std::vector<UniformMember> MakeFragmentMembers()
{
    std::vector<UniformMember> members;
    for (int unit = 0; unit < 4; ++unit)
        members.push_back({"float4", "textureEnvColor" + std::to_string(unit), false, kShaderVecTextureEnvColor0 + unit});
    members.push_back({"float4", "alphaTestReference", false, kShaderVecFFAlphaTestRef});
    return members;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Initialization of a static local is thread-safe in C++11 and later.
const std::vector<UniformMember>& VertexMembers()
{
    static const std::vector<UniformMember> members = MakeVertexMembers();
    return members;
}

const std::vector<UniformMember>& FragmentMembers()
{
    static const std::vector<UniformMember> members = MakeFragmentMembers();
    return members;
}

const char* BuiltinName(const UniformMember& member)
{
    return member.matrix ? GetBuiltinInstanceMatrixName(member.builtin) : GetBuiltinVectorName(member.builtin);
}

void WriteUniformStruct(std::string& t, const char* name, const std::vector<UniformMember>& members)
{
    t += "struct ";
    t += name;
    t += "\n{\n";
    for (const UniformMember& member : members)
    {
        t += "\t";
        t += member.type;
        t += "\t";
        t += member.name;
        t += ";\n";
    }
    t += "};\n";
}

// Registers each member at the running sum of the sizes before it. Since float4x4 and float4 are
// both 16-byte aligned in Metal and their sizes are multiples of 16, the struct has no padding and
// this sum equals the shader's offset: mvp at 0, mv at 64, mv_invt at 128. A member of another
// type would need its own size and alignment here. The total size comes from the caller, so it
// must be kept in step with the member table.
void FillParams(GpuProgramParamList& params, const char* structName, int bytes,
                const std::vector<UniformMember>& members)
{
    params.AddConstantBuffer(structName, bytes);
    int offset = 0;
    for (const UniformMember& member : members)
    {
        if (member.matrix)
        {
            params.AddMatrixParam(offset, kShaderParamFloat, BuiltinName(member), 4, 4, 0, nullptr);
            offset += 64;
        }
        else
        {
            params.AddVectorParam(offset, kShaderParamFloat, 4, BuiltinName(member), 0, nullptr);
            offset += 16;
        }
    }
    // Called once the loop has added all the parameters.
    params.PrepareValues();
}

std::string Number(int value)
{
    return std::to_string(value);
}

// Caps the count from the key so that loops over units stay within the maximum the uniform table
// is built for.
int UnitCount(const FixedFunctionState& key)
{
    return key.unitCount < kFixedFunctionMaxUnits ? key.unitCount : kFixedFunctionMaxUnits;
}

bool IsCubeUnit(const FixedFunctionState& key, int unit)
{
    return (key.cubeUnits >> unit) & 1;
}

// Each light has four bits, light 0 lowest. With lightTypes 0x21, light 0 has type 1 and light 1
// has type 2.
int LightType(const FixedFunctionState& key, int light)
{
    return (int)((key.lightTypes >> (4 * light)) & 0xF);
}

// Decodes a combiner word and reports whether one of its three sources is the texture. Operations
// from kCombinerOpUnsupportedThreeOperand upwards count as not reading it, whatever their sources
// are.
bool WordReadsTexture(uint32_t word)
{
    const DecodedCombiner c = DecodeCombiner(word, true);
    const int kTextureSource = 1;
    return c.operation < kCombinerOpUnsupportedThreeOperand &&
           (c.sourceA == kTextureSource || c.sourceB == kTextureSource || c.sourceF == kTextureSource);
}

// The interpolated texture coordinates of a unit: three components for a cube, four for
// object-linear generation (divided by w in the fragment function), else two.
void WriteTexCoordMember(std::string& t, const FixedFunctionState& key, int unit)
{
    // The cube test comes before the generation mode here, in WriteTexCoordStatements and in the
    // fragment sampling code. A cube unit that also has object-linear generation is therefore
    // float3 in all three places; changing the order in one would give mismatched types.
    if (IsCubeUnit(key, unit))
        t += "\tfloat3 texcoord";
    else if (key.texGen[unit] == kTexGenObject)
        t += "\tfloat4 texcoord";
    else
        t += "\tfloat2 texcoord";
    t += Number(unit) + ";\n";
}

// Shared by the vertex output and fragment input structs, because the stage inputs have to match
// the outputs in name and type.
const char kFogMembers[] = "    float4 fogColorPreMul;\n    float4 fogVar;\n";

// Emits the helper functions called by the lit vertex main. They use the light and material
// structs, so those must already be in the text.
void WriteLightingFunctions(std::string& t, const FixedFunctionState& key)
{
    t += "float3 direction(float4 from, float4 to);\n";
    t += "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, MaterialParameters "
         "mat);\n";
    t += "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat);\n";
    t += "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
         "MaterialParameters mat);\n";
    t += "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
         "MaterialParameters mat);\n";

    t += "float3 direction(float4 from, float4 to)\n";
    t += "{\n";
    // Homogeneous difference, which avoids a division: with both w at 1 it is simply to minus
    // from, and a light with w 0 yields its xyz scaled by from.w, a pure direction.
    t += "\treturn (to.xyz * from.w - from.xyz * to.w);\n";
    t += "}\n\n";
    t += "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, MaterialParameters "
         "mat)\n";
    t += "{\n";
    t += "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    t += "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";
    // Specular is decided while generating, so a key without the flag carries no pow cost. The
    // half vector takes the viewer to be along +Z in eye space for every vertex, and the NdotL
    // test keeps highlights off surfaces facing away from the light.
    if (key.flags & kFFSpecularOn)
    {
        t += "\tif (NdotL > 0.0)\n";
        t += "\t{\n";
        t += "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n";
        t += "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n";
        t += "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n";
        t += "    }\n";
    }
    t += "\treturn color;\n";
    t += "}\n\n";
    t += "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat)\n";
    t += "{\n";
    // For a directional light, position.xyz is used directly as the direction towards the light;
    // it is not normalized here, so it has to arrive at unit length.
    t += "    float3 dirToLight = light.position.xyz;\n";
    t += "    return clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n";
    t += "}\n\n";
    // Common start of the point and spot functions. The squared distance serves both the falloff
    // and the normalization: with atten.z 0.25 and a distance of 2, distSqr is 4 and att is 1 / (1
    // + 1) = 0.5.
    const char* const kAttenuatedHead = "    float3 dirToLight = direction(eyePosition, light.position);\n"
                                        "    float distSqr = dot(dirToLight, dirToLight);\n"
                                        "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                        "    dirToLight *= rsqrt(distSqr);\n";
    t += "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
         "MaterialParameters mat)\n";
    t += "{\n";
    t += kAttenuatedHead;
    t += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n";
    t += "}\n\n";
    t += "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
         "MaterialParameters mat)\n";
    t += "{\n";
    t += kAttenuatedHead;
    t += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n";
    // Linear ramp across the cone edge: atten.x is the cosine where light begins and atten.y the
    // slope. With 0.5 and 4, a rho of 0.5 gives 0, 0.625 gives 0.5, and 0.75 or more gives 1 after
    // the clamp.
    t += "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n";
    t += "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n";
    t += "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n";
    t += "}\n";
}

// Emits the assignment of one unit's output coordinates. The caller must have declared eyePosition
// for the sphere map and cube reflection modes, and the assigned width must match the field from
// WriteTexCoordMember.
void WriteTexCoordStatements(std::string& t, const FixedFunctionState& key, int unit)
{
    const std::string n = Number(unit);
    const int texGen = key.texGen[unit];
    if (IsCubeUnit(key, unit))
    {
        // The w of 0 keeps the matrix's translation out, as suits a direction. For reflection the
        // result is then used as the normal, so the incoming coordinates carry a normal and the
        // texture matrix has to take it to eye space.
        t += "\tmtl_o.texcoord" + n + " = (mtl_u.matrix_texture" + n + " * float4(mtl_i.texcoord" + n + ", 0)).xyz;\n";
        if (texGen == kTexGenCubeReflect)
            t += "\tmtl_o.texcoord" + n + " = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord" + n + ");\n";
    }
    else if (texGen == kTexGenSphereMap)
    {
        // The emitted braces give each unit its own scope, so two sphere-mapped units can both
        // declare n, refl, m and texCoord.
        t += "{\n";
        t += "    float3 n = float3(mtl_u.mv_invt * float4(mtl_i.texcoord" + n + ", 0));\n";
        t += "    float3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + float3(0,0,1);\n";
        // Adding (0,0,1) and dividing by twice the length maps the reflection into the 0 to 1
        // square. A reflection of (0,0,1) becomes (0,0,2), m is 0.25, and the coordinates land at
        // the centre, (0.5, 0.5).
        t += "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n";
        t += "    float2 texCoord = refl.xy * m + float2(0.5, 0.5);\n";
        t += "    mtl_o.texcoord" + n + " = (mtl_u.matrix_texture" + n + " * float4(texCoord, 0, 0)).xy;\n";
        t += "}\n";
    }
    else if (texGen == kTexGenObject)
    {
        t += "    mtl_o.texcoord" + n + " = mtl_u.matrix_texture" + n + " * float4(mtl_i.texcoord" + n + ", 1);\n";
    }
    else if ((key.textureTransforms >> (2 * unit)) & 1)
    {
        t += "    float4 tmpTexCoord" + n + " = mtl_u.matrix_texture" + n + " * float4(mtl_i.texcoord" + n + ", 1);\n";
        t += "    mtl_o.texcoord" + n + " = tmpTexCoord" + n;
        if ((key.textureTransforms >> (2 * unit + 1)) & 1)
            t += ".xy / tmpTexCoord" + n + ".w;\n";
        else
            t += ".xy;\n";
    }
    else
    {
        t += "\tmtl_o.texcoord" + n + " = mtl_i.texcoord" + n + ".xy;\n";
    }
}

// Computes per-vertex fog as a factor to multiply the colour by and an already weighted fog colour
// to add. Depth is the clip-space z, so screen_pos must be written first. For mode 2 with
// fogParams.y 0.5 and z 2, the factor is exp2(-1) = 0.5; mode 3 squares the product before exp2,
// and mode 1 is linear.
void WriteFogStatements(std::string& t, int fogMode)
{
    const char* const kExpFog = "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    if (fogMode == 3)
    {
        t += "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n";
        t += "\t_patchFog = _patchFog * _patchFog;\n";
        t += kExpFog;
    }
    else if (fogMode == 2)
    {
        t += "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n";
        t += kExpFog;
    }
    else if (fogMode == 1)
    {
        t += "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w, 0.0, 1.0));\n";
    }
    if (fogMode >= 1 && fogMode <= 3)
    {
        // Alpha must be set to 1 before the next statement: the premultiplied fog colour then has
        // alpha 0, so fog leaves the fragment's alpha, and with it the alpha test, unaffected.
        t += "\tmtl_o.fogVar.a = 1.0;\n";
        t += "\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
    }
}

// Has to accept the same modes as WriteFogStatements, since it decides whether the fields those
// statements write are declared.
bool HasFog(const FixedFunctionState& key)
{
    return key.fogMode >= 1 && key.fogMode <= 3;
}

const char kHeader[] = "#include <metal_stdlib>\nusing namespace metal;\n";
} // namespace

// True when the colour or the alpha combiner of an active unit reads the texture. The range check
// runs first, so an out-of-range unit returns false without indexing the arrays. Vertex
// attributes, interpolated fields and sampling all hinge on this answer.
bool UnitUsesTextureMetal(const FixedFunctionState& key, int unit)
{
    return unit >= 0 && unit < UnitCount(key) &&
           (WordReadsTexture(key.colorCombiners[unit]) || WordReadsTexture(key.alphaCombiners[unit]));
}

// Appends the structs, lighting helpers and vertex main for the key, without the Metal header,
// which the callers add.
void BuildVertexShaderSourceMetal(std::string& t, const FixedFunctionState& key)
{
    const int units = UnitCount(key);
    const bool lighting = (key.flags & kFFLightingOn) != 0;
    bool texGenNeedsEye = false;
    for (int unit = 0; unit < units; ++unit)
        texGenNeedsEye = texGenNeedsEye || key.texGen[unit] == kTexGenSphereMap || key.texGen[unit] == kTexGenCubeReflect;
    // Declared only when something uses it. Point and spot lights read it, so
    // kFFAllLightsDirectional must agree with lightTypes; otherwise the shader would refer to an
    // undeclared variable.
    const bool eyePosition =
        (lighting && key.lightCount > 0 && !(key.flags & kFFAllLightsDirectional)) || texGenNeedsEye;
    // False in just one case: lighting on with neither colour material flag. Unlit shaders output
    // the vertex colour directly, and colour material feeds it into the lighting terms.
    const bool vertexColorNeeded =
        (key.flags & (kFFLightingOn | kFFColorMaterialAmbientDiffuse | kFFColorMaterialEmission)) != kFFLightingOn;
    const bool normals = (key.flags & kFFVertexHasNormals) != 0;

    t += "struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(0)]];\n";
    // Attribute numbers are packed, with no gaps for absent inputs. With normals, no vertex colour
    // and textures on units 0 and 2, the result is pos 0, normal 1, texcoord0 2, texcoord2 3. The
    // vertex layout bound at draw time has to count the same way.
    int attribute = 1;
    if (!(key.flags & kFFNoVertexColors) && vertexColorNeeded)
        t += "\tfloat4 color [[attribute(" + Number(attribute++) + ")]];\n";
    if (normals)
        t += "\tfloat3 normal [[attribute(" + Number(attribute++) + ")]];\n";
    for (int unit = 0; unit < units; ++unit)
        if (UnitUsesTextureMetal(key, unit))
            t += "\tfloat3 texcoord" + Number(unit) + " [[attribute(" + Number(attribute++) + ")]];\n";
    t += "};\n";

    t += "struct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n";
    for (int unit = 0; unit < units; ++unit)
        if (UnitUsesTextureMetal(key, unit))
            WriteTexCoordMember(t, key, unit);
    if (HasFog(key))
        t += kFogMembers;
    t += "\tfloat\tpoint_sz [[point_size]];\n};\n\n";

    t += "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n\tfloat4\tatten;\n"
         "\tfloat3\tspotDirection;\n};\n";
    t += "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n\tfloat\tshininess;\n};\n\n";
    if (lighting)
        WriteLightingFunctions(t, key);

    WriteUniformStruct(t, "ffpMtlVProgUniform", VertexMembers());
    t += "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant ffpMtlVProgUniform& "
         "mtl_u [[buffer(0)]])\n";
    t += "{\n";
    t += "\tffpMtlVProgOutput mtl_o;\n";
    t += "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n";
    t += "\tmtl_o.point_sz = 1.0f;\n";
    if (eyePosition)
        t += "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";
    for (int unit = 0; unit < units; ++unit)
        if (UnitUsesTextureMetal(key, unit))
            WriteTexCoordStatements(t, key, unit);
    if (vertexColorNeeded)
        t += (key.flags & kFFNoVertexColors) ? "\tfloat4 vertexColor = mtl_u.ff_color;\n"
                                             : "\tfloat4 vertexColor = mtl_i.color;\n";

    if (lighting)
    {
        const char* emission = (key.flags & kFFColorMaterialEmission) ? "vertexColor" : "mtl_u.mat_emission";
        const bool ambientDiffuse = (key.flags & kFFColorMaterialAmbientDiffuse) != 0;
        const char* ambient = ambientDiffuse ? "vertexColor" : "mtl_u.mat_ambient";
        const char* diffuse = ambientDiffuse ? "vertexColor" : "mtl_u.mat_diffuse";
        // Emission plus global ambient is the starting value, and it is also the final colour when
        // there are no lights or the vertices have no normals.
        t += std::string("\tfloat3 color = ") + emission + ".rgb + " + ambient + ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
        if (key.lightCount > 0 && normals)
        {
            t += "\tMaterialParameters mat;\n";
            t += std::string("\tmat.diffuse = ") + diffuse + ";\n";
            t += "\tmat.specular = mtl_u.mat_specular;\n";
            t += "\tmat.shininess = mtl_u.mat_shininess.x;\n";
            t += "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n";
            // The uniform struct holds light0 to light7, so a higher count must not produce names
            // beyond those.
            const int lights = key.lightCount < 8 ? key.lightCount : 8;
            for (int light = 0; light < lights; ++light)
            {
                const std::string k = Number(light);
                t += "\tLightSourceParameters light" + k + ";\n";
                t += "\tlight" + k + ".diffuse = mtl_u.light" + k + "Diffuse;\n";
                t += "\tlight" + k + ".position = mtl_u.light" + k + "Position;\n";
                t += "\tlight" + k + ".spotDirection = mtl_u.light" + k + "SpotDirection.xyz;\n";
                t += "\tlight" + k + ".atten = mtl_u.light" + k + "Atten;\n";
                const int type = LightType(key, light);
                if (type == kLightSpot)
                    t += "\tcolor += computeSpotLight(light" + k + ", eyePosition, eyeNormal, mat);\n";
                else if (type == kLightDirectional)
                    t += "\tcolor += computeDirLight(light" + k + ", eyeNormal, mat);\n";
                else
                    t += "\tcolor += computePointLight(light" + k + ", eyePosition, eyeNormal, mat);\n";
            }
        }
        // Lighting does not alter alpha; it comes from the diffuse source, which is the vertex
        // colour under ambient-diffuse colour material.
        t += std::string("    float alpha = ") + diffuse + ".a;\n";
        t += "    mtl_o.v_color = float4(color, alpha);\n";
    }
    else
    {
        t += "    mtl_o.v_color = vertexColor;\n";
    }
    WriteFogStatements(t, key.fogMode);
    t += "\treturn mtl_o;\n";
    t += "};\n";
}

// Appends the fragment structs and main, again without the header. Units run in order, each
// combining its texture with the colour left by the one before; fog follows, then the alpha test.
void BuildFragmentShaderSourceMetal(std::string& t, const FixedFunctionState& key)
{
    const int units = UnitCount(key);
    t += "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n";
    for (int unit = 0; unit < units; ++unit)
        if (UnitUsesTextureMetal(key, unit))
            WriteTexCoordMember(t, key, unit);
    if (HasFog(key))
        t += kFogMembers;
    t += "};\n";
    t += "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n";
    WriteUniformStruct(t, "ffpMtlFShaderUniform", FragmentMembers());

    t += "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n";
    t += "\tffpMtlFShaderInput mtl_i [[stage_in]],\n";
    // Textures and samplers are declared for every active unit, even those that do not sample, so
    // the binding index always equals the unit number.
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string n = Number(unit);
        t += "\t";
        t += IsCubeUnit(key, unit) ? "texturecube<float>" : "texture2d<float>";
        t += " tex" + n + " [[texture(" + n + ")]], sampler smp" + n + " [[sampler(" + n + ")]],\n";
    }
    t += "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n";
    t += ")\n";
    t += "{\n";
    t += "\tffpMtlFShaderOutput mtl_o;\n";
    t += "    float4 color = mtl_i.v_color;\n";
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string n = Number(unit);
        t += "    {\n        /* Combiner " + n + " */\n";
        if (UnitUsesTextureMetal(key, unit))
        {
            const bool cube = IsCubeUnit(key, unit);
            const bool projected = !cube && key.texGen[unit] == kTexGenObject;
            // Object-linear coordinates are divided per fragment, as dividing per vertex would
            // interpolate wrongly across a triangle.
            if (projected)
                t += "\tfloat2 texCoord" + n + " = mtl_i.texcoord" + n + ".xy / mtl_i.texcoord" + n + ".w;\n";
            t += "\t\tfloat4 texture = tex" + n + ".sample(smp" + n + ", ";
            if (projected)
                t += "texCoord" + n;
            else
                t += "mtl_i.texcoord" + n + (cube ? ".xyz" : ".xy");
            t += ");\n";
        }
        // The first unit starts from the interpolated vertex colour, later ones from the running
        // result. The void cast emitted next avoids an unused-variable warning when a combiner
        // ignores it.
        t += unit == 0 ? "\t\tfloat4 prev = mtl_i.v_color;\n" : "\t\tfloat4 prev = color;\n";
        t += "\t\t(void)prev;\n";
        // Identical words need just one statement for all four channels; different ones are
        // written as separate colour and alpha parts.
        if (key.colorCombiners[unit] != key.alphaCombiners[unit])
        {
            WriteCombinerMetal(t, unit, key.colorCombiners[unit], kCombinerColor);
            WriteCombinerMetal(t, unit, key.alphaCombiners[unit], kCombinerAlpha);
        }
        else
        {
            WriteCombinerMetal(t, unit, key.colorCombiners[unit], kCombinerWhole);
        }
        t += "    }\n";
    }
    if (HasFog(key))
        t += "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    // Mode 1 discards every fragment, modes 2 to 7 compare, and all other values emit no test. The
    // table holds the inverse of the passing condition: mode 5 emits <=, so an alpha equal to the
    // reference is discarded and only greater ones pass. Its first two entries are null and must
    // stay out of reach of the range check.
    if (key.alphaTest == 1)
    {
        t += "        discard_fragment();\n";
    }
    else if (key.alphaTest >= 2 && key.alphaTest <= 7)
    {
        // The condition under which the test fails.
        static const char* const kFailing[8] = {nullptr, nullptr, " >= ", " != ", " > ", " <= ", " == ", " < "};
        t += std::string("    if(color.a") + kFailing[key.alphaTest] + "mtl_u.alphaTestReference.a)\n";
        t += "        discard_fragment();\n";
    }
    t += "\tmtl_o.fragData0 = color;\n";
    t += "\treturn mtl_o;\n";
    t += "};\n";
}

// Puts both stages into one source with a single header. This works because the structs and entry
// points of the two stages have different names.
std::string BuildFixedFunctionSourceMetal(const FixedFunctionState& key)
{
    std::string t;
    // Just an initial capacity to limit reallocations while appending; longer text still grows the
    // string.
    t.reserve(12288);
    t += kHeader;
    t += "\n\n/* Vertex Program */\n\n";
    BuildVertexShaderSourceMetal(t, key);
    t += "\n\n/* Fragment Shader */\n\n";
    BuildFragmentShaderSourceMetal(t, key);
    return t;
}

std::string BuildVertexOnlySourceMetal(const FixedFunctionState& key)
{
    std::string t = kHeader;
    BuildVertexShaderSourceMetal(t, key);
    return t;
}

std::string BuildFragmentOnlySourceMetal(const FixedFunctionState& key)
{
    std::string t = kHeader;
    BuildFragmentShaderSourceMetal(t, key);
    return t;
}

// Takes no key: the uniform layout is the same for all states, so one pair of parameter lists fits
// every generated shader.
void InitFixedFunctionParamsMetal(GpuProgramParamList& vertexParams, GpuProgramParamList& fragmentParams)
{
    FillParams(vertexParams, "ffpMtlVProgUniform", kFixedFunctionVertexUniformBytes, VertexMembers());
    FillParams(fragmentParams, "ffpMtlFShaderUniform", kFixedFunctionFragmentUniformBytes, FragmentMembers());
}

void WriteCombinerMetal(std::string& text, int unit, uint32_t combiner, int part)
{
    WriteCombinerStatement(text, kCombinerDialectMetal, unit, combiner, part);
}

void WriteCombinerSourceMetal(std::string& text, int unit, int part, int modifier, int source)
{
    WriteCombinerOperand(text, kCombinerDialectMetal, unit, part, modifier, source);
}
