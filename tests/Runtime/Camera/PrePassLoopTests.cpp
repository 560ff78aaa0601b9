// The pre-pass loop on the recording device: the layer stencil map, the base pass's stencil
// bits and clears, the light buffer, each light's passes by baked mode, its shape (mesh, inside
// the volume, quad), and what the loop hands back; the light meshes come from the data
// builder's built-in resources.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "support/LightProbeFixtures.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/common/BuiltinResourcesEnvironment.h"
#include "support/TestMain.h"

namespace
{
// Drives the pre-pass loop with small hand-made scenes and judges it by the graphics calls a
// recording device has logged. The fixture gives one loop a pointer to its own cull results. Tests
// fill those with See, queue lights with AddLight, then call Run, which builds the render objects,
// empties the log and runs the loop. The reading helpers decode that log into stencil references,
// clear colours and index counts, so they describe the latest run alone. Tests that run the loop
// repeatedly release its temporary textures before each further run. The three tests on layer
// bits, light passes and sphere names need no scene and call the functions directly.
ORMEL_TEST_ENVIRONMENT(new BuiltinResourcesEnvironment());

// Gives a list of strings a short name in this anonymous namespace.
typedef std::vector<std::string> Strings;

// Tags one pass for the base pass and one for the final pass, which is what makes an object
// eligible for this loop. An object drawn with it therefore yields two mesh draws per run.
const char* const kPrePassShader =
    "Shader \"Test/PrePass\" { SubShader {"
    " Pass { Tags { \"LightMode\" = \"PREPASSBASE\" } Color (0.25, 0, 0, 1) }"
    " Pass { Tags { \"LightMode\" = \"PREPASSFINAL\" } Color (0.5, 0, 0, 1) } } }";
// Has a forward pass and no pre-pass tags, so an object using it must come back in the leftover
// list instead of being drawn.
const char* const kForwardShader =
    "Shader \"Test/ForwardOnly\" { SubShader { Pass { Tags { \"LightMode\" = \"FORWARDBASE\" } Color (0.75, 0, 0, 1) } } }";

// The lighting shader: an LDR and an HDR pass.
const char* const kLightingShader = "Shader \"Hidden/Internal-PrePassLighting\" { SubShader {"
                                    " Pass { Color (0.0625, 0, 0, 1) } Pass { Color (0.125, 0, 0, 1) } } }";

// Owns the quality settings, the script mapper, the loop and the scene data for one test. The loop
// keeps a pointer to m_Results, so nodes added after SetUp are seen by the next Run without any
// further wiring. Objects made through Material and the mesh of SetUp are handed to Track, while
// the two managers are deleted by TearDown itself.
class PrePassLoop : public LightingScene
{
protected:
    void SetUp() override
    {
        // The base scene comes first because the steps below make a camera, meshes and materials
        // through its helpers and hand them to its tracking.
        LightingScene::SetUp();
        CreateTemporaryRenderTexturePool();
        m_Quality = CreateGameManagerFromCode(kClassQualitySettings);
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
        // The drawn mesh has exactly three indices. That number serves as a signature: the sphere
        // test takes any draw whose count is not 3 to belong to a light, so changing it here means
        // changing the filter there.
        SubMesh triangle;
        triangle.firstByte = 0;
        triangle.indexCount = 3;
        triangle.topology = kPrimitiveTriangles;
        triangle.firstVertex = 0;
        triangle.vertexCount = 3;
        m_DrawnMesh = MakeMesh({triangle});
        Track(m_DrawnMesh);
        m_Camera = MakeViewer("Viewer");
        m_Loop.reset(new RenderLoop(m_Camera));
        // Points at the fixture's member instead of copying it. A test that swaps in its own
        // results has to put this pointer back before those results go out of scope.
        m_Loop->cullResults = &m_Results;
        m_Loop->worldToCamera = m_Camera->GetWorldToCameraMatrix();
        m_PrePass = Material(kPrePassShader);
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
        // The lighting shader is registered by name with the mapper just installed in the context,
        // so the loop can find it without the test passing it in.
        m_Mapper->AddShader(Material(kLightingShader)->GetShader(), "Hidden/Internal-PrePassLighting");
    }
    void TearDown() override
    {
        // Textures are given back while the loop that lists them and the temporary pool still
        // exist; the loop is destroyed next and the pool is emptied further down.
        m_Loop->ReleaseTemporaryTextures();
        m_Loop.reset();
        // The light meshes stay loaded for the program, but their buffers belong to this test's
        // device: emptied of indices, a mesh gives its buffer back, then takes its triangles again.
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (resource.classID == kClassMesh)
                if (Mesh* mesh = dynamic_pptr_cast<Mesh>(FindObjectByInstanceID(resource.instanceID)))
                {
                    // The triangles are copied out before the sub-mesh count drops to zero,
                    // because that step discards them and they could not be restored afterwards.
                    // UpdateVBO on the emptied mesh is what lets its buffer go.
                    dynamic_array<uint32_t> triangles;
                    mesh->GetTriangles(triangles);
                    mesh->SetSubMeshCount(0, false);
                    mesh->UpdateVBO(0);
                    mesh->SetSubMeshCount(1, false);
                    mesh->SetTriangles(triangles.data(), (uint32_t)triangles.size(), 0, kPrimitiveTriangles, 0);
                }
        // Unbinds whatever render texture the last run left active before the pool frees its
        // buffers, so that no freed texture remains the current target.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        GetTemporaryRenderTexturePool()->ReleaseAllTempBuffers();
        // Each manager's context slot is emptied before the object is deleted, so the context
        // never points at a deleted manager.
        SetManagerInContext(kQualitySettingsSlot, nullptr);
        DeleteObject(m_Quality);
        SetManagerInContext(kScriptMapperSlot, nullptr);
        DeleteObject(m_Mapper);
        LightingScene::TearDown();
    }
    // Returns a reference into the current quality level's stored settings, so assigning to a
    // field of it changes what the loop reads on its next run.
    QualitySetting& Level()
    {
        QualitySettings& settings = static_cast<QualitySettings&>(*m_Quality);
        return settings.GetLevels()[(size_t)settings.GetCurrentIndex()];
    }
    // Compiles shader text into a material and tracks both the shader and the material, since the
    // two are separate objects. Callers may take the shader from the result and need not delete
    // either.
    Ormel::Material* Material(const char* text)
    {
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        Track(material->GetShader());
        Track(material);
        return material;
    }

