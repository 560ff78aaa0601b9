#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/IMaterialQueries.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/ProgramValuesHash.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

using Glintmark::PropertySheet;

namespace
{
InstanceID s_DefaultMaterial = 0;
InstanceID s_EmptyMaterial = 0;

// What materials answer to culling, registered while the shaders are in the program.
class MaterialQueries : public IMaterialQueries
{
public:
    bool NeedsForwardOnPrePass(InstanceID identifier) const override
    {
        auto* material = dynamic_pptr_cast<Ormel::Material>(FindObjectByInstanceID(identifier));
        if (material == nullptr)
            return false;
        Shader* shader = material->GetShaderPPtr().Resolve();
        return shader == nullptr || shader->GetDefaultPrePassSubShaderIndex() == -1;
    }
    InstanceID GetInstantiated(InstanceID identifier, Object& renderer, int mode) const override
    {
        auto* material = dynamic_pptr_cast<Ormel::Material>(PPtrToObject(identifier));
        Ormel::Material* own = Ormel::Material::GetInstantiated(material, &renderer, mode);
        return own != nullptr ? own->GetInstanceID() : 0;
    }
    int FindPropertyByNameHash(uint32_t hash) const override { return FastPropertyName::FindByHash(hash).index; }
    bool HasProperty(InstanceID identifier, int property) const override
    {
        Ormel::Material* material = Resolve(identifier);
        return material != nullptr && material->HasProperty(Name(property));
    }
    ColorRGBAf GetColor(InstanceID identifier, int property) const override
    {
        Ormel::Material* material = Resolve(identifier);
        return material != nullptr ? material->GetColor(Name(property)) : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    float GetFloat(InstanceID identifier, int property) const override
    {
        Ormel::Material* material = Resolve(identifier);
        return material != nullptr ? material->GetFloat(Name(property)) : 0.0f;
    }
    int GetPropertyID(const char* name) const override { return FastPropertyName(name).index; }
    bool SetAnimatedValue(InstanceID identifier, int property, uint32_t kind, int component, float value) const override
    {
        Ormel::Material* material = Resolve(identifier);
        if (material == nullptr)
            return false;
        if (kind == 11)
            material->SetFloat(Name(property), value);
        else if (kind == 12)
            material->SetColorComponent(Name(property), component, value);
        else if (kind == 13)
            material->SetTextureScaleOffsetComponent(Name(property), component, value);
        else
            return false;
        return true;
    }

private:
    static Ormel::Material* Resolve(InstanceID identifier)
    {
        return dynamic_pptr_cast<Ormel::Material>(PPtrToObject(identifier));
    }
    static FastPropertyName Name(int property)
    {
        FastPropertyName name;
        name.index = property;
        return name;
    }
};

const MaterialQueries s_MaterialQueries;
const bool s_MaterialQueriesRegistered = (SetMaterialQueries(&s_MaterialQueries), true);

// The runtime shader a shader draws with, parsing a loaded shader's text when it still waits.
Glintmark::RuntimeShader* RuntimeOf(Shader* shader)
{
    if (shader == nullptr)
        return nullptr;
    if (shader->NeedsParsing())
        shader->EnsureParsed();
    return shader->GetRuntimeShader();
}

// The hash of what a shadow pass reads of the sheet with the keywords.
uint32_t ShadowPassHash(Glintmark::Pass* pass, ShaderKeywordSet keywords, const PropertySheet* sheet)
{
    Glintmark::Program* programs[kShaderTypeCount];
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
        programs[slot] = pass->GetState().GetProgram(slot);
    return Glintmark::ComputePassValuesHash(pass, programs, keywords, sheet);
}

// Keeps the global keywords of the moment and puts them back on every way out.
class MaterialKeywordScope
{
public:
    explicit MaterialKeywordScope(ShaderKeywordSet added) : m_Saved(GetGlobalShaderKeywords())
    {
        GetGlobalShaderKeywords().SetMask(m_Saved.GetMask() | added.GetMask());
    }
    ~MaterialKeywordScope() { GetGlobalShaderKeywords() = m_Saved; }
    MaterialKeywordScope(const MaterialKeywordScope&) = delete;
    MaterialKeywordScope& operator=(const MaterialKeywordScope&) = delete;

private:
    ShaderKeywordSet m_Saved;
};
} // namespace

namespace Ormel
{
Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

Material::~Material()
{
    ReleaseLiveSheet();
    InvalidateDisplayLists();
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    // What is written holds every default of the current shader.
    if constexpr (TransferFunction::kIsWriting)
        if (m_Properties == nullptr)
            BuildProperties();
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
    if constexpr (TransferFunction::kIsReading)
        m_FloatBindings.reset();
}

Material* Material::CreateObject(AfterLoadMode mode, MemoryLabel label)
{
    Object* made = CreateObjectOfClass(kClassMaterial, 0, label, kCreateObjectDefault);
    if (made == nullptr)
        return nullptr;
    auto* material = static_cast<Material*>(made);
    material->Reset();
    material->AfterLoad(mode);
    return material;
}

Material* Material::CreateFromShader(Shader* shader, int hideFlags)
{
    if (shader == nullptr)
        return nullptr;
    Material* material = CreateObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader->GetName());
    material->m_Shader = shader;
    material->BuildProperties();
    return material;
}

Material* Material::CreateFromMaterial(const Material& source, int hideFlags)
{
    Material* material = CreateObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    MergeMissingProperties(material->m_SavedProperties, source.m_SavedProperties);
    material->BuildProperties();
    return material;
}

Material* Material::CreateFromShaderSource(const std::string& text, int hideFlags)
{
    Object* made = CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault);
    if (made == nullptr)
        return nullptr;
    auto* shader = static_cast<Shader*>(made);
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    shader->SetScript(text);
    shader->AfterLoad(kAfterLoadInstantiate);
    return CreateFromShader(shader, hideFlags);
}

