// Light culling: which lights are active for a camera, the main directional light, spot and
// point lights on screen, just outside the view (faded) or dropped, unknown types reported, the
// lights each renderer gets in the cull results, and the lights that cast shadows in the view.

#include <gtest/gtest.h>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Places lights around a camera, culls the view and checks which lights become active, in what
// order, and how the results tie them to renderers and shadows. Tests cull through the fixture,
// which keeps the latest results for look-ups by name. The active list holds directional lights
// with the main one in front, then spot lights, then point lights, with off-screen point lights
// after those on screen. Renderers and the shadow list refer to it by index.
typedef std::vector<std::string> Strings;

class LightCulling : public LightingScene
{
protected:
    // The viewer's active lights as culling finds them.
    const ActiveLights& Cull(Camera* camera)
    {
        // Fresh results for each cull, so nothing carries over; references and pointers taken from
        // an earlier call are dead from here on.
        m_Results.reset(new CullResults());
        camera->Cull(*m_Results);
        EXPECT_TRUE(m_Results->isValid);
        return m_Results->activeLights;
    }
    // Gives null when no active light has the name; callers that use the result directly count on
    // the light being active.
    const ActiveLight* Find(const ActiveLights& lights, const char* name)
    {
        for (const ActiveLight& active : lights.lights)
            if (std::string(active.light->GetName()) == name)
                return &active;
        return nullptr;
    }
    // The names of the active lights a visible node gets.
    Strings LightsOf(const char* rendererName)
    {
        Strings names;
        // Node i owns the indices from offset i up to but not including offset i + 1, so there is
        // one more offset than nodes: offsets 0, 2, 3 give node 0 two lights and node 1 one.
        for (size_t i = 0; i < m_Results->nodes.size(); ++i)
            if (std::string(Seen(*m_Results)[i]) == rendererName)
                for (uint32_t k = m_Results->perObjectLightOffsets[i]; k < m_Results->perObjectLightOffsets[i + 1]; ++k)
                    names.push_back(m_Results->activeLights.lights[m_Results->perObjectLightIndices[k]].light->GetName());
        return names;
    }
    void TearDown() override
    {
        // The results point to the scene's lights, so they go before the base class takes the
        // scene down.
        m_Results.reset();
        LightingScene::TearDown();
    }

    std::unique_ptr<CullResults> m_Results;
};
} // namespace

TEST_F(LightCulling, DimLightsAndLightsOnOtherLayersAreNeverActive)
{
    Camera* camera = MakeViewer("Viewer");
    // The camera draws layer 3 alone, and one shared bit is enough: Bright with layers 3 and 4
    // passes, Elsewhere with just layer 4 does not.
    camera->SetCullingMask(1u << 3);
    Light* bright = MakeLight("Bright", Light::kDirectional);
    bright->SetCullingMask((1u << 3) | (1u << 4));
    Light* dim = MakeLight("Dim", Light::kDirectional);
    // Just under the limit; the last check of the test shows that 0.01 itself is enough.
    dim->SetIntensity(0.009f);
    Light* elsewhere = MakeLight("Elsewhere", Light::kDirectional);
    elsewhere->SetCullingMask(1u << 4);
    Light* area = MakeLight("Area", Light::kArea);
    (void)area;
    Light* baked = MakeLight("Baked", Light::kPoint, Vector3f(0, 0, 5));
    baked->SetActuallyLightmapped(true);
    baked->SetLightmappingForBake(Light::kLightmappingBakedOnly);
    Light* point = MakeLight("Point", Light::kPoint, Vector3f(0, 0, 5));
    point->SetRange(0.0f);
    EXPECT_EQ(Names(Cull(camera)), Strings{"Bright"});
    dim->SetIntensity(0.01f);
    EXPECT_EQ(Names(Cull(camera)), (Strings{"Bright", "Dim"}));
}

TEST_F(LightCulling, TheMainLightIsTheFirstOfTheMostImportantDirectionalLights)
{
    Camera* camera = MakeViewer("Viewer");
    // Two lights alike, so the order in which they were made has to break the tie.
    MakeLight("Equal1", Light::kDirectional);
    MakeLight("Equal2", Light::kDirectional);
    Light* unimportant = MakeLight("Unimportant", Light::kDirectional);
    // Brightness does not help a light marked as not important: it stays active but ranks behind
    // the others.
    unimportant->SetIntensity(8.0f);
    unimportant->SetRenderMode(Light::kRenderNotImportant);
    const ActiveLights& lights = Cull(camera);
    EXPECT_TRUE(lights.hasMainLight);
    EXPECT_EQ(Names(lights), (Strings{"Equal1", "Equal2", "Unimportant"}));
    EXPECT_EQ(lights.numDirLights, 3);

    // Shadows make a light sixteen times as important; a brighter light wins outright.
    Light* shadowed = MakeLight("Shadowed", Light::kDirectional);
    // Counted sixteenfold, 0.1 stands as 1.6 and beats the Equal lights, while 0.05 further down
    // stands as 0.8 and loses to them.
    shadowed->SetIntensity(0.1f);
    ShadowSettings shadows;
    shadows.m_Type = 1;
    shadowed->SetShadows(shadows);
    EXPECT_EQ(Names(Cull(camera))[0], "Shadowed");
    shadowed->SetIntensity(0.05f);
    EXPECT_EQ(Names(Cull(camera))[0], "Equal1");

    // Only unimportant directional lights: no main light.
    for (const char* name : {"Equal1", "Equal2", "Shadowed"})
        Find(Cull(camera), name)->light->SetRenderMode(Light::kRenderNotImportant);
    EXPECT_FALSE(Cull(camera).hasMainLight);
}

