// The player, headless and in this process, on the demo data folder, fed keys and touches
// through the shell's in-process input source tick by tick. A script on its own game object
// logs, every frame, what Input reports: the touches of the frame, the mouse that the touches
// drive, and two keys; a second script logs the accelerometer's samples, the gyroscope, the
// compass and the location service, fed as sensor readings through the same source. The lines
// are the scripts' view of each frame.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/apple/Keyboard.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/InputSensors.h"
#include "scriptapi/Core/Object.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "support/TestMain.h"

namespace player_input
{
namespace PlayerInputTest
{
const char* const kPrefix = "InputProbe: ";

// Logs one line a frame with what Input reports.
struct InputProbe : OrmelEngine::BrevixBehaviour
{
    void Update();
    BREVIX_CLASS(InputProbe)
};

std::string Key(const char* name, OrmelEngine::KeyCode key)
{
    using OrmelEngine::Input;
    return std::string(" ") + name + " " + std::to_string(Input::GetKey(key)) + std::to_string(Input::GetKeyDown(key)) +
           std::to_string(Input::GetKeyUp(key));
}

void InputProbe::Update()
{
    using namespace OrmelEngine;
    static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::ostringstream line;
    line << kPrefix << "touches " << Input::get_touchCount();
    for (int32_t i = 0; i < Input::get_touchCount(); ++i)
    {
        OrmelEngine::Touch touch = Input::GetTouch(i);
        line << " [" << touch.get_fingerId() << " " << kPhases[(int)touch.get_phase()] << " " << touch.get_position().x
             << "," << touch.get_position().y << " d" << touch.get_deltaPosition().x << ","
             << touch.get_deltaPosition().y << "]";
    }
    Vector3 mouse = Input::get_mousePosition();
    line << " mouse0 " << Input::GetMouseButton(0) << Input::GetMouseButtonDown(0) << Input::GetMouseButtonUp(0) << " at "
         << mouse.x << "," << mouse.y << Key("a", KeyCode::A) << Key("space", KeyCode::Space)
         << " array " << Input::get_touches()->Count();
    Debug::Log(brevix::NewStringUtf8(line.str()));
}

BREVIX_DEFINE_CLASS(InputProbe, OrmelEngine::BrevixBehaviour, "Game.dll", "PlayerInputTest", "InputProbe",
                    brevix::kTypePublic)
{
    d.AddMethod<&InputProbe::Update>("Update", brevix::kMethodPrivate);
}

const char* const kSensorPrefix = "SensorProbe: ";

// Logs one line a frame with what the sensors report; switches them on in its first frame.
struct SensorProbe : OrmelEngine::BrevixBehaviour
{
    void Update();
    bool started = false;
    BREVIX_CLASS(SensorProbe)
};

std::string Text(const OrmelEngine::Vector3& v)
{
    std::ostringstream text;
    text << v.x << "," << v.y << "," << v.z;
    return text.str();
}

void SensorProbe::Update()
{
    using namespace OrmelEngine;
    if (!started)
    {
        started = true;
        Input::get_location()->Start(5.0f, 2.0f);
        Input::get_compass()->set_enabled(true);
        Input::get_gyro()->set_updateInterval(0.25f);
    }
    std::ostringstream line;
    line << kSensorPrefix << "acc " << Text(Input::get_acceleration()) << " events "
         << Input::get_accelerationEvents()->Count();
    for (int32_t i = 0; i < Input::get_accelerationEventCount(); ++i)
        line << " [" << Text(Input::GetAccelerationEvent(i).get_acceleration()) << " d"
             << Input::GetAccelerationEvent(i).get_deltaTime() << "]";
    Gyroscope* gyro = Input::get_gyro();
    Quaternion attitude = gyro->get_attitude();
    line << " gyro " << gyro->get_enabled() << " " << gyro->get_updateInterval() << " rate "
         << Text(gyro->get_rotationRate()) << " unbiased " << Text(gyro->get_rotationRateUnbiased()) << " gravity "
         << Text(gyro->get_gravity()) << " user " << Text(gyro->get_userAcceleration()) << " attitude "
         << attitude.x << "," << attitude.y << "," << attitude.z << "," << attitude.w;
    Compass* compass = Input::get_compass();
    line << " compass " << compass->get_enabled() << " " << compass->get_magneticHeading() << " "
         << compass->get_trueHeading() << " " << Text(compass->get_rawVector()) << " t" << compass->get_timestamp();
    OrmelEngine::LocationService* location = Input::get_location();
    OrmelEngine::LocationInfo fix = location->get_lastData();
    line << " location " << location->get_isEnabledByUser() << " " << (int)location->get_status() << " "
         << fix.get_latitude() << "," << fix.get_longitude() << "," << fix.get_altitude() << " "
         << fix.get_horizontalAccuracy() << "," << fix.get_verticalAccuracy() << " t" << fix.get_timestamp();
    Debug::Log(brevix::NewStringUtf8(line.str()));
}

BREVIX_DEFINE_CLASS(SensorProbe, OrmelEngine::BrevixBehaviour, "Game.dll", "PlayerInputTest", "SensorProbe",
                    brevix::kTypePublic)
{
    d.AddField("started", &SensorProbe::started, brevix::kFieldPrivate);
    d.AddMethod<&SensorProbe::Update>("Update", brevix::kMethodPrivate);
}
} // namespace PlayerInputTest

namespace
{
std::vector<std::string> ProbeLines(const LogRecorder& log)
{
    return ProbeLines(log, PlayerInputTest::kPrefix);
}
} // namespace

namespace
{
// The sensor probe's view, frame by frame, of sensor readings fed through the source.
void ExpectTheSensorsReachAScript(InputDeviceSource* source)
{
    auto* probe = brevix::New<OrmelEngine::GameObject>();
    probe->ctor_name(brevix::NewStringUtf8("Sensors"));
    ASSERT_NE(nullptr, probe->AddComponent(OrmelEngine::SystemTypeOf<PlayerInputTest::SensorProbe>()));
    OrmelEngine::Object::DontDestroyOnLoad(probe);

    LogRecorder log;
    // Before the script switches anything on, a heading and a fix reach nobody.
    source->Heading(HeadingInfo{10.0f, 12.0f, 1.0f, 2.0f, 3.0f, 100.0});
    source->Location(LocationInfo{100.0, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    ShellProcessInput();
    ASSERT_TRUE(ShellFrameStep());
    std::vector<std::string> lines = ProbeLines(log, PlayerInputTest::kSensorPrefix);
    ASSERT_EQ(lines.size(), 1u) << log.Texts();
    EXPECT_EQ(lines[0], "acc 0,0,0 events 0 gyro 1 0.25 rate 0,0,0 unbiased 0,0,0 gravity 0,0,0 user 0,0,0 attitude "
                        "0,0,0,1 compass 1 0 0 0,0,0 t0 location 1 1 0,0,0 0,0 t0")
        << "the first frame switched the compass and the location on and asked for the interval";

    // The content shows in portrait (orientation 1): the device's axes are the content's.
    apple::CMGyroData gyro;
    gyro.rotationRate = {0.5, -0.25, 1.0};
    apple::CMDeviceMotion motion;
    motion.rotationRate = {0.25, 0.5, -1.0};
    motion.userAcceleration = {0.125, 0.0, -0.5};
    motion.gravity = {0.0, -1.0, 0.0};
    motion.attitude = {0.0, 0.0, 0.6, 0.8};
    log.Clear();
    source->Acceleration(Vector3f(0.5f, -0.5f, -1.0f), 10.0);
    source->Acceleration(Vector3f(0.25f, -0.75f, -1.0f), 10.5);
    source->Motion(gyro, motion);
    source->Heading(HeadingInfo{90.0f, 92.0f, 10.0f, -20.0f, 30.0f, 1500000000.0});
    source->Location(LocationInfo{1500000001.0, 48.5f, 2.25f, 35.0f, 5.0f, 8.0f});
    source->Acceleration(Vector3f(NAN, 0.0f, 0.0f), 11.0);
    ShellProcessInput();
    ASSERT_TRUE(ShellFrameStep());
    lines = ProbeLines(log, PlayerInputTest::kSensorPrefix);
    ASSERT_EQ(lines.size(), 1u) << log.Texts();
    EXPECT_EQ(lines[0], "acc 0.25,-0.75,-1 events 2 [0.5,-0.5,-1 d0] [0.25,-0.75,-1 d0.5] gyro 1 0.25 rate "
                        "0.5,-0.25,1 unbiased 0.25,0.5,-1 gravity 0,-1,0 user 0.125,0,-0.5 attitude 0,0,0.6,0.8 "
                        "compass 1 90 92 10,-20,30 t1.5e+09 location 1 2 48.5,2.25,35 5,8 t1.5e+09");

    // A failure of the location service fails the compass too; the last values stay, and so
    // do the acceleration events until the next sample.
    log.Clear();
    source->LocationFailed();
    ShellProcessInput();
    ASSERT_TRUE(ShellFrameStep());
    lines = ProbeLines(log, PlayerInputTest::kSensorPrefix);
    ASSERT_EQ(lines.size(), 1u) << log.Texts();
    EXPECT_NE(lines[0].find("acc 0.25,-0.75,-1 events 2 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("compass 0 90 92"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("location 1 3 48.5,2.25,35"), std::string::npos) << lines[0];

}
} // namespace

TEST(PlayerInput, AScriptSeesTheKeysTouchesSensorsAndLocationFedThroughTheShellFrameByFrame)
{
    TemporaryDirectory bundle;
    ASSERT_TRUE(WriteDemoBundle(bundle.path));

    // Metal's choice made as the recording device, which shows the frame's calls.
    apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
    SetRecordingDeviceCreation(true);
    ShellInitEngineNoGraphics(bundle.path);
    ShellInitEngineGraphics();
    ShellLoadFirstLevel();
    // Headless without views: the screen the shell would report for a 320 x 480 view.
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(320, 480);
    auto owned = std::make_unique<InputDeviceSource>(480.0f);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));

    // The probe on a game object of its own, kept across the demo's level loads.
    auto* probe = brevix::New<OrmelEngine::GameObject>();
    probe->ctor_name(brevix::NewStringUtf8("Probe"));
    ASSERT_NE(nullptr, probe->AddComponent(OrmelEngine::SystemTypeOf<PlayerInputTest::InputProbe>()));
    OrmelEngine::Object::DontDestroyOnLoad(probe);

    // The recording device hands each frame to the shell's surface.
    auto* device = dynamic_cast<RecordingGfxDevice*>(PeekGfxDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererMetal);
    long presented = apple::GetPresentedFrameCount();

    LogRecorder log;
    ASSERT_TRUE(ShellFrameStep());
    EXPECT_EQ(apple::GetPresentedFrameCount(), presented + 1);
    // The frame's calls are kept, the cameras' between its beginning and its end.
    std::vector<std::string> frame = device->GetCalls().NamesExcept({"IsValidState", "PresentsAtFrameEnd"});
    ASSERT_GE(frame.size(), 5u);
    EXPECT_EQ(frame.front(), "BeginFrame");
    EXPECT_EQ(std::vector<std::string>(frame.end() - 4, frame.end()),
              (std::vector<std::string>{"EndFrame", "PresentFrame", "PresentBackBuffer", "ResetFrameStats"}));
    ASSERT_EQ(std::vector<std::string>{"touches 0 mouse0 000 at 0,0 a 000 space 000 array 0"}, ProbeLines(log))
        << log.Texts();

    // Per tick: what the devices did since the last one, and what the script then reports.
    struct Tick
    {
        std::vector<std::function<void()>> events;
        std::string reported;
    } ticks[] = {
        {{[&] { source->KeyDown(97); }, [&] { source->TouchBegan(11, Vector2f(100.0f, 200.0f)); }},
         "touches 1 [0 Began 100,200 d0,0] mouse0 110 at 100,200 a 110 space 000 array 1"},
        {{[&] { source->TouchMoved(11, Vector2f(110.0f, 190.0f)); }, [&] { source->KeyUp(97); }},
         "touches 1 [0 Moved 110,190 d10,-10] mouse0 100 at 110,190 a 001 space 000 array 1"},
        {{}, "touches 1 [0 Stationary 110,190 d0,0] mouse0 100 at 110,190 a 000 space 000 array 1"},
        {{[&] { source->TouchBegan(12, Vector2f(300.0f, 400.0f)); },
          [&] { source->TouchEnded(11, Vector2f(110.0f, 190.0f)); }},
         // The pointer is the average of the frame's touches, the ended one included.
         "touches 2 [0 Ended 110,190 d0,0] [1 Began 300,400 d0,0] mouse0 100 at 205,295 a 000 space 000 array 2"},
        {{[&] { source->KeyDown(32); }, [&] { source->KeyUp(32); },
          [&] { source->TouchEnded(12, Vector2f(300.0f, 400.0f)); }},
         "touches 1 [1 Ended 300,400 d0,0] mouse0 001 at 300,400 a 000 space 111 array 1"},
        {{}, "touches 0 mouse0 000 at 300,400 a 000 space 000 array 0"},
    };
    for (const Tick& tick : ticks)
    {
        log.Clear();
        for (const auto& event : tick.events)
            event();
        ShellProcessInput();
        ASSERT_TRUE(ShellFrameStep());
        EXPECT_EQ(std::vector<std::string>{tick.reported}, ProbeLines(log)) << log.Texts();
    }

    // A level load hides an open keyboard.
    apple::KeyboardShow(0, true, false, false, false, "name", "");
    ASSERT_TRUE(apple::KeyboardIsActive());
    OrmelEngine::Application::LoadLevel(0);
    EXPECT_TRUE(apple::KeyboardIsDone());
    EXPECT_FALSE(apple::KeyboardIsActive());
    ASSERT_TRUE(ShellFrameStep());
    apple::KeyboardReset();

    ExpectTheSensorsReachAScript(source);

    ShellSetInputSource(nullptr);
    ShellShutdown();
    SetRecordingDeviceCreation(false);
}

} // namespace player_input

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
