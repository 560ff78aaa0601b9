// The internal calls of OrmelEngine.Renderer (enabled, whether a camera saw it in the last
// frame, and its own material), OrmelEngine.TrailRenderer (its lifetime and widths) and the
// text of OrmelEngine.TextMesh.

#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/Shaders/Material.h"

namespace
{
bool Renderer_get_enabled(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Renderer>(self)->IsEnabled();
}

void Renderer_set_enabled(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Renderer>(self)->SetEnabled(value);
}

bool Renderer_get_isVisible(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Renderer>(self)->IsVisibleInScene();
}

// The first material, copied for this renderer the first time a script asks for it: changing
// it then changes no other renderer that shares the original. A renderer without materials
// gets a copy of the default material.
ScriptingObject* Renderer_get_material(ScriptingObject* self)
{
    Object* own = GetNativeObjectOrThrow<Renderer>(self)->GetInstantiatedMaterial(0);
    return own != nullptr ? ScriptObjectFor(own) : nullptr;
}

float TrailRenderer_get_time(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<TrailRenderer>(self)->GetTime();
}

void TrailRenderer_set_time(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<TrailRenderer>(self)->SetTime(value);
}

float TrailRenderer_get_startWidth(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<TrailRenderer>(self)->GetStartWidth();
}

void TrailRenderer_set_startWidth(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<TrailRenderer>(self)->SetStartWidth(value);
}

float TrailRenderer_get_endWidth(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<TrailRenderer>(self)->GetEndWidth();
}

void TrailRenderer_set_endWidth(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<TrailRenderer>(self)->SetEndWidth(value);
}

ScriptingString* TextMesh_get_text(ScriptingObject* self)
{
    const std::string& text = GetNativeObjectOrThrow<TextMesh>(self)->GetText();
    return ScriptStringNewLen(text.data(), text.size());
}

void TextMesh_set_text(ScriptingObject* self, ScriptingString* value)
{
    GetNativeObjectOrThrow<TextMesh>(self)->SetText(value != nullptr ? ScriptStringToUtf8(value) : std::string());
}

// Null takes the built-in font; a destroyed font raises.
void TextMesh_set_font(ScriptingObject* self, ScriptingObject* font)
{
    TextMesh* text = GetNativeObjectOrThrow<TextMesh>(self);
    InstanceID native = 0;
    if (font != nullptr)
    {
        Object* object = GetNativeObject(font, kClassFont);
        if (object == nullptr)
            RaiseNullReferenceForObject(font);
        native = object->GetInstanceID();
    }
    text->SetFont(native);
}

void TextMesh_set_characterSize(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<TextMesh>(self)->SetCharacterSize(value);
}

const InternalCallRegistration kRendererInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Renderer, get_enabled),
    ORMEL_INTERNAL_CALL(Renderer, set_enabled),
    ORMEL_INTERNAL_CALL(Renderer, get_isVisible),
    ORMEL_INTERNAL_CALL(Renderer, get_material),
    ORMEL_INTERNAL_CALL(TextMesh, get_text),
    ORMEL_INTERNAL_CALL(TextMesh, set_text),
    ORMEL_INTERNAL_CALL(TextMesh, set_font),
    ORMEL_INTERNAL_CALL(TextMesh, set_characterSize),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_endWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_endWidth),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kRendererInternalCalls);
