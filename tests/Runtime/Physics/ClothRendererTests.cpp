// The cloth renderer on the recording device: the channels it fills (opaque white where the mesh
// has no colours, missing ones remembered), the refills it makes only when something changed,
// the bounds around the simulated vertices, and the pause while no camera sees it.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "tests/Runtime/Physics/ClothTestSupport.h"

namespace
{
const uint32_t kAllChannels = 63;

template <class T>
T Read(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}
} // namespace

TEST_F(ClothRendererTest, TheBufferHoldsTheAskedForChannelsTheClothHasAndRemembersTheOthers)
{
    ClothMeshSpec uvOnly = GridSpec(3, 1.0f);
    ClothMeshSpec tangents = uvOnly;
    tangents.uv0.clear();
    tangents.tangents.assign(9, Vector4f(0.0f, 0.0f, 1.0f, -1.0f));
    ClothMeshSpec colors = uvOnly;
    colors.colors.assign(9, ColorRGBA32(10, 20, 30, 40));
    struct Case
    {
        const char* name;
        const ClothMeshSpec& spec;
        uint32_t asked;
        uint32_t held;
        uint32_t missing;
        uint32_t stride;
    } cases[] = {
        {"everything of a mesh with texture coordinates", uvOnly, kAllChannels, 15, 48, 36},
        {"positions and tangents", tangents, 1 | 32, 33, 0, 28},
        {"second texture coordinates it has not", colors, 1 | 2 | 4 | 16, 7, 16, 28},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClothRenderer* renderer = MakeRenderedCloth(c.spec);
        Ormel::InteractiveCloth& cloth = ClothOf(*renderer);
        renderer->Render(0, Pass(c.asked));
        EXPECT_EQ(renderer->GetBufferChannels(), c.held);
        EXPECT_EQ(renderer->GetMissingChannels(), c.missing);

        auto& buffer = *static_cast<RecordingVBO*>(renderer->GetVertexBuffer());
        ASSERT_EQ(buffer.GetVertexCount(), 9);
        int offsets[kShaderChannelCount], strides[kShaderChannelCount];
        buffer.GetChannelOffsets(offsets, strides);
        EXPECT_EQ((uint32_t)strides[kShaderChannelVertex], c.stride);
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            EXPECT_EQ(offsets[channel] >= 0, (c.held & (1u << channel)) != 0) << channel;
        const uint8_t* vertices = buffer.GetVertexData();
        for (int v = 0; v < 9; ++v)
        {
            const uint8_t* vertex = vertices + v * c.stride;
            EXPECT_TRUE(Near(Read<Vector3f>(vertex), cloth.GetRenderPositions()[v], 0.0f)) << v;
            if (offsets[kShaderChannelColor] >= 0)
            {
                const ColorRGBA32 expected = c.spec.colors.empty() ? ColorRGBA32(255, 255, 255, 255) : c.spec.colors[v];
                EXPECT_EQ(std::memcmp(vertex + offsets[kShaderChannelColor], &expected, 4), 0) << v;
            }
            if (offsets[kShaderChannelTexCoord0] >= 0)
            {
                const Vector2f uv = Read<Vector2f>(vertex + offsets[kShaderChannelTexCoord0]);
                EXPECT_EQ(uv.x, c.spec.uv0[v].x);
                EXPECT_EQ(uv.y, c.spec.uv0[v].y);
            }
            if (offsets[kShaderChannelTangent] >= 0)
            {
                EXPECT_EQ(Read<Vector4f>(vertex + offsets[kShaderChannelTangent]).w, -1.0f);
            }
        }
        // White fills the colours the mesh has not, one per vertex the cloth can hold.
        EXPECT_EQ(cloth.GetColors().size(), cloth.GetRenderPositions().size());
        EXPECT_EQ(std::vector<uint16_t>(cloth.GetIndices().begin(), cloth.GetIndices().begin() + 24), buffer.GetIndices());
        const std::vector<GfxCall> draws = device.GetCalls().Calls("VBO::DrawVBO");
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.back().Int(3), 24);
    }
}

TEST_F(ClothRendererTest, TheBufferIsRefilledOnlyWhenSomethingChanged)
{
    ClothRenderer* renderer = MakeRenderedCloth(GridSpec(3, 1.0f));
    Ormel::InteractiveCloth& cloth = ClothOf(*renderer);
    const VertexChannelMap lit = Pass(1 | 2);
    renderer->Render(0, lit);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(cloth.GetKitVertexCount(), 0u);
    renderer->Render(0, lit);
    EXPECT_EQ(Uploads(), 1);

    // A channel the buffer lacks and the cloth has; then one it has not, once.
    renderer->Render(0, Pass(1 | 2 | 8));
    EXPECT_EQ(Uploads(), 2);
    renderer->Render(0, Pass(1 | 32));
    EXPECT_EQ(Uploads(), 3);
    renderer->Render(0, Pass(1 | 32));
    EXPECT_EQ(Uploads(), 3);

    // New results of a step.
    ClothStep();
    EXPECT_NE(cloth.GetKitVertexCount(), 0u);
    renderer->Render(0, lit);
    EXPECT_EQ(Uploads(), 4);

    // A device that lost the buffer's contents.
    renderer->GetVertexBuffer()->MarkBuffersLost();
    renderer->Render(0, lit);
    EXPECT_EQ(Uploads(), 5);
    renderer->GetVertexBuffer()->Recreate();
    renderer->Render(0, lit);
    EXPECT_EQ(Uploads(), 5);
    EXPECT_EQ(device.GetCalls().Count("VBO::DrawVBO"), 8);
}

