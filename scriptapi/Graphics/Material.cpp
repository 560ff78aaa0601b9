/*
 * Turns the operations on a material into native calls, each made through a slot that is
 * identified by its script signature. Colours, textures, floats and HasProperty, when asked for by
 * name, get an identifier from Shader::PropertyToID and go on to the identifier form; offsets and
 * scales hand the string over as it is. The main colour and main texture accessors enter the same
 * paths with fixed names. Nothing is stored on this side, so a getter asks the engine at each
 * call. The class definition at the end lists the functions for scripts and has to agree with the
 * slots in names and parameters.
 */
#include "scriptapi/Graphics/Material.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// The pieces join into one literal at compile time: "GetFloat" with "System.Int32" gives
// "OrmelEngine.Material::GetFloat(System.Int32)", and empty arguments leave a bare pair of
// brackets, as in "OrmelEngine.Material::get_shader()". Both parameters must be string literals,
// since only adjacent literals are joined.
#define ORMEL_MATERIAL_CALL(name, args) "OrmelEngine.Material::" name "(" args ")"

// The template argument is the C++ form of the call, the string its script form. A static function
// lists the material in the string, as here; for an instance one such as get_shader the receiver
// stands in the C++ type alone. The compiler does not compare the two forms, so a change to one
// has to be made in the other by hand.
InternalCallSlot<void(Material*, brevix::String*)> s_CreateWithString(
    ORMEL_MATERIAL_CALL("Internal_CreateWithString", "OrmelEngine.Material,System.String"));
InternalCallSlot<void(Material*, Shader*)> s_CreateWithShader(
    ORMEL_MATERIAL_CALL("Internal_CreateWithShader", "OrmelEngine.Material,OrmelEngine.Shader"));
InternalCallSlot<void(Material*, Material*)> s_CreateWithMaterial(
    ORMEL_MATERIAL_CALL("Internal_CreateWithMaterial", "OrmelEngine.Material,OrmelEngine.Material"));
InternalCallSlot<Shader*(Material*)> s_GetShader(ORMEL_MATERIAL_CALL("get_shader", ""));
InternalCallSlot<void(Material*, Shader*)> s_SetShader(ORMEL_MATERIAL_CALL("set_shader", "OrmelEngine.Shader"));
// The signature has no return type, so only the template argument says that a Color comes back by
// value. The setter below takes its colour by reference instead, which the string spells with "&".
InternalCallSlot<Color(Material*, int32_t)> s_MaterialGetColor(ORMEL_MATERIAL_CALL("GetColor", "System.Int32"));
InternalCallSlot<void(Material*, int32_t, Color&)> s_MaterialSetColor(
    ORMEL_MATERIAL_CALL("INTERNAL_CALL_SetColor", "OrmelEngine.Material,System.Int32,OrmelEngine.Color&"));
InternalCallSlot<Texture*(Material*, int32_t)> s_GetTexture(ORMEL_MATERIAL_CALL("GetTexture", "System.Int32"));
InternalCallSlot<void(Material*, int32_t, Texture*)> s_SetTexture(
    ORMEL_MATERIAL_CALL("SetTexture", "System.Int32,OrmelEngine.Texture"));
// Offsets and scales are keyed by a String where the other property calls take an Int32, so an
// identifier from PropertyToID is of no use to these three slots.
InternalCallSlot<void(Material*, brevix::String*, Vector2&)> s_GetTextureOffset(ORMEL_MATERIAL_CALL(
    "INTERNAL_CALL_GetTextureOffset", "OrmelEngine.Material,System.String,OrmelEngine.Vector2&"));
InternalCallSlot<void(Material*, brevix::String*, Vector2&)> s_SetTextureOffset(ORMEL_MATERIAL_CALL(
    "INTERNAL_CALL_SetTextureOffset", "OrmelEngine.Material,System.String,OrmelEngine.Vector2&"));
InternalCallSlot<void(Material*, brevix::String*, Vector2&)> s_SetTextureScale(ORMEL_MATERIAL_CALL(
    "INTERNAL_CALL_SetTextureScale", "OrmelEngine.Material,System.String,OrmelEngine.Vector2&"));
