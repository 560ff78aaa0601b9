#pragma once
// The runnable form of a shader text: the sub-shaders the device can run, in the order of
// preference (the text's own, then its fallback's), with the choice of the sub-shader that
// draws by default and for each render path under the level-of-detail limit, the render
// queue, the shader's property defaults, and its fallback and dependencies by name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace Glintmark
{
class PropertySheet;
class SubShader;

// The render paths that have a sub-shader index of their own.
enum RenderPathIndex : int32_t
{
    kPathVertexLit = 0,
    kPathLightmappedVertexLit = 1,
    kPathForward = 2,
    kPathPrePass = 3,
    kPathCount = 4
};

const int kGeometryRenderQueue = 2000;

// The queue a "QUEUE" value names: one of "Background" 1000, "Geometry" 2000, "AlphaTest"
// 2450, "Transparent" 3000, "Overlay" 4000 (any case) as a prefix, alone or followed by a
// decimal offset ("Geometry+1" 2001, "Transparent-10" 2990). False when none fits.
bool ParseRenderQueueName(const std::string& value, int& outQueue);

class RuntimeShader
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // No sub-shaders, every path index -1, active 0, queue 2000, LOD from the global limit.
    RuntimeShader();
    // Releases the default sheet and destroys every sub-shader.
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    // Each sub-shader reads its tags, then the path indices, the active sub-shader, the
    // queue and the ignore-projector flag are chosen. After a parse, and whenever the LOD
    // limit changes.
    void PostLoad();
    // With activeOnly, the value in the active sub-shader; otherwise in the first sub-shader
    // that has the tag. -1 for none.
    ShaderTagID GetTag(ShaderTagID tag, bool activeOnly) const;
    int GetSubShaderRenderQueue(int index) const;
    // The shader name of the dependency of exactly that name, or null.
    const EngineString* FindDependency(const char* name) const;
    // A new sheet with the defaults; the caller holds its reference.
    PropertySheet* CreateMaterialPropertySheet() const;
    // Device state objects for the key in every pass.
    void CreateStateObjects(uint32_t key, const PropertySheet* sheet);
    // Appends every sub-shader of the fallback shader, shared with it, found by name as the shader
    // being parsed finds names (FindDependencyShader); a missing fallback is printed and
    // changes nothing.
    void ResolveFallback(ShaderDependencies& dependencies, bool baked);
    // Reports missing dependencies, drops the sub-shaders the device cannot run, sets up
    // the vertex channels of the rest and collects the properties their states read.
    void ResolveDependencies(const PropertySheet* sheet, ShaderDependencies& dependencies, bool baked);
    // Releases the programs and combiners of every pass; the records stay.
    void UnloadGPUResources();

    // Owned.
    void AddSubShader(SubShader* subShader);
    void ReserveSubShaders(int count) { m_SubShaders.reserve(count > 0 ? (size_t)count : 0); }
    int GetSubShaderCount() const { return (int)m_SubShaders.size(); }
    SubShader* GetSubShader(int index) const { return m_SubShaders[(size_t)index]; }
    // The sub-shader at the index, copied first when another shader shares it, for a change
    // that must not reach the other.
    SubShader* MakeSubShaderOwn(int index);
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    // Null for a shader without sub-shaders.
    SubShader* GetActiveSubShader() const;
    int GetPathSubShaderIndex(int path) const { return m_PathSubShaders[path]; }
    int GetRenderQueue() const { return m_RenderQueue; }
    // -1: the global limit.
    int GetMaximumLOD() const { return m_MaximumLOD; }
    void SetMaximumLOD(int lod) { m_MaximumLOD = lod; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector != 0; }
    const dynamic_array<FastPropertyName>& GetStatePropertyIDs() const { return m_StatePropertyIDs; }
    // Owned; replaces (and releases) the previous one.
    void SetDefaultProperties(PropertySheet* sheet);
    PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
    const EngineString& GetCustomEditorName() const { return m_CustomEditorName; }
    void SetCustomEditorName(const char* name) { m_CustomEditorName = name; }
    const EngineString& GetFallbackName() const { return m_FallbackName; }
    void SetFallbackName(const char* name) { m_FallbackName = name; }
    void AddDependency(const char* dependencyName, const char* shaderName);

private:
    // Each holds a reference; those from m_FirstInherited on came with the fallback.
    std::vector<SubShader*> m_SubShaders;
    size_t m_FirstInherited = SIZE_MAX;
    int m_PathSubShaders[kPathCount];
    int m_ActiveSubShader = 0;
    int m_RenderQueue = kGeometryRenderQueue;
    int m_MaximumLOD = -1;
    uint8_t m_IgnoreProjector = 0;
    dynamic_array<FastPropertyName> m_StatePropertyIDs;
    // The fallback's state properties, between ResolveFallback and ResolveDependencies.
    dynamic_array<FastPropertyName> m_InheritedStatePropertyIDs;
    PropertySheet* m_DefaultProperties = nullptr;
    EngineString m_CustomEditorName;
    EngineString m_FallbackName;
    std::vector<std::pair<EngineString, EngineString>> m_Dependencies;
};
} // namespace Glintmark
