// The scene props on the screens they fit: a camera forced to 1.5 on a square screen, an object
// widened under it on a tall one, a texture offset stepping and wrapping, a pitch held within its
// range with both arrows down, the follow camera's test-scene presets and its turn through
// north, the chooser outside the test scene, an object anchored at a screen point, the engine
// sounds over the simulated speed, a held touch logged and the side another object lies on.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/frontend/SceneProps.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frameworktest
{
namespace scenepropstest
{
using OrmelEngine::Vector3;
using ormel::support::RunFrame;

// Puts each prop's script on a live object, sets the screen, keys or touches it reacts to, runs
// frames of a fixed length and compares the outcome with numbers worked out by hand. The screen
// size, the key states and the camera preset belong to the whole process, so the fixture remembers
// the size and puts all three back. Where a script reads its settings as it wakes, the object is
// made inactive, filled in and then activated.
class PropsTest : public TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        ScreenManager& screen = GetScreenManager();
        m_Width = screen.GetWidth();
        m_Height = screen.GetHeight();
        Game::TestLevelInst::TypeCamera = nullptr;
    }
    void TearDown() override
    {
        // Restored here and not in the tests, so that a test stopped by a failed assertion still
        // leaves the old size behind.
        Screen(m_Width, m_Height);
        Game::TestLevelInst::TypeCamera = nullptr;
        // A key left down would count as held in the next test's frames.
        GetInputManager().SetKeyState(273, false);
        GetInputManager().SetKeyState(274, false);
        TouchTest::TearDown();
    }
    static void Screen(int width, int height)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        // The size is held in more than one place. The cast gives null for another kind of screen
        // manager, which then has no view surface to be told about; the render manager's window is
        // set in either case.
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
    }
    int m_Width = 0, m_Height = 0;
    LogRecorder m_Log;
};

TEST_F(PropsTest, TheCameraIsForcedToItsAspectAndMarkedObjectsKeepTheirProportions)
{
    // A square screen has an aspect of 1, so 1.5 can only come from the script.
    Screen(500, 500);
    Ormel::GameObject* view = Make("Forced", Vector3f(0, 0, -10), {kClassCamera});
    AddScript<Game::Aspect>(view);
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(Script(view)->GetComponent<OrmelEngine::Camera>()->get_aspect(), 1.5f);

    Screen(640, 1136);
    Ormel::GameObject* tall = Make("Tall view", Vector3f(0, 0, -10), {kClassCamera});
    AddScript<Game::Aspect>(tall);
    Ormel::GameObject* prop = Make("Prop", Vector3f(0, 0, 0));
    prop->GetTransform()->SetLocalScale(Vector3f(2, 3, 4));
    AddScript<Game::AspectInverse>(prop);
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(Script(tall)->GetComponent<OrmelEngine::Camera>()->get_aspect(), 0.75f);
    Vector3f scale = prop->GetTransform()->GetLocalScale();
    // The screen's own aspect is 640 / 1136, about 0.563, and the camera is forced to 0.75. The
    // width grows by the ratio 0.75 * 1136 / 640 = 1.33125, so 2 becomes 2.6625, while height and
    // depth stay.
    EXPECT_NEAR(scale.x, 2.0f * 1.33125f, 1e-5f) << "0.75 over 640 / 1136";
    EXPECT_EQ(scale.y, 3.0f);
    EXPECT_EQ(scale.z, 4.0f);
}

