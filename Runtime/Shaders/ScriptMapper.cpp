#include "Runtime/Shaders/ScriptMapper.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderParseTree.h"

namespace
{
// Engine objects made for the engine's own use carry these hide flags.
const int kInternalObjectHideFlags = 13;

struct LegacyName
{
    const char* oldName;
    const char* newName;
};
// Searched in order; several old names begin with a blank.
const LegacyName kLegacyShaderNames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};

bool IsInternalObject(const Object& object)
{
    return (object.GetHideFlags() & kInternalObjectHideFlags) == kInternalObjectHideFlags;
}

std::string ToStdString(const EngineString& text)
{
    return std::string(text.c_str(), text.size());
}
} // namespace

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ScriptMapper::~ScriptMapper() = default;

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapTransfer>)
    {
        // The references are the map's keys, which a map cannot change in place: the map is
        // made again from the remapped ones, in its order, so that of two keys that remap alike
        // the first stays.
        ObjectToName remapped;
        for (const auto& [shader, name] : m_ObjectToName)
        {
            PPtr<Shader> key = shader;
            transfer.Transfer(key, "first");
            remapped.emplace(key, name);
        }
        if (transfer.IsWritingBack())
            m_ObjectToName.swap(remapped);
    }
    else
    {
        NameToObjectMap shaders{m_ObjectToName};
        transfer.Transfer(shaders, "m_Shaders");
    }
    // The names are looked up through their own map, made again from the stored one when it
    // was read or its references remapped.
    if constexpr (TransferFunction::kIsReading || std::is_same_v<TransferFunction, ReferenceRemapTransfer>)
        RebuildNameToObject();
}

void ScriptMapper::AddShader(const PPtr<Shader>& shader, const std::string& name)
{
    if (m_ObjectToName.emplace(shader, EngineString(name.data(), name.size())).second)
        RebuildNameToObject();
}

void ScriptMapper::RebuildNameToObject()
{
    m_NameToObject.clear();
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameToObject.emplace(ToStdString(name), shader);
}

Shader* ScriptMapper::FindByExactName(const std::string& name) const
{
    Shader* found = nullptr;
    const auto range = m_NameToObject.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Shader* shader = entry->second.Resolve();
        if (shader == nullptr)
            continue;
        // The last one that is not the engine's own wins; an internal one only when first.
        if (found == nullptr || !IsInternalObject(*shader))
            found = shader;
    }
    return found;
}

Shader* ScriptMapper::FindShader(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    if (Shader* shader = FindByExactName(name))
        return shader;
    if (const char* newName = LegacyShaderName(name))
        return FindByExactName(newName);
    return nullptr;
}

ScriptMapper* GetScriptMapper()
{
    return dynamic_pptr_cast<ScriptMapper>(GetManagerPtrFromContext(kScriptMapperSlot));
}

const char* LegacyShaderName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const LegacyName& entry : kLegacyShaderNames)
        if (std::strcmp(entry.oldName, name) == 0)
            return entry.newName;
    return nullptr;
}

Shader* FindDependencyShader(const std::string& name, ShaderDependencies& dependencies, bool baked)
{
    // A nested parse below overwrites the name of the shader being parsed.
    const std::string parsedName = g_ParsedShaderName;
    Shader* found = nullptr;
    if (baked)
    {
        const char* newName = LegacyShaderName(name.c_str());
        // By index: parsing a dependency never touches this list, but the list is not
        // walked by iterator across nested parses all the same.
        for (size_t index = 0; index < dependencies.size() && found == nullptr; ++index)
        {
            Shader* shader = dependencies[index].Resolve();
            if (shader == nullptr || shader->IsBeingParsed())
                continue;
            shader->EnsureParsed();
            const EngineString& declared = shader->GetShaderName();
            if (declared == name.c_str() || (newName != nullptr && declared == newName))
                found = shader;
        }
    }
    else if (const ScriptMapper* mapper = GetScriptMapper())
        found = mapper->FindShader(name.c_str());
    g_ParsedShaderName = parsedName;

    if (found == nullptr || found->IsBeingParsed())
        return nullptr;
    found->EnsureParsed();
    if (!baked && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(found)) == dependencies.end())
        dependencies.push_back(PPtr<Shader>(found));
    return found;
}

ORMEL_IMPLEMENT_TRANSFER(ScriptMapper)
ORMEL_IMPLEMENT_CLASS(ScriptMapper, nullptr, nullptr, nullptr);
