// What a particle looks like when drawn: the quads of each render mode (their vertex layout,
// size limit, normals and sides), meshes chosen per particle with their vertex layouts, the sort
// orders, and the colour, size and texture-sheet modules over the draw's arrays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Math/Quaternion.h"
#include "tests/Runtime/Particles/ParticleDrawTestSupport.h"

namespace
{
// The camera's view is 0.3 x 2 x tan(30 degrees) x 4/3 wide at its near plane.
const float kViewWidthPerDepth = 2.0f * 0.57735027f * (1024.0f / 768.0f);

float Area(const ParticleQuadVertex* q)
{
    const Vector3f diagonal = Cross(q[2].position - q[0].position, q[3].position - q[1].position);
    return 0.5f * Magnitude(diagonal);
}

Gradient TwoKeys(ColorRGBA32 start, ColorRGBA32 end)
{
    Gradient gradient;
    gradient.m_Keys[0] = start;
    gradient.m_Keys[1] = end;
    gradient.m_ColorTimes[0] = gradient.m_AlphaTimes[0] = 0;
    gradient.m_ColorTimes[1] = gradient.m_AlphaTimes[1] = 65535;
    gradient.m_NumColorKeys = gradient.m_NumAlphaKeys = 2;
    return gradient;
}

void LinearCurve(MinMaxCurve& curve, float from, float to)
{
    KeyframeTpl<float> keys[2];
    KeyframeInit(keys[0], from, 0.0f);
    KeyframeInit(keys[1], to, 1.0f);
    keys[0].outSlope = keys[1].inSlope = to - from;
    curve.maxCurve.SetKeys(keys, 2);
    curve.SetState(kMinMaxCurve);
    curve.RebuildTwoSegmentForms();
}

uint32_t Packed(ColorRGBA32 c)
{
    return (uint32_t)c.r | (uint32_t)c.g << 8 | (uint32_t)c.b << 16 | (uint32_t)c.a << 24;
}
} // namespace

using ParticleGeometryTest = ParticleDrawScene;

TEST_F(ParticleGeometryTest, ABillboardIsFourViewSpaceCornersOf52BytesAroundItsParticle)
{
    ParticleSystem* system = MakeSystem();
    FillAt(*system, Vector3f(1, 2, 0));
    RendererOf(*system)->Render(0, Channels());
    const std::vector<GfxCall> chunks = Device().GetCalls().Calls("DynamicVBO::GetChunk");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].Int(0), (int64_t)kParticleQuadChannels);
    EXPECT_EQ(chunks[0].Int(3), (int64_t)kPrimitiveQuads);
    const std::vector<ParticleQuadVertex> q = Quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(Device().GetCalls().Calls("DynamicVBO::ReleaseChunk")[0].ByteCount(2), 4u * 52u);
    // The system stands at (0, 0, 10): the particle at (1, 2, 10) is (1, 2, -10) in view space.
    const Vector3f expected[4] = {{0.5f, 2.5f, -10}, {1.5f, 2.5f, -10}, {1.5f, 1.5f, -10}, {0.5f, 1.5f, -10}};
    const Vector2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_NEAR(Magnitude(q[v].position - expected[v]), 0.0f, 1e-5f) << v;
        EXPECT_EQ(q[v].uv.x, uvs[v].x);
        EXPECT_EQ(q[v].uv.y, uvs[v].y);
        EXPECT_EQ(Packed(q[v].color), 0xFFFFFFFFu);
    }
    // Drawn with identity view and world matrices, the camera's view put back after.
    const std::vector<GfxCall> views = Device().GetCalls().Calls("SetViewMatrix");
    ASSERT_GE(views.size(), 2u);
    EXPECT_TRUE(Matrix4x4IsIdentity(views[views.size() - 2].Matrix(0), 1e-6f));
    EXPECT_FALSE(Matrix4x4IsIdentity(views.back().Matrix(0), 1e-6f));
    EXPECT_TRUE(Matrix4x4IsIdentity(Device().GetCalls().Calls("SetWorldMatrix").back().Matrix(0), 1e-6f));
}

