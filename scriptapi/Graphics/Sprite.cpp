#include "scriptapi/Graphics/Sprite.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(Sprite, Object, kEngineImage, kEngineNamespace, "Sprite", kSealedClassFlags) {}
} // namespace OrmelEngine