// The viewer at the origin looks along +z with a 60 degree field of view: a point at z 20 lies
// 20 tan 30 = 11.547 from the axis at the edge of the view, and planes lean 30 degrees.
TEST_F(LightCulling, PointLightsOnScreenJustOutsideAndBeyondTwoRanges)
{
    Camera* camera = MakeViewer("Viewer");
    // With aspect 1 the view is as wide as it is high, so the left plane leans 30 degrees too.
    camera->SetAspect(1.0f);
    // Distances outside the left plane: a point (x, 0, 20) with x < 0 lies (|x| - 11.547) cos 30
    // behind it.
    const float edge = -11.547005f;
    const float cosine = 0.8660254f;
    struct Case
    {
        const char* name;
        float outside;
    } cases[] = {{"Inside", -3.0f}, {"JustOutside", 2.0f}, {"Near", 6.0f}, {"Far", 11.0f}};
    for (const Case& c : cases)
    {
        // A step along x counts only by its cosine towards the leaning plane, hence the division:
        // JustOutside stands at -11.547 - 2 / 0.866 = -13.856.
        Light* light = MakeLight(c.name, Light::kPoint, Vector3f(edge - c.outside / cosine, 0, 20));
        // A sphere of range 5 reaches into the view from up to 5 outside, and lights are dropped
        // beyond two ranges, 10. So 2 is on screen, 6 is kept off screen and 11 is gone.
        light->SetRange(5.0f);
    }
    const ActiveLights& lights = Cull(camera);
    EXPECT_EQ(Names(lights), (Strings{"Inside", "JustOutside", "Near"}));
    EXPECT_EQ(lights.numPointLights, 2);
    EXPECT_EQ(lights.numOffScreenPointLights, 1);
    EXPECT_EQ(lights.GetFirstOffScreenIndex(), 2);
    const ActiveLight* justOutside = Find(lights, "JustOutside");
    EXPECT_TRUE(justOutside->isOnScreen);
    EXPECT_GT(justOutside->screenRect.width, 0.0f);
    EXPECT_NEAR(justOutside->screenRect.x, 0.0f, 1e-4f) << "cut at the view's left edge";
    EXPECT_EQ(justOutside->visibilityFade, 1.0f);
    const ActiveLight* nearby = Find(lights, "Near");
    EXPECT_FALSE(nearby->isOnScreen);
    EXPECT_TRUE(nearby->isOffscreenVertexLight);
    // The fade runs from 1 at one range to 0 at two; 6 is a fifth of the way, which leaves 0.8.
    EXPECT_NEAR(nearby->visibilityFade, 1.0f - (6.0f - 5.0f) / 5.0f, 1e-4f);
    EXPECT_EQ(nearby->screenRect.width, 0.0f);
    const ActiveLight* inside = Find(lights, "Inside");
    EXPECT_EQ(inside->boundingBox.m_Extent.x, 5.0f);
}

TEST_F(LightCulling, SpotLightsOnScreenComeBeforePointLightsAndUnknownTypesAreReported)
{
    Camera* camera = MakeViewer("Viewer");
    // Made in the order point, spot, directional, so the expected list can only come from sorting
    // by type.
    MakeLight("Point", Light::kPoint, Vector3f(0, 0, 10));
    Light* spot = MakeLight("Spot", Light::kSpot, Vector3f(0, 0, 5), Vector3f(0, 0, 1));
    spot->SetRange(6.0f);
    MakeLight("Sun", Light::kDirectional);
    Light* odd = MakeLight("Odd", Light::kPoint, Vector3f(0, 0, 10));
    // The light has to be reported once under its own ID and left out of the active list, without
    // disturbing the others.
    odd->SetType(4);
    LogRecorder log;
    const ActiveLights& lights = Cull(camera);
    EXPECT_EQ(Names(lights), (Strings{"Sun", "Spot", "Point"}));
    EXPECT_EQ(lights.numSpotLights, 1);
    ASSERT_EQ(log.CountContaining("Unsupported light type"), 1) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].instanceID, odd->GetInstanceID());
    // The spot light's bounds hold its pyramid: apex at z 5, base at z 11.
    const ActiveLight* active = Find(lights, "Spot");
    EXPECT_NEAR(active->boundingBox.GetMin().z, 5.0f, 1e-4f);
    EXPECT_NEAR(active->boundingBox.GetMax().z, 11.0f, 1e-4f);
    EXPECT_FALSE(active->intersectsFar);
}

