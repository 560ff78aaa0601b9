/*
 * Turns a shader's text into the runtime shader it draws with, and manages that object's lifetime.
 * Loading, setting text and first use of a deferred shader go through ParseText, which drops the
 * old runtime shader, parses or converts a tree read ahead, and adopts the result; PostParse must
 * follow to find the shadow passes. Shaders that cannot run share one default runtime shader held
 * in a static, so each place that frees a runtime shader first compares it with that pointer. The
 * static functions at the end replace or destroy the default, apply the detail limit, and unload
 * and reparse the loaded shaders.
 */
#include "Runtime/Shaders/Shader.h"

#include <memory>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlintmarkStartup.h"
#include "Runtime/Shaders/GrabTextures.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
// Identifiers rather than pointers, so a built-in shader that was unloaded is noticed at the next
// look-up. 0 means not found yet.
InstanceID s_ErrorShader = 0;
InstanceID s_ClearShader = 0;
// The error shader's runtime shader, which every shader that cannot run draws with.
Glintmark::RuntimeShader* s_DefaultRuntimeShader = nullptr;
// Made on first use, freed with the class.
dynamic_array<InstanceID>* s_PendingUnloads = nullptr;

// "No valid subshaders in '%s'.shader" keeps the name to this many characters.
const size_t kLoggedNameLength = 255;

dynamic_array<InstanceID>& PendingUnloads()
{
    if (s_PendingUnloads == nullptr)
        s_PendingUnloads = new dynamic_array<InstanceID>(kMemShader);
    return *s_PendingUnloads;
}

// The list is complete before the first visit and holds plain pointers, so a visit must not
// destroy an object that comes later in it.
template <class Visit>
void ForEachLoadedMaterial(Visit visit)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    FindObjectsOfClass(kClassMaterial, &materials, false);
    for (Object* object : materials)
        visit(*static_cast<Ormel::Material*>(object));
}

template <class Visit>
void ForEachLoadedShader(Visit visit)
{
    dynamic_array<Object*> shaders(kMemTempAlloc);
    FindObjectsOfClass(kClassShader, &shaders, false);
    for (Object* object : shaders)
        visit(*static_cast<Shader*>(object));
}

// Without a device the kind is kGfxRendererNone, so a text can still be parsed.
int DeviceRendererKind()
{
    const GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}

// A cached identifier that no longer resolves to a shader falls through to the built-in look-up,
// which then refreshes the cache; a failed look-up stores 0, so the next call tries again.
Shader* FindCachedOrBuiltin(InstanceID& cache, const char* name)
{
    if (Shader* cached = dynamic_pptr_cast<Shader>(FindObjectByInstanceID(cache)))
        return cached;
    Shader* shader = GetBuiltinResource<Shader>(name);
    cache = shader != nullptr ? shader->GetInstanceID() : 0;
    return shader;
}

// The device's reset with the shader flag parses every shader again.
void InstallShaderReloader(bool install)
{
    // The current set is read first and written back whole, so reloaders other than the shader one
    // keep their values.
    GraphicsResourceReloaders reloaders = GetGraphicsResourceReloaders();
    reloaders.reloadShaders = install ? Shader::ReloadAllShaders : nullptr;
    SetGraphicsResourceReloaders(reloaders);
}

void InitializeShaderClass()
{
    InstallShaderReloader(true);
}

void CleanupShaderClass()
{
    InstallShaderReloader(false);
    delete s_PendingUnloads;
    s_PendingUnloads = nullptr;
    s_ErrorShader = 0;
    s_ClearShader = 0;
    // The pool is gone by now: the grab textures are forgotten, not given back.
    Glintmark::ResetGrabTextures();
}
} // namespace

// A new shader starts on the shared default, which is set up here if there is none yet. PostParse
// runs PostLoad on that shared object, so a shader created off the main thread skips it.
Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode), m_Dependencies()
{
    if (s_DefaultRuntimeShader == nullptr)
        InitializeGlintmark();
    m_RuntimeShader = s_DefaultRuntimeShader;
    if (mode != kCreateObjectFromNonMainThread)
        PostParse();
}

Shader::~Shader()
{
    // The caches of the built-in shaders keep identifiers, which resolve to nothing from now on
    // (or to the shader loaded again under the same identifier).
    DropRuntimeShader();
}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout: base class, dependencies, baked flag, then
    // padding after the one-byte flag. Writing stores true whatever the flag in memory is, and
    // leaves that flag unchanged; only reading sets it.
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    // A written shader is baked: its dependencies are complete.
    bool baked = TransferFunction::kIsWriting || m_ShaderIsBaked != 0;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if constexpr (TransferFunction::kIsReading)
        m_ShaderIsBaked = baked ? 1 : 0;
    transfer.Align();
}

