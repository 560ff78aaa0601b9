#include "game/uikit/BetterList.h"

#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Math/Vector4.h"

// The element types the kit's lists are made of, there before any C++ code touches them, so
// that scripts' generic look-ups find them. Lists of other references are made on first use.
namespace Game
{
BREVIX_GENERIC_INSTANCE(BetterList<OrmelEngine::Vector3>)
BREVIX_GENERIC_INSTANCE(BetterList<OrmelEngine::Vector2>)
BREVIX_GENERIC_INSTANCE(BetterList<OrmelEngine::Vector4>)
BREVIX_GENERIC_INSTANCE(BetterList<OrmelEngine::Color32>)
BREVIX_GENERIC_INSTANCE(BetterList<OrmelEngine::Color>)
BREVIX_GENERIC_INSTANCE(BetterList<float>)
BREVIX_GENERIC_INSTANCE(BetterList<int32_t>)
BREVIX_GENERIC_INSTANCE(BetterList<brevix::String*>)
} // namespace Game
