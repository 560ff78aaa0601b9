#pragma once
// OrmelEngine.WebCamDevice, the record that describes a camera of the device: its name and
// whether it faces the user (bit 0 of the flags).
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
struct WebCamDevice
{
    brevix::String* m_Name;
    int32_t m_Flags;

    brevix::String* get_name() { return m_Name; }
    bool get_isFrontFacing() { return (m_Flags & 1) != 0; }
    BREVIX_VALUETYPE(WebCamDevice)
};
} // namespace OrmelEngine
