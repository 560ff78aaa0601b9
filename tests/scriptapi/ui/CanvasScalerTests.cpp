// The canvas scaler on a root canvas of its own, over the screen manager's size and density:
// the scale factor and reference pixels per unit it gives the canvas in each mode, when it
// writes them, and what it leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "scriptapi/ui/CanvasScaler.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace canvasscalertest
{
namespace UIs = OrmelEngine::UI;
using Scaler = UIs::CanvasScaler;
using OrmelEngine::Vector2;

// Each test builds one canvas with a scaler through MakeScaled, sets the screen with SetScreen,
// calls Update by hand and reads the result back from the canvas, not from the scaler. So a value
// the scaler has worked out but not written shows up as a failure.
class ScalerScene : public uitest::GraphicScene
{
protected:
    ScalerScene()
    {
        // Remembered before creating one, so that the destructor releases only a manager this
        // fixture made and leaves the test process's own in place.
        m_MadeScreen = GetScreenManagerPtr() == nullptr;
        if (m_MadeScreen)
            CreateScreenManager();
        // Null when the manager is of another class. SetScreen uses the pointer unchecked, so the
        // tests that call it assert it first.
        m_Screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
    }
    ~ScalerScene() override
    {
        if (m_MadeScreen)
            ReleaseScreenManager();
    }
    // A game object with a canvas of the mode and then the scaler, under the parent.
    Scaler* MakeScaled(const char* name, Ormel::GameObject* parent, int renderMode = UI::kCanvasScreenSpaceOverlay)
    {
        m_Canvas = Make(name, parent, {}, Vector2f(100, 100), false);
        CreateAndAddComponent(*m_Canvas, kClassCanvas, nullptr);
        NativeCanvas(m_Canvas)->SetRenderMode(renderMode);
        auto* behaviour =
            static_cast<BrevixBehaviour*>(CreateAndAddComponent(*m_Canvas, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(Scaler::StaticClass())));
        // Activated last, once the canvas, its render mode and the script are all in place, so the
        // scaler is enabled with its canvas already beside it.
        m_Canvas->Activate();
        return Script<Scaler>(m_Canvas);
    }
    // A density of 0, the default, stands for an unknown one: the physical size test gets the
    // fallback density with it.
    void SetScreen(int width, int height, float dpi = 0.0f)
    {
        m_Screen->SetShellSize(width, height);
        m_Screen->SetShellDPI(dpi);
    }
    // Reads the canvas made by the latest MakeScaled call, since m_Canvas is overwritten each
    // time.
    float ScaleFactor() { return CanvasOf(m_Canvas)->get_scaleFactor(); }
    float PixelsPerUnit() { return CanvasOf(m_Canvas)->get_referencePixelsPerUnit(); }

    bool m_MadeScreen = false;
    ScreenManagerIPhone* m_Screen = nullptr;
    Ormel::GameObject* m_Canvas = nullptr;
};

TEST_F(ScalerScene, ScaleWithScreenSizeFollowsTheMatchMode)
{
    ASSERT_NE(m_Screen, nullptr);
    struct Case
    {
        int width, height;
        Scaler::ScreenMatchMode mode;
        float match, scale;
    };
    // The scaler keeps its default reference, 800 x 600 by these rows: 1600/800 and 1200/600 are
    // both 2. At 1600 x 600 the ratios are 2 for width and 1 for height. Match 0.5 blends them as
    // powers, 2^0.5 * 1^0.5 = 1.414, where a plain average would give 1.5. Match 7 counts as 1.
    // Expand takes the smaller ratio, Shrink the larger.
    const Case cases[] = {
        {1600, 1200, Scaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
        {1600, 1200, Scaler::ScreenMatchMode::MatchWidthOrHeight, 1, 2},
        {1600, 600, Scaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
        {1600, 600, Scaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1},
        {1600, 600, Scaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {1600, 600, Scaler::ScreenMatchMode::MatchWidthOrHeight, 7, 1},
        {1600, 600, Scaler::ScreenMatchMode::Expand, 0, 1},
        {1600, 600, Scaler::ScreenMatchMode::Shrink, 0, 2},
    };
    Scaler* scaler = MakeScaled("scaled", nullptr);
    scaler->set_uiScaleMode(Scaler::ScaleMode::ScaleWithScreenSize);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mode " +
                     std::to_string((int)c.mode) + " match " + std::to_string(c.match));
        SetScreen(c.width, c.height);
        scaler->set_screenMatchMode(c.mode);
        scaler->set_matchWidthOrHeight(c.match);
        scaler->Update();
        EXPECT_NEAR(ScaleFactor(), c.scale, 1e-4);
        EXPECT_FLOAT_EQ(PixelsPerUnit(), 100);
    }

    // A new reference resolution waits for the next Update.
    scaler->set_screenMatchMode(Scaler::ScreenMatchMode::MatchWidthOrHeight);
    // The screen is still 1600 x 600 from the last row, so matching the width gives 1600/800 = 2,
    // and 1600/400 = 4 once the new reference is taken up.
    scaler->set_matchWidthOrHeight(0);
    scaler->Update();
    ASSERT_NEAR(ScaleFactor(), 2, 1e-4);
    scaler->set_referenceResolution(Vector2{400, 300});
    EXPECT_NEAR(ScaleFactor(), 2, 1e-4);
    scaler->Update();
    EXPECT_NEAR(ScaleFactor(), 4, 1e-4);
}

TEST_F(ScalerScene, ConstantPhysicalSizeComesFromTheScreenDensityOrTheFallback)
{
    ASSERT_NE(m_Screen, nullptr);
    Scaler* scaler = MakeScaled("scaled", nullptr);
    scaler->set_uiScaleMode(Scaler::ScaleMode::ConstantPhysicalSize);
    // With the default unit, points at 72 an inch, one unit covers 326/72 = 4.53 pixels. The
    // reference pixels per unit become 100 * 72/96 = 75.
    SetScreen(640, 1136, 326);
    scaler->Update();
    EXPECT_NEAR(ScaleFactor(), 326.0f / 72.0f, 1e-4) << "points";
    EXPECT_NEAR(PixelsPerUnit(), 75, 1e-4);

    // Without a density 96 is used. Inches are one an inch, so the factor is 96/1 and the pixels
    // per unit 100 * 1/96 = 1.04.
    SetScreen(640, 1136, 0);
    scaler->set_physicalUnit(Scaler::Unit::Inches);
    scaler->Update();
    EXPECT_NEAR(ScaleFactor(), 96, 1e-4) << "inches at the fallback density";
    EXPECT_NEAR(PixelsPerUnit(), 100.0f / 96.0f, 1e-5);

    // Centimetres; a unit outside the enumeration counts as one an inch.
    scaler->set_physicalUnit(Scaler::Unit::Centimeters);
    scaler->Update();
    EXPECT_NEAR(ScaleFactor(), 96.0f / 2.54f, 1e-3);
    scaler->set_physicalUnit((Scaler::Unit)9);
    scaler->Update();
    EXPECT_NEAR(ScaleFactor(), 96, 1e-4);
}

TEST_F(ScalerScene, WorldCanvasesTakeTheDynamicPixelsPerUnitInEveryMode)
{
    Scaler* scaler = MakeScaled("world", nullptr, UI::kCanvasWorldSpace);
    scaler->set_dynamicPixelsPerUnit(3);
    // A different value from the dynamic 3, so that a world canvas taking the plain scale factor
    // in constant pixel mode would be caught.
    scaler->set_scaleFactor(5);
    for (Scaler::ScaleMode mode : {Scaler::ScaleMode::ConstantPixelSize, Scaler::ScaleMode::ScaleWithScreenSize,
                                   Scaler::ScaleMode::ConstantPhysicalSize})
    {
        scaler->set_uiScaleMode(mode);
        scaler->Update();
        EXPECT_FLOAT_EQ(ScaleFactor(), 3) << (int)mode;
    }
}

TEST_F(ScalerScene, DisablingResetsTheCanvasAndEnablingAppliesTheModeAtOnce)
{
    Scaler* scaler = MakeScaled("scaled", nullptr);
    scaler->set_scaleFactor(2.5f);
    scaler->set_referencePixelsPerUnit(50);
    scaler->Update();
    ASSERT_FLOAT_EQ(ScaleFactor(), 2.5f);
    ASSERT_FLOAT_EQ(PixelsPerUnit(), 50);
    scaler->set_enabled(false);
    EXPECT_FLOAT_EQ(ScaleFactor(), 1);
    EXPECT_FLOAT_EQ(PixelsPerUnit(), 100);
    // No Update in between. Disabling must also reset what the scaler remembers having written, or
    // 2.5 would look unchanged here and the canvas would stay at 1.
    scaler->set_enabled(true);
    EXPECT_FLOAT_EQ(ScaleFactor(), 2.5f);
    EXPECT_FLOAT_EQ(PixelsPerUnit(), 50);

    // Values are written only when they change: one set behind the scaler's back stays.
    CanvasOf(m_Canvas)->set_scaleFactor(7);
    // The scaler works out 2.5 again and compares it with its own last written value, not with the
    // canvas, so the 7 is not overwritten.
    scaler->Update();
    EXPECT_FLOAT_EQ(ScaleFactor(), 7);
}

TEST_F(ScalerScene, AScalerOnANestedCanvasChangesNothing)
{
    // The parent is the scene's root, which has a canvas of its own, so this canvas is not a root
    // one and the factor of 3 reaches neither of them.
    Scaler* scaler = MakeScaled("nested", m_Root);
    scaler->set_scaleFactor(3);
    scaler->Update();
    EXPECT_FLOAT_EQ(CanvasOf(m_Root)->get_scaleFactor(), 1);
    EXPECT_FLOAT_EQ(ScaleFactor(), 1);
}
} // namespace canvasscalertest