TEST_F(ParticleGeometryTest, NormalsFaceTheCameraAtDirection1AndLeanThroughTheCornersAt0)
{
    ParticleSystem* system = MakeSystem();
    FillAt(*system, Vector3f(0, 0, 0));
    system->GetParticles().rotation[0] = 0.4f;
    // Billboards without frames take a path of their own: a one-tile sheet gives the same quad
    // through the general one (its next frame, past the only tile, lies below the texture).
    std::vector<ParticleQuadVertex> withoutSheet;
    for (const bool sheet : {false, true})
        for (float direction : {1.0f, 0.0f})
    {
        SCOPED_TRACE(direction);
        SCOPED_TRACE(sheet);
        system->GetUVModule().SetEnabled(sheet);
        Device().GetCalls().Clear();
        RendererOf(*system)->SetNormalDirection(direction);
        RendererOf(*system)->Render(0, Channels());
        const std::vector<ParticleQuadVertex> q = Quads();
        ASSERT_EQ(q.size(), 4u);
        const Vector3f centre = (q[0].position + q[2].position) * 0.5f;
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_NEAR(Magnitude(q[v].normal), 1.0f, 1e-5f);
            if (direction == 1.0f)
                // Towards the camera at the origin, from the particle at (0, 0, 10).
                EXPECT_NEAR(Magnitude(q[v].normal - Vector3f(0, 0, -1)), 0.0f, 1e-5f);
            else
            {
                // The world normal of a camera looking along +z is the view direction with
                // z turned: through the corner from the centre.
                const Vector3f out = Normalize(q[v].position - centre);
                EXPECT_NEAR(Magnitude(q[v].normal - Vector3f(out.x, out.y, -out.z)), 0.0f, 1e-5f) << v;
            }
        }
        if (direction == 0.0f && !sheet)
            withoutSheet = q;
        if (direction == 0.0f && sheet)
            for (int v = 0; v < 4; ++v)
            {
                EXPECT_NEAR(Magnitude(q[v].position - withoutSheet[v].position), 0.0f, 1e-6f) << v;
                EXPECT_NEAR(Magnitude(q[v].normal - withoutSheet[v].normal), 0.0f, 1e-6f) << v;
                EXPECT_EQ(q[v].uv.x, withoutSheet[v].uv.x);
                EXPECT_EQ(q[v].uv.y, withoutSheet[v].uv.y);
            }
    }
}

TEST_F(ParticleGeometryTest, NoParticleCoversMoreThanItsShareOfTheViewWidth)
{
    ParticleSystem* system = MakeSystem(Vector3f(0, 0, 0));
    FillAt(*system, Vector3f(0, 0, 8));
    system->GetParticles().size[0] = 100.0f;
    for (float share : {0.5f, 0.25f})
    {
        Device().GetCalls().Clear();
        RendererOf(*system)->SetMaxParticleSize(share);
        RendererOf(*system)->Render(0, Channels());
        const std::vector<ParticleQuadVertex> q = Quads();
        ASSERT_EQ(q.size(), 4u);
        EXPECT_NEAR(q[1].position.x - q[0].position.x, share * kViewWidthPerDepth * 8.0f, 1e-3f) << share;
    }
    // Below the limit the size stands.
    system->GetParticles().size[0] = 1.0f;
    Device().GetCalls().Clear();
    RendererOf(*system)->Render(0, Channels());
    EXPECT_NEAR(Quads()[1].position.x - Quads()[0].position.x, 1.0f, 1e-5f);
}