// Frees the runtime shader unless it is the shared default, which other shaders may still be
// using. The shadow passes are cleared with it because PostParse took them from that object. The
// shader is left without a runtime shader, so the caller must set a new one, mark it for parsing
// or be destroying it.
void Shader::DropRuntimeShader()
{
    if (m_RuntimeShader != s_DefaultRuntimeShader)
        delete m_RuntimeShader;
    m_RuntimeShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

// Releases only the GPU side; the runtime shader itself is deleted by the destructor. The shared
// default is left alone, since other shaders draw with it.
bool Shader::MainThreadCleanup()
{
    if (m_RuntimeShader != nullptr && m_RuntimeShader != s_DefaultRuntimeShader)
        m_RuntimeShader->UnloadGPUResources();
    return true;
}

void Shader::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    const EngineString& text = GetScriptText();
    Parse(text.c_str(), text.size());
    PostParse();
}

// Puts the parse off until EnsureParsed. Only a shader still on the default is marked; one with
// its own runtime shader keeps it. The pointer is simply cleared, not deleted, because the default
// is not this shader's to free.
void Shader::AfterLoadThreaded()
{
    if (m_RuntimeShader != s_DefaultRuntimeShader)
        return;
    m_RuntimeShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = 1;
}

bool Shader::SetScriptText(std::string_view text, bool)
{
    return SetScript(text);
}

// Stores the text and nothing more: the runtime shader stays as it was. SetScript is the variant
// that also parses.
void Shader::SetScriptText(std::string_view text)
{
    AssignScriptText(text);
}

// Parses the text as stored, not the view passed in. The result is false when the new text left
// the shader on the default runtime shader; the text is kept even then.
bool Shader::SetScript(std::string_view text)
{
    AssignScriptText(text);
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    const EngineString& stored = GetScriptText();
    Parse(stored.c_str(), stored.size());
    PostParse();
    return IsSupported();
}

void Shader::Parse(const char* text, size_t length)
{
    ShaderErrors errors;
    ParseText(text, length, nullptr, errors);
}

void Shader::ParseText(const char* text, size_t length, std::unique_ptr<Glintmark::ParserShader>* readAhead,
                       ShaderErrors& errors)
{
    // Cleared before the parse starts, so an EnsureParsed that comes back to this shader meanwhile
    // returns at once instead of parsing it again.
    m_NeedsParsing = 0;
    // The old runtime shader goes before the outcome is known, so a text that fails to parse
    // leaves the shader on the default, not on its previous state.
    DropRuntimeShader();

    std::unique_ptr<Glintmark::ParserShader> tree;
    m_BeingParsed = true;
    Glintmark::RuntimeShader* parsed;
    if (readAhead != nullptr)
    {
        // The tree is taken from the caller, whose pointer is empty afterwards. The text is then
        // used only to identify the errors reported below.
        tree = std::move(*readAhead);
        parsed = ConvertShaderTree(tree.get(), m_Dependencies, m_ShaderIsBaked != 0, errors, this);
    }
    else
        parsed = ParseShader(text, length, m_Dependencies, m_ShaderIsBaked != 0, tree, errors, DeviceRendererKind(), this);
    m_BeingParsed = false;
    tree.reset();
    // The parser leaves the declared name in this global. It must be copied before errors are
    // reported, since their messages quote m_ShaderName.
    m_ShaderName.assign(g_ParsedShaderName.data(), g_ParsedShaderName.size());
    if (parsed == nullptr)
        ReportParseErrors(errors, text, length);
    AdoptParsedRuntimeShader(parsed);
}

// Reports a failed text once: the same text parsed again, for instance after a device reset, stays
// silent. Only the last hash is kept, so texts A, B, A in turn report three times.
void Shader::ReportParseErrors(const ShaderErrors& errors, const char* text, size_t length)
{
    const uint32_t hash = ComputeCRC32(text, length);
    if (m_ErrorsReported && hash == m_ReportedTextHash)
        return;
    m_ErrorsReported = true;
    m_ReportedTextHash = hash;
    for (const ShaderError& error : errors.GetErrors())
    {
        const char* kind = error.warning ? "warning" : "error";
        const std::string message =
            error.line >= 0 ? FormatString("Shader %s in '%s': %s at line %d", kind, m_ShaderName.c_str(),
                                           error.message.c_str(), (int)error.line)
                            : FormatString("Shader %s in '%s': %s", kind, m_ShaderName.c_str(), error.message.c_str());
        ReportLogMessage(message.c_str(), 0, "", error.line, error.warning ? kLogModeWarning : kLogModeError,
                         GetInstanceID(), 0);
    }
}