InternalCallSlot<float(Material*, int32_t)> s_GetFloat(ORMEL_MATERIAL_CALL("GetFloat", "System.Int32"));
InternalCallSlot<void(Material*, int32_t, float)> s_SetFloat(ORMEL_MATERIAL_CALL("SetFloat", "System.Int32,System.Single"));
InternalCallSlot<bool(Material*, int32_t)> s_HasProperty(ORMEL_MATERIAL_CALL("HasProperty", "System.Int32"));
InternalCallSlot<bool(Material*, int32_t)> s_SetPass(ORMEL_MATERIAL_CALL("SetPass", "System.Int32"));
InternalCallSlot<int32_t(Material*)> s_GetRenderQueue(ORMEL_MATERIAL_CALL("get_renderQueue", ""));
InternalCallSlot<void(Material*, int32_t)> s_SetRenderQueue(ORMEL_MATERIAL_CALL("set_renderQueue", "System.Int32"));
InternalCallSlot<void(Material*, Material*)> s_CopyPropertiesFromMaterial(
    ORMEL_MATERIAL_CALL("CopyPropertiesFromMaterial", "OrmelEngine.Material"));
InternalCallSlot<void(Material*, brevix::String*)> s_EnableKeyword(ORMEL_MATERIAL_CALL("EnableKeyword", "System.String"));
InternalCallSlot<brevix::Array<brevix::String*>*(Material*)> s_GetShaderKeywords(
    ORMEL_MATERIAL_CALL("get_shaderKeywords", ""));

#undef ORMEL_MATERIAL_CALL

// The built-in names, as a script's literals would pass them: interned, as literals are, so
// that a property read every frame (a graphic's main texture) makes no garbage.
brevix::String* MainColorName()
{
    return brevix::Intern(u"_Color");
}

brevix::String* MainTextureName()
{
    return brevix::Intern(u"_MainTex");
}

// Copies the components across in order, with no scaling or clamping: (2, 0.5, 0, 1) becomes r 2,
// g 0.5, b 0, a 1. Values outside 0 to 1 therefore leave here unchanged.
Color AsColor(Vector4 vector)
{
    return Color{vector.x, vector.y, vector.z, vector.w};
}
} // namespace

// Each constructor hands its own object to the matching static function as the first argument and
// does nothing else, so a null contents, shader or source reaches the native call as null.
void Material::ctor_contents(brevix::String* contents) { Internal_CreateWithString(this, contents); }
void Material::ctor_shader(Shader* shader) { Internal_CreateWithShader(this, shader); }
void Material::ctor_source(Material* source) { Internal_CreateWithMaterial(this, source); }
void Material::Internal_CreateWithString(Material* self, brevix::String* contents)
{
    s_CreateWithString.Get()(self, contents);
}
void Material::Internal_CreateWithShader(Material* self, Shader* shader) { s_CreateWithShader.Get()(self, shader); }
void Material::Internal_CreateWithMaterial(Material* self, Material* source)
{
    s_CreateWithMaterial.Get()(self, source);
}

Shader* Material::get_shader() { return s_GetShader.Get()(this); }
void Material::set_shader(Shader* value) { s_SetShader.Get()(this, value); }

// Takes three steps: the interned name, its identifier, then the read by identifier. Code that
// reads a property often can keep the identifier and call GetColor(int32_t), which leaves the
// lookup out.
Color Material::get_color() { return GetColor(MainColorName()); }
void Material::set_color(Color value) { SetColor(MainColorName(), value); }
Color Material::GetColor(brevix::String* propertyName) { return GetColor(Shader::PropertyToID(propertyName)); }
Color Material::GetColor(int32_t nameID) { return s_MaterialGetColor.Get()(this, nameID); }
// The identifier form takes the colour by value and passes on the address of that copy, so the
// caller's variable is out of reach of the native call.
void Material::SetColor(brevix::String* propertyName, Color color)
{
    SetColor(Shader::PropertyToID(propertyName), color);
}
// The material is an argument because the native function is a static one. The colour is a
// non-const reference, so a caller has to pass a named Color.
void Material::INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color& color)
{
    s_MaterialSetColor.Get()(self, nameID, color);
}
// Ends in the same slot as SetColor, there being none for vectors. GetColor reads the value back,
// with x in r and w in a.
void Material::SetVector(brevix::String* propertyName, Vector4 vector) { SetColor(propertyName, AsColor(vector)); }
void Material::SetVector(int32_t nameID, Vector4 vector)
{
    // The result of AsColor is a temporary, which cannot bind to Color&, so it needs a name before
    // the call.
    Color color = AsColor(vector);
    INTERNAL_CALL_SetColor(this, nameID, color);
}

