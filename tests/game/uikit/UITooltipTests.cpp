// The tooltip: its quadratic fade on unscaled time (also at a time scale of 0), the one-frame
// arrival of a large factor, hiding at once on an empty text, and a window kept on the screen
// beside a pointer at the right or bottom edge.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Runtime/Input/InputManager.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UITooltip.h"
#include "game/uikit/VEXAText.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace uitooltiptest
{
using Game::UITooltip;
using OrmelEngine::Vector3;

class Tooltips : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        brevix::RunClassInit(Game::VEXAText::StaticClass());
        Game::VEXAText::cctor();
        Game::UILabel::cctor();
        m_Screen = std::make_unique<ScreenSizeForTest>(200, 200);
        cam = MakeObject("Camera", Vector3{0, 0, -10})->AddComponent<OrmelEngine::Camera>();
        cam->set_orthographic(true);
        cam->set_orthographicSize(100.0f);
        OrmelEngine::GameObject* root = MakeObject("Root");
        OrmelEngine::GameObject* window = MakeObject("Tooltip");
        window->get_transform()->set_parent(root->get_transform());
        OrmelEngine::GameObject* labelGo = MakeObject("Text");
        labelGo->get_transform()->set_parent(window->get_transform());
        label = labelGo->AddComponent<Game::UILabel>();
        label->mWidth = 300;
        label->mHeight = 20;
        label->set_bitmapFont(MakeFont("TipFont", u"abcdefghijklmnopqrstuvwxyz "));
        tip = window->AddComponent<UITooltip>();
        tip->text = label;
        tip->uiCamera = cam;
        ormel::support::RunFrame(0.05);
    }
    void TearDown() override
    {
        OrmelEngine::Time::set_timeScale(1.0f);
        DestroyMade();
        Game::VEXAText::cctor();
        m_Screen.reset();
        UIKitTest::TearDown();
    }
    void ShowAt(float x, float y, const char* text)
    {
        GetInputManager().SetMousePosition(Vector2f(x, y));
        UITooltip::ShowText(Text(text));
    }
    OrmelEngine::Camera* cam = nullptr;
    Game::UILabel* label = nullptr;
    UITooltip* tip = nullptr;
    std::unique_ptr<ScreenSizeForTest> m_Screen;
};

TEST_F(Tooltips, FadesInHalfwayEachFrameOnUnscaledTimeWithTheAlphaAsItsSquare)
{
    EXPECT_EQ(UITooltip::mInstance, tip);
    EXPECT_EQ(label->get_alpha(), 0.0f) << "the window starts invisible";
    OrmelEngine::Time::set_timeScale(0.0f);
    ShowAt(50, 150, "hello");
    EXPECT_TRUE(UITooltip::get_isVisible());
    const float expected[] = {0.5f, 0.75f, 0.875f, 0.9375f};
    for (float e : expected)
    {
        ormel::support::RunFrame(0.05);
        EXPECT_NEAR(tip->mCurrent, e, 1e-4f);
        EXPECT_NEAR(label->get_alpha(), e * e, 1e-4f);
        EXPECT_NEAR(tip->get_transform()->get_localScale().x, 1.5f - 0.5f * e, 1e-4f);
    }
    int frames = 0;
    while (tip->mCurrent != 1.0f && frames < 20)
    {
        const float before = tip->mCurrent;
        ormel::support::RunFrame(0.05);
        ++frames;
        if (tip->mCurrent != 1.0f)
        {
            EXPECT_GE(1.0f - tip->mCurrent, 0.001f) << "within 0.001 it snaps";
        }
        EXPECT_GT(tip->mCurrent, before);
    }
    EXPECT_EQ(tip->mCurrent, 1.0f);
    EXPECT_EQ(label->get_alpha(), 1.0f);

    // An empty text hides at once as far as `isVisible` tells, and then fades.
    UITooltip::ShowText(Text(""));
    EXPECT_FALSE(UITooltip::get_isVisible());
    EXPECT_EQ(tip->mCurrent, 1.0f);
    ormel::support::RunFrame(0.05);
    EXPECT_NEAR(tip->mCurrent, 0.5f, 1e-4f);
    UITooltip::ShowText(nullptr);
    EXPECT_FALSE(UITooltip::get_isVisible());
}

TEST_F(Tooltips, AFactorOfOneOrMoreArrivesInOneFrame)
{
    tip->appearSpeed = 40.0f;
    ShowAt(50, 150, "hi");
    ormel::support::RunFrame(0.05);
    EXPECT_EQ(tip->mCurrent, 1.0f);
    EXPECT_EQ(label->get_alpha(), 1.0f);
    EXPECT_EQ(tip->get_transform()->get_localScale().x, 1.0f);
}

// One world unit a pixel with the screen's centre at the origin: the window hangs right and
// down from its position, which is kept so that it stays whole on the screen. The label asks for
// a panel of its own, whose root scales the window's parent: sizes are in the parent's units.
TEST_F(Tooltips, APointerAtTheRightOrBottomEdgeKeepsTheWindowOnScreen)
{
    tip->scalingTransitions = false;
    struct Case
    {
        float x, y;
        // Where the window's right and bottom edges and its corner end up, in world units.
        float right, bottom, left, top;
    };
    const float kAny = 1e9f;
    const Case cases[] = {
        {200, 100, 100, kAny, kAny, 0},
        {20, 0, kAny, -100, -80, kAny},
        {200, 0, 100, -100, kAny, kAny},
        {50, 150, kAny, kAny, -50, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        ShowAt(c.x, c.y, "abcdef");
        OrmelEngine::Transform* t = tip->get_transform();
        const float s = t->get_parent()->get_lossyScale().y;
        const Vector3 at = t->get_position();
        ASSERT_GT(tip->mSize.x, 0.0f);
        // Positions are whole units of the parent.
        EXPECT_EQ(t->get_localPosition().x, std::round(t->get_localPosition().x));
        if (c.right != kAny)
        {
            EXPECT_NEAR(at.x + tip->mSize.x * s, c.right, s) << "its right edge on the screen's right edge";
        }
        if (c.bottom != kAny)
        {
            EXPECT_NEAR(at.y - tip->mSize.y * s, c.bottom, s) << "its bottom edge on the screen's bottom edge";
        }
        if (c.left != kAny)
        {
            EXPECT_NEAR(at.x, c.left, s);
        }
        if (c.top != kAny)
        {
            EXPECT_NEAR(at.y, c.top, s);
        }
    }
}
} // namespace uitooltiptest
} // namespace uikittest
