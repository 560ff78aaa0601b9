// The forward and vertex-lit render loops, driven directly with render objects built from
// cull results, on the recording device. Every pass of the test shaders has a colour of its
// own, so the colours the device is given name the passes that were set up, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightingShaderParams.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

// The red of each light mode's pass in the test shaders.
struct PassColour
{
    const char* lightMode;
    float red;
};
// The reds are multiples of 0.125, so std::to_string writes them into the shader text without
// loss, and neighbours lie far further apart than the 1e-4 tolerance PassesSetUp matches with. A
// new entry needs a red that differs from the others, or two light modes could not be told apart
// in the call log.
const PassColour kPassColours[] = {{"ALWAYS", 0.125f},     {"VERTEX", 0.25f},      {"VERTEXLM", 0.375f},
                                   {"VERTEXLMRGBM", 0.5f}, {"FORWARDBASE", 0.625f}, {"FORWARDADD", 0.75f}};

// A shader of one sub-shader with a pass per light mode named, each in its colour; "+" after a
// name gives the pass the shadow-support tag.
std::string ShaderText(const Strings& lightModes)
{
    // The passes follow the order of the names given. For example {"FORWARDBASE", "FORWARDADD+"}
    // gives a pass of red 0.625 and then one of red 0.75 that also carries the ShadowSupport tag.
    // A name that is not in kPassColours adds no pass at all, without any error.
    std::string text = "Shader \"Test/Loop\" { SubShader {";
    // Taken by value because the "+" is popped off the copy; the caller's list stays as it was.
    for (std::string mode : lightModes)
    {
        std::string tags;
        if (!mode.empty() && mode.back() == '+')
        {
            mode.pop_back();
            tags = " \"ShadowSupport\" = \"True\"";
        }
        for (const PassColour& colour : kPassColours)
            if (mode == colour.lightMode)
                text += " Pass { Tags { \"LightMode\" = \"" + mode + "\"" + tags + " } Color (" +
                        std::to_string(colour.red) + ", 0, 0, 1) }";
    }
    return text + " } }";
}

// Fixture that plays the part of culling. A test fills m_Lights through AddLight and m_Results
// through See, calls Build to turn the nodes into render objects, runs Forward or VertexLit, and
// then reads the device's call log through PassesSetUp, Sequence and Count. The order matters: See
// takes the indices AddLight returned, and the loops draw what the last Build produced.
class RenderLoopPaths : public LightingScene
{
protected:
    void SetUp() override
    {
        LightingScene::SetUp();
        // Kept so that TearDown can undo what the lightmap tests write into the global
        // capabilities, which would otherwise carry over into later tests.
        m_Caps = gGraphicsCaps;
        m_Quality = CreateGameManagerFromCode(kClassQualitySettings);
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
        // A baseline with room for four pixel lights and with shadows off; the shadow test
        // switches them on for itself.
        Level().pixelLightCount = 4;
        Level().shadows = 0;
        SubMesh triangle;
        triangle.firstByte = 0;
        triangle.indexCount = 3;
        triangle.topology = kPrimitiveTriangles;
        triangle.firstVertex = 0;
        triangle.vertexCount = 3;
        m_DrawnMesh = MakeMesh({triangle});
        Track(m_DrawnMesh);
        m_Loop.cullResults = &m_Results;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The manager slot is emptied before the quality
        // settings are deleted, so the context does not hold a pointer to a dead object in
        // between, and the base scene goes last because it was set up first.
        m_Loop.cullResults = nullptr;
        SetManagerInContext(kQualitySettingsSlot, nullptr);
        DeleteObject(m_Quality);
        gGraphicsCaps = m_Caps;
        LightingScene::TearDown();
    }

    QualitySetting& Level()
    {
        // Returns a reference into the settings object, so an assignment through it changes the
        // current quality level itself. It needs m_Quality and therefore works only between SetUp
        // and TearDown.
        QualitySettings& settings = static_cast<QualitySettings&>(*m_Quality);
        return settings.GetLevels()[(size_t)settings.GetCurrentIndex()];
    }

