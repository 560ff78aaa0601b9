// Shader assets on the recording device: the name from the text, the default runtime shader
// for texts that cannot run, cached shadow passes, the global LOD limit, the pending
// unloads, loading on the loading thread and the stored form; and the name map: legacy
// names, equally named shaders, baked dependencies and its stored form.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/GlintmarkStartup.h"
#include "Runtime/Shaders/Pass.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

namespace shader_asset
{
using namespace Glintmark;

namespace
{
// The pass has no programs, so it runs only with fixed function. The test that turns fixed
// function off gives InstallErrorShader a text with programs instead.
const char kErrorText[] = R"(Shader "Hidden/Error" { SubShader { Pass { Name "MAGENTA" } } })";
// Sideways is no depth comparison, so the parse fails inside the pass, after the name has been
// read. That is why the expected messages can say 'Broken'.
const char kBrokenText[] = R"(Shader "Broken" { SubShader { Pass { ZTest Sideways } } })";

// Each shader made through the helpers goes into m_Shaders and is deleted in TearDown. A test that
// deletes one itself must take it out of the list first.
class ShaderAsset : public PassTest
{
protected:
    void TearDown() override
    {
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
        // Also reached by tests that never had a default runtime shader, and by one that has
        // destroyed it already, so the call has to accept that there is none.
        Shader::DestroyDefaultRuntimeShader();
        // Only InstallErrorShader makes a manager, so most tests have nothing to destroy here.
        if (m_PersistentManager)
            DestroyPersistentManager();
        // The limit is a global and would carry over: left at 150, a shader of a later test could
        // not choose a sub-shader of LOD 300. INT_MAX shuts out no LOD.
        g_GlobalMaximumShaderLOD = INT_MAX;
        PassTest::TearDown();
    }

    // With an empty text SetScript is not called at all, so the shader stays as it was created and
    // the test can store a text or read a stream into it.
    Shader* Make(const std::string& text = "")
    {
        m_Shaders.push_back(MakeShaderAsset());
        if (!text.empty())
            m_Shaders.back()->SetScript(text);
        return m_Shaders.back();
    }
    // The shader is entered in m_Names under the name and not parsed yet. It stays that way until
    // another shader names it or a test asks for it.
    Shader* Stored(const std::string& name, const std::string& text)
    {
        m_Shaders.push_back(MakeStoredShader(m_Names, name, text));
        return m_Shaders.back();
    }
    // The built-in error shader of the text, under the built-in resource's identifier, as the
    // graphics start-up finds it.
    Shader* InstallErrorShader(const std::string& text = kErrorText)
    {
        // The pointer is not kept here. The flag is what makes TearDown destroy the manager.
        new PathNamePersistentManager();
        m_PersistentManager = true;
        // Must come before the loop, which takes the error shader's identifier from the registered
        // resources.
        GetBuiltinResourceManager().RegisterResources();
        InstanceID id = 0;
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (resource.name == "Internal-ErrorShader.shader")
                id = resource.instanceID;
        // Set before MakeErrorShader, which creates its object under this identifier. It would be
        // 0 if no resource had the name.
        m_ErrorShaderID = id;
        Shader* shader = MakeErrorShader(text);
        // Comes after the shader has been created and parsed, so that the lookup by identifier has
        // an object to find. The check below makes sure it found this very one.
        Shader::LoadDefaultShaders();
        EXPECT_EQ(Shader::GetErrorShader(), shader);
        return shader;
    }
    // A shader of the text under the error shader's identifier, as loading it gives one.
    Shader* MakeErrorShader(const std::string& text)
    {
        // An object that held the identifier before must be deleted first, as the test that loads
        // the error shader again does.
        Shader* shader = static_cast<Shader*>(
            CreateObjectOfClass(kClassShader, m_ErrorShaderID, kMemBaseObject, kCreateObjectDefault));
        m_Shaders.push_back(shader);
        shader->SetScript(text);
        return shader;
    }

