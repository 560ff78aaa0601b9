// Shadows on the recording device: whether the device and quality level allow them, the
// per-camera cull data with its fade and sphere, the planes that bound a light's casters, which
// renderers cast, the cascades and their caster masks, the shadow map's size, shape and memory
// budget, the light's parameters and keywords, the caster passes drawn sorted, and the
// screen-space blur under a device that collects screen-space shadows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadowBlur.h"
#include "Runtime/Camera/RenderLoops/ShadowMaps.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/RecordingGpuProgram.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"
#include "tests/Runtime/Shaders/RuntimeShaderTestSupport.h"

namespace
{
// Expected name lists are written as Strings{...}. One with a comma inside needs parentheses
// around it in a gtest macro, since the preprocessor splits arguments at commas that only braces
// enclose.
typedef std::vector<std::string> Strings;

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Wraps the pointer-based kernel so that a product can be used as an expression. The order is
    // a times b, so with column vectors b applies first, as in projection times world-to-camera.
    Matrix4x4f result;
    MultiplyMatrices4x4(&a, &b, &result);
    return result;
}

// A shader with a forward base pass, and a shadow caster pass when casting.
Shader* MakeShader(bool casts)
{
    // Tags are added before PostLoad runs, and the runtime shader is handed over only after it.
    // The shader object is not tracked here: MakeMaterial tracks it along with the material, and a
    // shader used without MakeMaterial has to be tracked by the test.
    Shader* shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    Glintmark::RuntimeShader* runtime = new Glintmark::RuntimeShader();
    Glintmark::SubShader& subShader = AddSubShader(*runtime);
    AddPass(subShader).GetTags()[GetShaderTagID("LightMode")] = GetShaderTagID("ForwardBase");
    if (casts)
        AddPass(subShader).GetTags()[GetShaderTagID("LightMode")] = GetShaderTagID("ShadowCaster");
    runtime->PostLoad();
    shader->SetRuntimeShader(runtime);
    return shader;
}

// Returns a reference into the device's own parameter values, so a value kept across a later
// render can change under the caller. Tests wrap it in Components to compare a copy. The lookup
// uses EXPECT because gtest's fatal assertions work only in functions returning void.
const Vector4f& BuiltinVector(const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
    return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
}

// Comparing vectors of floats with EXPECT_EQ is exact and prints all four components on failure.
// Expected values are therefore chosen or written so that they round the same way as the computed
// ones.
std::vector<float> Components(const Vector4f& v)
{
    return {v.x, v.y, v.z, v.w};
}

// Scene fixture in which a test first sets up the camera, casters and quality level, then calls
// Cull, then Render or a render loop. Cull must be repeated after a change to the scene or the
// level that the cull data takes in, such as the shadow distance.
class Shadows : public LightingScene
{
protected:
    void SetUp() override
    {
        LightingScene::SetUp();
        CreateTemporaryRenderTexturePool();
        // Every test starts from this level: soft shadows allowed, a distance of 40, the stable
        // fit (projection 1), one cascade and resolution level 3. Expected numbers throughout,
        // such as the fade ramp from 32 to 40, come from these values unless a test changes them
        // through Level().
        QualitySetting level;
        level.shadows = 2;
        level.shadowDistance = 40.0f;
        level.shadowProjection = 1;
        level.shadowCascades = 1;
        level.shadowResolution = 3;
        m_Quality.reset(new QualityScope(level));
        m_CasterShader = MakeShader(true);
        m_PlainShader = MakeShader(false);
        m_CasterMaterial = MakeMaterial(m_CasterShader);
        m_PlainMaterial = MakeMaterial(m_PlainShader);
    }
    void TearDown() override
    {
        // No render target may stay active while its texture goes back to the pool, so the active
        // one is cleared first. The maps the tests took are released next, then the pool is
        // emptied, and the cull results and quality scope go before the base fixture they were
        // built on.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        for (RenderTexture* texture : m_Taken)
            GetTemporaryRenderTexturePool()->ReleaseTempBuffer(texture);
        GetTemporaryRenderTexturePool()->ReleaseAllTempBuffers();
        m_Results.reset();
        m_Quality.reset();
        LightingScene::TearDown();
    }

    QualitySetting& Level() { return m_Quality->Level(); }
    // Tracks both the material and its shader, so neither needs destroying by the test. Each call
    // is given a shader of its own, which keeps a shader from being tracked twice.
    Ormel::Material* MakeMaterial(Shader* shader)
    {
        Ormel::Material* material = static_cast<Ormel::Material*>(
            CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetShader(shader);
        Track(material);
        Track(shader);
        return material;
    }
    // A renderer casts only when its flag is set and its material has a caster pass. This sets the
    // flag and by default the caster material, so a test that wants a non-caster passes
    // m_PlainMaterial or turns the flag off afterwards.
    MeshRenderer* MakeCaster(const char* name, const Vector3f& position, Ormel::Material* material = nullptr)
    {
        MeshRenderer* renderer = MakeBox(name, position);
        renderer->SetMaterialAt((material != nullptr ? material : m_CasterMaterial)->GetInstanceID(), 0);
        renderer->SetCastShadows(true);
        return renderer;
    }
    // Replaces the previous results, so pointers into them, such as those a RenderLoop holds, end
    // here. The returned reference is to m_Data, a copy: the next Cull overwrites it, and what
    // Render or a test writes there does not reach m_Results->shadowCullData.
    ShadowCullData& Cull(Camera* camera)
    {
        m_Results.reset(new CullResults());
        camera->Cull(*m_Results);
        EXPECT_NE(m_Results->shadowCullData, nullptr);
        m_Data = *m_Results->shadowCullData;
        return m_Data;
    }
    // The light's map over the receivers, with the data of the last cull.
    RenderTexture* Render(Light* light, const MinMaxAABB& receivers)
    {
        // The light is given the whole screen as its rectangle, so its screen size does not shrink
        // the map. RenderShadowMap also writes into m_Data, and tests read the cascade count,
        // split distances and resolution shift from there afterwards. A null map means the light
        // draws unshadowed, and nothing is recorded for release.
        ActiveLight active;
        active.light = light;
        active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        RenderTexture* map = RenderShadowMap(m_Data, active, receivers, m_Matrices);
        if (map != nullptr)
            m_Taken.push_back(map);
        return map;
    }
    // The extent is half the side: Around((0, -1, 10), 5) spans -5 to 5 in x, -6 to 4 in y and 5
    // to 15 in z.
    static MinMaxAABB Around(const Vector3f& centre, float extent)
    {
        return MinMaxAABB(centre - Vector3f(extent, extent, extent), centre + Vector3f(extent, extent, extent));
    }
    Light* ShadowedLight(const char* name, int type, const Vector3f& position, const Vector3f& forward,
                         int resolution = -1)
    {
        // A resolution of -1 leaves the choice to the quality level, which at level 3 means no
        // reduction. The bias of 0.25 is exact in binary, so a test can look for it unchanged in
        // the shader parameter of a spot light.
        Light* light = MakeLight(name, type, position, forward);
        ShadowSettings shadows;
        shadows.m_Type = 1;
        shadows.m_Resolution = resolution;
        shadows.m_Bias = 0.25f;
        light->SetShadows(shadows);
        return light;
    }
    // The shadow keywords on, by name.
    static std::vector<std::string> ShadowKeywordsOn()
    {
        // Names come out in the order of this list, not the order in which they were enabled, so
        // expected lists must follow it too.
        std::vector<std::string> on;
        for (const char* name : {"SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT",
                                 "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"})
            if (GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex(name)))
                on.push_back(name);
        return on;
    }
    // A 320 × 240 render loop of the camera over the last cull's results, its objects built.
    void PrepareLoop(RenderLoop& loop, Camera* camera)
    {
        // Needs a Cull first and is valid until the next one, since the loop points straight into
        // m_Results. It takes the shadow data from there and not from the copy in m_Data, so
        // changes a test makes to m_Data do not affect the loop.
        loop.cullResults = m_Results.get();
        loop.shadowCullData = m_Results->shadowCullData;
        loop.worldToCamera = camera->GetWorldToCameraMatrix();
        loop.renderRect[2] = 320.0f;
        loop.renderRect[3] = 240.0f;
        BuildRenderObjects(loop, *m_Results);
    }
    // The vertex programs bound since the calls were cleared, by their source texts, runs of the
    // same one kept once (caster passes repeat per cascade and cube face).
    std::vector<std::string> VertexProgramsBound()
    {
        // The vertex program is read at argument 1 + 3 * kShaderVertex of each recorded call, and
        // calls that bind none are skipped. Only neighbouring repeats are merged: A A B B A
        // becomes A B A, so a return to an earlier program still shows in the expected lists.
        std::vector<std::string> programs;
        for (const GfxCall& call : Device().GetCalls().Calls("SetShadersThreadable"))
            if (const void* program = call.Pointer(1 + 3 * kShaderVertex))
                programs.push_back(static_cast<const RecordingGpuProgram*>(program)->GetSourceText());
        programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
        return programs;
    }

