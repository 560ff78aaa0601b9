#pragma once
// A material binds a shader to the values its passes read. It keeps them twice: the saved
// properties (SavedProperties.h), which are what its file stores, what copies carry over and
// what scripts change, and the live sheet, a copy of the shader's default sheet overlaid with
// the saved values and carried into the active colour space, which is what a pass reads. It
// also holds its shader keywords with their mask, an optional custom render queue and three
// hashes: one picks the device state objects when a pass is applied, two are the upper
// halves of the shadow caster and collector sort keys.
//
// Setters change a saved value only when the saved properties hold the name (every
// property the shader declares is saved with its default the first time the sheet is built);
// a value for an undeclared property lives in the live sheet alone and goes with its next
// rebuild. Changing shaders keeps saved values the new shader does not declare.
//
// Without any shader to draw with (neither its own nor the built-in error shader, as before
// the built-in resources are loaded) the live sheet is an empty one of its own and setters
// save what they are given, so nothing set is lost before a shader arrives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/SavedProperties.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class Shader;
class Texture;
class ThreadSharedObject;
struct VertexChannelMap;

namespace Ormel
{
class Material : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Material, NamedObject)
    // Version 3: "m_Name", "m_Shader", "m_ShaderKeywords", "m_CustomRenderQueue",
    // "m_SavedProperties". Writing builds the live sheet first, so that a material that never
    // built one writes its shader's defaults too; reading leaves the sheet to AfterLoad.
    ORMEL_DECLARE_SERIALIZE(Material)
public:
    explicit Material(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Releases the live sheet and the cached display lists.
    ~Material() override;

    // ---- Creation ---------------------------------------------------------------------------
    // A new material with a runtime identifier, reset and loaded.
    static Material* CreateObject(AfterLoadMode mode = kAfterLoadInstantiate, MemoryLabel label = kMemBaseObject);
    // Named after the shader, with its sheet built; null, and nothing made, without a shader.
    static Material* CreateFromShader(Shader* shader, int hideFlags);
    // The source's name, shader and saved properties; keywords and queue are not copied.
    static Material* CreateFromMaterial(const Material& source, int hideFlags);
    // A shader made from the text (on the material's label, with the hide flags), then a
    // material of it.
    static Material* CreateFromShaderSource(const std::string& text, int hideFlags);

    // Custom queue -1, no live sheet, empty saved properties (keywords stay); built again
    // when a shader (or the error shader) is there.
    void Reset() override;
    // Keyword mask and live sheet made again.
    void AfterLoad(AfterLoadMode mode) override;
    // The object's size and the live sheet's.
    int GetRuntimeByteSize() const override;
    // Drops the live sheet (all objects unloaded); the next use builds it.
    void ReleaseProperties();

    // ---- Shader, queue, keywords ---------------------------------------------------------------
    // The shader, or the error shader when the reference does not resolve.
    Shader* GetShader() const;
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    // A shader: stored, the sheet built again, display lists dropped. Null: only the
    // reference is cleared; the sheet and hashes stay until the next rebuild.
    void SetShader(Shader* shader);
    // The custom queue when it is 0 or more, else the shader's.
    int GetRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue);
    const std::vector<EngineString>& GetShaderKeywords() const { return m_ShaderKeywords; }
    void SetShaderKeywords(const std::vector<EngineString>& names);
    // Appends the name unless it is there already.
    void EnableKeyword(const std::string& name);
    ShaderKeywordSet GetShaderKeywordSet() const { return m_ShaderKeywordSet; }
    // The active sub-shader's pass count.
    int GetPassCount() const;
    // The tag's value name, or the default value.
    std::string GetTag(const std::string& tag, bool activeOnly, const std::string& defaultValue) const;

    // ---- Property values ---------------------------------------------------------------------
    void SetFloat(FastPropertyName name, float value);
    // Saved as given; the live sheet gets it in the active colour space.
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    // One component (0 to 3), converted whatever the index, alpha included.
    void SetColorComponent(FastPropertyName name, int index, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    void SetTextureScale(FastPropertyName name, float x, float y);
    // 0 and 1 the scale, 2 and 3 the offset.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value);

    // From the live sheet: 0 when absent.
    float GetFloat(FastPropertyName name);
    // From the live sheet, back in gamma space; (0, 0, 0, 0) when absent.
    ColorRGBAf GetColor(FastPropertyName name);
    // The saved texture; null without a saved entry.
    Texture* GetTexture(FastPropertyName name) const;
    // The saved texture offset; (0, 0) without a saved entry.
    Vector2f GetTextureOffset(FastPropertyName name) const;
    bool HasProperty(FastPropertyName name);

    // The live sheet, built when missing.
    Glintmark::PropertySheet& GetProperties();
    // The live sheet as it is (null when not built).
    const Glintmark::PropertySheet* PeekProperties() const { return m_Properties; }
    const OrmelPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    // For changing the saved maps directly; the next setter finds its entries again.
    OrmelPropertySheet& GetWritableSavedProperties()
    {
        m_FloatBindings.reset();
        return m_SavedProperties;
    }

    // ---- Copies -------------------------------------------------------------------------------
    // The other's saved properties and a copy of its live sheet; shader, keywords and queue
    // stay.
    void CopyPropertiesFromMaterial(Material& other);
    // The renderer's own copy of the material (the default material for null): the material
    // itself when it already is the renderer's copy (a shared material asked for without a
    // renderer answers itself), else a new "<name> (Instance)". Outside play, unless bit 0
    // of quiet is set, the copy is reported as a leak.
    static Material* GetInstantiated(Material* material, Object* renderer, int quiet);
    InstanceID GetInstantiatedFor() const { return m_InstantiatedFor; }

    // ---- Shared internal materials -----------------------------------------------------------
    // Of the shader "Diffuse" (the error shader without one), hidden (flags 13); made again
    // once destroyed.
    static Material* GetDefaultMaterial();
    // Without a shader, hidden, kept for the process.
    static Material* GetEmptyMaterial();

    // ---- Passes -------------------------------------------------------------------------------
    // Apply a pass with the material's keywords added to the global set for the call; a
    // negative sub-shader index is the shader's active one.
    const VertexChannelMap* SetPass(int passIndex, int subShaderIndex = -1);
    const VertexChannelMap* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
    const VertexChannelMap* SetShadowCasterPass(int subShaderIndex);
    const VertexChannelMap* SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex);
    const VertexChannelMap* SetShadowCollectorPass(int subShaderIndex);
    const VertexChannelMap* SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex);

    // ---- Caches ---------------------------------------------------------------------------------
    // Releases the cached display lists; properties changed is cleared.
    void InvalidateDisplayLists();
    // The live sheet from the shader's defaults and the saved values.
    void BuildProperties();
    void UpdateKeywordMask();
    void UpdateHashes();
    // After a setter: only the hashes the property feeds.
    void UpdateHashesForProperty(FastPropertyName name);
    uint32_t GetStateKey() const { return m_StateKey; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }

    // Set whenever a property value changes, also by the live sheet's texture environments.
    bool GetPropertiesChanged() const { return m_PropertiesChanged != 0; }
    void SetPropertiesChanged(bool changed) { m_PropertiesChanged = changed ? 1 : 0; }

    // A recorded pass kept for reuse: display lists the device recorded (none are recorded
    // on this platform; the records are only kept and released).
    struct PassDisplayLists
    {
        std::vector<ThreadSharedObject*> entries;
        ThreadSharedObject* extra[2] = {nullptr, nullptr};
    };
    std::vector<PassDisplayLists>& GetPassDisplayLists() { return m_PassDisplayLists; }

    // The hide flags of materials the engine makes for its own use.
    static constexpr int kEngineHideFlags = kHideInHierarchy | kDontSave | kNotEditable;

