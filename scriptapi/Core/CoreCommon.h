#pragma once
// What the script API's core classes share: their image and namespace, and the slot
// through which a binding reaches its internal call.
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
inline constexpr uint32_t kSealedClassFlags = brevix::kTypePublic | brevix::kTypeSealed;
// A class of static members only.
inline constexpr uint32_t kStaticClassFlags = brevix::kTypePublic | brevix::kTypeSealed | brevix::kTypeAbstract;

// The type-inference mark of a member whose result type follows from its arguments.
inline brevix::CustomAttribute TypeInferenceRuleOf(OrmelEngineInternal::TypeInferenceRules rule)
{
    return brevix::CustomAttribute{OrmelEngineInternal::TypeInferenceRuleAttribute::StaticClass(), {},
                                   {static_cast<double>(rule)}, {}};
}
} // namespace OrmelEngine