// Null from the native read is returned as it is, so the caller has to test the result before
// using it.
Texture* Material::get_mainTexture() { return GetTexture(MainTextureName()); }
void Material::set_mainTexture(Texture* value) { SetTexture(MainTextureName(), value); }
Texture* Material::GetTexture(brevix::String* propertyName) { return GetTexture(Shader::PropertyToID(propertyName)); }
Texture* Material::GetTexture(int32_t nameID) { return s_GetTexture.Get()(this, nameID); }
void Material::SetTexture(brevix::String* propertyName, Texture* texture)
{
    SetTexture(Shader::PropertyToID(propertyName), texture);
}
void Material::SetTexture(int32_t nameID, Texture* texture) { s_SetTexture.Get()(this, nameID, texture); }
Vector2 Material::get_mainTextureOffset() { return GetTextureOffset(MainTextureName()); }
Vector2 Material::GetTextureOffset(brevix::String* propertyName)
{
    // Starts at (0, 0), so the value returned is defined even where the native call leaves the
    // reference untouched.
    Vector2 offset{};
    INTERNAL_CALL_GetTextureOffset(this, propertyName, offset);
    return offset;
}
void Material::INTERNAL_CALL_GetTextureOffset(Material* self, brevix::String* propertyName, Vector2& value)
{
    s_GetTextureOffset.Get()(self, propertyName, value);
}
// The parameter is already a copy owned by this function, so its address can be passed with no
// local in between. Both setters go straight to the static form, the same call that
// SetTextureOffset and SetTextureScale make.
void Material::set_mainTextureOffset(Vector2 value) { INTERNAL_CALL_SetTextureOffset(this, MainTextureName(), value); }
void Material::set_mainTextureScale(Vector2 value) { INTERNAL_CALL_SetTextureScale(this, MainTextureName(), value); }
void Material::SetTextureOffset(brevix::String* propertyName, Vector2 offset)
{
    INTERNAL_CALL_SetTextureOffset(this, propertyName, offset);
}
void Material::SetTextureScale(brevix::String* propertyName, Vector2 scale)
{
    INTERNAL_CALL_SetTextureScale(this, propertyName, scale);
}
void Material::INTERNAL_CALL_SetTextureOffset(Material* self, brevix::String* propertyName, Vector2& offset)
{
    s_SetTextureOffset.Get()(self, propertyName, offset);
}
void Material::INTERNAL_CALL_SetTextureScale(Material* self, brevix::String* propertyName, Vector2& scale)
{
    s_SetTextureScale.Get()(self, propertyName, scale);
}

// The identifier is looked up on each call and not remembered. Two reads by name make four native
// calls; two reads with an identifier already at hand make two.
float Material::GetFloat(brevix::String* propertyName) { return GetFloat(Shader::PropertyToID(propertyName)); }
float Material::GetFloat(int32_t nameID) { return s_GetFloat.Get()(this, nameID); }
void Material::SetFloat(brevix::String* propertyName, float value)
{
    SetFloat(Shader::PropertyToID(propertyName), value);
}
void Material::SetFloat(int32_t nameID, float value) { s_SetFloat.Get()(this, nameID, value); }
// An integer is kept as a float and is read back with GetFloat. The cast is exact up to 16777216
// in magnitude; beyond that, neighbours can merge: 16777217 is stored as 16777216.
void Material::SetInt(brevix::String* propertyName, int32_t value)
{
    SetFloat(propertyName, static_cast<float>(value));
}
// Tells a property that is missing from one that holds zero. GetFloat and GetColor cannot, as both
// read zero for a property the material does not have.
bool Material::HasProperty(brevix::String* propertyName) { return HasProperty(Shader::PropertyToID(propertyName)); }
bool Material::HasProperty(int32_t nameID) { return s_HasProperty.Get()(this, nameID); }

// The result decides whether to draw: after false the device has not been set up for this pass, so
// a draw that follows would not use it.
bool Material::SetPass(int32_t pass) { return s_SetPass.Get()(this, pass); }
int32_t Material::get_renderQueue() { return s_GetRenderQueue.Get()(this); }
void Material::set_renderQueue(int32_t value) { s_SetRenderQueue.Get()(this, value); }
void Material::CopyPropertiesFromMaterial(Material* mat) { s_CopyPropertiesFromMaterial.Get()(this, mat); }
void Material::EnableKeyword(brevix::String* keyword) { s_EnableKeyword.Get()(this, keyword); }
brevix::Array<brevix::String*>* Material::get_shaderKeywords() { return s_GetShaderKeywords.Get()(this); }