    // Lives until the fixture is destroyed, which is after TearDown, so the map is still there
    // while the shaders are deleted.
    TestShaderNameMap m_Names;
    std::vector<Shader*> m_Shaders;
    bool m_PersistentManager = false;
    InstanceID m_ErrorShaderID = 0;
};
} // namespace

TEST_F(ShaderAsset, TheNameComesFromTheTextAndTheSetTextOnlyStores)
{
    Shader* shader = Make();
    shader->SetName("Asset Name");
    EXPECT_TRUE(shader->SetScript(R"(Shader "From/Text" { SubShader { Pass { } } })"));
    EXPECT_STREQ(shader->GetName(), "From/Text");
    EXPECT_TRUE(shader->IsSupported());

    // Storing the text does not parse it.
    shader->SetScriptText(std::string_view(R"(Shader "Other" { })"));
    EXPECT_STREQ(shader->GetName(), "From/Text");
    EXPECT_EQ(std::string(shader->GetScriptText().c_str()), R"(Shader "Other" { })");
}

TEST_F(ShaderAsset, TextsThatCannotRunTakeTheErrorShadersRuntimeShaderWithTheirReport)
{
    ConsoleCapture console;
    Shader* early = Make(kBrokenText);
    EXPECT_EQ(early->GetRuntimeShader(), nullptr) << "no error shader yet";
    const std::string printed = console.GetText();
    const std::string unsupported = "WARNING: Shader Unsupported: 'Broken' - Setting to default shader.\n";
    // A reverse search from position 0 can only match at the very start, so this checks what the
    // output begins with. The same form is used for the log texts further down.
    EXPECT_EQ(printed.rfind("Shader error in 'Broken': Parse error: ", 0), 0u) << printed;
    // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GE(printed.size(), unsupported.size());
    EXPECT_EQ(printed.substr(printed.size() - unsupported.size()), unsupported) << "the parse errors come first";

    Shader* error = InstallErrorShader();
    RuntimeShader* fallback = Shader::GetDefaultRuntimeShader();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(error->GetRuntimeShader(), fallback);
    // IsSupported is false for a shader whose runtime shader is the default one, and here the
    // error shader's own runtime shader is that default.
    EXPECT_FALSE(error->IsSupported()) << "the error shader draws with the default runtime shader itself";
    Shader* broken = Make(kBrokenText);
    EXPECT_EQ(broken->GetRuntimeShader(), fallback);
    // The shader already holds the default when the text fails a second time. Deleting it as the
    // previous runtime shader would pull it from under the error shader too.
    EXPECT_FALSE(broken->SetScript(kBrokenText));
    EXPECT_EQ(broken->GetRuntimeShader(), fallback) << "the default one is never destroyed as the shader's own";
    EXPECT_EQ(Make()->GetRuntimeShader(), fallback) << "a new shader starts on it";

    // An empty list of sub-shaders is also logged as an error naming the shader.
    LogRecorder log;
    // A capture of its own, so that the text starts empty and the messages of the broken shaders
    // above do not count.
    ConsoleCapture empty;
    Shader* shader = Make(R"(Shader "Empty" { SubShader { Pass { } } })");
    // The text above parses well. The runtime shader without sub-shaders is handed over directly,
    // which reaches this case without the parser, and the test does not delete it afterwards.
    shader->AdoptParsedRuntimeShader(new RuntimeShader());
    EXPECT_EQ(empty.GetText().rfind("ERROR: Shader Empty - Has No SubShaders - Setting to default shader.\n", 0), 0u)
        << empty.GetText();
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "No valid subshaders in 'Empty'.shader");
    EXPECT_EQ(log.GetMessages()[0].instanceID, shader->GetInstanceID());
    EXPECT_EQ(shader->GetRuntimeShader(), fallback);

    // At the graphics shutdown no shader keeps the default runtime shader.
    Shader::DestroyDefaultRuntimeShader();
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), nullptr);
    EXPECT_EQ(broken->GetRuntimeShader(), nullptr);
    EXPECT_EQ(error->GetRuntimeShader(), nullptr);
}

