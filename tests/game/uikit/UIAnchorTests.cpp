// Legacy anchoring: an anchor on a camera's corner and on a container's centre, a stretch to a
// fraction of the screen and the ratio-keeping fits (with sides of 0 left alone), a run-once
// anchor following every screen resize that the event camera reports, and a viewport between
// two corners seen through another camera.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/uikit/UIAnchor.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIStretch.h"
#include "game/uikit/UIViewport.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace anchortest
{
using OrmelEngine::Vector3;

// A fixture gives the tests a screen of chosen size and orthographic cameras, then they check
// where anchors, stretches and viewports put things. The screen and the window are shared by the
// process, so SetUp saves them and TearDown puts them back. Most tests call Start, Update or
// LateUpdate by hand to get a single pass; the resize test runs whole frames, because there the
// event camera has to notice the new size. Expected positions on the screen come from the same
// camera's screen-to-world conversion.
class LegacyAnchors : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        m_Window = GetRenderManager().GetWindowRect();
        m_ScreenWidth = GetScreenManager().GetWidth();
        m_ScreenHeight = GetScreenManager().GetHeight();
    }
    void TearDown() override
    {
        UIKitTest::TearDown();
        Screen(m_ScreenWidth, m_ScreenHeight);
        // Must come after Screen, which sets the window to the full screen and would overwrite the
        // saved rectangle.
        GetRenderManager().SetWindowRect(m_Window);
    }
    // The screen and the window the cameras draw into.
    static void Screen(int width, int height)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        // The device's screen answers the size its view reports.
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
        // The window starts at the origin and is as large as the screen, so a screen pixel and a
        // window pixel are the same point.
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
    }
    // An orthographic camera of size 1 at the origin looking along z.
    OrmelEngine::Camera* Camera(const char* name = "Camera")
    {
        auto* cam = MakeObject(name, Vector3{0, 0, -5})->AddComponent<OrmelEngine::Camera>();
        cam->set_orthographic(true);
        // Half the view's height: 2 world units span the screen, so on a screen 768 pixels high
        // one pixel is about 0.0026 units.
        cam->set_orthographicSize(1.0f);
        return cam;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
    {
        // At 768 pixels of height an error of one pixel, about 0.0026, is well over this tolerance
        // and fails.
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
    }
    Rectf m_Window;
    int m_ScreenWidth = 0, m_ScreenHeight = 0;
};
} // namespace anchortest

using anchortest::LegacyAnchors;
using OrmelEngine::Vector3;
using Game::UIAnchor;
using Game::UIAnchorSide;
using Game::UIStretch;
using Game::UIStretchStyle;

TEST_F(LegacyAnchors, AnAnchorSticksToACameraCornerOrAContainersCentreWithItsOffsets)
{
    Screen(1024, 768);
    OrmelEngine::Camera* cam = Camera();
    UIAnchor* corner = MakeObject("Corner", Vector3{0, 0, 2})->AddComponent<UIAnchor>();
    corner->uiCamera = cam;
    corner->side = UIAnchorSide::TopRight;
    corner->pixelOffset = OrmelEngine::Vector2{-10, -10};
    corner->Start();
    // The distance in front of the camera, 2 - (-5) = 7; the conversion back needs it to give the
    // anchor's own z of 2.
    const float depth = cam->WorldToScreenPoint(Vector3{0, 0, 2}).z;
    ExpectNear(corner->get_transform()->get_position(), cam->ScreenToWorldPoint(Vector3{1014, 758, depth}),
               "screen pixel (1014, 758)");
    EXPECT_FALSE(corner->get_enabled()) << "run once, in play";

    // A 200 x 100 widget centred in its parent; the anchor lands in that parent's space.
    OrmelEngine::GameObject* parent = MakeObject("Parent", Vector3{10, 20, 0});
    OrmelEngine::GameObject* box = MakeObject("Box");
    box->get_transform()->set_parent(parent->get_transform());
    box->get_transform()->set_localPosition(Vector3{0, 0, 0});
    auto* widget = box->AddComponent<Game::UIWidget>();
    widget->set_pivot(Game::UIWidgetPivot::Center);
    widget->SetDimensions(200, 100);
    UIAnchor* centre = MakeObject("Centre", Vector3{0, 0, 3})->AddComponent<UIAnchor>();
    centre->container = box;
    // A fraction of the container's size: 0.25 of 200 is 50, and with the parent at (10, 20) the
    // anchor lands at x 60, y 20.
    centre->relativeOffset = OrmelEngine::Vector2{0.25f, 0};
    centre->runOnlyOnce = false;
    centre->Start();
    ExpectNear(centre->get_transform()->get_position(), Vector3{60, 20, 3}, "(50, 0) in the parent, z kept");
    EXPECT_TRUE(centre->get_enabled());

    // Neither container nor camera: nothing moves.
    UIAnchor* lost = MakeObject("Lost", Vector3{1, 2, 3})->AddComponent<UIAnchor>();
    lost->Update();
    ExpectNear(lost->get_transform()->get_position(), Vector3{1, 2, 3}, "no reference");
}