    // Keeps the test's quality level in force for as long as it lives; Level() edits that level in
    // place.
    std::unique_ptr<QualityScope> m_Quality;
    std::unique_ptr<CullResults> m_Results;
    // Working copy of the last cull's shadow data, both read and written by RenderShadowMap.
    ShadowCullData m_Data;
    // Room for one world-to-shadow matrix per cascade, four at most. Unused ones come back with a
    // zero in their last element, which tests use to tell them from written ones.
    Matrix4x4f m_Matrices[4];
    // Maps and blur results taken from the temporary pool that the test still owns. TearDown gives
    // them back, so a test must not release one of them itself.
    std::vector<RenderTexture*> m_Taken;
    Shader* m_CasterShader = nullptr;
    Shader* m_PlainShader = nullptr;
    Ormel::Material* m_CasterMaterial = nullptr;
    Ormel::Material* m_PlainMaterial = nullptr;
};
} // namespace

TEST_F(Shadows, DevicesSupportShadowsWithEveryFeatureAndSoftShadowsWhereDeviceAndLevelAllow)
{
    // Each case starts again from the recorded capabilities, so exactly one change separates it
    // from the supported device.
    const GraphicsCaps recorded = gGraphicsCaps;
    struct Case
    {
        // The lambdas capture nothing, which lets them convert to the plain function pointer
        // below. The two shader level cases place the threshold above 10 and no higher than 20.
        const char* name;
        void (*change)(GraphicsCaps&);
        bool supported;
    } cases[] = {
        {"all", [](GraphicsCaps&) {}, true},
        {"shader level 10", [](GraphicsCaps& c) { c.shaderCaps = 10; }, false},
        {"shader level 20", [](GraphicsCaps& c) { c.shaderCaps = 20; }, true},
        {"no render to texture", [](GraphicsCaps& c) { c.hasRenderToTexture = false; }, false},
        {"no cube targets", [](GraphicsCaps& c) { c.hasRenderToCubemap = false; }, false},
        {"no depth format", [](GraphicsCaps& c) { c.supportsRenderTextureFormat[1] = false; }, false},
        {"power-of-two targets only", [](GraphicsCaps& c) { c.npotRT = 0; }, false},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps = recorded;
        c.change(gGraphicsCaps);
        EXPECT_EQ(IsShadowSupportedByDevice(), c.supported) << c.name;
    }

    // The first row meets every condition and each later row breaks one of them: the device
    // refuses, the level allows only hard shadows, or the shadow distance is zero.
    struct Soft
    {
        bool deviceRefuses;
        int levelShadows;
        float distance;
        bool enabled;
    } soft[] = {{false, 2, 40.0f, true}, {true, 2, 40.0f, false}, {false, 1, 40.0f, false}, {false, 2, 0.0f, false}};
    for (const Soft& s : soft)
    {
        gGraphicsCaps = recorded;
        gGraphicsCaps.softShadowsUnsupported = s.deviceRefuses;
        Level().shadows = s.levelShadows;
        Level().shadowDistance = s.distance;
        EXPECT_EQ(IsSoftShadowEnabled(), s.enabled) << s.deviceRefuses << " " << s.levelShadows << " " << s.distance;
    }
}

TEST_F(Shadows, CullDataTakesTheNearerFarPlaneAndRebuildsCustomProjections)
{
    // A far plane at 30 is nearer than the level's 40 and wins; at 1000 the level's 40 wins. The
    // camera keeps the far plane of 1000 for the checks that follow.
    Camera* camera = MakeViewer("Viewer");
    for (float far : {30.0f, 1000.0f})
    {
        camera->SetFar(far);
        EXPECT_EQ(Cull(camera).shadowDistance, std::min(far, 40.0f)) << far;
    }

    // A standard projection is used as it stands.
    ShadowCullData& plain = Cull(camera);
    // Checked before the next Cull, because plain refers to m_Data and would then show the data of
    // the oblique camera.
    EXPECT_TRUE(Matrix4x4CompareApproximately(plain.shadowWorldToClip, camera->GetWorldToClipMatrix(), 1e-6f));

    // A tilted near plane leaves the edges' far ends off where the near ends predict them.
    Matrix4x4f oblique = camera->GetProjectionMatrix();
    // Row 2 produces clip depth, so adding to its x column makes depth depend on the sideways
    // position and tilts the near and far planes. The rows for x, y and w are untouched, so the
    // sides of the view stay where they were.
    oblique.Get(2, 0) += 0.5f;
    camera->SetProjectionMatrix(oblique);
    ShadowCullData& data = Cull(camera);
    EXPECT_TRUE(Matrix4x4CompareApproximately(data.cameraWorldToClip, camera->GetWorldToClipMatrix(), 1e-6f));
    // The cull data keeps two matrices: the camera's own, oblique one, and one for shadows rebuilt
    // as a standard projection over the same near and far range. The last check shows that they
    // differ by more than the tolerances used here, so the first two cannot both pass by accident.
    const Matrix4x4f standard = Multiply(camera->GetProjectionForRange(camera->GetNear(), camera->GetFar()),
                                         camera->GetWorldToCameraMatrix());
    EXPECT_TRUE(Matrix4x4CompareApproximately(data.shadowWorldToClip, standard, 1e-5f));
    EXPECT_FALSE(Matrix4x4CompareApproximately(data.shadowWorldToClip, data.cameraWorldToClip, 1e-3f));
}

TEST_F(Shadows, TheCullingSphereMovesAheadByTheFieldOfViewAndTheFadeRampsOverTheLastFifth)
{
    Camera* camera = MakeViewer("Viewer", Vector3f(1, 2, 3));
    // The factor is 0.4 * (1 - fov / 180), never below zero. At 60 degrees it is 0.2667; at 200
    // the formula would give a negative value, and 0 is used instead.
    struct Case
    {
        float fov;
        float k;
    } cases[] = {{60.0f, 0.4f * (1.0f - 60.0f / 180.0f)}, {180.0f, 0.0f}, {200.0f, 0.0f}, {0.0f, 0.4f}};
    for (const Case& c : cases)
    {
        camera->SetFov(c.fov);
        EXPECT_FLOAT_EQ(GetShadowSphereOffsetFactor(*camera), c.k) << c.fov;
        Vector3f centre;
        float radius = 0.0f;
        ASSERT_TRUE(GetShadowCullingSphere(*camera, centre, radius));
        // Offset and radius always add up to the shadow distance, so the sphere's front stays put
        // as the field of view changes. At 60 degrees the centre moves 10.67 ahead, to z = 13.67,
        // and the radius shrinks to 29.33, reaching z = 43, which is 40 from the camera.
        EXPECT_NEAR(centre.z, 3.0f + c.k * 40.0f, 1e-4f) << c.fov;
        EXPECT_FLOAT_EQ(radius, (1.0f - c.k) * 40.0f) << c.fov;
    }

    // With the close fit the fade is measured from the camera, so the centre is its position with
    // w at 0. The first component is 1 - 0.75, the light left in full shadow. The last two turn a
    // distance d into d / 8 - 4, which is 0 at 32 and 1 at 40.
    Level().shadowProjection = 0;
    Vector4f fade, centre;
    EXPECT_FALSE(CalculateShadowFadeParams(*camera, fade, centre, 0.75f));
    EXPECT_EQ(Components(fade), (std::vector<float>{0.25f, 1000.0f / 40.0f, 1.0f / 8.0f, -32.0f / 8.0f}));
    EXPECT_EQ(Components(centre), (std::vector<float>{1, 2, 3, 0}));

    // With no shadow distance the ramp becomes the constant 1, completely faded at any depth,
    // instead of dividing by a zero width. The second component does divide by the distance and
    // becomes infinite.
    Level().shadowDistance = 0.0f;
    EXPECT_FALSE(CalculateShadowFadeParams(*camera, fade, centre, 0.75f));
    EXPECT_EQ(Components(fade), (std::vector<float>{0.25f, std::numeric_limits<float>::infinity(), 0.0f, 1.0f}));
}