TEST_F(ShaderAsset, AnErrorShaderLoadedAgainUnderItsIdentifierBringsTheDefaultWithIt)
{
    Shader* first = InstallErrorShader();
    ConsoleCapture quiet;
    Shader* broken = Make(kBrokenText);
    ASSERT_EQ(broken->GetRuntimeShader(), first->GetRuntimeShader());

    // Unloaded and loaded again: the cache names the new shader by the same identifier.
    m_Shaders.erase(std::find(m_Shaders.begin(), m_Shaders.end(), first));
    // Already out of m_Shaders, or TearDown would delete it a second time. It also frees the
    // identifier for the next shader.
    DeleteObject(first);
    // LoadDefaultShaders is not called again. The new object has to be found through the
    // identifier alone.
    Shader* second = MakeErrorShader(kErrorText);
    ASSERT_EQ(Shader::GetErrorShader(), second);
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), second->GetRuntimeShader());
    EXPECT_EQ(broken->GetRuntimeShader(), second->GetRuntimeShader()) << "failed shaders move with it";
    EXPECT_FALSE(second->IsSupported());
}

TEST_F(ShaderAsset, WithoutFixedFunctionASubShaderOfOnlyShadowPassesGetsTheErrorShadersPass)
{
    // Set before any shader is made, because whether a pass can run is decided while its text is
    // parsed.
    gGraphicsCaps.hasFixedFunction = false;
    ConsoleCapture installing;
    // This error shader brings programs for the device. Without them its own pass could not run
    // either, and there would be no default pass to insert.
    Shader* error = InstallErrorShader(R"(Shader "Hidden/Error" { SubShader { Pass { Name "MAGENTA"
        Program "vp" { SubProgram "gles " { "!!GLESvoid main() {}" } }
        Program "fp" { SubProgram "gles " { "!!GLES" } } } } })");
    ASSERT_TRUE(Shader::GetDefaultRuntimeShader() != nullptr) << installing.GetText();
    Pass* magenta = error->GetActiveSubShader()->GetPass(0);
    ConsoleCapture console;
    Shader* shader = Make(R"(Shader "Caster" { SubShader {
        Pass { Name "CASTER" Tags { "LightMode" = "ShadowCaster" } }
        Pass { Name "PLAIN" } } })");
    // Neither pass has programs, so both are reported. PLAIN is then removed while CASTER stays as
    // a shadow pass, which leaves nothing to draw with and brings in the default pass.
    EXPECT_EQ(console.GetText(), "WARNING: Shader Unsupported: 'Caster' - Pass 'CASTER' has no shader programs "
                                 "(Fixed-Function not supported)\n"
                                 "WARNING: Shader Unsupported: 'Caster' - Pass 'PLAIN' has no shader programs "
                                 "(Fixed-Function not supported)\n"
                                 "WARNING: Shader Unsupported: 'Caster' - Pass 'PLAIN' removed.\n"
                                 "WARNING: Shader Unsupported: 'Caster' - Inserting default pass.\n");
    const SubShader& active = *shader->GetActiveSubShader();
    // The inserted pass and CASTER. The inserted one stands in front, so the shadow pass moves to
    // index 1.
    ASSERT_EQ(active.GetPassCount(), 2);
    EXPECT_EQ(active.GetPass(0), magenta);
    // The pass is shared, not copied: one reference from the error shader's sub-shader and one
    // from this shader's.
    EXPECT_EQ(magenta->GetRefCount(), 2);
    EXPECT_EQ(active.GetPass(1)->GetName(), "CASTER");
}

