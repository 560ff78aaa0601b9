// Per-object lights: the forward path's main, pixel and vertex lights and the harmonics, the
// fades at the edges of the pixel and vertex budgets, lightmapped objects, the vertex-lit
// path's eight lights and the device's fixed-function limit, and the shader values and
// keyword an object's record sets before its base pass.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

// Tests fill m_Lights with Add, call Forward to build the record of one object at the origin, then
// read that record directly or pass it to SetForwardBaseLightParams and look at what reached the
// device through Vector and VertexLightsOn. Lights are compared by name, so the names within a
// test have to differ.
class PerObjectLights : public LightingScene
{
protected:
    void SetUp() override
    {
        LightingScene::SetUp();
        MeshRenderer* box = MakeBox("Object", Vector3f(0, 0, 0));
        m_Node.renderer = box;
        m_Node.transformInfo = box->GetUpdatedTransformInfo();
        m_Node.renderLoopData = 0;
        m_Node.lodFade = 0.0f;
        m_Lights.Clear();
        // Some tests change gGraphicsCaps.maxLights, which is global. The copy taken here is put
        // back in TearDown, or the limit would leak into whatever test runs next.
        m_Caps = gGraphicsCaps;
    }
    void TearDown() override
    {
        gGraphicsCaps = m_Caps;
        LightingScene::TearDown();
    }

    // A light of the type in the active lights as culling records one on screen; directional
    // lights must come first.
    Light* Add(const char* name, int type, const Vector3f& position, int renderMode = Light::kRenderAuto,
               bool offScreen = false)
    {
        Light* light = MakeLight(name, type, position, type == Light::kDirectional ? Vector3f(0, -1, 0) : Vector3f(0, 0, 1));
        light->SetRenderMode(renderMode);
        AppendActiveLight(m_Lights, light, position, offScreen);
        return light;
    }
    // Every active light, in order.
    std::vector<uint32_t> All() const
    {
        std::vector<uint32_t> indices;
        for (size_t i = 0; i < m_Lights.lights.size(); ++i)
            indices.push_back((uint32_t)i);
        return indices;
    }
    // Builds the record into m_Buffer from every active light in list order. The returned
    // reference points into that buffer, so read it before the next call that writes there, as the
    // storage may move or be reused.
    const ObjectForwardLights& Forward(int pixelLightCount, bool lightmapped = false, bool noAdditivePass = false,
                                       bool vertexLitPass = false, const ColorRGBAf& ambient = ColorRGBAf(0, 0, 0, 0))
    {
        const std::vector<uint32_t> indices = All();
        const size_t offset =
            ComputeObjectForwardLights(m_Buffer, indices.data(), (int)indices.size(), m_Lights, m_Node, lightmapped,
                                       false, vertexLitPass, pixelLightCount, noAdditivePass, ambient);
        // The record holds pointers and is read in place through a cast, so its offset has to keep
        // 8-byte alignment.
        EXPECT_EQ(offset % 8, 0u);
        return *reinterpret_cast<const ObjectForwardLights*>(m_Buffer.data() + offset);
    }
    static Strings Names(const ActiveLight* const* lights, int count)
    {
        Strings names;
        for (int i = 0; i < count; ++i)
            names.push_back(lights[i]->light->GetName());
        return names;
    }
    static Strings PixelNames(const ObjectForwardLights& record)
    {
        return Names(record.GetLights(), record.pixelLightCount);
    }
    static Strings VertexNames(const ObjectForwardLights& record)
    {
        return Names(record.GetVertexLights(), record.vertexLightCount);
    }
    // Looks the name up among the built-in vectors and returns a reference to the device's value.
    // Take a copy to compare a value across two parameter updates.
    const Vector4f& Vector(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return Device().GetBuiltinParamValues().GetVectorParam(index);
    }
    // The harmonics the shaders evaluate from "ormel_SHAr" to "ormel_SHC", red, at a normal.
    float Irradiance(const Vector3f& n)
    {
        const Vector4f& a = Vector("ormel_SHAr");
        const Vector4f& b = Vector("ormel_SHBr");
        const Vector4f& c = Vector("ormel_SHC");
        return a.x * n.x + a.y * n.y + a.z * n.z + a.w + b.x * n.x * n.y + b.y * n.y * n.z + b.z * n.z * n.z +
               b.w * n.z * n.x + c.x * (n.x * n.x - n.y * n.y);
    }
    bool VertexLightsOn() { return GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("VERTEXLIGHT_ON")); }

    ActiveLights m_Lights{kMemTempAlloc};
    VisibleNode m_Node;
    dynamic_array<uint8_t> m_Buffer;
    GraphicsCaps m_Caps;
};
} // namespace