// There are two kinds of entry. AddBinding takes the functions whose whole body is a slot call;
// AddMethod takes those that do something of their own first, such as a name lookup or a
// conversion. A function whose body changes from one kind to the other needs its entry changed
// too.
BREVIX_DEFINE_CLASS(Material, Object, kEngineImage, kEngineNamespace, "Material", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Material;
    // The special-name flag is how CLI metadata sets property accessors, get_x and set_x, apart
    // from ordinary methods.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // For the static functions behind the public members. Being static, they name the receiver as
    // an ordinary first parameter, "self" or "mono", so their name lists are one longer than those
    // of the matching instance methods.
    constexpr uint32_t kHidden = kMethodPrivate | kMethodStatic;
    d.AddCtor<&Self::ctor_contents>(kMethodPublic, {"contents"});
    d.AddCtor<&Self::ctor_shader>(kMethodPublic, {"shader"});
    d.AddCtor<&Self::ctor_source>(kMethodPublic, {"source"});
    // Index 0 is the material under construction. The call returns nothing and works on the object
    // passed in, and the mark is put on that parameter in all three creation functions.
    MarkParameterWritable(
        AddBinding<&Self::Internal_CreateWithString>(d, "Internal_CreateWithString", kHidden, {"mono", "contents"}), 0);
    MarkParameterWritable(
        AddBinding<&Self::Internal_CreateWithShader>(d, "Internal_CreateWithShader", kHidden, {"mono", "shader"}), 0);
    MarkParameterWritable(
        AddBinding<&Self::Internal_CreateWithMaterial>(d, "Internal_CreateWithMaterial", kHidden, {"mono", "source"}),
        0);

    AddBinding<&Self::get_shader>(d, "get_shader", kProperty);
    AddBinding<&Self::set_shader>(d, "set_shader", kProperty, {"value"});

    // &Self::GetColor stands for two overloads, and a template argument has to be exactly one. The
    // cast to one of these pointer types makes the choice; without it the line does not compile.
    // The typedefs further down do the same for vectors, textures, floats and HasProperty.
    typedef Color (Self::*ColorByName)(String*);
    typedef Color (Self::*ColorByID)(int32_t);
    typedef void (Self::*SetColorByName)(String*, Color);
    typedef void (Self::*SetColorByID)(int32_t, Color);
    d.AddMethod<&Self::get_color>("get_color", kProperty);
    d.AddMethod<&Self::set_color>("set_color", kProperty, {"value"});
    d.AddMethod<static_cast<ColorByName>(&Self::GetColor)>("GetColor", kMethodPublic, {"propertyName"});
    AddBinding<static_cast<ColorByID>(&Self::GetColor)>(d, "GetColor", kMethodPublic, {"nameID"});
    d.AddMethod<static_cast<SetColorByName>(&Self::SetColor)>("SetColor", kMethodPublic, {"propertyName", "color"});
    // A method although it takes an identifier: it wraps INTERNAL_CALL_SetColor, which is the one
    // with the slot. GetColor by identifier calls its slot directly and is a binding.
    d.AddMethod<static_cast<SetColorByID>(&Self::SetColor)>("SetColor", kMethodPublic, {"nameID", "color"});
    AddBinding<&Self::INTERNAL_CALL_SetColor>(d, "INTERNAL_CALL_SetColor", kHidden, {"self", "nameID", "color"});
    typedef void (Self::*VectorByName)(String*, Vector4);
    typedef void (Self::*VectorByID)(int32_t, Vector4);
    d.AddMethod<static_cast<VectorByName>(&Self::SetVector)>("SetVector", kMethodPublic, {"propertyName", "vector"});
    d.AddMethod<static_cast<VectorByID>(&Self::SetVector)>("SetVector", kMethodPublic, {"nameID", "vector"});

    typedef Texture* (Self::*TextureByName)(String*);
    typedef Texture* (Self::*TextureByID)(int32_t);
    typedef void (Self::*SetTextureByName)(String*, Texture*);
    typedef void (Self::*SetTextureByID)(int32_t, Texture*);
    d.AddMethod<&Self::get_mainTexture>("get_mainTexture", kProperty);
    d.AddMethod<&Self::set_mainTexture>("set_mainTexture", kProperty, {"value"});
    d.AddMethod<static_cast<TextureByName>(&Self::GetTexture)>("GetTexture", kMethodPublic, {"propertyName"});
    AddBinding<static_cast<TextureByID>(&Self::GetTexture)>(d, "GetTexture", kMethodPublic, {"nameID"});
    d.AddMethod<static_cast<SetTextureByName>(&Self::SetTexture)>("SetTexture", kMethodPublic,
                                                                  {"propertyName", "texture"});
    AddBinding<static_cast<SetTextureByID>(&Self::SetTexture)>(d, "SetTexture", kMethodPublic, {"nameID", "texture"});
    d.AddMethod<&Self::get_mainTextureOffset>("get_mainTextureOffset", kProperty);
    d.AddMethod<&Self::set_mainTextureOffset>("set_mainTextureOffset", kProperty, {"value"});
    // There is only a form by name, so the address is unambiguous and needs no cast. The same
    // holds for the offset and scale setters below.
    d.AddMethod<&Self::GetTextureOffset>("GetTextureOffset", kMethodPublic, {"propertyName"});
    AddBinding<&Self::INTERNAL_CALL_GetTextureOffset>(d, "INTERNAL_CALL_GetTextureOffset", kHidden,
                                                      {"self", "propertyName", "value"});
    d.AddMethod<&Self::set_mainTextureScale>("set_mainTextureScale", kProperty, {"value"});
    d.AddMethod<&Self::SetTextureOffset>("SetTextureOffset", kMethodPublic, {"propertyName", "offset"});
    d.AddMethod<&Self::SetTextureScale>("SetTextureScale", kMethodPublic, {"propertyName", "scale"});
    AddBinding<&Self::INTERNAL_CALL_SetTextureOffset>(d, "INTERNAL_CALL_SetTextureOffset", kHidden,
                                                      {"self", "propertyName", "offset"});
    AddBinding<&Self::INTERNAL_CALL_SetTextureScale>(d, "INTERNAL_CALL_SetTextureScale", kHidden,
                                                     {"self", "propertyName", "scale"});

    typedef float (Self::*FloatByName)(String*);
    typedef float (Self::*FloatByID)(int32_t);
    typedef void (Self::*SetFloatByName)(String*, float);
    typedef void (Self::*SetFloatByID)(int32_t, float);
    typedef bool (Self::*HasByName)(String*);
    typedef bool (Self::*HasByID)(int32_t);
    d.AddMethod<static_cast<FloatByName>(&Self::GetFloat)>("GetFloat", kMethodPublic, {"propertyName"});
    AddBinding<static_cast<FloatByID>(&Self::GetFloat)>(d, "GetFloat", kMethodPublic, {"nameID"});
    d.AddMethod<static_cast<SetFloatByName>(&Self::SetFloat)>("SetFloat", kMethodPublic, {"propertyName", "value"});
    AddBinding<static_cast<SetFloatByID>(&Self::SetFloat)>(d, "SetFloat", kMethodPublic, {"nameID", "value"});
    // Has no form by identifier; a script that holds one calls SetFloat with the converted number.
    d.AddMethod<&Self::SetInt>("SetInt", kMethodPublic, {"propertyName", "value"});
    d.AddMethod<static_cast<HasByName>(&Self::HasProperty)>("HasProperty", kMethodPublic, {"propertyName"});
    AddBinding<static_cast<HasByID>(&Self::HasProperty)>(d, "HasProperty", kMethodPublic, {"nameID"});

    AddBinding<&Self::SetPass>(d, "SetPass", kMethodPublic, {"pass"});
    AddBinding<&Self::get_renderQueue>(d, "get_renderQueue", kProperty);
    AddBinding<&Self::set_renderQueue>(d, "set_renderQueue", kProperty, {"value"});
    AddBinding<&Self::CopyPropertiesFromMaterial>(d, "CopyPropertiesFromMaterial", kMethodPublic, {"mat"});
    AddBinding<&Self::EnableKeyword>(d, "EnableKeyword", kMethodPublic, {"keyword"});
    AddBinding<&Self::get_shaderKeywords>(d, "get_shaderKeywords", kProperty);
}
} // namespace OrmelEngine