TEST_F(ShaderAsset, TheCachedShadowCasterIsTheFirstOfAnySubShaderEvenWhenAnotherIsActive)
{
    // The casters sit in the second and third sub-shaders, the only collector in the third. The
    // tag of SECOND is in lower case, so finding it below also shows that case does not matter.
    Shader* shader = Make(R"(Shader "Shadows" {
        SubShader { LOD 300 Pass { } }
        SubShader { LOD 200 Pass { } Pass { Name "FIRST" Tags { "LightMode" = "ShadowCaster" } } }
        SubShader { LOD 100 Pass { Name "SECOND" Tags { "LightMode" = "shadowcaster" } }
                    Pass { Tags { "LightMode" = "ShadowCollector" } } } })");
    // A limit of 150 shuts out LOD 300 and 200, which leaves the sub-shader of LOD 100 at index 2.
    Shader::SetGlobalMaximumLOD(150);
    ASSERT_EQ(shader->GetActiveSubShaderIndex(), 2);
    ASSERT_NE(shader->GetShadowCasterPass(), nullptr);
    EXPECT_EQ(shader->GetShadowCasterPass()->GetName(), "FIRST") << "found before the LOD limit changed";
    // Searches again, now with index 2 active. A search that began at the active sub-shader would
    // give SECOND.
    shader->PostParse();
    EXPECT_EQ(shader->GetShadowCasterPass()->GetName(), "FIRST") << "whichever sub-shader is active";
    ASSERT_NE(shader->GetShadowCollectorPass(), nullptr);
    // Sub-shader 0 has no caster, so the cached one stands in. Sub-shader 2 has its own, which
    // goes before the cached one.
    EXPECT_EQ(shader->GetShadowCasterPassToUse(0), shader->GetShadowCasterPass()) << "no caster of its own";
    EXPECT_EQ(shader->GetShadowCasterPassToUse(2)->GetName(), "SECOND");
    EXPECT_EQ(shader->GetShadowCollectorPassToUse(2), shader->GetShadowCollectorPass());
}

TEST_F(ShaderAsset, TheGlobalLODLimitMakesShadersChooseAgainOnlyWhenItChanges)
{
    Shader* shader = Make(R"(Shader "Levels" { SubShader { LOD 300 Pass { } } SubShader { LOD 100 Pass { } } })");
    Shader* waiting = Stored("Waiting", R"(Shader "Waiting" { SubShader { Pass { } } })");
    ASSERT_EQ(shader->GetActiveSubShaderIndex(), 0);
    // The shader's own limit changes without its choice being made again.
    shader->GetRuntimeShader()->SetMaximumLOD(200);
    Shader::SetGlobalMaximumLOD(Shader::GetGlobalMaximumLOD());
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0) << "the same limit changes nothing";
    // 1000 alone would allow both sub-shaders. The index moves to 1 because the new choice also
    // takes in the shader's own limit of 200.
    Shader::SetGlobalMaximumLOD(1000);
    EXPECT_EQ(Shader::GetGlobalMaximumLOD(), 1000);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 1);
    EXPECT_TRUE(waiting->NeedsParsing()) << "a shader still to be parsed is left alone";
}