TEST(ShadowCasterPlanes, LightsInsideJustOutsideAndAlongTheViewBoundTheirCasters)
{
    // The projection alone serves as the world-to-clip matrix, so the eye is at the origin looking
    // down -z. With 60 degrees and an aspect of 1, the view reaches 0.577 times the depth to each
    // side: 28.9 at a depth of 50 and 57.7 at the far plane.
    Matrix4x4f worldToClip, clipToWorld;
    Matrix4x4SetPerspective(worldToClip, 60.0f, 1.0f, 1.0f, 100.0f);
    Matrix4x4Invert(worldToClip, clipToWorld);
    Plane frustum[6];
    ExtractProjectionPlanes(worldToClip, frustum);
    const Vector3f eye(0, 0, 0);
    const bool none[6] = {};
    Plane out[kMaxShadowCasterPlanes];
    // Recomputed planes are compared within a small tolerance, normal and distance apart, because
    // they need not match bit for bit.
    auto same = [](const Plane& a, const Plane& b) {
        return SqrMagnitude(a.m_Normal - b.m_Normal) < 1e-10f && std::fabs(a.m_Distance - b.m_Distance) < 1e-5f;
    };

    // Inside: the six planes, no edge.
    const Vector3f inside(0, 0, -10);
    // The fifth argument is a position for light types 0 and 2, and a direction of travel for type
    // 1. The output array must hold kMaxShadowCasterPlanes entries, as edge planes can be added to
    // the frustum's own.
    ASSERT_EQ(CalculateShadowCasterCullPlanes(frustum, clipToWorld, eye, 2, inside, out, none, 1.0f, 1.0f), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(same(out[i], frustum[i])) << i;

    // 0.005 outside the left plane: that plane moves through the light, and takes no edge.
    const Plane& left = frustum[kPlaneFrustumLeft];
    // Plane distances are positive inside the view. Subtracting the point's own distance plus
    // 0.005 along the normal therefore leaves it exactly 0.005 outside the left plane, and a plane
    // moved out by the same 0.005 passes through the light.
    const Vector3f outside = inside - left.m_Normal * (Dot(left.m_Normal, inside) + left.m_Distance + 0.005f);
    ASSERT_EQ(CalculateShadowCasterCullPlanes(frustum, clipToWorld, eye, 0, outside, out, none, 1.0f, 1.0f), 6);
    EXPECT_NEAR(Dot(out[0].m_Normal, outside) + out[0].m_Distance, 0.0f, 1e-5f);
    EXPECT_NEAR(out[0].m_Distance, left.m_Distance + 0.005f, 1e-5f);
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(same(out[i], frustum[i])) << i;

    // Along the view: the near plane faces away and goes, the far plane stays, and each side's
    // edge with the far plane bounds the sides.
    const int count =
        CalculateShadowCasterCullPlanes(frustum, clipToWorld, eye, 1, Vector3f(0, 0, -1), out, none, 1.0f, 1.0f);
    // Five is the far plane plus one edge plane for each of the four sides. The side planes
    // themselves must go: they narrow towards the eye, and a caster beside the view near the eye
    // can still shadow something further in.
    ASSERT_EQ(count, 5);
    EXPECT_TRUE(same(out[0], frustum[kPlaneFrustumFar]));
    for (int i = 0; i < count; ++i)
        EXPECT_FALSE(same(out[i], frustum[kPlaneFrustumNear])) << i;
    // Every point of the view stays inside the planes (the edges face the frustum), and a point
    // past the far plane or beside the far corners does not.
    for (const Vector3f& point : {Vector3f(0, 0, -99), Vector3f(0, 0, -0.5f), Vector3f(50, 50, -99.5f)})
        EXPECT_EQ(DistanceOutsidePlanes(point, out, count), 0.0f) << point.x << " " << point.z;
    // Each point breaks a bound of its own: 101 is past the far plane at 100, x = 70 is beyond
    // 57.7, and y = -70 is below it even at half the depth.
    for (const Vector3f& point : {Vector3f(0, 0, -101), Vector3f(70, 0, -99.0f), Vector3f(0, -70, -50.0f)})
        EXPECT_GT(DistanceOutsidePlanes(point, out, count), 0.0f) << point.x << " " << point.y << " " << point.z;

    // Oblique directional lights and point lights outside the view: whatever edges bound the
    // casters, nothing in the view and nothing between it and the light is culled; what lies
    // downstream of the view is.
    struct Oblique
    {
        int type;
        // A direction when the type is 1, normalized before use, and otherwise the light's
        // position.
        Vector3f light;
    } lights[] = {{1, Vector3f(0.5f, 0, -1)}, {1, Vector3f(0, -0.3f, -1)}, {1, Vector3f(1, 0, 0.2f)},
                  {1, Vector3f(0, 1, 0)},     {1, Vector3f(-0.3f, 0.3f, 1)}, {2, Vector3f(80, 0, -50)},
                  {2, Vector3f(0, 10, 20)}};
    // All five lie within 0.577 times their depth. The tightest are (-50, -50, -95), where the
    // limit is 54.8, and (0, 0.5, -1.5), where it is 0.87, so they test the planes close to the
    // corners and the near plane.
    const Vector3f inView[] = {Vector3f(0, 0, -50), Vector3f(25, 25, -50), Vector3f(-25, 0, -50),
                               Vector3f(0, 0.5f, -1.5f), Vector3f(-50, -50, -95)};
    for (const Oblique& o : lights)
    {
        const Vector3f light = o.type == 1 ? Normalize(o.light) : o.light;
        const int planes = CalculateShadowCasterCullPlanes(frustum, clipToWorld, eye, o.type, light, out, none, 1.0f, 1.0f);
        for (const Vector3f& point : inView)
        {
            EXPECT_EQ(DistanceOutsidePlanes(point, out, planes), 0.0f) << light.x << " " << light.y << " " << light.z;
            // For a directional light, a step of 30 back against its direction; for a point light,
            // halfway from the point to the light. A caster at either place shadows the visible
            // point, so culling it would lose a shadow on screen.
            const Vector3f upstream = o.type == 1 ? point - light * 30.0f : point + (light - point) * 0.5f;
            EXPECT_EQ(DistanceOutsidePlanes(upstream, out, planes), 0.0f)
                << "between the light and the view: " << light.x << " " << light.y << " " << light.z;
        }
        if (o.type == 1)
        {
            // No point of the view is more than about 96 from its middle at (0, 0, -50), so 200
            // further along the light is past all of it. Something there can only shadow what is
            // not visible.
            EXPECT_GT(DistanceOutsidePlanes(Vector3f(0, 0, -50) + light * 200.0f, out, planes), 0.0f)
                << "downstream: " << light.x << " " << light.y << " " << light.z;
        }
    }
}

TEST_F(Shadows, CastersAreRenderersWithCasterPassesWithinTheirLayerDistanceAndLightmapRules)
{
    Camera* camera = MakeViewer("Viewer");
    float distances[32] = {};
    // Only layer 4 has a limit. The zeros left for the other layers mean no limit, which is why
    // the layer 0 box at 500 still casts in the first case.
    distances[4] = 10.0f;
    camera->SetLayerCullDistances(distances);
    ShadowCullData& data = Cull(camera);
    // The node is filled in by hand with only what the candidate test needs. The bounds come from
    // the table and not from the renderer, so the renderer can stay where it is through all the
    // cases.
    SceneNode node;
    MeshRenderer* renderer = MakeCaster("Caster", Vector3f(0, 0, 5));
    node.renderer = renderer;
    struct Case
    {
        int layer;
        float z;
        bool spherical;
        bool casts;
    } cases[] = {{0, 500.0f, false, true}, {4, 500.0f, false, false}, {4, 9.0f, false, true},
                 {4, 9.0f, true, true},    {4, 11.0f, true, false},   {31, 0.0f, false, false}};
    // With the limit of 10, layer 4 casts at 9 and not at 11 or 500. Layer 31 is refused by the
    // mask, which has its bit cleared, wherever the box is.
    for (const Case& c : cases)
    {
        node.layer = c.layer;
        data.layerCullSpherical = c.spherical;
        const AABB box(Vector3f(0, 0, c.z), Vector3f(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(IsShadowCasterCandidate(data, false, ~(1u << 31), node, box), c.casts)
            << c.layer << " " << c.z << " " << c.spherical;
    }
    // The mask now admits every layer and the layer has no distance limit, so the renderer's own
    // flag is the only thing left that can refuse it.
    renderer->SetCastShadows(false);
    node.layer = 0;
    EXPECT_FALSE(IsShadowCasterCandidate(data, false, ~0u, node, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1))));

    // Lightmapped renderers cast on the forward path only with dual lightmaps; renderers
    // without a caster pass never do.
    renderer->SetCastShadows(true);
    // A lightmap index of 0 is enough to make a renderer count as lightmapped. The third box
    // carries the casting flag but its material lacks the caster pass, so it must be absent from
    // both lists.
    MakeCaster("Baked", Vector3f(2, 0, 5))->SetLightmapIndex(0);
    MakeCaster("Unlit", Vector3f(-2, 0, 5), m_PlainMaterial);
    Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0));
    // Runs the whole caster selection again from a new Cull, because the lightmap mode reaches it
    // through the cull parameters. The index lists need room for every renderer of their kind
    // before culling fills them; collecting then turns the surviving nodes into casters with their
    // passes.
    auto casters = [&] {
        ShadowCullData& culled = Cull(camera);
        IndexList lists[kVisibleListCount];
        for (int kind = 0; kind < kVisibleListCount; ++kind)
            lists[kind].Allocate(culled.sceneCullParameters->renderers[kind].count);
        CullShadowCasters(*sun, culled, culled.sceneCullParameters->singleLightmapsInForward, lists);
        ShadowCasterPasses passes(kMemTempAlloc);
        ShadowCasters found(kMemTempAlloc);
        MinMaxAABB inView;
        CollectShadowCasters(*sun, culled, lists, inView, passes, found);
        Strings names;
        for (const ShadowCasterEntry& caster : found)
        {
            names.push_back(static_cast<MeshRenderer*>(caster.node->renderer)->GetName());
            // A caster's passes are the range from firstPass up to but not including endPass, in
            // the array shared by all casters. Each material here has a single caster pass, so
            // each range holds one.
            EXPECT_EQ(caster.endPass - caster.firstPass, 1u);
            EXPECT_EQ(passes[(size_t)caster.firstPass].shader, m_CasterShader);
        }
        return names;
    };
    // In single mode the baked box has its shadow in the lightmap and is left out. Dual lightmaps
    // used on the forward path bring it back.
    Lightmaps().SetLightmapsMode(LightmapSettings::kSingleLightmapsMode);
    EXPECT_EQ(casters(), Strings{"Caster"});
    Lightmaps().SetLightmapsMode(LightmapSettings::kDualLightmapsMode);
    Lightmaps().SetUseDualLightmapsInForward(true);
    EXPECT_EQ(casters(), (Strings{"Caster", "Baked"}));
}

