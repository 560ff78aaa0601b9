// The internal calls of OrmelEngine.Renderer (enabled, whether a camera saw it in the last
// frame, its material slots shared and its own, its world bounds and its sorting),
// OrmelEngine.TrailRenderer (its lifetime and widths) and the text of OrmelEngine.TextMesh.

#include <algorithm>

#include "Runtime/Graphics/GameObjectBounds.h"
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

// The identifier the twin holds is stored without resolving it (0 for null or unbound); a
// renderer without slots gets one.
void Renderer_set_material(ScriptingObject* self, ScriptingObject* material)
{
    Renderer* renderer = GetNativeObjectOrThrow<Renderer>(self);
    renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), 1));
    renderer->SetMaterialAt(ScriptObjectInstanceId(material), 0);
}

void Renderer_set_sharedMaterial(ScriptingObject* self, ScriptingObject* material)
{
    Renderer_set_material(self, material);
}

// Slot 0 as it is, without copying; null without slots.
ScriptingObject* Renderer_get_sharedMaterial(ScriptingObject* self)
{
    Renderer* renderer = GetNativeObjectOrThrow<Renderer>(self);
    return renderer->GetMaterialCount() > 0 ? ScriptObjectForInstanceID(renderer->GetMaterialAt(0)) : nullptr;
}

ScriptingClassPtr MaterialClass()
{
    ScriptingManager* scripting = GetScriptingManagerPtr();
    return scripting != nullptr ? scripting->ClassForNativeClassId(kClassMaterial) : nullptr;
}

// A Material[] as long as the slots, each element made by material(renderer, slot).
template <class MaterialAt>
ScriptingArray* MaterialArray(Renderer& renderer, MaterialAt material)
{
    ScriptingClassPtr klass = MaterialClass();
    if (klass == nullptr)
        return nullptr;
    const int count = renderer.GetMaterialCount();
    ScriptingArray* array = ScriptArrayNew(klass, (uint32_t)count);
    for (int i = 0; i < count; ++i)
        ScriptArraySetPointer(array, i, material(renderer, i));
    return array;
}

// Every slot as it is; a missing material is null.
ScriptingArray* Renderer_get_sharedMaterials(ScriptingObject* self)
{
    return MaterialArray(*GetNativeObjectOrThrow<Renderer>(self), [](Renderer& renderer, int i) {
        return ScriptObjectForInstanceID(renderer.GetMaterialAt(i));
    });
}

// The renderer's own copy of every slot, made for the slots it does not own yet.
ScriptingArray* Renderer_get_materials(ScriptingObject* self)
{
    return MaterialArray(*GetNativeObjectOrThrow<Renderer>(self), [](Renderer& renderer, int i) {
        Object* own = renderer.GetInstantiatedMaterial(i);
        return own != nullptr ? ScriptObjectFor(own) : nullptr;
    });
}

// As many slots as elements; each element resolved (loaded when needed), 0 for one that does
// not resolve.
void Renderer_set_sharedMaterials(ScriptingObject* self, ScriptingArray* materials)
{
    Renderer* renderer = GetNativeObjectOrThrow<Renderer>(self);
    const int count = materials != nullptr ? (int)ScriptArrayLength(materials) : 0;
    renderer->SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
    {
        Object* material = PPtrToObject(ScriptObjectInstanceId(ScriptArrayGetObject(materials, i)));
        renderer->SetMaterialAt(material != nullptr ? material->GetInstanceID() : 0, i);
    }
}

AABB Renderer_get_bounds(ScriptingObject* self)
{
    Renderer* renderer = GetNativeObjectOrThrow<Renderer>(self);
    Ormel::GameObject* gameObject = renderer->GetGameObject();
    return gameObject != nullptr ? CalculateWorldBoundsOrEmpty(*gameObject) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

int32_t Renderer_get_sortingLayerID(ScriptingObject* self)
{
    return (int32_t)GetNativeObjectOrThrow<Renderer>(self)->GetSortingLayerID();
}

int32_t Renderer_get_sortingOrder(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Renderer>(self)->GetSortingOrder();
}

// The low 16 bits, as a signed order.
void Renderer_set_sortingOrder(ScriptingObject* self, int32_t value)
{
    GetNativeObjectOrThrow<Renderer>(self)->SetSortingOrder((int16_t)(uint16_t)(uint32_t)value);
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

void TextMesh_set_richText(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<TextMesh>(self)->SetRichText(value);
}

float TextMesh_get_characterSize(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<TextMesh>(self)->GetCharacterSize();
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
    ORMEL_INTERNAL_CALL(Renderer, set_material),
    ORMEL_INTERNAL_CALL(Renderer, get_sharedMaterial),
    ORMEL_INTERNAL_CALL(Renderer, set_sharedMaterial),
    ORMEL_INTERNAL_CALL(Renderer, get_sharedMaterials),
    ORMEL_INTERNAL_CALL(Renderer, set_sharedMaterials),
    ORMEL_INTERNAL_CALL(Renderer, get_materials),
    ORMEL_INTERNAL_CALL(Renderer, get_bounds),
    ORMEL_INTERNAL_CALL(Renderer, get_sortingLayerID),
    ORMEL_INTERNAL_CALL(Renderer, get_sortingOrder),
    ORMEL_INTERNAL_CALL(Renderer, set_sortingOrder),
    ORMEL_INTERNAL_CALL(TextMesh, get_text),
    ORMEL_INTERNAL_CALL(TextMesh, set_text),
    ORMEL_INTERNAL_CALL(TextMesh, set_font),
    ORMEL_INTERNAL_CALL(TextMesh, get_characterSize),
    ORMEL_INTERNAL_CALL(TextMesh, set_characterSize),
    ORMEL_INTERNAL_CALL(TextMesh, set_richText),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_endWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_endWidth),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kRendererInternalCalls);
