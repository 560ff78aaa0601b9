// The kit's maths: indices and angles, hexadecimal, binary and colour conversions, pixel
// rectangles in texture coordinates, constraining, springs and their edge strengths, distances to
// a quadrilateral, the pivot table, DPI scaling and the cameras of a layer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"
#include "platform/apple/DeviceInfo.h"
#include "scriptapi/Core/Screen.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace
{
using Game::UIWidgetPivot;
using Game::VEXAMath;
using OrmelEngine::Rect;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// The rectangle type has its constructor as an ordinary method, so building one takes two steps.
// This makes it usable inside an expression.
Rect MakeRect(float x, float y, float width, float height)
{
    Rect rect;
    rect.ctor(x, y, width, height);
    return rect;
}

void ExpectRect(Rect actual, float x, float y, float width, float height, const char* what)
{
    EXPECT_FLOAT_EQ(actual.get_x(), x) << what;
    EXPECT_FLOAT_EQ(actual.get_y(), y) << what;
    EXPECT_FLOAT_EQ(actual.get_width(), width) << what;
    EXPECT_FLOAT_EQ(actual.get_height(), height) << what;
}
} // namespace

TEST(VEXAMath, IndicesAndAnglesWrapAndClampAsTheKitCountsThem)
{
    struct IndexCase
    {
        int32_t val, max, clamped, repeated;
    };
    // Columns are value, count, clamped, repeated. The last index is count - 1, so 5 of 3 clamps
    // to 2, and -1 of 3 repeats to 2. With a count of 0 clamping gives -1, which is no usable
    // index, while repeating gives 0.
    const IndexCase indices[] = {{5, 3, 2, 2}, {-1, 3, 0, 2}, {0, 0, -1, 0}, {-1, 4, 0, 3}, {9, 4, 3, 1}, {3, 0, -1, 0}};
    for (const IndexCase& c : indices)
    {
        EXPECT_EQ(VEXAMath::ClampIndex(c.val, c.max), c.clamped) << c.val << ", " << c.max;
        EXPECT_EQ(VEXAMath::RepeatIndex(c.val, c.max), c.repeated) << c.val << ", " << c.max;
    }
    struct AngleCase
    {
        float angle, wrapped;
    };
    // Whole turns are taken off until the angle lies from -180 to 180, both ends included: 190 -
    // 360 = -170, and 725 - 720 = 5. So 180 and -180 each stay as they are.
    for (const AngleCase& c : {AngleCase{190, -170}, {180, 180}, {-180, -180}, {-540, -180}, {725, 5}})
        EXPECT_EQ(VEXAMath::WrapAngle(c.angle), c.wrapped) << c.angle;
    // The plain difference is -340, which wraps to 20 and is then limited to the step of 5. In the
    // next case only 3 is left, so the result lands on the target without overshooting.
    EXPECT_EQ(VEXAMath::RotateTowards(170, -170, 5), 175.0f) << "the short way through 180";
    EXPECT_EQ(VEXAMath::RotateTowards(0, 3, 5), 3.0f);
    EXPECT_EQ(VEXAMath::RotateTowards(10, 0, 4), 6.0f);
    EXPECT_FLOAT_EQ(VEXAMath::Wrap01(-0.25f), 0.75f);
    EXPECT_EQ(VEXAMath::Lerp(0, 10, 1.5f), 15.0f) << "not clamped";
}