// Takes ownership of the parsed runtime shader and makes sure the shader ends up with something to
// draw with. Null falls back to the default, and one with no sub-shaders is deleted first. While
// no default exists yet the fallback is itself null, which PostParse accepts.
void Shader::AdoptParsedRuntimeShader(Glintmark::RuntimeShader* parsed)
{
    if (parsed != m_RuntimeShader)
        DropRuntimeShader();
    m_RuntimeShader = parsed;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    const char* name = m_ShaderName.c_str();

    // Without fixed-function drawing a sub-shader left with only its shadow passes draws its
    // other passes with the error shader's first pass.
    if (!gGraphicsCaps.hasFixedFunction && m_RuntimeShader != nullptr && s_DefaultRuntimeShader != nullptr)
    {
        Glintmark::SubShader* active = m_RuntimeShader->GetActiveSubShader();
        Glintmark::SubShader* fallback = s_DefaultRuntimeShader->GetActiveSubShader();
        if (active != nullptr && active->HasOnlyShadowPasses() && fallback != nullptr && fallback->GetPassCount() > 0)
        {
            Glintmark::PrintShaderWarning("Unsupported: '%s' - Inserting default pass.\n", name);
            m_RuntimeShader->MakeSubShaderOwn(m_RuntimeShader->GetActiveSubShaderIndex())
                ->InsertPassAtFront(fallback->GetPass(0));
        }
    }

    if (m_RuntimeShader == nullptr)
    {
        Glintmark::PrintShaderWarning("Unsupported: '%s' - Setting to default shader.\n", name);
        m_RuntimeShader = s_DefaultRuntimeShader;
    }
    else if (m_RuntimeShader->GetSubShaderCount() == 0)
    {
        PrintConsole("ERROR: Shader %s - Has No SubShaders - Setting to default shader.\n", name);
        const std::string message =
            FormatString("No valid subshaders in '%s'.shader", std::string(m_ShaderName.c_str()).substr(0, kLoggedNameLength).c_str());
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        if (m_RuntimeShader != s_DefaultRuntimeShader)
            delete m_RuntimeShader;
        m_RuntimeShader = s_DefaultRuntimeShader;
    }
}

// Must follow each change of runtime shader, because the shadow passes kept here are pointers into
// it. They serve as fallback for sub-shaders that have no shadow pass of their own.
void Shader::PostParse()
{
    if (m_RuntimeShader == nullptr)
    {
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        return;
    }
    m_RuntimeShader->PostLoad();
    m_ShadowCasterPass = m_RuntimeShader->FindAnyShadowPass(true);
    m_ShadowCollectorPass = m_RuntimeShader->FindAnyShadowPass(false);
}

// Parses a shader that was marked earlier. The global name is saved because this can run inside
// another shader's parse: if "A" finds its fallback "B" here, B's parse sets the global to "B",
// and without restoring it A would take that name at its end.
void Shader::EnsureParsed()
{
    if (m_NeedsParsing == 0)
        return;
    const std::string parsedName = g_ParsedShaderName;
    const EngineString& text = GetScriptText();
    Parse(text.c_str(), text.size());
    PostParse();
    g_ParsedShaderName = parsedName;
}

// As above, but converts a tree already read from the text. If the shader no longer needs parsing,
// the tree is left untouched with the caller. Errors are added to the caller's list, so those
// already in it are reported too if the conversion fails.
void Shader::EnsureParsed(std::unique_ptr<Glintmark::ParserShader>& tree, ShaderErrors& errors,
                          const std::string& treeName)
{
    if (m_NeedsParsing == 0)
        return;
    const std::string parsedName = g_ParsedShaderName;
    // What the text's parse would have left for the conversion.
    g_ParsedShaderName = treeName;
    const EngineString& text = GetScriptText();
    ParseText(text.c_str(), text.size(), &tree, errors);
    PostParse();
    g_ParsedShaderName = parsedName;
}

// A pointer comparison with the shared default. The error shader therefore counts as unsupported
// once its own runtime shader has become the default.
bool Shader::IsSupported() const
{
    return m_RuntimeShader != s_DefaultRuntimeShader;
}

