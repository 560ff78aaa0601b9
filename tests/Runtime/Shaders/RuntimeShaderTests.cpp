// Runtime shaders built by hand: the choice of the active sub-shader and the render paths
// under the LOD limit, render queues, light modes and what sub-shaders read of their passes
// and tags, copies for fallbacks, and the resolution of fallbacks and dependencies.

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Shaders/GlintmarkStartup.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

using namespace Glintmark;

namespace
{
// Names and values both pass through GetShaderTagID, so the map holds ids rather than text. A
// second call with the same name replaces the earlier value.
void SetTag(ShaderTagMap& tags, const char* name, const char* value)
{
    tags[GetShaderTagID(name)] = GetShaderTagID(value);
}

// A pass whose "LIGHTMODE" is the value (none for null).
Pass& AddLitPass(SubShader& subShader, const char* lightMode, const char* name = "")
{
    // AddPass hands the new pass to the sub-shader, so the returned reference lasts as long as
    // something still holds the pass.
    Pass& pass = AddPass(subShader);
    pass.SetName(name);
    // Null leaves the tag out altogether, which is not the same as a tag with an odd value: a pass
    // without the tag takes its light mode from its lighting state.
    if (lightMode != nullptr)
        SetTag(pass.GetTags(), "LIGHTMODE", lightMode);
    return pass;
}

class RuntimeShaderTest : public PassTest
{
protected:
    // The LOD limit is a global that several tests lower. Without this reset a limit of 50 or 200
    // would carry over into the next test and change which sub-shaders it finds active.
    void TearDown() override
    {
        g_GlobalMaximumShaderLOD = INT_MAX;
        PassTest::TearDown();
    }
};
} // namespace

// Each case builds one ForwardBase sub-shader per LOD, in list order. The active index and the
// forward path index are checked apart because they differ when nothing fits: the active one drops
// back to 0, the path stays at -1.
TEST_F(RuntimeShaderTest, TheActiveSubShaderIsTheFirstWithinTheLODLimitElseTheFirst)
{
    struct Case
    {
        std::vector<int> lods;
        int globalLimit;
        int shaderLimit;
        int active;
        int forward;
    };
    // A shader limit of -1 leaves the global one in force: with 200, LOD 300 is passed over and
    // 100 at index 1 is taken. In the second case 300 and 250 both exceed 200. The last case shows
    // that a shader limit replaces the global one instead of the smaller winning: under 200 the
    // LOD 100 sub-shader fits, while the global 60 would have ruled it out.
    const Case cases[] = {
        {{300, 100}, 200, -1, 1, 1},
        {{300, 250}, 200, -1, 0, -1},
        {{100, 50}, INT_MAX, 60, 1, 1},
        {{100, 50}, 60, 200, 0, 0},
    };
    for (const Case& c : cases)
    {
        RuntimeShader shader;
        for (int lod : c.lods)
            AddLitPass(AddSubShader(shader, lod), "ForwardBase");
        // Both limits have to be in place before PostLoad, which makes the choice; a later change
        // has no effect on the indices until PostLoad runs again.
        g_GlobalMaximumShaderLOD = c.globalLimit;
        shader.SetMaximumLOD(c.shaderLimit);
        shader.PostLoad();
        EXPECT_EQ(shader.GetActiveSubShaderIndex(), c.active) << c.globalLimit << " " << c.shaderLimit;
        EXPECT_EQ(shader.GetPathSubShaderIndex(kPathForward), c.forward);
    }
}

