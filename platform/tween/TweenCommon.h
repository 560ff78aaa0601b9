#pragma once
// What the two tweening kits share: the image their script classes live in, and the frame
// rule. The kits are compiled with the game's scripts, so their classes sit in the game's
// image, in no namespace, as the game's scripts name them.
#include <cstdint>

#include "scriptapi/Core/Object.h"

namespace Tween
{
inline constexpr const char* kTweenImage = "Game.dll";
inline constexpr const char* kTweenNamespace = "";

// Whether an engine object is there and not destroyed, as the scripts' truth test of it.
inline bool Alive(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace Tween
