#include "scriptapi/Core/OrmelAction.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine::Events
{
BREVIX_DEFINE_DELEGATE(OrmelAction, kEngineImage, "OrmelEngine.Events", "OrmelAction")

// The instances the script API and the game's scripts use: values each their own, references
// the shared one.
BREVIX_GENERIC_INSTANCE(OrmelActionOf<brevix::SharedReference*>)
BREVIX_GENERIC_INSTANCE(OrmelActionOf<Color>)
BREVIX_GENERIC_INSTANCE(OrmelActionOf<float>)
BREVIX_GENERIC_INSTANCE(OrmelActionOf<Vector2>)
BREVIX_GENERIC_INSTANCE(OrmelActionOf<bool>)
BREVIX_GENERIC_INSTANCE(OrmelActionOf<int32_t>)
} // namespace OrmelEngine::Events
