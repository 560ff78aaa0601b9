/*
 * Turns parsed sub-shaders into the ordered list a shader draws with, and picks from it the
 * sub-shader for each render path, the active one and the render queue. A shader's list is its own
 * sub-shaders followed by a view of a reference-counted stack that it shares with its fallback, so
 * a fallback's entries need not be copied. Resolving the fallback comes before resolving the
 * dependencies, which consumes the state properties gathered there. The selection stores list
 * indices, so it has to run after the last step that adds or removes sub-shaders.
 */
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
// Names are upper case because the parser compares them with an upper-cased value; a lower-case
// entry here would never match.
const QueueName kQueueNames[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
} // namespace

// Accepts a queue name in any case, alone or followed by a signed decimal offset: "Transparent-1"
// gives 3000 - 1 = 2999 and "Geometry+10" gives 2010. On failure outQueue keeps its old value.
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
        // No digits after the name, as in "GeometryX": this entry does not match, but a longer
        // name further down the table still may.
        if (end == offsetText)
            continue;
        // An offset beyond what a queue holds stops at the ends of the int range.
        if (offset < INT_MIN)
            offset = INT_MIN;
        if (offset > INT_MAX)
            offset = INT_MAX;
        // The sum is made in 64 bits, so a clamped offset cannot overflow it. Only the upper end
        // needs a second clamp: the queues are positive, so INT_MIN plus any of them stays in
        // range.
        long long queue = entry.queue + offset;
        if (queue > INT_MAX)
            queue = INT_MAX;
        outQueue = (int)queue;
        return true;
    }
    return false;
}

void* SubShaderStack::operator new(size_t size)
{
    return NewWithLabel(size, kMemShader, 16, "", __LINE__);
}

void SubShaderStack::operator delete(void* block)
{
    FreeWithLabel(block, kMemShader);
}

// Gives back the reference Push took for each entry that is still on the stack.
SubShaderStack::~SubShaderStack()
{
    for (const Entry& entry : m_Entries)
        entry.subShader->Release();
}

// Adds an entry above the others. A view of n entries covers positions 0 to n - 1 and is read from
// the top down, so the sub-shader pushed last comes first in the list. The level of detail and the
// links are copied into the entry here and do not follow later changes to the sub-shader.
void SubShaderStack::Push(SubShader* subShader)
{
    subShader->ReadTagsOnce();
    subShader->Retain();
    const int32_t position = (int32_t)m_Entries.size();
    Entry entry{subShader, (int32_t)subShader->GetLOD(), {}};
    for (int link = 0; link < kLinkCount; ++link)
    {
        const bool has = link == kLinkShadowCaster      ? subShader->GetAnyShadowCasterPassIndex() >= 0
                         : link == kLinkShadowCollector ? subShader->GetAnyShadowCollectorPassIndex() >= 0
                                                        : (subShader->GetRenderPaths() & (1 << link)) != 0;
        // Each link holds the highest position, at or below this one, that serves it, or -1. If
        // positions 0 and 2 of four serve a path, its links read 0, 0, 2, 2, so a look-up from the
        // top of any view takes one step.
        entry.nearest[link] = has ? position : position > 0 ? m_Entries.back().nearest[link] : -1;
    }
    m_Entries.push_back(entry);
    // Keeps one counter per entry: how many views end there. A new entry ends none until AddView
    // is called.
    m_ViewEnds.push_back(0);
}

// Registers a view of the lowest count entries. The count must lie between 1 and the stack's size,
// since it indexes the counter of the view's top entry.
void SubShaderStack::AddView(size_t count)
{
    ++m_ViewEnds[count - 1];
    ++m_Views;
}

// Ends a view made with the same count. The caller must not touch the stack afterwards, as the
// last view deletes it.
void SubShaderStack::RemoveView(size_t count)
{
    --m_ViewEnds[count - 1];
    if (--m_Views == 0)
    {
        delete this;
        return;
    }
    // Drops the entries no remaining view reaches. With views of 2 and 5 entries, removing the
    // larger pops positions 4, 3 and 2 and stops at 1. The loop needs no check for an empty stack,
    // because at least one view is left and its counter is not zero.
    while (m_ViewEnds.back() == 0)
    {
        m_Entries.back().subShader->Release();
        m_Entries.pop_back();
        m_ViewEnds.pop_back();
    }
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
    if (m_Shared != nullptr)
        m_Shared->RemoveView(m_SharedCount);
}

