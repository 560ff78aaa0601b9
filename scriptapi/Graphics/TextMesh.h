#pragma once
// OrmelEngine.TextMesh, as far as the game writes the texts of its 3D labels, and
// OrmelEngine.Font, the font asset that texts are shown with. The text mesh's members are
// bindings; a null or destroyed receiver raises System.NullReferenceException on the native
// side.
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Font : Object
{
    BREVIX_CLASS(Font)
};

struct TextMesh : Component
{
    brevix::String* get_text();
    // Null shows nothing, as the empty text does.
    void set_text(brevix::String* value);
    BREVIX_CLASS(TextMesh)
};
} // namespace OrmelEngine
