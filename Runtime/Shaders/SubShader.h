#pragma once
// One sub-shader of a runtime shader: its passes in order, its tags and LOD, and what the
// render loops read of it, derived from the passes' light modes and the tags each time the
// shader chooses its active sub-shader: the render paths it serves, its forward-add pass and
// whether that takes shadows, its shadow-caster and shadow-collector passes, whether it
// casts shadows and its own render queue.
//
// After conversion the sub-shader is checked against the device once: passes the device
// cannot run are dropped, or make the whole sub-shader unusable.

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace Glintmark
{
class Pass;
class PropertySheet;

// The render-path bits.
enum RenderPathBits : int32_t
{
    kRenderPathVertexLit = 1 << 0,
    kRenderPathLightmappedVertexLit = 1 << 1,
    kRenderPathForward = 1 << 2,
    kRenderPathPrePass = 1 << 3
};

class SubShader
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // No passes, casts shadows, no shadow passes, queue -1 (the shader's).
    SubShader();
    // Releases every pass.
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // A copy with the same passes, retained, tags, channels, LOD and shadow facts, for a
    // shader that changes a sub-shader it shares with another (what the tags give is read
    // again by its new shader).
    static SubShader* Clone(const SubShader& source);

    // Shaders that fall back to this one's share the sub-shader: each holds a reference, the
    // last release deletes it. A new one holds its maker's reference.
    void Retain() { ++m_RefCount; }
    void Release();
    bool IsShared() const { return m_RefCount > 1; }

    // Appends the pass with the reference its maker holds; counts in the built passes.
    void AddPass(Pass* pass);
    void ReservePasses(int count) { m_Passes.reserve(count > 0 ? (size_t)count : 0); }
    // Retained; counts in the built passes.
    void InsertPassAtFront(Pass* pass);
    // Appends every pass whose name is exactly the given one (bytes and length) to the other
    // sub-shader's passes, retained and counted in its built passes; answers how many.
    int AppendPassesNamed(const std::string& name, SubShader& out) const;
    // The union of the channels its passes read.
    void SetupVertexChannels(const PropertySheet* sheet);
    void ReleaseGPUResources();
    // The support check: false when the sub-shader cannot be used at all.
    bool RemoveUnsupportedPasses(const PropertySheet* sheet);
    // Render paths, forward-add flags, shadow pass indices, casts-shadows and the queue from
    // the passes' light modes and the tags.
    void ReadTags();
    // ReadTags unless the passes are unchanged since it last ran (a sub-shader shared along a
    // fallback chain is read by the shader that made it).
    void ReadTagsOnce();
    // The first of the built passes whose "LIGHTMODE" value is the light mode's name (8 or
    // 9), without regard to case; -1 for none.
    int FindPassWithLightMode(int lightMode) const;
    // Of all passes, built or not, the first shadow caster and collector, as ReadTags found
    // them; -1 for none.
    int GetAnyShadowCasterPassIndex() const { return m_AnyShadowCasterPass; }
    int GetAnyShadowCollectorPassIndex() const { return m_AnyShadowCollectorPass; }

    int GetPassCount() const { return (int)m_Passes.size(); }
    Pass* GetPass(int index) const { return m_Passes[(size_t)index]; }
    int GetBuiltPassCount() const { return m_BuiltPassCount; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    int GetUsedVertexChannels() const { return m_UsedChannels; }
    int GetLOD() const { return m_LOD; }
    void SetLOD(int lod) { m_LOD = lod; }
    int GetRenderPaths() const { return m_RenderPaths; }
    bool HasForwardAddPass() const { return m_HasForwardAdd != 0; }
    bool ForwardAddSupportsShadows() const { return m_ForwardAddSupportsShadows != 0; }
    bool GetCastsShadows() const { return m_CastsShadows != 0; }
    void SetCastsShadows(bool casts) { m_CastsShadows = casts ? 1 : 0; }
    int GetShadowCasterPassIndex() const { return m_ShadowCasterPass; }
    int GetShadowCollectorPassIndex() const { return m_ShadowCollectorPass; }
    bool HasOnlyShadowPasses() const { return m_OnlyShadowPasses != 0; }
    // -1: the shader's queue.
    int GetRenderQueue() const { return m_RenderQueue; }
    // The properties its passes reference, each once.
    const dynamic_array<FastPropertyName>& GetReferencedProperties() const { return m_ReferencedProperties; }
    dynamic_array<FastPropertyName>& GetReferencedProperties() { return m_ReferencedProperties; }
    bool ReferencesProperty(FastPropertyName name) const;
    void AddReferencedProperty(FastPropertyName name);

private:
    // The first of the first passCount passes with the light mode's name; -1 for none.
    int FindPassWithLightMode(int lightMode, int passCount) const;

    void RemovePassAt(int index);

    dynamic_array<Pass*> m_Passes;
    int m_RefCount = 1;
    int m_BuiltPassCount = 0;
    ShaderTagMap m_Tags;
    int m_UsedChannels = 0;
    int m_LOD = 0;
    int m_RenderPaths = 0;
    uint8_t m_HasForwardAdd = 0;
    uint8_t m_ForwardAddSupportsShadows = 0;
    uint8_t m_CastsShadows = 1;
    uint8_t m_OnlyShadowPasses = 0;
    // Set by ReadTags, cleared when the passes change.
    uint8_t m_TagsRead = 0;
    int m_ShadowCasterPass = -1;
    int m_ShadowCollectorPass = -1;
    int m_AnyShadowCasterPass = -1;
    int m_AnyShadowCollectorPass = -1;
    int m_RenderQueue = -1;
    dynamic_array<FastPropertyName> m_ReferencedProperties;
};

// The tag identifiers the passes and sub-shaders compare with, looked up once.
struct ShaderTagIDs
{
    ShaderTagID lightMode;
    ShaderTagID shadowCaster;
    ShaderTagID shadowCollector;
    ShaderTagID vertexLMRGBM;
    ShaderTagID shadowSupport;
    ShaderTagID forceNoShadowCasting;
    ShaderTagID trueValue;
    ShaderTagID queue;
    ShaderTagID requireOptions;
    ShaderTagID ignoreProjector;
};
const ShaderTagIDs& GetShaderTagIDs();

// The value id of the tag in the map; -1 when it is not there.
ShaderTagID FindShaderTag(const ShaderTagMap& tags, ShaderTagID tag);
} // namespace Glintmark
