/*
 * Registers GenericStack with the script runtime as a public class derived from ObjectStack,
 * adding only a constructor.
 */
#include "scriptapi/Core/GenericStack.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngineInternal
{
BREVIX_DEFINE_CLASS(GenericStack, brevix::ObjectStack, OrmelEngine::kEngineImage, "OrmelEngineInternal",
                    "GenericStack", brevix::kTypePublic)
{
    d.AddCtor<&GenericStack::ctor>();
}
} // namespace OrmelEngineInternal
