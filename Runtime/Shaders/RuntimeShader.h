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

class Pass;

// The sub-shaders that shaders along a fallback chain share, held from the last in order of
// preference up: a shader that falls back to another takes the other's whole list as the first
// entries of the stack and puts its own on top, so a chain of n shaders keeps n entries, not
// n²/2. A shader's view is the stack's first entries, read from the top down. Each entry keeps
// what choosing a sub-shader reads (its LOD, and the nearest entry at or below it that serves
// each render path or has a shadow caster or collector pass), read when the sub-shader was put
// on the stack: a shared sub-shader is not changed (a change goes to a copy), so the choice
// follows those links instead of walking every sub-shader of the chain. Entries above the
// longest view are dropped when that view goes; the last view deletes the stack.
class SubShaderStack
{
public:
    // The links of an entry: one a render path, then the shadow passes'.
    enum Link
    {
        kLinkShadowCaster = kPathCount,
        kLinkShadowCollector,
        kLinkCount
    };
    struct Entry
    {
        SubShader* subShader;
        int32_t lod;
        // Positions; -1 for none.
        int32_t nearest[kLinkCount];
    };

    static void* operator new(size_t size);
    static void operator delete(void* block);

    SubShaderStack() = default;
    SubShaderStack(const SubShaderStack&) = delete;
    SubShaderStack& operator=(const SubShaderStack&) = delete;

    size_t GetSize() const { return m_Entries.size(); }
    // Counted from the bottom.
    const Entry& GetEntry(size_t position) const { return m_Entries[position]; }
    // Retained, on top; its tags are read first.
    void Push(SubShader* subShader);
    // A view of the first count entries (count > 0) keeps them.
    void AddView(size_t count);
    // Drops the entries no view reaches any more; deletes the stack with its last view.
    void RemoveView(size_t count);

private:
    ~SubShaderStack();

    std::vector<Entry> m_Entries;
    // How many views end at each entry.
    std::vector<uint32_t> m_ViewEnds;
    size_t m_Views = 0;
};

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
    int GetSubShaderCount() const { return (int)(m_SubShaders.size() + m_SharedCount); }
    SubShader* GetSubShader(int index) const
    {
        const size_t position = (size_t)index;
        return position < m_SubShaders.size() ? m_SubShaders[position]
                                              : m_Shared->GetEntry(m_SharedCount - 1 - (position - m_SubShaders.size())).subShader;
    }
    // Of every sub-shader, built or not, the first shadow caster or collector pass, as each
    // sub-shader's tags gave it; null for none.
    Pass* FindAnyShadowPass(bool caster) const;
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
    // Puts every sub-shader of the view into m_SubShaders, each retained, before a change of the
    // list or of a sub-shader taken from the fallback.
    void TakeSharedSubShaders();
    // This shader's whole list as a view of a stack, for a shader that falls back to it (its
    // sub-shaders go on top of its own view's stack when nothing else is there); the caller
    // holds the view. Null for an empty list.
    SubShaderStack* ShareSubShaders(size_t& outCount) const;

    // The sub-shaders before the view, each holding a reference; those from m_FirstInherited on
    // came with the fallback.
    std::vector<SubShader*> m_SubShaders;
    // After them, the fallback's: the first m_SharedCount entries of the stack, from the top.
    SubShaderStack* m_Shared = nullptr;
    size_t m_SharedCount = 0;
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
