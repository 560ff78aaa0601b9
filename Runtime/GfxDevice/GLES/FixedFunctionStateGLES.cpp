/*
 * Condenses the device's lighting, colour, fog, point and texture-unit settings into one inputs
 * record and has BuildFixedFunctionKey turn it, with the texture units, into the key.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"

#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const int kAlphaTestAlways = 8;
} // namespace

FixedFunctionState BuildFixedFunctionState(const GLESDeviceState& device, int fogMode)
{
    FixedFunctionKeyInputs inputs;
    inputs.fill = 0xFF;
    inputs.lightingOn = device.lightingOn;
    inputs.separateSpecular = device.separateSpecular;
    inputs.colorMaterialMode = device.colorMaterialMode;
    inputs.lightCount = device.lightCount;
    inputs.lightTypes = device.lightTypes;
    inputs.noVertexColors = !device.vertexHasColors;
    inputs.drawingPoints = device.primitiveType == kPrimitivePoints;
    inputs.unitCount = device.textureUnitsInUse;
    inputs.fogMode = fogMode;
    // A native alpha test needs nothing of the program.
    int alphaTest = device.alphaTestFunc;
    // Folding these cases into 0 lets states that differ only there share one key, and so one
    // program: without the native test 8 and 255 both give 0, while 5 stays 5.
    inputs.alphaTest = gGraphicsCaps.hasAlphaTestQCOM || alphaTest == 0 || alphaTest == kAlphaTestAlways ||
                               alphaTest == 255
                           ? 0
                           : alphaTest;
    return BuildFixedFunctionKey(inputs, device.textureUnits);
}