    // A box drawing a triangle with the material, `distance` in front of the camera.
    MeshRenderer* See(const char* name, float distance, Ormel::Material* material, int layer = 0)
    {
        // The box supplies the renderer and its transform; its mesh is then replaced by the
        // three-index triangle. The visible node is filled by hand, so no culling decides what the
        // loop sees, and nodes stay in the order of the See calls.
        MeshRenderer* renderer = MakeBox(name, Vector3f(0, 0, distance), layer);
        renderer->GetGameObject()->QueryComponent<MeshFilter>()->SetSharedMesh(m_DrawnMesh->GetInstanceID());
        renderer->SetMaterialAt(material->GetInstanceID(), 0);
        VisibleNode& node = m_Results.nodes.emplace_back();
        node.renderer = renderer;
        node.transformInfo = renderer->GetUpdatedTransformInfo();
        node.renderLoopData = 0;
        return renderer;
    }
    // The screen rectangle is set by the caller and not derived from the position, which lets a
    // test choose the light's apparent height freely. The returned reference is the very entry
    // that Run passes to the loop, so a test can alter it between runs.
    ActiveLight& AddLight(const char* name, int type, const Vector3f& position, const Rectf& rect)
    {
        Light* light = MakeLight(name, type, position, Vector3f(0, 0, 1));
        ActiveLight& active = AppendActiveLight(m_Lights, light, position);
        active.screenRect = rect;
        return active;
    }

    // Collects what the loop writes through its reference parameters. The texture pointers start
    // null, so a null after the run means that the loop handed nothing back. The main shadow
    // texture stays in the loop's own temporary list, so its pointer is good until the loop
    // releases its textures.
    struct Output
    {
        dynamic_array<RenderObjectData> leftover{kMemTempAlloc};
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        RenderTexture* mainShadow = nullptr;
        bool separate = false;
    };
    Output Run()
    {
        // Building the render objects precedes the clearing of the log, so that the log starts
        // with the loop's own calls. The objects are built from m_Results on every run, which
        // picks up nodes added since the last one.
        BuildRenderObjects(*m_Loop, m_Results);
        Device().GetCalls().Clear();
        Output out;
        DoPrePassRenderLoop(*m_Loop, m_Loop->opaqueObjects, out.leftover, out.depth, out.depthNormals,
                            out.mainShadow, m_Lights, false, out.separate);
        return out;
    }

