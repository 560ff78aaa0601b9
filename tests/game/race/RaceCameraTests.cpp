// The race camera: the zooms' framing rectangles and sets, the start pose worked out from the
// screen mapping and kept while the rig waits for the opening to end, the steering's framing,
// the distance by speed and its easing, the turbo's stretch, the shake; and the chase camera's
// field of view, place behind the kart and obstruction ray.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/race/Cam.h"
#include "tests/game/race/RaceTestSupport.h"
#include "tests/game/race/VectorTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
constexpr float kWidth = 1024.0f;
constexpr float kHeight = 768.0f;
constexpr float kPi = 3.14159265f;

class RaceCameraTest : public RaceTest
{
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        m_Window = GetRenderManager().GetWindowRect();
        m_Screen = {GetScreenManager().GetWidth(), GetScreenManager().GetHeight()};
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        Shell().SetShellSize((int)kWidth, (int)kHeight);
    }
    void TearDown() override
    {
        RaceTest::TearDown();
        GetRenderManager().SetWindowRect(m_Window);
        Shell().SetShellSize(m_Screen.first, m_Screen.second);
    }

    // The process's screen is the device's, whose size the shell gives.
    static ScreenManagerIPhone& Shell() { return static_cast<ScreenManagerIPhone&>(GetScreenManager()); }
    // The player's kart, standing for the camera only, with a top speed of 1.5 × GM.maxVel.
    Car* PlayerKart(Vector3f position)
    {
        Car* car = MakeMarker("Player", position, false);
        car->set_maxVel(1.5f);
        GM::mainCar = car;
        // Its own race start has no body to start; only the camera's remains.
        GM::Start = nullptr;
        return car;
    }
    // The rig with its camera as a child at the rig's origin; the rig has woken, not started.
    Cam* MakeRig()
    {
        Ormel::GameObject* rig = Make("Rig", Vector3f(0, 0, 0));
        Ormel::GameObject* view = Make("View", Vector3f(0, 0, 0), {kClassCamera}, rig);
        Cam* cam = AddScript<Cam>(rig);
        cam->cam = Twin<OrmelEngine::Camera>(Native<Camera>(view));
        return cam;
    }
    static Vector3 RigPosition(Cam* cam) { return cam->get_transform()->get_position(); }
    static void DestroyRig(Cam* cam)
    {
        DestroyObjectHighLevel(static_cast<Ormel::GameObject*>(PPtrToObject(cam->get_gameObject()->GetInstanceID())));
    }

    Rectf m_Window;
    std::pair<int, int> m_Screen;
};
} // namespace

