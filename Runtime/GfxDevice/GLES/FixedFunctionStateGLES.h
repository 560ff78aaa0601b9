#pragma once
// OpenGL ES has no fixed-function pipeline: before a draw without a GPU program the device
// condenses what the fixed-function vocabulary set (lighting, colour material, fog, texture
// units with their combiners, coordinate generation and transforms, alpha test, points)
// into a FixedFunctionState, and the generator writes a vertex and a fragment shader for it
// in GLSL. The texts are written only when the key was never seen; the caches keep the
// shaders and programs for the rest of the run.

#include <cstdint>
#include <string>

struct GLESDeviceState;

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
    // Set by the Metal device only.
    kFFVertexHasNormals = 1 << 8
};

const int kFixedFunctionMaxUnits = 8;

// The key of the generated programs: one plain record. Before it is built every byte is
// 0xFF, then the texgen array, the cube bits and the transform bits are zeroed; slots past
// the unit count keep the fill and are never compared.
struct FixedFunctionState
{
    // Per texture unit, the combiner words of the colour and alpha parts.
    uint32_t colorCombiners[kFixedFunctionMaxUnits];
    uint32_t alphaCombiners[kFixedFunctionMaxUnits];
    // Per unit: 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflection,
    // 5 cube normal.
    int32_t texGen[kFixedFunctionMaxUnits];
    // Four bits per light (light k in bits 4k to 4k+3): 0 spot, 1 directional, other point;
    // all bits set when lighting is off or there are no lights.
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

// The orderings of the three caches: the programs compare every field the two stages read,
// the vertex shaders the same without the alpha test, the fragment shaders the cube units,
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

// Every byte of the key 0: what the device stores when it is created.
void ClearFixedFunctionState(FixedFunctionState& state);
// The key of the device's state for the next draw with the fog mode (-1 counts as 0).
// An unknown colour-material mode is reported and adds nothing. The alpha test is 0 with
// a native alpha test and for functions 0, 8 and 255.
FixedFunctionState BuildFixedFunctionState(const GLESDeviceState& device, int fogMode);

// The shader texts of a key for a GLSL version (200: OpenGL ES 2, 300: OpenGL ES 3). With
// the capabilities' uniform buffers the vertex shader keeps its matrices in two blocks.
std::string BuildVertexShaderSourceGLES(const FixedFunctionState& state, int version);
std::string BuildFragmentShaderSourceGLES(const FixedFunctionState& state, int version);

// Parts of a combiner statement: the whole colour, its rgb, its alpha.
enum CombinerPartGLES
{
    kCombinerWhole = 0,
    kCombinerColor = 1,
    kCombinerAlpha = 2
};
// Appends the statement of one combiner word of a unit for the part.
void WriteCombinerGLES(std::string& text, int unit, uint32_t combiner, int part);
// Appends one operand: "(" [one minus] source ")" and the part's swizzle.
void WriteCombinerSourceGLES(std::string& text, int unit, int part, int modifier, int source);