void Material::Reset()
{
    Super::Reset();
    m_CustomRenderQueue = -1;
    ReleaseLiveSheet();
    m_PropertiesChanged = 1;
    m_SavedProperties.Clear();
    if (m_Shader.Resolve() != nullptr || Shader::GetErrorShader() != nullptr)
    {
        UpdateKeywordMask();
        BuildProperties();
    }
}

void Material::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    UpdateKeywordMask();
    ReleaseLiveSheet();
    m_PropertiesChanged = 1;
    BuildProperties();
}

int Material::GetRuntimeByteSize() const
{
    int size = Super::GetRuntimeByteSize();
    if (m_Properties != nullptr)
        size += m_Properties->GetMemoryUsage();
    return size;
}

void Material::ReleaseLiveSheet()
{
    m_FloatBindings.reset();
    if (m_Properties == nullptr)
        return;
    // Holders of the sheet beyond the material (recorded rendering work) must not mark a
    // material that may be gone.
    m_Properties->SetOwner(nullptr);
    m_Properties->Release();
    m_Properties = nullptr;
    m_SheetWithoutShader = false;
}

void Material::AdoptCopyOfSheet(const PropertySheet& source, bool withoutShader)
{
    ReleaseLiveSheet();
    m_Properties = new PropertySheet(source);
    m_Properties->SetOwner(this);
    m_SheetWithoutShader = withoutShader;
}

void Material::ReleaseProperties()
{
    ReleaseLiveSheet();
    m_PropertiesChanged = 1;
}

// ---- Shader, queue, keywords -----------------------------------------------------------------

Shader* Material::GetShader() const
{
    if (Shader* shader = m_Shader.Resolve())
        return shader;
    return Shader::GetErrorShader();
}

void Material::SetShader(Shader* shader)
{
    m_Shader = shader;
    if (shader == nullptr)
        return;
    BuildProperties();
    InvalidateDisplayLists();
}

int Material::GetRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Glintmark::RuntimeShader* runtime = RuntimeOf(GetShader());
    return runtime != nullptr ? runtime->GetRenderQueue() : Glintmark::kGeometryRenderQueue;
}

