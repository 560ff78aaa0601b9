#pragma once
// The UI kit's widgets that the loading scene fills: the engine-sprite widget (UI2DSprite.h) and
// the label (UILabel.h).
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