TEST_F(LegacyAnchors, APlayingLegacyAnimationHoldsTheAnchorAndTheStretch)
{
    Screen(800, 600);
    OrmelEngine::Camera* cam = Camera();
    OrmelEngine::GameObject* go = MakeObject("Animated", Vector3{1, 2, 0});
    auto* animation = go->AddComponent<OrmelEngine::Animation>();
    auto* clip = static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(clip->GetInstanceID());
    clip->SetName("Sway");
    clip->AfterLoad(kAfterLoadDefault);
    // The engine's own object behind the script component. AddClip, Play and StopAllStates are
    // called on it, and the script side sees the result in get_isPlaying.
    auto* native = static_cast<Animation*>(FindObjectByInstanceID(animation->GetInstanceID()));
    native->AddClip(clip->GetInstanceID());
    ASSERT_TRUE(native->Play("Sway", 0));
    ASSERT_TRUE(animation->get_isPlaying());
    auto* widget = go->AddComponent<Game::UIWidget>();
    widget->SetDimensions(10, 10);
    UIAnchor* anchor = go->AddComponent<UIAnchor>();
    anchor->uiCamera = cam;
    anchor->runOnlyOnce = false;
    UIStretch* stretch = go->AddComponent<UIStretch>();
    stretch->uiCamera = cam;
    stretch->style = UIStretchStyle::Both;
    stretch->runOnlyOnce = false;
    anchor->Start();
    stretch->Start();
    ExpectNear(go->get_transform()->get_position(), Vector3{1, 2, 0}, "held while it plays");
    EXPECT_EQ(widget->get_width(), 10);

    // A disabled animation no longer holds the anchor; the stretch waits for it to stop.
    animation->set_enabled(false);
    // The anchor is held only by an animation that is enabled, the stretch by one that plays at
    // all. So this pass moves the anchor from (1, 2) to the camera's centre, while the next leaves
    // the width at 10.
    anchor->Update();
    stretch->Update();
    ExpectNear(go->get_transform()->get_position(), Vector3{0, 0, 0}, "the camera's centre");
    EXPECT_EQ(widget->get_width(), 10);
    native->StopAllStates();
    stretch->Update();
    EXPECT_EQ(widget->get_width(), 800);
}

TEST_F(LegacyAnchors, AStretchSizesItsWidgetToTheScreenAndTheRatioStylesFitOrFill)
{
    Screen(800, 600);
    OrmelEngine::GameObject* go = MakeObject("Background");
    // A scale other than 1, so that the reset done by the stretch of a widget can be seen.
    go->get_transform()->set_localScale(Vector3{2, 2, 2});
    auto* widget = go->AddComponent<Game::UIWidget>();
    UIStretch* stretch = go->AddComponent<UIStretch>();
    stretch->uiCamera = Camera();
    stretch->style = UIStretchStyle::Both;
    stretch->relativeSize = OrmelEngine::Vector2{0.5f, 0.5f};
    stretch->Start();
    EXPECT_EQ(std::vector<int32_t>({widget->get_width(), widget->get_height()}), std::vector<int32_t>({400, 300}));
    ExpectNear(go->get_transform()->get_localScale(), Vector3{1, 1, 1}, "the scale reset");

    // Filling 400 x 400 from 100 x 50 scales by the larger factor, 400 / 50 = 8, to 800 x 400;
    // fitting takes the smaller, 400 / 100 = 4, to 400 x 200. BasedOnHeight uses the height for
    // both sides: 300 * 0.5 = 150.
    const struct
    {
        UIStretchStyle style;
        OrmelEngine::Vector2 initial;
        float rw, rh;
        Vector3 expected;
    } cases[] = {
        {UIStretchStyle::FillKeepingRatio, {100, 50}, 400, 400, {800, 400, 0}},
        {UIStretchStyle::FitInternalKeepingRatio, {100, 50}, 400, 400, {400, 200, 0}},
        {UIStretchStyle::FillKeepingRatio, {50, 100}, 400, 400, {400, 800, 0}},
        {UIStretchStyle::FitInternalKeepingRatio, {50, 100}, 400, 400, {200, 400, 0}},
        {UIStretchStyle::BasedOnHeight, {1, 1}, 400, 300, {150, 150, 0}},
        // No ratio to keep: the size is left as it was.
        {UIStretchStyle::FillKeepingRatio, {0, 50}, 400, 400, {7, 9, 0}},
        {UIStretchStyle::FitInternalKeepingRatio, {100, 0}, 400, 400, {7, 9, 0}},
        {UIStretchStyle::FillKeepingRatio, {100, 50}, 400, 0, {7, 9, 0}},
        {UIStretchStyle::FitInternalKeepingRatio, {100, 50}, 0, 400, {7, 9, 0}},
    };
    stretch->relativeSize = OrmelEngine::Vector2{0.5f, 0.5f};
    for (const auto& c : cases)
    {
        stretch->style = c.style;
        stretch->initialSize = c.initial;
        // (7, 9) is the size before the stretch; no computed result in the table equals it, so
        // getting it back means that it was left alone.
        ExpectNear(stretch->StretchedSize(Vector3{7, 9, 0}, c.rw, c.rh), c.expected, "a style's size");
    }
}