void Material::SetCustomRenderQueue(int queue)
{
    if (m_CustomRenderQueue != queue)
        m_CustomRenderQueue = queue;
}

void Material::SetShaderKeywords(const std::vector<EngineString>& names)
{
    m_ShaderKeywords = names;
    UpdateKeywordMask();
    UpdateHashes();
}

void Material::EnableKeyword(const std::string& name)
{
    for (const EngineString& keyword : m_ShaderKeywords)
        if (keyword.size() == name.size() && std::memcmp(keyword.data(), name.data(), name.size()) == 0)
            return;
    m_ShaderKeywords.emplace_back(name.c_str(), name.size());
    UpdateKeywordMask();
    UpdateHashes();
}

int Material::GetPassCount() const
{
    Glintmark::RuntimeShader* runtime = RuntimeOf(GetShader());
    const Glintmark::SubShader* active = runtime != nullptr ? runtime->GetActiveSubShader() : nullptr;
    return active != nullptr ? active->GetPassCount() : 0;
}

std::string Material::GetTag(const std::string& tag, bool activeOnly, const std::string& defaultValue) const
{
    Glintmark::RuntimeShader* runtime = RuntimeOf(m_Shader.Resolve());
    if (runtime == nullptr)
        return defaultValue;
    const ShaderTagID value = runtime->GetTag(GetShaderTagID(tag), activeOnly);
    return value >= 0 ? GetShaderTagName(value) : defaultValue;
}

// ---- Live sheet -----------------------------------------------------------------------------

void Material::BuildProperties()
{
    ReleaseLiveSheet();
    Glintmark::RuntimeShader* runtime = RuntimeOf(GetShader());
    if (runtime == nullptr)
    {
        // Nothing to draw with yet: the saved values are all there is, each in a sheet of the
        // material's own, so that what is set reads back.
        m_Properties = new PropertySheet();
        m_Properties->SetOwner(this);
        m_SheetWithoutShader = true;
        ApplyAllSavedProperties();
        UpdateHashes();
        return;
    }
    m_Properties = runtime->CreateMaterialPropertySheet();
    m_Properties->SetOwner(this);
    if (const PropertySheet* defaults = runtime->GetDefaultProperties())
        MergeShaderDefaults(m_SavedProperties, *defaults);
    ApplySavedProperties(m_SavedProperties, *m_Properties);
    UpdateHashes();
}

void Material::ApplyAllSavedProperties()
{
    PropertySheet& sheet = *m_Properties;
    for (const auto& [name, value] : m_SavedProperties.m_Floats)
        sheet.SetFloat(name, value);
    for (const auto& [name, color] : m_SavedProperties.m_Colors)
    {
        sheet.AddColorProperty(name);
        sheet.SetVector(name, LiveColor(name, color));
    }
    for (const auto& [name, env] : m_SavedProperties.m_TexEnvs)
        sheet.SetTextureWithPlacement(name, env.texture.Resolve(), env.scale.x, env.scale.y, env.offset.x, env.offset.y);
}

PropertySheet& Material::EnsureProperties()
{
    if (m_Properties == nullptr)
        BuildProperties();
    return *m_Properties;
}

PropertySheet& Material::GetProperties()
{
    return EnsureProperties();
}

Vector4f Material::LiveColor(FastPropertyName name, const ColorRGBAf& color) const
{
    ColorRGBAf live = color;
    if (IsLinearColorSpace() && m_Properties->IsColorProperty(name))
        live = GammaToLinearSpace(color);
    return Vector4f(live.r, live.g, live.b, live.a);
}

// ---- Property values ------------------------------------------------------------------------
// Each setter builds the sheet first, so that the shader's declared properties are saved
// before the value is: a value for a declared property is saved even on a material that had
// not built its sheet yet.

