#pragma once
// OrmelEngine.GL: immediate-mode primitives drawn by the graphics device (modes 1 lines,
// 4 triangles, 5 a triangle strip, 7 quads; any other raises OrmelException), clearing the
// active render target, and events for native rendering plug-ins.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
struct GL : brevix::Object
{
    // A vertex with the current colour.
    static void Vertex3(float x, float y, float z);
    static void Color(OrmelEngine::Color c) { INTERNAL_CALL_Color(c); }
    static void INTERNAL_CALL_Color(OrmelEngine::Color& c);
    // Forgets the vertices of a primitive begun and not ended.
    static void Begin(int32_t mode);
    // Draws the vertices since Begin.
    static void End();
    // Depth also clears the stencil.
    static void Clear(bool clearDepth, bool clearColor, OrmelEngine::Color backgroundColor);
    static void Clear(bool clearDepth, bool clearColor, OrmelEngine::Color backgroundColor, float depth);
    static void Internal_Clear(bool clearDepth, bool clearColor, OrmelEngine::Color backgroundColor, float depth);
    static void INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, OrmelEngine::Color& backgroundColor,
                                             float depth);
    // Every native plug-in with a render-event callback gets the event, in registration order.
    static void IssuePluginEvent(int32_t eventID);
    BREVIX_CLASS(GL)
};
} // namespace OrmelEngine
