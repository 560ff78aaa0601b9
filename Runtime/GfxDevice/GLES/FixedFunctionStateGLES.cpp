#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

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
        FF_COMPARE(texGen[unit]);
        FF_COMPARE(colorCombiners[unit]);
        FF_COMPARE(alphaCombiners[unit]);
    }
    return false;
}

bool VertexFieldsLess(const FixedFunctionState& a, const FixedFunctionState& b, bool withAlphaTest, bool& decided)
{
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

// The device's colour-material modes: 1 drives emission, 2 ambient and diffuse.
const int kColorMaterialEmission = 1;
const int kColorMaterialAmbientDiffuse = 2;
const int kTextureDimensionCube = 4;
const int kAlphaTestAlways = 8;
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

FixedFunctionState BuildFixedFunctionState(const GLESDeviceState& device, int fogMode)
{
    FixedFunctionState state;
    std::memset(&state, 0xFF, sizeof(state));
    std::memset(state.texGen, 0, sizeof(state.texGen));
    state.cubeUnits = 0;
    state.textureTransforms = 0;

    state.flags = device.lightingOn ? kFFLightingOn : 0;
    if (device.lightingOn)
    {
        state.lightCount = (uint8_t)std::clamp(device.lightCount, 0, 8);
        bool allDirectional = true;
        for (int light = 0; light < state.lightCount; ++light)
        {
            uint32_t type = (uint32_t)device.lightTypes[light] & 0xF;
            state.lightTypes = (state.lightTypes & ~(0xFu << (4 * light))) | (type << (4 * light));
            allDirectional = allDirectional && device.lightTypes[light] == kLightDirectional;
        }
        if (allDirectional)
            state.flags |= kFFAllLightsDirectional;
        if (device.separateSpecular)
            state.flags |= kFFSpecularOn;
        if (device.colorMaterialMode == kColorMaterialEmission)
            state.flags |= kFFColorMaterialEmission;
        else if (device.colorMaterialMode == kColorMaterialAmbientDiffuse)
            state.flags |= kFFColorMaterialAmbientDiffuse;
        else if (device.colorMaterialMode != 0)
            ErrorString("Unsupported color material mode");
    }
    else
    {
        state.lightCount = 0;
    }
    if (!device.vertexHasColors)
        state.flags |= kFFNoVertexColors;

    state.unitCount = (uint8_t)std::clamp(device.textureUnitsInUse, 0, kFixedFunctionMaxUnits);
    for (int unit = 0; unit < state.unitCount; ++unit)
    {
        const GLESTextureUnitState& record = device.textureUnits[unit];
        if (record.dimension == kTextureDimensionCube)
            state.cubeUnits |= (uint8_t)(1u << unit);
        state.colorCombiners[unit] = record.colorCombiner;
        state.alphaCombiners[unit] = record.alphaCombiner;
        state.texGen[unit] = record.texGen;
        if (record.texGen > 0 || !record.identityMatrix)
            state.textureTransforms |= 1u << (2 * unit);
        if (record.projectedMatrix)
            state.textureTransforms |= 1u << (2 * unit + 1);
    }

    state.fogMode = (int8_t)(fogMode < 0 ? 0 : std::min(fogMode, 3));
    int alphaTest = device.alphaTestFunc;
    state.alphaTest = (uint8_t)(gGraphicsCaps.hasAlphaTestQCOM || alphaTest == 0 || alphaTest == kAlphaTestAlways ||
                                        alphaTest == 255
                                    ? 0
                                    : alphaTest);
    if (device.primitiveType == kPrimitivePoints)
        state.flags |= kFFDrawingPoints;
    return state;
}