void Material::SetFloat(FastPropertyName name, float value)
{
    if (m_FloatBindings != nullptr)
        if (FloatBinding* binding = m_FloatBindings->Find(name.index))
        {
            if (binding->saved != nullptr)
                *binding->saved = value;
            m_PropertiesChanged = 1;
            *binding->live = value;
            if (binding->feedsHash)
                UpdateHashesForProperty(name);
            return;
        }
    SetUnboundFloat(name, value);
}

// Kept out of SetFloat so that a bound float's set saves no registers and makes no frame.
void Material::SetUnboundFloat(FastPropertyName name, float value)
{
    PropertySheet& sheet = EnsureProperties();
    if (float* saved = FindSaved(m_SavedProperties.m_Floats, name, 0.0f))
        *saved = value;
    m_PropertiesChanged = 1;
    sheet.SetFloat(name, value);
    UpdateHashesForProperty(name);
    if (m_FloatBindings == nullptr && !m_SheetWithoutShader)
        BindFloats();
}

void Material::BindFloats()
{
    auto bindings = std::make_unique<Glintmark::PropertyValueMap<FloatBinding>>();
    const auto& floats = m_Properties->GetFloats();
    for (size_t i = 0; i < floats.Size(); ++i)
    {
        FastPropertyName name;
        name.index = floats.IdAt(i);
        auto saved = m_SavedProperties.m_Floats.find(name);
        FloatBinding binding;
        binding.live = &floats.ValueAt(i);
        binding.saved = saved != m_SavedProperties.m_Floats.end() ? &saved->second : nullptr;
        binding.feedsHash = std::binary_search(m_HashInputs.begin(), m_HashInputs.end(), name.index);
        bindings->Insert(name.index, binding);
    }
    m_FloatBindings = std::move(bindings);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    PropertySheet& sheet = EnsureProperties();
    if (ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, name, ColorRGBAf(0, 0, 0, 0)))
        *saved = color;
    m_PropertiesChanged = 1;
    if (m_SheetWithoutShader)
        sheet.AddColorProperty(name);
    sheet.SetVector(name, LiveColor(name, color));
    UpdateHashesForProperty(name);
}

void Material::SetColorComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    PropertySheet& sheet = EnsureProperties();
    if (ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, name, ColorRGBAf(0, 0, 0, 0)))
        (&saved->r)[index] = value;
    m_PropertiesChanged = 1;
    if (m_SheetWithoutShader)
        sheet.AddColorProperty(name);
    // Animated components arrive one at a time: alpha is converted like the others.
    const float live = IsLinearColorSpace() && sheet.IsColorProperty(name) ? GammaToLinearSpace(value) : value;
    sheet.SetVectorComponent(name, index, live);
    UpdateHashesForProperty(name);
}

void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    PropertySheet& sheet = EnsureProperties();
    m_PropertiesChanged = 1;
    sheet.SetArray(name, 16, matrix.m_Data);
    UpdateHashesForProperty(name);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    // Only a shader that can draw binds textures; the saved reference is kept either way.
    const bool binds = RuntimeOf(m_Shader.Resolve()) != nullptr;
    if (binds || m_Properties == nullptr || m_SheetWithoutShader)
        EnsureProperties();
    if (OrmelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name, OrmelTexEnv()))
        saved->texture = texture;
    if (!binds && !m_SheetWithoutShader)
        return;
    m_PropertiesChanged = 1;
    m_Properties->SetTexture(name, texture);
    UpdateHashesForProperty(name);
}

void Material::SetTextureOffset(FastPropertyName name, float x, float y)
{
    PropertySheet& sheet = EnsureProperties();
    if (OrmelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name, OrmelTexEnv()))
        saved->offset = Vector2f(x, y);
    m_PropertiesChanged = 1;
    sheet.SetTextureOffset(name, x, y);
    UpdateHashesForProperty(name);
}

