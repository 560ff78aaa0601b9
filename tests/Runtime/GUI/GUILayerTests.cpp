// The GUI elements' registry and the camera's GUI layer: the queue applied only when a layer
// renders, drawing by local z and culling mask, and hit tests by edges, z, identifiers, layer
// 2 and the camera's viewport; the camera's render draws its GUI layer.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Scene/GameObject.h"
#include "tests/Runtime/Camera/BuiltinDrawingSupport.h"
#include "tests/Runtime/GUI/GUITestSupport.h"
#include "support/TestMain.h"

namespace
{
class GUILayerTest : public GUIScene
{
protected:
    // A 64 x 48 texture element at pixels (128, 96), as the camera's full rectangle sees it,
    // drawn in the colour's red channel (times 255).
    GUITexture* MakeTile(float red, float z = 0.0f)
    {
        GUITexture* tile = MakeInsetTexture(Rectf(128.0f, 96.0f, 64.0f, 48.0f), z);
        tile->SetTexture(MakeTexture(4, 4));
        tile->SetColor(ColorRGBAf(red, 0.5f, 0.5f, 0.5f));
        return tile;
    }
    // The red channel of each element drawn, in drawing order.
    std::vector<int> DrawnReds()
    {
        std::vector<int> reds;
        const std::vector<GfxCall> releases = Device().GetCalls().Calls("DynamicVBO::ReleaseChunk");
        for (size_t i = 0; i < releases.size(); ++i)
        {
            const std::vector<GUIVertex> vertices = ReleasedVertices<GUIVertex>(Device().GetCalls(), (int)i);
            if (!vertices.empty())
                reds.push_back(vertices[0].r);
        }
        return reds;
    }
    void Render()
    {
        Device().GetCalls().Clear();
        layer->RenderGUILayer();
    }
};
} // namespace

// One for the program.
ORMEL_TEST_ENVIRONMENT(new GUIResourcesEnvironment());

TEST_F(GUILayerTest, TheQueueIsAppliedOnlyWhenALayerRenders)
{
    GUITexture* tile = MakeTile(1.0f);
    EXPECT_FALSE(IsGUIElementRegistered(tile->GetInstanceID()));
    EXPECT_EQ(nullptr, HitAt(130.0f, 100.0f)) << "enabled this frame: not yet hit";
    Render();
    EXPECT_TRUE(IsGUIElementRegistered(tile->GetInstanceID()));
    EXPECT_EQ(tile, HitAt(130.0f, 100.0f));

    tile->SetEnabled(false);
    EXPECT_EQ(tile, HitAt(130.0f, 100.0f)) << "disabled: hit until the next render";
    Render();
    EXPECT_EQ(nullptr, HitAt(130.0f, 100.0f));
    EXPECT_EQ(0u, GetGUIElementQueueSize());
}

TEST_F(GUILayerTest, AddAndRemoveBeforeARenderKeepTheLastWord)
{
    // Added then removed: out.
    GUITexture* brief = MakeTile(1.0f);
    brief->SetEnabled(false);
    // Registered, then removed and added again: in.
    GUITexture* back = MakeTile(0.5f);
    Render();
    EXPECT_FALSE(IsGUIElementRegistered(brief->GetInstanceID()));
    EXPECT_TRUE(IsGUIElementRegistered(back->GetInstanceID()));
    back->SetEnabled(false);
    back->SetEnabled(true);
    EXPECT_EQ(2u, GetGUIElementQueueSize());
    Render();
    EXPECT_TRUE(IsGUIElementRegistered(back->GetInstanceID()));
    EXPECT_EQ(back, HitAt(130.0f, 100.0f));
}

TEST_F(GUILayerTest, WithoutElementsNothingIsDrawnNotEvenWithoutACamera)
{
    // A layer on a game object without a camera: the empty set returns first.
    Ormel::GameObject* bare = CreateGameObjectWithComponents("Bare", "Transform", nullptr);
    Track(bare);
    std::string error;
    auto* lone = static_cast<GUILayer*>(AddComponentByClassName(*bare, "GUILayer", error));
    ASSERT_NE(nullptr, lone) << error;
    GUITexture* brief = MakeTile(1.0f);
    brief->SetEnabled(false);
    Device().GetCalls().Clear();
    lone->RenderGUILayer();
    EXPECT_EQ(0u, GetGUIElementQueueSize());
    EXPECT_EQ(0u, Device().GetCalls().Calls("DynamicVBO::GetChunk").size());
    EXPECT_EQ(nullptr, lone->HitTest(Vector2f(130.0f, 100.0f)));
}

