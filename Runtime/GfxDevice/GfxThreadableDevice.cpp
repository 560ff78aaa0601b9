/*
 * Logs an error and binds nothing when shaders are set through the main-thread call on a
 * threadable device.
 */
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

#include "Runtime/Core/Log/LogMessage.h"

void GfxThreadableDevice::SetShadersMainThread(Glintmark::SubProgram* const[kShaderTypeCount],
                                               const Glintmark::PropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
