/*
 * Registers a component class that adds no fields or methods to its base.
 */
#include "game/uikit/UIWidgetContainer.h"

#include "game/GameScripts.h"

namespace Game
{
BREVIX_DEFINE_CLASS(UIWidgetContainer, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIWidgetContainer",
                    brevix::kTypePublic)
{
}
} // namespace Game
