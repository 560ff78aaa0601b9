#pragma once
// What an OpenGL ES device knows of the GL state it set, so that a setter that would change
// nothing makes no GL call: every cache starts "unknown" (a value no real state has) and
// InvalidateState puts it back there. Beside the caches: the state objects, one per
// distinct description, which live as long as the device.

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GLES/UniformBufferSetGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

class GpuProgramParamList;

// The GL values of a blend description, worked out once when the state is created.
struct GLESBlendState : DeviceBlendState
{
    GLenum srcFactor, dstFactor, srcFactorAlpha, dstFactorAlpha;
    GLenum equation, equationAlpha;
    // Minimum or maximum in either equation: only with the blend min/max capability.
    bool usesMinMax;
    // One, zero, one, zero: what blending off draws.
    bool blendingOff;
    // The alpha test's compare function, 0 (none) to 8.
    int alphaFunction;
};

struct GLESDepthState : DeviceDepthState
{
    GLenum depthFunc;
};

// The description, then the GL values: front function, fail, depth-fail and pass, then the
// same four of the back.
struct GLESStencilState : DeviceStencilState
{
    GLenum frontFunc, frontFail, frontDepthFail, frontPass;
    GLenum backFunc, backFail, backDepthFail, backPass;
};

struct GLESRasterState : DeviceRasterState
{
};

// What one texture unit has bound and how its coordinates are made, so that binding the
// same texture to the same unit again costs no GL call.
struct GLESTextureUnitState
{
    GLESTextureUnitState();

    Matrix4x4f matrix;
    float color[4];
    // Stored by the OpenGL ES 3 device only.
    float mipBias;
    // The GL texture name bound (-1 unknown).
    GLint texture;
    // The stage's encoded colour and alpha combiner operations (-1 unknown).
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
    // 2 two-dimensional, 3 volume, 4 cube; 0 nothing.
    int dimension;
    // The coordinate generation mode (-1 unknown).
    int texGen;
    bool identityMatrix;
    bool projectedMatrix;
    bool texGenNeedsPosition;
    bool texGenNeedsNormal;
};

// The record of a unit nothing is known of: identity matrix, constant colour -1, mip bias
// 1000000, name and combiner words -1, dimension 0, generation mode -1, identity flag set.
void ResetTextureUnitState(GLESTextureUnitState& unit);
// Stores the generation mode; positions are needed for object and eye-linear generation
// (2, 3), normals for sphere maps and both cube modes (1, 4, 5).
void SetTexGenModeGLES(GLESTextureUnitState& unit, int mode);

const int kGLESTextureUnitCount = 32;

// A vertex attribute array's source: the buffer (0: client memory) and the pointer or byte
// offset, with component count, type, normalisation and stride.
struct GLESAttributeSource
{
    GLuint buffer = 0;
    const void* pointer = nullptr;
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    GLsizei stride = 0;

    bool operator==(const GLESAttributeSource&) const = default;
};
// An attribute array as the device pointed it last, so that a draw that points it the same
// way again makes no call. An entry whose buffer is deleted is forgotten.
struct GLESVertexAttribute
{
    GLESAttributeSource source;
    bool known = false;
};
const int kGLESVertexAttributeCount = 16;

struct GLESDeviceState
{
    // Matrices (world and device projection, the world-view and its dirty bits: 1 world,
    // 2 view, 4 projection).
    Matrix4x4f worldMatrix;
    Matrix4x4f viewMatrix;
    Matrix4x4f projectionMatrix;
    Matrix4x4f deviceProjectionMatrix;
    Matrix4x4f worldViewMatrix;
    uint32_t matrixDirty = 7;

    // Texture units in use and the unit glActiveTexture selected last (-1 unknown).
    int textureUnitsInUse = 0;
    int activeTextureUnit = -1;
    // Units whose coordinate generation needs positions or normals.
    uint32_t texGenPositionMask = 0;
    uint32_t texGenNormalMask = 0;
    GLESTextureUnitState textureUnits[kGLESTextureUnitCount];

