/*
 * Holds a sub-shader's reference-counted passes and derives from them what rendering asks for.
 * Passes are added first, RemoveUnsupportedPasses then drops those that fail validation or keeps
 * them outside the built count, and ReadTags turns light modes and tags into render paths, shadow
 * pass indices and a queue. Those indices are positions in m_Passes, so adding, inserting or
 * removing a pass clears m_TagsRead and ReadTagsOnce works them out again. Tags are mostly
 * compared by the ids that GetShaderTagIDs caches.
 */
#include "Runtime/Shaders/SubShader.h"

#include <algorithm>
#include <mutex>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderParseTree.h"

namespace Glintmark
{
namespace
{
// Comparing ids is enough whatever case the shader used, because the registry gives "ShadowCaster"
// and "SHADOWCASTER" one id.
bool IsShadowPassTag(const Pass& pass)
{
    const ShaderTagIDs& ids = GetShaderTagIDs();
    const ShaderTagID value = FindShaderTag(pass.GetTags(), ids.lightMode);
    return value != -1 && (value == ids.shadowCaster || value == ids.shadowCollector);
}
} // namespace

const ShaderTagIDs& GetShaderTagIDs()
{
    // Looked up on first use and again only after the registry was emptied (the shader
    // language's shutdown); concurrent first uses wait for one another.
    static std::mutex mutex;
    // Callers get a reference to this static, so one they keep shows the new ids after a refresh.
    static ShaderTagIDs ids;
    static bool known = false;
    static uint32_t generation = 0;
    std::lock_guard<std::mutex> lock(mutex);
    // An emptied registry may give the same names other numbers, so ids hold only for the
    // generation they were fetched in. The lookups below also register names that no shader has
    // used yet.
    if (!known || generation != GetShaderTagGeneration())
    {
        ids = ShaderTagIDs{GetShaderTagID("LIGHTMODE"),      GetShaderTagID("SHADOWCASTER"),
                           GetShaderTagID("SHADOWCOLLECTOR"), GetShaderTagID("VertexLMRGBM"),
                           GetShaderTagID("SHADOWSUPPORT"),  GetShaderTagID("ForceNoShadowCasting"),
                           GetShaderTagID("true"),           GetShaderTagID("QUEUE"),
                           GetShaderTagID("REQUIREOPTIONS"), GetShaderTagID("IGNOREPROJECTOR")};
        generation = GetShaderTagGeneration();
        known = true;
    }
    return ids;
}

// Registered ids start at 0, so -1 cannot be mistaken for a value.
ShaderTagID FindShaderTag(const ShaderTagMap& tags, ShaderTagID tag)
{
    const ShaderTagMap::const_iterator found = tags.find(tag);
    return found != tags.end() ? found->second : -1;
}

void* SubShader::operator new(size_t size)
{
    // The label must match the one operator delete frees with.
    return NewWithLabel(size, kMemShader, 16, "", __LINE__);
}

void SubShader::operator delete(void* block)
{
    FreeWithLabel(block, kMemShader);
}

SubShader::SubShader() : m_Passes(kMemShader), m_ReferencedProperties(kMemDynamicArray) {}

SubShader::~SubShader()
{
    // Each entry stands for one reference, whether it was handed over by AddPass or retained on
    // the way in.
    for (Pass* pass : m_Passes)
        pass->Release();
}

SubShader* SubShader::Clone(const SubShader& source)
{
    SubShader* copy = new SubShader();
    for (Pass* pass : source.m_Passes)
    {
        // The passes are shared rather than duplicated, so the copy needs its own reference for
        // its destructor to release. The copy's m_TagsRead stays 0, which makes its first
        // ReadTagsOnce do the full read.
        pass->Retain();
        copy->m_Passes.push_back(pass);
    }
    copy->m_BuiltPassCount = (int)copy->m_Passes.size();
    copy->m_Tags = source.m_Tags;
    copy->m_UsedChannels = source.m_UsedChannels;
    copy->m_LOD = source.m_LOD;
    copy->m_CastsShadows = source.m_CastsShadows;
    copy->m_ShadowCasterPass = source.m_ShadowCasterPass;
    copy->m_ShadowCollectorPass = source.m_ShadowCollectorPass;
    copy->m_OnlyShadowPasses = source.m_OnlyShadowPasses;
    return copy;
}

void SubShader::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_BuiltPassCount;
    m_TagsRead = 0;
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_BuiltPassCount;
    // Every later pass has moved up one place: a shadow caster found at index 1 is now at 2, so
    // the stored indices must be found again.
    m_TagsRead = 0;
    // The inserted pass draws: the sub-shader no longer has only shadow passes, so a shader
    // sharing it does not insert another.
    if (!IsShadowPassTag(*pass))
        m_OnlyShadowPasses = 0;
}