// With a budget of 0 the two automatic lights go to the vertex list, nearest first. The important
// one goes per pixel whatever the budget is, and since no automatic light filled the budget, the
// pixel fade stays at 1.
TEST_F(PerObjectLights, WithNoPixelLightsAnImportantPointLightIsStillDrawnPerPixel)
{
    Add("Important", Light::kPoint, Vector3f(0, 0, 6), Light::kRenderImportant);
    Add("Near", Light::kPoint, Vector3f(0, 0, 2));
    Add("Far", Light::kPoint, Vector3f(0, 0, 4));
    const ObjectForwardLights& record = Forward(0);
    EXPECT_EQ(PixelNames(record), Strings{"Important"});
    EXPECT_EQ(VertexNames(record), (Strings{"Near", "Far"}));
    EXPECT_EQ(record.mainLight, nullptr);
    EXPECT_EQ(record.lastPixelLightFade, 1.0f);
    // A shader without an additive pass takes no pixel light at all: the important light comes
    // first among the vertex lights.
    const ObjectForwardLights& noAdd = Forward(0, false, true);
    EXPECT_EQ(noAdd.pixelLightCount, 0);
    EXPECT_EQ(VertexNames(noAdd), (Strings{"Important", "Near", "Far"}));
}

// At range 10 a white light of intensity 1 has importance 1 / (1 + 0.25 * d * d), so distance 1
// gives 0.8 and distance 2 gives 0.5. P2 is the automatic light that fills the budget of two, so
// it appears in both lists and its brightness is split between them.
TEST_F(PerObjectLights, TheLastPixelLightFadesOutAsAPixelLightAndInAsTheFirstVertexLight)
{
    // Falling importance: 0.8, 0.5, 0.308, 0.2 at range 10.
    for (int i = 1; i <= 4; ++i)
        Add(("P" + std::to_string(i)).c_str(), Light::kPoint, Vector3f(0, 0, (float)i));
    const ObjectForwardLights& record = Forward(2);
    EXPECT_EQ(PixelNames(record), (Strings{"P1", "P2"}));
    EXPECT_EQ(VertexNames(record), (Strings{"P2", "P3", "P4"}));
    const float importance[] = {0.8f, 0.5f, 1.0f / 3.25f};
    // The fade is the place of P2 between its neighbours P1 and P3: (0.5 - 0.3077) / (0.8 - 0.3077
    // + 0.001), about 0.39. The other 0.61 is left for the vertex light.
    const float fade = (importance[1] - importance[2]) / (importance[0] - importance[2] + 0.001f);
    EXPECT_NEAR(record.lastPixelLightFade, fade, 1e-5f);
    EXPECT_GT(record.lastPixelLightFade, 0.0f);
    EXPECT_LT(record.lastPixelLightFade, 1.0f);

    SetForwardBaseLightParams(record);
    EXPECT_TRUE(VertexLightsOn());
    // Its vertex weight is what its pixel fade leaves: the two add up to 1.
    const float vertexWeight = Vector("ormel_LightColor0").x / 2.0f;
    EXPECT_NEAR(record.lastPixelLightFade + vertexWeight, 1.0f, 1e-6f);
    EXPECT_EQ(Vector("ormel_LightColor1").x, 2.0f);
    EXPECT_EQ(Vector("ormel_LightColor3").x, 0.0f) << "a lane without a light";
    // Lanes follow the vertex list P2, P3, P4, so x holds P2's z of 2 and z holds P4's z of 4. The
    // attenuation of 0.25 is the factor on squared distance at range 10, and the empty fourth lane
    // gets 1 instead of 0.
    EXPECT_EQ(Vector("ormel_4LightPosZ0").x, 2.0f);
    EXPECT_EQ(Vector("ormel_4LightPosZ0").z, 4.0f);
    EXPECT_FLOAT_EQ(Vector("ormel_4LightAtten0").x, 0.25f);
    EXPECT_EQ(Vector("ormel_4LightAtten0").w, 1.0f);
}

TEST_F(PerObjectLights, FivePointLightsWithoutPixelLightsGiveFourVertexLightsAndTheHarmonics)
{
    for (int i = 1; i <= 5; ++i)
        Add(("P" + std::to_string(i)).c_str(), Light::kPoint, Vector3f(0, 0, (float)i));
    const ObjectForwardLights& record = Forward(0);
    EXPECT_EQ(record.pixelLightCount, 0);
    EXPECT_EQ(VertexNames(record), (Strings{"P1", "P2", "P3", "P4"}));
    // The fifth, from +z, lights the harmonics (no ambient here): more from +z than from -z.
    EXPECT_GT(record.sh[0], 0.0f);
    // Coefficients are stored as index * 3 + channel. Index 2 is the one that scales with the
    // normal's z, so a positive red value means light from +z.
    EXPECT_GT(record.sh[2 * 3], 0.0f);
    // The last vertex light fades towards the harmonics by its place among its neighbours.
    const float p3 = 1.0f / 3.25f, p4 = 0.2f, p5 = 1.0f / 7.25f;
    // P4 is ranked between P3 and P5, which gives (0.2 - 0.1379) / (0.3077 - 0.1379 + 0.001),
    // about 0.36. Its lane in the shader values then holds about 0.73 in place of 2.
    EXPECT_NEAR(record.lastVertexLightFade, (p4 - p5) / (p3 - p5 + 0.001f), 1e-5f);
    SetForwardBaseLightParams(record);
    EXPECT_NEAR(Vector("ormel_LightColor3").x, 2.0f * record.lastVertexLightFade, 1e-6f);
    EXPECT_GT(Irradiance(Vector3f(0, 0, 1)), Irradiance(Vector3f(0, 0, -1)));
}

