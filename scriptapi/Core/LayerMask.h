#pragma once
// OrmelEngine.LayerMask: one bit per layer 0 to 31, with the layout of the native BitField.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct LayerMask
{
    int32_t m_Mask;

    // The name of layer 0 to 31; any other layer logs "Layer index out of bounds" and
    // gives "".
    static brevix::String* LayerToName(int32_t layer);
    // The layer whose name is exactly this one; -1 when none.
    static int32_t NameToLayer(brevix::String* layerName);
    BREVIX_VALUETYPE(LayerMask)
};
} // namespace OrmelEngine
