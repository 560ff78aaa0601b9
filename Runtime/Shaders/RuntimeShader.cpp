#include "Runtime/Shaders/RuntimeShader.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Shaders/GlintmarkStartup.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/SubShader.h"

namespace Glintmark
{
namespace
{
struct QueueName
{
    const char* name;
    int queue;
};
const QueueName kQueueNames[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
} // namespace

bool ParseRenderQueueName(const std::string& value, int& outQueue)
{
    const std::string upper = ToUpperAscii(value);
    for (const QueueName& entry : kQueueNames)
    {
        const size_t length = std::strlen(entry.name);
        if (upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length)
        {
            outQueue = entry.queue;
            return true;
        }
        const char* offsetText = upper.c_str() + length;
        char* end = nullptr;
        long long offset = std::strtoll(offsetText, &end, 10);
        if (end == offsetText)
            continue;
        // An offset beyond what a queue holds stops at the ends of the int range.
        if (offset < INT_MIN)
            offset = INT_MIN;
        if (offset > INT_MAX)
            offset = INT_MAX;
        long long queue = entry.queue + offset;
        if (queue > INT_MAX)
            queue = INT_MAX;
        outQueue = (int)queue;
        return true;
    }
    return false;
}

void* RuntimeShader::operator new(size_t size)
{
    return NewWithLabel(size, kMemShader, 16, "", __LINE__);
}

void RuntimeShader::operator delete(void* block)
{
    FreeWithLabel(block, kMemShader);
}

RuntimeShader::RuntimeShader() : m_StatePropertyIDs(kMemShader), m_InheritedStatePropertyIDs(kMemShader)
{
    for (int& index : m_PathSubShaders)
        index = -1;
}

RuntimeShader::~RuntimeShader()
{
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release();
    for (SubShader* subShader : m_SubShaders)
        subShader->Release();
}

void RuntimeShader::AddSubShader(SubShader* subShader)
{
    m_SubShaders.push_back(subShader);
}

SubShader* RuntimeShader::GetActiveSubShader() const
{
    return m_ActiveSubShader >= 0 && m_ActiveSubShader < (int)m_SubShaders.size()
               ? m_SubShaders[(size_t)m_ActiveSubShader]
               : nullptr;
}

void RuntimeShader::SetDefaultProperties(PropertySheet* sheet)
{
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release();
    m_DefaultProperties = sheet;
}

void RuntimeShader::AddDependency(const char* dependencyName, const char* shaderName)
{
    m_Dependencies.emplace_back(dependencyName, shaderName);
}

SubShader* RuntimeShader::MakeSubShaderOwn(int index)
{
    SubShader*& subShader = m_SubShaders[(size_t)index];
    if (subShader->IsShared())
    {
        SubShader* copy = SubShader::Clone(*subShader);
        subShader->Release();
        subShader = copy;
    }
    return subShader;
}

void RuntimeShader::PostLoad()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ReadTagsOnce();

