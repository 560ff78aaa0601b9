#pragma once
// The legacy GUI's script side: OrmelEngine.GUIElement (its screen rectangle for a camera),
// OrmelEngine.GUIText (its text and material, and GameObject.guiText that finds it),
// OrmelEngine.GUITexture (its texture and colour)
// and OrmelEngine.GUILayer (the element under a screen point). Every member is a binding; a null
// or destroyed receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct GUIElement : Behaviour
{
    // In pixels of the camera's rectangle in the window, or of the whole window for null.
    Rect GetScreenRect(Camera* camera);
    Rect GetScreenRect() { return GetScreenRect(nullptr); }
    BREVIX_CLASS(GUIElement)
};

struct GUIText : GUIElement
{
    brevix::String* get_text();
    // Null shows nothing, as the empty text does.
    void set_text(brevix::String* value);
    // The text's own copy of its material (the built-in "Font.mat" without any), made once.
    Material* get_material();
    void set_material(Material* value);
    BREVIX_CLASS(GUIText)
};

struct GUITexture : GUIElement
{
    Texture* get_texture();
    void set_texture(Texture* value);
    Color get_color();
    void set_color(Color value);

    // The bindings themselves.
    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
    BREVIX_CLASS(GUITexture)
};

struct GUILayer : Behaviour
{
    // The topmost element under the screen position (z ignored); null when none.
    GUIElement* HitTest(Vector3 screenPosition) { return INTERNAL_CALL_HitTest(this, screenPosition); }
    static GUIElement* INTERNAL_CALL_HitTest(GUILayer* self, Vector3& screenPosition);
    BREVIX_CLASS(GUILayer)
};
} // namespace OrmelEngine