TEST_F(RaceCameraTest, EachZoomFramesItsRectangleAndChoosesItsSetAndOtherValuesChangeNothing)
{
    PlayerKart(Vector3f(0, 0, 0));
    Cam* cam = MakeRig();
    struct Case
    {
        Zoom zoom;
        Vector3 min, max;
        FarCamConfig* set;
    };
    const Case cases[] = {
        {Zoom::close, {0.25f * kWidth, 0.25f * kHeight, 3}, {0.75f * kWidth, 0.9999f * kHeight, 3}, cam->camClose},
        {Zoom::far, {0.3f * kWidth, 0.3f * kHeight, 3}, {0.7f * kWidth, 0.9999f * kHeight, 3}, cam->camFar},
        {(Zoom)3, {0.3f * kWidth, 0.3f * kHeight, 3}, {0.7f * kWidth, 0.9999f * kHeight, 3}, cam->camFar},
        {Zoom::close, {0.25f * kWidth, 0.25f * kHeight, 3}, {0.75f * kWidth, 0.9999f * kHeight, 3}, cam->camClose},
        {(Zoom)-1, {0.25f * kWidth, 0.25f * kHeight, 3}, {0.75f * kWidth, 0.9999f * kHeight, 3}, cam->camClose},
        {Zoom::normal, {0.3f * kWidth, 0.3f * kHeight, 3}, {0.7f * kWidth, 0.9999f * kHeight, 3}, cam->camNormal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((int)c.zoom);
        // Through the race's event, as the camera zones raise it.
        Raise(GM::FarCamZoom, c.zoom);
        ExpectNear(cam->minScreenPos, c.min, 1e-3f);
        ExpectNear(cam->maxScreenPos, c.max, 1e-3f);
        EXPECT_EQ(cam->curConf, c.set);
    }
    // The three sets start at their defaults, the smoothed copy on the normal set.
    for (FarCamConfig* set : {cam->camNormal, cam->camClose, cam->camFar, cam->smoothConf})
    {
        EXPECT_EQ(set->minDist, 3.0f);
        EXPECT_EQ(set->maxDist, 7.0f);
        EXPECT_EQ(set->angle, 45.0f);
    }
    EXPECT_NE(cam->smoothConf, cam->camNormal);
}

TEST_F(RaceCameraTest, TheStartPoseFramesTheKartAtTheStandstillDistanceByTheScreenMapping)
{
    // Worked out here from the camera's own geometry: the rig first stands minDist from the kart
    // along its 45-degree view, the framing rectangle's corners are mapped at depth minDist
    // from there, and the rig moves so the framing point sits minDist ahead of it.
    const Vector3 kart{2.0f, 1.0f, 10.0f};
    const float s = std::sin(kPi / 4.0f), c = std::cos(kPi / 4.0f);
    const float halfHeight = 3.0f * std::tan(kPi / 6.0f);
    const float halfWidth = halfHeight * kWidth / kHeight;
    // Along the view's up (0, c, s): the rectangle's bottom and top at depth 3.
    const float bottom = (2.0f * 0.3f - 1.0f) * halfHeight;
    const float top = (2.0f * 0.9999f - 1.0f) * halfHeight;
    struct Case
    {
        Vector3 wheel;
        float side;
        float up;
    };
    // The framing point: x between the rectangle's left and right edges, z between its bottom's
    // and top's, y always the bottom's.
    for (const Case& k : {Case{{0, 0, 0}, 0.0f, (bottom + top) * 0.5f}, Case{{1, 1, 0}, 0.4f * halfWidth, top},
                          Case{{-1, -1, 0}, -0.4f * halfWidth, bottom}})
    {
        SCOPED_TRACE(k.wheel.x);
        PlayerKart(Vector3f(kart.x, kart.y, kart.z));
        Cam* cam = MakeRig();
        Raise(GM::SetWheelRotation, k.wheel);
        RunFrame(0.02);
        Vector3 framed{kart.x + k.side, kart.y + bottom * c, kart.z + k.up * s};
        Vector3 expected = framed - Vector3{0.0f, -s, c} * 3.0f;
        ExpectNear(RigPosition(cam), expected, 2e-4f);
        EXPECT_EQ(cam->sDist, 3.0f);
        Vector3 forward = cam->get_transform()->get_forward();
        ExpectNear(forward, Vector3{0.0f, -s, c}, 1e-5f);
        ExpectNear(cam->get_startPos(), RigPosition(cam), 0.0f);
        OrmelEngine::Quaternion look = cam->get_lookStart(), now = cam->get_transform()->get_rotation();
        EXPECT_EQ(look.x, now.x);
        EXPECT_EQ(look.w, now.w);
        EXPECT_FALSE(cam->get_enabled());
        DestroyRig(cam);
        RunFrame(0.02);
    }
}

TEST_F(RaceCameraTest, TheRigWaitsAtItsStartPoseUntilTheOpeningEndsThenFollowsByTheKartsSpeed)
{
    Car* kart = PlayerKart(Vector3f(0, 0, 0));
    Cam* cam = MakeRig();
    RunFrame(0.02);
    Vector3 start = cam->get_startPos();
    kart->get_transform()->set_position(Vector3{0.0f, 0.0f, 20.0f});
    kart->set_velMag(1.5f * GM::maxVel);
    RunFor(0.2);
    ExpectNear(RigPosition(cam), start, 0.0f);

    // Before the race the speed counts as none: the distance stays at the standstill one.
    Raise(GM::EndStartAnimation);
    EXPECT_TRUE(cam->get_enabled());
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(cam->sDist, 3.0f);
    EXPECT_GT(RigPosition(cam).z, start.z) << "following the kart";

    // At top speed the distance eases toward the set's maximum by the frame's share.
    Raise(GM::Start);
    EXPECT_FLOAT_EQ(cam->GetCarSpeed(), 1.0f);
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(cam->sDist, 3.0f + (7.0f - 3.0f) * 0.02f);

    // A new zoom's set is approached in the same way, and the distance with it.
    cam->camFar->minDist = 5.0f;
    cam->camFar->maxDist = 9.0f;
    cam->camFar->angle = 60.0f;
    Raise(GM::FarCamZoom, Zoom::far);
    float distance = cam->sDist;
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(cam->smoothConf->minDist, 3.0f + 2.0f * 0.02f);
    EXPECT_FLOAT_EQ(cam->smoothConf->maxDist, 7.0f + 2.0f * 0.02f);
    EXPECT_FLOAT_EQ(cam->smoothConf->angle, 45.0f + 15.0f * 0.02f);
    EXPECT_FLOAT_EQ(cam->sDist, distance + (cam->smoothConf->maxDist - distance) * 0.02f);
}

TEST_F(RaceCameraTest, ATurboStretchesTheThreeSetsAndATurboDuringATurboIsUndoneOnlyToTheFirstStretch)
{
    Car* kart = PlayerKart(Vector3f(0, 0, 0));
    Cam* cam = MakeRig();
    cam->camClose->minDist = 2.0f;
    cam->camFar->maxDist = 10.0f;
    RunFrame(0.02);
    auto expectSets = [&](float stretch) {
        EXPECT_FLOAT_EQ(cam->camNormal->minDist, 3.0f * stretch);
        EXPECT_FLOAT_EQ(cam->camNormal->maxDist, 7.0f * stretch);
        EXPECT_FLOAT_EQ(cam->camClose->minDist, 2.0f * stretch);
        EXPECT_FLOAT_EQ(cam->camFar->maxDist, 10.0f * stretch);
        EXPECT_EQ(cam->camFar->angle, 45.0f);
    };
    Raise(kart->activateTurbo);
    expectSets(1.4f);
    Raise(kart->deactivateTurbo);
    expectSets(1.0f);
    Raise(kart->activateTurbo);
    Raise(kart->activateTurbo);
    expectSets(1.4f * 1.4f);
    Raise(kart->deactivateTurbo);
    expectSets(1.4f);
    Raise(kart->deactivateTurbo);
    expectSets(1.4f);

    // Wheel directions map into the framing's 0..1 share.
    cam->SetWheelRotation(Vector3{1.0f, 0.0f, 0.0f});
    ExpectNear(cam->direction, Vector3{1.0f, 0.5f, 0.0f}, 0.0f);
    cam->SetWheelRotation(Vector3{-1.0f, 1.0f, 0.0f});
    ExpectNear(cam->direction, Vector3{0.0f, 1.0f, 0.0f}, 0.0f);

    // Gone, the rig leaves every event it joined.
    DestroyRig(cam);
    RunFrame(0.02);
    for (brevix::Object* event : {(brevix::Object*)GM::SetWheelRotation, (brevix::Object*)GM::FarCamZoom,
                                  (brevix::Object*)GM::Start, (brevix::Object*)GM::EndStartAnimation,
                                  (brevix::Object*)kart->activateTurbo, (brevix::Object*)kart->deactivateTurbo})
        EXPECT_EQ(event, nullptr);
}

TEST_F(RaceCameraTest, AShakeSwingsTheCameraOutAndSettlesItBackOnItsRestWithinItsTime)
{
    PlayerKart(Vector3f(0, 0, 0));
    Cam* cam = MakeRig();
    RunFrame(0.02);
    OrmelEngine::Transform* view = cam->cam->get_transform();
    view->set_localPosition(Vector3{0.2f, 0.0f, 0.0f});
    cam->Shake(0.5f, 0.25f);
    ExpectNear(view->get_localPosition(), Vector3{0, 0, 0}, 0.0f);
    float widest = 0.0f;
    for (int frame = 0; frame < 12; ++frame)
    {
        RunFrame(0.02);
        float out = view->get_localPosition().get_magnitude();
        widest = std::max(widest, out);
        EXPECT_LT(out, 0.5f * 1.5f);
    }
    EXPECT_GT(widest, 0.1f);
    // A second shake starts again from rest; its first tween is gone.
    cam->Shake(0.5f, 0.25f);
    ExpectNear(view->get_localPosition(), Vector3{0, 0, 0}, 0.0f);
    RunFor(0.3);
    ExpectNear(view->get_localPosition(), Vector3{0, 0, 0}, 0.0f);
}

TEST_F(RaceCameraTest, TheChaseCamerasViewWidensWithSpeedFromItsLeastSpeedFactor)
{
    Ormel::GameObject* kartObject = Make("Player", Vector3f(0, 0, 0), {kClassRigidbody});
    Native<Rigidbody>(kartObject)->SetUseGravity(false);
    GM::mainCar = AddScript<Car>(kartObject);
    GM::mainCar->set_enabled(false);
    Ormel::GameObject* viewObject = Make("Chase", Vector3f(0, 1, -3), {kClassCamera});
    auto* chase = AddScript<CarCamBehind>(viewObject);
    EXPECT_EQ(chase->distance, 3.0f);
    EXPECT_EQ(chase->height, 1.0f);
    EXPECT_EQ(chase->velocityDamping, 4.0f);
    RunFrame(0.02);
    EXPECT_EQ(chase->raycastLayers.m_Mask, 0) << "every layer ignored by default";
    auto* camera = Native<Camera>(viewObject);
    struct Case
    {
        float distance, speed, fov;
    };
    const Case cases[] = {
        {3.0f, 0.0f, 72.0f},  {0.0f, 0.0f, 55.0f},  {0.0f, 3.5f, 63.5f},
        {0.0f, 7.0f, 72.0f},  {0.0f, 14.0f, 72.0f}, {0.5f, 0.0f, 63.5f},
        {0.5f, 7.0f, 72.0f},  {-1.0f, 3.5f, 63.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " at " << c.speed);
        chase->distance = c.distance;
        Native<Rigidbody>(kartObject)->SetVelocity(Vector3f(0, 0, c.speed));
        chase->LateUpdate();
        EXPECT_NEAR(camera->GetFov(), c.fov, 1e-4f);
    }
}

TEST_F(RaceCameraTest, TheChaseCameraHeadsBehindTheKartAlongItsTravelAndAboveWhatStandsInTheWay)
{
    Ormel::GameObject* kartObject = Make("Player", Vector3f(0, 0, 50), {kClassRigidbody});
    kartObject->SetLayer(8);
    Native<Rigidbody>(kartObject)->SetUseGravity(false);
    GM::mainCar = AddScript<Car>(kartObject);
    GM::mainCar->set_enabled(false);
    Ormel::GameObject* viewObject = Make("Chase", Vector3f(0, 1, 40), {kClassCamera});
    auto* chase = AddScript<CarCamBehind>(viewObject);
    chase->ignoreLayers.m_Mask = 1 << 8;
    chase->distance = 0.0f;
    RunFrame(0.02);
    EXPECT_EQ(chase->raycastLayers.m_Mask, ~(1 << 8));

    // Travelling along +x at 7: the camera heads 2 behind along the travel, at the look point's
    // height, and looks at the point above the kart.
    chase->currentVelocity = Vector3{7.0f, 0.0f, 0.0f};
    chase->newPosition = Vector3{-1.0f, 1.0f, 50.0f};
    Native<Rigidbody>(kartObject)->SetVelocity(Vector3f(7, 0, 0));
    chase->LateUpdate();
    ExpectNear(chase->newPosition, Vector3{-2.0f, 1.0f, 50.0f}, 1e-5f);
    Vector3 toLook = (Vector3{0.0f, 1.0f, 50.0f} - chase->get_transform()->get_position()).get_normalized();
    ExpectNear(chase->get_transform()->get_forward(), toLook, 1e-4f);

    // A wall between where it was heading and where it heads now: it stands just above the hit.
    Ormel::GameObject* wall = Make("Wall", Vector3f(0, 0, 45), {kClassBoxCollider});
    Native<BoxCollider>(wall)->SetSize(Vector3f(10, 4, 1));
    RunFrame(0.02);
    kartObject->GetTransform()->SetWorldPosition(Vector3f(0, 0, 50));
    chase->currentVelocity = Vector3{0.0f, 0.0f, 1.0f};
    chase->newPosition = Vector3{0.0f, 1.0f, 40.0f};
    chase->LateUpdate();
    ExpectNear(chase->newPosition, Vector3{0.0f, 1.3f, 44.5f}, 1e-3f);

    // Each physics step it moves a fifth of the way there (10 × 0.02), and the travel direction
    // follows the kart's by the damping's share.
    chase->prevVelocity = Vector3{0.0f, 0.0f, 0.0f};
    Vector3 before = chase->get_transform()->get_position();
    chase->FixedUpdate();
    ExpectNear(chase->get_transform()->get_position(), before + (chase->newPosition - before) * 0.2f, 1e-4f);
    ExpectNear(chase->currentVelocity, Vector3{0.0f, 0.0f, 0.0f} + Vector3{7.0f, 0.0f, 0.0f} * 0.08f, 1e-4f);
}
} // namespace racetest