// Takes ownership: unless it is the default, the runtime shader passed in is later deleted by
// DropRuntimeShader. The shadow passes stay null until PostParse runs.
void Shader::SetRuntimeShader(Glintmark::RuntimeShader* runtimeShader)
{
    if (runtimeShader == m_RuntimeShader)
        return;
    DropRuntimeShader();
    m_RuntimeShader = runtimeShader;
}

Glintmark::SubShader* Shader::GetActiveSubShader() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->GetActiveSubShader() : nullptr;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->GetActiveSubShaderIndex() : 0;
}

// -1 when there is no runtime shader, unlike the active index, which is 0 then.
int Shader::GetDefaultPrePassSubShaderIndex() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->GetPathSubShaderIndex(Glintmark::kPathPrePass) : -1;
}

// A sub-shader that casts no shadows gets null even if the shader has a caster pass elsewhere.
// Otherwise its own pass wins, and an index of -1 falls back to the one PostParse found for the
// whole shader.
Glintmark::Pass* Shader::GetShadowCasterPassToUse(int subShaderIndex) const
{
    if (m_RuntimeShader == nullptr || subShaderIndex < 0 || subShaderIndex >= m_RuntimeShader->GetSubShaderCount())
        return nullptr;
    const Glintmark::SubShader& subShader = *m_RuntimeShader->GetSubShader(subShaderIndex);
    if (!subShader.GetCastsShadows())
        return nullptr;
    const int index = subShader.GetShadowCasterPassIndex();
    return index >= 0 ? subShader.GetPass(index) : m_ShadowCasterPass;
}

// Chosen like the caster pass, but without asking whether the sub-shader casts shadows, since
// collecting does not depend on it.
Glintmark::Pass* Shader::GetShadowCollectorPassToUse(int subShaderIndex) const
{
    if (m_RuntimeShader == nullptr || subShaderIndex < 0 || subShaderIndex >= m_RuntimeShader->GetSubShaderCount())
        return nullptr;
    const Glintmark::SubShader& subShader = *m_RuntimeShader->GetSubShader(subShaderIndex);
    const int index = subShader.GetShadowCollectorPassIndex();
    return index >= 0 ? subShader.GetPass(index) : m_ShadowCollectorPass;
}

// The first match in sub-shader order wins; -1 when none matches or there is no runtime shader.
int Shader::GetSubShaderWithTagValue(ShaderTagID tag, ShaderTagID value) const
{
    if (m_RuntimeShader == nullptr)
        return -1;
    for (int index = 0; index < m_RuntimeShader->GetSubShaderCount(); ++index)
        if (Glintmark::FindShaderTag(m_RuntimeShader->GetSubShader(index)->GetTags(), tag) == value)
            return index;
    return -1;
}

// Maps the name to a shader name through the runtime shader, then looks that up as the parser
// does. For a shader that is not baked the look-up may add to m_Dependencies, which is why this is
// not const.
Shader* Shader::GetDependency(const char* name)
{
    if (m_RuntimeShader == nullptr || name == nullptr)
        return nullptr;
    const EngineString* shaderName = m_RuntimeShader->FindDependency(name);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    return FindDependencyShader(std::string(shaderName->c_str(), shaderName->size()), m_Dependencies,
                                m_ShaderIsBaked != 0);
}

Shader* Shader::GetErrorShader()
{
    Shader* shader = FindCachedOrBuiltin(s_ErrorShader, "Internal-ErrorShader.shader");
    // Built-in resources may be unloaded and loaded again under the same identifier: the error
    // shader found may be a new one whose runtime shader is not the default one yet.
    if (shader != nullptr && shader->m_RuntimeShader != nullptr)
        ReplaceDefaultRuntimeShader(shader->m_RuntimeShader);
    return shader;
}

Shader* Shader::GetClearShader()
{
    return FindCachedOrBuiltin(s_ClearShader, "Internal-Clear.shader");
}

void Shader::LoadDefaultShaders()
{
    GetErrorShader();
}

// The static owns the default, so changing it moves the users first and deletes the old object
// last. If the error shader was loaded again with R2 while others still draw with R1, each shader
// on R1 gets R2 and fresh shadow passes, and then R1 is freed once.
void Shader::ReplaceDefaultRuntimeShader(Glintmark::RuntimeShader* runtime)
{
    Glintmark::RuntimeShader* previous = s_DefaultRuntimeShader;
    if (runtime == previous)
        return;
    s_DefaultRuntimeShader = runtime;
    if (previous == nullptr)
        return;
    // Shaders on the one replaced move to the new one, and the old one goes: nothing else
    // holds it.
    ForEachLoadedShader([&](Shader& shader) {
        if (shader.m_RuntimeShader == previous)
        {
            shader.m_RuntimeShader = runtime;
            shader.PostParse();
        }
    });
    delete previous;
}