// List order outranks the richness of a path. Once a simpler path has settled on a sub-shader, a
// richer path may use one before it but none after it, and reports -1 instead.
TEST_F(RuntimeShaderTest, ARicherPathNeverTakesASubShaderAfterOneASimplerPathChose)
{
    RuntimeShader vertexFirst;
    AddLitPass(AddSubShader(vertexFirst), "Vertex");
    AddLitPass(AddSubShader(vertexFirst), "ForwardBase");
    vertexFirst.PostLoad();
    EXPECT_EQ(vertexFirst.GetPathSubShaderIndex(kPathVertexLit), 0);
    EXPECT_EQ(vertexFirst.GetPathSubShaderIndex(kPathForward), -1);
    EXPECT_EQ(vertexFirst.GetActiveSubShaderIndex(), 0);

    // Forward is found at 0, ahead of the vertex-lit choice at 1, so both paths stand. The
    // PrePassBase sub-shader at 2 comes too late and is left unused.
    RuntimeShader forwardFirst;
    AddLitPass(AddSubShader(forwardFirst), "ForwardBase");
    AddLitPass(AddSubShader(forwardFirst), "Vertex");
    AddLitPass(AddSubShader(forwardFirst), "PrePassBase");
    forwardFirst.PostLoad();
    EXPECT_EQ(forwardFirst.GetPathSubShaderIndex(kPathForward), 0);
    EXPECT_EQ(forwardFirst.GetPathSubShaderIndex(kPathVertexLit), 1);
    EXPECT_EQ(forwardFirst.GetPathSubShaderIndex(kPathPrePass), -1) << "after the vertex-lit choice";
    EXPECT_EQ(forwardFirst.GetPathSubShaderIndex(kPathLightmappedVertexLit), -1);

    // With no sub-shaders the active index is still 0, so the index alone does not prove that a
    // sub-shader exists. Callers have to check the pointer, which is null here, while the queue
    // falls back to the geometry one.
    RuntimeShader empty;
    empty.PostLoad();
    EXPECT_EQ(empty.GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(empty.GetActiveSubShader(), nullptr);
    EXPECT_EQ(empty.GetRenderQueue(), kGeometryRenderQueue);
}

TEST_F(RuntimeShaderTest, QueueNamesArePrefixesWithAnOptionalDecimalOffset)
{
    struct Case
    {
        const char* value;
        bool parses;
        int queue;
    };
    // The offset is added to the base of the named queue: Transparent is 3000, so "Transparent-1"
    // gives 2999. Case is ignored and a space may precede the sign, but a sign without digits or
    // trailing letters make the name fail. Huge offsets saturate instead of wrapping: Overlay's
    // sum is held at INT_MAX, while Background's offset stops at INT_MIN and 1000 is then added,
    // which still fits an int.
    const Case cases[] = {
        {"Overlay", true, 4000},          {"Transparent-1", true, 2999},  {"geometry+1", true, 2001},
        {"Transparent+10", true, 3010},   {"Background", true, 1000},     {"ALPHATEST", true, 2450},
        {"Transparent -10", true, 2990},  {"Geometry+", false, 0},        {"Geometryx", false, 0},
        {"Opaque", false, 0},             {"", false, 0},                 {"Overlay+99999999999", true, INT_MAX},
        {"Background-99999999999", true, 1000 + INT_MIN},
    };
    for (const Case& c : cases)
    {
        // The value -7 is one that no case expects, so it shows that a failed parse leaves the
        // output untouched and a caller's default survives.
        int queue = -7;
        EXPECT_EQ(ParseRenderQueueName(c.value, queue), c.parses) << c.value;
        EXPECT_EQ(queue, c.parses ? c.queue : -7) << c.value;
    }
}

TEST_F(RuntimeShaderTest, TheQueueTagSetsTheShadersAndTheSubShadersQueueAnUnknownOneIsReported)
{
    struct Case
    {
        const char* value;
        int shaderQueue;
        int subShaderQueue;
    };
    // "Geometry+" does not parse. The sub-shader then keeps -1 for "no queue of its own", and the
    // shader answers 2000, the geometry queue, in its place.
    const Case cases[] = {{"Overlay", 4000, 4000}, {"Transparent+10", 3010, 3010}, {"Geometry+", 2000, -1}};
    for (const Case& c : cases)
    {
        RuntimeShader shader;
        SubShader& subShader = AddSubShader(shader);
        SetTag(subShader.GetTags(), "Queue", c.value);
        SetTag(subShader.GetTags(), "IgnoreProjector", "True");
        // The recorder has to exist before PostLoad, since that is where the tags are read and a
        // bad queue may be reported.
        LogRecorder log;
        shader.PostLoad();
        EXPECT_EQ(shader.GetRenderQueue(), c.shaderQueue) << c.value;
        EXPECT_EQ(subShader.GetRenderQueue(), c.subShaderQueue) << c.value;
        // Asked through the shader, a sub-shader whose own queue is -1 yields a usable number, so
        // callers on this route need not handle -1.
        EXPECT_EQ(shader.GetSubShaderRenderQueue(0), c.shaderQueue) << c.value;
        EXPECT_TRUE(shader.GetIgnoreProjector());
        const std::string undefined = std::string("Undefined Queue: '") + c.value + "'";
        // One bad tag leads to two identical errors by this point, and the loop below checks the
        // text of both.
        EXPECT_EQ(log.Count(), c.subShaderQueue == -1 ? 2u : 0u) << log.Texts();
        for (const LoggedMessage& message : log.GetMessages())
        {
            EXPECT_EQ(message.text, undefined);
            // The mode is a set of flags, so the error bit is masked out and compared by itself;
            // other bits may be set beside it.
            EXPECT_EQ(message.mode & kLogModeError, (uint32_t)kLogModeError);
        }
    }
}

TEST_F(RuntimeShaderTest, TagsAreFoundInTheActiveSubShaderOrTheFirstThatHasThem)
{
    RuntimeShader shader;
    SubShader& first = AddSubShader(shader, 500);
    SubShader& second = AddSubShader(shader, 100);
    SetTag(first.GetTags(), "RenderType", "Opaque");
    SetTag(second.GetTags(), "Special", "Yes");
    // A limit of 200 rules out the first sub-shader at LOD 500 and makes the second active, so
    // that RenderType sits outside the active one.
    g_GlobalMaximumShaderLOD = 200;
    shader.PostLoad();
    ASSERT_EQ(shader.GetActiveSubShaderIndex(), 1);
    // The second argument confines the search to the active sub-shader. With false the lookup goes
    // on to the others and finds RenderType in the first; with true it gives -1, the same answer
    // as for a tag that no sub-shader has.
    EXPECT_EQ(shader.GetTag(GetShaderTagID("RenderType"), false), GetShaderTagID("Opaque"));
    EXPECT_EQ(shader.GetTag(GetShaderTagID("RenderType"), true), -1);
    // The tag was set as "Special" and is found as "special", because names that differ in case
    // share an id.
    EXPECT_EQ(shader.GetTag(GetShaderTagID("special"), true), GetShaderTagID("Yes"));
    EXPECT_EQ(shader.GetTag(GetShaderTagID("Missing"), false), -1);
}

TEST_F(RuntimeShaderTest, LightModesComeFromTheTagInAnyCaseOrFromLighting)
{
    struct Case
    {
        const char* lightMode;
        bool lighting;
        const char* options;
        int mode;
        int softVegetation;
        const char* error;
    };
    // Without a tag, lighting decides: on gives Vertex, off gives Always. A tag overrides
    // lighting, even an invalid one: "Foo" with lighting on becomes Always, not Vertex, and logs
    // an error. The unknown option "Other" is passed over without a message.
    const Case cases[] = {
        {nullptr, true, nullptr, kLightModeVertex, 0, nullptr},
        {nullptr, false, nullptr, kLightModeAlways, 0, nullptr},
        {"forwardadd", false, nullptr, kLightModeForwardAdd, 0, nullptr},
        {"ShadowCollector", true, "softvegetation", kLightModeShadowCollector, 1, nullptr},
        {"Foo", true, "Other", kLightModeAlways, 0, "Invalid lightMode: Foo"},
    };
    for (const Case& c : cases)
    {
        PassPtr pass = MakePass();
        if (c.lightMode != nullptr)
            SetTag(pass->GetTags(), "LightMode", c.lightMode);
        if (c.options != nullptr)
            SetTag(pass->GetTags(), "RequireOptions", c.options);
        pass->GetState().lighting = c.lighting;
        LogRecorder log;
        EXPECT_EQ(pass->ReadLightModeTags(), c.mode);
        // The mode fills the bits from 16 up and the soft vegetation option is bit 0, so a
        // ShadowCollector pass with that option is (kLightModeShadowCollector << 16) | 1.
        EXPECT_EQ(pass->GetLightModeAndOptions(), (c.mode << 16) | c.softVegetation);
        if (c.error == nullptr)
            EXPECT_TRUE(log.Empty()) << log.Texts();
        else
        {
            ASSERT_EQ(log.Count(), 1u);
            EXPECT_EQ(log.GetMessages()[0].text, c.error);
        }
    }
}

TEST_F(RuntimeShaderTest, SubShadersReadRenderPathsForwardAddAndShadowFactsFromTheirPasses)
{
    // A sub-shader whose only drawing pass is an Always pass can serve both the vertex-lit and the
    // forward path. The shadow caster beside it does not narrow that.
    SubShader always;
    AddLitPass(always, "Always");
    AddLitPass(always, "ShadowCaster");
    always.ReadTags();
    EXPECT_EQ(always.GetRenderPaths(), kRenderPathVertexLit | kRenderPathForward);
    EXPECT_FALSE(always.HasForwardAddPass());

    for (const char* support : {"", "whatever"})
    {
        SubShader forward;
        AddLitPass(forward, "FORWARDBASE");
        // The presence of SHADOWSUPPORT is what counts, not its text: even "whatever" turns shadow
        // support on.
        SetTag(AddLitPass(forward, "FORWARDADD").GetTags(), "SHADOWSUPPORT", support);
        AddLitPass(forward, "Always");
        AddLitPass(forward, "shadowcaster");
        forward.ReadTags();
        EXPECT_EQ(forward.GetRenderPaths(), kRenderPathForward) << "an ALWAYS pass adds nothing to other paths";
        EXPECT_TRUE(forward.HasForwardAddPass());
        EXPECT_TRUE(forward.ForwardAddSupportsShadows()) << "tag value '" << support << "'";
        // Passes are numbered in the order added: base 0, add 1, Always 2, caster 3. The general
        // search and the stored caster index have to agree, and -1 stands for a kind of pass that
        // is absent.
        EXPECT_EQ(forward.FindPassWithLightMode(kLightModeShadowCaster), 3);
        EXPECT_EQ(forward.GetShadowCasterPassIndex(), 3);
        EXPECT_EQ(forward.GetShadowCollectorPassIndex(), -1);
    }

    // An add pass without a base pass is noticed but gives no render path, so the mask stays 0 and
    // the sub-shader cannot be chosen for forward rendering by it.
    SubShader noShadowSupport;
    AddLitPass(noShadowSupport, "ForwardAdd");
    noShadowSupport.ReadTags();
    EXPECT_TRUE(noShadowSupport.HasForwardAddPass());
    EXPECT_FALSE(noShadowSupport.ForwardAddSupportsShadows());
    EXPECT_EQ(noShadowSupport.GetRenderPaths(), 0);

    // Here the value does matter, unlike SHADOWSUPPORT: "true" in either case stops shadow
    // casting, and "false" leaves it on as though the tag were not there.
    for (const char* value : {"true", "True", "false"})
    {
        SubShader subShader;
        SetTag(subShader.GetTags(), "ForceNoShadowCasting", value);
        subShader.ReadTags();
        EXPECT_EQ(subShader.GetCastsShadows(), std::string(value) == "false") << value;
    }
}

TEST_F(RuntimeShaderTest, AnUnbuiltShadowPassIsNotFoundAndLightmappedPassesSetTheirPath)
{
    SubShader subShader;
    // This pass gets programs so that it stays built once fixed-function drawing is switched off
    // below; the caster gets none.
    AttachPrograms(AddLitPass(subShader, "VertexLMRGBM"), kGlslText, kGlslText);
    AddLitPass(subShader, "ShadowCaster", "Caster");
    // Without fixed-function drawing a shadow pass without programs stays, out of the built
    // passes.
    gGraphicsCaps.hasFixedFunction = false;
    ConsoleCapture quiet;
    ASSERT_TRUE(subShader.RemoveUnsupportedPasses(nullptr));
    // The pass count takes in the caster that was kept, while the built count stops before it.
    // Code that walks passes for drawing has to use the built count.
    ASSERT_EQ(subShader.GetPassCount(), 2);
    EXPECT_EQ(subShader.GetBuiltPassCount(), 1);
    // Tags are read after the removal because ReadTags looks no further than the built passes; the
    // caster at index 1 is therefore not reported.
    subShader.ReadTags();
    EXPECT_EQ(subShader.GetRenderPaths(), kRenderPathLightmappedVertexLit);
    EXPECT_EQ(subShader.GetShadowCasterPassIndex(), -1) << "beyond the built passes";
}

TEST_F(RuntimeShaderTest, PassesAreSharedByCopiesInsertedAtTheFrontAndAppendedByName)
{
    SubShader subShader;
    Pass& a = AddLitPass(subShader, "ForwardBase", "A");
    Pass& b = AddLitPass(subShader, "ShadowCaster", "B");
    SetTag(subShader.GetTags(), "ForceNoShadowCasting", "true");
    subShader.SetLOD(150);
    // Reading the tags now, before the front insertion, stores B's index as 1. The copy made
    // further down shows that this stored index is carried over as it stands.
    subShader.ReadTags();

    PassPtr front = MakePass();
    subShader.InsertPassAtFront(front.get());
    ASSERT_EQ(subShader.GetPassCount(), 3);
    EXPECT_EQ(subShader.GetPass(0), front.get());
    EXPECT_EQ(subShader.GetPass(1), &a);
    EXPECT_EQ(subShader.GetPass(2), &b);
    EXPECT_EQ(subShader.GetBuiltPassCount(), 3);
    // One reference is the PassPtr's and the other the sub-shader's. InsertPassAtFront takes its
    // own reference, whereas AddPass takes over the one the pass was created with.
    EXPECT_EQ(front->GetRefCount(), 2);

    SubShader* copy = SubShader::Clone(subShader);
    EXPECT_EQ(copy->GetPassCount(), 3);
    EXPECT_EQ(copy->GetBuiltPassCount(), 3);
    EXPECT_EQ(copy->GetPass(1), &a);
    // Cloning copies the list but not the passes: A has one holder in the source and one in the
    // copy. Deleting the copy gives its reference back, and the count returns to 1.
    EXPECT_EQ(a.GetRefCount(), 2);
    EXPECT_EQ(copy->GetLOD(), 150);
    EXPECT_FALSE(copy->GetCastsShadows());
    // B now sits at index 2 after the insertion, yet the copy reports 1 until its tags are read
    // again. LOD and shadow casting are carried over too, while render paths and queue start out
    // unset.
    EXPECT_EQ(copy->GetShadowCasterPassIndex(), 1) << "as the source found it";
    EXPECT_EQ(copy->GetRenderPaths(), 0) << "read again by its new shader";
    EXPECT_EQ(copy->GetRenderQueue(), -1);
    delete copy;
    EXPECT_EQ(a.GetRefCount(), 1);

    SubShader named;
    // The return value is the number of passes appended. They are shared with the source, which is
    // why B ends with two references.
    EXPECT_EQ(subShader.AppendPassesNamed("B", named), 1);
    EXPECT_EQ(subShader.AppendPassesNamed("b", named), 0) << "names are compared exactly";
    // The two-character string holds a NUL after the B; a comparison that stopped at the NUL would
    // wrongly match.
    EXPECT_EQ(subShader.AppendPassesNamed(std::string("B\0", 2), named), 0) << "lengths too";
    ASSERT_EQ(named.GetPassCount(), 1);
    EXPECT_EQ(named.GetPass(0), &b);
    EXPECT_EQ(named.GetBuiltPassCount(), 1);
    EXPECT_EQ(b.GetRefCount(), 2);
}

TEST_F(RuntimeShaderTest, AFallbackSharesItsResolvedSubShadersAndAMissingOneIsPrinted)
{
    TestShaderNameMap names;
    Shader* fallback = MakeShaderAsset();
    names.Add(fallback, "Test/Fallback");
    RuntimeShader* fallbackRuntime = new RuntimeShader();
    PropertySheet* fallbackDefaults = new PropertySheet();
    fallbackDefaults->SetFloat(FastPropertyName("_Cull"), 2.0f);
    fallbackRuntime->SetDefaultProperties(fallbackDefaults);
    Pass& shared = AddLitPass(AddSubShader(*fallbackRuntime, 100), "Vertex");
    shared.GetState().cullMode = MakePropValue(0.0f, FastPropertyName("_Cull"));
    AddSubShader(*fallbackRuntime, 200);
    ShaderDependencies none;
    // The fallback is resolved against its own defaults first. This gives the shared pass a state
    // in which _Cull counts as declared, which the second resolution further down has to overturn.
    fallbackRuntime->ResolveDependencies(fallbackDefaults, none, false);
    ASSERT_FALSE(shared.GetState().ValuesDependOnUndeclaredProperties()) << "the fallback declares _Cull";
    fallback->SetRuntimeShader(fallbackRuntime);

    RuntimeShader shader;
    // The defaults are left empty on purpose: _Cull is then undeclared for this shader although
    // its fallback declares it.
    shader.SetDefaultProperties(new PropertySheet());
    AddLitPass(AddSubShader(shader, 300), "ForwardBase");
    shader.SetFallbackName("Test/Fallback");
    ShaderDependencies dependencies;
    shader.ResolveFallback(dependencies, false);
    ASSERT_EQ(dependencies.size(), 1u) << "what a shader finds by name is recorded";
    EXPECT_EQ(dependencies[0].GetInstanceID(), fallback->GetInstanceID());
    // The fallback's two sub-shaders follow the shader's own one, which keeps index 0 and so comes
    // first in the choice.
    ASSERT_EQ(shader.GetSubShaderCount(), 3);
    EXPECT_EQ(shader.GetSubShader(1), fallbackRuntime->GetSubShader(0)) << "shared, not copied";
    EXPECT_EQ(shader.GetSubShader(2)->GetLOD(), 200);
    // The sub-shader object itself is shared, so its passes gain no reference. That differs from a
    // clone, which holds each pass once more.
    EXPECT_EQ(shared.GetRefCount(), 1);
    // This runs after ResolveFallback so that the fallback's sub-shaders are in the list when
    // state properties are collected; before it, _Cull would have been missed.
    shader.ResolveDependencies(shader.GetDefaultProperties(), dependencies, false);
    ASSERT_EQ(shader.GetSubShaderCount(), 3);
    const dynamic_array<FastPropertyName>& properties = shader.GetStatePropertyIDs();
    EXPECT_EQ(std::vector<FastPropertyName>(properties.begin(), properties.end()),
              std::vector<FastPropertyName>{FastPropertyName("_Cull")})
        << "the fallback's state properties are this shader's too";
    EXPECT_TRUE(shared.GetState().ValuesDependOnUndeclaredProperties())
        << "this shader leaves _Cull undeclared, so the shared pass hashes its values";
    // The LODs now read 300, 100, 200, and under a limit of 150 the first that fits is index 1, a
    // sub-shader of the fallback.
    g_GlobalMaximumShaderLOD = 150;
    shader.PostLoad();
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);

    // A change to a shared sub-shader goes to a copy: the fallback keeps its own.
    SubShader* own = shader.MakeSubShaderOwn(1);
    EXPECT_NE(own, fallbackRuntime->GetSubShader(0));
    Pass& extra = AddLitPass(*own, "ForwardAdd");
    EXPECT_EQ(own->GetPassCount(), 2);
    EXPECT_EQ(fallbackRuntime->GetSubShader(0)->GetPassCount(), 1);
    EXPECT_EQ(shared.GetRefCount(), 2) << "the copy holds the same passes";
    EXPECT_EQ(shader.MakeSubShaderOwn(1), own) << "one not shared is changed in place";
    // The clone starts without render paths, and a ForwardAdd pass has been added to it since, so
    // PostLoad has to run again before its facts can be relied on.
    shader.PostLoad();
    EXPECT_TRUE(shader.GetSubShader(1)->HasForwardAddPass()) << "the copy's tags are read again";
    EXPECT_FALSE(fallbackRuntime->GetSubShader(0)->HasForwardAddPass());
    EXPECT_EQ(extra.GetRefCount(), 1);

    RuntimeShader orphan;
    orphan.SetFallbackName("Test/Nowhere");
    orphan.AddDependency("BaseShader", "Test/Missing");
    orphan.AddDependency("Other", "Test/Fallback");
    ConsoleCapture console;
    orphan.ResolveFallback(dependencies, false);
    // The defaults may be null when a shader has none. "Other" names a shader that exists and so
    // prints nothing, leaving one line for the fallback and one for BaseShader.
    orphan.ResolveDependencies(nullptr, dependencies, false);
    EXPECT_EQ(console.GetText(), "Shader 'Test/Shader': fallback shader 'Test/Nowhere' not found\n"
                                 "Shader 'Test/Shader': dependency 'BaseShader' shader 'Test/Missing' not found\n");
    EXPECT_EQ(orphan.GetSubShaderCount(), 0);
    ASSERT_NE(orphan.FindDependency("Other"), nullptr);
    EXPECT_EQ(*orphan.FindDependency("Other"), "Test/Fallback");
    // Dependency names are matched with regard to case, unlike tag names.
    EXPECT_EQ(orphan.FindDependency("other"), nullptr);
    // The fallback goes while the shader that still shares its LOD 200 sub-shader is alive; that
    // one is destroyed later, at the end of the test.
    DeleteObject(fallback);
}