// A range of billboards longer than the writer's blocks, some at their size limit, turned every
// way and at depth -0, against the same quads through the general path (a one-tile sheet):
// the same corners bit for bit, the same normals, and nothing written outside the range.
TEST_F(ParticleGeometryTest, BillboardRangesMatchTheGeneralQuadsAndWriteOnlyTheirVertices)
{
    const size_t count = 150, from = 3, to = 141, at = 12;
    ParticleBuffer particles;
    particles.Resize(count);
    ParticleDrawArrays arrays(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles.position[i] = Vector3f((float)(i % 11) - 5.0f, (float)(i % 7) * 0.5f, i % 9 == 0 ? -0.0f : 4.0f + (float)i);
        particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0, 0, 0);
        particles.rotation[i] = (float)i * 0.73f - 40.0f;
        arrays.size[i] = (float)(i % 6);
        arrays.color[i] = ColorRGBA32((uint8_t)i, (uint8_t)(3 * i), (uint8_t)(7 * i), (uint8_t)(255 - i));
    }
    ParticleQuadSettings settings;
    Matrix4x4f view;
    Matrix4x4SetTRS(view, Vector3f(1, -2, 3), EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f)), Vector3f(1, 1, 1));
    settings.particleToView = view;
    settings.limitConst = 0.5f;
    settings.limitDepth = 0.2f;
    SetParticleQuadBasis(settings, view, 0.3f);

    const ParticleQuadVertex untouched = [] {
        ParticleQuadVertex v;
        std::memset(&v, 0xAB, sizeof(v));
        return v;
    }();
    std::vector<ParticleQuadVertex> billboards(count * 4 + 2 * at, untouched);
    GenerateParticleQuads(settings, particles, arrays, from, to, billboards.data() + at);
    ParticleDrawArrays sheet(count);
    for (size_t i = 0; i < count; ++i)
    {
        sheet.color[i] = arrays.color[i];
        sheet.size[i] = arrays.size[i];
    }
    sheet.AddFrames(count);
    std::vector<ParticleQuadVertex> general((to - from) * 4);
    GenerateParticleQuads(settings, particles, sheet, from, to, general.data());

    const Vector2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t v = 0; v < billboards.size(); ++v)
    {
        const ParticleQuadVertex& q = billboards[v];
        if (v < at || v >= at + general.size())
        {
            EXPECT_EQ(std::memcmp(&q, &untouched, sizeof(q)), 0) << v;
            continue;
        }
        const ParticleQuadVertex& g = general[v - at];
        EXPECT_EQ(std::memcmp(&q.position, &g.position, sizeof(q.position)), 0) << v;
        EXPECT_NEAR(Magnitude(q.normal - g.normal), 0.0f, 1e-6f) << v;
        EXPECT_EQ(Packed(q.color), Packed(g.color)) << v;
        const Vector2f uv = uvs[(v - at) % 4];
        EXPECT_EQ(q.uv.x, uv.x) << v;
        EXPECT_EQ(q.uv.y, uv.y) << v;
        // Without a sheet the next frame's coordinate is the tile's own, blended by nothing.
        EXPECT_EQ(q.tangent.x, uv.x) << v;
        EXPECT_EQ(q.tangent.y, uv.y) << v;
        EXPECT_EQ(q.tangent.z, 0.0f) << v;
        EXPECT_EQ(q.tangent.w, 0.0f) << v;
    }
}