TEST(VEXAMath, HexadecimalBinaryAndColourTexts)
{
    // A character that is no hexadecimal digit counts as 15, the same as F. In the other
    // direction, numbers above 15 also end at F.
    EXPECT_EQ(VEXAMath::HexToDecimal(u'g'), 15);
    EXPECT_EQ(VEXAMath::HexToDecimal(u'b'), 11);
    EXPECT_EQ(VEXAMath::HexToDecimal(u'7'), 7);
    EXPECT_EQ(VEXAMath::DecimalToHexChar(20), u'F');
    EXPECT_EQ(VEXAMath::DecimalToHexChar(12), u'C');
    // 300 is 0x12C and only the lowest eight bits are written. The 24-bit form likewise drops the
    // leading 1 of 0x1234567.
    EXPECT_EQ(Utf8(VEXAMath::DecimalToHex8(300)), "2C");
    EXPECT_EQ(Utf8(VEXAMath::DecimalToHex24(0x1234567)), "234567");
    EXPECT_EQ(Utf8(VEXAMath::DecimalToHex32(-1)), "FFFFFFFF");
    // Groups of eight are counted from the lowest bit, so 12 bits split into four and eight.
    EXPECT_EQ(Utf8(VEXAMath::IntToBinary(5, 12)), "0000 00000101");
    EXPECT_EQ(Utf8(VEXAMath::IntToBinary(-1, 32)), "11111111 11111111 11111111 11111111");
    EXPECT_EQ(Utf8(VEXAMath::IntToBinary(5, 0)), "");

    EXPECT_EQ(VEXAMath::ColorToInt(OrmelEngine::Color{1, 1, 1, 1}), -1);
    // Red takes the highest byte and alpha the lowest. Half of 255 is 127.5, which rounds up to
    // 128, or 0x80.
    EXPECT_EQ(static_cast<uint32_t>(VEXAMath::ColorToInt(OrmelEngine::Color{1, 0.5f, 0, 1})), 0xFF8000FFu);
    const OrmelEngine::Color white = VEXAMath::IntToColor(-1);
    for (float channel : {white.r, white.g, white.b, white.a})
        EXPECT_FLOAT_EQ(channel, 1.0f);
    // Read in the same byte order: 0x80 is 128 for red and 0x40 is 64 for alpha, each scaled by
    // about 1 / 255.
    const OrmelEngine::Color parsed = VEXAMath::HexToColor(0x80FF0040u);
    EXPECT_FLOAT_EQ(parsed.r, 128 * 0.003921569f);
    EXPECT_FLOAT_EQ(parsed.g, 1.0f);
    EXPECT_EQ(parsed.b, 0.0f);
    EXPECT_FLOAT_EQ(parsed.a, 64 * 0.003921569f);
}

TEST(VEXAMath, PixelRectanglesBecomeTextureCoordinatesWithYTurnedUp)
{
    // Pixels count down from the top and coordinates up from the bottom, so the top 16 rows of 64
    // start at 1 - 16 / 64 = 0.75.
    ExpectRect(VEXAMath::ConvertToTexCoords(MakeRect(0, 0, 32, 16), 64, 64), 0, 0.75f, 0.5f, 0.25f, "to coordinates");
    // A texture without width would mean dividing by zero, so the rectangle comes back unchanged.
    ExpectRect(VEXAMath::ConvertToTexCoords(MakeRect(1, 2, 3, 4), 0, 64), 1, 2, 3, 4, "width 0");
    ExpectRect(VEXAMath::ConvertToPixels(MakeRect(0, 0.75f, 0.5f, 0.25f), 64, 64, false), 0, 0, 32, 16, "to pixels");
    // The edges are rounded, not the size: y runs from 2.5 to 5, which becomes 3 to 5 and leaves a
    // height of 2.
    ExpectRect(VEXAMath::ConvertToPixels(MakeRect(0.01f, 0.5f, 0.5f, 0.25f), 10, 10, true), 0, 3, 5, 2, "rounded");
    ExpectRect(VEXAMath::MakePixelPerfect(MakeRect(0.4f, 1.5f, 2.2f, 2.0f)), 0, 2, 3, 2, "edges rounded");
    ExpectRect(VEXAMath::MakePixelPerfect(MakeRect(0.002f, 0.752f, 0.5f, 0.25f), 64, 64), 0, 0.75f, 0.5f, 0.25f,
               "snapped to pixels");
}

TEST(VEXAMath, ConstrainingKeepsARectangleInsideOrTheAreaInsideALargerOne)
{
    // The result is the offset to add, not a new position: the left edge at -20 needs 20 to reach
    // the area, and y already fits.
    const Vector2 inside = VEXAMath::ConstrainRect({-20, 5}, {10, 15}, {0, 0}, {100, 100});
    EXPECT_EQ(inside.x, 20.0f);
    EXPECT_EQ(inside.y, 0.0f);
    const Vector2 out = VEXAMath::ConstrainRect({90, 95}, {120, 110}, {0, 0}, {100, 100});
    EXPECT_EQ(out.x, -20.0f);
    EXPECT_EQ(out.y, -10.0f);
    // A rectangle wider than the area: the area widens by the difference on both sides.
    const Vector2 wide = VEXAMath::ConstrainRect({-50, 0}, {150, 10}, {0, 0}, {100, 100});
    EXPECT_EQ(wide.x, 0.0f);
}