TEST_F(LegacyAnchors, AStretchFollowsAContainersClipOrContentAndSizesItsSpritePanelOrScale)
{
    // A clipping panel's region, 300 x 200.
    Game::UIPanel* clip = MakePanel("Clip", Game::UIDrawCallClipping::SoftClip);
    clip->set_baseClipRegion(OrmelEngine::Vector4{10, 20, 300, 200});
    // Two widgets below a plain object: their bounds together, 150 x 90.
    OrmelEngine::GameObject* content = MakeObject("Content");
    // The two lie 100 apart sideways and 20 apart upwards; adding one widget's 50 x 70 gives 150 x
    // 90.
    for (const auto& at : {Vector3{-50, 0, 0}, Vector3{50, 20, 0}})
    {
        OrmelEngine::GameObject* child = MakeObject("Child");
        child->get_transform()->set_parent(content->get_transform());
        child->get_transform()->set_localPosition(at);
        child->AddComponent<Game::UIWidget>()->SetDimensions(50, 70);
    }
    auto* atlas = MakeObject("Atlas")->AddComponent<Game::UIAtlas>();
    atlas->set_pixelSize(2.0f);

    // The sprite: less the padding times the atlas's pixel size; scale 1.
    OrmelEngine::GameObject* spriteObject = MakeObject("Sprite");
    auto* sprite = spriteObject->AddComponent<Game::UISprite>();
    sprite->set_atlas(atlas);
    UIStretch* toSprite = spriteObject->AddComponent<UIStretch>();
    toSprite->container = clip->get_gameObject();
    toSprite->style = UIStretchStyle::Both;
    // Multiplied by the atlas's pixel size of 2, this takes 20 x 10 off: 300 - 20 = 280 and 200 -
    // 10 = 190.
    toSprite->borderPadding = OrmelEngine::Vector2{10, 5};
    toSprite->Start();
    EXPECT_EQ(std::vector<int32_t>({sprite->get_width(), sprite->get_height()}), std::vector<int32_t>({280, 190}));

    // A panel: its clip region's size, its centre kept; horizontally only.
    Game::UIPanel* inner = MakePanel("Inner", Game::UIDrawCallClipping::SoftClip);
    inner->set_baseClipRegion(OrmelEngine::Vector4{1, 2, 3, 4});
    UIStretch* toPanel = inner->get_gameObject()->AddComponent<UIStretch>();
    toPanel->container = content;
    toPanel->style = UIStretchStyle::Horizontal;
    // Only the width changes: z goes from 3 to the content's 150, w stays 4.
    toPanel->Start();
    const OrmelEngine::Vector4 region = inner->get_baseClipRegion();
    EXPECT_EQ(std::vector<float>({region.x, region.y, region.z, region.w}), std::vector<float>({1, 2, 150, 4}));

    // Nothing else: the scale is the size, z kept.
    OrmelEngine::GameObject* plain = MakeObject("Plain");
    UIStretch* toScale = plain->AddComponent<UIStretch>();
    toScale->container = content;
    toScale->style = UIStretchStyle::Vertical;
    // Half of the content's height of 90 is the 45 expected below; the vertical style leaves the x
    // scale at 1.
    toScale->relativeSize = OrmelEngine::Vector2{1, 0.5f};
    toScale->Start();
    ExpectNear(plain->get_transform()->get_localScale(), Vector3{1, 45, 1}, "the scale");
}