TEST_F(PerObjectLights, WithoutVertexLightsTheKeywordIsOffAndTheFourLightVectorsKeepTheirValues)
{
    Add("Bulb", Light::kPoint, Vector3f(0, 0, 3));
    SetForwardBaseLightParams(Forward(0));
    EXPECT_TRUE(VertexLightsOn());
    // This has to be a copy. Vector returns a reference, and comparing through it after the second
    // update would compare the value with itself.
    const Vector4f kept = Vector("ormel_4LightPosZ0");
    EXPECT_EQ(kept.x, 3.0f);
    // The bulb now takes the only pixel slot. It has no neighbour in the ranking, so it does not
    // fade and is not repeated as a vertex light, which leaves the vertex list empty.
    SetForwardBaseLightParams(Forward(1));
    EXPECT_FALSE(VertexLightsOn());
    EXPECT_EQ(Vector("ormel_4LightPosZ0").x, kept.x);
    EXPECT_EQ(Vector("ormel_LightColor0").x, 2.0f);
    // Without a main light the main colour is black.
    EXPECT_EQ(Vector("_LightColor0").x, 0.0f);
}

TEST_F(PerObjectLights, TheMainLightAndTheHarmonicsReachTheShaders)
{
    Light* sun = Add("Sun", Light::kDirectional, Vector3f(0, 10, 0));
    sun->SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    // With this flag the first active light becomes the main light, provided its culling mask
    // covers the object's layer and it has no cookie.
    m_Lights.hasMainLight = true;
    const ObjectForwardLights& record = Forward(0, false, false, false, ColorRGBAf(0.25f, 0.25f, 0.25f, 1.0f));
    ASSERT_NE(record.mainLight, nullptr);
    EXPECT_EQ(record.mainLight->light, sun);
    SetForwardBaseLightParams(record);
    EXPECT_NEAR(Vector("_WorldSpaceLightPos0").y, 1.0f, 1e-6f);
    EXPECT_EQ(Vector("_LightColor0").y, 0.5f);
    // Ambient alone: the same from every side.
    EXPECT_NEAR(Irradiance(Vector3f(0, 1, 0)), 0.25f, 1e-5f);
    EXPECT_NEAR(Irradiance(Vector3f(1, 0, 0)), 0.25f, 1e-5f);

    // A directional light in the harmonics gives twice its colour facing it and 2/17 facing
    // away, whatever its direction.
    const Vector3f directions[] = {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)};
    for (const Vector3f& towards : directions)
    {
        // A light shines along its forward direction, so the negated vector makes it arrive from
        // the side being tested. It goes straight to AddLightToSH with zeroed coefficients, which
        // keeps ambient and the other lights out of the result.
        Light* light = MakeLight("Sky", Light::kDirectional, Vector3f(0, 0, 0), -towards);
        ActiveLight active;
        active.light = light;
        active.lightType = Light::kDirectional;
        float sh[kSHCoefficientCount] = {};
        AddLightToSH(m_Node, active, sh, 1.0f);
        SetSHShaderConstants(sh);
        EXPECT_NEAR(Irradiance(towards), 2.0f, 1e-4f);
        EXPECT_NEAR(Irradiance(-towards), 2.0f / 17.0f, 1e-4f);
        light->SetEnabled(false);
    }
}

// Each constant holds, bit for bit, what its formula gives for its own channel: the channels
// are worked out side by side, and a value from another channel or coefficient shows here.
TEST_F(PerObjectLights, HarmonicsConstantsHoldEachChannelsFormulaBitForBit)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
    for (int round = 0; round < 4; ++round)
    {
        float sh[kSHCoefficientCount];
        for (float& value : sh)
            value = spread(random);
        // A negative zero goes into a different coefficient each round: the three channels of
        // index 0, then red of index 1. An upload that reaches the same number with another sign
        // on zero would pass an ordinary comparison but fails the byte comparison below.
        sh[round] = -0.0f;
        SetSHShaderConstants(sh);

        const float a = 1.7724539f;
        const float k1 = std::sqrt(3.0f) / (3.0f * a);
        const float k2 = std::sqrt(5.0f) / (16.0f * a);
        const float k3 = std::sqrt(15.0f) / (8.0f * a);
        const char* const names[7] = {"ormel_SHAr", "ormel_SHAg", "ormel_SHAb", "ormel_SHBr",
                                      "ormel_SHBg", "ormel_SHBb", "ormel_SHC"};
        Vector4f expected[7];
        for (int c = 0; c < 3; ++c)
        {
            const auto at = [&](int k) { return sh[k * 3 + c]; };
            // The order of operations is part of the expectation, because regrouping the products
            // can change the last bit. The w term takes k2 * at(6) off the constant, which pairs
            // with the 3 * k2 * at(6) in the z-squared lane to make k2 * at(6) * (3 * z * z - 1).
            expected[c] = Vector4f(-k1 * at(3), -k1 * at(1), k1 * at(2), at(0) / (2.0f * a) - k2 * at(6));
            expected[3 + c] = Vector4f(k3 * at(4), -k3 * at(5), 3.0f * k2 * at(6), -k3 * at(7));
        }
        const float half = k3 * 0.5f;
        // The last three coefficients share one vector, one channel per lane, and w is fixed at 1.
        expected[6] = Vector4f(half * sh[24], half * sh[25], half * sh[26], 1.0f);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(std::memcmp(&Vector(names[i]), &expected[i], sizeof(Vector4f)), 0)
                << names[i] << " in round " << round;
    }
}