TEST_F(Shadows, CascadeCasterMasksDropCascadesACasterCannotReach)
{
    Camera* camera = MakeViewer("Viewer");
    ShadowCullData& data = Cull(camera);
    const AABB near(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f));
    SceneNode node;
    ShadowCasters casters(kMemTempAlloc);
    // The entry points at the node and the box, so both must outlive the casters. It covers passes
    // 0 up to 1 and starts with mask 1, the bit of cascade 0.
    casters.push_back({&node, &near, 0, 1, 1});
    ShadowCascadeInfo cascades[1];
    cascades[0].valid = true;
    // The light shines straight down, so a shadow from the box around (0, 0, 5) falls below it and
    // cannot come near a sphere of radius 1 around (100, 100, 100).
    cascades[0].sphereCentre = Vector3f(100, 100, 100);
    cascades[0].sphereRadius = 1.0f;
    // A quarter turn about x, which carries +z onto (0, -1, 0) and so agrees with the light
    // direction passed beside it.
    const Quaternionf down(0.70710677f, 0.0f, 0.0f, 0.70710677f);

    // Close fit with one cascade leaves the masks alone; the stable fit's sphere test does not.
    Level().shadowProjection = 0;
    CalculateCascadeCasterMasks(casters, cascades, 1, down, Vector3f(0, -1, 0), data);
    EXPECT_EQ(casters[0].cascadeMask, 1);
    Level().shadowProjection = 1;
    CalculateCascadeCasterMasks(casters, cascades, 1, down, Vector3f(0, -1, 0), data);
    EXPECT_EQ(casters[0].cascadeMask, 0);
    // The box covers z from 4.5 to 5.5 and the sphere now covers 5 to 7, so they overlap. The mask
    // was 0 after the previous call and returns to 1, which shows that it is worked out anew each
    // time and not merely reduced.
    cascades[0].sphereCentre = Vector3f(0, 0, 6);
    CalculateCascadeCasterMasks(casters, cascades, 1, down, Vector3f(0, -1, 0), data);
    EXPECT_EQ(casters[0].cascadeMask, 1);
}

TEST(ShadowCascades, SplitsFollowTheTablesAndOtherCountsClampToThem)
{
    // Three cascades fall back to two, seven to four and zero to one. The four-way split puts its
    // borders at 1, 3 and 7 fifteenths, so each cascade is twice as long as the one before.
    struct Case
    {
        int count;
        std::vector<float> fractions;
    } cases[] = {
        {1, {0.0f, 1.0f}},
        {2, {0.0f, 0.33333334f, 1.0f}},
        {3, {0.0f, 0.33333334f, 1.0f}},
        {4, {0.0f, 0.06666667f, 0.2f, 0.46666667f, 1.0f}},
        {7, {0.0f, 0.06666667f, 0.2f, 0.46666667f, 1.0f}},
        {0, {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        float distances[5] = {}, fractions[5] = {};
        CalculateCascadeSplitDistances(c.count, distances, fractions, 1.0f, 101.0f);
        const int used = (int)c.fractions.size();
        EXPECT_EQ(std::vector<float>(fractions, fractions + used), c.fractions) << c.count;
        // Distances run linearly from the near value to the far one: with two cascades between 1
        // and 101 the border is 1 + 100 / 3 = 34.33. There is one more border than there are
        // cascades, and entries past those are not examined.
        for (int i = 0; i < used; ++i)
            EXPECT_FLOAT_EQ(distances[i], 1.0f + 100.0f * c.fractions[(size_t)i]) << c.count << " " << i;
    }
}

TEST_F(Shadows, CascadesSplitTheShadowDistanceAndTileTheMap)
{
    Camera* camera = MakeViewer("Viewer");
    MakeCaster("Caster", Vector3f(0, 0, 10));
    Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(0.3f, -1, 0.2f));
    const MinMaxAABB receivers = Around(Vector3f(0, -1, 10), 5.0f);

    // One cascade: the splits run on past the shadow distance by tenths.
    Level().shadowDistance = 50.0f;
    // The cull takes in the shadow distance, so it has to follow the change to 50.
    Cull(camera);
    ASSERT_NE(Render(sun, receivers), nullptr);
    EXPECT_EQ(m_Data.cascadeCount, 1);
    // Each split past the first cascade's end is 1.1 times the previous one: 50, 55, 60.5, 66.55.
    const float expected[5] = {camera->GetNear(), 50.0f, 55.0f, 60.5f, 66.55f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(m_Data.splitDistances[i], expected[i], 1e-3f) << i;

    // A device that collects screen-space shadows takes the level's cascades: two side by side
    // in a map half as high, four in a 2 × 2 grid, one with a border of one texel.
    gGraphicsCaps.hasScreenSpaceShadows = true;
    struct Case
    {
        int levelCascades;
        int cascades;
        int widthOverHeight;
        std::vector<std::vector<int>> viewports;
    } cases[] = {
        {1, 1, 1, {{1, 1, 2046, 2046}}},
        {2, 2, 2, {{0, 0, 1024, 1024}, {1024, 0, 1024, 1024}}},
        {3, 2, 2, {{0, 0, 1024, 1024}, {1024, 0, 1024, 1024}}},
        {4, 4, 1, {{0, 0, 1024, 1024}, {1024, 0, 1024, 1024}, {0, 1024, 1024, 1024}, {1024, 1024, 1024, 1024}}},
    };
    // A 512 × 512 view at level 3: nextPow2(1945) = 2048.
    camera->SetTargetBuffers(MakeRenderTexture(512, 512));
    gGraphicsCaps.videoMemoryMB = 512;
    for (const Case& c : cases)
    {
        Level().shadowCascades = c.levelCascades;
        Cull(camera);
        // Drops the calls of earlier renders, so the viewports read below belong to this map
        // alone.
        Device().GetCalls().Clear();
        RenderTexture* map = Render(sun, receivers);
        ASSERT_NE(map, nullptr) << c.levelCascades;
        EXPECT_EQ(m_Data.cascadeCount, c.cascades);
        EXPECT_EQ(map->GetWidth(), 2048);
        EXPECT_EQ(map->GetWidth() / map->GetHeight(), c.widthOverHeight);
        const std::vector<std::vector<int>> viewports = Viewports();
        // Other viewports may be set while the map is prepared, so only the last ones are
        // compared, one per cascade in order. With two cascades the map is 2048 × 1024, giving two
        // tiles of 1024; a single cascade loses a texel on each side, leaving 2046.
        ASSERT_GE(viewports.size(), c.viewports.size());
        EXPECT_EQ(std::vector<std::vector<int>>(viewports.end() - (long)c.viewports.size(), viewports.end()),
                  c.viewports)
            << c.levelCascades;
        for (int k = c.cascades; k < 4; ++k)
            EXPECT_EQ(m_Matrices[k].m_Data[15], 0.0f) << "zero beyond the cascades";
        EXPECT_EQ(Device().GetFrameStats().GetCounters().shadowCasters > 0, true);
    }

    // An orthographic camera keeps one cascade from its near plane to the shadow distance.
    camera->SetOrthographic(true);
    // Four cascades are asked for on a device that would allow them, so the single cascade that
    // results is due to the orthographic camera alone.
    Level().shadowCascades = 4;
    Cull(camera);
    Render(sun, receivers);
    EXPECT_EQ(m_Data.cascadeCount, 1);
    EXPECT_EQ(m_Data.splitDistances[0], camera->GetNear());
    EXPECT_EQ(m_Data.splitDistances[1], 50.0f);
}

TEST(ShadowMapSize, TheViewAndLightScreenSizeSetTheSideWithinTheDevicesLimits)
{
    // There is no fixture here, so the global capabilities are saved and put back by hand for the
    // tests that run afterwards.
    const GraphicsCaps saved = gGraphicsCaps;
    struct Case
    {
        const char* name;
        int type;
        float viewWidth, viewHeight;
        // The light's part of the view, in fractions. Half of a 1024 view is 512 pixels wide: the
        // point light gets a 512 map with no shift, while the spot light reaches 512 after one
        // halving, so its map starts out twice as large.
        Rectf rect;
        // Halvings applied after the size is chosen. A small directional view gives 1024, which
        // shift 3 turns into 128; shift 6 would give 16, but directional maps stop at 32. Spot and
        // point maps may go down to 16.
        int shift;
        int videoMemoryMB;
        int maxRenderTexture;
        int size;
    } cases[] = {
        {"directional, 512 MB", Light::kDirectional, 2048, 1536, Rectf(0, 0, 1, 1), 0, 512, 8192, 4096},
        {"directional, target limit", Light::kDirectional, 2048, 1536, Rectf(0, 0, 1, 1), 0, 512, 2048, 2048},
        {"directional, 256 MB", Light::kDirectional, 2048, 1536, Rectf(0, 0, 1, 1), 0, 256, 8192, 2048},
        // A small view's map is that of a 270-pixel view (1024), before the quality's shift.
        {"directional, small", Light::kDirectional, 20, 10, Rectf(0, 0, 1, 1), 3, 512, 8192, 128},
        {"directional, 128 pixels", Light::kDirectional, 128, 128, Rectf(0, 0, 1, 1), 0, 512, 8192, 1024},
        {"directional, smallest after the shift", Light::kDirectional, 20, 10, Rectf(0, 0, 1, 1), 6, 512, 8192, 32},
        {"spot, small", Light::kSpot, 20, 10, Rectf(0, 0, 0.1f, 0.1f), 3, 512, 8192, 16},
        {"point, small", Light::kPoint, 20, 10, Rectf(0, 0, 0.1f, 0.1f), 3, 512, 8192, 16},
        {"spot, half the view", Light::kSpot, 1024, 768, Rectf(0, 0, 0.5f, 0.25f), 1, 512, 8192, 512},
        {"point, half the view", Light::kPoint, 1024, 768, Rectf(0, 0, 0.5f, 0.25f), 0, 512, 8192, 512},
        {"area", 3, 1024, 768, Rectf(0, 0, 1, 1), 0, 512, 8192, 128},
    };
    for (const Case& c : cases)
    {
        // With 256 MB the largest directional map is 2048 where 512 MB allows 4096. The cube limit
        // is set along with the 2D one because a point light's map is a cube and has its own
        // device limit.
        gGraphicsCaps.videoMemoryMB = c.videoMemoryMB;
        gGraphicsCaps.maxRenderTextureSize = c.maxRenderTexture;
        gGraphicsCaps.maxCubeMapSize = c.maxRenderTexture;
        EXPECT_EQ(CalculateShadowMapSize(c.type, c.viewWidth, c.viewHeight, c.rect, c.shift), c.size) << c.name;
    }
    gGraphicsCaps = saved;
}

TEST_F(Shadows, MapsHalveWithinTheMemoryBudgetAndLightsDrawUnshadowedBelowFiveTexels)
{
    // 1 MB: the budget is 307 KB, and a 2048 map of depth with a 16-bit buffer takes 8 MB.
    gGraphicsCaps.videoMemoryMB = 1;
    int width = 2048, height = 2048;
    // Each halving of both sides quarters the memory: 8192 KB, 2048, 512, then 128 at a side of
    // 256, the first below 307. Doubling that side again gives 512 KB, which is over the budget,
    // as the last check expects.
    FitShadowMapToMemoryBudget(width, height, kRTFormatDepth, false);
    EXPECT_EQ(width, height);
    EXPECT_LT(width, 2048);
    EXPECT_LT(EstimateRenderTextureSize(width, height, 1, kRTFormatDepth, 1, kTexDim2D, false) / 1024, 307);
    EXPECT_GE(EstimateRenderTextureSize(2 * width, 2 * height, 1, kRTFormatDepth, 1, kTexDim2D, false) / 1024, 307)
        << "halved no further than needed";

    Camera* camera = MakeViewer("Viewer");
    MakeCaster("Caster", Vector3f(0, 0, 10));
    Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0));
    // No size fits a budget of nothing, so halving goes on until the side is too small to be
    // useful and no map is made. The pool's count must not change, since the caller gets null and
    // would have nothing to release.
    gGraphicsCaps.videoMemoryMB = 0;
    Cull(camera);
    const int taken = GetTemporaryRenderTexturePool()->GetTakenCount();
    EXPECT_EQ(Render(sun, Around(Vector3f(0, 0, 10), 5.0f)), nullptr);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), taken);
}

