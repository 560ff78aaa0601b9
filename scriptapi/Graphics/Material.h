#pragma once
// OrmelEngine.Material, as far as scripts fade things: its colours by property name, the main
// one ("_Color") as `color`. Every member but the short forms is a binding; a null or
// destroyed receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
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

    // The binding itself.
    static void INTERNAL_CALL_SetColor(Material* self, brevix::String* propertyName, Color& color);
    BREVIX_CLASS(Material)
};
} // namespace OrmelEngine