    Ormel::Material* MaterialOf(const Strings& lightModes)
    {
        // Each call compiles a shader of its own, so two materials made from the same light modes
        // still differ in shader and material. The tests with a later queue use this to change one
        // material without touching the other.
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(ShaderText(lightModes).c_str(), 0);
        Track(material->GetShader());
        Track(material);
        return material;
    }

    // A box drawing a triangle with the material, seen with the given active lights.
    MeshRenderer* See(const char* name, const Vector3f& position, Ormel::Material* material,
                      const std::vector<uint32_t>& lights = {})
    {
        MeshRenderer* renderer = MakeBox(name, position);
        renderer->GetGameObject()->QueryComponent<MeshFilter>()->SetSharedMesh(m_DrawnMesh->GetInstanceID());
        renderer->SetMaterialAt(material->GetInstanceID(), 0);
        // The node's place in the list is its object number: the light offsets go by it, and the
        // tests look results up by it, the first See being object 0.
        VisibleNode& node = m_Results.nodes.emplace_back();
        node.renderer = renderer;
        node.transformInfo = renderer->GetUpdatedTransformInfo();
        node.renderLoopData = 0;
        // The offsets hold one entry more than there are nodes, and object i owns the indices from
        // offsets[i] up to offsets[i + 1]. Seeing one object with light 0 and then one with no
        // lights gives indices {0} and offsets {0, 1, 1}, so the second range is empty. The
        // leading 0 is right only while the index list is empty too, so a test that starts over
        // has to clear both.
        if (m_Results.perObjectLightOffsets.empty())
            m_Results.perObjectLightOffsets.push_back(0);
        for (uint32_t light : lights)
            m_Results.perObjectLightIndices.push_back(light);
        m_Results.perObjectLightOffsets.push_back((uint32_t)m_Results.perObjectLightIndices.size());
        return renderer;
    }

    // A light in the active lights as culling records one on screen; directional lights come
    // first. Its index.
    uint32_t AddLight(const char* name, int type, const Vector3f& position, int renderMode = Light::kRenderAuto,
                      int shadowType = 0)
    {
        Light* light = MakeLight(name, type, position, type == Light::kDirectional ? Vector3f(0, -1, 0) : Vector3f(0, 0, 1));
        light->SetRenderMode(renderMode);
        // A local copy is changed and then handed back with SetShadows; altering the copy alone
        // would leave the light as it was.
        ShadowSettings shadows = light->GetShadows();
        shadows.m_Type = shadowType;
        light->SetShadows(shadows);
        ActiveLight& active = AppendActiveLight(m_Lights, light, position);
        // The rectangle is a fraction of the target. Directional lights cover it whole, while the
        // others get a part that is off centre and not square, so that a swapped axis or a flipped
        // row shows up in the scissor the device is given.
        active.screenRect = type == Light::kDirectional ? Rectf(0, 0, 1, 1) : Rectf(0.25f, 0.5f, 0.5f, 0.25f);
        return (uint32_t)m_Lights.lights.size() - 1;
    }

    // Hands out the loop's own list rather than a copy, so a test can alter the objects, such as
    // their static batch, before Forward or VertexLit draws them. Neither of those rebuilds the
    // list, so the changes last until the next Build.
    dynamic_array<RenderObjectData>& Build()
    {
        BuildRenderObjects(m_Loop, m_Results);
        return m_Loop.opaqueObjects;
    }
    void Forward(bool disableDynamicBatching = false)
    {
        // The log starts empty for the run, so calls made while setting up, or by an earlier case
        // of the same test, are not counted. Device state set beforehand still applies.
        Device().GetCalls().Clear();
        DoForwardShaderRenderLoop(m_Loop, m_Loop.opaqueObjects, true, disableDynamicBatching, nullptr, m_Lights, false,
                                  false);
    }
    void VertexLit()
    {
        Device().GetCalls().Clear();
        DoVertexLitRenderLoop(m_Loop, m_Loop.opaqueObjects, true, m_Lights, false, false);
    }