TEST_F(Shadows, EachLightTypeSetsItsBiasAndProjectionRange)
{
    Camera* camera = MakeViewer("Viewer");
    MakeCaster("Caster", Vector3f(0, 0, 10));
    const MinMaxAABB receivers = Around(Vector3f(0, 0, 10), 3.0f);
    static const FastPropertyName projectionParams("_ShadowProjectionParams");
    auto projection = [] { return Components(Glintmark::GetGlobalProperties().GetVector(projectionParams)); };

    Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 10), Vector3f(0, -1, 0));
    Cull(camera);
    ASSERT_NE(Render(sun, receivers), nullptr);
    // For a directional light the x component is only checked to be positive, as it is not the
    // plain 0.25 set on the light. The y component of 1 sets this type apart from the spot light
    // below, which passes its bias unchanged with y at 0.
    EXPECT_EQ(BuiltinVector("ormel_LightShadowBias").y, 1.0f);
    EXPECT_GT(BuiltinVector("ormel_LightShadowBias").x, 0.0f);

    Light* spot = ShadowedLight("Spot", Light::kSpot, Vector3f(0, 5, 10), Vector3f(0, -1, 0));
    spot->SetRange(20.0f);
    spot->SetSpotAngle(60.0f);
    Cull(camera);
    ASSERT_NE(Render(spot, receivers), nullptr);
    EXPECT_EQ(Components(BuiltinVector("ormel_LightShadowBias")), (std::vector<float>{0.25f, 0, 0, 0}));
    // A spot light's near plane is a twenty-fifth of its range, 0.8 for a range of 20, and the far
    // plane is the range itself.
    EXPECT_EQ(projection(), (std::vector<float>{0, 0.04f * 20.0f, 20.0f, 0}));

    struct Case
    {
        float range;
        float nearPlane, farPlane;
    } cases[] = {{0.5f, 0.005f, 0.505f}, {50.0f, 0.01f, 50.5f}};
    // A point light's far plane is 1.01 times the range. Its near plane is a hundredth of the
    // range but at most 0.01, so a range of 0.5 gives 0.005 while a range of 50 stays at 0.01.
    for (const Case& c : cases)
    {
        Light* bulb = ShadowedLight("Bulb", Light::kPoint, Vector3f(0, 0.6f, 10), Vector3f(0, 0, 1));
        bulb->SetRange(c.range);
        Cull(camera);
        // A recognizable translation is put in the first matrix beforehand. If the point light
        // wrote to it, the 7 would be gone; the second matrix is cleared all the same.
        Matrix4x4SetTranslate(m_Matrices[0], Vector3f(7, 8, 9));
        ASSERT_NE(Render(bulb, receivers), nullptr) << c.range;
        EXPECT_EQ(m_Matrices[0].Get(0, 3), 7.0f) << "a point light writes no matrix";
        EXPECT_EQ(m_Matrices[1].m_Data[15], 0.0f);
        const std::vector<float> params = projection();
        EXPECT_FLOAT_EQ(params[1], c.nearPlane) << c.range;
        EXPECT_FLOAT_EQ(params[2], c.farPlane) << c.range;
        EXPECT_EQ(Components(BuiltinVector("_LightPositionRange")), (std::vector<float>{0, 0.6f, 10, 1.0f / c.range}));
        // Removes this case's lamp so that the next one is culled and drawn without it.
        DestroyObjectHighLevel(bulb->GetGameObject());
    }
}

