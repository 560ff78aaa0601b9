#pragma once
// What the script API's core classes share: their image and namespace, and the slot
// through which a binding reaches its internal call.
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
inline constexpr uint32_t kSealedClassFlags = brevix::kTypePublic | brevix::kTypeSealed;
// A class of static members only.
inline constexpr uint32_t kStaticClassFlags = brevix::kTypePublic | brevix::kTypeSealed | brevix::kTypeAbstract;
} // namespace OrmelEngine
