#pragma once
// The UI kit's widgets that the loading scene fills: a sprite widget that shows a sprite and a
// label that shows a text in a dynamic font. They keep what they are given; drawing and layout
// come with the rest of the kit. A label is switched on and off as a behaviour.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
struct UI2DSprite : OrmelEngine::BrevixBehaviour
{
    // Stored under the widget's own name for it.
    OrmelEngine::Sprite* mSprite;

    // None shows nothing.
    OrmelEngine::Sprite* get_sprite2D() { return mSprite; }
    void set_sprite2D(OrmelEngine::Sprite* value) { mSprite = value; }
    BREVIX_CLASS(UI2DSprite)
};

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
