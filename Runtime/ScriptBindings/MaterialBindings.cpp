// The internal calls of OrmelEngine.Material (creation, shader, property values by identifier,
// passes, queue, keywords and copies) and OrmelEngine.Shader (finding by name, support, the
// global level-of-detail limit, property identifiers and the warm-up).

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/RenderLoops/ShaderWarmup.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

using Ormel::Material;

namespace
{
// Wraps a script's number as a property name without checking it, so -1 passes through. Writers
// must ask NamesAProperty before they use the result.
FastPropertyName PropertyWithID(int32_t nameID)
{
    FastPropertyName name;
    name.index = nameID;
    return name;
}

// Looks the name up by its text. For a null string Init is skipped and the name stays as it was
// constructed, which NamesAProperty then refuses.
FastPropertyName PropertyNamed(ScriptingString* propertyName)
{
    FastPropertyName name;
    if (propertyName != nullptr)
        name.Init(ScriptStringToUtf8(propertyName).c_str());
    return name;
}

// -1 (a null name) names no property: a write to it changes nothing, where the material would
// otherwise keep a value under a name that does not exist.
bool NamesAProperty(FastPropertyName name)
{
    return name.IsValid();
}

// Lets a native lookup that found nothing reach the script as null, without asking for a script
// object for a null pointer.
ScriptingObject* ScriptObjectOrNull(Object* object)
{
    return object != nullptr ? ScriptObjectFor(object) : nullptr;
}

// ---- Shader ------------------------------------------------------------------------------------

ScriptingObject* Shader_Find(ScriptingString* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    // With no script mapper there is nowhere to search, so the answer is the same null as for a
    // shader that was not found.
    if (mapper == nullptr)
        return nullptr;
    return ScriptObjectOrNull(mapper->FindShader(ScriptStringToUtf8(name).c_str()));
}

bool Shader_get_isSupported(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Shader>(self)->IsSupported();
}

void Shader_set_globalMaximumLOD(int32_t lod)
{
    Shader::SetGlobalMaximumLOD(lod);
}

int32_t Shader_PropertyToID(ScriptingString* name)
{
    // The identifier is the name's index, and PropertyWithID puts that index back into a name. A
    // script can thus look a property up once and pass the number to the calls below.
    return PropertyNamed(name).index;
}

void Shader_WarmupAllShaders()
{
    WarmupAllShaders();
}

// ---- Material: creation -------------------------------------------------------------------------

void Material_Internal_CreateWithString(ScriptingObject* self, ScriptingString* contents)
{
    Material* material = Material::CreateFromShaderSource(ScriptStringToUtf8(contents), 0);
    // The script object already exists and is only tied to its native material here. If creation
    // fails it is left unbound, so later calls on it find no material behind it. The other two
    // creation calls follow the same rule.
    if (material != nullptr)
        BindScriptObject(self, material);
}

void Material_Internal_CreateWithShader(ScriptingObject* self, ScriptingObject* shader)
{
    // A missing shader raises before any material is created.
    Material* material = Material::CreateFromShader(GetNativeObjectOrThrow<Shader>(shader), 0);
    if (material != nullptr)
        BindScriptObject(self, material);
}

void Material_Internal_CreateWithMaterial(ScriptingObject* self, ScriptingObject* source)
{
    // The source is dereferenced at once, which relies on the throwing lookup never handing back
    // null.
    Material* material = Material::CreateFromMaterial(*GetNativeObjectOrThrow<Material>(source), 0);
    if (material != nullptr)
        BindScriptObject(self, material);
}

// ---- Material: shader and values ----------------------------------------------------------------

ScriptingObject* Material_get_shader(ScriptingObject* self)
{
    return ScriptObjectOrNull(GetNativeObjectOrThrow<Material>(self)->GetShader());
}

void Material_set_shader(ScriptingObject* self, ScriptingObject* shader)
{
    // The two lookups differ on purpose of use: the material must exist or the call raises, while
    // a null shader is passed on to SetShader as null.
    GetNativeObjectOrThrow<Material>(self)->SetShader(GetNativeObject<Shader>(shader));
}

ColorRGBAf Material_GetColor(ScriptingObject* self, int32_t nameID)
{
    // Reads go straight to the material without the NamesAProperty test, since only a write could
    // leave a value behind under a name that does not exist.
    return GetNativeObjectOrThrow<Material>(self)->GetColor(PropertyWithID(nameID));
}

void Material_INTERNAL_CALL_SetColor(ScriptingObject* self, int32_t nameID, ColorRGBAf& color)
{
    // The material is looked up before the identifier is tested, so a destroyed or null material
    // raises even when the identifier is -1. The other setters keep this order.
    Material* material = GetNativeObjectOrThrow<Material>(self);
    if (NamesAProperty(PropertyWithID(nameID)))
        material->SetColor(PropertyWithID(nameID), color);
}

float Material_GetFloat(ScriptingObject* self, int32_t nameID)
{
    return GetNativeObjectOrThrow<Material>(self)->GetFloat(PropertyWithID(nameID));
}

void Material_SetFloat(ScriptingObject* self, int32_t nameID, float value)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    if (NamesAProperty(PropertyWithID(nameID)))
        material->SetFloat(PropertyWithID(nameID), value);
}

