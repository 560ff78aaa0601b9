#pragma once
// OrmelEngine.TextMesh: the text of a 3D label, its font and its character size. The text mesh's
// members are bindings; a null or destroyed receiver raises System.NullReferenceException on
// the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Font.h"

namespace OrmelEngine
{

struct TextMesh : Component
{
    brevix::String* get_text();
    // Null shows nothing, as the empty text does.
    void set_text(brevix::String* value);
    // Null: the built-in font.
    void set_font(Font* value);
    float get_characterSize();
    void set_characterSize(float value);
    // Off: the text shows as written, markup not read (a player's name).
    void set_richText(bool value);
    BREVIX_CLASS(TextMesh)
};
} // namespace OrmelEngine
