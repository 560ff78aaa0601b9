/*
 * Parses a text as a shader beside a process-wide set of named shaders, and aborts if the parser
 * leaves global state behind or returns a result that breaks its rules. StartShaderTextFuzzing has
 * to run first, because the first ReadShaderText builds the shared harness by creating engine
 * objects. Later reads reuse those objects but set the capabilities and the device afresh. Bits of
 * the text's length choose these settings, so the same bytes get the same ones.
 */
#include "tests/fuzz/ShaderTextHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderNameTables.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/SubShader.h"
#include "tools/databuilder/BuiltinShaders.h"

namespace
{
void Require(bool promise)
{
    if (!promise)
        abort();
}

// Two shaders that name each other: parsing either parses the other while it is under way.
const char kCircleA[] = R"(Shader "Fuzz/A" { SubShader { Pass { Name "P" } } Fallback "Fuzz/B" })";
// B points back at A three ways, through UsePass, Dependency and Fallback, while A reaches B
// through Fallback alone.
const char kCircleB[] = R"(Shader "Fuzz/B" { SubShader { UsePass "Fuzz/A/P" } SubShader { Pass { } }
    Dependency "Other" = "Fuzz/A" Fallback "Fuzz/A" })";

// One instance serves the whole process and is not deleted. The devices are members because
// SetGfxDevice is handed their addresses, which have to stay valid between inputs.
struct Harness
{
    RecordingGfxDevice kind4{kGfxRendererNone};
    RecordingGfxDevice kind8{kGfxRendererOpenGLES20};
    ScriptMapper* names = nullptr;
    std::vector<Shader*> named;
    Shader* error = nullptr;
    // The unmodified baseline: each input starts from a copy, so switches turned off for one do
    // not carry over to the next.
    GraphicsCaps caps;
};

// A stored shader (its text parsed when first needed) entered under the name its text declares.
void AddNamedShader(Harness& harness, const std::string& text)
{
    // This parse only finds the declared name, and its tree is dropped on return. A text that
    // gives no tree is skipped, so it never enters the named set.
    ShaderErrors errors;
    std::unique_ptr<Glintmark::ParserShader> tree = ParseShaderText(text.data(), text.size(), kGfxRendererNone, errors);
    if (tree == nullptr)
        return;
    Shader* shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetScriptText(text);
    shader->AfterLoadThreaded();
    harness.names->AddShader(PPtr<Shader>(shader), tree->name);
    harness.named.push_back(shader);
}

std::vector<std::string> SampleTexts()
{
    std::vector<std::string> texts;
#ifdef ORMEL_SHADER_SAMPLES
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception. The order of the entries is unspecified, so the samples may be registered in a
    // different order on another machine.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_SHADER_SAMPLES, error))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
#endif
    return texts;
}

// The error shader under the built-in resource's identifier, as the graphics start-up finds
// it: its runtime shader becomes the default one.
Shader* InstallErrorShader()
{
    Shader* error = nullptr;
    new PathNamePersistentManager();
    GetBuiltinResourceManager().RegisterResources();
    for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
        if (resource.name == "Internal-ErrorShader.shader")
        {
            // The object takes the resource's own identifier rather than 0, so that a lookup by
            // that identifier finds it.
            error = static_cast<Shader*>(
                CreateObjectOfClass(kClassShader, resource.instanceID, kMemBaseObject, kCreateObjectDefault));
            // The text is picked by position, not by name: entry 0 has to remain the error shader.
            error->SetScript(databuilder::GetBuiltinShaderTexts()[0].text);
        }
    Shader::LoadDefaultShaders();
    return error;
}

Harness& GetHarness()
{
    static Harness* harness = nullptr;
    if (harness != nullptr)
        return *harness;
    // The order below matters: capabilities and device are set before the error shader is made
    // into a runtime shader, and the mapper exists before names are added to it.
    harness = new Harness();
    RecordingGfxDevice::FillCapabilities(harness->caps);
    gGraphicsCaps = harness->caps;
    SetGfxDevice(&harness->kind8);
    harness->error = InstallErrorShader();
    harness->names =
        static_cast<ScriptMapper*>(CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kScriptMapperSlot, harness->names);
    for (const std::string& text : SampleTexts())
        AddNamedShader(*harness, text);
    for (const databuilder::BuiltinShaderText& builtin : databuilder::GetBuiltinShaderTexts())
        AddNamedShader(*harness, builtin.text);
    AddNamedShader(*harness, kCircleA);
    AddNamedShader(*harness, kCircleB);
    return *harness;
}

