/*
 * Holds the pointer to the device state in use and puts a state's caches back to values that no
 * real GL state has, so that the next setter finds a difference and calls GL. Resetting is mostly
 * bookkeeping on the struct, with each texture unit handled by the same routine its constructor
 * uses. It ends in real GL calls, for the front face and the attribute arrays, so the GL functions
 * must be loaded and a context current.
 */
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"

#include <algorithm>

#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
GLESDeviceState* s_CurrentState = nullptr;

void SetUnknown(float (&values)[4])
{
    std::fill(values, values + 4, -1.0f);
}
} // namespace

GLESDeviceState* GetGLESDeviceState()
{
    return s_CurrentState;
}

void SetGLESDeviceState(GLESDeviceState* state)
{
    s_CurrentState = state;
}

void ResetGLESDeviceState(GLESDeviceState& state)
{
    // The rectangles and matrices are what was set, not what GL is believed to have: they stay.
    state.matrixDirty = 7;
    state.textureUnitsInUse = 0;
    state.activeTextureUnit = -1;
    state.texGenPositionMask = 0;
    state.texGenNormalMask = 0;
    for (GLESTextureUnitState& unit : state.textureUnits)
        ResetTextureUnitState(unit);
    state.lastProgram = -1;
    state.currentProgram = nullptr;
    state.currentParams = nullptr;
    // The bytes in currentValues stay allocated; this flag alone says whether they count.
    state.hasCurrentValues = false;
    state.enabledAttributes = 0;
    for (GLESVertexAttribute& attribute : state.attributes)
        attribute = GLESVertexAttribute();
    std::fill(state.lightTypes, state.lightTypes + 8, 1);
    state.lightCount = 0;
    state.primitiveType = 0;
    state.alphaTestRef = -1.0f;
    state.colorMaterialMode = 255;
    state.lightingOn = false;
    state.separateSpecular = false;
    state.vertexHasColors = true;
    state.alphaTestFunc = 255;
    state.blendEnabled = -1;
    state.blendSrc = state.blendDst = state.blendSrcAlpha = state.blendDstAlpha = -1;
    state.blendEquation = state.blendEquationAlpha = -1;
    state.cullMode = -1;
    state.normalizationMode = -1;
    state.scissorEnabled = -1;
    SetUnknown(state.materialDiffuse);
    SetUnknown(state.materialAmbient);
    SetUnknown(state.materialSpecular);
    SetUnknown(state.materialEmission);
    SetUnknown(state.lightModelAmbient);
    state.materialShininess = -1.0f;
    // Minus one is an offset a caller could really ask for, so the unknown mark lies further out.
    state.polygonOffsetFactor = -1000.0f;
    state.polygonOffsetUnits = -1000.0f;
    state.colorMask = -1;
    SetUnknown(state.constantColor);
    // Only the pointers to the current objects go. The objects belong to the maps, which are left
    // alone.
    state.blendState = nullptr;
    state.depthState = nullptr;
    state.stencilState = nullptr;
    state.stencilRef = -1;
    state.rasterState = nullptr;

    // Both flags are cleared before the call that reads them: equal flags give GL_CW.
    state.normalizationBackface = false;
    state.userBackface = false;
    ApplyFrontFace(state);

    // At most 32, the number of bits in enabledAttributes; a negative count disables nothing.
    int attributes = std::clamp(gGraphicsCaps.maxVertexAttribs, 0, 32);
    for (int attribute = 0; attribute < attributes; ++attribute)
        gGL.glDisableVertexAttribArray((GLuint)attribute);
}

void ApplyFrontFace(const GLESDeviceState& state)
{
    // Two inversions cancel out: both flags true gives GL_CW just as both false does.
    gGL.glFrontFace(state.normalizationBackface == state.userBackface ? GL_CW : GL_CCW);
}

GLESTextureUnitState::GLESTextureUnitState()
{
    ResetTextureUnitState(*this);
}

void ResetTextureUnitState(GLESTextureUnitState& unit)
{
    Matrix4x4SetIdentity(unit.matrix);
    std::fill(unit.color, unit.color + 4, -1.0f);
    unit.mipBias = 1000000.0f;
    unit.texture = -1;
    unit.colorCombiner = unit.alphaCombiner = 0xFFFFFFFFu;
    unit.dimension = 0;
    unit.texGen = -1;
    unit.identityMatrix = true;
    unit.projectedMatrix = false;
    unit.texGenNeedsPosition = false;
    unit.texGenNeedsNormal = false;
}

void SetTexGenModeGLES(GLESTextureUnitState& unit, int mode)
{
    unit.texGen = mode;
    unit.texGenNeedsPosition = TexGenNeedsPositions(mode);
    unit.texGenNeedsNormal = TexGenNeedsNormals(mode);
}