TEST_F(ShaderAsset, AShaderQueuedTwiceIsUnloadedOnceAndAShaderGoneIsSkipped)
{
    Shader* error = InstallErrorShader();
    Shader* shader = Make(R"(Shader "Queued" { SubShader { Pass { } } })");
    Shader* gone = Make(R"(Shader "Gone" { SubShader { Pass { } } })");
    ASSERT_TRUE(shader->IsSupported());
    Shader::QueueForUnload(shader);
    Shader::QueueForUnload(gone);
    Shader::QueueForUnload(shader);
    Shader::QueueForUnload(nullptr);
    Shader::QueueForUnload(error);
    // Nothing is filtered when queued: the repeated shader, the null and the error shader all
    // count. Sorting them out is left to the flush.
    EXPECT_EQ(Shader::GetPendingUnloads().size(), 5u);
    // The shader called Gone was made last, so it is the one at the back of the list.
    m_Shaders.pop_back();
    DeleteObject(gone);
    Shader::FlushPendingUnloads();
    EXPECT_TRUE(Shader::GetPendingUnloads().empty());
    EXPECT_EQ(shader->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    EXPECT_FALSE(shader->IsSupported());
    // Queuing the error shader must not part it from the default runtime shader that the others
    // fall back to.
    EXPECT_EQ(error->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
}

TEST_F(ShaderAsset, ATextThatDoesNotParseLogsItsErrorsWithTheirLinesOnceBeforeTakingTheDefault)
{
    InstallErrorShader();
    std::vector<std::string> order;
    LogRecorder log;
    ConsoleCapture console;
    // The text is split into lines so that the bad value stands on the third, the line the message
    // has to give.
    Shader* broken = Make("Shader \"Broken\" {\n  SubShader {\n    Pass { ZTest Sideways }\n  }\n}\n");
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text.rfind("Shader error in 'Broken': Parse error: ", 0), 0u) << log.Texts();
    EXPECT_NE(log.GetMessages()[0].text.find(" at line 3"), std::string::npos) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].mode, (uint32_t)kLogModeError);
    EXPECT_EQ(log.GetMessages()[0].instanceID, broken->GetInstanceID());
    const std::string printed = console.GetText();
    EXPECT_LT(printed.find("Shader error in 'Broken'"), printed.find("Setting to default shader")) << printed;
    // Equal first and last positions mean that the warning is not printed a second time.
    EXPECT_EQ(printed.find("Setting to default shader"), printed.rfind("Setting to default shader")) << printed;

    // Parsed again as it stands (a device reload, a material made from the text): not again.
    broken->AfterLoad(kAfterLoadInstantiate);
    ReloadGraphicsResources(kReloadShaders);
    EXPECT_EQ(log.Count(), 1u) << log.Texts();
    // Another text that fails is reported.
    broken->SetScript("Shader \"Broken\" { SubShader { Pass { Cull Sideways } } }");
    EXPECT_EQ(log.Count(), 2u) << log.Texts();
}

TEST_F(ShaderAsset, StoredShadersAShaderNamesAreParsedOnceEachUnderTheirOwnNamesWithTheirOwnErrors)
{
    InstallErrorShader();
    LogRecorder log;
    Shader* broken = Stored("Test/Broken", "Shader \"Test/Broken\" {\n  SubShader {\n    Pass { ZTest Sideways }\n  }\n}\n");
    Shader* middle = Stored("Test/Middle", R"(Shader "Test/Middle" { SubShader { LOD 200 Pass { } } Fallback "Test/Broken" })");
    // A leftover value in the global name. The nested parses must not take it for their own, nor
    // leave theirs to the shader whose parse they interrupt.
    g_ParsedShaderName = "Outer";
    // One call parses all three: the fallback of Top needs Middle, whose fallback needs Broken.
    Shader* top = Make(R"(Shader "Test/Top" { SubShader { LOD 300 Pass { } } Fallback "Test/Middle" })");

    EXPECT_FALSE(middle->NeedsParsing());
    EXPECT_FALSE(broken->NeedsParsing());
    EXPECT_STREQ(middle->GetName(), "Test/Middle");
    EXPECT_STREQ(broken->GetName(), "Test/Broken");
    EXPECT_STREQ(top->GetName(), "Test/Top");
    // Middle has a sub-shader of its own that can run, so a broken fallback does not make it
    // unsupported.
    EXPECT_TRUE(middle->IsSupported());
    EXPECT_FALSE(broken->IsSupported());
    // One message for the whole chain: it carries the name, line and identifier of the broken
    // shader, not those of the shaders that led to it.
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text.rfind("Shader error in 'Test/Broken': Parse error: ", 0), 0u) << log.Texts();
    EXPECT_NE(log.GetMessages()[0].text.find(" at line 3"), std::string::npos) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].instanceID, broken->GetInstanceID());
    const RuntimeShader& runtime = *top->GetRuntimeShader();
    // At least two: Top's own sub-shader of LOD 300 comes first, then Middle's. The last check
    // compares pointers, so Middle's sub-shader is shared and not copied.
    ASSERT_GE(runtime.GetSubShaderCount(), 2);
    EXPECT_EQ(runtime.GetSubShader(0)->GetLOD(), 300);
    EXPECT_EQ(runtime.GetSubShader(1), middle->GetRuntimeShader()->GetSubShader(0));
}