// Touches every record, so that a dangling or half-made one shows.
size_t Walk(const Glintmark::ParserShader& shader)
{
    size_t seen = shader.name.size() + shader.fallback.size() + shader.customEditor.size();
    for (const Glintmark::ParserProperty& property : shader.properties)
        seen += property.name.size() + property.attributes.size() + property.texture.defaultTexture.size();
    for (const auto& subShader : shader.subShaders)
        for (const auto& basePass : subShader->passes)
        {
            Require(basePass != nullptr);
            // The cast below holds only for normal passes, so other kinds get no more than the
            // null check.
            if (basePass->kind != Glintmark::kParserPassNormal)
                continue;
            const auto& pass = static_cast<const Glintmark::ParserPass&>(*basePass);
            seen += pass.state.name.size() + pass.state.tags.size() + pass.textureStages.size();
            // Slot 0 has to stay empty; the other slots may be null or filled.
            Require(pass.programs[0] == nullptr);
            for (const auto& program : pass.programs)
                if (program != nullptr)
                    for (const auto& subProgram : *program)
                        seen += subProgram->source.size() + subProgram->values.size() + subProgram->textures.size() +
                                subProgram->constantBuffers.size();
        }
    return seen;
}

size_t Walk(const Glintmark::RuntimeShader& runtime)
{
    Require(runtime.GetSubShaderCount() > 0);
    size_t seen = runtime.GetFallbackName().size();
    for (int index = 0; index < runtime.GetSubShaderCount(); ++index)
    {
        const Glintmark::SubShader& subShader = *runtime.GetSubShader(index);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            const Glintmark::Pass& record = *subShader.GetPass(pass);
            // A count below one would mean that the sub-shader still lists a pass that was already
            // released.
            Require(record.GetRefCount() >= 1);
            seen += record.GetName().size() + (size_t)record.GetTextureStageCount() + record.GetPropertyUse().ids.size();
        }
    }
    return seen;
}
} // namespace

void StartShaderTextFuzzing()
{
    // Makes repeated calls harmless. If something else set up the process, nothing is registered
    // here, so that start-up must have registered the classes itself.
    if (IsEngineProcessSetUp())
        return;
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    RunClassInitHooks();
}

int32_t ShaderTextRendererKind(size_t size)
{
    // Uses the lowest bit of the length; ReadShaderText takes its switches from the next three
    // bits, so all combinations can occur.
    return size % 2 == 0 ? kGfxRendererNone : kGfxRendererOpenGLES20;
}

void ReadShaderText(const uint8_t* data, size_t size, int32_t rendererKind)
{
    Harness& harness = GetHarness();
    // Names only accumulate over a parse; empty the tables now and then, so that a long run
    // keeps reaching the keyword table's limit and stays small. The named shaders are parsed
    // again when next found, with the names of the new tables.
    static int s_Inputs = 0;
    if (++s_Inputs % 256 == 0)
    {
        // First happens on the 256th input. Shaders are unloaded before the tables are emptied, as
        // parsed ones still refer to the old names.
        dynamic_array<InstanceID> unloaded(kMemTempAlloc);
        Shader::UnloadAllShaders(unloaded);
        CleanupShaderNameTables();
    }

    // The capabilities the parse checks passes against, by the length.
    gGraphicsCaps = harness.caps;
    // For example, 13 bytes give 13 / 2 = 6, fixed function on; 13 / 4 = 3, native shadow maps
    // off; and 13 / 8 = 1, baked.
    gGraphicsCaps.hasFixedFunction = (size / 2) % 2 == 0;
    gGraphicsCaps.hasNativeShadowMap = (size / 4) % 2 == 0;
    const bool baked = (size / 8) % 2 == 1;
    SetGfxDevice(rendererKind == kGfxRendererNone ? &harness.kind4 : &harness.kind8);

    ShaderDependencies dependencies;
    // A baked parse is handed the whole named set, the circular pair included, whether or not the
    // text mentions them; otherwise the list stays empty.
    if (baked)
        for (Shader* shader : harness.named)
            dependencies.push_back(PPtr<Shader>(shader));
    ShaderErrors errors;
    std::unique_ptr<Glintmark::ParserShader> tree;
    // The returned pointer is owned here. As runtime is declared after tree, it is destroyed
    // first.
    std::unique_ptr<Glintmark::RuntimeShader> runtime(ParseShader(reinterpret_cast<const char*>(data), size,
                                                                  dependencies, baked, tree, errors, rendererKind,
                                                                  nullptr));
    // Must hold after failed parses as well as good ones, or leftovers would reach the next input
    // in this process.
    Require(g_ParsedShader == nullptr && g_ParseErrors == nullptr && g_ParserStateStack.empty());
    // Reading the input can parse named shaders in turn, so their flags must be down again too.
    for (const Shader* shader : harness.named)
        Require(!shader->IsBeingParsed());
    // Failure without a reported error is refused, while a tree that comes with errors is
    // accepted.
    if (tree == nullptr)
        Require(errors.HasErrors());
    else
        Walk(*tree);
    // A null runtime shader is allowed even when there is a tree. PostLoad runs before the walk,
    // so the loaded state is what gets checked.
    if (runtime != nullptr)
    {
        runtime->PostLoad();
        Walk(*runtime);
    }
}
