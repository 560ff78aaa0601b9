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
    // The bits of the named layers; names of no layer are passed over. A null array raises
    // System.NullReferenceException.
    static int32_t GetMask(brevix::Array<brevix::String*>* layerNames);

    int32_t get_value() { return m_Mask; }
    void set_value(int32_t value) { m_Mask = value; }
    static int32_t ToInt(LayerMask mask) { return mask.m_Mask; }
    static LayerMask FromInt(int32_t intVal) { return LayerMask{intVal}; }
    BREVIX_VALUETYPE(LayerMask)
};
} // namespace OrmelEngine