// Moves the shared part of the list to the end of the own part, from the top position down, so
// every sub-shader keeps its list index. Does nothing without a view.
void RuntimeShader::TakeSharedSubShaders()
{
    if (m_Shared == nullptr)
        return;
    m_SubShaders.reserve(m_SubShaders.size() + m_SharedCount);
    for (size_t position = m_SharedCount; position-- > 0;)
    {
        SubShader* subShader = m_Shared->GetEntry(position).subShader;
        // Retained before the view is removed: that removal may delete the stack and with it the
        // stack's own references.
        subShader->Retain();
        m_SubShaders.push_back(subShader);
    }
    m_Shared->RemoveView(m_SharedCount);
    m_Shared = nullptr;
    m_SharedCount = 0;
}

// Answers a stack whose lowest outCount entries are this shader's whole list, with a view already
// added that the caller must end through RemoveView. An empty list answers null and a count of 0.
// This shader's own list and view stay as they are.
SubShaderStack* RuntimeShader::ShareSubShaders(size_t& outCount) const
{
    const size_t own = m_SubShaders.size();
    outCount = own + m_SharedCount;
    if (outCount == 0)
        return nullptr;
    SubShaderStack* stack = m_Shared;
    if (own != 0)
    {
        // Whether an earlier call already pushed this shader's own sub-shaders directly above its
        // view. With 2 own over a view of 3, own 0 must lie at position 4 and own 1 at position 3.
        // Positions below 3 need no check, being this shader's view.
        const auto alreadyOnTop = [&] {
            if (stack->GetSize() < outCount)
                return false;
            for (size_t index = 0; index < own; ++index)
                if (stack->GetEntry(outCount - 1 - index).subShader != m_SubShaders[index])
                    return false;
            return true;
        };
        if (stack == nullptr)
            stack = new SubShaderStack();
        else if (stack->GetSize() != m_SharedCount && !alreadyOnTop())
        {
            // Another shader's sub-shaders lie on this view: the list goes to a stack of its own.
            SubShaderStack* copy = new SubShaderStack();
            for (size_t position = 0; position < m_SharedCount; ++position)
                copy->Push(stack->GetEntry(position).subShader);
            stack = copy;
        }
        // True for a new stack, a fresh copy, or a stack that ends exactly at this view. When the
        // own entries were found in place the stack is larger, and pushing them again would
        // duplicate them.
        if (stack->GetSize() == m_SharedCount)
            for (size_t index = own; index-- > 0;)
                stack->Push(m_SubShaders[index]);
    }
    stack->AddView(outCount);
    return stack;
}

// Takes over the caller's reference. The shared part is moved into the own list first, or the new
// sub-shader would come before the fallback's instead of last.
void RuntimeShader::AddSubShader(SubShader* subShader)
{
    TakeSharedSubShaders();
    m_SubShaders.push_back(subShader);
}

SubShader* RuntimeShader::GetActiveSubShader() const
{
    return m_ActiveSubShader >= 0 && m_ActiveSubShader < GetSubShaderCount() ? GetSubShader(m_ActiveSubShader)
                                                                              : nullptr;
}

// The first pass of the wanted kind in list order, whatever the level of detail or the active
// sub-shader: the own ones are walked, then the link of the view's top entry gives the first
// shared one directly.
Pass* RuntimeShader::FindAnyShadowPass(bool caster) const
{
    for (const SubShader* subShader : m_SubShaders)
    {
        const int pass = caster ? subShader->GetAnyShadowCasterPassIndex() : subShader->GetAnyShadowCollectorPassIndex();
        if (pass >= 0)
            return subShader->GetPass(pass);
    }
    if (m_SharedCount == 0)
        return nullptr;
    const int link = caster ? SubShaderStack::kLinkShadowCaster : SubShaderStack::kLinkShadowCollector;
    const int32_t position = m_Shared->GetEntry(m_SharedCount - 1).nearest[link];
    if (position < 0)
        return nullptr;
    const SubShader& subShader = *m_Shared->GetEntry((size_t)position).subShader;
    return subShader.GetPass(caster ? subShader.GetAnyShadowCasterPassIndex() : subShader.GetAnyShadowCollectorPassIndex());
}

