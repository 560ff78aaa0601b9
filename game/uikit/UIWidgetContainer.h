#pragma once
// UIWidgetContainer: the empty base the kit's controls share, so that a control can be told apart
// from the widgets it steers.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIWidgetContainer : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(UIWidgetContainer)
};
} // namespace Game
