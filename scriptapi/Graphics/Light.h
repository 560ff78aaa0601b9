#pragma once
// OrmelEngine.Light, as far as scripts tint the lights: its colour. The colour reaches the
// light's final colour and its halo at once. A null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
struct Light : Behaviour
{
    Color get_color();
    void set_color(Color value);

    // The bindings themselves.
    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
    BREVIX_CLASS(Light)
};
} // namespace OrmelEngine