TEST(VEXAMath, SpringsCountWholeMillisecondsAndStayFiniteAtTheEdgeStrengths)
{
    // Each millisecond closes strength * 0.001 of the remaining distance. That would be 2 here and
    // is held at 1, so the target is reached in one step.
    EXPECT_EQ(VEXAMath::SpringLerp(2000, 0.001f), 1.0f);
    EXPECT_EQ(VEXAMath::SpringLerp(2000, 0.3f), 1.0f);
    EXPECT_EQ(VEXAMath::SpringLerp(10, 0), 0.0f);
    EXPECT_EQ(VEXAMath::SpringLerp(10, 5), VEXAMath::SpringLerp(10, 1)) << "5 s counts as one second";
    // Strength 10 closes 0.01 per millisecond. After two of them 0.99 * 0.99 of the way remains.
    EXPECT_NEAR(VEXAMath::SpringLerp(10, 0.002f), 1 - 0.99f * 0.99f, 1e-6f);
    EXPECT_NEAR(VEXAMath::SpringLerp(0.0f, 10.0f, 10, 0.002f), 10 * (1 - 0.99f * 0.99f), 1e-5f);
    const Vector3 halfway = VEXAMath::SpringLerp(Vector3{0, 0, 0}, Vector3{8, 4, 2}, 2000, 0.001f);
    EXPECT_EQ(halfway.x, 8.0f);

    Vector3 still{3, 0, 0};
    // The velocity is passed by reference and slowed by the call. With no time passed there is no
    // movement and the velocity must stay as it was.
    const Vector3 none = VEXAMath::SpringDampen(still, 8, 0);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(still.x, 3.0f);

    Vector3 velocity{10, 0, 0};
    const Vector3 moved = VEXAMath::SpringDampen(velocity, 8, 0.01f);
    // Strength 8 keeps 0.992 of the velocity per millisecond. Over ten of them 10 falls to about
    // 9.23, and the distance covered is about 5.77.
    const float factor = 1 - 0.008f;
    EXPECT_NEAR(moved.x, 10 * (std::pow(factor, 10.0f) - 1) / std::log(factor) * 0.06f, 1e-4f);
    EXPECT_NEAR(velocity.x, 10 * std::pow(factor, 10.0f), 1e-4f);

    // Strength 0: the limit of the formula, the velocity kept.
    Vector2 free{2, -1};
    // The factor is 1 here, so the general formula would divide 0 by the logarithm of 1, which is
    // 0 as well. The limit is just the number of milliseconds, giving 2 * 10 * 0.06 = 1.2.
    const Vector2 drift = VEXAMath::SpringDampen(free, 0, 0.01f);
    EXPECT_NEAR(drift.x, 2 * 10 * 0.06f, 1e-5f);
    EXPECT_NEAR(drift.y, -1 * 10 * 0.06f, 1e-5f);
    EXPECT_EQ(free.x, 2.0f);
    // Above 1000 counts as 1000: the spring stops at once.
    for (float strength : {1000.0f, 5000.0f})
    {
        Vector2 fast{4, 4};
        const Vector2 step = VEXAMath::SpringDampen(fast, strength, 0.016f);
        // At 1000 the factor reaches 0, whose logarithm is not finite, and beyond that it would be
        // negative. Hence the check of both the step and the velocity.
        EXPECT_TRUE(std::isfinite(step.x) && std::isfinite(fast.x)) << strength;
        EXPECT_EQ(fast.x, 0.0f) << strength;
    }
}

TEST(VEXAMath, DistancesToAQuadrilateralAreZeroInsideAndToTheNearestEdgeOutside)
{
    // The corners go round the shape in order, so that neighbours in the array form its edges.
    brevix::Array<Vector2>* square = brevix::NewArray<Vector2>(4);
    (*square)[0] = {0, 0};
    (*square)[1] = {0, 10};
    (*square)[2] = {10, 10};
    (*square)[3] = {10, 0};
    EXPECT_EQ(VEXAMath::DistanceToRectangle(square, Vector2{5, 5}), 0.0f);
    EXPECT_FLOAT_EQ(VEXAMath::DistanceToRectangle(square, Vector2{-3, 5}), 3.0f);
    // Beyond a corner the distance runs to the corner itself: 3 across and 4 up from 10, 10 make
    // 5.
    EXPECT_FLOAT_EQ(VEXAMath::DistanceToRectangle(square, Vector2{13, 14}), 5.0f);
    // Four corners are read without asking for the length first, so a shorter array raises the
    // runtime's index exception.
    brevix::Array<Vector2>* three = brevix::NewArray<Vector2>(3);
    EXPECT_EQ(RaisedBy([&] { VEXAMath::DistanceToRectangle(three, Vector2{0, 0}); }),
              "IndexOutOfRangeException: Array index is out of range.");
}

