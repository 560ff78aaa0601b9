#pragma once
// OrmelEngine.Material, as far as scripts fade, light and dress things: its colours, floats and
// textures by property name, the main colour ("_Color") as `color` and the main texture
// ("_MainTex") as `mainTexture`. Every member but the short forms is a binding; a null or
// destroyed receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
struct Material : Object
{
    // A name never set answers opaque white.
    Color GetColor(brevix::String* propertyName);
    void SetColor(brevix::String* propertyName, Color color) { INTERNAL_CALL_SetColor(this, propertyName, color); }
    Color get_color();
    void set_color(Color value);
    // A name never set answers 0.
    float GetFloat(brevix::String* propertyName);
    void SetFloat(brevix::String* propertyName, float value);
    // A name never set, or a texture that is gone, answers null.
    Texture* GetTexture(brevix::String* propertyName);
    void SetTexture(brevix::String* propertyName, Texture* texture);
    Texture* get_mainTexture();
    void set_mainTexture(Texture* value);

    // The binding itself.
    static void INTERNAL_CALL_SetColor(Material* self, brevix::String* propertyName, Color& color);
    BREVIX_CLASS(Material)
};
} // namespace OrmelEngine