// The pixel budget of 4 would have room for the light, but an unimportant light takes neither a
// pixel slot nor the place of main light. A directional light is not a vertex light either, so the
// harmonics are all that remains.
TEST_F(PerObjectLights, UnimportantDirectionalLightsReachObjectsOnlyThroughTheHarmonics)
{
    Add("Dim", Light::kDirectional, Vector3f(0, 10, 0), Light::kRenderNotImportant);
    for (bool lightmapped : {false, true})
    {
        const ObjectForwardLights& record = Forward(4, lightmapped);
        EXPECT_EQ(record.mainLight, nullptr) << lightmapped;
        EXPECT_EQ(record.pixelLightCount, 0) << lightmapped;
        EXPECT_EQ(record.vertexLightCount, 0) << lightmapped;
        // Lightmapped objects take no harmonics from lights.
        EXPECT_EQ(record.sh[1 * 3] != 0.0f, !lightmapped) << lightmapped;
    }
}

// A lightmapped object drops every light that gets no pixel slot: nothing goes to the vertex list
// or the harmonics. With a budget of 0 only ambient is left in the record.
TEST_F(PerObjectLights, ALightmappedObjectGetsRealTimeLightsOnlyPerPixel)
{
    Add("Sun", Light::kDirectional, Vector3f(0, 10, 0));
    for (int i = 1; i <= 3; ++i)
        Add(("P" + std::to_string(i)).c_str(), Light::kPoint, Vector3f(0, 0, (float)i));
    const ColorRGBAf ambient(0.5f, 0.5f, 0.5f, 1.0f);
    const ObjectForwardLights& unlit = Forward(0, true, false, false, ambient);
    EXPECT_EQ(unlit.mainLight, nullptr) << "a real-time light is no main light of a lightmapped object";
    EXPECT_EQ(unlit.pixelLightCount, 0);
    EXPECT_EQ(unlit.vertexLightCount, 0);
    EXPECT_FLOAT_EQ(unlit.sh[0], 0.5f * 3.5449078f);
    for (int k = 1; k < kSHCoefficientCount; ++k)
        if (k > 2)
        {
            EXPECT_EQ(unlit.sh[k], 0.0f) << k;
        }
    const ObjectForwardLights& pixel = Forward(2, true, false, false, ambient);
    // The sun ranks first with importance 1 against 0.8 for P1. P1 fills the budget, yet it is not
    // repeated as a vertex light the way it would be on an object without a lightmap.
    EXPECT_EQ(PixelNames(pixel), (Strings{"Sun", "P1"}));
    EXPECT_EQ(pixel.vertexLightCount, 0);
    EXPECT_FLOAT_EQ(pixel.sh[3], 0.0f);
}

// Outside the vertex-lit pass the lights are read only up to the first off-screen one, so those
// lights belong at the end of the list. In the vertex-lit pass both count, and the off-screen
// light leads because it is nearer, at distance 1 against 3.
TEST_F(PerObjectLights, LightsFromOutsideTheViewReachOnlyTheVertexLitPasses)
{
    Add("OnScreen", Light::kPoint, Vector3f(0, 0, 3));
    Add("Outside", Light::kPoint, Vector3f(0, 0, 1), Light::kRenderAuto, true);
    EXPECT_EQ(VertexNames(Forward(0)), Strings{"OnScreen"});
    EXPECT_EQ(VertexNames(Forward(0, false, false, true)), (Strings{"Outside", "OnScreen"}));
}

TEST_F(PerObjectLights, TheVertexLitPathKeepsEightLightsAndTheDeviceItsOwnCount)
{
    for (int i = 1; i <= 10; ++i)
        Add(("P" + std::to_string(i)).c_str(), Light::kPoint, Vector3f(0, 0, (float)i));
    const std::vector<uint32_t> indices = All();
    struct Case
    {
        int deviceLights;
        // The number kept is the smallest of 8, the device limit and the number of lights. A
        // device with 16 lights therefore still keeps 8, and one with 4 keeps 4.
        int kept;
    } cases[] = {{8, 8}, {16, 8}, {4, 4}};
    for (const Case& c : cases)
    {
        gGraphicsCaps.maxLights = c.deviceLights;
        const size_t offset = ComputeObjectVertexLights(m_Buffer, indices.data(), (int)indices.size(), m_Lights, m_Node);
        const auto& record = *reinterpret_cast<const ObjectVertexLights*>(m_Buffer.data() + offset);
        ASSERT_EQ(record.lightCount, c.kept) << c.deviceLights;
        EXPECT_EQ(record.GetLights()[0]->light->GetName(), std::string("P1"));
        // The forward record built for a vertex-lit pass has to obey the same limit as the
        // separate vertex-lit record.
        EXPECT_EQ(Forward(0, false, false, true).vertexLightCount, c.kept);
    }

    // The OpenGL ES devices have four fixed-function lights: the rest of six are not set and
    // lights from the fifth on are switched off.
    gGraphicsCaps.maxLights = 4;
    const ActiveLight* six[6];
    for (int i = 0; i < 6; ++i)
        six[i] = &m_Lights.lights[(size_t)i];
    // P3 is the third light set, so its white colour should reach the device scaled to 0.25 while
    // its position stays at z = 3.
    m_Lights.lights[2].visibilityFade = 0.25f;
    Device().GetCalls().Clear();
    SetFixedFunctionLights(6, six);
    const std::vector<GfxCall> lights = Device().GetCalls().Calls("SetLight");
    ASSERT_EQ(lights.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lights[(size_t)i].Int(0), i);
    GfxVertexLight third;
    std::memcpy(&third, lights[2].Bytes(1), sizeof(third));
    EXPECT_EQ(third.color.r, 0.25f);
    EXPECT_EQ(third.position.z, 3.0f);
    ASSERT_EQ(Device().GetCalls().Count("DisableLights"), 1);
    // The argument is the first light to switch off, so 4 leaves lights 0 to 3 on.
    EXPECT_EQ(Device().GetCalls().Calls("DisableLights")[0].Int(0), 4);
}

