#pragma once
// A material, as far as the scene and the render loops need one: the shader it draws with and
// the values set on it, by property identifier or, as scripts set them, by property name
// (colours, floats, textures). And the default material that primitives and new renderers get.

#include <cstdint>
#include <unordered_map>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/PropertySheet.h"

class Material : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Material, NamedObject)
public:
    explicit Material(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Material() override;

    // Values by property identifier, kept on the material (colours as given, in gamma space)
    // and in the live sheet its passes read (colours carried into linear space when the
    // colour space is linear). Each marks the properties changed.
    void SetColor(int32_t name, const ColorRGBAf& color);
    void SetFloat(int32_t name, float value);
    void SetMatrix(int32_t name, const Matrix4x4f& value);
    // A texture by instance identifier (0 for none): the identifier is what the material keeps
    // and answers; the live sheet binds the texture when it is loaded, nothing otherwise.
    void SetTexture(int32_t name, InstanceID texture);
    // False when the material holds no such value.
    bool GetColor(int32_t name, ColorRGBAf& color) const;
    bool GetFloat(int32_t name, float& value) const;
    bool GetMatrix(int32_t name, Matrix4x4f& value) const;
    bool GetTexture(int32_t name, InstanceID& texture) const;
    // Drop a value, from the live sheet too (which is then made again: sheets never lose an
    // entry).
    void RemoveColor(int32_t name);
    void RemoveFloat(int32_t name);
    void RemoveMatrix(int32_t name);

    // Colours by property name, as scripts set them; a name never set answers opaque white,
    // the value a shader's colour property starts from.
    ColorRGBAf GetColor(const char* name) const;
    void SetColor(const char* name, const ColorRGBAf& color);
    // Floats by property name; a name never set answers 0.
    float GetFloat(const char* name) const;
    void SetFloat(const char* name, float value);
    // Textures by property name, by instance identifier; a name never set answers 0 (none).
    InstanceID GetTexture(const char* name) const;
    void SetTexture(const char* name, InstanceID texture);

    // The copy a renderer makes of a shared material the first time a script asks for the
    // renderer's own: the name with " (Instance)", the shader and the values, and the
    // renderer it belongs to, so that the renderer hands back the same copy afterwards.
    Material* CreateInstanceFor(InstanceID renderer) const;
    InstanceID GetInstanceOwner() const { return m_InstanceOwner; }

    // The shader by instance identifier; 0 for none.
    InstanceID GetShader() const { return m_Shader; }
    void SetShader(InstanceID shader) { m_Shader = shader; }

    // The live sheet the material's passes read; its owner is the material.
    const Glintmark::PropertySheet& GetProperties() const { return *m_Properties; }

    // Set whenever a property value changes, also by the texture environments of the
    // material's sheet when a texture's UV scale or mip bias changes.
    bool GetPropertiesChanged() const { return m_PropertiesChanged; }
    void SetPropertiesChanged(bool changed) { m_PropertiesChanged = changed; }

private:
    void RebuildProperties();
    void BindTexture(int32_t name, InstanceID texture);

    std::unordered_map<int32_t, ColorRGBAf> m_Colors;
    std::unordered_map<int32_t, float> m_Floats;
    std::unordered_map<int32_t, Matrix4x4f> m_Matrices;
    std::unordered_map<int32_t, InstanceID> m_Textures;
    // Held by reference: recorded rendering work may hold it past a rebuild.
    Glintmark::PropertySheet* m_Properties;
    InstanceID m_InstanceOwner = 0;
    InstanceID m_Shader = 0;
    bool m_PropertiesChanged = false;
};

// Made on first use from the shader "Diffuse" (the built-in error shader when there is no
// such shader), hidden (flags 13), and found again by its identifier while it lives.
Material* GetDefaultMaterial();
