/*
 * Gives scripts the layer mask and its lookups between layer names and numbers. The two lookups
 * are native calls, and GetMask is built in C++ on top of NameToLayer.
 */
#include "scriptapi/Core/LayerMask.h"

#include "platform/script_runtime/Exception.h"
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

int32_t LayerMask::GetMask(brevix::Array<brevix::String*>* layerNames)
{
    int32_t mask = 0;
    for (brevix::String* name : *brevix::NotNull(layerNames))
    {
        int32_t layer = NameToLayer(name);
        // Layers 0 and 8 give 1 | 256 = 257. A repeated name sets the same bit again, and an empty
        // array leaves 0. The shift is unsigned so that layer 31 can reach the top bit, and & 31
        // keeps the count below the width.
        if (layer != -1)
            mask |= (int32_t)(1u << (layer & 31));
    }
    return mask;
}

BREVIX_DEFINE_VALUETYPE(LayerMask, kEngineImage, kEngineNamespace, "LayerMask", kValueTypeFlags)
{
    using namespace brevix;
    d.AddField("m_Mask", &LayerMask::m_Mask, kFieldPrivate);
    AddBinding<&LayerMask::LayerToName>(d, "LayerToName", kMethodPublic, {"layer"});
    AddBinding<&LayerMask::NameToLayer>(d, "NameToLayer", kMethodPublic, {"layerName"});
    // Index 0 marks layerNames as the parameter array, so scripts can list names directly.
    MarkParameterArray(d.AddMethod<&LayerMask::GetMask>("GetMask", kMethodPublic, {"layerNames"}), 0);
    d.AddMethod<&LayerMask::get_value>("get_value", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&LayerMask::set_value>("set_value", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&LayerMask::ToInt>("op_Implicit", kMethodPublic | kMethodSpecialName, {"mask"});
    d.AddMethod<&LayerMask::FromInt>("op_Implicit", kMethodPublic | kMethodSpecialName, {"intVal"});
}
} // namespace OrmelEngine