TEST_F(LegacyAnchors, ARunOnceAnchorFollowsEveryScreenResizeTheEventCameraReports)
{
    Screen(640, 480);
    OrmelEngine::Camera* cam = Camera("UI Camera");
    cam->get_gameObject()->AddComponent<Game::UICamera>();
    UIAnchor* icon = MakeObject("Icon")->AddComponent<UIAnchor>();
    icon->uiCamera = cam;
    icon->side = UIAnchorSide::TopRight;
    icon->pixelOffset = OrmelEngine::Vector2{-10, -10};
    // The engine starts the anchor in this frame; it places itself once and goes off, so later
    // moves can only come from a reported resize.
    ormel::support::RunFrame(0.02);
    EXPECT_TRUE(icon->mStarted);
    EXPECT_FALSE(icon->get_enabled());
    // Taken once, because the anchor keeps its distance from the camera through each resize.
    const float depth = cam->WorldToScreenPoint(icon->get_transform()->get_position()).z;
    ExpectNear(icon->get_transform()->get_position(), cam->ScreenToWorldPoint(Vector3{630, 470, depth}), "at start");

    for (const auto& size : {std::vector<int>{1024, 768}, std::vector<int>{1000, 500}})
    {
        const Vector3 before = icon->get_transform()->get_position();
        Screen(size[0], size[1]);
        ormel::support::RunFrame(0.02);
        const Vector3 after = icon->get_transform()->get_position();
        // 640 x 480 and 1024 x 768 have the same shape, but 10 pixels are 20 / 480 = 0.042 units
        // on the first and 20 / 768 = 0.026 on the second, so the icon moves even there.
        EXPECT_NE(after, before) << size[0] << " x " << size[1];
        ExpectNear(after, cam->ScreenToWorldPoint(Vector3{size[0] - 10.0f, size[1] - 10.0f, depth}), "after a resize");
        EXPECT_EQ(Game::UICamera::mWidth, size[0]);
        EXPECT_FALSE(icon->get_enabled());
    }
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(Game::UICamera::mHeight, 500) << "the same size again is no resize";

    // Gone, it no longer listens.
    Game::UICamera::OnScreenResize* before = Game::UICamera::onScreenResize;
    // Shows that the anchor had registered; otherwise the null expected after OnDestroy would
    // prove nothing.
    ASSERT_NE(before, nullptr);
    // The callback is static and outlives the anchor: left in, it would be called for a destroyed
    // object at the next resize.
    icon->OnDestroy();
    EXPECT_EQ(Game::UICamera::onScreenResize, nullptr) << "its callable removed";
}

TEST_F(LegacyAnchors, AViewportDrawsIntoTheRectangleItsCornersSpan)
{
    Screen(1000, 1000);
    OrmelEngine::Camera* source = Camera("Source");
    OrmelEngine::Camera* own = MakeObject("Inset")->AddComponent<OrmelEngine::Camera>();
    auto* viewport = own->get_gameObject()->AddComponent<Game::UIViewport>();
    viewport->sourceCamera = source;
    viewport->topLeft = MakeObject("TL", source->ScreenToWorldPoint(Vector3{100, 700, 5}))->get_transform();
    viewport->bottomRight = MakeObject("BR", source->ScreenToWorldPoint(Vector3{500, 300, 5}))->get_transform();
    viewport->Start();
    viewport->LateUpdate();
    // Screen y runs up from the bottom, so the lower corner gives y: 300 / 1000 = 0.3. The sides
    // are (500 - 100) / 1000 and (700 - 300) / 1000, both 0.4.
    const OrmelEngine::Rect r = own->get_rect();
    EXPECT_NEAR(r.m_XMin, 0.1f, 1e-4f);
    EXPECT_NEAR(r.m_YMin, 0.3f, 1e-4f);
    EXPECT_NEAR(r.m_Width, 0.4f, 1e-4f);
    EXPECT_NEAR(r.m_Height, 0.4f, 1e-4f);
    // The source's size of 1 times the height's 0.4, so world units keep their pixel size: 1000 /
    // 2 = 500 pixels a unit through the source, 400 / 0.8 = 500 through this camera.
    EXPECT_NEAR(own->get_orthographicSize(), 0.4f, 1e-4f);
}
} // namespace uikittest
