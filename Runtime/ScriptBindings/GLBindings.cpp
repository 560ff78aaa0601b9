// The internal calls of OrmelEngine.GL: immediate-mode primitives, clearing the active target
// and plug-in events, all on the current graphics device. Without a device there is nothing
// to draw on and the calls do nothing.

#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// The scripts' primitive modes and the device's kinds; -1 for a mode scripts may not use.
int PrimitiveForMode(int32_t mode)
{
    switch (mode)
    {
    case 1:
        return kPrimitiveLines;
    case 4:
        return kPrimitiveTriangles;
    case 5:
        return kPrimitiveTriangleStrip;
    case 7:
        return kPrimitiveQuads;
    default:
        return -1;
    }
}

void GL_Vertex3(float x, float y, float z)
{
    if (GfxDevice* device = PeekGfxDevice())
        device->ImmediateVertex(x, y, z);
}

void GL_INTERNAL_CALL_Color(const ColorRGBAf& color)
{
    if (GfxDevice* device = PeekGfxDevice())
        device->ImmediateColor(color.r, color.g, color.b, color.a);
}

// A refused mode leaves the device alone, so a primitive already begun stays open.
void GL_Begin(int32_t mode)
{
    const int primitive = PrimitiveForMode(mode);
    if (primitive < 0)
        RaiseOrmelException("Invalid mode for GL.Begin");
    if (GfxDevice* device = PeekGfxDevice())
        device->ImmediateBegin((GfxPrimitiveType)primitive);
}

void GL_End()
{
    if (GfxDevice* device = PeekGfxDevice())
        device->ImmediateEnd();
}

// Clearing depth clears the stencil too.
void GL_INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, const ColorRGBAf& backgroundColor, float depth)
{
    if (PeekGfxDevice() == nullptr)
        return;
    const uint32_t flags = (clearColor ? (uint32_t)kGfxClearColor : 0u) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0);
    ClearRenderTarget(flags, backgroundColor, depth, 0);
}

// The device hands the event to the player's plug-in dispatch, which brackets each plug-in.
void GL_IssuePluginEvent(int32_t eventID)
{
    if (GfxDevice* device = PeekGfxDevice())
        device->InsertPluginEvent(eventID);
}

const InternalCallRegistration kGLInternalCalls[] = {
    ORMEL_INTERNAL_CALL(GL, Vertex3),
    ORMEL_INTERNAL_CALL(GL, INTERNAL_CALL_Color),
    ORMEL_INTERNAL_CALL(GL, Begin),
    ORMEL_INTERNAL_CALL(GL, End),
    ORMEL_INTERNAL_CALL(GL, INTERNAL_CALL_Internal_Clear),
    ORMEL_INTERNAL_CALL(GL, IssuePluginEvent),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kGLInternalCalls);
