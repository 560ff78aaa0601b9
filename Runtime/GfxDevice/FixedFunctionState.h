#pragma once
// The key of the generated fixed-function programs, which every device that emulates the
// fixed-function pipeline shares: before a draw without a GPU program the device condenses
// what the fixed-function vocabulary set (lighting, colour material, fog, texture units with
// their combiners, coordinate generation and transforms, alpha test, points, normals) into a
// FixedFunctionState, and its generator writes programs for it only when the key was never
// seen. The texture-matrix and fog values the generated programs read are worked out here
// too, once for all devices.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// Flags of FixedFunctionState::flags.
enum : uint16_t
{
    kFFLightingOn = 1 << 0,
    kFFSpecularOn = 1 << 1,
    // Every light is directional (also when there is none).
    kFFAllLightsDirectional = 1 << 2,
    kFFDrawingPoints = 1 << 3,
    // The vertex data has no colours: the constant colour stands in.
    kFFNoVertexColors = 1 << 4,
    // Colour material drives ambient and diffuse, or emission.
    kFFColorMaterialAmbientDiffuse = 1 << 5,
    kFFColorMaterialEmission = 1 << 6,
    // The vertex data feeds normals (set by the Metal device only).
    kFFVertexHasNormals = 1 << 8
};

const int kFixedFunctionMaxUnits = 8;

// The key of the generated programs: one plain record. Every byte starts as the device's
// fill (0xFF on OpenGL ES, 0 on Metal), then the texgen array, the cube bits and the
// transform bits are zeroed; slots past the unit count keep the fill and are never compared.
struct FixedFunctionState
{
    // Per texture unit, the combiner words of the colour and alpha parts.
    uint32_t colorCombiners[kFixedFunctionMaxUnits];
    uint32_t alphaCombiners[kFixedFunctionMaxUnits];
    // Per unit: 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflection,
    // 5 cube normal.
    int32_t texGen[kFixedFunctionMaxUnits];
    // Four bits per light (light k in bits 4k to 4k+3): 0 spot, 1 directional, other point;
    // what the fill left when lighting is off or there are no lights.
    uint32_t lightTypes;
    // Bit 2n: unit n's coordinates go through its texture matrix; bit 2n+1: they are
    // divided by w.
    uint32_t textureTransforms;
    uint16_t flags;
    // Bit n: unit n samples a cube map.
    uint8_t cubeUnits;
    uint8_t unitCount;
    uint8_t lightCount;
    // 0 off, 1 linear, 2 exponential, 3 exponential squared.
    int8_t fogMode;
    // The alpha test's compare function: 0 none, 1 never, 2 less ... 7 greater-equal.
    uint8_t alphaTest;
};

// The orderings of the caches: the programs compare every field the two stages read,
// the vertex programs the same without the alpha test, the fragment programs the cube units,
// unit count, fog, alpha test and each unit's texgen and combiners.
struct FixedFunctionProgramLess
{
    bool operator()(const FixedFunctionState& a, const FixedFunctionState& b) const;
};
struct FixedFunctionVertexLess
{
    bool operator()(const FixedFunctionState& a, const FixedFunctionState& b) const;
};
struct FixedFunctionFragmentLess
{
    bool operator()(const FixedFunctionState& a, const FixedFunctionState& b) const;
};

// Every byte of the key 0: what a device stores when it is created.
void ClearFixedFunctionState(FixedFunctionState& state);

// What a device knows of its fixed-function state when it builds the key.
struct FixedFunctionKeyInputs
{
    // Every byte of the key before it is filled in.
    uint8_t fill = 0;
    bool lightingOn = false;
    bool separateSpecular = false;
    // 0 none, 1 emission, 2 ambient and diffuse; another mode is reported and adds nothing.
    int colorMaterialMode = 0;
    int lightCount = 0;
    // The type of each of the lightCount lights.
    const int* lightTypes = nullptr;
    bool noVertexColors = false;
    bool vertexHasNormals = false;
    bool drawingPoints = false;
    // At most 8 enter the key.
    int unitCount = 0;
    // -1 counts as 0.
    int fogMode = 0;
    // As the key stores it: the device leaves out what it does not emulate.
    int alphaTest = 0;
};

// The key without its units (unit count, cube bits, combiners, texgen and transforms).
FixedFunctionState BuildFixedFunctionKeyWithoutUnits(const FixedFunctionKeyInputs& inputs);
// Unit n of the key from what the device keeps of it.
void AddFixedFunctionKeyUnit(FixedFunctionState& state, int unit, int dimension, uint32_t colorCombiner,
                             uint32_t alphaCombiner, int texGen, bool identityMatrix, bool projectedMatrix);

// The key: the device's unit records need colorCombiner, alphaCombiner, dimension, texGen,
// identityMatrix and projectedMatrix.
template <class UnitRecord>
FixedFunctionState BuildFixedFunctionKey(const FixedFunctionKeyInputs& inputs, const UnitRecord* units)
{
    FixedFunctionState state = BuildFixedFunctionKeyWithoutUnits(inputs);
    for (int unit = 0; unit < state.unitCount; ++unit)
    {
        const UnitRecord& record = units[unit];
        AddFixedFunctionKeyUnit(state, unit, (int)record.dimension, record.colorCombiner, record.alphaCombiner,
                                (int)record.texGen, record.identityMatrix != 0, record.projectedMatrix != 0);
    }
    return state;
}

// Coordinate generation: object and eye-linear need positions (2, 3); sphere maps and both
// cube modes need normals (1, 4, 5).
inline bool TexGenNeedsPositions(int mode)
{
    return mode == kTexGenObject || mode == kTexGenEyeLinear;
}
inline bool TexGenNeedsNormals(int mode)
{
    return mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal;
}
// A two-dimensional unit's matrix that is not the identity and whose last row is not
// (0, 0, 0, 1) makes projected coordinates.
bool IsProjectedTextureMatrix(int dimension, bool identity, const Matrix4x4f& matrix);

// The texture matrix the generated programs read for a unit: its matrix times world-view for
// eye-linear generation, the world-view rotation without the object's scale for both cube
// modes, else its matrix (the identity when marked so). An unknown mode is reported and
// gives the identity.
Matrix4x4f ComputeTextureUnitMatrix(int texGen, bool identity, const Matrix4x4f& unitMatrix,
                                    const Matrix4x4f& worldView, const Matrix4x4f& world);
// The upper 3x3 part multiplied by the inverse scale when the object's scale is uniform
// (normalisation mode 1) and undone by it.
void ApplyInverseScale(Matrix4x4f& matrix, int normalization, float inverseScale);
// The inverse, or the identity for a matrix that has none.
void InvertOrIdentity(const Matrix4x4f& in, Matrix4x4f& out);
// (density x 1.2011224, density x 1.442695, scale, offset): linear fog over a range of more
// than 0.0001 scales by -1 / (end - start) and offsets by end / (end - start), else both 0.
Vector4f ComputeFixedFunctionFogParams(const GfxFogParams& fog);
// The material's shininess as the programs read it: clamped to 0..1, times 128.
float FixedFunctionShininess(float shininess);