    // The stencil states set, with their references, in order.
    struct StencilUse
    {
        GfxStencilState state;
        int reference;
    };
    // The log stores the address of the device's state object, not its contents, so the state must
    // still exist when this reads it. Tests call it straight after Run, while the device is up.
    std::vector<StencilUse> StencilUses()
    {
        std::vector<StencilUse> uses;
        for (const GfxCall& call : Device().GetCalls().Calls("SetStencilState"))
        {
            const auto* state = reinterpret_cast<const DeviceStencilState*>(call.Pointer(0));
            uses.push_back({state->sourceState, (int)call.Int(1)});
        }
        return uses;
    }
    // The references of the base pass (its write mask is 0xEF), in order.
    std::vector<int> BaseReferences()
    {
        std::vector<int> references;
        for (const StencilUse& use : StencilUses())
            if (use.state.writeMask == kPrePassBaseWriteMask)
                references.push_back(use.reference);
        return references;
    }
    // The lighting passes' stencil uses (compare Equal).
    std::vector<StencilUse> LightingUses()
    {
        std::vector<StencilUse> lighting;
        for (const StencilUse& use : StencilUses())
            if (use.state.stencilEnable && use.state.stencilFuncFront == 3)
                lighting.push_back(use);
        return lighting;
    }
    // The colours the texture was cleared to: clears made while its colour surface was active.
    std::vector<std::vector<float>> ClearsOf(const RenderTexture& texture)
    {
        const GfxCallLog& calls = Device().GetCalls();
        const std::vector<GfxCall> clears = calls.Calls("Clear");
        const std::vector<GfxCall> plain = calls.Calls("SetRenderTargets");
        const std::vector<GfxCall> flagged = calls.Calls("SetRenderTargetsWithFlags");
        size_t clear = 0, set = 0, setWithFlags = 0;
        const void* active = nullptr;
        std::vector<std::vector<float>> colours;
        // The first argument is the number of colour surfaces and the second their addresses as
        // raw bytes. With a count of 0 there is nothing to copy, and the result stays null.
        auto firstColour = [](const GfxCall& call) {
            const void* surface = nullptr;
            if (call.Int(0) > 0)
                std::memcpy(&surface, call.Bytes(1), sizeof(surface));
            return surface;
        };
        // The clear counter advances in the condition itself, before the surface is compared, so
        // clears of other textures are counted too. That is why the matching clear is found at
        // clear - 1. Moving the increment into the body would pair later clears with the wrong
        // colours.
        for (const std::string& name : calls.Names())
            if (name == "SetRenderTargets")
                active = firstColour(plain[set++]);
            else if (name == "SetRenderTargetsWithFlags")
                active = firstColour(flagged[setWithFlags++]);
            else if (name == "Clear" && clear++ < clears.size() && active == texture.GetColorSurface())
                colours.push_back(clears[clear - 1].Floats(1));
        return colours;
    }
    // The index counts of the meshes drawn.
    std::vector<int64_t> MeshDraws()
    {
        std::vector<int64_t> counts;
        for (const GfxCall& call : Device().GetCalls().Calls("VBO::DrawVBO"))
            counts.push_back(call.Int(3));
        return counts;
    }

    // Raw pointers below are not owning. TearDown deletes the quality settings and the mapper,
    // while the mesh and the materials were handed to Track.
    Object* m_Quality = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Mesh* m_DrawnMesh = nullptr;
    Camera* m_Camera = nullptr;
    Ormel::Material* m_PrePass = nullptr;
    CullResults m_Results;
    ActiveLights m_Lights{kMemTempAlloc};
    std::unique_ptr<RenderLoop> m_Loop;
};
} // namespace

