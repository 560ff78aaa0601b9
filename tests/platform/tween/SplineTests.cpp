// LTSpline: a curve through every point whose shares of the length are equal steps along it,
// exact ends, placing a transform along it, tweens that follow it, and the points it refuses.
#include <cmath>

#include "platform/tween/LTSpline.h"
#include "scriptapi/Core/Transform.h"
#include "tests/platform/tween/TweenTestSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace tweentest
{
using coretest::RaisedBy;
using OrmelEngine::Vector3;
using Tween::LeanTween;
using Tween::LTSpline;

namespace
{
brevix::Array<Vector3>* Points(std::initializer_list<Vector3> points)
{
    auto* array = brevix::NewArray<Vector3>(points.size());
    int i = 0;
    for (Vector3 point : points)
        (*array)[i++] = point;
    return array;
}

float Distance(Vector3 a, Vector3 b)
{
    return (a - b).get_magnitude();
}
} // namespace

TEST_F(TweenTest, ASplinePlacesPointsAtConstantSpeedThroughPointsUnevenlyApart)
{
    // Points far apart and close together, around a bend.
    LTSpline* spline = LTSpline::Create(Points({{0, 0, 0}, {2, 0, 0}, {8, 0, 3}, {10, 0, 8}, {10, 0, 20}}));
    EXPECT_EQ(spline->point(0.0f), (Vector3{0, 0, 0}));
    EXPECT_EQ(spline->point(1.0f), (Vector3{10, 0, 20}));
    EXPECT_EQ(spline->point(-3.0f), (Vector3{0, 0, 0}));
    EXPECT_EQ(spline->point(NAN), (Vector3{0, 0, 0}));
    EXPECT_EQ(spline->point(2.0f), (Vector3{10, 0, 20}));
    // Equal steps of the share are equal lengths along the curve, measured in fine chords.
    constexpr int kSteps = 40;
    constexpr int kChords = 16;
    float step = spline->distance / kSteps;
    for (int k = 0; k < kSteps; ++k)
    {
        float along = 0.0f;
        for (int c = 0; c < kChords; ++c)
            along += Distance(spline->point((k + (c + 1.0f) / kChords) / kSteps),
                              spline->point((k + static_cast<float>(c) / kChords) / kSteps));
        EXPECT_NEAR(along, step, step * 0.01f) << k;
    }
    // It passes through the points between the ends.
    float nearest = 1e9f;
    for (int k = 0; k <= 2000; ++k)
        nearest = std::min(nearest, Distance(spline->point(k / 2000.0f), Vector3{8, 0, 3}));
    EXPECT_LT(nearest, 0.02f);
}

TEST_F(TweenTest, ASplinePlacesATransformAlongItsWayAndATweenFollowsIt)
{
    brevix::Array<Vector3>* points = Points({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    LTSpline* spline = LTSpline::Create(points);
    EXPECT_FLOAT_EQ(spline->distance, 10.0f);
    OrmelEngine::GameObject* marker = Make("Marker");
    for (float ratio : {0.0f, 0.5f, 1.0f})
    {
        spline->place(marker->get_transform(), ratio, Vector3{0, 1, 0});
        EXPECT_NEAR(marker->get_transform()->get_position().z, 10.0f * ratio, 1e-4f);
        EXPECT_NEAR(marker->get_transform()->get_forward().z, 1.0f, 1e-4f) << "facing along the way";
    }

    OrmelEngine::GameObject* camera = Make("Camera");
    LeanTween::moveSpline(camera, points, 1.0f);
    RunFrame(0.25);
    RunFrame(0.25);
    EXPECT_NEAR(camera->get_transform()->get_position().z, 5.0f, 1e-3f);
    RunFrame(0.25);
    RunFrame(0.25);
    EXPECT_EQ(camera->get_transform()->get_position(), (Vector3{0, 0, 10}));
}

TEST_F(TweenTest, ASplineOfOnePointStaysThereAndNoPointsAreRefused)
{
    LTSpline* single = LTSpline::Create(Points({{3, 4, 5}}));
    EXPECT_EQ(single->point(0.5f), (Vector3{3, 4, 5}));
    EXPECT_EQ(single->distance, 0.0f);
    LTSpline* same = LTSpline::Create(Points({{1, 1, 1}, {1, 1, 1}}));
    EXPECT_EQ(same->point(0.5f), (Vector3{1, 1, 1}));
    // Points that are no numbers give no number, never a place outside the table.
    LTSpline* broken = LTSpline::Create(Points({{0, 0, 0}, {NAN, 0, 0}, {2, 0, 0}}));
    EXPECT_TRUE(std::isnan(broken->point(0.5f).x));
    EXPECT_EQ(RaisedBy([] { LTSpline::Create(Points({})); }),
              "ArgumentException: A spline needs at least one point\nParameter name: pts");
    EXPECT_EQ(RaisedBy([] { LTSpline::Create(nullptr); }), "NullReferenceException: ");
}
} // namespace tweentest