namespace chained_fallbacks
{
// A runtime shader of one sub-shader (the LOD, a pass of each light mode) falling back to the
// named shader (none for null), resolved as a parse resolves it, chosen under the LOD limit and
// held by a shader asset entered under its name.
RuntimeShader& AddShader(TestShaderNameMap& names, std::vector<Shader*>& assets, const char* name,
                         const char* fallback, int lod, std::initializer_list<const char*> lightModes)
{
    // The runtime shader belongs to the asset from SetRuntimeShader on, so the returned reference
    // dies with the asset.
    RuntimeShader* runtime = new RuntimeShader();
    runtime->SetDefaultProperties(new PropertySheet());
    SubShader& subShader = AddSubShader(*runtime, lod);
    for (const char* lightMode : lightModes)
        AddLitPass(subShader, lightMode);
    if (fallback != nullptr)
        runtime->SetFallbackName(fallback);
    ShaderDependencies dependencies;
    // The order matters: the fallback list is joined first, then dependencies are resolved over
    // the whole list, and PostLoad chooses last. The fallback is looked up by name here, so it
    // must have been added by an earlier call.
    runtime->ResolveFallback(dependencies, false);
    runtime->ResolveDependencies(runtime->GetDefaultProperties(), dependencies, false);
    runtime->PostLoad();
    Shader* asset = MakeShaderAsset();
    asset->SetRuntimeShader(runtime);
    names.Add(asset, name);
    assets.push_back(asset);
    return *runtime;
}

std::vector<int> Lods(const RuntimeShader& shader)
{
    std::vector<int> lods;
    for (int index = 0; index < shader.GetSubShaderCount(); ++index)
        lods.push_back(shader.GetSubShader(index)->GetLOD());
    return lods;
}
} // namespace chained_fallbacks