// Bits are dealt out from 3 downwards in ascending layer order, and -1 marks a layer without one.
// For 0x3E, layers 1 to 4 take bits 3, 2, 1 and 0, and layer 5 gets -1. The count still comes to
// 5, so it tells how many layers are excluded and not how many have bits.
TEST(PrePassLayerStencil, TheFirstFourExcludedLayersGetBitsThreeToZero)
{
    struct Case
    {
        uint32_t mask;
        std::vector<std::pair<int, int>> bits;
        int count;
    };
    const Case cases[] = {
        {0u, {}, 0},
        {1u << 7, {{7, 3}}, 1},
        {0x3Eu, {{1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, -1}}, 5},
        {0x80000001u, {{0, 3}, {31, 2}, {30, -1}}, 2},
    };
    for (const Case& c : cases)
    {
        LayerStencilMap map;
        BuildLayerStencilMap(c.mask, map);
        EXPECT_EQ(map.mask, c.mask);
        EXPECT_EQ(map.count, c.count) << std::hex << c.mask;
        for (const auto& [layer, bit] : c.bits)
            EXPECT_EQ(map.bits[layer], bit) << std::hex << c.mask << " layer " << std::dec << layer;
    }
    // A light that lacks layers 1 to 5 excludes the four with bits; an object on layer 5 keeps
    // no bit, so that light's test cannot keep it out.
    LayerStencilMap map;
    // A light's exclusion bits are those of the mapped layers that its mask lacks. Missing layers
    // 1 to 4 gives 8 + 4 + 2 + 1 = 0xF, while missing just layer 5 gives 0 because that layer has
    // no bit to test.
    BuildLayerStencilMap(0x3Eu, map);
    EXPECT_EQ(GetLightExclusionBits(~0x3Eu, map), 0xFu);
    EXPECT_EQ(GetLightExclusionBits(~(1u << 5), map), 0u);
    EXPECT_EQ(GetLightExclusionBits(0xFFFFFFFFu, map), 0u);
    EXPECT_EQ(GetLightExclusionBits(0u, map), 0xFu) << "a light of no layers is excluded wherever a bit says so";
}

// Each value is the stencil bit that one lighting pass looks for: 64 for the first of two passes,
// 0 for the second. Mode 0 takes one pass whether or not dual lightmaps are on. Mode 1 takes the
// second pass with dual lightmaps alone, and mode 2 takes both either way.
TEST(PrePassLightPasses, EachBakedModeDrawsItsPasses)
{
    struct Case
    {
        int baked;
        bool dual;
        std::vector<uint32_t> values;
    };
    const Case cases[] = {
        {0, false, {0}}, {0, true, {0}}, {1, true, {64, 0}}, {1, false, {64}}, {2, false, {64, 0}}, {2, true, {64, 0}},
    };
    for (const Case& c : cases)
    {
        // Two slots are enough for the largest result, and just the first count entries are
        // compared, since the rest may be unset.
        uint32_t values[2];
        const int count = GetPrePassLightPasses(c.baked, c.dual, values);
        EXPECT_EQ(std::vector<uint32_t>(values, values + count), c.values) << c.baked << " " << c.dual;
    }
}

TEST(PrePassLightShapes, APointLightMoreThanAQuarterHighUsesTheFinerSphere)
{
    EXPECT_STREQ(GetPointLightMeshName(Rectf(0, 0, 0.1f, 0.26f)), "icosphere.fbx");
    EXPECT_STREQ(GetPointLightMeshName(Rectf(0, 0, 0.9f, 0.25f)), "icosahedron.fbx");
}

TEST_F(PrePassLoop, TheLayerMapTakesTheLightsExclusionsAndAMaskOfZeroLightsEverything)
{
    // The excluded layers gather the complements of the masks. The full mask adds nothing, and a
    // zero mask is passed over, as it would otherwise exclude all 32 layers and use up the four
    // bits. Only the third light counts: ~0x6 lacks layers 1 and 2, which gives 0x6.
    MakeLight("All", Light::kPoint)->SetCullingMask(0xFFFFFFFFu);
    MakeLight("None", Light::kPoint)->SetCullingMask(0u);
    EXPECT_EQ(GetLightExcludedLayers(), 0u);
    MakeLight("Some", Light::kPoint)->SetCullingMask(~0x6u);
    EXPECT_EQ(GetLightExcludedLayers(), 0x6u);
}