TEST_F(LightCulling, EachRendererGetsTheLightsThatReachIt)
{
    Camera* camera = MakeViewer("Viewer");
    MakeBox("Lit", Vector3f(0, 0, 10));
    MakeBox("Far", Vector3f(8, 0, 30));
    MakeBox("OtherLayer", Vector3f(0, 2, 10), 5);
    MakeBox("Cone", Vector3f(0, -5, 10));
    MakeBox("BesideCone", Vector3f(5, -5, 10));
    Light* bulb = MakeLight("Bulb", Light::kPoint, Vector3f(0, 1, 10));
    bulb->SetRange(3.0f);
    // OtherLayer stands 1 from the bulb, as near as Lit, so this mask is what keeps the light from
    // it.
    bulb->SetCullingMask(~(1u << 5));
    Light* spot = MakeLight("Spot", Light::kSpot, Vector3f(0, -5, 5), Vector3f(0, 0, 1));
    // BesideCone is 5 ahead of the spot light and 5 to the side, 45 degrees off its axis and well
    // outside so narrow a beam, though within its range.
    spot->SetSpotAngle(20.0f);
    spot->SetRange(10.0f);
    MakeLight("Sun", Light::kDirectional);
    Cull(camera);
    EXPECT_EQ(LightsOf("Lit"), (Strings{"Sun", "Bulb"}));
    EXPECT_EQ(LightsOf("Far"), Strings{"Sun"});
    EXPECT_EQ(LightsOf("OtherLayer"), Strings{"Sun"});
    EXPECT_EQ(LightsOf("Cone"), (Strings{"Sun", "Spot"}));
    EXPECT_EQ(LightsOf("BesideCone"), Strings{"Sun"});

    // A lightmapped renderer takes no light that is baked and real-time, except with dual
    // lightmaps.
    MeshRenderer* baked = MakeBox("Baked", Vector3f(0, 0, 8));
    baked->SetLightmapIndex(0);
    bulb->SetActuallyLightmapped(true);
    Lightmaps().SetLightmapsMode(LightmapSettings::kSingleLightmapsMode);
    Cull(camera);
    EXPECT_EQ(LightsOf("Baked"), Strings{"Sun"});
    EXPECT_EQ(LightsOf("Lit"), (Strings{"Sun", "Bulb"}));
    Lightmaps().SetLightmapsMode(LightmapSettings::kDualLightmapsMode);
    Cull(camera);
    EXPECT_EQ(LightsOf("Baked"), (Strings{"Sun", "Bulb"}));
}

TEST_F(LightCulling, ShadowedLightsAreListedWhenTheQualityLevelCastsShadows)
{
    QualitySetting level;
    level.shadowDistance = 40.0f;
    QualityScope quality(level);
    Camera* camera = MakeViewer("Viewer");
    ShadowSettings shadows;
    shadows.m_Type = 2;
    Light* sun = MakeLight("Sun", Light::kDirectional);
    sun->SetShadows(shadows);
    Light* close = MakeLight("Close", Light::kPoint, Vector3f(0, 0, 10));
    close->SetShadows(shadows);
    Light* distant = MakeLight("Distant", Light::kPoint, Vector3f(0, 0, 60));
    distant->SetShadows(shadows);
    // Close enough but without shadows, so it has to stay out of the list.
    MakeLight("Plain", Light::kPoint, Vector3f(0, 0, 12));

    // The run with shadows comes last because the checks after the loop read its results.
    for (int castsShadows : {0, 2})
    {
        quality.Level().shadows = castsShadows;
        Cull(camera);
        Strings shadowed;
        // Taken by reference, since the address of the element itself is compared below and a copy
        // would have another.
        for (const int32_t& index : m_Results->shadowedLights)
        {
            const ActiveLight& active = m_Results->activeLights.lights[(size_t)index];
            // The active light points back to its slot in the shadow list, so that list must not
            // be reallocated once these pointers are set.
            EXPECT_EQ(active.shadowedLight, &index);
            shadowed.push_back(active.light->GetName());
        }
        // The distant light stands beyond the shadow distance of 40.
        EXPECT_EQ(shadowed, castsShadows != 0 ? (Strings{"Sun", "Close"}) : Strings{}) << castsShadows;
        EXPECT_FALSE(Find(m_Results->activeLights, "Distant")->castsShadows);
    }
    ASSERT_NE(m_Results->shadowCullData, nullptr);
    EXPECT_EQ(m_Results->shadowCullData->shadowDistance, 40.0f);
}