bool Material_HasProperty(ScriptingObject* self, int32_t nameID)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    // Identifier -1 answers false without the material being asked.
    return NamesAProperty(PropertyWithID(nameID)) && material->HasProperty(PropertyWithID(nameID));
}

// Only textures are kept: another object handed in raises, as the script's typed argument
// would refuse it. Null clears.
void Material_SetTexture(ScriptingObject* self, int32_t nameID, ScriptingObject* texture)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    Texture* native = nullptr;
    if (texture != nullptr)
    {
        // The lookup is given the class to expect and yields null for an object that is not a
        // texture or has no native side. This check runs before the name is tested, so a wrong
        // object raises even when the identifier names no property.
        native = static_cast<Texture*>(GetNativeObject(texture, kClassTexture));
        if (native == nullptr)
            RaiseNullReferenceForObject(texture);
    }
    if (NamesAProperty(PropertyWithID(nameID)))
        material->SetTexture(PropertyWithID(nameID), native);
}

// Null for a texture property the material does not keep and for a texture that is gone.
ScriptingObject* Material_GetTexture(ScriptingObject* self, int32_t nameID)
{
    return ScriptObjectOrNull(GetNativeObjectOrThrow<Material>(self)->GetTexture(PropertyWithID(nameID)));
}

void Material_INTERNAL_CALL_GetTextureOffset(ScriptingObject* self, ScriptingString* propertyName, Vector2f& value)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    const FastPropertyName name = PropertyNamed(propertyName);
    // A null property name yields an offset of (0, 0), and the material is not asked. The material
    // itself must still exist.
    value = NamesAProperty(name) ? material->GetTextureOffset(name) : Vector2f(0, 0);
}

void Material_INTERNAL_CALL_SetTextureOffset(ScriptingObject* self, ScriptingString* propertyName, Vector2f& offset)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    const FastPropertyName name = PropertyNamed(propertyName);
    if (NamesAProperty(name))
        material->SetTextureOffset(name, offset.x, offset.y);
}

void Material_INTERNAL_CALL_SetTextureScale(ScriptingObject* self, ScriptingString* propertyName, Vector2f& scale)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    const FastPropertyName name = PropertyNamed(propertyName);
    if (NamesAProperty(name))
        material->SetTextureScale(name, scale.x, scale.y);
}

// ---- Material: passes, queue, keywords, copies --------------------------------------------------

bool Material_SetPass(ScriptingObject* self, int32_t pass)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    const int count = material->GetPassCount();
    // Valid passes run from 0 to the count less one: with a count of 2, pass 1 is accepted and
    // pass 2 is logged and refused. With a count of 0 every pass stops here, which is what lets
    // the code below use the shader and its sub-shader without null tests.
    if (pass < 0 || pass >= count)
    {
        ErrorString(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                 pass, material->GetName(), count)
                        .c_str());
        return false;
    }
    // A pass count above 0 means the shader has an active sub-shader.
    Glintmark::SubShader* subShader = material->GetShader()->GetActiveSubShader();
    // Only the low 16 bits of the combined value are the pass's requirements; the rest is masked
    // off. A value of 0x00030005 would be tested as 0x0005.
    const uint32_t requirements = (uint32_t)subShader->GetPass(pass)->GetLightModeAndOptions() & 0xFFFFu;
    // A pass the quality check turns down returns false before SetPass is reached, and without a
    // message, unlike a pass number out of range.
    if (!CanRunShaderPassAtQuality(requirements))
        return false;
    // The material answers with a pointer, and null means the pass was not set. A script should
    // draw only after true.
    return material->SetPass(pass) != nullptr;
}

