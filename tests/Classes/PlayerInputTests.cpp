// The player, headless and in this process, on the demo data folder, fed keys and touches
// through the shell's in-process input source tick by tick. A script on its own game object
// logs, every frame, what Input reports: the touches of the frame, the mouse that the touches
// drive, and two keys. The lines are the script's view of each frame.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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
#include "scriptapi/Core/Object.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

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
} // namespace PlayerInputTest

namespace
{
std::vector<std::string> ProbeLines(const LogRecorder& log)
{
    return ProbeLines(log, PlayerInputTest::kPrefix);
}
} // namespace

TEST(PlayerInput, AScriptSeesTheKeysAndTouchesFedThroughTheShellFrameByFrame)
{
    TemporaryDirectory bundle;
    ASSERT_EQ(0, WriteDemoBundle(bundle.path));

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

    ShellSetInputSource(nullptr);
    ShellShutdown();
    SetRecordingDeviceCreation(false);
}

int main(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
