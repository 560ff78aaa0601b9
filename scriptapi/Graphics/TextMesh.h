#pragma once
// OrmelEngine.TextMesh, as far as the game writes the texts of its 3D labels. The text mesh's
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
    BREVIX_CLASS(TextMesh)
};
} // namespace OrmelEngine