TEST_F(RuntimeShaderTest, ShadersFallingBackToOneAnotherShareTheirListsAndTheLastToHoldASubShaderFreesIt)
{
    using namespace chained_fallbacks;
    TestShaderNameMap names;
    std::vector<Shader*> assets;
    // The limit is set before the shaders are built because AddShader already makes the choice. At
    // 250 the middle shader's 300 and the leaves' 400 are out, 200 and 100 are in.
    g_GlobalMaximumShaderLOD = 250;
    RuntimeShader& base = AddShader(names, assets, "Test/Base", nullptr, 100, {"Vertex", "ShadowCaster"});
    RuntimeShader& middle = AddShader(names, assets, "Test/Middle", "Test/Base", 300, {"ForwardBase"});
    RuntimeShader& forward = AddShader(names, assets, "Test/Forward", "Test/Middle", 200, {"ForwardBase"});
    RuntimeShader& prePass = AddShader(names, assets, "Test/PrePass", "Test/Middle", 200, {"PrePassBase"});
    Pass& forwardPass = *forward.GetSubShader(0)->GetPass(0);
    // This extra reference keeps the pass alive beyond its sub-shader, so that its count can still
    // be read after the sub-shader is freed.
    forwardPass.Retain();
    // Each leaf falls back to a shader that shares the middle one's list with the other.
    RuntimeShader& forwardLeaf = AddShader(names, assets, "Test/ForwardLeaf", "Test/Forward", 400, {"Always"});
    RuntimeShader& prePassLeaf = AddShader(names, assets, "Test/PrePassLeaf", "Test/PrePass", 400, {"Always"});

    EXPECT_EQ(Lods(middle), (std::vector<int>{300, 100}));
    // The list is the chain flattened in order: the leaf's own 400, forward's 200, middle's 300,
    // base's 100.
    EXPECT_EQ(Lods(forwardLeaf), (std::vector<int>{400, 200, 300, 100}));
    EXPECT_EQ(Lods(prePassLeaf), (std::vector<int>{400, 200, 300, 100}));
    EXPECT_EQ(forwardLeaf.GetSubShader(1), forward.GetSubShader(0));
    EXPECT_EQ(prePassLeaf.GetSubShader(1), prePass.GetSubShader(0)) << "not the other leaf's neighbour";
    EXPECT_EQ(forwardLeaf.GetSubShader(2), middle.GetSubShader(0));
    EXPECT_EQ(prePassLeaf.GetSubShader(2), middle.GetSubShader(0));
    EXPECT_EQ(prePassLeaf.GetSubShader(3), base.GetSubShader(0));

    // The choice under the limit reads the shared sub-shaders' LODs and paths.
    EXPECT_EQ(forwardLeaf.GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(forwardLeaf.GetPathSubShaderIndex(kPathForward), 1);
    EXPECT_EQ(forwardLeaf.GetPathSubShaderIndex(kPathVertexLit), 3) << "the middle one is over the limit";
    EXPECT_EQ(forwardLeaf.GetPathSubShaderIndex(kPathPrePass), -1);
    EXPECT_EQ(prePassLeaf.GetPathSubShaderIndex(kPathPrePass), 1);
    // The one ForwardBase sub-shader this leaf can reach is the middle one at LOD 300, which is
    // over the limit.
    EXPECT_EQ(prePassLeaf.GetPathSubShaderIndex(kPathForward), -1);
    EXPECT_EQ(middle.GetActiveSubShaderIndex(), 1);
    // The search reaches the last sub-shader in the chain, although the active one is at index 1.
    // With false it finds nothing, even though base's ShadowCaster pass is there.
    EXPECT_EQ(forwardLeaf.FindAnyShadowPass(true), base.GetSubShader(0)->GetPass(1));
    EXPECT_EQ(prePassLeaf.FindAnyShadowPass(false), nullptr);
    g_GlobalMaximumShaderLOD = 50;
    forwardLeaf.PostLoad();
    EXPECT_EQ(forwardLeaf.GetActiveSubShaderIndex(), 0) << "none under the limit: the first";
    EXPECT_EQ(forwardLeaf.GetPathSubShaderIndex(kPathVertexLit), -1);

    // The leaf keeps the forward shader's sub-shader after that shader is gone, and frees it
    // when it goes itself; the other leaf's list stays whole.
    DeleteObject(assets[2]);
    // Assets are stored in the order of creation, so 2 was the forward shader. The two references
    // left are the sub-shader's, kept by the leaf, and the test's own.
    EXPECT_EQ(forwardPass.GetRefCount(), 2);
    EXPECT_EQ(forwardLeaf.GetSubShader(1)->GetPass(0), &forwardPass);
    DeleteObject(assets[4]);
    EXPECT_EQ(forwardPass.GetRefCount(), 1) << "freed with the last view that reached it";
    forwardPass.Release();
    // Base, middle and prePass go here, and the references to them must not be used afterwards.
    // That is why the last checks compare the remaining leaf with itself.
    for (size_t index : {0u, 1u, 3u})
        DeleteObject(assets[index]);
    ASSERT_EQ(prePassLeaf.GetSubShaderCount(), 4);
    EXPECT_EQ(Lods(prePassLeaf), (std::vector<int>{400, 200, 300, 100}));
    EXPECT_EQ(prePassLeaf.FindAnyShadowPass(true), prePassLeaf.GetSubShader(3)->GetPass(1));
    DeleteObject(assets[5]);
}

TEST_F(RuntimeShaderTest, ResolvingDependenciesDropsWhatCannotRunAndCollectsTheStateProperties)
{
    RuntimeShader shader;
    PropertySheet* defaults = new PropertySheet();
    defaults->SetFloat(FastPropertyName("_Cull"), 2.0f);
    shader.SetDefaultProperties(defaults);

    SubShader& runs = AddSubShader(shader);
    Pass& lit = AddLitPass(runs, "ForwardBase");
    lit.GetState().lighting = 1;
    lit.GetState().cullMode = MakePropValue(0.0f, FastPropertyName("_Cull"));
    lit.GetState().srcBlend = MakePropValue(1.0f, FastPropertyName("_SrcBlend"));
    Pass& second = AddLitPass(runs, "ForwardAdd");
    second.GetState().cullMode = MakePropValue(0.0f, FastPropertyName("_Cull"));
    second.GetState().colorMaterial = 1;
    AddPass(AddSubShader(shader), kPassUse);

    ShaderDependencies dependencies;
    shader.ResolveDependencies(shader.GetDefaultProperties(), dependencies, false);
    ASSERT_EQ(shader.GetSubShaderCount(), 1) << "an unresolved UsePass cannot run";
    // The channels are a union over the sub-shader's passes: the first turns lighting on, the
    // second colorMaterial.
    EXPECT_EQ(runs.GetUsedVertexChannels(),
              (1 << kShaderChannelVertex) | (1 << kShaderChannelNormal) | (1 << kShaderChannelColor));
    const dynamic_array<FastPropertyName>& properties = shader.GetStatePropertyIDs();
    // _SrcBlend comes first although _Cull was assigned before it, and _Cull, used by both passes,
    // appears once.
    EXPECT_EQ(std::vector<FastPropertyName>(properties.begin(), properties.end()),
              (std::vector<FastPropertyName>{FastPropertyName("_SrcBlend"), FastPropertyName("_Cull")}))
        << "in the order of the state's values, once";
    EXPECT_TRUE(lit.GetState().ValuesDependOnUndeclaredProperties()) << "_SrcBlend is not declared";
    // This pass refers to _Cull alone, which the defaults declare. The flag is kept per pass, so
    // its neighbour's _SrcBlend does not affect it.
    EXPECT_FALSE(second.GetState().ValuesDependOnUndeclaredProperties());

    // The sheet starts with the default values but is a separate object that the caller holds,
    // hence the Release at the end.
    PropertySheet* sheet = shader.CreateMaterialPropertySheet();
    EXPECT_EQ(sheet->GetFloat(FastPropertyName("_Cull")), 2.0f);
    EXPECT_NE(sheet, shader.GetDefaultProperties());
    sheet->Release();
}