// The target must be a different sub-shader, since appending to the list being walked would
// disturb the loop. Unlike tag names, pass names are compared with regard to case.
int SubShader::AppendPassesNamed(const std::string& name, SubShader& out) const
{
    int appended = 0;
    for (Pass* pass : m_Passes)
    {
        const EngineString& passName = pass->GetName();
        if (passName.size() != name.size() || passName.compare(0, passName.size(), name.data(), name.size()) != 0)
            continue;
        pass->Retain();
        out.m_Passes.push_back(pass);
        ++out.m_BuiltPassCount;
        out.m_TagsRead = 0;
        ++appended;
    }
    return appended;
}

bool SubShader::ReferencesProperty(FastPropertyName name) const
{
    return std::find(m_ReferencedProperties.begin(), m_ReferencedProperties.end(), name) !=
           m_ReferencedProperties.end();
}

void SubShader::AddReferencedProperty(FastPropertyName name)
{
    if (!ReferencesProperty(name))
        m_ReferencedProperties.push_back(name);
}

void SubShader::SetupVertexChannels(const PropertySheet* sheet)
{
    // Starting from zero drops the channels of passes that have since been removed.
    m_UsedChannels = 0;
    for (Pass* pass : m_Passes)
        m_UsedChannels |= pass->SetupVertexChannels(sheet);
}

void SubShader::ReleaseGPUResources()
{
    for (Pass* pass : m_Passes)
        pass->ReleaseGPUResources();
}

// The index must be within the list, and the pass must still be in the built count, which drops
// with it. The release may free the pass, so references to it end here.
void SubShader::RemovePassAt(int index)
{
    m_Passes[(size_t)index]->Release();
    m_Passes.erase(m_Passes.begin() + index);
    --m_BuiltPassCount;
    m_TagsRead = 0;
}

// Failing passes are treated by kind: shadow passes stay, and others are dropped or condemn the
// sub-shader. After a drop with a warning, the sub-shader is usable only if what remains is all
// shadow passes. A shadow caster plus one failing pass thus gives true, while a working ordinary
// pass plus one failing pass gives false.
bool SubShader::RemoveUnsupportedPasses(const PropertySheet* sheet)
{
    if (m_Passes.empty())
        return true;
    const ShaderTagIDs& ids = GetShaderTagIDs();
    const char* shaderName = g_ParsedShaderName.c_str();
    bool removedWithMessage = false;
    // The index advances only past passes that stay, because a removal moves the next pass into
    // the same place.
    for (int index = 0; index < (int)m_Passes.size();)
    {
        Pass& pass = *m_Passes[(size_t)index];
        if (pass.Validate(sheet))
        {
            ++index;
            continue;
        }
        // Shadow passes the device cannot run stay, out of the built count.
        if (IsShadowPassTag(pass))
        {
            --m_BuiltPassCount;
            ++index;
            continue;
        }
        if (gGraphicsCaps.hasFixedFunction)
        {
            // On these devices one failing pass rejects the whole sub-shader, including a pass
            // with no light mode, for which the lookup gives -1. The one exception is dropped
            // without a warning and does not count against the sub-shader.
            if (FindShaderTag(pass.GetTags(), ids.lightMode) != ids.vertexLMRGBM)
                return false;
            RemovePassAt(index);
            continue;
        }
        // The warning comes before the removal because it reads the name from the pass.
        PrintShaderWarning("Unsupported: '%s' - Pass '%s' removed.\n", shaderName, pass.GetName().c_str());
        RemovePassAt(index);
        removedWithMessage = true;
    }
    if (!removedWithMessage)
        return true;
    if (m_Passes.empty())
    {
        PrintShaderWarning("Unsupported: '%s' - All passes removed\n", shaderName);
        return false;
    }
    for (const Pass* pass : m_Passes)
        if (!IsShadowPassTag(*pass))
        {
            PrintShaderWarning("Unsupported: '%s' - Has unsupported passes\n", shaderName);
            return false;
        }
    m_OnlyShadowPasses = 1;
    return true;
}

