#include "Runtime/Shaders/Material.h"

#include <cstring>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/IMaterialQueries.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
InstanceID s_DefaultMaterial = 0;

// What materials answer to culling, registered while the shaders are in the program.
class MaterialQueries : public IMaterialQueries
{
public:
    bool NeedsForwardOnPrePass(InstanceID identifier) const override
    {
        Material* material = dynamic_pptr_cast<Material>(FindObjectByInstanceID(identifier));
        if (material == nullptr)
            return false;
        Shader* shader = dynamic_pptr_cast<Shader>(FindObjectByInstanceID(material->GetShader()));
        return shader == nullptr || shader->GetDefaultPrePassSubShaderIndex() == -1;
    }
};

const MaterialQueries s_MaterialQueries;
const bool s_MaterialQueriesRegistered = (SetMaterialQueries(&s_MaterialQueries), true);
} // namespace

namespace
{
// What the live sheet holds of a colour.
Vector4f LiveColor(const ColorRGBAf& color)
{
    const ColorRGBAf live = GetActiveColorSpace() == 1 ? GammaToLinearSpace(color) : color;
    return Vector4f(live.r, live.g, live.b, live.a);
}

FastPropertyName Named(int32_t identifier)
{
    FastPropertyName name;
    name.index = identifier;
    return name;
}

template <class Map, class Value>
bool FindValue(const Map& map, int32_t name, Value& value)
{
    auto found = map.find(name);
    if (found == map.end())
        return false;
    value = found->second;
    return true;
}

Glintmark::PropertySheet* NewSheet(Material* owner)
{
    auto* sheet = new Glintmark::PropertySheet();
    sheet->SetOwner(owner);
    return sheet;
}
} // namespace

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Properties(NewSheet(this))
{
}

Material::~Material()
{
    m_Properties->SetOwner(nullptr);
    m_Properties->Release();
}

void Material::SetColor(int32_t name, const ColorRGBAf& color)
{
    m_Colors[name] = color;
    m_Properties->AddColorProperty(Named(name));
    m_Properties->SetVector(Named(name), LiveColor(color));
    m_PropertiesChanged = true;
}

void Material::SetFloat(int32_t name, float value)
{
    m_Floats[name] = value;
    m_Properties->SetFloat(Named(name), value);
    m_PropertiesChanged = true;
}

void Material::SetMatrix(int32_t name, const Matrix4x4f& value)
{
    m_Matrices[name] = value;
    m_Properties->SetArray(Named(name), 16, value.m_Data);
    m_PropertiesChanged = true;
}

void Material::SetTexture(int32_t name, InstanceID texture)
{
    m_Textures[name] = texture;
    BindTexture(name, texture);
    m_PropertiesChanged = true;
}

void Material::BindTexture(int32_t name, InstanceID texture)
{
    m_Properties->SetTexture(Named(name), dynamic_pptr_cast<Texture>(FindObjectByInstanceID(texture)));
}

bool Material::GetColor(int32_t name, ColorRGBAf& color) const
{
    return FindValue(m_Colors, name, color);
}

bool Material::GetFloat(int32_t name, float& value) const
{
    return FindValue(m_Floats, name, value);
}

bool Material::GetMatrix(int32_t name, Matrix4x4f& value) const
{
    return FindValue(m_Matrices, name, value);
}

bool Material::GetTexture(int32_t name, InstanceID& texture) const
{
    return FindValue(m_Textures, name, texture);
}

void Material::RemoveColor(int32_t name)
{
    if (m_Colors.erase(name) != 0)
        RebuildProperties();
}

void Material::RemoveFloat(int32_t name)
{
    if (m_Floats.erase(name) != 0)
        RebuildProperties();
}

void Material::RemoveMatrix(int32_t name)
{
    if (m_Matrices.erase(name) != 0)
        RebuildProperties();
}

void Material::RebuildProperties()
{
    m_Properties->SetOwner(nullptr);
    m_Properties->Release();
    m_Properties = NewSheet(this);
    for (const auto& [name, color] : m_Colors)
    {
        m_Properties->AddColorProperty(Named(name));
        m_Properties->SetVector(Named(name), LiveColor(color));
    }
    for (const auto& [name, value] : m_Floats)
        m_Properties->SetFloat(Named(name), value);
    for (const auto& [name, value] : m_Matrices)
        m_Properties->SetArray(Named(name), 16, value.m_Data);
    for (const auto& [name, texture] : m_Textures)
        BindTexture(name, texture);
    m_PropertiesChanged = true;
}

ColorRGBAf Material::GetColor(const char* name) const
{
    ColorRGBAf color(1.0f, 1.0f, 1.0f, 1.0f);
    GetColor(FastPropertyName(name).index, color);
    return color;
}

void Material::SetColor(const char* name, const ColorRGBAf& color)
{
    SetColor(FastPropertyName(name).index, color);
}

float Material::GetFloat(const char* name) const
{
    float value = 0.0f;
    GetFloat(FastPropertyName(name).index, value);
    return value;
}

void Material::SetFloat(const char* name, float value)
{
    SetFloat(FastPropertyName(name).index, value);
}

InstanceID Material::GetTexture(const char* name) const
{
    InstanceID texture = 0;
    GetTexture(FastPropertyName(name).index, texture);
    return texture;
}

void Material::SetTexture(const char* name, InstanceID texture)
{
    SetTexture(FastPropertyName(name).index, texture);
}

Material* Material::CreateInstanceFor(InstanceID renderer) const
{
    auto* copy = static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    if (copy == nullptr)
        return nullptr;
    copy->SetName((std::string(GetName()) + " (Instance)").c_str());
    copy->m_Shader = m_Shader;
    copy->m_Colors = m_Colors;
    copy->m_Floats = m_Floats;
    copy->m_Matrices = m_Matrices;
    copy->m_Textures = m_Textures;
    copy->RebuildProperties();
    copy->m_InstanceOwner = renderer;
    return copy;
}

Material* GetDefaultMaterial()
{
    Object* existing = FindObjectByInstanceID(s_DefaultMaterial);
    if (existing != nullptr && existing->GetClassID() == kClassMaterial)
        return static_cast<Material*>(existing);

    const ScriptMapper* mapper = GetScriptMapper();
    Object* shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    Material* material =
        static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->SetShader(shader != nullptr ? shader->GetInstanceID() : 0);
    material->SetHideFlags(13);
    s_DefaultMaterial = material->GetInstanceID();
    return material;
}

namespace
{
// The default material lives until the engine shuts down.
void CleanupMaterialClass()
{
    if (Object* material = FindObjectByInstanceID(s_DefaultMaterial))
        DeleteObject(material);
    s_DefaultMaterial = 0;
}
}

ORMEL_IMPLEMENT_CLASS(Material, nullptr, nullptr, CleanupMaterialClass);