TEST_F(PrePassLoop, TheBasePassWritesTheStencilBitsOfEachObject)
{
    // With shadows on and a distance of 20, bit 0x40 separates near objects from far ones: the
    // plain box at 5 gets 0xC0 and the box at 40 gets 0x80. The lightmapped box gets 0x80 although
    // it is near.
    Level().shadows = 2;
    ShadowCullData shadowData;
    shadowData.shadowDistance = 20.0f;
    m_Loop->shadowCullData = &shadowData;
    // Excluding layer 3 makes it the first mapped layer, which takes stencil bit 3. The 8 expected
    // below comes from that bit and not from the layer's number; layer 7 in its place would give 8
    // as well.
    MakeLight("Layers", Light::kPoint)->SetCullingMask(~(1u << 3));
    See("Plain", 5.0f, m_PrePass);
    See("Lightmapped", 6.0f, m_PrePass)->SetLightmapIndex(0);
    See("Excluded layer", 7.0f, m_PrePass, 3);
    See("Far", 40.0f, m_PrePass);
    MeshRenderer* probed = See("Probe lit", 8.0f, m_PrePass);
    // Light probes add 0x20 to the reference, and the probes asset must be set on the lightmap
    // settings for the loop to use it. The probe-lit box at 8 is also within shadow distance,
    // hence 0xC0 + 0x20 = 0xE0.
    probed->SetUseLightProbes(true);
    auto* probes =
        static_cast<LightProbes*>(CreateObjectOfClass(kClassLightProbes, 0, kMemBaseObject, kCreateObjectDefault));
    const LightProbeFixture fixture = MakeTetrahedronProbes();
    probes->SetBakedData(fixture.positions, fixture.coefficients, fixture.tetrahedra, fixture.hullRays);
    Track(probes);
    Lightmaps().SetLightmapsMode(LightmapSettings::kSingleLightmapsMode);
    Lightmaps().SetLightProbesID(probes->GetInstanceID());

    const Output out = Run();
    EXPECT_TRUE(out.leftover.empty());
    // The lightmapped object first (lightmap index 0 before none), then nearest first.
    EXPECT_EQ(BaseReferences(), (std::vector<int>{0x80, 0xC0, 0xC0 | 8, 0x80, 0xC0 | 0x20}));
    for (const StencilUse& use : StencilUses())
        if (use.state.writeMask == kPrePassBaseWriteMask)
        {
            EXPECT_EQ(use.state.readMask, 0xFF);
            EXPECT_EQ(use.state.stencilFuncFront, 8) << "always";
            EXPECT_EQ(use.state.stencilPassOpFront, 2) << "replace";
            EXPECT_EQ(use.state.stencilPassOpBack, 2);
        }
    Lightmaps().SetLightProbesID(0);
    // The shadow data is a local variable, so the loop's pointer to it is dropped before it goes
    // out of scope.
    m_Loop->shadowCullData = nullptr;
}

TEST_F(PrePassLoop, ObjectsWithoutAPrePassSubShaderGoBackAndClearFlagsFourKeepTheDepth)
{
    See("Forward", 5.0f, Material(kForwardShader));
    See("Deferred", 6.0f, m_PrePass);
    // The same scene runs under both flags, and the textures of the first run are released before
    // the second so that each run starts with an empty list. The forward box was added first, so
    // it is node 0, the one expected back.
    for (uint32_t flags : {1u, 4u})
    {
        m_Camera->SetClearFlags(flags);
        m_Loop->ReleaseTemporaryTextures();
        const Output out = Run();
        ASSERT_EQ(out.leftover.size(), 1u);
        EXPECT_EQ(out.leftover[0].visibleNode->renderer, m_Results.nodes[0].renderer);
        const std::vector<GfxCall> clears = Device().GetCalls().Calls("Clear");
        ASSERT_FALSE(clears.empty());
        // Flag 4 must clear colour alone, because the depth already in the target has to survive.
        // Only the first clear is looked at, being that of the normals.
        EXPECT_EQ(clears[0].Int(0), flags == 4 ? (int64_t)kGfxClearColor : (int64_t)kGfxClearAll);
        EXPECT_EQ(clears[0].Floats(1)[0], 0.0f) << "the normals start black";
    }
}