void Material::SetTextureScale(FastPropertyName name, float x, float y)
{
    PropertySheet& sheet = EnsureProperties();
    if (OrmelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name, OrmelTexEnv()))
        saved->scale = Vector2f(x, y);
    m_PropertiesChanged = 1;
    sheet.SetTextureScale(name, x, y);
    UpdateHashesForProperty(name);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    PropertySheet& sheet = EnsureProperties();
    if (OrmelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name, OrmelTexEnv()))
    {
        float* components[] = {&saved->scale.x, &saved->scale.y, &saved->offset.x, &saved->offset.y};
        *components[index] = value;
    }
    m_PropertiesChanged = 1;
    sheet.SetTextureScaleOffsetComponent(name, index, value);
    UpdateHashesForProperty(name);
}

float Material::GetFloat(FastPropertyName name)
{
    const float* value = EnsureProperties().FindFloat(name.index);
    return value != nullptr ? *value : 0.0f;
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    PropertySheet& sheet = EnsureProperties();
    const Vector4f* value = sheet.FindVector(name.index);
    if (value == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    const ColorRGBAf live(value->x, value->y, value->z, value->w);
    return IsLinearColorSpace() && sheet.IsColorProperty(name) ? LinearToGammaSpace(live) : live;
}

Texture* Material::GetTexture(FastPropertyName name) const
{
    auto found = m_SavedProperties.m_TexEnvs.find(name);
    return found != m_SavedProperties.m_TexEnvs.end() ? found->second.texture.Resolve() : nullptr;
}

Vector2f Material::GetTextureOffset(FastPropertyName name) const
{
    auto found = m_SavedProperties.m_TexEnvs.find(name);
    return found != m_SavedProperties.m_TexEnvs.end() ? found->second.offset : Vector2f(0, 0);
}

bool Material::HasProperty(FastPropertyName name)
{
    return EnsureProperties().HasProperty(name);
}

// ---- Copies ---------------------------------------------------------------------------------

void Material::CopyPropertiesFromMaterial(Material& other)
{
    if (&other == this)
        return;
    m_SavedProperties = other.m_SavedProperties;
    AdoptCopyOfSheet(other.EnsureProperties(), other.m_SheetWithoutShader);
    m_PropertiesChanged = 1;
    if (m_Shader.Resolve() == nullptr)
        Shader::GetErrorShader();
    UpdateHashes();
}

Material* Material::MakeInstanceCopy()
{
    return CreateObject(kAfterLoadInstantiate, kMemBaseObject);
}

Material* Material::GetInstantiated(Material* material, Object* renderer, int quiet)
{
    if (material == nullptr)
        material = GetDefaultMaterial();
    if (material == nullptr)
        return nullptr;
    const InstanceID owner = renderer != nullptr ? renderer->GetInstanceID() : 0;
    if (material->m_InstantiatedFor == owner)
        return material;
    if ((quiet & 1) == 0 && !IsWorldPlaying())
        ReportLogMessage("Instantiating material due to calling renderer.material during edit mode. This will leak "
                         "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
                         0, "", __LINE__, kLogModeError, owner, 0);

    Material* copy = material->MakeInstanceCopy();
    if (copy == nullptr)
        return nullptr;
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_InstantiatedFor = owner;
    if (material->m_Properties != nullptr)
        copy->AdoptCopyOfSheet(*material->m_Properties, material->m_SheetWithoutShader);
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_StateKey = material->m_StateKey;
    copy->m_HashInputs = material->m_HashInputs;
    copy->m_FloatBindings.reset();
    return copy;
}

// ---- Shared internal materials --------------------------------------------------------------

Material* Material::GetDefaultMaterial()
{
    if (auto* existing = dynamic_pptr_cast<Material>(FindObjectByInstanceID(s_DefaultMaterial)))
        return existing;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    Material* material = nullptr;
    if (shader != nullptr)
        material = CreateFromShader(shader, kEngineHideFlags);
    else
    {
        // Before the built-in resources: a material without a shader all the same, so that
        // primitives and renderers have one.
        material = CreateObject();
        if (material != nullptr)
            material->SetHideFlags(kEngineHideFlags);
    }
    s_DefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Material* Material::GetEmptyMaterial()
{
    if (auto* existing = dynamic_pptr_cast<Material>(FindObjectByInstanceID(s_EmptyMaterial)))
        return existing;
    Material* material = CreateObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(kEngineHideFlags);
    s_EmptyMaterial = material->GetInstanceID();
    return material;
}

// ---- Passes ---------------------------------------------------------------------------------

const VertexChannelMap* Material::SetPass(int passIndex, int subShaderIndex)
{
    return SetPassOfOwnShader(passIndex, GetShader(), subShaderIndex);
}

const VertexChannelMap* Material::SetPassOfOwnShader(int passIndex, Shader* shader, int subShaderIndex)
{
    MaterialKeywordScope keywords(m_ShaderKeywordSet);
    if (m_Properties == nullptr)
        BuildProperties();
    if (m_PropertiesChanged != 0)
        InvalidateDisplayLists();
    const uint32_t key = m_StateKey;
    if (m_Properties == nullptr)
        BuildProperties();
    Glintmark::RuntimeShader* runtime = RuntimeOf(shader);
    if (runtime != nullptr && subShaderIndex < 0)
        subShaderIndex = runtime->GetActiveSubShaderIndex();
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    Glintmark::SubShader* subShader = runtime->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= subShader->GetPassCount())
        return nullptr;
    return subShader->GetPass(passIndex)->Apply(key, m_Properties, shader);
}

const VertexChannelMap* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    // The loops call this for every pass: a shader at hand is known as the material's own by
    // its identifier, without resolving the material's reference.
    const InstanceID ownID = m_Shader.GetInstanceID();
    const bool own = shader != nullptr ? ownID != 0 && shader->GetInstanceID() == ownID : m_Shader.Resolve() == nullptr;
    if (own)
        return SetPassOfOwnShader(passIndex, shader != nullptr ? shader : Shader::GetErrorShader(), subShaderIndex);
    MaterialKeywordScope keywords(m_ShaderKeywordSet);
    PropertySheet& sheet = EnsureProperties();
    Glintmark::RuntimeShader* runtime = RuntimeOf(shader);
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    Glintmark::SubShader* subShader = runtime->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= subShader->GetPassCount())
        return nullptr;
    return subShader->GetPass(passIndex)->Apply(m_StateKey, &sheet, shader);
}