int32_t Material_get_renderQueue(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Material>(self)->GetRenderQueue();
}

void Material_set_renderQueue(ScriptingObject* self, int32_t value)
{
    // The setter stores a custom queue, while the getter above asks for the material's queue in
    // general, so the two are not a plain read and write of one field here.
    GetNativeObjectOrThrow<Material>(self)->SetCustomRenderQueue(value);
}

void Material_CopyPropertiesFromMaterial(ScriptingObject* self, ScriptingObject* mat)
{
    Material* material = GetNativeObjectOrThrow<Material>(self);
    Material* source = GetNativeObject<Material>(mat);
    // A missing source is logged and leaves the material unchanged, whereas a missing target has
    // already raised on the lines above.
    if (source == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    material->CopyPropertiesFromMaterial(*source);
}

void Material_EnableKeyword(ScriptingObject* self, ScriptingString* keyword)
{
    GetNativeObjectOrThrow<Material>(self)->EnableKeyword(ScriptStringToUtf8(keyword));
}

ScriptingArray* Material_get_shaderKeywords(ScriptingObject* self)
{
    const std::vector<EngineString>& keywords = GetNativeObjectOrThrow<Material>(self)->GetShaderKeywords();
    std::vector<std::string> texts;
    texts.reserve(keywords.size());
    // Each keyword is copied with its explicit length into a standard string, because the engine's
    // string type differs from the one the array builder takes. The order of the keywords is kept.
    for (const EngineString& keyword : keywords)
        texts.emplace_back(keyword.data(), keyword.size());
    return NewScriptStringArray(texts);
}

// The Shader and Material calls share this one table. A row's class and method, joined by an
// underscore, give the function's name, so renaming a function means changing its row too.
const InternalCallRegistration kMaterialInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Shader, Find),
    ORMEL_INTERNAL_CALL(Shader, get_isSupported),
    ORMEL_INTERNAL_CALL(Shader, set_globalMaximumLOD),
    ORMEL_INTERNAL_CALL(Shader, PropertyToID),
    ORMEL_INTERNAL_CALL(Shader, WarmupAllShaders),
    ORMEL_INTERNAL_CALL(Material, Internal_CreateWithString),
    ORMEL_INTERNAL_CALL(Material, Internal_CreateWithShader),
    ORMEL_INTERNAL_CALL(Material, Internal_CreateWithMaterial),
    ORMEL_INTERNAL_CALL(Material, get_shader),
    ORMEL_INTERNAL_CALL(Material, set_shader),
    ORMEL_INTERNAL_CALL(Material, GetColor),
    ORMEL_INTERNAL_CALL(Material, INTERNAL_CALL_SetColor),
    ORMEL_INTERNAL_CALL(Material, GetFloat),
    ORMEL_INTERNAL_CALL(Material, SetFloat),
    ORMEL_INTERNAL_CALL(Material, HasProperty),
    ORMEL_INTERNAL_CALL(Material, SetTexture),
    ORMEL_INTERNAL_CALL(Material, GetTexture),
    ORMEL_INTERNAL_CALL(Material, INTERNAL_CALL_GetTextureOffset),
    ORMEL_INTERNAL_CALL(Material, INTERNAL_CALL_SetTextureOffset),
    ORMEL_INTERNAL_CALL(Material, INTERNAL_CALL_SetTextureScale),
    ORMEL_INTERNAL_CALL(Material, SetPass),
    ORMEL_INTERNAL_CALL(Material, get_renderQueue),
    ORMEL_INTERNAL_CALL(Material, set_renderQueue),
    ORMEL_INTERNAL_CALL(Material, CopyPropertiesFromMaterial),
    ORMEL_INTERNAL_CALL(Material, EnableKeyword),
    ORMEL_INTERNAL_CALL(Material, get_shaderKeywords),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kMaterialInternalCalls);
