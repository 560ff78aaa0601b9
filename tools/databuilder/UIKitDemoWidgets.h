#pragma once
// Widgets that the kit's demo levels share.
#include "game/uikit/UITexture.h"
#include "tools/databuilder/SceneBuilder.h"

class Texture2D;

namespace databuilder
{
// A flat texture widget of the size, depth and colour over the texture on the object, with a box
// collider of its size (deep enough that, at a kit root's scale, the physics kit's shape margin
// leaves it a body) when asked; null with the builder's error.
Game::UITexture* PlaceFlatUITexture(SceneBuilder& builder, Ormel::GameObject* go, Texture2D* texture, int width,
                                    int height, int depth, OrmelEngine::Color color, bool collider);
} // namespace databuilder
