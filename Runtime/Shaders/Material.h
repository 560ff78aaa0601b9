#pragma once
// A material, as far as the scene needs one: the shader it draws with. And the default
// material that primitives and new renderers get.

#include "Runtime/Core/BaseClasses/NamedObject.h"

class Material : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Material, NamedObject)
public:
    explicit Material(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}

    // The shader by instance identifier; 0 for none.
    InstanceID GetShader() const { return m_Shader; }
    void SetShader(InstanceID shader) { m_Shader = shader; }

    // Set whenever a property value changes, also by the texture environments of the
    // material's sheet when a texture's UV scale or mip bias changes.
    bool GetPropertiesChanged() const { return m_PropertiesChanged; }
    void SetPropertiesChanged(bool changed) { m_PropertiesChanged = changed; }

private:
    InstanceID m_Shader = 0;
    bool m_PropertiesChanged = false;
};

// Made on first use from the shader "Diffuse" (the built-in error shader when there is no
// such shader), hidden (flags 13), and found again by its identifier while it lives.
Material* GetDefaultMaterial();
