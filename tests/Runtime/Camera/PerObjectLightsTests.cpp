// Per-object lights: the forward path's main, pixel and vertex lights and the harmonics, the
// fades at the edges of the pixel and vertex budgets, lightmapped objects, the vertex-lit
// path's eight lights and the device's fixed-function limit, and the shader values and
// keyword an object's record sets before its base pass.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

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
        m_Lights.Clear();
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
        ActiveLight& active = m_Lights.lights.emplace_back();
        active.light = light;
        active.lightType = type;
        active.lightRenderMode = renderMode;
        active.cullingMask = light->GetCullingMask();
        active.isOnScreen = !offScreen;
        active.isOffscreenVertexLight = offScreen;
        active.visibilityFade = offScreen ? 0.5f : 1.0f;
        const float range = light->GetRange();
        active.boundingBox = AABB(position, Vector3f(range, range, range));
        if (type == Light::kDirectional)
            ++m_Lights.numDirLights;
        else if (offScreen)
            ++m_Lights.numOffScreenPointLights;
        else
            ++m_Lights.numPointLights;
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
    const ObjectForwardLights& Forward(int pixelLightCount, bool lightmapped = false, bool noAdditivePass = false,
                                       bool vertexLitPass = false, const ColorRGBAf& ambient = ColorRGBAf(0, 0, 0, 0))
    {
        const std::vector<uint32_t> indices = All();
        const size_t offset =
            ComputeObjectForwardLights(m_Buffer, indices.data(), (int)indices.size(), m_Lights, m_Node, lightmapped,
                                       false, vertexLitPass, pixelLightCount, noAdditivePass, ambient);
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

TEST_F(PerObjectLights, TheLastPixelLightFadesOutAsAPixelLightAndInAsTheFirstVertexLight)
{
    // Falling importance: 0.8, 0.5, 0.308, 0.2 at range 10.
    for (int i = 1; i <= 4; ++i)
        Add(("P" + std::to_string(i)).c_str(), Light::kPoint, Vector3f(0, 0, (float)i));
    const ObjectForwardLights& record = Forward(2);
    EXPECT_EQ(PixelNames(record), (Strings{"P1", "P2"}));
    EXPECT_EQ(VertexNames(record), (Strings{"P2", "P3", "P4"}));
    const float importance[] = {0.8f, 0.5f, 1.0f / 3.25f};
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
    EXPECT_GT(record.sh[2 * 3], 0.0f);
    // The last vertex light fades towards the harmonics by its place among its neighbours.
    const float p3 = 1.0f / 3.25f, p4 = 0.2f, p5 = 1.0f / 7.25f;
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
    const Vector4f kept = Vector("ormel_4LightPosZ0");
    EXPECT_EQ(kept.x, 3.0f);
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
            EXPECT_EQ(unlit.sh[k], 0.0f) << k;
    const ObjectForwardLights& pixel = Forward(2, true, false, false, ambient);
    EXPECT_EQ(PixelNames(pixel), (Strings{"Sun", "P1"}));
    EXPECT_EQ(pixel.vertexLightCount, 0);
    EXPECT_FLOAT_EQ(pixel.sh[3], 0.0f);
}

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
        int kept;
    } cases[] = {{8, 8}, {16, 8}, {4, 4}};
    for (const Case& c : cases)
    {
        gGraphicsCaps.maxLights = c.deviceLights;
        const size_t offset = ComputeObjectVertexLights(m_Buffer, indices.data(), (int)indices.size(), m_Lights, m_Node);
        const auto& record = *reinterpret_cast<const ObjectVertexLights*>(m_Buffer.data() + offset);
        ASSERT_EQ(record.lightCount, c.kept) << c.deviceLights;
        EXPECT_EQ(record.GetLights()[0]->light->GetName(), std::string("P1"));
        EXPECT_EQ(Forward(0, false, false, true).vertexLightCount, c.kept);
    }

    // The OpenGL ES devices have four fixed-function lights: the rest of six are not set and
    // lights from the fifth on are switched off.
    gGraphicsCaps.maxLights = 4;
    const ActiveLight* six[6];
    for (int i = 0; i < 6; ++i)
        six[i] = &m_Lights.lights[(size_t)i];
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
    EXPECT_EQ(scissors[0].ToString(), "SetScissorRect(110, 120, 200, 50)");
    EXPECT_EQ(scissors[1].ToString(), "SetScissorRect(100, 100, 200, 50)");
    EXPECT_EQ(Device().GetCalls().Count("DisableScissor"), 1);
}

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
    std::vector<bool> seen(count, false);
    for (int i = 0; i < count; ++i)
    {
        ASSERT_LT(sorted[i].index, (uint32_t)count);
        seen[sorted[i].index] = true;
        if (i > 0)
            EXPECT_GE(sorted[i - 1].importance, sorted[i].importance) << i;
        // The fourteen broken lights come last.
        EXPECT_EQ(i >= count - 14, sorted[i].index % 5 == 0) << i;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), count);
    EXPECT_EQ(Forward(2).pixelLightCount, 2);
}
