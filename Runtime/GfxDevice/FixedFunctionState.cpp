/*
 * Builds and orders the keys that describe a fixed-function setup, and computes the matrices, fog
 * and shininess values that go with it. BuildFixedFunctionKeyWithoutUnits fills in everything but
 * the texture units; AddFixedFunctionKeyUnit then adds one unit at a time, setting bits in masks
 * that must already be cleared. The three orderings compare chosen fields, so keys that differ
 * only in a field left out count as equal. The other functions depend on their arguments alone.
 */
#include "Runtime/GfxDevice/FixedFunctionState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// Compares one field after another; the first that differs decides.
#define FF_COMPARE(field)                                                                                              \
    if (a.field != b.field)                                                                                            \
        return a.field < b.field;

bool UnitsLess(const FixedFunctionState& a, const FixedFunctionState& b)
{
    // Both keys have the same unit count when this is asked.
    for (int unit = 0; unit < std::min<int>(a.unitCount, kFixedFunctionMaxUnits); ++unit)
    {
        // Units from unitCount upwards are not looked at, so leftovers there do not tell two keys
        // apart.
        FF_COMPARE(texGen[unit]);
        FF_COMPARE(colorCombiners[unit]);
        FF_COMPARE(alphaCombiners[unit]);
    }
    return false;
}

bool VertexFieldsLess(const FixedFunctionState& a, const FixedFunctionState& b, bool withAlphaTest, bool& decided)
{
    // Set first because FF_COMPARE returns straight out of the function. It is reset only when
    // every field was equal, and the caller then goes on to the units.
    decided = true;
    FF_COMPARE(lightTypes);
    FF_COMPARE(textureTransforms);
    FF_COMPARE(cubeUnits);
    FF_COMPARE(unitCount);
    FF_COMPARE(lightCount);
    FF_COMPARE(fogMode);
    if (withAlphaTest)
    {
        FF_COMPARE(alphaTest);
    }
    FF_COMPARE(flags);
    decided = false;
    return false;
}

// Colour-material modes: 1 drives emission, 2 ambient and diffuse.
const int kColorMaterialEmission = 1;
const int kColorMaterialAmbientDiffuse = 2;
const int kLightTypeDirectional = 1;
const int kTextureDimensionCube = 4;
const int kNormalizationUniformScale = 1;
} // namespace

bool FixedFunctionProgramLess::operator()(const FixedFunctionState& a, const FixedFunctionState& b) const
{
    bool decided = false;
    bool less = VertexFieldsLess(a, b, true, decided);
    return decided ? less : UnitsLess(a, b);
}

bool FixedFunctionVertexLess::operator()(const FixedFunctionState& a, const FixedFunctionState& b) const
{
    bool decided = false;
    bool less = VertexFieldsLess(a, b, false, decided);
    return decided ? less : UnitsLess(a, b);
}

// Lights, texture transforms and flags are left out. unitCount has to be compared before
// UnitsLess, which counts on it being equal.
bool FixedFunctionFragmentLess::operator()(const FixedFunctionState& a, const FixedFunctionState& b) const
{
    FF_COMPARE(cubeUnits);
    FF_COMPARE(unitCount);
    FF_COMPARE(fogMode);
    FF_COMPARE(alphaTest);
    return UnitsLess(a, b);
}
#undef FF_COMPARE

void ClearFixedFunctionState(FixedFunctionState& state)
{
    std::memset(&state, 0, sizeof(state));
}

FixedFunctionState BuildFixedFunctionKeyWithoutUnits(const FixedFunctionKeyInputs& inputs)
{
    FixedFunctionState state;
    // The fill survives in the light types beyond lightCount and in the combiners of units never
    // added. lightTypes is compared as a whole, so keys meant to match need the same fill.
    std::memset(&state, inputs.fill, sizeof(state));
    std::memset(state.texGen, 0, sizeof(state.texGen));
    state.cubeUnits = 0;
    state.textureTransforms = 0;

    state.flags = inputs.lightingOn ? kFFLightingOn : 0;
    if (inputs.lightingOn)
    {
        state.lightCount = (uint8_t)std::clamp(inputs.lightCount, 0, 8);
        // With no lights this stays true, so lighting without lights also gets the all-directional
        // flag.
        bool allDirectional = true;
        for (int light = 0; light < state.lightCount; ++light)
        {
            int type = inputs.lightTypes != nullptr ? inputs.lightTypes[light] : kLightTypeDirectional;
            // Four bits a light, light 0 lowest. The old bits are cleared first because they hold
            // the fill; light 2 of type 1 then adds 0x100.
            state.lightTypes = (state.lightTypes & ~(0xFu << (4 * light))) | (((uint32_t)type & 0xF) << (4 * light));
            allDirectional = allDirectional && type == kLightTypeDirectional;
        }
        if (allDirectional)
            state.flags |= kFFAllLightsDirectional;
        if (inputs.separateSpecular)
            state.flags |= kFFSpecularOn;
        if (inputs.colorMaterialMode == kColorMaterialEmission)
            state.flags |= kFFColorMaterialEmission;
        else if (inputs.colorMaterialMode == kColorMaterialAmbientDiffuse)
            state.flags |= kFFColorMaterialAmbientDiffuse;
        else if (inputs.colorMaterialMode != 0)
            ErrorString("Unsupported color material mode");
    }
    else
    {
        state.lightCount = 0;
    }
    if (inputs.noVertexColors)
        state.flags |= kFFNoVertexColors;
    if (inputs.drawingPoints)
        state.flags |= kFFDrawingPoints;
    if (inputs.vertexHasNormals)
        state.flags |= kFFVertexHasNormals;

    state.unitCount = (uint8_t)std::clamp(inputs.unitCount, 0, kFixedFunctionMaxUnits);
    state.fogMode = (int8_t)(inputs.fogMode < 0 ? 0 : std::min(inputs.fogMode, 3));
    state.alphaTest = (uint8_t)inputs.alphaTest;
    return state;
}