TEST_F(Shadows, KeywordsFollowTheLightAndResetLeavesOnlyShadowsOff)
{
    struct Case
    {
        // Here the soft keyword needs the light's type to be 2 and the last argument to be true.
        // The point light has type 1 and goes without it although soft shadows are allowed, and
        // the second row has type 2 but is refused them.
        int type, shadowType;
        bool screen, soft;
        Strings on;
    } cases[] = {
        {Light::kDirectional, 2, false, true, {"SHADOWS_DEPTH", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"}},
        {Light::kDirectional, 2, true, false, {"SHADOWS_SCREEN", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"}},
        {Light::kPoint, 1, false, true, {"SHADOWS_CUBE"}},
        {Light::kSpot, 2, false, false, {"SHADOWS_DEPTH", "SHADOWS_NATIVE"}},
    };
    for (const Case& c : cases)
    {
        // Keywords are global, so each case starts from the reset state, whatever an earlier test
        // or case left on.
        ResetShadowKeywords();
        SetShadowKeywords(c.type, c.shadowType, c.screen, c.soft);
        EXPECT_EQ(ShadowKeywordsOn(), c.on) << c.type << " " << c.screen;
        ResetShadowKeywords();
        EXPECT_EQ(ShadowKeywordsOn(), Strings{"SHADOWS_OFF"});
    }
    // The spot light keeps its depth map but must not use the native comparison on such a device,
    // so one keyword disappears.
    gGraphicsCaps.nativeShadowMapsUnusableForSpot = true;
    SetShadowKeywords(Light::kSpot, 1, false, false);
    EXPECT_EQ(ShadowKeywordsOn(), Strings{"SHADOWS_DEPTH"});
    ResetShadowKeywords();
}

TEST_F(Shadows, SamplingSetsTheMapItsMatrixTheFadeAndHalfTexelOffsets)
{
    Camera* camera = MakeViewer("Viewer", Vector3f(1, 2, 3));
    Level().shadowProjection = 0;
    // Sampling only needs a texture of known size, so none is rendered. Unequal sides of 256 and
    // 128 make a swap of width and height show in the offsets.
    RenderTexture* map = GetTemporaryRenderTexturePool()->GetTempBuffer(256, 128, 1, kRTFormatDepth, 0, 1, 1);
    ASSERT_NE(map, nullptr);
    m_Taken.push_back(map);
    Light* bulb = ShadowedLight("Bulb", Light::kPoint, Vector3f(4, 5, 6), Vector3f(0, 0, 1));
    // The shader receives the reciprocal of the range, and 1 / 8 = 0.125 is exact, as are the
    // strength of 0.75 and its complement 0.25.
    bulb->SetRange(8.0f);
    ShadowSettings shadows = bulb->GetShadows();
    shadows.m_Strength = 0.75f;
    bulb->SetShadows(shadows);
    Matrix4x4f worldToShadow;
    Matrix4x4SetTranslate(worldToShadow, Vector3f(0.5f, 0.25f, 0.125f));

    for (bool zeroFade : {false, true})
    {
        // The flag clears only the ramp in _LightShadowData, leaving (0.25, 25, 0, 0). The
        // lightmap fade keeps the full ramp in both passes of the loop.
        SetShadowSampling(*camera, *bulb, map, worldToShadow, zeroFade);
        int matrix = -1;
        ASSERT_TRUE(FindBuiltinMatrix("_World2Shadow", matrix));
        EXPECT_TRUE(Matrix4x4CompareApproximately(Device().GetBuiltinParamValues().GetMatrixParam(matrix),
                                                  worldToShadow, 1e-9f));
        EXPECT_EQ(Components(BuiltinVector("_LightPositionRange")), (std::vector<float>{4, 5, 6, 0.125f}));
        // Close fit over a shadow distance of 40: the ramp runs from 32 to 40.
        const std::vector<float> fade = {0.25f, 1000.0f / 40.0f, 0.125f, -4.0f};
        EXPECT_EQ(Components(BuiltinVector("ormel_LightmapFade")), fade);
        EXPECT_EQ(Components(BuiltinVector("_LightShadowData")),
                  zeroFade ? (std::vector<float>{0.25f, 25.0f, 0.0f, 0.0f}) : fade);
        EXPECT_EQ(Components(BuiltinVector("ormel_ShadowFadeCenterAndType")), (std::vector<float>{1, 2, 3, 0}));
        // Offsets 0 and 3 are opposite corners, half a texel either way from the sample, so each
        // is divided by the map's own width and height.
        EXPECT_EQ(Components(BuiltinVector("_ShadowOffsets0")), (std::vector<float>{-0.5f / 256, -0.5f / 128, 0, 0}));
        EXPECT_EQ(Components(BuiltinVector("_ShadowOffsets3")), (std::vector<float>{0.5f / 256, 0.5f / 128, 0, 0}));
    }
}

TEST_F(Shadows, StoredResolutionLevelsBeyondTheirRangeAreClamped)
{
    Camera* camera = MakeViewer("Viewer");
    MakeCaster("Caster", Vector3f(0, 0, 10));
    // The shift is the highest level, 3, minus the light's level after clamping to 0 through 3: 2
    // gives 1 and 7 counts as 3 and gives 0. Only -1 stands for the quality level, here 3; another
    // negative such as -5 is clamped to 0 and gives 3.
    struct Case
    {
        int stored;
        int shift;
    } cases[] = {{-1, 0}, {0, 3}, {2, 1}, {7, 0}, {-5, 3}};
    for (const Case& c : cases)
    {
        Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 10), Vector3f(0, -1, 0), c.stored);
        Cull(camera);
        ASSERT_NE(Render(sun, Around(Vector3f(0, 0, 10), 3.0f)), nullptr) << c.stored;
        EXPECT_EQ(m_Data.resolutionShift, c.shift) << c.stored;
        DestroyObjectHighLevel(sun->GetGameObject());
    }
}

TEST_F(Shadows, CasterPassesDrawSortedAndRestoreTheView)
{
    Camera* camera = MakeViewer("Viewer");
    // A second shader gives the casters two different render states, so the draws cannot all share
    // one.
    Ormel::Material* other = MakeMaterial(MakeShader(true));
    MakeCaster("Near", Vector3f(0, 0, 4));
    MakeCaster("Far", Vector3f(0, 0, 20));
    MakeCaster("Other", Vector3f(1, 0, 10), other);
    ShadowCullData& data = Cull(camera);
    Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0));
    IndexList lists[kVisibleListCount];
    // CullShadowCasters fills these lists without being told their size, so room for every
    // renderer of the kind has to be there first.
    for (int kind = 0; kind < kVisibleListCount; ++kind)
        lists[kind].Allocate(data.sceneCullParameters->renderers[kind].count);
    CullShadowCasters(*sun, data, false, lists);
    ShadowCasterPasses passes(kMemTempAlloc);
    ShadowCasters casters(kMemTempAlloc);
    MinMaxAABB inView;
    CollectShadowCasters(*sun, data, lists, inView, passes, casters);
    ASSERT_EQ(casters.size(), 3u);
    EXPECT_TRUE(inView.IsValid());

    Matrix4x4f view;
    // An unusual view matrix is set before the draws, so that a restored one can be told from a
    // default. The comparison at the end is on bytes: the view has to be put back exactly, not
    // recomputed.
    Matrix4x4SetTranslate(view, Vector3f(1, 2, 3));
    Device().SetViewMatrix(view);
    const int before = Device().GetFrameStats().GetCounters().shadowCasters;
    // Mask 2 is the bit of cascade 1 alone. Cascade 0 then draws the other two casters, and
    // cascade 1 adds only this one, for a total of three.
    casters[1].cascadeMask = 2;
    RenderShadowCasters(0, casters, passes, data);
    EXPECT_EQ(Device().GetFrameStats().GetCounters().shadowCasters - before, 2) << "the caster off cascade 0 is left out";
    RenderShadowCasters(1, casters, passes, data);
    EXPECT_EQ(Device().GetFrameStats().GetCounters().shadowCasters - before, 3);
    EXPECT_EQ(std::memcmp(Device().GetViewMatrix(), view.m_Data, sizeof(view.m_Data)), 0);
}

