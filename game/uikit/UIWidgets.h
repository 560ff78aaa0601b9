#pragma once
// The UI kit's widgets that the loading scene fills: the engine-sprite widget (UI2DSprite.h) and
// a label that shows a text in a dynamic font. The label keeps what it is given; its drawing and
// layout come with the rest of the kit. A label is switched on and off as a behaviour.
#include "game/uikit/UI2DSprite.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{

struct UILabel : OrmelEngine::BrevixBehaviour
{
    brevix::String* mText;
    OrmelEngine::Font* mTrueTypeFont;

    // Null reads as the empty text.
    brevix::String* get_text();
    void set_text(brevix::String* value);
    OrmelEngine::Font* get_trueTypeFont() { return mTrueTypeFont; }
    void set_trueTypeFont(OrmelEngine::Font* value) { mTrueTypeFont = value; }
    BREVIX_CLASS(UILabel)
};
} // namespace Game