    // The GL program made current last (-1 unknown).
    int lastProgram = -1;
    // The GPU program the next draw uses; null: the fixed-function path. With it, its
    // parameter list and a copy of its parameter values (none when no buffer came).
    GpuProgram* currentProgram = nullptr;
    const GpuProgramParamList* currentParams = nullptr;
    std::vector<uint8_t> currentValues;
    bool hasCurrentValues = false;
    // The vertex attribute arrays enabled by the last draw and how each was pointed.
    uint32_t enabledAttributes = 0;
    GLESVertexAttribute attributes[kGLESVertexAttributeCount];
    // Fixed-function lights.
    int lightTypes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    int lightCount = 0;
    // The primitive type of the next draw.
    int primitiveType = 0;

    // The alpha test: its reference and the function applied last (255 unknown).
    float alphaTestRef = -1.0f;
    uint8_t colorMaterialMode = 255;
    bool lightingOn = false;
    bool separateSpecular = false;
    bool vertexHasColors = true;
    uint8_t alphaTestFunc = 255;

    // Blending as GL has it: enable (-1 unknown), factors and equations (-1 unknown).
    int blendEnabled = -1;
    int blendSrc = -1, blendDst = -1, blendSrcAlpha = -1, blendDstAlpha = -1;
    int blendEquation = -1, blendEquationAlpha = -1;

    // Culling (-1 unknown), the two front-face flags (mirrored objects, the user's
    // inversion), the normalisation mode and the scissor enable (-1 unknown).
    int cullMode = -1;
    bool normalizationBackface = false;
    bool userBackface = false;
    int normalizationMode = -1;
    int scissorEnabled = -1;

    // Fixed-function material colours (-1 unknown).
    float materialDiffuse[4] = {-1, -1, -1, -1};
    float materialAmbient[4] = {-1, -1, -1, -1};
    float materialSpecular[4] = {-1, -1, -1, -1};
    float materialEmission[4] = {-1, -1, -1, -1};
    float lightModelAmbient[4] = {-1, -1, -1, -1};
    float materialShininess = -1.0f;

    // The polygon offset applied last (-1000 unknown) and the colour mask (-1 unknown;
    // bit 3 red, 2 green, 1 blue, 0 alpha).
    float polygonOffsetFactor = -1000.0f;
    float polygonOffsetUnits = -1000.0f;
    int colorMask = -1;

    // The fixed-function constant colour (-1 unknown).
    float constantColor[4] = {-1, -1, -1, -1};

    // Rectangles: x, y, width, height.
    int viewport[4] = {};
    int scissorRect[4] = {};

    // The current state objects (null: none) and stencil reference (-1 none).
    // Typed as the interface's, which compares with them before calling the device.
    const DeviceBlendState* blendState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const GLESStencilState* stencilState = nullptr;
    int stencilRef = -1;
    const GLESRasterState* rasterState = nullptr;

    // One state object per distinct description, for the device's lifetime.
    std::map<GfxBlendState, std::unique_ptr<GLESBlendState>, GfxDescriptionLess<GfxBlendState>> blendStates;
    std::map<GfxDepthState, std::unique_ptr<GLESDepthState>, GfxDescriptionLess<GfxDepthState>> depthStates;
    std::map<GfxStencilState, std::unique_ptr<GLESStencilState>, GfxDescriptionLess<GfxStencilState>> stencilStates;
    std::map<GfxRasterState, std::unique_ptr<GLESRasterState>, GfxDescriptionLess<GfxRasterState>> rasterStates;

    // The uniform blocks of the programs (OpenGL ES 3 only).
    UniformBufferSetGLES uniformBuffers;
};

// The state of the GLES device in use (null when none), which the other GLES code reads.
GLESDeviceState* GetGLESDeviceState();
void SetGLESDeviceState(GLESDeviceState* state);

// Puts every cache of the state back to unknown and the fixed-function values to their
// start: the lights to type 1 and none enabled, both front-face flags off and GL's front
// face to clockwise, the last program unknown, every vertex attribute array below the
// capabilities' count disabled.
void ResetGLESDeviceState(GLESDeviceState& state);
// GL_CW when the mirrored-object flag equals the user's inversion, else GL_CCW.
void ApplyFrontFace(const GLESDeviceState& state);