TEST_F(ParticleGeometryTest, StretchedHorizontalAndVerticalQuadsTakeTheirShapes)
{
    struct Case
    {
        ParticleSystemRenderer::RenderMode mode;
        Vector3f velocity;
        float area;
        // |Q1 - Q0|, the length of one side.
        float side;
    } cases[] = {
        // Still (|u|^2 <= 1e-5): head and tail meet, nothing of it is seen.
        {ParticleSystemRenderer::kRenderStretch, Vector3f(0.001f, 0, 0), 0.0f, 0.0f},
        // Moving sideways at 1: length 2 x size behind the head, 1 wide.
        {ParticleSystemRenderer::kRenderStretch, Vector3f(1, 0, 0), 2.0f, 2.0f},
        // The corners lie h from the centre: the side is h sqrt 2.
        {ParticleSystemRenderer::kRenderHorizontalBillboard, Vector3f(0, 0, 0), 0.5f, 0.70710677f},
        {ParticleSystemRenderer::kRenderVerticalBillboard, Vector3f(0, 0, 0), 0.5f, 0.70710677f},
        {ParticleSystemRenderer::kRenderBillboard, Vector3f(0, 0, 0), 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ParticleSystem* system = MakeSystem(Vector3f(0, -3, 10));
        FillAt(*system, Vector3f(0, 0, 0));
        system->GetParticles().velocity[0] = c.velocity;
        RendererOf(*system)->SetRenderMode(c.mode);
        Device().GetCalls().Clear();
        RendererOf(*system)->Render(0, Channels());
        const std::vector<ParticleQuadVertex> q = Quads();
        ASSERT_EQ(q.size(), 4u);
        EXPECT_NEAR(Area(q.data()), c.area, 1e-4f);
        EXPECT_NEAR(Magnitude(q[1].position - q[0].position), c.side, 1e-4f);
        if (c.mode == ParticleSystemRenderer::kRenderHorizontalBillboard)
            for (int v = 0; v < 4; ++v)
            {
                EXPECT_NEAR(q[v].position.y, -3.0f, 1e-5f) << "flat at the particle's height";
                EXPECT_NEAR(Magnitude(q[v].normal - Vector3f(0, 1, 0)), 0.0f, 1e-5f);
            }
    }
}

TEST_F(ParticleGeometryTest, SortModesPutTheYoungestOrTheOldestOrTheFarthestFirst)
{
    struct Case
    {
        int mode;
        std::vector<float> ages;
    } cases[] = {{ParticleSystemRenderer::kSortYoungestFirst, {1, 2, 4}},
                 {ParticleSystemRenderer::kSortOldestFirst, {4, 2, 1}},
                 {ParticleSystemRenderer::kSortByDistance, {2, 1, 4}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ParticleSystem* system = MakeSystem(Vector3f(0, 0, 10));
        // Ages 2, 4, 1 at depths 3, 1, 2.
        Fill(*system, 3, [](size_t i) { return Vector3f(0, 0, i == 0 ? 3.0f : (i == 1 ? 1.0f : 2.0f)); });
        ParticleBuffer& particles = system->GetParticles();
        const float ages[3] = {2, 4, 1};
        for (int i = 0; i < 3; ++i)
            particles.lifetime[i] = particles.startLifetime[i] - ages[i];
        RendererOf(*system)->SetSortMode(c.mode);
        RendererOf(*system)->Render(0, Channels());
        std::vector<float> sorted;
        for (int i = 0; i < 3; ++i)
            sorted.push_back(particles.startLifetime[i] - particles.lifetime[i]);
        EXPECT_EQ(sorted, c.ages) << "the buffer itself is in drawing order";
    }
}

TEST_F(ParticleGeometryTest, MeshParticlesKeepTheirMeshForLifeAndTakeTheVertexLayoutThePassAsks)
{
    auto makeMesh = [&](float x, int triangles)
    {
        auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f corners[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        mesh->SetVertices(corners, triangles == 1 ? 3 : 4);
        EXPECT_TRUE(mesh->SetTriangles(indices, (uint32_t)triangles * 3, 0, kPrimitiveTriangles, Mesh::kIndices16Bit));
        return mesh;
    };
    Mesh* first = makeMesh(0.0f, 1);
    Mesh* second = makeMesh(5.0f, 2);
    ParticleSystem* system = MakeSystem(Vector3f(0, 0, 0));
    ParticleSystemRenderer* renderer = RendererOf(*system);
    renderer->SetRenderMode(ParticleSystemRenderer::kRenderMesh);
    renderer->SetMesh(0, first);
    renderer->SetMesh(1, second);
    renderer->RebuildMeshCache();
    const size_t count = 40;
    Fill(*system, count, [](size_t i) { return Vector3f((float)i * 100.0f, 0, 0); });
    system->GetParticles().EnableAxisOfRotation();

    const uint32_t base = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    const uint32_t normal = 1u << kShaderChannelNormal, tangent = 1u << kShaderChannelTangent;
    struct Layout
    {
        uint32_t passChannels;
        uint32_t drawn;
        size_t stride;
    } layouts[] = {{base, base, 24}, {base | normal, base | normal, 36}, {base | tangent, base | normal | tangent, 52}};
    std::vector<bool> firstAtStart;
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.stride);
        Device().GetCalls().Clear();
        renderer->Render(0, Channels(layout.passChannels));
        const std::vector<GfxCall> chunks = Device().GetCalls().Calls("DynamicVBO::GetChunk");
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0].Int(0), (int64_t)layout.drawn);
        const GfxCall release = Device().GetCalls().Calls("DynamicVBO::ReleaseChunk")[0];
        const size_t vertices = (size_t)release.Int(0);
        ASSERT_EQ(release.ByteCount(2), vertices * layout.stride);
        // Walk the particles' copies: a copy that starts at the particle's own place is the first
        // mesh (3 vertices), one 5 to its right the second (4).
        std::vector<bool> isFirst;
        size_t at = 0;
        for (size_t i = 0; i < count && at < vertices; ++i)
        {
            Vector3f p;
            std::memcpy(&p, release.Bytes(2) + at * layout.stride, sizeof(p));
            isFirst.push_back(std::fabs(p.x - (float)i * 100.0f) < 1e-3f);
            at += isFirst.back() ? 3 : 4;
        }
        EXPECT_EQ(at, vertices);
        ASSERT_EQ(isFirst.size(), count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(isFirst[i], ParticleRandomFor((uint32_t)i + 1, 0xBC524E5Fu).NextFloat() <= 0.5f) << i;
        if (firstAtStart.empty())
            firstAtStart = isFirst;
        EXPECT_EQ(isFirst, firstAtStart) << "the choice does not change as the particles age";
        EXPECT_NE(std::set<bool>(isFirst.begin(), isFirst.end()).size(), 1u) << "both meshes are drawn";
        for (size_t i = 0; i < count; ++i)
            system->GetParticles().lifetime[i] -= 1.0f;
    }
    // A render mode outside 0 to 4 draws nothing.
    renderer->SetRenderMode((ParticleSystemRenderer::RenderMode)7);
    Device().GetCalls().Clear();
    renderer->Render(0, Channels());
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::GetChunk"), 0);
    DestroyObjectHighLevel(first);
    DestroyObjectHighLevel(second);
}

