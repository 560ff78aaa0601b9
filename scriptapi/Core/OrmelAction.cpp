#include "scriptapi/Core/OrmelAction.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine::Events
{
BREVIX_DEFINE_DELEGATE(OrmelAction, kEngineImage, "OrmelEngine.Events", "OrmelAction")
} // namespace OrmelEngine::Events