TEST_F(PerObjectLights, AScissorFramesTheLightsRectangleInTheViewport)
{
    UseDevice(kGfxRendererOpenGLES30);
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), Rectf(10.0f, 20.0f, 400.0f, 200.0f), false, Device());
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), Rectf(10.0f, 20.0f, 400.0f, 200.0f), true, Device());
    SetOrDisableScissor(false, RectInt(0, 0, 1, 1), Device());
    const std::vector<GfxCall> scissors = Device().GetCalls().Calls("SetScissorRect");
    ASSERT_EQ(scissors.size(), 2u);
    // The fractions scale with the viewport: 10 + 0.25 * 400 = 110, 20 + 0.5 * 200 = 120, and a
    // size of 0.5 * 400 by 0.25 * 200.
    EXPECT_EQ(scissors[0].ToString(), "SetScissorRect(110, 120, 200, 50)");
    // With the flag set, the viewport's origin of 10, 20 is left out and the size stays the same.
    EXPECT_EQ(scissors[1].ToString(), "SetScissorRect(100, 100, 200, 50)");
    EXPECT_EQ(Device().GetCalls().Count("DisableScissor"), 1);
}

// NaN compares false with everything, which breaks the ordering a sort relies on and can send it
// past the ends of the array. Such importances therefore have to be replaced by a value that ranks
// below every number before sorting.
TEST_F(PerObjectLights, LightsWhoseColourIsNotANumberRankLastAndTheSortStaysInBounds)
{
    // Enough lights for the sort to partition (and for the scratch to leave the stack), some of
    // them with colours no number describes.
    const int count = 70;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < count; ++i)
    {
        Light* light = Add(("P" + std::to_string(i)).c_str(), Light::kPoint, Vector3f(0, 0, 1.0f + (float)(i % 7)));
        if (i % 5 == 0)
            light->SetColor(ColorRGBAf(nan, 1.0f, 1.0f, 1.0f));
    }
    const std::vector<uint32_t> indices = All();
    LightImportance sorted[count];
    SortLightsByImportance(sorted, indices.data(), count, m_Lights, Vector3f(0, 0, 0));
    // Together with the count at the end this proves a permutation: 70 entries that cover all 70
    // indices leave no room for a duplicate or a lost light.
    std::vector<bool> seen(count, false);
    for (int i = 0; i < count; ++i)
    {
        ASSERT_LT(sorted[i].index, (uint32_t)count);
        seen[sorted[i].index] = true;
        if (i > 0)
        {
            // This also fails if a NaN is left in the sorted importances, since no comparison with
            // NaN holds.
            EXPECT_GE(sorted[i - 1].importance, sorted[i].importance) << i;
        }
        // The fourteen broken lights come last.
        EXPECT_EQ(i >= count - 14, sorted[i].index % 5 == 0) << i;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), count);
    EXPECT_EQ(Forward(2).pixelLightCount, 2);
}