// Takes over the caller's reference to the sheet and releases the one held before.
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

// Answers the sub-shader at a valid list index in a form that can be changed without affecting
// other holders. An index in the shared part first brings that whole part into the own list, since
// stack entries are not replaced.
SubShader* RuntimeShader::MakeSubShaderOwn(int index)
{
    if ((size_t)index >= m_SubShaders.size())
        TakeSharedSubShaders();
    SubShader*& subShader = m_SubShaders[(size_t)index];
    if (subShader->IsShared())
    {
        SubShader* copy = SubShader::Clone(*subShader);
        subShader->Release();
        subShader = copy;
    }
    return subShader;
}

// Recomputes the whole selection from scratch, so it can run again when the level of detail limit
// or the list changes.
void RuntimeShader::PostLoad()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ReadTagsOnce();

    // For each path the first sub-shader under the limit that serves it, and the first under
    // the limit at all: a walk of the own ones that ends when every path has its sub-shader,
    // then the shared ones' links for the paths still without one.
    const int limit = m_MaximumLOD == -1 ? g_GlobalMaximumShaderLOD : m_MaximumLOD;
    const int allPaths = (1 << kPathCount) - 1;
    int foundPaths = 0;
    m_ActiveSubShader = -1;
    for (int& index : m_PathSubShaders)
        index = -1;
    // Leaving early is possible only once every path is served, and by then the active sub-shader
    // is set as well.
    for (size_t index = 0; index < m_SubShaders.size() && foundPaths != allPaths; ++index)
    {
        const SubShader& subShader = *m_SubShaders[index];
        if (subShader.GetLOD() > limit)
            continue;
        if (m_ActiveSubShader == -1)
            m_ActiveSubShader = (int)index;
        int newPaths = subShader.GetRenderPaths() & allPaths & ~foundPaths;
        foundPaths |= newPaths;
        // Visits the set bits from the lowest up, clearing one each round: a mask of binary 101
        // assigns path 0, then path 2.
        for (; newPaths != 0; newPaths &= newPaths - 1)
            m_PathSubShaders[__builtin_ctz((unsigned)newPaths)] = (int)index;
    }
    if (m_SharedCount != 0)
    {
        const int32_t top = (int32_t)m_SharedCount - 1;
        const int own = (int)m_SubShaders.size();
        for (int32_t position = top; m_ActiveSubShader == -1 && position >= 0; --position)
            if (m_Shared->GetEntry((size_t)position).lod <= limit)
                m_ActiveSubShader = own + (top - position);
        for (int path = 0; path < kPathCount; ++path)
        {
            if ((foundPaths & (1 << path)) != 0)
                continue;
            int32_t position = m_Shared->GetEntry((size_t)top).nearest[path];
            // An entry over the limit is skipped by taking the link of the entry just below it,
            // which jumps to the next one serving the path. Position 0 has nothing below, so the
            // search ends at -1.
            while (position >= 0 && m_Shared->GetEntry((size_t)position).lod > limit)
                position = position > 0 ? m_Shared->GetEntry((size_t)position - 1).nearest[path] : -1;
            if (position >= 0)
                m_PathSubShaders[path] = own + (top - position);
        }
    }
    for (int path = kPathForward; path < kPathCount; ++path)
    {
        // A richer path never uses a sub-shader that comes after one a simpler path chose.
        if (m_PathSubShaders[path] != -1)
            for (int simpler = 0; simpler < path; ++simpler)
                if (m_PathSubShaders[simpler] != -1 && m_PathSubShaders[simpler] < m_PathSubShaders[path])
                {
                    m_PathSubShaders[path] = -1;
                    break;
                }
    }
    // With nothing under the limit the first sub-shader becomes active anyway. In an empty list
    // index 0 is out of range, and GetActiveSubShader answers null.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    const ShaderTagIDs& ids = GetShaderTagIDs();
    // Set before the early return, so that a shader without sub-shaders also has a valid queue and
    // projector setting.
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

