#pragma once
// UIRoot as far as rectangles look it up: the component that marks the top of a UI hierarchy.
// Its scaling comes with the root's own work.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIRoot : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(UIRoot)
};
} // namespace Game