TEST_F(ShaderAsset, LoadedShadersAreParsedOnTheMainThreadAndAgainWhenTheDeviceReloads)
{
    Shader* loaded = Make();
    loaded->SetScriptText(std::string_view(R"(Shader "Loaded" { SubShader { Pass { } } })"));
    // The loading-thread step leaves the shader waiting. It has no runtime shader until
    // EnsureParsed or a later load step parses it.
    loaded->AfterLoadThreaded();
    EXPECT_TRUE(loaded->NeedsParsing());
    EXPECT_EQ(loaded->GetRuntimeShader(), nullptr);
    g_ParsedShaderName = "Outer";
    loaded->EnsureParsed();
    EXPECT_FALSE(loaded->NeedsParsing());
    EXPECT_TRUE(loaded->IsSupported());
    EXPECT_STREQ(loaded->GetName(), "Loaded");
    EXPECT_EQ(g_ParsedShaderName, "Outer") << "a parse on demand gives the name back";

    // The device's reload with the shader flag drops every runtime shader and parses again.
    Shader* parsed = Make(R"(Shader "Parsed" { SubShader { Pass { } } })");
    ReloadGraphicsResources(kReloadShaders);
    for (Shader* shader : {loaded, parsed})
    {
        EXPECT_FALSE(shader->NeedsParsing());
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_NE(shader->GetRuntimeShader(), nullptr);
    }
    dynamic_array<InstanceID> unloaded(kMemTempAlloc);
    Shader::UnloadAllShaders(unloaded);
    // Both shaders of this test had been parsed, so both identifiers are reported. Unloading alone
    // does not parse again; AfterLoad below does.
    EXPECT_EQ(unloaded.size(), 2u);
    EXPECT_TRUE(parsed->NeedsParsing());
    EXPECT_EQ(parsed->GetRuntimeShader(), nullptr);
    parsed->AfterLoad(kAfterLoadFromDisk);
    EXPECT_TRUE(parsed->IsSupported());
}

TEST_F(ShaderAsset, TheStoredFormHoldsTheDependenciesAndIsWrittenBaked)
{
    // The hooks are global. They must be in place for both the write and the read, so that the
    // reference comes back with the same identifier, and are taken away once the stream part is
    // done.
    SetPersistentManagerHooks(&kIdentityReferences);
    Shader* dependency = Make();
    Shader* shader = Make();
    shader->SetScriptText(std::string_view("text"));
    shader->SetPathName("Assets/x.shader");
    shader->GetDependencies().push_back(PPtr<Shader>(dependency));
    // The flag is still false on the object, so the 1 in the stream comes from the writing and not
    // from the field.
    ASSERT_FALSE(shader->IsBaked());

    const ByteBuffer bytes = WriteStream(*shader);
    // The text asset's strings, the one reference, then the baked byte written as 1 and
    // padded to 4.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{1, 0, 0, 0}));

    Shader* read = Make();
    // The count of bytes read must equal the whole stream, padding included.
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    EXPECT_TRUE(read->IsBaked());
    ASSERT_EQ(read->GetDependencies().size(), 1u);
    EXPECT_EQ(read->GetDependencies()[0].GetInstanceID(), dependency->GetInstanceID());
    EXPECT_EQ(std::string(read->GetScriptText().c_str()), "text");
    EXPECT_EQ(read->GetRuntimeShader(), nullptr) << "reading does not parse";
    SetPersistentManagerHooks(nullptr);

    TypeTree tree;
    BuildTypeTreeOfObject(*shader, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "Shader");
    // The path goes through the array to its element, so the type checked is that of a single
    // dependency.
    const TypeTree* element = TypeTreeFindFieldByPath(tree, "m_Dependencies.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Shader>");
    const TypeTree* baked = TypeTreeFindFieldByPath(tree, "m_ShaderIsBaked");
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->m_Type, "bool");
}

} // namespace shader_asset
