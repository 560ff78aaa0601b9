#pragma once
// OrmelEngine.Material: a shader with the values its passes read. Values are set and read by
// property identifier (Shader.PropertyToID); the forms taking a name look the identifier up
// first, one more native call each. The main colour ("_Color") is `color` and the main
// texture ("_MainTex") `mainTexture`. A null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector4.h"

namespace OrmelEngine
{
struct Material : Object
{
    // A material on a shader made from the shader source text.
    void ctor_contents(brevix::String* contents);
    void ctor_shader(Shader* shader);
    // The source's name, shader and saved values.
    void ctor_source(Material* source);
    static void Internal_CreateWithString(Material* self, brevix::String* contents);
    static void Internal_CreateWithShader(Material* self, Shader* shader);
    static void Internal_CreateWithMaterial(Material* self, Material* source);

    // The error shader when none is set.
    Shader* get_shader();
    void set_shader(Shader* value);

    Color get_color();
    void set_color(Color value);
    // A property the material does not have reads (0, 0, 0, 0).
    Color GetColor(brevix::String* propertyName);
    Color GetColor(int32_t nameID);
    void SetColor(brevix::String* propertyName, Color color);
    void SetColor(int32_t nameID, Color color) { INTERNAL_CALL_SetColor(this, nameID, color); }
    static void INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color& color);
    // A vector is kept as a colour: x, y, z, w become r, g, b, a.
    void SetVector(brevix::String* propertyName, Vector4 vector);
    void SetVector(int32_t nameID, Vector4 vector);

    Texture* get_mainTexture();
    void set_mainTexture(Texture* value);
    // A property the material does not have, or a texture that is gone, reads null.
    Texture* GetTexture(brevix::String* propertyName);
    Texture* GetTexture(int32_t nameID);
    void SetTexture(brevix::String* propertyName, Texture* texture);
    void SetTexture(int32_t nameID, Texture* texture);
    // The offset and scale pass the name itself; the native side looks it up.
    // The saved offset; (0, 0) for a texture property without one.
    Vector2 get_mainTextureOffset();
    Vector2 GetTextureOffset(brevix::String* propertyName);
    static void INTERNAL_CALL_GetTextureOffset(Material* self, brevix::String* propertyName, Vector2& value);
    void set_mainTextureOffset(Vector2 value);
    void set_mainTextureScale(Vector2 value);
    void SetTextureOffset(brevix::String* propertyName, Vector2 offset);
    void SetTextureScale(brevix::String* propertyName, Vector2 scale);
    static void INTERNAL_CALL_SetTextureOffset(Material* self, brevix::String* propertyName, Vector2& offset);
    static void INTERNAL_CALL_SetTextureScale(Material* self, brevix::String* propertyName, Vector2& scale);

    // A property the material does not have reads 0.
    float GetFloat(brevix::String* propertyName);
    float GetFloat(int32_t nameID);
    void SetFloat(brevix::String* propertyName, float value);
    void SetFloat(int32_t nameID, float value);
    void SetInt(brevix::String* propertyName, int32_t value);
    bool HasProperty(brevix::String* propertyName);
    bool HasProperty(int32_t nameID);

    // Sets the device up for the pass; false for a pass the shader does not have (logged) or
    // one the quality level leaves out.
    bool SetPass(int32_t pass);
    // Negative: the shader's queue.
    int32_t get_renderQueue();
    void set_renderQueue(int32_t value);
    void CopyPropertiesFromMaterial(Material* mat);
    void EnableKeyword(brevix::String* keyword);
    brevix::Array<brevix::String*>* get_shaderKeywords();
    BREVIX_CLASS(Material)
};
} // namespace OrmelEngine