    // The light mode of each pass set up, by its colour, in order.
    Strings PassesSetUp()
    {
        Strings modes;
        for (const GfxCall& call : Device().GetCalls().Calls("SetColor"))
        {
            const float red = call.Floats(0)[0];
            // A red that matches no table entry stays in the result as "colour" and its value, so
            // an unexpected SetColor fails the comparison visibly instead of being dropped.
            std::string name = "colour " + std::to_string(red);
            for (const PassColour& colour : kPassColours)
                if (std::fabs(colour.red - red) < 1e-4f)
                    name = colour.lightMode;
            modes.push_back(name);
        }
        return modes;
    }
    // The calls of interest, in order, with a pass named by its light mode.
    Strings Sequence(const Strings& names)
    {
        Strings sequence;
        const GfxCallLog& calls = Device().GetCalls();
        // PassesSetUp gives one name for each SetColor call in log order, so stepping this counter
        // at every SetColor keeps the two walks aligned. SetColor therefore need not be among the
        // names asked for.
        size_t pass = 0;
        const Strings passes = PassesSetUp();
        for (size_t i = 0; i < calls.Size(); ++i)
        {
            const GfxCall call(calls, i);
            const std::string name = call.Name();
            if (name == "SetColor")
                sequence.push_back(passes[pass++]);
            else if (std::find(names.begin(), names.end(), name) != names.end())
                sequence.push_back(name);
        }
        return sequence;
    }
    int Count(const char* name) { return Device().GetCalls().Count(name); }

    const Vector4f& BuiltinVector(int index) { return Device().GetBuiltinParamValues().GetVectorParam(index); }

    GraphicsCaps m_Caps;
    Object* m_Quality = nullptr;
    Mesh* m_DrawnMesh = nullptr;
    CullResults m_Results;
    ActiveLights m_Lights{kMemTempAlloc};
    RenderLoop m_Loop{nullptr};
};

int LightModeOf(const RenderPassEntry& entry)
{
    // The light mode takes eight bits of the flags, starting at the shift. The mask drops whatever
    // lies above them, which would otherwise make the comparison with a light mode fail.
    return (int)((entry.flags >> kPassEntryLightModeShift) & 0xFF);
}

// ---------------------------------------------------------------- forward passes

TEST_F(RenderLoopPaths, OnlyObjectsWithPixelLightsGetAdditiveEntries)
{
    // Both objects share a shader with two forward passes, so the difference in their entries
    // comes from the light list alone: the second object has no pixel light, hence no additive
    // entry.
    Ormel::Material* lit = MaterialOf({"FORWARDBASE", "FORWARDADD"});
    const uint32_t lamp = AddLight("Lamp", Light::kPoint, Vector3f(0, 0, -4), Light::kRenderImportant);
    See("Lit", Vector3f(0, 0, -5), lit, {lamp});
    See("Unlit", Vector3f(0, 0, -6), lit);

    ForwardLoopState state(m_Loop, Build());
    PrepareForwardObjects(state, true, m_Lights, false);
    std::vector<std::vector<int>> modes(2);
    std::vector<uint32_t> multi(2, 0);
    for (const RenderPassEntry& entry : state.entries)
    {
        // Entries are sorted out by object, so the check does not depend on how the entries of
        // different objects are interleaved. The multi-pass bit is gathered with OR, so one marked
        // entry is enough to show.
        modes[(size_t)entry.roIndex].push_back(LightModeOf(entry));
        multi[(size_t)entry.roIndex] |= entry.flags & kForwardMultiPassBit;
    }
    EXPECT_EQ(modes[0], (std::vector<int>{Glintmark::kLightModeForwardBase, Glintmark::kLightModeForwardAdd}));
    EXPECT_EQ(modes[1], (std::vector<int>{Glintmark::kLightModeForwardBase}));
    EXPECT_NE(multi[0], 0u);
    EXPECT_EQ(multi[1], 0u) << "one eligible pass is not a multi-pass object";
}