void SubShader::ReadTagsOnce()
{
    if (m_TagsRead == 0)
        ReadTags();
}

void SubShader::ReadTags()
{
    m_TagsRead = 1;
    const ShaderTagIDs& ids = GetShaderTagIDs();
    m_RenderPaths = 0;
    m_ForwardAddSupportsShadows = 0;
    bool hasAlwaysPass = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ReadLightModeTags())
        {
        case kLightModeVertex:
            m_RenderPaths |= kRenderPathVertexLit;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            m_RenderPaths |= kRenderPathLightmappedVertexLit;
            break;
        case kLightModeForwardBase:
            m_RenderPaths |= kRenderPathForward;
            break;
        case kLightModePrePassBase:
        case kLightModePrePassFinal:
            m_RenderPaths |= kRenderPathPrePass;
            break;
        case kLightModeForwardAdd:
            // A forward-add pass sets no render path of its own; it only accompanies one set by
            // other passes. For shadows, the presence of the support tag counts, whatever its
            // value.
            m_HasForwardAdd = 1;
            if (pass->GetState().HasShadowVariants() || FindShaderTag(pass->GetTags(), ids.shadowSupport) != -1)
                m_ForwardAddSupportsShadows = 1;
            break;
        case kLightModeAlways:
            hasAlwaysPass = true;
            break;
        default:
            break;
        }
    }
    // Passes drawn always count only when no other pass named a path. They then give 1 | 4 = 5,
    // vertex-lit and forward.
    if (m_RenderPaths == 0 && hasAlwaysPass)
        m_RenderPaths = kRenderPathVertexLit | kRenderPathForward;

    // The first pair searches within the built count, the second the whole list, so a shadow pass
    // the device cannot run can still be found through the second.
    m_ShadowCasterPass = FindPassWithLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(kLightModeShadowCollector);
    m_AnyShadowCasterPass = FindPassWithLightMode(kLightModeShadowCaster, (int)m_Passes.size());
    m_AnyShadowCollectorPass = FindPassWithLightMode(kLightModeShadowCollector, (int)m_Passes.size());
    // This only clears the flag: a missing tag or any other value leaves it as it was.
    if (FindShaderTag(m_Tags, ids.forceNoShadowCasting) == ids.trueValue)
        m_CastsShadows = 0;

    m_RenderQueue = -1;
    const ShaderTagID queue = FindShaderTag(m_Tags, ids.queue);
    if (queue != -1)
    {
        const std::string value = GetShaderTagName(queue);
        if (!ParseRenderQueueName(value, m_RenderQueue))
        {
            ErrorString(("Undefined Queue: '" + value + "'").c_str());
            // Whatever the failed parse left behind, the sub-shader falls back to the shader's
            // queue.
            m_RenderQueue = -1;
        }
    }
}

int SubShader::FindPassWithLightMode(int lightMode) const
{
    return FindPassWithLightMode(lightMode, m_BuiltPassCount);
}

int SubShader::FindPassWithLightMode(int lightMode, int passCount) const
{
    const ShaderTagIDs& ids = GetShaderTagIDs();
    const char* wanted = GetLightModeName(lightMode);
    // The limit is cut to the list's length, so a larger count is harmless. With a limit of 2, a
    // match at index 2 is not found and the answer is -1.
    const int count = passCount < (int)m_Passes.size() ? passCount : (int)m_Passes.size();
    for (int index = 0; index < count; ++index)
    {
        const ShaderTagID value = FindShaderTag(m_Passes[(size_t)index]->GetTags(), ids.lightMode);
        if (value != -1 && StrICmp(GetShaderTagName(value).c_str(), wanted) == 0)
            return index;
    }
    return -1;
}
} // namespace Glintmark