protected:
    // The object a renderer's copy starts from: a plain new material; procedural materials
    // clone themselves.
    virtual Material* MakeInstanceCopy();

private:
    void ReleaseLiveSheet();
    // SetPass with the material's own shader already resolved (the error shader for none).
    const VertexChannelMap* SetPassOfOwnShader(int passIndex, Shader* shader, int subShaderIndex);
    // A copy of the sheet becomes the material's live sheet.
    void AdoptCopyOfSheet(const Glintmark::PropertySheet& source, bool withoutShader);
    // The live sheet, built when missing; the start of every setter.
    Glintmark::PropertySheet& EnsureProperties();
    // Without a shader to draw with: every saved value into the material's own sheet.
    void ApplyAllSavedProperties();
    // The colour as the live sheet holds it.
    Vector4f LiveColor(FastPropertyName name, const ColorRGBAf& color) const;
    const VertexChannelMap* ApplyShadowPass(Shader* shader, int subShaderIndex, bool caster);
    // The saved entry of the name; without a shader to draw with one is made from the
    // initial value (the saved values are then all the material has).
    template <class Map, class Value>
    typename Map::mapped_type* FindSaved(Map& map, FastPropertyName name, const Value& initial)
    {
        auto found = map.find(name);
        if (found != map.end())
            return &found->second;
        if (!m_SheetWithoutShader)
            return nullptr;
        return &map.emplace(name, initial).first->second;
    }

    PPtr<Shader> m_Shader;
    // One counted reference, the material's own; null until built.
    Glintmark::PropertySheet* m_Properties = nullptr;
    uint8_t m_PropertiesChanged = 0;
    std::vector<PassDisplayLists> m_PassDisplayLists;
    int32_t m_CustomRenderQueue = -1;
    InstanceID m_InstantiatedFor = 0;
    OrmelPropertySheet m_SavedProperties;
    std::vector<EngineString> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKey = 0;
    // The sheet is the material's own, not made from a shader.
    bool m_SheetWithoutShader = false;
    // Sorted: every property a hash reads, gathered with the hashes.
    std::vector<int32_t> m_HashInputs;

    // Where a float of the live sheet and its saved value lie, and whether a hash reads it:
    // setting a float is then one look-up. Made on the first SetFloat after the live sheet,
    // the saved maps or the hash inputs changed; floats keep their address in both.
    struct FloatBinding
    {
        float* live;
        float* saved;
        bool feedsHash;
    };
    void BindFloats();
    [[gnu::noinline]] void SetUnboundFloat(FastPropertyName name, float value);
    std::unique_ptr<Glintmark::PropertyValueMap<FloatBinding>> m_FloatBindings;
};
} // namespace Ormel