TEST(VEXAMath, PivotOffsetsAndTheirInverse)
{
    const UIWidgetPivot pivots[] = {UIWidgetPivot::TopLeft,    UIWidgetPivot::Top,    UIWidgetPivot::TopRight,
                                    UIWidgetPivot::Left,       UIWidgetPivot::Center, UIWidgetPivot::Right,
                                    UIWidgetPivot::BottomLeft, UIWidgetPivot::Bottom, UIWidgetPivot::BottomRight};
    // Same order as the pivots above. x goes from 0 at the left to 1 at the right, y from 0 at the
    // bottom to 1 at the top.
    const Vector2 offsets[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
    for (int i = 0; i < 9; ++i)
    {
        const Vector2 offset = VEXAMath::GetPivotOffset(pivots[i]);
        EXPECT_EQ(offset.x, offsets[i].x) << i;
        EXPECT_EQ(offset.y, offsets[i].y) << i;
        EXPECT_EQ(VEXAMath::GetPivot(offsets[i]), pivots[i]) << i;
    }
    // An offset that matches none of the nine pairs falls back to the centre. An unknown pivot
    // value gives 0, 0, the same as BottomLeft.
    EXPECT_EQ(VEXAMath::GetPivot(Vector2{0.5f, 0.25f}), UIWidgetPivot::Center);
    const Vector2 outside = VEXAMath::GetPivotOffset(static_cast<UIWidgetPivot>(42));
    EXPECT_EQ(outside.x, 0.0f);
    EXPECT_EQ(outside.y, 0.0f);
}

// An empty fixture under its own name, because GoogleTest does not allow TEST and TEST_F in the
// same suite and the other tests here need no objects.
class VEXAMathCameras : public UIKitTest
{
};

TEST_F(VEXAMathCameras, WithoutACameraForTheLayerScreenPointsStayAndTheLayerIsNamed)
{
    OrmelEngine::GameObject* widget = MakeObject("Widget");
    widget->set_layer(9);
    // Makes sure that no camera for the layer is around, since the fallback below would not be
    // reached otherwise.
    ASSERT_EQ(Game::VEXATools::FindCameraForLayer(9), nullptr);
    LogRecorder log;
    const Vector2 kept = VEXAMath::ScreenToPixels(Vector2{12, 34}, widget->get_transform());
    EXPECT_EQ(kept.x, 12.0f);
    EXPECT_EQ(kept.y, 34.0f);
    EXPECT_EQ(log.CountContaining("No camera found for layer 9"), 1) << log.Texts();

    // A camera drawing the layer is found, and its view converts the point.
    OrmelEngine::GameObject* viewer = MakeObject("Viewer", Vector3{0, 0, -10});
    auto* camera = OrmelEngine::SoftCast<OrmelEngine::Camera>(viewer->AddComponent(Text("Camera")));
    ASSERT_NE(camera, nullptr);
    // Only bit 9 is set, so the camera is found for layer 9 but not for layer 3.
    camera->set_cullingMask(1 << 9);
    EXPECT_EQ(Game::VEXATools::FindCameraForLayer(9), camera);
    EXPECT_EQ(Game::VEXATools::FindCameraForLayer(3), nullptr);
}

TEST(VEXAMath, HeightsScaleFrom96DotsPerInchAndComeOutEven)
{
    // The screen reports the density of the device's generation: 326 dots per inch on an
    // iPhone 6.
    apple::SetDeviceModel("iPhone7,2");
    // Makes the screen work out its density again, now for the model just set.
    ios::ResetDeviceDPI();
    ASSERT_EQ(OrmelEngine::Screen::get_dpi(), 326.0f);
    // 100 * 96 / 326 is 29.45. The rounded 29 is raised to the next even number, while 55 gives
    // 16.2 and the 16 is already even.
    EXPECT_EQ(VEXAMath::AdjustByDPI(100), 30) << "29.45 rounds to 29, which is odd";
    EXPECT_EQ(VEXAMath::AdjustByDPI(55), 16);
    // Model and density belong to the whole process, so both are reset for the tests that follow.
    apple::SetDeviceModel("");
    ios::ResetDeviceDPI();
}
} // namespace uikittest