TEST_F(PrePassLoop, WithoutLightsTheFinalPassReadsASixteenSquareBufferOfNoLight)
{
    See("Deferred", 6.0f, m_PrePass);
    const Output out = Run();
    EXPECT_EQ(out.mainShadow, nullptr);
    EXPECT_EQ(out.depthNormals, nullptr);
    ASSERT_GE(m_Loop->temporaryTextureCount, 2);
    EXPECT_LE(m_Loop->temporaryTextureCount, 5);
    // The light buffer is the last temporary texture the loop takes, so it is found from the end
    // of the list; the number of textures before it may vary.
    RenderTexture* buffer = m_Loop->temporaryTextures[m_Loop->temporaryTextureCount - 1];
    EXPECT_EQ(buffer->GetWidth(), 16);
    EXPECT_EQ(buffer->GetHeight(), 16);
    bool clearedWhite = false;
    for (const GfxCall& call : Device().GetCalls().Calls("Clear"))
        clearedWhite |= call.Floats(1)[0] == 1.0f && call.Floats(1)[3] == 1.0f;
    EXPECT_TRUE(clearedWhite) << "no light reads white in LDR";
}

// No light reads white in LDR and black in HDR: the buffer the first light makes (the camera's
// size, the device's HDR format for an HDR camera) starts so, and so does the 16 × 16 stand-in
// the final pass reads when no light draws.
TEST_F(PrePassLoop, TheLightBufferStartsWhiteInLDRAndBlackInHDR)
{
    See("Deferred", 6.0f, m_PrePass);
    for (bool lit : {false, true})
    {
        // The lamp is added once, when the outer loop reaches its lit half, and stays for both
        // camera modes. The unlit half has to come first, since nothing removes the lamp again.
        if (lit)
            AddLight("Lamp", Light::kPoint, Vector3f(0, 0, 6), Rectf(0.3f, 0.3f, 0.4f, 0.4f));
        for (bool hdr : {false, true})
        {
            SCOPED_TRACE(std::string(lit ? "a light" : "no light") + (hdr ? ", HDR" : ", LDR"));
            m_Camera->SetHDR(hdr);
            // The camera settles whether it renders in HDR in PrepareRender, so the flag is set
            // before this call and confirmed after it.
            m_Camera->PrepareRender(0);
            ASSERT_EQ(m_Camera->IsUsingHDRNow(), hdr);
            m_Loop->ReleaseTemporaryTextures();
            Run();
            ASSERT_GE(m_Loop->temporaryTextureCount, 1);
            RenderTexture* buffer = m_Loop->temporaryTextures[m_Loop->temporaryTextureCount - 1];
            EXPECT_EQ(buffer->GetWidth(), lit ? (int)m_Camera->GetRenderRectangle(false).width : 16);
            EXPECT_EQ(buffer->GetColorFormat(),
                      lit && hdr ? Device().GetDefaultHDRRenderTextureFormat() : kRTFormatARGB32);
            const float none = hdr ? 0.0f : 1.0f;
            // Compares the whole list, so the buffer must be cleared exactly once, with the same
            // value in all four channels.
            EXPECT_EQ(ClearsOf(*buffer), std::vector<std::vector<float>>{std::vector<float>(4, none)});
        }
    }
}

TEST_F(PrePassLoop, ALightsPassesTestTheBitsOfItsBakedMode)
{
    See("Deferred", 6.0f, m_PrePass);
    ActiveLight& lamp = AddLight("Lamp", Light::kPoint, Vector3f(0, 0, 6), Rectf(0.3f, 0.3f, 0.4f, 0.4f));
    // With neither plane crossed the camera is outside the light's volume, the condition under
    // which a real-time light is marked first and bit 0x10 joins the test.
    lamp.intersectsNear = lamp.intersectsFar = false;
    struct Case
    {
        int baked;
        std::vector<int> references;
        std::vector<int> readMasks;
    };
    // Volume marking runs for real-time lights only, and adds the scratch bit to the test.
    const Case cases[] = {
        {0, {0x80 | 0x10}, {0x80 | 0x10}},
        {1, {0x80 | 64, 0x80}, {0xC0, 0xE0}},
    };
    for (const Case& c : cases)
    {
        lamp.light->SetActuallyLightmapped(c.baked != 0);
        lamp.light->SetLightmappingForBake(c.baked);
        Lightmaps().SetLightmapsMode(LightmapSettings::kDualLightmapsMode);
        m_Loop->ReleaseTemporaryTextures();
        Run();
        const std::vector<StencilUse> lighting = LightingUses();
        std::vector<int> references, masks;
        for (const StencilUse& use : lighting)
            references.push_back(use.reference), masks.push_back(use.state.readMask);
        EXPECT_EQ(references, c.references) << "baked " << c.baked;
        EXPECT_EQ(masks, c.readMasks) << "baked " << c.baked;
    }
}

