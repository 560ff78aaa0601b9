#include "Runtime/Shaders/Material.h"

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/BuiltinResourceManager.h"

namespace
{
InstanceID s_DefaultMaterial = 0;

// The shaders by name are those loaded; the script mapper's own table comes with the
// shader system.
Object* FindShader(const char* name)
{
    dynamic_array<Object*> shaders(kMemTempAlloc);
    FindObjectsOfClass(kClassShader, &shaders, true);
    for (Object* shader : shaders)
        if (strcmp(shader->GetName(), name) == 0)
            return shader;
    return nullptr;
}
}

ColorRGBAf Material::GetColor(const char* name) const
{
    for (const auto& [key, color] : m_Colors)
        if (key == name)
            return color;
    return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

void Material::SetColor(const char* name, const ColorRGBAf& color)
{
    for (auto& [key, stored] : m_Colors)
        if (key == name)
        {
            stored = color;
            return;
        }
    m_Colors.emplace_back(name, color);
}

Material* Material::CreateInstanceFor(InstanceID renderer) const
{
    auto* copy = static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    if (copy == nullptr)
        return nullptr;
    copy->SetName((std::string(GetName()) + " (Instance)").c_str());
    copy->m_Shader = m_Shader;
    copy->m_Colors = m_Colors;
    copy->m_InstanceOwner = renderer;
    return copy;
}

Material* GetDefaultMaterial()
{
    Object* existing = FindObjectByInstanceID(s_DefaultMaterial);
    if (existing != nullptr && existing->GetClassID() == kClassMaterial)
        return static_cast<Material*>(existing);

    Object* shader = FindShader("Diffuse");
    if (shader == nullptr)
        shader = GetBuiltinResource(kClassShader, "Internal-ErrorShader.shader");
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