TEST(ShadowDrawOrder, ItemsSortByKeyWithEqualKeysInTheirOrder)
{
    // Keys are a state (a material hash, mesh and transform type, here random, some negative)
    // above 14 depth bits; few depths make equal keys.
    struct Case
    {
        const char* name;
        size_t count;
        uint32_t states;
        // When set, items arrive already grouped by ascending state, with only the depths out of
        // order. The other cases scatter the states at random.
        bool statesInKeyOrder;
    } cases[] = {
        {"one item", 1, 1, false},
        {"a few, insertion sorted", 60, 5, false},
        {"many over few states", 5000, 4, false},
        {"one state", 300, 1, false},
        {"states met in key order", 2000, 40, true},
        {"more states than the first table holds", 3000, 1500, false},
        {"more states than the ranks' 18 bits", 263000, 263000, false},
    };
    // A fixed seed gives the same items on every run, so a failure can be repeated.
    std::mt19937_64 random(11);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> states(c.states);
        for (int64_t& state : states)
            state = (int64_t)random() >> 14;
        if (c.statesInKeyOrder)
            std::sort(states.begin(), states.end());
        std::vector<ShadowCasterDrawItem> items(c.count);
        for (size_t i = 0; i < c.count; ++i)
        {
            // With 2000 items over 40 states, i * 40 / 2000 gives the first 50 items state 0, the
            // next 50 state 1, and so on.
            const size_t state = c.statesInKeyOrder ? i * c.states / c.count : (size_t)(random() % c.states);
            // The depth is one of seven multiples of 2000, at most 12000, so it fits below 2^14 =
            // 16384 and never touches the state bits. The item's position is stored as its caster
            // index, which lets the check tell equal keys apart.
            items[i] = {(states[state] << 14) | (int64_t)(random() % 7 * 2000), (int32_t)i, 0, nullptr};
        }
        // The sort works between two halves of this buffer and may leave its result in either. The
        // returned pointer therefore leads into it and lasts only as long as it does.
        std::vector<uint64_t> values(2 * c.count);
        const uint64_t* sorted = SortShadowCasterDrawItems(items.data(), c.count, values.data());
        ASSERT_TRUE(sorted == values.data() || sorted == values.data() + c.count);

        std::vector<ShadowCasterDrawItem> expected = items;
        // A stable sort by key alone is the reference, as it keeps items with equal keys in the
        // order they came.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const ShadowCasterDrawItem& a, const ShadowCasterDrawItem& b) { return a.key < b.key; });
        // Mismatches are counted instead of checked one by one, so a failure in the largest case
        // prints one line and not hundreds of thousands. The low 32 bits of each sorted value hold
        // the caster index.
        size_t wrong = 0;
        for (size_t k = 0; k < c.count; ++k)
            wrong += (uint32_t)sorted[k] != (uint32_t)expected[k].casterIndex;
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(Shadows, TheScreenSpaceBlurScalesItsDiscByTheRectangleAndPrefersTheRotatedShader)
{
    // The radius follows the area relative to 640 × 480, kept between 1 and 2: 1024 × 768 gives
    // 2.56 and is cut to 2, 480 × 320 gives 0.5 and is raised to 1, and 800 × 600 stays at 1.5625.
    // The rotated shader takes 0.8 of it, so 2 becomes 1.6.
    struct Case
    {
        float width, height, softness;
        bool rotated;
        float radius;
    } cases[] = {{1024, 768, 1.0f, false, 2.0f},
                 {480, 320, 1.0f, false, 1.0f},
                 {800, 600, 1.0f, false, 800 * 600 / (640.0f * 480.0f)},
                 {1024, 768, 1.0f, true, 1.6f},
                 {1024, 768, 0.0f, false, 0.0f}};
    for (const Case& c : cases)
    {
        float offsets[8][2];
        // The two numbers before the output are the horizontal and vertical steps by which a disc
        // point is scaled. They differ here so that a mix-up of the axes would show.
        CalculateShadowBlurOffsets(c.width, c.height, c.softness, c.rotated, 0.5f, 0.25f, offsets);
        EXPECT_NEAR(offsets[0][0], c.radius * 0.5f * -0.957152f, 1e-5f) << c.width << " " << c.rotated;
        EXPECT_NEAR(offsets[3][1], c.radius * 0.25f * -0.8810998f, 1e-5f) << c.width << " " << c.rotated;
        if (c.softness == 0.0f)
        {
            // Zero times a negative disc coordinate is negative zero, which this comparison
            // accepts as equal to zero.
            for (const auto& offset : offsets)
                EXPECT_TRUE(offset[0] == 0.0f && offset[1] == 0.0f);
        }
    }

    // The blur itself, with both shaders known by name and the rotated one not yet supported.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(
        CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
    // The blur finds its shaders by name through the current mapper, so the test puts in one that
    // knows just these two and remembers the old one.
    Object* previousMapper = GetManagerFromContext(kScriptMapperSlot);
    SetManagerInContext(kScriptMapperSlot, mapper);
    Shader* plain = MakeShader(false);
    // Created without a runtime shader, which makes it unsupported for now. The first blur must
    // therefore choose the plain shader although the rotated one can be found.
    Shader* rotated = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    Track(plain);
    Track(rotated);
    mapper->AddShader(plain, "Hidden/Shadow-ScreenBlur");
    mapper->AddShader(rotated, "Hidden/Shadow-ScreenBlurRotated");
    gGraphicsCaps.hasScreenSpaceShadows = true;
    // The blur's size comes from this viewport and not from its source: the result is 1024 wide,
    // and the disc radius is the capped 2, or 1.6 when rotated.
    Manager().SetCurrentViewPort(RectInt(0, 0, 1024, 768));
    Manager().SetCurrentCamera(MakeViewer("Viewer"));
    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();

    // Runs one blur and checks which shader it used and with what radius. Fatal assertions leave
    // only the lambda, not the test. The calls are cleared at its end, so the count of one draw
    // holds for the second blur as well.
    auto blur = [&](Shader* expectedShader, float radius) {
        RenderTexture* source = pool.GetTempBuffer(256, 128, 0, kRTFormatARGB32, 0, 1, 1);
        ASSERT_NE(source, nullptr);
        // The source belongs to the blur from here on, which returns it to the pool itself. The
        // caller owns the result instead, hence its place in m_Taken.
        RenderTexture* result = BlurScreenSpaceShadows(source, 100.0f, 1.0f, 0.5f);
        ASSERT_NE(result, nullptr);
        m_Taken.push_back(result);
        EXPECT_NE(result, source);
        EXPECT_FALSE(pool.IsTaken(source->GetInstanceID())) << "the source goes back to the pool";
        EXPECT_EQ(result->GetWidth(), 1024);
        const Vector4f params = Glintmark::GetGlobalProperties().GetVector(FastPropertyName("ormel_ShadowBlurParams"));
        EXPECT_FLOAT_EQ(params.x, 0.002f);
        EXPECT_FLOAT_EQ(params.y, 0.02f);
        Ormel::Material* material = nullptr;
        dynamic_array<Object*> materials(kMemTempAlloc);
        // The blur makes its own material and does not hand it out, so it is looked up among all
        // materials by shader. The fixture's materials use other shaders and cannot match.
        FindObjectsOfClass(kClassMaterial, &materials, false);
        for (Object* candidate : materials)
            if (static_cast<Ormel::Material*>(candidate)->GetShader() == expectedShader)
                material = static_cast<Ormel::Material*>(candidate);
        ASSERT_NE(material, nullptr);
        const Vector4f& offset = material->GetProperties().GetVector(FastPropertyName("_BlurOffsets1"));
        // Steps are texels of the 256 × 128 source, even though the radius was chosen from the
        // larger viewport.
        EXPECT_NEAR(offset.x, radius / 256.0f * -0.799006f, 1e-6f);
        EXPECT_NEAR(offset.y, radius / 128.0f * 0.953368f, 1e-6f);
        EXPECT_EQ(Device().GetCalls().Count("ImmediateBegin"), 1);
        EXPECT_GT(Device().GetCalls().Count("SetDepthState"), 0) << "the blur's pass is applied";
        Device().GetCalls().Clear();
    };
    Device().GetCalls().Clear();
    blur(plain, 2.0f);
    // One subshader with a pass is enough to make the rotated shader supported. The next blur has
    // to notice the change and switch over rather than keep its earlier choice.
    Glintmark::RuntimeShader* runtime = new Glintmark::RuntimeShader();
    AddPass(AddSubShader(*runtime));
    runtime->PostLoad();
    rotated->SetRuntimeShader(runtime);
    blur(rotated, 1.6f);

    Manager().SetCurrentCamera(nullptr);
    // The previous mapper goes back before the temporary one is destroyed, so the context never
    // points at a destroyed object.
    SetManagerInContext(kScriptMapperSlot, previousMapper);
    DestroyObjectHighLevel(mapper);
}

namespace
{
// Each pass's vertex program has a variant per shadow keyword that concerns it, named by it, so
// the programs bound tell which keywords were on when a pass was set up.
std::string VariantsOf(const char* pass, const Strings& keywords)
{
    // For the pass "caster" and the keyword SHADOWS_CUBE this writes a subprogram whose text is
    // "!!GLES3caster SHADOWS_CUBE". The recording device reports it without the prefix, as "caster
    // SHADOWS_CUBE", which is the form the tests expect. The fragment program needs no variants,
    // as only vertex programs are compared.
    std::string text = "Program \"vp\" {";
    for (const std::string& keyword : keywords)
        text += " SubProgram \"gles3 \" { Keywords { \"" + keyword + "\" } \"!!GLES3" + pass + " " + keyword + "\" }";
    return text + " } Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } }";
}

std::string ShadowedLoopShader(bool collector)
{
    // Passes list only the keywords that matter to them, so a program's name shows the state at
    // the moment its pass was set up. The collector pass is added only for the case that collects
    // shadows in screen space.
    std::string text = "Shader \"Test/ShadowedLoop\" { SubShader {";
    text += " Pass { Tags { \"LightMode\" = \"ForwardBase\" } " +
            VariantsOf("base", {"SHADOWS_OFF", "SHADOWS_SCREEN"}) + " }";
    text += " Pass { Tags { \"LightMode\" = \"ForwardAdd\" \"ShadowSupport\" = \"True\" } " +
            VariantsOf("add", {"SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_CUBE"}) + " }";
    text += " Pass { Tags { \"LightMode\" = \"ShadowCaster\" } " +
            VariantsOf("caster", {"SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_CUBE"}) + " }";
    if (collector)
        text += " Pass { Tags { \"LightMode\" = \"ShadowCollector\" } " +
                VariantsOf("collector", {"SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN"}) + " }";
    return text + " } }";
}
} // namespace

TEST_F(Shadows, TheForwardLoopDrawsItsMapsAndSamplesThemUnderTheirKeywords)
{
    // Chosen first because the shader text has only gles3 programs and because the capabilities
    // copied below should be those of this device.
    UseDevice(kGfxRendererOpenGLES30);
    // Leaves room for the lamp as a per-pixel light beside the sun, which is what gives it an
    // additive pass.
    Level().pixelLightCount = 4;
    const GraphicsCaps device = gGraphicsCaps;
    struct Case
    {
        const char* name;
        bool opaque;
        bool receiverCasts;
        bool screenSpace;
        // The vertex programs bound, in order, named by pass and keyword.
        Strings programs;
    } cases[] = {
        {"opaque", true, true, false,
         {"caster SHADOWS_DEPTH", "caster SHADOWS_CUBE", "base SHADOWS_SCREEN", "add SHADOWS_CUBE"}},
        {"transparent: no maps, nothing sampled", false, true, false, {"base SHADOWS_OFF", "add SHADOWS_OFF"}},
        {"no caster: the lights draw unshadowed", true, false, false, {"base SHADOWS_OFF", "add SHADOWS_OFF"}},
        {"screen-space collection", true, true, true,
         {"caster SHADOWS_DEPTH", "collector SHADOWS_DEPTH", "caster SHADOWS_CUBE", "base SHADOWS_SCREEN",
          "add SHADOWS_CUBE"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gGraphicsCaps = device;
        gGraphicsCaps.hasScreenSpaceShadows = c.screenSpace;
        Ormel::Material* material =
            Ormel::Material::CreateFromShaderSource(ShadowedLoopShader(c.screenSpace).c_str(), 0);
        Track(material->GetShader());
        Track(material);
        Camera* camera = MakeViewer("Viewer");
        camera->SetTargetBuffers(MakeRenderTexture(320, 240));
        MeshRenderer* receiver = MakeCaster("Receiver", Vector3f(0, 0, 10), material);
        // The receiver is the only object in the scene, so turning its casting off leaves both
        // lights without casters.
        receiver->SetCastShadows(c.receiverCasts);
        Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0.2f));
        Light* lamp = ShadowedLight("Lamp", Light::kPoint, Vector3f(0, 2, 9), Vector3f(0, 0, 1));
        lamp->SetRange(10.0f);
        // Marks the lamp for per-pixel lighting, so that it takes an additive pass instead of
        // being folded into the base pass.
        lamp->SetRenderMode(Light::kRenderImportant);
        Cull(camera);

        // The light list is written by hand, so the test does not depend on light culling. The sun
        // is appended first and the flag below declares it the main light.
        ActiveLights lights(kMemTempAlloc);
        AppendActiveLight(lights, sun, sun->GetWorldPosition());
        AppendActiveLight(lights, lamp, lamp->GetWorldPosition()).screenRect = Rectf(0.25f, 0.25f, 0.5f, 0.5f);
        lights.hasMainLight = true;
        // Object i owns the light indices from offsets[i] up to offsets[i + 1], so there is one
        // more offset than objects. Here the single object gets entries 0 and 1, the sun and the
        // lamp.
        const uint32_t offsets[] = {0, 2}, indices[] = {0, 1};
        m_Results->perObjectLightOffsets.assign(offsets, offsets + 2);
        m_Results->perObjectLightIndices.assign(indices, indices + 2);
        RenderLoop loop(camera);
        PrepareLoop(loop, camera);
        dynamic_array<RenderObjectData>& objects = loop.opaqueObjects;
        ASSERT_EQ(objects.size(), 1u);

        Device().GetCalls().Clear();
        DoForwardShaderRenderLoop(loop, objects, c.opaque, false, nullptr, lights, false, false);
        // Caster passes repeat per cascade and cube face; each map's keywords show once.
        EXPECT_EQ(VertexProgramsBound(), c.programs);
        EXPECT_EQ(ShadowKeywordsOn(), Strings{"SHADOWS_OFF"}) << "reset after the passes";

        // Every map and collected texture went back to the pool; the last one sampled was the
        // lamp's cube map, a screen-space main light's texture is the camera's size.
        const TexEnv* env = Glintmark::GetGlobalProperties().FindTexEnv(FastPropertyName("_ShadowMapTexture").index);
        const Texture* sampled = env != nullptr ? env->GetTextureObject() : nullptr;
        // Only a case that draws maps can say what was sampled last. In the others the property
        // may be unset.
        if (c.opaque && c.receiverCasts)
        {
            ASSERT_NE(sampled, nullptr);
            EXPECT_EQ(sampled->GetDimension(), kTexDimCube);
        }
        // Searches every render texture alive, so one that the loop took and forgot is found even
        // though the test holds no pointer to it.
        dynamic_array<Object*> textures(kMemTempAlloc);
        FindObjectsOfClass(kClassRenderTexture, &textures, false);
        for (Object* texture : textures)
            EXPECT_FALSE(GetTemporaryRenderTexturePool()->IsTaken(texture->GetInstanceID())) << texture->GetName();
        if (c.screenSpace)
        {
            const std::vector<GfxCall> clears = Device().GetCalls().Calls("Clear");
            const bool collectedCleared = std::any_of(clears.begin(), clears.end(), [](const GfxCall& clear) {
                // Looks for a clear of all buffers with red at 1 and alpha at 0, which sets the
                // collected texture's clear apart from an ordinary one.
                return clear.Floats(1)[0] == 1.0f && clear.Floats(1)[3] == 0.0f && clear.Int(0) == kGfxClearAll;
            });
            EXPECT_TRUE(collectedCleared) << "the collected texture starts white, alpha 0";
        }
        // The property is global and would still name this case's map when the next case reads it.
        Glintmark::GetGlobalProperties().SetTexture(FastPropertyName("_ShadowMapTexture"), nullptr);
        for (Object* object : {(Object*)receiver->GetGameObject(), (Object*)sun->GetGameObject(),
                               (Object*)lamp->GetGameObject(), (Object*)camera->GetGameObject()})
            DestroyObjectHighLevel(object);
    }
}

namespace
{
// Turns the screen-space shadow keyword on, as a renderable's own code may.
class ShadowKeywordRenderable : public Renderable
{
public:
    void RenderRenderable(const CullResults&) override
    {
        GetGlobalShaderKeywords().Disable(GetShaderKeywordIndex("SHADOWS_OFF"));
        GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("SHADOWS_SCREEN"));
    }
};
} // namespace