TEST_F(PrePassLoop, PointLightsDrawTheirSphereAndTheCameraInsideSeesBackFaces)
{
    See("Deferred", 6.0f, m_PrePass);
    ActiveLight& lamp = AddLight("Lamp", Light::kPoint, Vector3f(0, 0, 6), Rectf(0.2f, 0.2f, 0.3f, 0.3f));
    struct Case
    {
        const char* what;
        float height;
        bool nearCrossed, farCrossed;
        // Index counts of the light's draws; the quad draws none.
        std::vector<int64_t> lightDraws;
        bool quad;
    };
    // An icosahedron has 20 triangles, hence 60 indices; the finer sphere has 80, hence 240. A
    // count appearing twice is the marking draw followed by the lighting draw. From inside there
    // is no marking, which leaves one draw, and with both planes crossed no mesh is drawn.
    const Case cases[] = {
        {"more than a quarter high", 0.3f, false, false, {240, 240}, false},
        {"a quarter high", 0.25f, false, false, {60, 60}, false},
        {"camera inside", 0.3f, true, false, {240}, false},
        {"both planes crossed", 0.3f, true, true, {}, true},
    };
    for (const Case& c : cases)
    {
        lamp.screenRect.height = c.height;
        lamp.intersectsNear = c.nearCrossed;
        lamp.intersectsFar = c.farCrossed;
        m_Loop->ReleaseTemporaryTextures();
        Run();
        std::vector<int64_t> draws = MeshDraws();
        // The first draws are the object's base and final passes.
        ASSERT_GE(draws.size(), 2u) << c.what;
        std::vector<int64_t> light;
        for (int64_t count : draws)
            if (count != 3)
                light.push_back(count);
        EXPECT_EQ(light, c.lightDraws) << c.what;
        EXPECT_EQ(Device().GetCalls().Count("ImmediateBegin") > 0, c.quad) << c.what;
        // The property is global and outlives a run, so checking for 0 in the mesh cases matters
        // as much as the 1 for the quad: the shader needs the value that fits the current shape.
        EXPECT_EQ(Glintmark::GetGlobalProperties().GetFloat(FastPropertyName("_LightAsQuad")), c.quad ? 1.0f : 0.0f)
            << c.what;
        bool marked = false;
        for (const StencilUse& use : StencilUses())
            marked |= use.state.stencilZFailOpFront == 5;
        // Marking shows itself by its depth-fail operation. It is expected only when the camera's
        // near and far planes both miss the volume.
        EXPECT_EQ(marked, !c.nearCrossed && !c.farCrossed) << c.what;
        // Inside the volume the far side is drawn: front faces culled, depth compare Greater.
        bool frontCulled = false, greater = false;
        for (const GfxCall& call : Device().GetCalls().Calls("SetRasterState"))
            frontCulled |= reinterpret_cast<const DeviceRasterState*>(call.Pointer(0))->sourceState.cullMode == 1;
        for (const GfxCall& call : Device().GetCalls().Calls("SetDepthState"))
            greater |= reinterpret_cast<const DeviceDepthState*>(call.Pointer(0))->sourceState.depthFunc == 5;
        EXPECT_EQ(frontCulled, c.nearCrossed && !c.farCrossed) << c.what;
        EXPECT_EQ(greater, c.nearCrossed && !c.farCrossed) << c.what;
    }
}

TEST_F(PrePassLoop, WithoutTheCombiningShaderThereIsNoDepthNormalsTextureAndNoError)
{
    See("Deferred", 6.0f, m_PrePass);
    // Mode 2 asks for depth and normals, which needs a shader that this fixture has not
    // registered. The loop must then leave the texture out and go on.
    m_Camera->SetDepthTextureMode(2);
    LogRecorder log;
    const Output out = Run();
    EXPECT_EQ(out.depthNormals, nullptr);
    int errors = 0;
    // Messages saying that something could not be loaded are left out of the count; any other
    // error fails the test.
    for (const LoggedMessage& message : log.GetMessages())
        errors += (message.mode & kLogModeError) != 0 && message.text.find("could not be loaded") == std::string::npos;
    EXPECT_EQ(errors, 0) << log.Texts();
}

