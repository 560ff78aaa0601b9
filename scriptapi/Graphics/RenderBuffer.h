#pragma once
// OrmelEngine.RenderBuffer: a colour or depth buffer of a render target as scripts see it, the
// render texture's instance identifier and the native buffer handle.
#include <cstdint>

#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
struct RenderBuffer
{
    int32_t m_RenderTextureInstanceID;
    void* m_BufferPtr;
    BREVIX_VALUETYPE(RenderBuffer)
};
} // namespace OrmelEngine
