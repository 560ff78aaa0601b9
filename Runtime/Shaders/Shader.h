#pragma once
// A shader asset: a text asset whose text is shader source. Whenever the text is set or
// loaded it is parsed into the runtime shader the device runs; a shader that cannot run on
// the device draws with the built-in error shader's runtime shader (the default runtime
// shader) instead. The asset caches its shadow-caster and shadow-collector passes and records
// the shaders it found by name while it was parsed.
//
// Process-wide: the built-in error and clear shaders, the shaders whose programs failed at
// draw time and fall back at the next flush, and the global level-of-detail limit.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace Glintmark
{
class Pass;
class ParserShader;
class RuntimeShader;
class SubShader;
} // namespace Glintmark
class ShaderErrors;

class Shader : public TextAsset
{
    ORMEL_DECLARE_OBJECT(Shader, TextAsset)
    // After the text asset's fields: "m_Dependencies" (references to shaders), then
    // "m_ShaderIsBaked" (one byte, always written as 1) and alignment to 4.
    ORMEL_DECLARE_SERIALIZE(Shader)
public:
    // Starts on the default runtime shader (null while there is none); the first shader
    // starts the shader language when the graphics start-up has not yet. A shader made by
    // the loading thread is parsed when it is loaded.
    explicit Shader(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Destroys its own runtime shader.
    ~Shader() override;

    // Releases the programs and combiners of its own runtime shader. True.
    bool MainThreadCleanup() override;
    // Parses the stored text.
    void AfterLoad(AfterLoadMode mode) override;
    // On the loading thread: a shader still on the default runtime shader is marked to be
    // parsed on the main thread.
    void AfterLoadThreaded() override;
    // The name the text declares.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    // Sets the text and parses it (SetScript).
    bool SetScriptText(std::string_view text, bool flag) override;
    // Stores the text without parsing it.
    void SetScriptText(std::string_view text) override;

    // Stores and parses the text; true when it gave a runtime shader of its own.
    bool SetScript(std::string_view text);
    // The text into the runtime shader, the default one when it cannot run here (printed).
    void Parse(const char* text, size_t length);
    // What a parse gave (null when the text does not run here): the shader's runtime shader,
    // or, printed, the default one in its place; an empty one is also logged.
    void AdoptParsedRuntimeShader(Glintmark::RuntimeShader* parsed);
    // Chooses the active sub-shader and finds the shadow passes.
    void PostParse();
    // Parses the stored text when the runtime shader was dropped.
    void EnsureParsed();
    // The same from the stored text's parse tree, read ahead by ParseShaderText with its errors
    // and the name it left in g_ParsedShaderName: the text is not parsed again. Takes the tree.
    void EnsureParsed(std::unique_ptr<Glintmark::ParserShader>& tree, ShaderErrors& errors,
                      const std::string& parsedName);

    // The runtime shader is its own, not the default one.
    bool IsSupported() const;
    // Null while the shader needs parsing (or has no runtime shader at all).
    Glintmark::RuntimeShader* GetRuntimeShader() const { return m_RuntimeShader; }
    // The shader owns the runtime shader from now on (unless it is the default one); its own
    // previous one is destroyed. For runtime shaders built in code.
    void SetRuntimeShader(Glintmark::RuntimeShader* runtimeShader);
    // The runtime shader's active sub-shader; null without one.
    Glintmark::SubShader* GetActiveSubShader() const;
    int GetActiveSubShaderIndex() const;
    // The sub-shader the pre-pass (deferred lighting) path draws with; -1 when the shader has
    // none (or no runtime shader), and its renderers need the forward loop.
    int GetDefaultPrePassSubShaderIndex() const;
    // The first "SHADOWCASTER" and "SHADOWCOLLECTOR" passes of any sub-shader.
    Glintmark::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Glintmark::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    // The pass a sub-shader casts shadows with: null when it casts none, else its own
    // shadow-caster pass, else the shader's cached one.
    Glintmark::Pass* GetShadowCasterPassToUse(int subShaderIndex) const;
    // The sub-shader's own shadow-collector pass, else the shader's cached one.
    Glintmark::Pass* GetShadowCollectorPassToUse(int subShaderIndex) const;
    // The first sub-shader whose tag has the value; -1 for none.
    int GetSubShaderWithTagValue(ShaderTagID tag, ShaderTagID value) const;
    // The shader a dependency of the runtime shader names; null for none.
    Shader* GetDependency(const char* name);

    const EngineString& GetShaderName() const { return m_ShaderName; }
    ShaderDependencies& GetDependencies() { return m_Dependencies; }
    const ShaderDependencies& GetDependencies() const { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked != 0; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked ? 1 : 0; }
    bool NeedsParsing() const { return m_NeedsParsing != 0; }
    // While its text is being parsed and converted: shaders it finds by name must not find
    // it in turn.
    bool IsBeingParsed() const { return m_BeingParsed; }

    // The built-in "Internal-ErrorShader.shader", found among the built-in resources on first
    // use and kept while it lives; its runtime shader becomes the default one. Null without it
    // (the next call tries again).
    static Shader* GetErrorShader();
    // The same for "Internal-Clear.shader", leaving the default runtime shader alone.
    static Shader* GetClearShader();
    // The graphics start-up's step: the error shader.
    static void LoadDefaultShaders();
    static Glintmark::RuntimeShader* GetDefaultRuntimeShader();
    // The graphics shutdown's step: the default runtime shader goes, and no shader keeps it.
    static void DestroyDefaultRuntimeShader();

    // A new limit makes every loaded shader choose its active sub-shader again.
    static void SetGlobalMaximumLOD(int lod);
    static int GetGlobalMaximumLOD();

    // The shader's identifier (0 for null) joins the shaders to unload at the next flush;
    // pass application queues a shader whose programs cannot draw.
    static void QueueForUnload(Shader* shader);
    static const dynamic_array<InstanceID>& GetPendingUnloads();
    // Each queued shader that still exists draws with the default runtime shader from now on.
    static void FlushPendingUnloads();
    // Every loaded shader drops its runtime shader and is marked to be parsed; the list gets
    // their identifiers.
    static void UnloadAllShaders(dynamic_array<InstanceID>& outShaders);
    // Parses the listed shaders again, all but the error shader.
    static void ReparseAllShaders(const dynamic_array<InstanceID>& shaders);
    // Both, as the device does when it reloads its resources.
    static void ReloadAllShaders();

private:
    // Destroys the runtime shader unless it is the default one; null afterwards.
    void DropRuntimeShader();
    // The error shader's runtime shader becomes the one failed shaders draw with; shaders on
    // the one it replaces move to it.
    static void ReplaceDefaultRuntimeShader(Glintmark::RuntimeShader* runtime);
    // A text that did not parse: each entry of its errors logged with its line, naming this
    // shader; the same text parsed again (a material made from text, a device reload) is not
    // reported twice.
    void ReportParseErrors(const ShaderErrors& errors, const char* text, size_t length);
    // Parse's work, from the text's tree read ahead when there is one (its errors in the list).
    void ParseText(const char* text, size_t length, std::unique_ptr<Glintmark::ParserShader>* readAhead,
                   ShaderErrors& errors);

    Glintmark::RuntimeShader* m_RuntimeShader = nullptr;
    Glintmark::Pass* m_ShadowCasterPass = nullptr;
    Glintmark::Pass* m_ShadowCollectorPass = nullptr;
    EngineString m_ShaderName;
    ShaderDependencies m_Dependencies;
    uint8_t m_ShaderIsBaked = 0;
    uint8_t m_NeedsParsing = 0;
    bool m_BeingParsed = false;
    bool m_ErrorsReported = false;
    uint32_t m_ReportedTextHash = 0;
};