// The value of the tag, or -1 when absent. Without activeOnly the first sub-shader in list order
// that has the tag decides, the fallback's included.
ShaderTagID RuntimeShader::GetTag(ShaderTagID tag, bool activeOnly) const
{
    if (activeOnly)
    {
        const SubShader* active = GetActiveSubShader();
        return active != nullptr ? FindShaderTag(active->GetTags(), tag) : -1;
    }
    for (int index = 0; index < GetSubShaderCount(); ++index)
    {
        const ShaderTagID value = FindShaderTag(GetSubShader(index)->GetTags(), tag);
        if (value != -1)
            return value;
    }
    return -1;
}

// A sub-shader queue of -1 means it has none of its own; that case and an index out of range both
// fall back to the shader's queue.
int RuntimeShader::GetSubShaderRenderQueue(int index) const
{
    const int own = index >= 0 && index < GetSubShaderCount() ? GetSubShader(index)->GetRenderQueue() : -1;
    return own != -1 ? own : m_RenderQueue;
}

const EngineString* RuntimeShader::FindDependency(const char* name) const
{
    for (const auto& [dependencyName, shaderName] : m_Dependencies)
        if (dependencyName == name)
            return &shaderName;
    return nullptr;
}

// The caller owns the new sheet. It is a copy, so values a material sets do not reach the shader's
// defaults.
PropertySheet* RuntimeShader::CreateMaterialPropertySheet() const
{
    return m_DefaultProperties != nullptr ? new PropertySheet(*m_DefaultProperties) : new PropertySheet();
}

void RuntimeShader::CreateStateObjects(uint32_t key, const PropertySheet* sheet)
{
    for (int index = 0; index < GetSubShaderCount(); ++index)
    {
        const SubShader& subShader = *GetSubShader(index);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
            subShader.GetPass(pass)->GetState().CreateStateObjects(key, sheet);
    }
}

// Appends the fallback's list to this one. A missing fallback is only printed, and the shader goes
// on with what it has.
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
    // resolved when it was parsed, and its list is this shader's view of the stack they lie
    // on, so a chain of n shaders costs n resolutions and n entries, not n².
    TakeSharedSubShaders();
    // Marks where inherited sub-shaders begin. The minimum keeps the first mark if a second
    // fallback is resolved: with 2 own and 3 already taken, the size is 5 but the mark stays 2.
    m_FirstInherited = std::min(m_FirstInherited, m_SubShaders.size());
    for (FastPropertyName name : source->m_StatePropertyIDs)
        m_InheritedStatePropertyIDs.push_back(name);
    m_Shared = source->ShareSubShaders(m_SharedCount);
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
    // Walks backwards so that erasing one does not shift those still to be checked.
    for (size_t index = own; index-- > 0;)
        if (!m_SubShaders[index]->RemoveUnsupportedPasses(sheet))
        {
            m_SubShaders[index]->Release();
            m_SubShaders.erase(m_SubShaders.begin() + (std::ptrdiff_t)index);
            --own;
        }
    // SIZE_MAX means that no fallback was taken, and must stay; otherwise the mark moves down with
    // the erased sub-shaders.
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
    // Starts at the first inherited sub-shader and runs over the full list, which covers those
    // moved into the own list as well as those still on the stack.
    if (inheritsUndeclared)
        for (int index = (int)own; index < GetSubShaderCount(); ++index)
        {
            const SubShader& subShader = *GetSubShader(index);
            for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
                subShader.GetPass(pass)->GetState().AddReferencedPropertiesTo(m_DefaultProperties, m_StatePropertyIDs);
        }
}

// Reaches the shared sub-shaders too, which are the same objects other shaders on the stack use.
void RuntimeShader::UnloadGPUResources()
{
    for (int index = 0; index < GetSubShaderCount(); ++index)
        GetSubShader(index)->ReleaseGPUResources();
}
} // namespace Glintmark