namespace
{
// The records as the rules state them, one light at a time: each light's importance, std::sort
// (lights of equal importance in its order), then the walk in that order. The engine's records
// must match them bit for bit.
float ReferenceImportance(const ActiveLight& active, const Vector3f& position)
{
    const Light& light = *active.light;
    const ColorRGBAf& color = light.GetColor();
    float importance = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
    if (active.lightType == Light::kDirectional)
    {
        if (light.GetShadows().m_Type != 0)
            importance *= 16.0f;
    }
    else
        importance *= light.AttenuateSquaredDistance(SqrMagnitude(position - light.GetWorldPosition()));
    if (active.lightRenderMode == Light::kRenderImportant)
        importance += 1000.0f;
    else if (active.lightRenderMode == Light::kRenderNotImportant)
        importance -= 1000.0f;
    return importance != importance ? -std::numeric_limits<float>::infinity() : importance;
}

// std::sort does not promise to keep equal elements in their input order, so for ties the expected
// order is whatever this call makes of this starting order. Using a stable sort or another
// comparison here would change the expectation for tied lights.
std::vector<LightImportance> ReferenceRanking(const std::vector<uint32_t>& indices, int count,
                                              const ActiveLights& lights, const Vector3f& position)
{
    std::vector<LightImportance> ranked;
    for (int i = 0; i < count; ++i)
        ranked.push_back({indices[(size_t)i], ReferenceImportance(lights.lights[indices[(size_t)i]], position)});
    std::sort(ranked.begin(), ranked.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
    return ranked;
}

// Gives the place of a ranked light between its two neighbours, from 0 when it equals the one
// below to nearly 1 when it equals the one above. The first and last lights lack a neighbour: the
// function returns false and leaves fade untouched, so the caller's default of 1 stands.
bool ReferenceFade(const std::vector<LightImportance>& ranked, int index, float& fade)
{
    if (index < 1 || index >= (int)ranked.size() - 1)
        return false;
    const float above = ranked[(size_t)index - 1].importance, below = ranked[(size_t)index + 1].importance;
    // The test is negated so that NaN fails it too: two neighbours at minus infinity subtract to
    // NaN. A gap of 1000 or more, as between an important and an automatic light, also means no
    // fade.
    if (!(above - below < 1000.0f))
        return false;
    // The 0.001 keeps the division defined when both neighbours are equal, in which case the fade
    // is 0.
    fade = std::clamp((ranked[(size_t)index].importance - below) / (above - below + 0.001f), 0.0f, 1.0f);
    return true;
}

struct ReferenceRecord
{
    float sh[kSHCoefficientCount] = {};
    const ActiveLight* mainLight = nullptr;
    std::vector<const ActiveLight*> pixel, vertex;
    float lastPixelLightFade = 1.0f;
    float lastVertexLightFade = 1.0f;
};

struct ForwardInputs
{
    bool lightmapped, vertexLitPass, noAdditivePass;
    int pixelLightCount;
    ColorRGBAf ambient;
};

// Ranks the lights by their distance to the object's centre, then walks them once and gives each
// to the main light, the pixel list, the vertex list or the harmonics. The fades come last because
// they need the finished lists. It calls the engine's own AddLightToSH, so the comparison covers
// which lights are added, with what weight and in what order, but not that function's arithmetic.
ReferenceRecord ReferenceForward(const std::vector<uint32_t>& indices, const ActiveLights& lights,
                                 const VisibleNode& node, const ForwardInputs& in)
{
    ReferenceRecord record;
    int count = (int)indices.size();
    // Setting count to i also ends the loop, so everything from the first off-screen light on is
    // ignored, even an on-screen light listed after it.
    if (!in.vertexLitPass)
        for (int i = 0; i < count; ++i)
            if (lights.lights[indices[(size_t)i]].isOffscreenVertexLight)
                count = i;
    const std::vector<LightImportance> ranked =
        ReferenceRanking(indices, count, lights, node.transformInfo.worldAABB.m_Center);
    if (in.vertexLitPass)
    {
        // The vertex-lit record is only the head of the ranking. It has no main light and its
        // harmonics stay zero, without even the ambient term.
        const int used = std::max(0, std::min({8, gGraphicsCaps.maxLights, count}));
        for (int i = 0; i < used; ++i)
            record.vertex.push_back(&lights.lights[ranked[(size_t)i].index]);
        return record;
    }
    if (lights.hasMainLight)
    {
        const ActiveLight& first = lights.lights[0];
        if ((first.cullingMask & (1u << (node.renderer->GetLayer() & 31))) != 0 && !first.hasCookie)
            record.mainLight = &first;
    }
    // The harmonics from lights add up on their own, then join the ambient term.
    float fromLights[kSHCoefficientCount] = {};
    int lastAutoPixel = -1;
    for (int i = 0; i < count; ++i)
    {
        const ActiveLight& active = lights.lights[ranked[(size_t)i].index];
        const bool realtimeOnBaked = in.lightmapped && active.lightmappedMode == Light::kLightmappingRealtimeOnly;
        // The main light is not counted a second time, except when it is real-time only and the
        // object is lightmapped: then it goes on through the walk and can take a pixel slot as
        // well. The comparison is by address, so the same light listed again is treated as another
        // light.
        if (&active == &lights.lights[0] && record.mainLight != nullptr && !realtimeOnBaked)
            continue;
        // Without a main light so far, the highest ranked directional light that qualifies takes
        // the role and uses up no pixel slot.
        if (record.mainLight == nullptr && active.lightType == Light::kDirectional &&
            active.lightRenderMode != Light::kRenderNotImportant && !active.hasCookie && !realtimeOnBaked)
        {
            record.mainLight = &active;
            continue;
        }
        const bool important = active.lightRenderMode == Light::kRenderImportant;
        // Important lights ignore the budget but still fill it: with a budget of 2 and two
        // important lights already in the list, no automatic light gets in.
        const bool perPixel = important || (active.lightRenderMode != Light::kRenderNotImportant &&
                                            (int)record.pixel.size() < in.pixelLightCount);
        if (perPixel && !in.noAdditivePass)
        {
            record.pixel.push_back(&active);
            // Only an automatic light that exactly fills the budget is remembered for fading. If
            // an important light fills it, or the budget is 0, the index stays at -1 and
            // ReferenceFade refuses it.
            if ((int)record.pixel.size() == in.pixelLightCount && !important)
                lastAutoPixel = i;
        }
        else if (in.lightmapped)
            continue;
        else if (active.lightType == Light::kDirectional || record.vertex.size() >= 4)
            AddLightToSH(node, active, fromLights, 1.0f);
        else
            record.vertex.push_back(&active);
    }
    // Taken before the fading pixel light is inserted, because the later fade needs a position in
    // the ranking and the inserted light already counts among the pixel lights.
    const size_t vertexBefore = record.vertex.size();
    bool dropped = false;
    float fade = 1.0f;
    if (ReferenceFade(ranked, lastAutoPixel, fade))
    {
        record.lastPixelLightFade = fade;
        if (!in.lightmapped)
        {
            const ActiveLight& last = lights.lights[ranked[(size_t)lastAutoPixel].index];
            // What the pixel pass leaves of the light has to go somewhere: a directional light
            // adds the weight 1 - fade to the harmonics, a local one becomes the first vertex
            // light. With four vertex lights already there, the last one gives up its lane.
            if (last.lightType == Light::kDirectional)
                AddLightToSH(node, last, fromLights, 1.0f - fade);
            else
            {
                dropped = record.vertex.size() == 4;
                if (dropped)
                    record.vertex.pop_back();
                record.vertex.insert(record.vertex.begin(), &last);
            }
        }
    }
    if (!record.vertex.empty())
        ReferenceFade(ranked, (int)(record.pixel.size() + vertexBefore) - 1 - (dropped ? 1 : 0),
                      record.lastVertexLightFade);
    for (int c = 0; c < 3; ++c)
        record.sh[c] = (&in.ambient.r)[c] * 3.5449078f;
    for (int k = 0; k < kSHCoefficientCount; ++k)
        record.sh[k] += fromLights[k];
    return record;
}

// Unlike ==, this tells 0.0 from -0.0 and accepts a NaN that matches itself, which the harmonics
// can contain when a light's colour is NaN.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}
} // namespace

TEST_F(PerObjectLights, RandomScenesGiveTheRecordsOfTheStraightforwardRules)
{
    // The fixed seed lets a failing trial be run again. All draws share this generator, so adding
    // or removing one changes every scene after it.
    std::mt19937 random(86);
    const auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto chance = [&random](float p) { return std::bernoulli_distribution(p)(random); };
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    // A pool of lights the active lists draw from; a light listed twice ties with itself.
    std::vector<Light*> directional, local;
    for (int i = 0; i < 30; ++i)
    {
        const int type = i < 6 ? Light::kDirectional : (i % 3 == 0 ? Light::kSpot : Light::kPoint);
        // z stays at 0.1 or more, so the direction can never be the zero vector.
        const Vector3f forward(uniform(-1, 1), uniform(-1, 1), uniform(0.1f, 1));
        Light* light = MakeLight(("L" + std::to_string(i)).c_str(), type,
                                 Vector3f(uniform(-20, 20), uniform(-20, 20), uniform(-20, 20)), forward);
        light->SetRange(uniform(1.0f, 25.0f));
        // Every eleventh light has no intensity, and so ties at importance 0 with the others like
        // it whatever their distance.
        light->SetIntensity(i % 11 == 0 ? 0.0f : uniform(0.1f, 3.0f));
        const float nan = std::numeric_limits<float>::quiet_NaN();
        light->SetColor(ColorRGBAf(i % 13 == 12 ? nan : uniform(0, 1), uniform(0, 1), uniform(0, 1), 1.0f));
        ShadowSettings shadows;
        shadows.m_Type = i % 2;
        light->SetShadows(shadows);
        (type == Light::kDirectional ? directional : local).push_back(light);
    }
    // Directional lights of equal importance tie for every object.
    directional[1]->SetColor(directional[0]->GetColor());
    // Light 0 has intensity 0, as 0 is a multiple of 11, so both end up at 0 and the factor of 16
    // for the shadows of light 1 does not pull them apart.
    directional[1]->SetIntensity(directional[0]->GetIntensity());

    const ColorRGBAf black(0, 0, 0, 0);
    for (int trial = 0; trial < 400; ++trial)
    {
        m_Lights.Clear();
        m_Lights.hasMainLight = chance(0.4f);
        // Mostly 0 to 23 lights, sometimes 60 to 84, so that both short and long lists go through
        // the sort.
        const int count = chance(0.15f) ? 60 + pick(25) : pick(24);
        SCOPED_TRACE("trial " + std::to_string(trial) + " with " + std::to_string(count) + " lights");
        // Lights from this position on are off screen: 0 puts them all outside the view, and count
        // puts none there.
        const int offScreenFrom = chance(0.3f) ? pick(count + 1) : count;
        for (int i = 0; i < count; ++i)
        {
            const bool sun = (i == 0 && m_Lights.hasMainLight) || chance(0.15f);
            Light* light = sun ? directional[(size_t)pick((int)directional.size())] : local[(size_t)pick((int)local.size())];
            ActiveLight& active = m_Lights.lights.emplace_back();
            active.light = light;
            active.lightType = light->GetType();
            const int mode = pick(10);
            active.lightRenderMode = mode < 7 ? Light::kRenderAuto : mode < 9 ? Light::kRenderImportant : Light::kRenderNotImportant;
            active.lightmappedMode = pick(3);
            active.hasCookie = chance(0.1f);
            active.cullingMask = chance(0.2f) ? 0u : ~0u;
            active.isOffscreenVertexLight = i >= offScreenFrom;
        }
        std::vector<uint32_t> indices = All();
        // Shuffling changes the starting order of tied lights and can put an off-screen light
        // ahead of visible ones, where both sides have to stop at the same place.
        if (chance(0.3f))
            std::shuffle(indices.begin(), indices.end(), random);

        // Objects small and large, some centred on a light.
        m_Node.transformInfo.worldAABB.m_Center =
            count > 0 && chance(0.1f) ? m_Lights.lights[(size_t)pick(count)].light->GetWorldPosition()
                                      : Vector3f(uniform(-15, 15), uniform(-15, 15), uniform(-15, 15));
        const float extent = chance(0.2f) ? uniform(5, 30) : uniform(0.1f, 2);
        m_Node.transformInfo.localAABB.m_Extent = Vector3f(extent, extent * 0.5f, extent);
        m_Node.transformInfo.invScale = chance(0.5f) ? 1.0f : uniform(0.25f, 2.0f);
        gGraphicsCaps.maxLights = chance(0.5f) ? 8 : 4;
        const ForwardInputs in{chance(0.3f), chance(0.1f), chance(0.1f), pick(5),
                               chance(0.8f) ? ColorRGBAf(uniform(0, 1), uniform(0, 1), uniform(0, 1), 1) : black};

        // Both records hold addresses of entries in m_Lights.lights, so that list must not change
        // between here and the comparisons.
        const ReferenceRecord expected = ReferenceForward(indices, m_Lights, m_Node, in);
        const size_t offset =
            ComputeObjectForwardLights(m_Buffer, indices.data(), count, m_Lights, m_Node, in.lightmapped, false,
                                       in.vertexLitPass, in.pixelLightCount, in.noAdditivePass, in.ambient);
        ASSERT_EQ(offset % 8, 0u);
        const auto& record = *reinterpret_cast<const ObjectForwardLights*>(m_Buffer.data() + offset);
        EXPECT_EQ(record.mainLight, expected.mainLight);
        EXPECT_EQ(std::vector<const ActiveLight*>(record.GetLights(), record.GetLights() + record.pixelLightCount),
                  expected.pixel);
        EXPECT_EQ(std::vector<const ActiveLight*>(record.GetVertexLights(),
                                                  record.GetVertexLights() + record.vertexLightCount),
                  expected.vertex);
        EXPECT_TRUE(SameBits(record.lastPixelLightFade, expected.lastPixelLightFade))
            << record.lastPixelLightFade << " " << expected.lastPixelLightFade;
        EXPECT_TRUE(SameBits(record.lastVertexLightFade, expected.lastVertexLightFade))
            << record.lastVertexLightFade << " " << expected.lastVertexLightFade;
        for (int k = 0; k < kSHCoefficientCount; ++k)
            EXPECT_TRUE(SameBits(record.sh[k], expected.sh[k])) << k << ": " << record.sh[k] << " " << expected.sh[k];
        // The light pointers follow the record directly, pixel lights and then vertex lights, with
        // nothing left over behind them.
        EXPECT_EQ(m_Buffer.size(), offset + sizeof(ObjectForwardLights) +
                                       (expected.pixel.size() + expected.vertex.size()) * sizeof(const ActiveLight*));

        // The ranking itself, and the vertex-lit record that keeps its head.
        const Vector3f& centre = m_Node.transformInfo.worldAABB.m_Center;
        const std::vector<LightImportance> ranked = ReferenceRanking(indices, count, m_Lights, centre);
        std::vector<LightImportance> sorted((size_t)count);
        SortLightsByImportance(sorted.data(), indices.data(), count, m_Lights, centre);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(sorted[(size_t)i].index, ranked[(size_t)i].index) << i;
            EXPECT_TRUE(SameBits(sorted[(size_t)i].importance, ranked[(size_t)i].importance)) << i;
        }
        // This writes to m_Buffer again, so the forward record above must not be read after it.
        // Off-screen lights are ranked here as well, which is why the full ranking is used and not
        // the shortened one.
        const size_t vertexOffset = ComputeObjectVertexLights(m_Buffer, indices.data(), count, m_Lights, m_Node);
        const auto& vertexRecord = *reinterpret_cast<const ObjectVertexLights*>(m_Buffer.data() + vertexOffset);
        const int used = std::max(0, std::min({8, gGraphicsCaps.maxLights, count}));
        ASSERT_EQ(vertexRecord.lightCount, used);
        for (int i = 0; i < used; ++i)
            EXPECT_EQ(vertexRecord.GetLights()[i], &m_Lights.lights[ranked[(size_t)i].index]) << i;
    }
}
