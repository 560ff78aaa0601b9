// The internal calls of the legacy GUI: OrmelEngine.GUIElement's screen rectangle for a camera
// or the whole screen (the screen manager's size; the render window's where no screen manager
// exists, as in programs without the shell), OrmelEngine.GUIText's text and material, OrmelEngine.GUITexture's texture and
// colour, and OrmelEngine.GUILayer's hit test.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GUI/GUIElement.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/iOS/ScreenManager.h"

namespace
{
// An argument that must be of the class when it is not null: another object raises, as the
// script's typed argument would refuse it.
template <class T>
T* NativeArgumentOrNull(ScriptingObject* argument)
{
    // Null is a valid argument here and passes through as null, which callers treat as "none
    // given". It has to be told apart from an object that fails the lookup below.
    if (argument == nullptr)
        return nullptr;
    // The class ID is checked by the lookup, which is what makes the downcast to T valid.
    T* native = static_cast<T*>(GetNativeObject(argument, T::kClassID));
    if (native == nullptr)
        RaiseNullReferenceForObject(argument);
    return native;
}

Rectf GUIElement_GetScreenRect(ScriptingObject* self, ScriptingObject* camera)
{
    // The element is resolved before the camera argument, so a bad element is reported first.
    GUIElement* element = GetNativeObjectOrThrow<GUIElement>(self);
    // Stays the answer's basis when there is no camera, no screen manager and no render manager:
    // the element is then measured against an empty rectangle.
    Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
    // The first source that exists wins. A camera gives the same rectangle as its pixelRect; an
    // object that is not a camera raises and does not fall through to the screen. With no camera
    // and a screen of 960 by 640, the basis is (0, 0, 960, 640).
    if (Camera* native = NativeArgumentOrNull<Camera>(camera))
        rect = native->GetRenderRectangle(true);
    else if (const ScreenManager* screen = GetScreenManagerPtr())
        rect = Rectf(0.0f, 0.0f, (float)screen->GetWidth(), (float)screen->GetHeight());
    else if (const RenderManager* manager = GetRenderManagerPtr())
        rect = Rectf(0.0f, 0.0f, manager->GetWindowRect().width, manager->GetWindowRect().height);
    return element->GetScreenRect(rect);
}

ScriptingString* GUIText_get_text(ScriptingObject* self)
{
    const std::string& text = GetNativeObjectOrThrow<GUIText>(self)->GetText();
    // The length is passed along with the data, so a text with a zero character inside is not cut
    // there.
    return ScriptStringNewLen(text.data(), text.size());
}

void GUIText_set_text(ScriptingObject* self, ScriptingString* value)
{
    // A null string from the script sets an empty text.
    GetNativeObjectOrThrow<GUIText>(self)->SetText(value != nullptr ? ScriptStringToUtf8(value) : std::string());
}

ScriptingObject* GUIText_get_material(ScriptingObject* self)
{
    Ormel::Material* material = GetNativeObjectOrThrow<GUIText>(self)->GetMaterialForScripts();
    return material != nullptr ? ScriptObjectFor(material) : nullptr;
}

void GUIText_set_material(ScriptingObject* self, ScriptingObject* value)
{
    GUIText* text = GetNativeObjectOrThrow<GUIText>(self);
    // Null goes through to SetMaterial, while an object of another class raises before the text is
    // changed.
    text->SetMaterial(NativeArgumentOrNull<Ormel::Material>(value));
}

ScriptingObject* GUITexture_get_texture(ScriptingObject* self)
{
    // The element holds a reference, not a pointer. It is resolved on each read and may lead to no
    // texture, which gives the script null.
    Texture* texture = GetNativeObjectOrThrow<GUITexture>(self)->GetTexture().Resolve();
    return texture != nullptr ? ScriptObjectFor(texture) : nullptr;
}

void GUITexture_set_texture(ScriptingObject* self, ScriptingObject* value)
{
    GUITexture* element = GetNativeObjectOrThrow<GUITexture>(self);
    element->SetTexture(NativeArgumentOrNull<Texture>(value));
}

void GUITexture_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf& value)
{
    value = GetNativeObjectOrThrow<GUITexture>(self)->GetColor();
}

void GUITexture_INTERNAL_set_color(ScriptingObject* self, ColorRGBAf& value)
{
    GetNativeObjectOrThrow<GUITexture>(self)->SetColor(value);
}

ScriptingObject* GUILayer_INTERNAL_CALL_HitTest(ScriptingObject* self, Vector3f& screenPosition)
{
    // The hit test is two-dimensional, so the z of the script's position is dropped. A miss comes
    // back as null.
    GUIElement* element =
        GetNativeObjectOrThrow<GUILayer>(self)->HitTest(Vector2f(screenPosition.x, screenPosition.y));
    return element != nullptr ? ScriptObjectFor(element) : nullptr;
}

// One table serves four script classes. The first name in each entry picks the class, and together
// with the second it names the function above.
const InternalCallRegistration kGUIInternalCalls[] = {
    ORMEL_INTERNAL_CALL(GUIElement, GetScreenRect),
    ORMEL_INTERNAL_CALL(GUIText, get_text),
    ORMEL_INTERNAL_CALL(GUIText, set_text),
    ORMEL_INTERNAL_CALL(GUIText, get_material),
    ORMEL_INTERNAL_CALL(GUIText, set_material),
    ORMEL_INTERNAL_CALL(GUITexture, get_texture),
    ORMEL_INTERNAL_CALL(GUITexture, set_texture),
    ORMEL_INTERNAL_CALL(GUITexture, INTERNAL_get_color),
    ORMEL_INTERNAL_CALL(GUITexture, INTERNAL_set_color),
    ORMEL_INTERNAL_CALL(GUILayer, INTERNAL_CALL_HitTest),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kGUIInternalCalls);