// A unit out of range is ignored. Adding a unit twice replaces its combiners and texGen but keeps
// the mask bits of the first call.
void AddFixedFunctionKeyUnit(FixedFunctionState& state, int unit, int dimension, uint32_t colorCombiner,
                             uint32_t alphaCombiner, int texGen, bool identityMatrix, bool projectedMatrix)
{
    if (unit < 0 || unit >= kFixedFunctionMaxUnits)
        return;
    if (dimension == kTextureDimensionCube)
        state.cubeUnits |= (uint8_t)(1u << unit);
    state.colorCombiners[unit] = colorCombiner;
    state.alphaCombiners[unit] = alphaCombiner;
    state.texGen[unit] = texGen;
    // Two bits a unit, the lower for a transform and the upper for projection: unit 3 uses 0x40
    // and 0x80.
    if (texGen != 0 || !identityMatrix)
        state.textureTransforms |= 1u << (2 * unit);
    if (projectedMatrix)
        state.textureTransforms |= 1u << (2 * unit + 1);
}

bool IsProjectedTextureMatrix(int dimension, bool identity, const Matrix4x4f& matrix)
{
    // Column-major: the last row's elements are 3, 7, 11 and 15.
    const float* m = matrix.m_Data;
    // The comparison is exact. A last row of 0, 0, 0, 1 leaves w alone; one of 0, 0, 0, 2 already
    // counts as projected.
    bool affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    return dimension == kTexDim2D && !identity && !affine;
}

Matrix4x4f ComputeTextureUnitMatrix(int texGen, bool identity, const Matrix4x4f& unitMatrix,
                                    const Matrix4x4f& worldView, const Matrix4x4f& world)
{
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    switch (texGen)
    {
    case kTexGenEyeLinear:
        matrix = unitMatrix;
        Matrix4x4MultiplyInPlace(matrix, worldView);
        break;
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
    {
        // The world-view rotation without the object's scale.
        const float length = std::sqrt(world.m_Data[0] * world.m_Data[0] + world.m_Data[1] * world.m_Data[1] +
                                       world.m_Data[2] * world.m_Data[2]);
        // The length of the world matrix's first column stands for the scale of all three axes: a
        // uniform scale of 2 gives 0.5. A zero column keeps the factor at 1 instead of dividing by
        // zero.
        const float inverse = length > 0.0f ? 1.0f / length : 1.0f;
        matrix = worldView;
        Matrix4x4Scale(matrix, Vector3f(inverse, inverse, inverse));
        matrix.m_Data[12] = matrix.m_Data[13] = matrix.m_Data[14] = 0.0f;
        break;
    }
    case kTexGenDisabled:
    case kTexGenSphereMap:
    case kTexGenObject:
        if (!identity)
            matrix = unitMatrix;
        break;
    default:
        // The identity, not an undefined matrix: the unit draws as if nothing were generated.
        ErrorString(FormatString("Unknown TexGen mode %d", texGen).c_str());
        break;
    }
    return matrix;
}

void ApplyInverseScale(Matrix4x4f& matrix, int normalization, float inverseScale)
{
    if (normalization != kNormalizationUniformScale)
        return;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, column) *= inverseScale;
}

// A matrix without an inverse, such as one with a zero scale, gives the identity, whatever the
// failed inversion left in out.
void InvertOrIdentity(const Matrix4x4f& in, Matrix4x4f& out)
{
    if (!Matrix4x4Invert(in, out))
        Matrix4x4SetIdentity(out);
}

Vector4f ComputeFixedFunctionFogParams(const GfxFogParams& fog)
{
    float scale = 0.0f, offset = 0.0f;
    const float range = fog.end - fog.start;
    // Distance * scale + offset equals (end - distance) / range, which is 1 at the start and 0 at
    // the end. Start 10 and end 110 give scale -0.01 and offset 1.1, so distance 60 yields 0.5. A
    // range near zero leaves both at 0 and avoids the division; a negative range is accepted.
    if (fog.mode == kFogLinear && std::fabs(range) > 0.0001f)
    {
        scale = -1.0f / range;
        offset = fog.end / range;
    }
    return Vector4f(fog.density * 1.2011224f, fog.density * 1.442695f, scale, offset);
}

float FixedFunctionShininess(float shininess)
{
    // Clamped before scaling, so the result stays within 0 to 128; 0.5 gives 64.
    return std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}