// ---- Colour, size and texture-sheet modules -----------------------------------------------------

class ParticleDrawModulesTest : public ParticleDrawScene
{
protected:
    // Three particles of colour (200, 100, 50, 255): new, halfway, at the end of their life.
    ParticleSystem* ThreeAges()
    {
        ParticleSystem* system = MakeSystem();
        FillAt(*system, Vector3f(0, 0, 0), 3);
        ParticleBuffer& particles = system->GetParticles();
        const float left[3] = {10.0f, 5.0f, 0.0f};
        for (int i = 0; i < 3; ++i)
        {
            particles.lifetime[i] = left[i];
            particles.color[i] = ColorRGBA32(200, 100, 50, 255);
            particles.velocity[i] = Vector3f((float)i * 5.0f, 0, 0);
        }
        return system;
    }
    static ParticleDrawArrays Drawn(ParticleSystem& system)
    {
        ParticleDrawArrays arrays(system.GetParticleCount());
        system.ComputeDrawArrays(system.GetParticles(), arrays, 0, system.GetParticleCount());
        return arrays;
    }
};

TEST_F(ParticleDrawModulesTest, ColourModulesTintTheDrawnColoursAndLeaveTheStoredOnes)
{
    ParticleSystem* system = ThreeAges();
    ColorModule& colour = system->GetColorModule();
    colour.SetEnabled(true);
    EXPECT_EQ(Packed(Drawn(*system).color[1]), Packed(ColorRGBA32(200, 100, 50, 255))) << "white changes nothing";

    // White to transparent black: dying particles vanish, their stored colour stays.
    colour.gradient.minMaxState = kMinMaxOneGradient;
    colour.gradient.maxGradient = TwoKeys(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0));
    ParticleDrawArrays arrays = Drawn(*system);
    EXPECT_EQ(Packed(arrays.color[0]), Packed(ColorRGBA32(200, 100, 50, 255)));
    EXPECT_EQ(arrays.color[2].a, 0);
    EXPECT_EQ(arrays.color[2].r, 0);
    EXPECT_EQ(Packed(system->GetParticles().color[2]), Packed(ColorRGBA32(200, 100, 50, 255)));

    // Random between two colours: one tint a particle for life, different ones among them.
    colour.gradient.minMaxState = kMinMaxRandomBetweenColors;
    colour.gradient.minColor = ColorRGBA32(0, 0, 0, 255);
    colour.gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    Fill(*system, 16, [](size_t) { return Vector3f(0, 0, 0); });
    arrays = Drawn(*system);
    for (size_t i = 0; i < 16; ++i)
        system->GetParticles().lifetime[i] = 0.5f;
    ParticleDrawArrays later = Drawn(*system);
    std::set<uint32_t> tints;
    for (size_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ(Packed(arrays.color[i]), Packed(later.color[i])) << i;
        tints.insert(Packed(arrays.color[i]));
    }
    EXPECT_GT(tints.size(), 8u);
}