const VertexChannelMap* Material::ApplyShadowPass(Shader* shader, int subShaderIndex, bool caster)
{
    MaterialKeywordScope keywords(m_ShaderKeywordSet);
    PropertySheet& sheet = EnsureProperties();
    if (shader == nullptr || RuntimeOf(shader) == nullptr)
        return nullptr;
    Glintmark::Pass* pass =
        caster ? shader->GetShadowCasterPassToUse(subShaderIndex) : shader->GetShadowCollectorPassToUse(subShaderIndex);
    return pass != nullptr ? pass->Apply(m_StateKey, &sheet, shader) : nullptr;
}

const VertexChannelMap* Material::SetShadowCasterPass(int subShaderIndex)
{
    return ApplyShadowPass(GetShader(), subShaderIndex, true);
}

const VertexChannelMap* Material::SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex)
{
    if (shader == m_Shader.Resolve())
        return SetShadowCasterPass(subShaderIndex);
    return ApplyShadowPass(shader, subShaderIndex, true);
}

const VertexChannelMap* Material::SetShadowCollectorPass(int subShaderIndex)
{
    return ApplyShadowPass(GetShader(), subShaderIndex, false);
}

const VertexChannelMap* Material::SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex)
{
    if (shader == m_Shader.Resolve())
        return SetShadowCollectorPass(subShaderIndex);
    return ApplyShadowPass(shader, subShaderIndex, false);
}

// ---- Caches ---------------------------------------------------------------------------------

void Material::InvalidateDisplayLists()
{
    for (PassDisplayLists& lists : m_PassDisplayLists)
    {
        for (ThreadSharedObject*& entry : lists.entries)
            if (entry != nullptr)
            {
                entry->Release();
                entry = nullptr;
            }
        for (ThreadSharedObject*& entry : lists.extra)
            if (entry != nullptr)
            {
                entry->Release();
                entry = nullptr;
            }
    }
    m_PropertiesChanged = 0;
}