TEST_F(RenderLoopPaths, AdditivePassesDrawOneByOneInsideEachLightsScissorAndPutItBack)
{
    Ormel::Material* lit = MaterialOf({"FORWARDBASE", "FORWARDADD"});
    // A later queue: its base pass draws after the first queue's additive passes.
    Ormel::Material* later = MaterialOf({"FORWARDBASE", "FORWARDADD"});
    // 2450 sorts after the default queue, yet the object still belongs to the opaque list that
    // Forward draws.
    later->SetCustomRenderQueue(2450);
    const uint32_t a = AddLight("A", Light::kPoint, Vector3f(0, 0, -4), Light::kRenderImportant);
    const uint32_t b = AddLight("B", Light::kPoint, Vector3f(1, 0, -4), Light::kRenderImportant);
    See("First", Vector3f(0, 0, -5), lit, {a, b});
    See("Second", Vector3f(0, 1, -5), lit, {a, b});
    See("Third", Vector3f(0, -1, -5), later, {a});
    Build();
    m_Loop.renderRect[2] = 1024.0f;
    m_Loop.renderRect[3] = 768.0f;
    // Set before Forward, which clears the log, so this call is not among the seven counted below.
    // It is the state the loop has to save and put back.
    Device().SetScissorRect(10, 20, 30, 40);

    Forward();
    // Each additive draw sits inside its light's scissor, which stays set across the additive
    // draws in a row; the saved one is put back before anything else draws, and at the end.
    Strings expected = {"FORWARDBASE", "VBO::DrawVBO", "VBO::DrawVBO"};
    // Two objects lit by two lights make four additive draws, and each has its pass set up afresh.
    for (int draw = 0; draw < 4; ++draw)
        expected.insert(expected.end(), {"SetScissorRect", "FORWARDADD", "VBO::DrawVBO"});
    expected.insert(expected.end(), {"SetScissorRect", "FORWARDBASE", "VBO::DrawVBO", "SetScissorRect", "FORWARDADD",
                                     "VBO::DrawVBO", "SetScissorRect"});
    EXPECT_EQ(Sequence({"SetScissorRect", "VBO::DrawVBO", "DynamicBatchMesh", "DisableScissor"}), expected);
    const std::vector<GfxCall> scissors = Device().GetCalls().Calls("SetScissorRect");
    // Calls 0 to 3 are for the first queue's additive draws, call 4 restores the saved rectangle
    // before the later base pass, call 5 is for the third object's light, and call 6 is the final
    // restore. The light's rectangle is 0.25 * 1024 = 256 across and 512 wide; its lower edge is
    // 0.5 * 768 = 384 from the bottom and it is 192 high, so counted from the top it begins at 768
    // - 384 - 192 = 192.
    ASSERT_EQ(scissors.size(), 7u);
    for (size_t i = 0; i < scissors.size(); ++i)
        EXPECT_EQ((std::vector<int64_t>{scissors[i].Int(0), scissors[i].Int(1), scissors[i].Int(2), scissors[i].Int(3)}),
                  i == 4 || i == 6 ? (std::vector<int64_t>{10, 20, 30, 40}) : (std::vector<int64_t>{256, 192, 512, 192}))
            << "scissor " << i << ": the light's rectangle in the 1024 x 768 target (rows from the top on this "
            << "device), or the saved one";
}

