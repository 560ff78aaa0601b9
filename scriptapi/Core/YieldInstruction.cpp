/*
 * Registers the base class of yieldable waits with the script runtime, with a constructor that
 * does nothing.
 */
#include "scriptapi/Core/YieldInstruction.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(YieldInstruction, brevix::Object, kEngineImage, kEngineNamespace, "YieldInstruction",
                    brevix::kTypePublic)
{
    d.AddCtor<&YieldInstruction::ctor>();
}
} // namespace OrmelEngine
