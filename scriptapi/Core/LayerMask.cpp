#include "scriptapi/Core/LayerMask.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
static_assert(sizeof(LayerMask) == 4, "the native bit field's layout");

BREVIX_DEFINE_VALUETYPE(LayerMask, kEngineImage, kEngineNamespace, "LayerMask", kValueTypeFlags)
{
    d.AddField("m_Mask", &LayerMask::m_Mask, brevix::kFieldPrivate);
}
} // namespace OrmelEngine
