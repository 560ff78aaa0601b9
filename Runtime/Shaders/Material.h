#pragma once
// A material, as far as the scene needs one: the shader it draws with. And the default
// material that primitives and new renderers get.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"

class Material : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Material, NamedObject)
public:
    explicit Material(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}

    // Colours by property name, as scripts set them; a name never set answers opaque white,
    // the value a shader's colour property starts from.
    ColorRGBAf GetColor(const char* name) const;
    void SetColor(const char* name, const ColorRGBAf& color);
    // The copy a renderer makes of a shared material the first time a script asks for the
    // renderer's own: the name with " (Instance)", the shader and the colours, and the
    // renderer it belongs to, so that the renderer hands back the same copy afterwards.
    Material* CreateInstanceFor(InstanceID renderer) const;
    InstanceID GetInstanceOwner() const { return m_InstanceOwner; }

    // The shader by instance identifier; 0 for none.
    InstanceID GetShader() const { return m_Shader; }
    void SetShader(InstanceID shader) { m_Shader = shader; }

    // Set whenever a property value changes, also by the texture environments of the
    // material's sheet when a texture's UV scale or mip bias changes.
    bool GetPropertiesChanged() const { return m_PropertiesChanged; }
    void SetPropertiesChanged(bool changed) { m_PropertiesChanged = changed; }

private:
    std::vector<std::pair<std::string, ColorRGBAf>> m_Colors;
    InstanceID m_InstanceOwner = 0;
    InstanceID m_Shader = 0;
    bool m_PropertiesChanged = false;
};

// Made on first use from the shader "Diffuse" (the built-in error shader when there is no
// such shader), hidden (flags 13), and found again by its identifier while it lives.
Material* GetDefaultMaterial();