TEST_F(ParticleDrawModulesTest, BySpeedModulesMapTheirRangeAndReadRange55As4999To5)
{
    ParticleSystem* system = ThreeAges();
    ColorBySpeedModule& colour = system->GetColorBySpeedModule();
    SizeBySpeedModule& size = system->GetSizeBySpeedModule();
    colour.SetEnabled(true);
    size.SetEnabled(true);
    colour.range = size.range = Vector2f(5, 5);
    colour.CheckConsistency();
    size.CheckConsistency();
    EXPECT_FLOAT_EQ(colour.range.x, 4.999f);
    EXPECT_FLOAT_EQ(size.range.x, 4.999f);
    colour.gradient.minMaxState = kMinMaxOneGradient;
    colour.gradient.maxGradient = TwoKeys(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 255));
    LinearCurve(size.curve, 1.0f, 3.0f);
    // Speeds 0, 5, 10: below the range the start, at 5 and above the end.
    const ParticleDrawArrays arrays = Drawn(*system);
    EXPECT_EQ(Packed(arrays.color[0]), Packed(ColorRGBA32(200, 100, 50, 255)));
    for (int i : {1, 2})
    {
        EXPECT_EQ(arrays.color[i].r, 0) << i;
        EXPECT_NEAR(arrays.size[i], 3.0f, 1e-3f) << i;
    }
    EXPECT_NEAR(arrays.size[0], 1.0f, 1e-4f);
}

TEST_F(ParticleDrawModulesTest, SizeOverLifetimeScalesTheDrawnSizeAndANegativeCurveDrawsNothing)
{
    ParticleSystem* system = ThreeAges();
    SizeModule& size = system->GetSizeModule();
    size.SetEnabled(true);
    LinearCurve(size.curve, 0.0f, 2.0f);
    ParticleDrawArrays arrays = Drawn(*system);
    EXPECT_NEAR(arrays.size[0], 0.0f, 1e-5f);
    EXPECT_NEAR(arrays.size[1], 1.0f, 1e-4f);
    EXPECT_NEAR(arrays.size[2], 2.0f, 1e-4f);
    size.curve.SetState(kMinMaxConstant);
    size.curve.SetScalar(-2.0f);
    arrays = Drawn(*system);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(arrays.size[i], 0.0f);
    EXPECT_EQ(system->GetParticles().size[1], 1.0f) << "the stored size stays";
}