// A base pass resets the shadow keywords after itself when something may have set them since
// the last reset, here a renderable drawn just before it: the next object's base pass (another
// material, so its pass is applied anew) is set up with the shadows off. Without renderables
// nothing turns them on.
TEST_F(Shadows, ABasePassAfterRenderablesResetsTheShadowKeywordsForTheNextObject)
{
    UseDevice(kGfxRendererOpenGLES30);
    for (const bool withRenderable : {true, false})
    {
        SCOPED_TRACE(withRenderable ? "a renderable before the first object" : "no renderable");
        Camera* camera = MakeViewer("Viewer");
        camera->SetTargetBuffers(MakeRenderTexture(320, 240));
        std::vector<Ormel::GameObject*> made = {camera->GetGameObject()};
        for (int i = 0; i < 2; ++i)
        {
            Ormel::Material* material = Ormel::Material::CreateFromShaderSource(ShadowedLoopShader(false).c_str(), 0);
            Track(material->GetShader());
            Track(material);
            // The boxes stand at depths of 10 and 14, each with a material of its own, so that the
            // second object cannot reuse the pass state of the first.
            MeshRenderer* box = MakeCaster(i == 0 ? "Near" : "Far", Vector3f(0, 0, 10.0f + 4.0f * (float)i), material);
            box->SetCastShadows(false);
            made.push_back(box->GetGameObject());
        }
        Cull(camera);
        // Two objects need three offsets, and with all of them zero each object's range of lights
        // is empty. No light can then be the cause of a shadow keyword.
        m_Results->perObjectLightOffsets.resize_initialized(3, 0);
        m_Results->perObjectLightIndices.clear();
        RenderLoop loop(camera);
        PrepareLoop(loop, camera);
        ASSERT_EQ(loop.opaqueObjects.size(), 2u);
        ActiveLights lights(kMemTempAlloc);
        ShadowKeywordRenderable renderable;
        // Queue 2000 places the renderable ahead of the first object. It lives on the stack of
        // this iteration, so it has to be removed again before the iteration ends.
        if (withRenderable)
            GetRenderManager().AddCameraRenderable(&renderable, 2000);

        Device().GetCalls().Clear();
        DoForwardShaderRenderLoop(loop, loop.opaqueObjects, true, false, nullptr, lights, false, false);
        if (withRenderable)
            GetRenderManager().RemoveCameraRenderable(&renderable);
        // Without the renderable both objects bind the same program one after the other, and the
        // helper merges them into a single entry. With it, the first object shows the leaked
        // keyword and the second shows the reset.
        EXPECT_EQ(VertexProgramsBound(), withRenderable ? (Strings{"base SHADOWS_SCREEN", "base SHADOWS_OFF"})
                                                        : (Strings{"base SHADOWS_OFF"}));
        EXPECT_EQ(ShadowKeywordsOn(), Strings{"SHADOWS_OFF"}) << "reset after the passes";
        for (Ormel::GameObject* object : made)
            DestroyObjectHighLevel(object);
    }
}

// On the pre-pass path the forward loop is handed the main light's collected screen-space
// texture. A device without the screen-space shadows capability (all three here) cannot sample
// it, so the loop renders the light's map again; one with the capability samples what it was
// given and renders no map for that light.
TEST_F(Shadows, TheForwardLoopRendersTheMainLightsMapAgainUnlessItCanSampleTheGivenScreenTexture)
{
    UseDevice(kGfxRendererOpenGLES30);
    const GraphicsCaps device = gGraphicsCaps;
    for (bool screenSpace : {false, true})
    {
        SCOPED_TRACE(screenSpace ? "with the screen-space capability" : "without the screen-space capability");
        gGraphicsCaps = device;
        gGraphicsCaps.hasScreenSpaceShadows = screenSpace;
        // Built without a collector pass in both cases, since the collected texture is handed in
        // and the loop has nothing to collect.
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(ShadowedLoopShader(false).c_str(), 0);
        Track(material->GetShader());
        Track(material);
        Camera* camera = MakeViewer("Viewer");
        camera->SetTargetBuffers(MakeRenderTexture(320, 240));
        MeshRenderer* receiver = MakeCaster("Receiver", Vector3f(0, 0, 10), material);
        Light* sun = ShadowedLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0.2f));
        Cull(camera);

        ActiveLights lights(kMemTempAlloc);
        AppendActiveLight(lights, sun, sun->GetWorldPosition());
        lights.hasMainLight = true;
        // One object with one light: its range runs from 0 to 1 and names the sun.
        const uint32_t offsets[] = {0, 1}, indices[] = {0};
        m_Results->perObjectLightOffsets.assign(offsets, offsets + 2);
        m_Results->perObjectLightIndices.assign(indices, indices + 1);
        RenderLoop loop(camera);
        PrepareLoop(loop, camera);
        ASSERT_EQ(loop.opaqueObjects.size(), 1u);
        // Plays the part of the texture the pre-pass path has already collected, at the camera's
        // size. Its contents do not matter, as only its identity is checked.
        RenderTexture* given = GetTemporaryRenderTexturePool()->GetTempBuffer(
            320, 240, 0, kRTFormatARGB32, 0, TemporaryRenderTexturePool::kReadWriteLinear, 1);
        ASSERT_NE(given, nullptr);

        Device().GetCalls().Clear();
        DoForwardShaderRenderLoop(loop, loop.opaqueObjects, true, false, given, lights, false, false);
        const Strings expected = screenSpace ? Strings{"base SHADOWS_SCREEN"}
                                             : Strings{"caster SHADOWS_DEPTH", "base SHADOWS_SCREEN"};
        EXPECT_EQ(VertexProgramsBound(), expected);
        const TexEnv* env = Glintmark::GetGlobalProperties().FindTexEnv(FastPropertyName("_ShadowMapTexture").index);
        const Texture* sampled = env != nullptr ? env->GetTextureObject() : nullptr;
        // Equality is expected only with the capability. Without it the loop must have bound the
        // map it drew itself.
        EXPECT_EQ(sampled == given, screenSpace) << "the base pass samples the given texture";
        EXPECT_TRUE(GetTemporaryRenderTexturePool()->IsTaken(given->GetInstanceID())) << "the caller releases it";

        // The loop only borrowed the texture, so it is released here, and the global property is
        // cleared so that it does not go on naming a texture the pool may hand out again.
        GetTemporaryRenderTexturePool()->ReleaseTempBuffer(given);
        Glintmark::GetGlobalProperties().SetTexture(FastPropertyName("_ShadowMapTexture"), nullptr);
        for (Object* object :
             {(Object*)receiver->GetGameObject(), (Object*)sun->GetGameObject(), (Object*)camera->GetGameObject()})
            DestroyObjectHighLevel(object);
    }
}