    const int limit = m_MaximumLOD == -1 ? g_GlobalMaximumShaderLOD : m_MaximumLOD;
    m_ActiveSubShader = -1;
    for (int path = 0; path < kPathCount; ++path)
    {
        m_PathSubShaders[path] = -1;
        for (int index = 0; index < (int)m_SubShaders.size(); ++index)
        {
            const SubShader& subShader = *m_SubShaders[(size_t)index];
            if (subShader.GetLOD() > limit)
                continue;
            if (m_ActiveSubShader == -1)
                m_ActiveSubShader = index;
            if ((subShader.GetRenderPaths() & (1 << path)) != 0)
            {
                m_PathSubShaders[path] = index;
                break;
            }
        }
        // A richer path never uses a sub-shader that comes after one a simpler path chose.
        if (path >= kPathForward && m_PathSubShaders[path] != -1)
            for (int simpler = 0; simpler < path; ++simpler)
                if (m_PathSubShaders[simpler] != -1 && m_PathSubShaders[simpler] < m_PathSubShaders[path])
                {
                    m_PathSubShaders[path] = -1;
                    break;
                }
    }
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    const ShaderTagIDs& ids = GetShaderTagIDs();
    m_RenderQueue = kGeometryRenderQueue;
    m_IgnoreProjector = 0;
    const SubShader* active = GetActiveSubShader();
    if (active == nullptr)
        return;
    const ShaderTagID queue = FindShaderTag(active->GetTags(), ids.queue);
    if (queue != -1)
    {
        const std::string value = GetShaderTagName(queue);
        if (!ParseRenderQueueName(value, m_RenderQueue))
        {
            ErrorString(("Undefined Queue: '" + value + "'").c_str());
            m_RenderQueue = kGeometryRenderQueue;
        }
    }
    m_IgnoreProjector = FindShaderTag(active->GetTags(), ids.ignoreProjector) == ids.trueValue ? 1 : 0;
}

ShaderTagID RuntimeShader::GetTag(ShaderTagID tag, bool activeOnly) const
{
    if (activeOnly)
    {
        const SubShader* active = GetActiveSubShader();
        return active != nullptr ? FindShaderTag(active->GetTags(), tag) : -1;
    }
    for (const SubShader* subShader : m_SubShaders)
    {
        const ShaderTagID value = FindShaderTag(subShader->GetTags(), tag);
        if (value != -1)
            return value;
    }
    return -1;
}

int RuntimeShader::GetSubShaderRenderQueue(int index) const
{
    const int own = index >= 0 && index < (int)m_SubShaders.size() ? m_SubShaders[(size_t)index]->GetRenderQueue() : -1;
    return own != -1 ? own : m_RenderQueue;
}

const EngineString* RuntimeShader::FindDependency(const char* name) const
{
    for (const auto& [dependencyName, shaderName] : m_Dependencies)
        if (dependencyName == name)
            return &shaderName;
    return nullptr;
}

PropertySheet* RuntimeShader::CreateMaterialPropertySheet() const
{
    return m_DefaultProperties != nullptr ? new PropertySheet(*m_DefaultProperties) : new PropertySheet();
}

void RuntimeShader::CreateStateObjects(uint32_t key, const PropertySheet* sheet)
{
    for (SubShader* subShader : m_SubShaders)
        for (int pass = 0; pass < subShader->GetPassCount(); ++pass)
            subShader->GetPass(pass)->GetState().CreateStateObjects(key, sheet);
}

void RuntimeShader::ResolveFallback(ShaderDependencies& dependencies, bool baked)
{
    if (m_FallbackName.empty())
        return;
    const Shader* fallback =
        FindDependencyShader(std::string(m_FallbackName.c_str(), m_FallbackName.size()), dependencies, baked);
    if (fallback == nullptr)
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", g_ParsedShaderName.c_str(),
                     m_FallbackName.c_str());
        return;
    }
    const RuntimeShader* source = fallback->GetRuntimeShader();
    if (source == nullptr || source == this)
        return;
    // Shared, not copied: the fallback's sub-shaders (its own fallback's among them) were
    // resolved when it was parsed, so a chain of n shaders costs n resolutions, not n².
    m_FirstInherited = std::min(m_FirstInherited, m_SubShaders.size());
    for (FastPropertyName name : source->m_StatePropertyIDs)
        m_InheritedStatePropertyIDs.push_back(name);
    m_SubShaders.reserve(m_SubShaders.size() + source->m_SubShaders.size());
    for (SubShader* subShader : source->m_SubShaders)
    {
        subShader->Retain();
        m_SubShaders.push_back(subShader);
    }
}

void RuntimeShader::ResolveDependencies(const PropertySheet* sheet, ShaderDependencies& dependencies, bool baked)
{
    for (const auto& [dependencyName, shaderName] : m_Dependencies)
        if (FindDependencyShader(std::string(shaderName.c_str(), shaderName.size()), dependencies, baked) == nullptr)
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", g_ParsedShaderName.c_str(),
                         dependencyName.c_str(), shaderName.c_str());

    // The fallback's sub-shaders stay as its parse left them: only this shader's own are
    // checked against the device and get their channels.
    size_t own = std::min(m_FirstInherited, m_SubShaders.size());
    for (size_t index = own; index-- > 0;)
        if (!m_SubShaders[index]->RemoveUnsupportedPasses(sheet))
        {
            m_SubShaders[index]->Release();
            m_SubShaders.erase(m_SubShaders.begin() + (std::ptrdiff_t)index);
            --own;
        }
    if (m_FirstInherited != SIZE_MAX)
        m_FirstInherited = own;

    for (size_t index = 0; index < own; ++index)
    {
        SubShader* subShader = m_SubShaders[index];
        subShader->SetupVertexChannels(sheet);
        for (int pass = 0; pass < subShader->GetPassCount(); ++pass)
            subShader->GetPass(pass)->CollectReferencedProperties(m_DefaultProperties, m_StatePropertyIDs);
    }
    // The fallback's state properties are those of every sub-shader this shader took from
    // it; its passes are visited only when this shader leaves one of them undeclared.
    bool inheritsUndeclared = false;
    for (FastPropertyName name : m_InheritedStatePropertyIDs)
    {
        if (std::find(m_StatePropertyIDs.begin(), m_StatePropertyIDs.end(), name) == m_StatePropertyIDs.end())
            m_StatePropertyIDs.push_back(name);
        if (m_DefaultProperties == nullptr || m_DefaultProperties->FindFloat(name.index) == nullptr)
            inheritsUndeclared = true;
    }
    m_InheritedStatePropertyIDs.clear();
    if (inheritsUndeclared)
        for (size_t index = own; index < m_SubShaders.size(); ++index)
            for (int pass = 0; pass < m_SubShaders[index]->GetPassCount(); ++pass)
                m_SubShaders[index]->GetPass(pass)->GetState().AddReferencedPropertiesTo(m_DefaultProperties,
                                                                                       m_StatePropertyIDs);
}

void RuntimeShader::UnloadGPUResources()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ReleaseGPUResources();
}
} // namespace Glintmark
