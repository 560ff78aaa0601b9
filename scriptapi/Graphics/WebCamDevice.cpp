/*
 * Registers the camera record with the script runtime: its two fields stay private, and scripts
 * read them through two public getters flagged as special names, the form property accessors take.
 */
#include "scriptapi/Graphics/WebCamDevice.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
BREVIX_DEFINE_VALUETYPE(WebCamDevice, kEngineImage, kEngineNamespace, "WebCamDevice", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Name", &WebCamDevice::m_Name, kFieldPrivate);
    d.AddField("m_Flags", &WebCamDevice::m_Flags, kFieldPrivate);
    d.AddMethod<&WebCamDevice::get_name>("get_name", kProperty);
    d.AddMethod<&WebCamDevice::get_isFrontFacing>("get_isFrontFacing", kProperty);
}
} // namespace OrmelEngine