TEST_F(PropsTest, ATextureOffsetStepsEveryTenthOfASecondAndWrapsPastOne)
{
    Ormel::GameObject* water = Make("Water", Vector3f(0, 0, 0), {kClassMeshFilter, kClassMeshRenderer});
    auto* material =
        static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    // The material is not created by Make, so its instance ID is added to the list by hand, as the
    // clips' are further down.
    m_Made.push_back(material->GetInstanceID());
    Script(water)->GetComponent<OrmelEngine::Renderer>()->set_sharedMaterial(
        static_cast<OrmelEngine::Material*>(ScriptObjectFor(material)));
    // Inactive while speed and tim are set, so that no step is taken with other values.
    water->SetActive(false);
    auto* scroll = AddScript<Game::Start_offset>(water);
    scroll->speed = 0.3f;
    scroll->tim = 0.0f;
    water->SetActive(true);
    std::vector<float> steps;
    // Five steps of a tenth of a second need about 25 frames of 0.02; the limit of 40 leaves room
    // and still ends the loop if the offset never moves.
    for (int frame = 0; frame < 40 && steps.size() < 5; ++frame)
    {
        float before = scroll->off;
        RunFrame(0.02);
        if (scroll->off != before || (before != 0.0f && scroll->off == 0.0f))
            steps.push_back(scroll->off);
    }
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_NEAR(steps[0], 0.3f, 1e-6f);
    EXPECT_NEAR(steps[1], 0.6f, 1e-6f);
    EXPECT_NEAR(steps[2], 0.9f, 1e-6f);
    // The wrap restarts at exactly 0 and does not carry the remainder 0.2 over, so the next step
    // is 0.3 again and not 0.5.
    EXPECT_EQ(steps[3], 0.0f) << "1.2 is past 1";
    EXPECT_NEAR(steps[4], 0.3f, 1e-6f);
    OrmelEngine::Vector2 offset = Script(water)->GetComponent<OrmelEngine::Renderer>()->get_material()->get_mainTextureOffset();
    EXPECT_NEAR(offset.y, 0.3f, 1e-6f);
    EXPECT_EQ(offset.x, 0.0f);
}