// The main directional light's shadows: collected into a screen texture (one full-screen quad),
// blurred when soft (a second), handed back for the forward loop; quality shadows 1 makes the
// soft light's shadows hard (no blur) and 0 switches them off.
TEST_F(PrePassLoop, TheMainLightsShadowsAreCollectedBlurredWhenSoftAndFollowTheQualitySetting)
{
    Ormel::Material* caster = Material(
        "Shader \"Test/PrePassCaster\" { SubShader {"
        " Pass { Tags { \"LightMode\" = \"PREPASSBASE\" } Color (0.25, 0, 0, 1) }"
        " Pass { Tags { \"LightMode\" = \"PREPASSFINAL\" } Color (0.5, 0, 0, 1) }"
        " Pass { Tags { \"LightMode\" = \"SHADOWCASTER\" } Color (0.375, 0, 0, 1) } } }");
    // Shadow collecting and blurring each look up their shader by name. Empty passes are enough
    // here, as the test counts quads and never looks at pixels.
    m_Mapper->AddShader(Material("Shader \"Hidden/Internal-PrePassCollectShadows\" { SubShader { Pass { } } }")
                            ->GetShader(),
                        "Hidden/Internal-PrePassCollectShadows");
    m_Mapper->AddShader(Material("Shader \"Hidden/Shadow-ScreenBlur\" { SubShader { Pass { } } }")->GetShader(),
                        "Hidden/Shadow-ScreenBlur");
    Light* sun = MakeLight("Sun", Light::kDirectional, Vector3f(0, 10, 5), Vector3f(0, -1, 0.2f));
    ShadowSettings soft = sun->GetShadows();
    soft.m_Type = 2;
    sun->SetShadows(soft);
    // These boxes do not go through See, as the test culls the scene for real: shadow data and the
    // main light come from Cull and not from hand-made nodes.
    MeshRenderer* ground = MakeBox("Ground", Vector3f(0, -1, 6));
    ground->SetMaterialAt(caster->GetInstanceID(), 0);
    MeshRenderer* box = MakeBox("Box", Vector3f(0, 0, 6));
    box->SetMaterialAt(caster->GetInstanceID(), 0);
    box->SetCastShadows(true);
    Level().shadowDistance = 40.0f;
    Level().shadowResolution = 1;
    gGraphicsCaps.softShadowsUnsupported = false;
    // The blur takes a texture of the current camera's size.
    Manager().SetCurrentViewPort(RectInt(0, 0, 64, 48));
    Manager().SetCurrentCamera(m_Camera);
    struct Case
    {
        int quality;
        int quads;
        bool shadow;
    };
    // Each count includes one quad for the directional light itself. Quality 2 adds collecting and
    // blurring for 3, quality 1 adds collecting alone for 2, and quality 0 leaves just the light's
    // quad.
    const Case cases[] = {{2, 3, true}, {1, 2, true}, {0, 1, false}};
    for (const Case& c : cases)
    {
        Level().shadows = c.quality;
        // Culling is repeated for each case because it is what produces the shadow data under the
        // new quality level. The results are local, so the loop's two pointers are set back at the
        // end of each round, before they die.
        CullResults results;
        m_Camera->Cull(results);
        ASSERT_TRUE(results.activeLights.hasMainLight) << c.quality;
        m_Loop->ReleaseTemporaryTextures();
        m_Loop->cullResults = &results;
        m_Loop->shadowCullData = results.shadowCullData;
        BuildRenderObjects(*m_Loop, results);
        Device().GetCalls().Clear();
        Output out;
        DoPrePassRenderLoop(*m_Loop, m_Loop->opaqueObjects, out.leftover, out.depth, out.depthNormals,
                            out.mainShadow, results.activeLights, false, out.separate);
        EXPECT_EQ(Device().GetCalls().Count("ImmediateBegin"), c.quads) << "quality " << c.quality;
        EXPECT_EQ(out.mainShadow != nullptr, c.shadow) << "quality " << c.quality;
        if (out.mainShadow != nullptr)
        {
            EXPECT_EQ(m_Loop->temporaryTextures[m_Loop->temporaryTextureCount - 2], out.mainShadow)
                << "the screen texture waits for the camera's release with the others";
        }
        m_Loop->cullResults = &m_Results;
        m_Loop->shadowCullData = nullptr;
    }
}
