#include "Runtime/Shaders/ScriptMapper.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderParser.h"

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
    if (!m_ObjectToName.emplace(shader, EngineString(name.data(), name.size())).second)
        return;
    // Among equal names in ascending identifier, as a rebuild would order them; entering
    // shaders one by one stays linear in their count.
    auto [position, end] = m_NameToObject.equal_range(name);
    while (position != end && !(shader < position->second))
        ++position;
    m_NameToObject.emplace_hint(position, name, shader);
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

namespace
{
// How deep the shaders a text names (and those they name) may go before the look-up gives up.
const size_t kMaxShaderNameDepth = 4096;

// What a stored text declares, read by the grammar alone: its name and the shaders it names
// (fallback, UsePass sources, dependencies); and the parse itself, with its errors and the
// name it left, which the shader's own parse then takes instead of reading the text again.
struct NamedShaders
{
    std::string declared;
    std::vector<std::string> named;
    std::unique_ptr<Glintmark::ParserShader> tree;
    ShaderErrors errors;
    std::string parsedName;
};
using PeekedTexts = std::unordered_map<Shader*, NamedShaders>;

const NamedShaders& PeekNamedShaders(Shader& shader, PeekedTexts& peeked)
{
    auto found = peeked.find(&shader);
    if (found != peeked.end())
        return found->second;
    NamedShaders& names = peeked[&shader];
    const EngineString& text = shader.GetScriptText();
    const GfxDevice* device = PeekGfxDevice();
    names.tree = ParseShaderText(text.c_str(), text.size(), device != nullptr ? device->GetRenderer() : kGfxRendererNone,
                                 names.errors);
    names.parsedName = g_ParsedShaderName;
    const Glintmark::ParserShader* tree = names.tree.get();
    if (tree == nullptr)
        return names;
    names.declared = tree->name;
    if (!tree->fallback.empty())
        names.named.push_back(tree->fallback);
    for (const std::unique_ptr<Glintmark::ParserSubShader>& subShader : tree->subShaders)
        for (const std::unique_ptr<Glintmark::ParserBasePass>& pass : subShader->passes)
            if (pass->kind == Glintmark::kParserPassUse)
            {
                const EngineString& used = static_cast<const Glintmark::ParserUsePass&>(*pass).passName;
                const std::string usedText(used.c_str(), used.size());
                const size_t slash = usedText.rfind('/');
                if (slash != std::string::npos && slash != 0)
                    names.named.push_back(usedText.substr(0, slash));
            }
    for (const auto& dependency : tree->dependencies)
        names.named.push_back(dependency.second);
    return names;
}

// The shader FindDependencyShader would find, without parsing any.
Shader* FindWithoutParsing(const std::string& name, const ShaderDependencies& dependencies, bool baked,
                           PeekedTexts& peeked)
{
    if (!baked)
    {
        const ScriptMapper* mapper = GetScriptMapper();
        return mapper != nullptr ? mapper->FindShader(name.c_str()) : nullptr;
    }
    const char* newName = LegacyShaderName(name.c_str());
    for (const PPtr<Shader>& dependency : dependencies)
    {
        Shader* shader = dependency.Resolve();
        if (shader == nullptr || shader->IsBeingParsed())
            continue;
        const std::string declared = shader->NeedsParsing()
                                         ? PeekNamedShaders(*shader, peeked).declared
                                         : std::string(shader->GetShaderName().c_str(), shader->GetShaderName().size());
        if (declared == name || (newName != nullptr && declared == newName))
            return shader;
    }
    return nullptr;
}

// Parses the shader after every shader waiting to be parsed that it names, directly or
// through others, deepest first: each parse then finds the shaders it names parsed and none
// nests in another, however long a chain of fallbacks or used passes is. False, with a
// message and nothing parsed, when the names lead deeper than the limit.
bool ParseDeepestFirst(Shader& top)
{
    if (!top.NeedsParsing())
        return true;
    // Reading the texts names each of them the shader being parsed.
    const std::string parsing = g_ParsedShaderName;
    struct Step
    {
        Shader* shader;
        size_t next;
    };
    PeekedTexts peeked;
    std::vector<Step> path{{&top, 0}};
    std::unordered_set<Shader*> onPath{&top};
    std::unordered_set<Shader*> ordered;
    std::vector<Shader*> order;
    while (!path.empty())
    {
        Step& step = path.back();
        const NamedShaders& names = PeekNamedShaders(*step.shader, peeked);
        if (step.next == names.named.size())
        {
            order.push_back(step.shader);
            ordered.insert(step.shader);
            onPath.erase(step.shader);
            path.pop_back();
            continue;
        }
        const std::string& name = names.named[step.next++];
        Shader* named = FindWithoutParsing(name, step.shader->GetDependencies(), step.shader->IsBaked(), peeked);
        if (named == nullptr || !named->NeedsParsing() || named->IsBeingParsed() || onPath.count(named) != 0 ||
            ordered.count(named) != 0)
            continue;
        if (path.size() >= kMaxShaderNameDepth)
        {
            g_ParsedShaderName = parsing;
            PrintConsole("Shader '%s': the shaders named from '%s' lead more than %d deep; it is not used\n",
                         g_ParsedShaderName.c_str(), PeekNamedShaders(top, peeked).declared.c_str(),
                         (int)kMaxShaderNameDepth);
            return false;
        }
        path.push_back({named, 0});
        onPath.insert(named);
    }
    g_ParsedShaderName = parsing;
    for (Shader* shader : order)
    {
        NamedShaders& read = peeked[shader];
        shader->EnsureParsed(read.tree, read.errors, read.parsedName);
    }
    return true;
}
} // namespace

Shader* FindDependencyShader(const std::string& name, ShaderDependencies& dependencies, bool baked)
{
    // A nested parse below overwrites the name of the shader being parsed.
    const std::string parsedName = g_ParsedShaderName;
    Shader* found = nullptr;
    bool refused = false;
    if (baked)
    {
        const char* newName = LegacyShaderName(name.c_str());
        // By index: parsing a dependency never touches this list, but the list is not
        // walked by iterator across nested parses all the same.
        for (size_t index = 0; index < dependencies.size() && found == nullptr && !refused; ++index)
        {
            Shader* shader = dependencies[index].Resolve();
            if (shader == nullptr || shader->IsBeingParsed())
                continue;
            refused = !ParseDeepestFirst(*shader);
            const EngineString& declared = shader->GetShaderName();
            if (!refused && (declared == name.c_str() || (newName != nullptr && declared == newName)))
                found = shader;
        }
    }
    else if (const ScriptMapper* mapper = GetScriptMapper())
        found = mapper->FindShader(name.c_str());

    if (found != nullptr && !found->IsBeingParsed() && !refused)
        refused = !ParseDeepestFirst(*found);
    g_ParsedShaderName = parsedName;
    if (found == nullptr || found->IsBeingParsed() || refused)
        return nullptr;
    if (!baked && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(found)) == dependencies.end())
        dependencies.push_back(PPtr<Shader>(found));
    return found;
}

ORMEL_IMPLEMENT_TRANSFER(ScriptMapper)
ORMEL_IMPLEMENT_CLASS(ScriptMapper, nullptr, nullptr, nullptr);