TEST_F(ParticleDrawModulesTest, TheSheetRunsOverLifeByCyclesAndRowsAndItsTilesCountFromTheTop)
{
    ParticleSystem* system = MakeSystem();
    const size_t count = 21;
    Fill(*system, count, [](size_t) { return Vector3f(0, 0, 0); });
    ParticleBuffer& particles = system->GetParticles();
    // Ages 0, 0.05 ... 1.
    for (size_t i = 0; i < count; ++i)
        particles.lifetime[i] = particles.startLifetime[i] * (1.0f - (float)i / 20.0f);
    UVModule& sheet = system->GetUVModule();
    sheet.SetEnabled(true);
    sheet.tilesX = 2;
    sheet.tilesY = 4;
    std::vector<float> frames(count);

    // A constant frame of 1 over one cycle is frame 0 (the start of the next cycle).
    sheet.Update(particles, frames.data(), 0, count);
    for (float frame : frames)
        EXPECT_EQ(frame, 0.0f);

    // A linear curve over three cycles: three runs through the sheet.
    LinearCurve(sheet.frameOverTime, 0.0f, 1.0f);
    sheet.cycles = 3.0f;
    sheet.Update(particles, frames.data(), 0, count);
    int wraps = 0;
    for (size_t i = 1; i < count - 1; ++i)
        wraps += frames[i] < frames[i - 1] ? 1 : 0;
    EXPECT_EQ(wraps, 2) << "after a third and after two thirds of the life";
    EXPECT_NEAR(frames[4], 0.6f, 1e-4f);
    EXPECT_NEAR(frames[19], 0.85f, 1e-4f);

    // One row: "rowIndex" 2 of 4 keeps every frame within [0.5, 0.75); random rows keep each
    // particle's row for life.
    sheet.animationType = 1;
    sheet.randomRow = false;
    sheet.rowIndex = 2;
    sheet.Update(particles, frames.data(), 0, count);
    for (float frame : frames)
    {
        EXPECT_GE(frame, 0.5f);
        EXPECT_LT(frame, 0.75f);
    }
    // A seed whose row stream gives exactly 1 would start a row below the sheet: it takes the
    // last one.
    sheet.randomRow = true;
    particles.randomSeed[0] = 148879;
    ASSERT_EQ(ParticleRandomFor(148879, kParticleRandomUVRow).NextFloat(), 1.0f);
    particles.lifetime[0] = particles.startLifetime[0] * 0.5f;
    sheet.Update(particles, frames.data(), 0, 1);
    EXPECT_GE(frames[0], 0.75f);
    EXPECT_LT(frames[0], 1.0f);

    // The renderer's tiles: frame 0.999 of a 4 x 4 sheet is tile 15 (column 3, row 3 from the
    // top), blending towards the one after it.
    const ParticleSheetTile tile = ParticleSheetTileOf(0.999f, 4, 4);
    EXPECT_FLOAT_EQ(tile.current.x, 0.75f);
    EXPECT_FLOAT_EQ(tile.current.y, 0.0f);
    EXPECT_FLOAT_EQ(tile.current.z, 1.0f);
    EXPECT_FLOAT_EQ(tile.current.w, 0.25f);
    EXPECT_NEAR(tile.blend, 0.984f, 1e-3f);
    const ParticleSheetTile first = ParticleSheetTileOf(0.0f, 2, 4);
    EXPECT_FLOAT_EQ(first.current.y, 0.75f) << "row 0 is the top of the texture";
    EXPECT_FLOAT_EQ(first.next.x, 0.5f);
}
