#include "scriptapi/Core/LayerMask.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
static_assert(sizeof(LayerMask) == 4, "the native bit field's layout");

namespace
{
InternalCallSlot<brevix::String*(int32_t)> s_LayerToName("OrmelEngine.LayerMask::LayerToName(System.Int32)");
InternalCallSlot<int32_t(brevix::String*)> s_NameToLayer("OrmelEngine.LayerMask::NameToLayer(System.String)");
} // namespace

brevix::String* LayerMask::LayerToName(int32_t layer)
{
    return s_LayerToName.Get()(layer);
}

int32_t LayerMask::NameToLayer(brevix::String* layerName)
{
    return s_NameToLayer.Get()(layerName);
}

BREVIX_DEFINE_VALUETYPE(LayerMask, kEngineImage, kEngineNamespace, "LayerMask", kValueTypeFlags)
{
    using namespace brevix;
    d.AddField("m_Mask", &LayerMask::m_Mask, kFieldPrivate);
    AddBinding<&LayerMask::LayerToName>(d, "LayerToName", kMethodPublic, {"layer"});
    AddBinding<&LayerMask::NameToLayer>(d, "NameToLayer", kMethodPublic, {"layerName"});
}
} // namespace OrmelEngine