TEST_F(PropsTest, SpinningRockingFacingAndAFixedAspectApplyEveryFrame)
{
    Ormel::GameObject* view = Make("View", Vector3f(0, 0, -10), {kClassCamera});
    view->GetTransform()->SetLocalEulerAngles(Vector3f(0, 30, 0));
    // Set to another value first, so that the 0.5 found later must be the script's doing.
    Script(view)->GetComponent<OrmelEngine::Camera>()->set_aspect(1.0f);
    auto* fixed = AddScript<Game::CamAspectSet>(view);
    fixed->aspect = 0.5f;
    Ormel::GameObject* spinner = Make("Spinner", Vector3f(0, 0, 0));
    AddScript<Game::SpinZ>(spinner)->rotation = 2.0f;
    Ormel::GameObject* boat = Make("Boat", Vector3f(0, 0, 0));
    AddScript<Game::Rotate_boat>(boat)->speed = Vector3{0, 3, 0};
    Ormel::GameObject* sign = Make("Sign", Vector3f(0, 0, 0));
    AddScript<Game::lookatcamera>(sign)->cam = Script(view)->GetComponent<OrmelEngine::Camera>();
    // The angles below depend on this count: five frames of -2 degrees give -10, read back as 350,
    // and five of 3 degrees give 15.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.02);
    EXPECT_FLOAT_EQ(Script(view)->GetComponent<OrmelEngine::Camera>()->get_aspect(), 0.5f);
    EXPECT_NEAR(Script(spinner)->get_transform()->get_eulerAngles().z, 350.0f, 1e-3f) << "-2 degrees a frame";
    EXPECT_NEAR(Script(boat)->get_transform()->get_eulerAngles().y, 15.0f, 1e-3f) << "not scaled by the frame's time";
    // The sign takes the camera's own yaw of 30. Turning towards the camera's position, straight
    // behind it on the z axis, would give 180 instead.
    EXPECT_NEAR(Script(sign)->get_transform()->get_eulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(PropsTest, BothArrowsHeldKeepThePitchWithinItsRange)
{
    Ormel::GameObject* car = Make("Engine", Vector3f(0, 0, 0), {kClassAudioSource});
    auto* audio = AddScript<Game::TestAudio>(car);
    audio->pitch = 2.0f;
    GetInputManager().SetKeyState(273, true);
    GetInputManager().SetKeyState(274, true);
    for (int frame = 0; frame < 10; ++frame)
        RunFrame(0.05);
    // With both keys down the rise and the fall cancel out, so the pitch stays where it began.
    EXPECT_FLOAT_EQ(audio->pitch, 2.0f);
    GetInputManager().SetKeyState(274, false);
    for (int frame = 0; frame < 100; ++frame)
        RunFrame(0.05);
    // 100 frames of 0.05 are five seconds, long enough to reach the limit. The comparison is exact
    // because the value is held at the limit and not merely near it.
    EXPECT_EQ(audio->pitch, 4.0f);
    // The engine's audio source takes pitches up to 3.
    EXPECT_EQ(Script(car)->GetComponent<OrmelEngine::AudioSource>()->get_pitch(), 3.0f);
    GetInputManager().SetKeyState(273, false);
    GetInputManager().SetKeyState(274, true);
    for (int frame = 0; frame < 100; ++frame)
        RunFrame(0.05);
    EXPECT_EQ(audio->pitch, 0.5f);
}

TEST_F(PropsTest, TheFollowCameraTakesItsPresetAndTurnsThroughNorth)
{
    struct Case
    {
        const char16_t* preset;
        float distance, height, targetYaw;
    };
    // A null preset keeps the component's own 10 and 5. "Up" also turns the target itself, by -45
    // degrees, which reads back as 315.
    for (Case c : {Case{u"Back", 7.72f, 2.51f, 0.0f}, Case{u"Up", 8.62f, 16.65f, 315.0f},
                   Case{nullptr, 10.0f, 5.0f, 0.0f}})
    {
        Game::TestLevelInst::TypeCamera = c.preset != nullptr ? S(c.preset) : nullptr;
        Ormel::GameObject* kart = Make("Kart", Vector3f(0, 0, 0));
        Ormel::GameObject* view = Make("Follow", Vector3f(0, 0, -10));
        // The preset is applied on activation and turns the target, so both the static preset and
        // the target must be set before SetActive(true). The checks follow without a frame in
        // between.
        view->SetActive(false);
        auto* follow = AddScript<Game::SmoothFollow>(view);
        follow->target = Script(kart)->get_transform();
        view->SetActive(true);
        EXPECT_FLOAT_EQ(follow->distance, c.distance);
        EXPECT_FLOAT_EQ(follow->height, c.height);
        EXPECT_NEAR(Script(kart)->get_transform()->get_eulerAngles().y, c.targetYaw, 1e-3f);
    }

    Game::TestLevelInst::TypeCamera = nullptr;
    Ormel::GameObject* kart = Make("Turning kart", Vector3f(0, 0, 0));
    kart->GetTransform()->SetLocalEulerAngles(Vector3f(0, 350, 0));
    Ormel::GameObject* view = Make("Follower", Vector3f(0, 5, -10));
    auto* follow = AddScript<Game::SmoothFollow>(view);
    follow->target = Script(kart)->get_transform();
    // Four seconds let the camera settle behind the kart at 350 first; otherwise the yaws
    // collected below would include its approach.
    for (int frame = 0; frame < 200; ++frame)
        RunFrame(0.02);
    // From 350 to 10 is 20 degrees through north or 340 the other way. Plain interpolation between
    // the two numbers would take the long way.
    kart->GetTransform()->SetLocalEulerAngles(Vector3f(0, 10, 0));
    std::vector<float> yaws;
    for (int frame = 0; frame < 200; ++frame)
    {
        RunFrame(0.02);
        yaws.push_back(Script(view)->get_transform()->get_eulerAngles().y);
    }
    // Along the shorter arc: from 350 up through 0 to 10, never back through 180.
    for (float yaw : yaws)
        EXPECT_TRUE(yaw >= 349.0f || yaw <= 11.0f) << yaw;
    EXPECT_NEAR(yaws.back(), 10.0f, 0.5f);

    Ormel::GameObject* idle = Make("No target", Vector3f(1, 2, 3));
    AddScript<Game::SmoothFollow>(idle);
    RunFrame(0.02);
    Vector3f still = idle->GetTransform()->GetWorldPosition();
    EXPECT_TRUE(still.x == 1.0f && still.y == 2.0f && still.z == 3.0f) << "no target, nothing";
}
TEST_F(PropsTest, OutsideTheTestSceneTheChooserForgetsTheFloorAndCentresItsButtons)
{
    Game::TestLevelInst::IsPist = true;
    Ormel::GameObject* chooser = Make("Chooser", Vector3f(0, 0, 0));
    // The object is active, so the script wakes as it is added and the flag is already cleared on
    // the next line, without a frame.
    AddScript<Game::TestLevelInst>(chooser);
    EXPECT_FALSE(Game::TestLevelInst::IsPist);
    Screen(640, 1136);
    // Both rectangles are worked out from the current screen size, so Screen must come first. The
    // x is (640 - 120) / 2 = 260 and the first y is 1136 / 4 - 15 = 269; taking off 15, half the
    // height of 30, centres the button on that line.
    OrmelEngine::Rect first = Game::TestLevelInst::FirstButton();
    OrmelEngine::Rect second = Game::TestLevelInst::SecondButton();
    EXPECT_EQ(first.get_x(), 260.0f);
    EXPECT_EQ(first.get_y(), 269.0f);
    EXPECT_EQ(first.get_width(), 120.0f);
    EXPECT_EQ(first.get_height(), 30.0f);
    EXPECT_EQ(second.get_x(), 260.0f);
    EXPECT_NEAR(second.get_y(), 1136.0f / 1.4f - 15.0f, 1e-3f);
}

TEST_F(PropsTest, AnAnchoredObjectStandsOneUnitBeforeItsCameraAtTheScreenPoint)
{
    Screen(400, 300);
    Ormel::GameObject* view = Make("Screen camera", Vector3f(0, 0, -10), {kClassCamera});
    Ormel::GameObject* element = Make("Element", Vector3f(5, 5, 5));
    // The script places the object on activation, so the camera and the divisions are filled in
    // before it.
    element->SetActive(false);
    auto* liquid = AddScript<Game::LiquidDesign>(element);
    liquid->ScreenCam = Script(view)->GetComponent<OrmelEngine::Camera>();
    liquid->DivisionScreenWidth = true;
    // With the width division on, x is 400 / 2 = 200 pixels and the stored x of 0 is not used; y
    // stays the stored 150 of 300. The camera at z -10 looks along z, so one unit before it is -9.
    liquid->WIDTH_DIVISION = 2.0f;
    liquid->screenPosition = OrmelEngine::Rect{0, 150, 0, 0};
    element->SetActive(true);
    Vector3f at = element->GetTransform()->GetWorldPosition();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f) << "the middle of the width";
    EXPECT_NEAR(at.y, 0.0f, 1e-4f) << "the stored y, the middle of the height";
    EXPECT_NEAR(at.z, -9.0f, 1e-4f);
    EXPECT_NEAR(liquid->elementPosition.z, -9.0f, 1e-4f);
    EXPECT_EQ(m_Log.CountContaining("400 300"), 1) << m_Log.Texts();

    Ormel::GameObject* loose = Make("No camera", Vector3f(5, 5, 5));
    AddScript<Game::LiquidDesign>(loose);
    EXPECT_EQ(loose->GetTransform()->GetWorldPosition().x, 5.0f) << "without a camera nothing moves";
}

TEST_F(PropsTest, TheEngineSoundsFollowTheSimulatedSpeed)
{
    // The two volumes differ on purpose: the loops below come out scaled by 0.5, which shows that
    // they follow this one and not the other.
    Game::SoundEffectInGame::set_Volume(0.5f);
    Game::SoundEffectsStatic::set_Volume(1.0f);
    auto source = [&](const char* name) {
        auto* made = Script(Make(name, Vector3f(0, 0, 0), {kClassAudioSource}))->GetComponent<OrmelEngine::AudioSource>();
        // The clip lasts one second, which gives the starting positions checked below their upper
        // bound of 1.
        AudioClip* clip = MakeTimedClip(1.0f, name);
        m_Made.push_back(clip->GetInstanceID());
        made->set_clip(static_cast<OrmelEngine::AudioClip*>(ScriptObjectFor(clip)));
        return made;
    };
    Ormel::GameObject* carObject = Make("Test car", Vector3f(0, 0, 0));
    // Kept inactive until all three sources are assigned, because the script sets their starting
    // positions as it wakes.
    carObject->SetActive(false);
    auto* car = AddScript<Game::TestAudioCar>(carObject);
    car->motor = source("Motor");
    car->desc = source("Slide");
    car->acc = source("Rev");
    carObject->SetActive(true);
    // Each loop starts somewhere in its clip; the slide and the motor play from the end of the
    // first frame, the rev does not.
    float starts = 0.0f;
    for (OrmelEngine::AudioSource* loop : {car->motor, car->desc, car->acc})
    {
        EXPECT_GE(loop->get_time(), 0.0f);
        EXPECT_LT(loop->get_time(), 1.0f);
        EXPECT_FALSE(loop->get_isPlaying());
        starts += loop->get_time();
    }
    // A single loop may start at 0 by chance, so only the sum of the three is required to be above
    // it.
    EXPECT_GT(starts, 0.0f) << "not all at the clip's start";
    RunFrame(0.02);
    EXPECT_TRUE(car->desc->get_isPlaying());
    EXPECT_TRUE(car->motor->get_isPlaying());
    EXPECT_FALSE(car->acc->get_isPlaying());
    // At 0.3 the slide is half way from 0.75 to 0, and the motor is in the first half of a
    // quadratic ease: volume 2 * (0.3 / 1.4)^2 = 0.0918, pitch 0.4 + 2 * (0.3 / 1.8)^2 = 0.4556.
    // At 2.0 the results are those of 1.4: full volume and pitch 0.4 + 1 - 2 * (1 - 1.4 / 1.8)^2 =
    // 1.3012.
    struct Case
    {
        float pos, slide, volume, pitch;
    };
    // The slide fades out over 0.2 to 0.4; the motor's volume rises over 1.4, its pitch over 1.8.
    for (Case c : {Case{0.0f, 0.75f, 0.0f, 0.4f}, Case{0.3f, 0.375f, 0.0918367f, 0.4555556f},
                   Case{2.0f, 0.0f, 1.0f, 1.3012346f}})
    {
        car->pos = c.pos;
        RunFrame(0.02);
        EXPECT_NEAR(car->desc->get_volume(), c.slide * 0.5f, 1e-5f) << c.pos;
        EXPECT_NEAR(car->motor->get_volume(), c.volume * 0.5f, 1e-5f) << c.pos;
        EXPECT_NEAR(car->motor->get_pitch(), c.pitch, 1e-5f) << c.pos;
    }
    // The arguments are time, start, change and duration, so half way from 1 with a change of 2 is
    // 2, not 1.5.
    EXPECT_NEAR(car->QuadEaseInOut(0.5f, 1.0f, 2.0f, 1.0f), 2.0f, 1e-6f) << "half way, half the change";
    EXPECT_NEAR(car->CosEase(0.5f, 0.0f, 1.0f, 1.0f), 1.0f, 1e-6f) << "up at the middle";
    EXPECT_NEAR(car->CosEase(1.0f, 0.0f, 1.0f, 1.0f), 0.0f, 1e-6f) << "and down again at the end";
    // The volume is static and would otherwise stay at 0.5 for later tests.
    Game::SoundEffectInGame::set_Volume(0.0f);
}

TEST_F(PropsTest, AHeldTouchOnTheArcLogsTheGameTimeAndSidesAreTakenInTheObjectsOwnSpace)
{
    Ormel::GameObject* arc = Box("Arc", Vector3f(0, 0, 0));
    AddScript<Game::SwipeArc>(arc);
    // A frame without touches lets the script start, and the log is cleared after it, so the
    // counts below hold only what the touches caused.
    Frame({});
    m_Log.Clear();
    const Vector2f on = Pixel(arc);
    Frame({inputtest::MakeTouch(0, on.x, on.y, kTouchBegan)});
    EXPECT_EQ(m_Log.GetMessages().size(), 0u) << "a press starts; nothing is held yet";
    Frame({inputtest::MakeTouch(0, on.x, on.y, kTouchStationary)});
    // Each held frame logs once, so two stationary frames give two messages.
    Frame({inputtest::MakeTouch(0, on.x, on.y, kTouchStationary)});
    EXPECT_EQ(m_Log.GetMessages().size(), 2u) << m_Log.Texts();
    m_Log.Clear();
    Frame({inputtest::MakeTouch(0, on.x + 300.0f, on.y, kTouchStationary)});
    EXPECT_EQ(m_Log.GetMessages().size(), 0u) << "held beside it";

    Ormel::GameObject* self = Make("Direction", Vector3f(0, 0, 0));
    Ormel::GameObject* other = Make("Other", Vector3f(0, 0, 0));
    auto* direction = AddScript<Game::TestDirection>(self);
    direction->other = Script(other)->get_transform();
    using Side = Game::TestDirection::Side;
    struct Case
    {
        float yaw;
        Vector3f at;
        Side side;
    };
    // The larger of the x and z distances decides: (2, 1) is right, (1, 3) is front. In the last
    // case the object faces along world x, so a point on world z lies to its left.
    for (Case c : {Case{0, Vector3f(2, 0, 1), Side::right}, Case{0, Vector3f(-2, 0, 1), Side::left},
                   Case{0, Vector3f(1, 0, 3), Side::front}, Case{0, Vector3f(1, 0, -3), Side::back},
                   Case{90, Vector3f(0, 0, 3), Side::left}})
    {
        self->GetTransform()->SetLocalEulerAngles(Vector3f(0, c.yaw, 0));
        other->GetTransform()->SetWorldPosition(c.at);
        EXPECT_EQ(direction->Classify(), c.side) << c.at.x << ", " << c.at.z << " at " << c.yaw;
    }
}
} // namespace scenepropstest
} // namespace frameworktest
