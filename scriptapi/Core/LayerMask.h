#pragma once
// OrmelEngine.LayerMask: one bit per layer 0 to 31, with the layout of the native BitField.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct LayerMask
{
    int32_t m_Mask;
    BREVIX_VALUETYPE(LayerMask)
};
} // namespace OrmelEngine