Glintmark::RuntimeShader* Shader::GetDefaultRuntimeShader()
{
    return s_DefaultRuntimeShader;
}

// Leaves the shaders that used the default with no runtime shader. The next shader constructed
// finds the static null and sets up a default again.
void Shader::DestroyDefaultRuntimeShader()
{
    Glintmark::RuntimeShader* runtime = s_DefaultRuntimeShader;
    if (runtime == nullptr)
        return;
    // No shader may keep it: one that did would destroy it again as its own.
    ForEachLoadedShader([&](Shader& shader) {
        if (shader.m_RuntimeShader == runtime)
        {
            shader.m_RuntimeShader = nullptr;
            shader.m_ShadowCasterPass = nullptr;
            shader.m_ShadowCollectorPass = nullptr;
        }
    });
    s_DefaultRuntimeShader = nullptr;
    delete runtime;
}

void Shader::SetGlobalMaximumLOD(int lod)
{
    if (lod == g_GlobalMaximumShaderLOD)
        return;
    g_GlobalMaximumShaderLOD = lod;
    // PostLoad runs again on each runtime shader so that it takes the new limit into account.
    // Shaders not parsed yet are skipped, as PostParse calls it for them later.
    ForEachLoadedShader([](Shader& shader) {
        if (shader.m_RuntimeShader != nullptr)
            shader.m_RuntimeShader->PostLoad();
    });
}

int Shader::GetGlobalMaximumLOD()
{
    return g_GlobalMaximumShaderLOD;
}

// Keeps the identifier, so a shader destroyed before the flush is simply not found then. A null
// shader is queued as 0.
void Shader::QueueForUnload(Shader* shader)
{
    PendingUnloads().push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

const dynamic_array<InstanceID>& Shader::GetPendingUnloads()
{
    return PendingUnloads();
}

void Shader::FlushPendingUnloads()
{
    dynamic_array<InstanceID>& pending = PendingUnloads();
    if (pending.empty())
        return;
    for (InstanceID identifier : pending)
    {
        Shader* shader = dynamic_pptr_cast<Shader>(FindObjectByInstanceID(identifier));
        // Shaders already on the default have nothing of their own to free. This also covers one
        // queued twice: the first entry moved it to the default.
        if (shader == nullptr || shader->m_RuntimeShader == s_DefaultRuntimeShader)
            continue;
        shader->DropRuntimeShader();
        shader->m_RuntimeShader = s_DefaultRuntimeShader;
    }
    pending.clear_dealloc();
}

// Leaves each shader without a runtime shader and marked for parsing, and appends its identifier
// for ReparseAllShaders. The default object itself survives, because DropRuntimeShader does not
// delete it.
void Shader::UnloadAllShaders(dynamic_array<InstanceID>& outShaders)
{
    ForEachLoadedShader([&](Shader& shader) {
        outShaders.push_back(shader.GetInstanceID());
        shader.DropRuntimeShader();
        shader.m_NeedsParsing = 1;
    });
    // Recorded passes point into the runtime shaders just destroyed.
    ForEachLoadedMaterial([](Ormel::Material& material) { material.InvalidateDisplayLists(); });
}

void Shader::ReparseAllShaders(const dynamic_array<InstanceID>& shaders)
{
    for (InstanceID identifier : shaders)
    {
        // The error shader is passed over: the default runtime shader was not destroyed by the
        // unload, and shaders that fail in this loop fall back on it.
        if (identifier == s_ErrorShader)
            continue;
        // Looked up again by identifier, so a shader destroyed since the unload is skipped.
        Shader* shader = dynamic_pptr_cast<Shader>(FindObjectByInstanceID(identifier));
        if (shader == nullptr)
            continue;
        const EngineString& text = shader->GetScriptText();
        shader->Parse(text.c_str(), text.size());
        shader->PostParse();
    }
    // The new runtime shaders hold no state objects yet: each material makes those of its
    // own values again, or every material would draw with the first state made.
    ForEachLoadedMaterial([](Ormel::Material& material) { material.UpdateHashes(); });
}

void Shader::ReloadAllShaders()
{
    dynamic_array<InstanceID> shaders(kMemTempAlloc);
    UnloadAllShaders(shaders);
    ReparseAllShaders(shaders);
}

ORMEL_IMPLEMENT_TRANSFER(Shader)
ORMEL_IMPLEMENT_CLASS(Shader, InitializeShaderClass, nullptr, CleanupShaderClass);
