#pragma once
// OrmelEngine.Sprite, the sprite asset as scripts hand it around: the UI's sprite widgets show
// one, and the resources load one by path.
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Sprite : Object
{
    BREVIX_CLASS(Sprite)
};
} // namespace OrmelEngine