TEST_F(ClothRendererTest, TheBoundsEncloseTheSimulatedVerticesFromBeforeTheFirstCulling)
{
    ClothRenderer* renderer = MakeRenderedCloth(GridSpec(4, 2.0f), Vector3f(0.0f, 5.0f, 0.0f));
    Ormel::InteractiveCloth& cloth = ClothOf(*renderer);
    auto enclosed = [&] {
        MinMaxAABB box;
        for (uint32_t v = 0; v < cloth.GetSimulationVertexCount(); ++v)
            box.Encapsulate(cloth.GetRenderPositions()[v]);
        return box.ToAABB();
    };
    // Freshly made: culling's first look already has them.
    AABB world;
    renderer->GetWorldAABB(world);
    EXPECT_TRUE(Near(world.m_Center, Vector3f(0.0f, 5.0f, 0.0f)));
    EXPECT_TRUE(Near(world.m_Extent, Vector3f(1.0f, 0.0f, 1.0f)));

    renderer->GetGameObject()->GetTransform()->SetWorldRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    ClothSteps(10);
    renderer->Render(0, Pass(1 | 2));
    EXPECT_TRUE(renderer->IsTransformInfoOutOfDate());
    renderer->GetWorldAABB(world);
    const AABB expected = enclosed();
    EXPECT_LT(expected.m_Center.y, 5.0f);
    EXPECT_TRUE(Near(world.m_Center, expected.m_Center, 0.0f));
    EXPECT_TRUE(Near(world.m_Extent, expected.m_Extent, 0.0f));
    const TransformInfo& info = renderer->GetTransformInfo();
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    EXPECT_EQ(std::memcmp(&info.worldMatrix, &identity, sizeof(identity)), 0);
    // Seen from the game object: below it, turned with it (x and z trade places).
    EXPECT_TRUE(Near(info.localAABB.m_Center, Vector3f(-expected.m_Center.z, expected.m_Center.y - 5.0f, expected.m_Center.x), 1e-4f));
    EXPECT_TRUE(Near(info.localAABB.m_Extent, Vector3f(expected.m_Extent.z, expected.m_Extent.y, expected.m_Extent.x), 1e-4f));
}

TEST_F(ClothRendererTest, AnUnseenRendererPausesItsClothWhileItIsToldTo)
{
    ClothRenderer* renderer = MakeRenderedCloth(GridSpec(3, 1.0f), Vector3f(0.0f, 2.0f, 0.0f));
    Ormel::InteractiveCloth& cloth = ClothOf(*renderer);
    EXPECT_TRUE(renderer->GetPauseWhenNotVisible());

    renderer->RendererBecameInvisible();
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(renderer->IsVisibleInScene());
    EXPECT_EQ(cloth.GetSleepReasonCount(), 1);
    EXPECT_TRUE(cloth.GetKitCloth()->IsSleeping());
    // Disabled while out of sight, it sleeps on when seen again, and wakes when both reasons
    // are gone.
    cloth.SetEnabled(false);
    EXPECT_EQ(cloth.GetSleepReasonCount(), 2);
    renderer->RendererBecameVisible();
    EXPECT_TRUE(renderer->IsVisibleInScene());
    EXPECT_EQ(cloth.GetSleepReasonCount(), 1);
    EXPECT_TRUE(cloth.GetKitCloth()->IsSleeping());
    cloth.SetEnabled(true);
    EXPECT_EQ(cloth.GetSleepReasonCount(), 0);
    EXPECT_FALSE(cloth.GetKitCloth()->IsSleeping());

    // Told not to, it lets the cloth fall while nobody looks.
    renderer->SetPauseWhenNotVisible(false);
    renderer->RendererBecameInvisible();
    EXPECT_EQ(cloth.GetSleepReasonCount(), 0);
    const float before = Particles(cloth)[0].y;
    ClothSteps(5);
    EXPECT_LT(Particles(cloth)[0].y, before);

    // A renderer without a cloth hears visibility and does nothing more.
    auto* lone = static_cast<ClothRenderer*>(
        CreateAndAddComponent(*MakeGameObject("Lone", Vector3f(0, 0, 0)), kClassClothRenderer, nullptr));
    lone->RendererBecameInvisible();
    EXPECT_FALSE(lone->IsPausingCloth());
    lone->Render(0, Pass(1));
    EXPECT_EQ(device.GetCalls().Count("VBO::DrawVBO"), 0);
}