TEST_F(GUILayerTest, HalfOpenRectangleEdges)
{
    GUITexture* tile = MakeTile(1.0f);
    Render();
    // The tile spans x 128..192 and y 96..144 in pixels.
    struct Case
    {
        float x, y;
        bool hit;
    } cases[] = {{128.0f, 96.0f, true},  {191.5f, 143.5f, true}, {192.0f, 100.0f, false},
                 {130.0f, 144.0f, false}, {127.5f, 100.0f, false}, {130.0f, 95.5f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.hit ? tile : nullptr, HitAt(c.x, c.y)) << c.x << ", " << c.y;
}

TEST_F(GUILayerTest, HigherZDrawsLastAndIsHitEqualZGoesToTheLowerIdentifier)
{
    // Made first, yet drawn over.
    GUITexture* front = MakeTile(1.0f, 1.0f);
    GUITexture* back = MakeTile(0.0f, 0.0f);
    Render();
    EXPECT_EQ((std::vector<int>{0, 255}), DrawnReds());
    EXPECT_EQ(front, HitAt(130.0f, 100.0f));

    back->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(0, 0, 1));
    GUITexture* lower = front->GetInstanceID() < back->GetInstanceID() ? front : back;
    EXPECT_EQ(lower, HitAt(130.0f, 100.0f)) << "equal z: the lower identifier";
    // Whichever was made first.
    GUITexture* third = MakeTile(0.25f, 1.0f);
    Render();
    lower = third->GetInstanceID() < lower->GetInstanceID() ? third : lower;
    EXPECT_EQ(lower, HitAt(130.0f, 100.0f));
}

TEST_F(GUILayerTest, LayerTwoIsDrawnButNeverHitAndTheCullingMaskHides)
{
    GUITexture* ignored = MakeTile(1.0f, 1.0f);
    ignored->GetGameObject()->SetLayer(2);
    GUITexture* below = MakeTile(0.0f, 0.0f);
    Render();
    EXPECT_EQ((std::vector<int>{0, 255}), DrawnReds());
    EXPECT_EQ(below, HitAt(130.0f, 100.0f));

    // A camera that does not see layer 2 leaves it out.
    camera->SetCullingMask(~(1u << 2));
    Render();
    EXPECT_EQ((std::vector<int>{0}), DrawnReds());
}

TEST_F(GUILayerTest, APointOutsideTheViewportHitsNothing)
{
    // An element far larger than the screen.
    GUITexture* huge = MakeElement<GUITexture>("GUITexture", Vector3f(0.5f, 0.5f, 0), Vector3f(8, 8, 1));
    huge->SetTexture(MakeTexture(4, 4));
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    Render();
    EXPECT_EQ(huge, HitAt(100.0f, 100.0f));
    for (const Vector2f& outside : {Vector2f(512.0f, 100.0f), Vector2f(600.0f, 100.0f), Vector2f(-1.0f, 100.0f),
                                    Vector2f(100.0f, 768.0f)})
        EXPECT_EQ(nullptr, HitAt(outside.x, outside.y)) << outside.x << ", " << outside.y;
}

TEST_F(GUILayerTest, TheCamerasRenderDrawsAnEnabledLayer)
{
    MakeTile(1.0f);
    CullResults results;
    camera->Cull(results);
    Device().GetCalls().Clear();
    camera->Render(results, 0);
    EXPECT_EQ((std::vector<int>{255}), DrawnReds());

    // Not without messages (replacement rendering), nor with the layer disabled.
    camera->Cull(results);
    Device().GetCalls().Clear();
    camera->Render(results, Camera::kRenderFlagDontSendMessages);
    EXPECT_TRUE(DrawnReds().empty());
    layer->SetEnabled(false);
    camera->Cull(results);
    Device().GetCalls().Clear();
    camera->Render(results, 0);
    EXPECT_TRUE(DrawnReds().empty());
}