void Material::UpdateKeywordMask()
{
    m_ShaderKeywordSet.Reset();
    // A name the full keyword table refused (index 64) enables nothing: its bit would be
    // another keyword's.
    for (const EngineString& name : m_ShaderKeywords)
        m_ShaderKeywordSet.Enable(GetShaderKeywordIndex(std::string_view(name.data(), name.size())));
}

void Material::UpdateHashes()
{
    m_ShadowCollectorHash = 0;
    m_ShadowCasterHash = 0;
    m_StateKey = 0;
    m_HashInputs.clear();
    m_FloatBindings.reset();
    Shader* shader = m_Shader.Resolve();
    Glintmark::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || m_Properties == nullptr)
        return;
    if (Glintmark::Pass* caster = shader->GetShadowCasterPass())
    {
        m_ShadowCasterHash = ShadowPassHash(caster, m_ShaderKeywordSet, m_Properties);
        const auto& ids = caster->GetPropertyUse().ids;
        m_HashInputs.insert(m_HashInputs.end(), ids.begin(), ids.end());
    }
    if (Glintmark::Pass* collector = shader->GetShadowCollectorPass())
    {
        m_ShadowCollectorHash = ShadowPassHash(collector, m_ShaderKeywordSet, m_Properties);
        const auto& ids = collector->GetPropertyUse().ids;
        m_HashInputs.insert(m_HashInputs.end(), ids.begin(), ids.end());
    }
    for (FastPropertyName name : runtime->GetStatePropertyIDs())
        m_HashInputs.push_back(name.index);
    std::sort(m_HashInputs.begin(), m_HashInputs.end());
    m_HashInputs.erase(std::unique(m_HashInputs.begin(), m_HashInputs.end()), m_HashInputs.end());
    m_StateKey = Glintmark::ComputeStateValuesHash(runtime->GetStatePropertyIDs(), m_Properties);
    runtime->CreateStateObjects(m_StateKey, m_Properties);
}

void Material::UpdateHashesForProperty(FastPropertyName name)
{
    // Most properties feed no hash: the inputs gathered with the hashes answer that without
    // resolving the shader.
    if (!std::binary_search(m_HashInputs.begin(), m_HashInputs.end(), name.index))
        return;
    Shader* shader = m_Shader.Resolve();
    Glintmark::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || m_Properties == nullptr)
        return;
    Glintmark::Pass* caster = shader->GetShadowCasterPass();
    if (caster != nullptr && caster->GetPropertyUse().Contains(name.index))
        m_ShadowCasterHash = ShadowPassHash(caster, m_ShaderKeywordSet, m_Properties);
    Glintmark::Pass* collector = shader->GetShadowCollectorPass();
    if (collector != nullptr && collector->GetPropertyUse().Contains(name.index))
        m_ShadowCollectorHash = ShadowPassHash(collector, m_ShaderKeywordSet, m_Properties);
    const auto& stateIds = runtime->GetStatePropertyIDs();
    if (std::find(stateIds.begin(), stateIds.end(), name) == stateIds.end())
        return;
    m_StateKey = Glintmark::ComputeStateValuesHash(stateIds, m_Properties);
    runtime->CreateStateObjects(m_StateKey, m_Properties);
}

ORMEL_IMPLEMENT_TRANSFER(Material)
} // namespace Ormel

namespace
{
// The default and empty materials live until the engine shuts down.
void CleanupMaterialClass()
{
    for (InstanceID* kept : {&s_DefaultMaterial, &s_EmptyMaterial})
    {
        if (Object* material = FindObjectByInstanceID(*kept))
            DeleteObject(material);
        *kept = 0;
    }
}
} // namespace

ORMEL_IMPLEMENT_CLASS(Ormel::Material, nullptr, nullptr, CleanupMaterialClass);