TEST_F(RenderLoopPaths, EachAdditivePassBindsItsOwnLightsTexture)
{
    // The near object draws first: its point light's attenuation texture is resolved first,
    // the far one's spot cookie after it, and the last draw's must be the one left bound.
    Ormel::Material* lit = MaterialOf({"FORWARDBASE", "FORWARDADD"});
    const uint32_t point = AddLight("Point", Light::kPoint, Vector3f(0, 0, -4), Light::kRenderImportant);
    const uint32_t spot = AddLight("Spot", Light::kSpot, Vector3f(0, 0, -7), Light::kRenderImportant);
    See("Near", Vector3f(0, 0, -5), lit, {point});
    See("Far", Vector3f(0, 0, -8), lit, {spot});
    Build();
    const Texture* attenuation = m_Lights.lights[point].light->ResolveLightTexture();
    const Texture* cookie = m_Lights.lights[spot].light->ResolveLightTexture();
    ASSERT_NE(attenuation, nullptr);
    ASSERT_NE(cookie, nullptr);
    // Were the two textures the same, the check at the end would pass whichever light's texture
    // was left bound.
    ASSERT_NE(attenuation->GetTextureID(), cookie->GetTextureID());

    Forward();
    // Two objects with a base and an additive pass each. Both kinds of draw call are added up
    // because the count should not depend on which objects were batched.
    EXPECT_EQ(Count("VBO::DrawVBO") + Count("DynamicBatchMesh"), 4);
    TexEnv* bound = Glintmark::GetGlobalProperties().GetTexEnv(FastPropertyName("_LightTexture0"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->texture, cookie->GetTextureID()) << "the far object's light texture, not the first resolved";
}

// A camera renderable that binds a texture of its own as the light texture, as a renderable's
// own drawing may bind any global texture.
struct LightTextureBinder : Renderable
{
    Texture* texture = nullptr;
    int calls = 0;
    void RenderRenderable(const CullResults&) override
    {
        // Goes through the global property and not through the render loop, so whatever the loop
        // remembers about its last bind is out of date afterwards.
        SetGlobalShaderTexture("_LightTexture0", texture);
        ++calls;
    }
};

TEST_F(RenderLoopPaths, AnAdditivePassAfterOtherDrawingBindsItsSharedLightTextureAgain)
{
    // All three objects are lit by one point light, whose texture their additive passes share:
    // the first binds it, and a bind of the same texture right after is left out. Before the
    // later queue's passes a renderable of that queue binds another texture, so the later
    // object's additive pass must bind the light's once more.
    Ormel::Material* lit = MaterialOf({"FORWARDBASE", "FORWARDADD"});
    Ormel::Material* later = MaterialOf({"FORWARDBASE", "FORWARDADD"});
    later->SetCustomRenderQueue(2450);
    const uint32_t point = AddLight("Point", Light::kPoint, Vector3f(0, 0, -4), Light::kRenderImportant);
    // No object lists this light; it is there to supply a second texture that differs from the
    // shared one.
    const uint32_t spot = AddLight("Spot", Light::kSpot, Vector3f(0, 0, -7), Light::kRenderImportant);
    See("First", Vector3f(0, 0, -5), lit, {point});
    See("Second", Vector3f(0, 1, -5), lit, {point});
    See("Later", Vector3f(0, -1, -5), later, {point});
    Build();
    Texture* shared = m_Lights.lights[point].light->ResolveLightTexture();
    Texture* other = m_Lights.lights[spot].light->ResolveLightTexture();
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(shared->GetTextureID(), other->GetTextureID());
    LightTextureBinder binder;
    binder.texture = other;
    Manager().AddCameraRenderable(&binder, 2450);

    Forward();
    // The binder lives on this test's stack, so it is taken off the manager before any assertion
    // that could leave the test early.
    Manager().RemoveCameraRenderable(&binder);
    EXPECT_EQ(binder.calls, 1);
    EXPECT_EQ(Count("VBO::DrawVBO") + Count("DynamicBatchMesh"), 6);
    TexEnv* bound = Glintmark::GetGlobalProperties().GetTexEnv(FastPropertyName("_LightTexture0"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->texture, shared->GetTextureID()) << "the renderable's texture was left for the light's pass";
}

TEST_F(RenderLoopPaths, AnAlwaysPassSwitchesTheDeviceLightsOffAndZeroesTheHarmonics)
{
    // Ambient light and a sun would give harmonics other than zero if they were worked out for
    // this object, so the zeros checked below cannot come from an unlit scene.
    Settings().SetAmbientLight(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    const uint32_t sun = AddLight("Sun", Light::kDirectional, Vector3f(0, 10, 0));
    m_Lights.hasMainLight = true;
    See("Unlit", Vector3f(0, 0, -5), MaterialOf({"ALWAYS"}), {sun});
    Build();
    const LightingShaderParams& params = GetLightingShaderParams();
    // Filled with values other than zero first, so that zeros afterwards show the loop wrote them.
    for (int index : params.sh)
        Device().GetBuiltinParamValues().SetVectorParam(index, Vector4f(1, 2, 3, 4));

    Forward();
    EXPECT_EQ(Sequence({"DisableLights"}), (Strings{"DisableLights", "ALWAYS"}));
    EXPECT_EQ(Device().GetCalls().Calls("DisableLights")[0].Int(0), 0);
    // Zero coefficients: every term of the seven vectors is 0 (the last one's w is no term).
    for (int i = 0; i < 7; ++i)
    {
        const Vector4f& v = BuiltinVector(params.sh[i]);
        EXPECT_EQ((std::vector<float>{v.x, v.y, v.z, i < 6 ? v.w : 0.0f}), (std::vector<float>{0, 0, 0, 0}))
            << "harmonics vector " << i;
    }
}

TEST_F(RenderLoopPaths, ObjectsWithoutAFittingSubShaderDrawNothing)
{
    struct Case
    {
        Strings shader;
        bool forwardLoop;
        Strings drawn;
    } cases[] = {
        {{"VERTEXLM"}, true, {}},
        {{"VERTEXLM"}, false, {}},
        {{"FORWARDBASE"}, false, {}},
        {{"FORWARDBASE"}, true, {"FORWARDBASE"}},
        {{"VERTEX", "VERTEXLM"}, true, {"VERTEX"}},
        {{"VERTEX", "VERTEXLM"}, false, {"VERTEX"}},
    };
    for (const Case& c : cases)
    {
        // Nodes and offsets start over together. The index list needs no clearing here because
        // these objects are seen without lights, so it stays empty.
        m_Results.nodes.clear();
        m_Results.perObjectLightOffsets.clear();
        See("Object", Vector3f(0, 0, -5), MaterialOf(c.shader));
        Build();
        c.forwardLoop ? Forward() : VertexLit();
        EXPECT_EQ(PassesSetUp(), c.drawn) << c.shader[0] << (c.forwardLoop ? " forward" : " vertex-lit");
        EXPECT_EQ(Count("VBO::DrawVBO") + Count("DynamicBatchMesh"), (int)c.drawn.size());
    }
}

TEST_F(RenderLoopPaths, OnlyTheOpaqueHalfAsksForShadowMaps)
{
    Level().shadows = 1;
    Level().shadowDistance = 50.0f;
    ShadowCullData shadowData;
    // A sphere this large leaves every light and object of the test inside it, so it is the shadow
    // distance of 50 that drops the far light.
    shadowData.useCullingSphere = true;
    shadowData.cullingSphere = Sphere(Vector3f(0, 0, 0), 1000.0f);
    shadowData.cullingSphereRadiusSq = 1000.0f * 1000.0f;
    m_Loop.shadowCullData = &shadowData;

    const uint32_t sun = AddLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Light::kRenderAuto, 1);
    m_Lights.hasMainLight = true;
    const uint32_t near = AddLight("Near", Light::kPoint, Vector3f(0, 0, -4), Light::kRenderImportant, 1);
    // 200 in front of the camera with range 10: nothing it lights is within 50.
    const uint32_t far = AddLight("Far", Light::kPoint, Vector3f(0, 0, -200), Light::kRenderImportant, 1);
    See("Receiver", Vector3f(0, 0, -5), MaterialOf({"FORWARDBASE", "FORWARDADD+"}), {sun, near, far});
    Build();

    // The same objects go through both halves, so the flag alone accounts for the difference in
    // shadow work.
    for (bool opaque : {true, false})
    {
        ForwardLoopState state(m_Loop, m_Loop.opaqueObjects);
        PrepareForwardObjects(state, opaque, m_Lights, false);
        std::vector<const ActiveLight*> shadowed;
        for (const ShadowedLight& light : state.shadowedLights)
            shadowed.push_back(light.light);
        if (opaque)
        {
            EXPECT_EQ(state.mainShadowLight, &m_Lights.lights[sun]);
            EXPECT_EQ(shadowed, std::vector<const ActiveLight*>{&m_Lights.lights[near]});
            ASSERT_EQ(state.shadowReceivers.size(), 1u);
            // With a single receiver, the bounds gathered for the main light and for the near
            // light must equal that object's own box, which is centre minus extent at one corner
            // and centre plus extent at the other.
            const AABB& bounds = m_Results.nodes[0].transformInfo.worldAABB;
            EXPECT_EQ(Xyz(state.mainReceiverBounds.minimum), Xyz(bounds.m_Center - bounds.m_Extent));
            EXPECT_EQ(Xyz(state.shadowedLights[0].receiverBounds.maximum), Xyz(bounds.m_Center + bounds.m_Extent));
        }
        else
        {
            EXPECT_EQ(state.mainShadowLight, nullptr) << "the transparent half";
            EXPECT_TRUE(shadowed.empty());
            EXPECT_TRUE(state.shadowReceivers.empty());
        }
    }
    // shadowData is local to this test, while m_Loop lives on until after TearDown.
    m_Loop.shadowCullData = nullptr;
}

// ---------------------------------------------------------------- lightmaps

TEST_F(RenderLoopPaths, LightmappedVertexLitFallbackDrawsTheLightmapPassesOfTheDevice)
{
    struct Case
    {
        const char* device;
        bool rgbmPasses;
        int textureUnits;
        const char* drawn;
    } cases[] = {
        {"OpenGL ES 3", true, 8, "VERTEXLMRGBM"},
        {"OpenGL ES 2 and Metal", false, 8, "VERTEXLM"},
        {"two texture units", true, 2, "VERTEXLM"},
    };
    MeshRenderer* renderer = See("Baked", Vector3f(0, 0, -5), MaterialOf({"VERTEX", "VERTEXLM", "VERTEXLMRGBM"}));
    renderer->SetLightmapIndex(0);
    Build();
    for (const Case& c : cases)
    {
        // The objects were built once, before the loop over the cases, so the pass has to be
        // chosen from the capabilities as they stand when Forward runs. The last case shows that
        // two texture units rule out the RGBM pass even where the device has such passes.
        gGraphicsCaps.hasRGBMLightmapPasses = c.rgbmPasses;
        gGraphicsCaps.maxTexUnits = c.textureUnits;
        Forward();
        EXPECT_EQ(PassesSetUp(), Strings{c.drawn}) << c.device;
    }
}

TEST_F(RenderLoopPaths, TheVertexLitLoopTakesALightmapWithoutTextureForNone)
{
    Texture2D* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    Track(texture);
    LightmapData missing, present;
    present.m_Lightmap = texture;
    Lightmaps().SetLightmaps({missing, present});
    gGraphicsCaps.hasRGBMLightmapPasses = false;
    MeshRenderer* renderer = See("Baked", Vector3f(0, 0, -5), MaterialOf({"VERTEX", "VERTEXLM"}));
    Build();
    struct Case
    {
        int lightmapIndex;
        // Index 0 is an entry without a texture, index 1 has one, and index 2 lies past the end of
        // the two-entry list. The first and last must both be drawn as if the object had no
        // lightmap.
        const char* drawn;
    } cases[] = {{0, "VERTEX"}, {1, "VERTEXLM"}, {2, "VERTEX"}};
    for (const Case& c : cases)
    {
        // Changed after Build and without building again, so the loop must look at the renderer's
        // index while it draws.
        renderer->SetLightmapIndex(c.lightmapIndex);
        VertexLit();
        EXPECT_EQ(PassesSetUp(), Strings{c.drawn}) << "lightmap " << c.lightmapIndex;
    }
}

// ---------------------------------------------------------------- batching

TEST_F(RenderLoopPaths, MultiPassObjectsOutsideStaticBatchesNeverShareADraw)
{
    struct Case
    {
        bool forwardLoop;
        int32_t staticBatch;
        Strings passes;
        int batchedDraws;
    } cases[] = {
        // Vertex-lit: each pass of each object applied again, though the two objects' first
        // passes have equal state.
        {false, 0, {"ALWAYS", "ALWAYS", "VERTEX", "VERTEX"}, 0},
        {false, 7, {"ALWAYS", "VERTEX"}, 4},
        // Forward: the state is kept but the batch is flushed between the objects.
        {true, 0, {"ALWAYS", "FORWARDBASE"}, 0},
        {true, 7, {"ALWAYS", "FORWARDBASE"}, 4},
    };
    // The shader has three passes but either loop takes two of them, vertex-lit ALWAYS and VERTEX,
    // forward ALWAYS and FORWARDBASE. Two objects with two passes make four draws in every case,
    // so the batched and the plain draws below add up to 4.
    Ormel::Material* material = MaterialOf({"ALWAYS", "VERTEX", "FORWARDBASE"});
    See("A", Vector3f(0, 0, -5), material);
    See("B", Vector3f(1, 0, -5), material);
    for (const Case& c : cases)
    {
        // Build makes the list anew for the case, and the batch index is then written into the
        // very objects the loop draws. Index 0 stands for no static batch; 7 merely puts both
        // objects in the same one.
        for (RenderObjectData& object : Build())
            object.staticBatchIndex = c.staticBatch;
        c.forwardLoop ? Forward() : VertexLit();
        const std::string name = std::string(c.forwardLoop ? "forward" : "vertex-lit") + ", static batch " +
                                 std::to_string(c.staticBatch);
        EXPECT_EQ(PassesSetUp(), c.passes) << name;
        EXPECT_EQ(Count("DynamicBatchMesh"), c.batchedDraws) << name;
        EXPECT_EQ(Count("VBO::DrawVBO"), 4 - c.batchedDraws) << name;
    }
}

TEST_F(RenderLoopPaths, ObjectsOfEqualStateSetUpTheirBasePassOnceButEachAdditivePass)
{
    struct Case
    {
        Strings shader;
        bool pointLight;
        int basePasses;
        int additivePasses;
        int batchedDraws;
    } cases[] = {
        {{"FORWARDBASE"}, false, 1, 0, 100},
        // The base passes keep their state but no longer share draws: each object has two passes.
        {{"FORWARDBASE", "FORWARDADD"}, true, 1, 100, 0},
    };
    for (const Case& c : cases)
    {
        // The four lists refer to one another and must be emptied together. If the first case's
        // 100 light indices were kept, the offsets would restart at 0 and the second case's first
        // object would own indices 0 to 101, that is 102 lights instead of two.
        m_Results.nodes.clear();
        m_Results.perObjectLightOffsets.clear();
        m_Results.perObjectLightIndices.clear();
        m_Lights.Clear();
        const uint32_t sun = AddLight("Sun", Light::kDirectional, Vector3f(0, 10, 0));
        m_Lights.hasMainLight = true;
        // Added in both cases so that the lights are alike, but an object is lit by it only when
        // its list names it, as in the second case.
        const uint32_t lamp = AddLight("Lamp", Light::kPoint, Vector3f(0, 0, -10), Light::kRenderImportant);
        Ormel::Material* material = MaterialOf(c.shader);
        for (int i = 0; i < 100; ++i)
            See("Box", Vector3f((float)(i % 10), (float)(i / 10), -10), material,
                c.pointLight ? std::vector<uint32_t>{sun, lamp} : std::vector<uint32_t>{sun});
        Build();
        Forward();
        const Strings passes = PassesSetUp();
        EXPECT_EQ(std::count(passes.begin(), passes.end(), "FORWARDBASE"), c.basePasses) << c.shader.size();
        EXPECT_EQ(std::count(passes.begin(), passes.end(), "FORWARDADD"), c.additivePasses) << c.shader.size();
        EXPECT_EQ(Count("DynamicBatchMesh"), c.batchedDraws) << c.shader.size();
        // The first case makes 100 draws, all of them batched. The second makes 200, a base and an
        // additive draw for each box, with none batched.
        EXPECT_EQ(Count("VBO::DrawVBO") + Count("DynamicBatchMesh"), 100 + c.additivePasses) << c.shader.size();
    }
}
} // namespace
