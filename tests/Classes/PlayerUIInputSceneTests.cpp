// The demo level "UI input demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock that
// moves 1/30 s a frame. On the device (the player's own platform) a tap on the field, fed through
// the shell's in-process input source, reaches the input camera, which ray-casts through the
// field's collider, presses and selects it; the frame after, the field opens the keyboard stand-in,
// takes what is typed there and, when the keyboard is done, submits: the value, the preference
// "UIInputDemo.Name" and a new line in the chat list. Then, as a desktop player, the field is
// tapped again and edited with key events and typed text (End, typing, shift with the left arrow);
// the frame that shows the caret and the selection matches its reference picture, and Return
// submits a second line. Last, still on the desktop, the window's own source takes over: SDL's
// mouse, keys and typed text, pushed into SDL's queue, click the field (which the submit kept),
// select all with ctrl+A, type over it, repeat a held key, delete, extend the selection with
// shift+Left, type over that and submit with Return. Then the screen changes height: the root
// takes another scale, and a tap lines up with the field where it is drawn now.

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "game/demo/UIInputDemo.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UITextList.h"
#include "platform/apple/Keyboard.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_input_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
const int kDesktop = 2;
// The field's middle in screen pixels from the bottom left: the root draws one UI pixel a pixel
// about the screen's middle, and the field stands 90 above it.
const Vector2f kField(240.0f, 250.0f);
// The same on a screen 260 pixels high, where the field's old place is above it.
const int kOtherHeight = 260;
const Vector2f kFieldAtOtherHeight(240.0f, 220.0f);

Demo::UIInputDemoChat* Chat()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::UIInputDemoChat>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::UIInputDemoChat*>((*found)[0]) : nullptr;
}

std::vector<std::string> ChatLines(Game::UITextList* list)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list->mParagraphs->size; ++i)
        lines.push_back(brevix::ToUtf8((*list->mParagraphs->buffer)[i]->text));
    return lines;
}

std::string Saved()
{
    brevix::String* key = brevix::NewStringUtf8("UIInputDemo.Name");
    return OrmelEngine::PlayerPrefs::HasKey(key) ? brevix::ToUtf8(OrmelEngine::PlayerPrefs::GetString(key)) : "(none)";
}

void QueueKey(int key, int modifiers = 0)
{
    InputEvent down;
    down.type = kKeyDown;
    down.keyCode = (uint16_t)key;
    down.modifiers = modifiers;
    GetInputEventQueue().Push(down);
}

void PushSdlKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event event{};
    event.type = event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

// A key typed as a desktop's keyboard reports it: the press, the text it types, the release.
void PushSdlTyped(SDL_Keycode key, const char* text, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    PushSdlKey(SDL_KEYDOWN, key, mod, repeat);
    SDL_Event typed{};
    typed.type = typed.text.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, text, sizeof(typed.text.text) - 1);
    ASSERT_EQ(1, SDL_PushEvent(&typed));
}

void PushSdlClick(Uint32 type, const Vector2f& at)
{
    SDL_Event event{};
    event.type = event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = (Sint32)at.x;
    event.button.y = (Sint32)(kHeight - at.y);
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

std::vector<std::string> Submits(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("UIInputDemo: ", 0) == 0)
            lines.push_back(message.text.substr(13, message.text.find('\n') - 13));
    return lines;
}
} // namespace

TEST(PlayerUIInputScene, ATapTypingOnTheKeyboardAndDesktopKeysEditAndSubmitTheField)
{
    apple::KeyboardReset();
    {
        ClockedPlayerWithInput run("UI input demo", kWidth, kHeight);
        ASSERT_TRUE(run.player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        run.Frames(3);
        Demo::UIInputDemoChat* demo = Chat();
        ASSERT_NE(demo, nullptr);
        Game::UIInput* input = demo->input;
        ASSERT_TRUE(input != nullptr && demo->chat != nullptr);
        // A value left by an earlier run goes (set while not selected, the empty value deletes
        // the key).
        input->set_value(brevix::NewStringUtf8(""));
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->label->get_text()), "Tap to type");
        EXPECT_EQ(Saved(), "(none)");

        LogRecorder log;
        run.source->TouchBegan(1, kField);
        run.Frame();
        EXPECT_TRUE(input->get_isSelected()) << "the press selected the field at the end of its frame";
        EXPECT_FALSE(apple::KeyboardIsActive()) << "the keyboard waits for the next frame";
        run.source->TouchEnded(1, kField);
        run.Frame();
        ASSERT_TRUE(apple::KeyboardIsActive()) << "the field opened the keyboard";
        EXPECT_FALSE(apple::KeyboardGetLook().multiline);
        apple::KeyboardTypeText("Ann");
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->get_value()), "Ann");
        EXPECT_EQ(brevix::ToUtf8(input->label->get_text()), "Ann");
        EXPECT_TRUE(Submits(log).empty()) << "the edit goes on until Done";
        apple::KeyboardTapDone();
        run.Frames(2);
        EXPECT_FALSE(apple::KeyboardIsActive());
        EXPECT_FALSE(input->get_isSelected());
        EXPECT_EQ(Submits(log), (std::vector<std::string>{"submit Ann"}));
        EXPECT_EQ(Saved(), "Ann");
        EXPECT_EQ(ChatLines(demo->chat), (std::vector<std::string>{"Ann"}));

        // A desktop player: the tap is the mouse's press, and there is no keyboard to open.
        SetRuntimePlatform(kDesktop);
        log.Clear();
        run.source->TouchBegan(1, kField);
        run.Frame();
        run.source->TouchEnded(1, kField);
        run.Frame();
        ASSERT_TRUE(input->get_isSelected());
        EXPECT_FALSE(apple::KeyboardIsActive());
        EXPECT_EQ(input->mSelectionStart, 0);
        EXPECT_EQ(input->mSelectionEnd, 3) << "the whole value selected";
        QueueKey((int)OrmelEngine::KeyCode::End);
        run.Frame();
        GetInputManager().AppendInputString(" Lee");
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->get_value()), "Ann Lee");
        for (int i = 0; i < 3; ++i)
            QueueKey((int)OrmelEngine::KeyCode::LeftArrow, kModifierShift);
        run.Frame();
        EXPECT_EQ(input->mSelectionStart, 7);
        EXPECT_EQ(input->mSelectionEnd, 4);
        EXPECT_EQ(brevix::ToUtf8(input->GetSelection()), "Lee");
        ASSERT_TRUE(OrmelEngine::Object::op_Implicit(input->mCaret) &&
                    OrmelEngine::Object::op_Implicit(input->mHighlight));
        EXPECT_TRUE(input->mCaret->get_enabled());
        EXPECT_TRUE(input->mHighlight->get_enabled());

        PlayerFrame frame;
        ASSERT_TRUE(run.player.ReadFrame("ui_input_demo_selection", frame));
        ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_input_demo_selection_frame.png",
                            "ui_input_demo_selection");

        QueueKey((int)OrmelEngine::KeyCode::Return);
        run.Frames(2);
        EXPECT_EQ(Submits(log), (std::vector<std::string>{"submit Ann Lee"}));
        EXPECT_EQ(Saved(), "Ann Lee");
        EXPECT_EQ(ChatLines(demo->chat), (std::vector<std::string>{"Ann", "Ann Lee"}));

        // The window's source: what SDL reports of the desktop's mouse and keyboard.
        auto sdl = std::make_unique<SdlInputDeviceSource>((float)kWidth, (float)kHeight);
        run.source = sdl.get();
        ShellSetInputSource(std::move(sdl));
        log.Clear();
        PushSdlClick(SDL_MOUSEBUTTONDOWN, kField);
        run.Frame();
        PushSdlClick(SDL_MOUSEBUTTONUP, kField);
        run.Frame();
        ASSERT_TRUE(input->get_isSelected()) << "the submit kept the field";
        // ctrl+A types no text: it selects the whole value, which the typing then replaces.
        PushSdlKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
        PushSdlKey(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL);
        PushSdlKey(SDL_KEYUP, SDLK_a, KMOD_LCTRL);
        PushSdlKey(SDL_KEYUP, SDLK_LCTRL);
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->GetSelection()), "Ann Lee");
        EXPECT_EQ(brevix::ToUtf8(input->get_value()), "Ann Lee");
        PushSdlKey(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT);
        PushSdlTyped(SDLK_b, "B", KMOD_LSHIFT);
        PushSdlKey(SDL_KEYUP, SDLK_b, KMOD_LSHIFT);
        PushSdlKey(SDL_KEYUP, SDLK_LSHIFT);
        PushSdlTyped(SDLK_o, "o");
        PushSdlKey(SDL_KEYUP, SDLK_o);
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->get_value()), "Bo");
        // A held key types again at each repeat.
        PushSdlTyped(SDLK_b, "b");
        PushSdlTyped(SDLK_b, "b", KMOD_NONE, true);
        PushSdlTyped(SDLK_b, "b", KMOD_NONE, true);
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->get_value()), "Bobbb");
        PushSdlKey(SDL_KEYUP, SDLK_b);
        PushSdlKey(SDL_KEYDOWN, SDLK_BACKSPACE);
        PushSdlKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, true);
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->get_value()), "Bob");
        PushSdlKey(SDL_KEYUP, SDLK_BACKSPACE);
        PushSdlKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT);
        PushSdlKey(SDL_KEYUP, SDLK_LEFT, KMOD_LSHIFT);
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->GetSelection()), "b") << "shift+Left took one character";
        PushSdlTyped(SDLK_y, "y");
        PushSdlKey(SDL_KEYUP, SDLK_y);
        run.Frame();
        EXPECT_EQ(brevix::ToUtf8(input->get_value()), "Boy");
        PushSdlKey(SDL_KEYDOWN, SDLK_RETURN);
        PushSdlKey(SDL_KEYUP, SDLK_RETURN);
        run.Frames(2);
        EXPECT_EQ(Submits(log), (std::vector<std::string>{"submit Boy"}));
        EXPECT_EQ(Saved(), "Boy");
        EXPECT_EQ(ChatLines(demo->chat), (std::vector<std::string>{"Ann", "Ann Lee", "Boy"}));

        // A screen of another height: the root takes another scale, and the field's collider
        // follows it into the physics world, so a tap lines up with the field where it is drawn
        // now (90 above the middle), and the field's old place is empty.
        ShellRequestResolution(0, 0);
        ShellSetDrawableSize(kWidth, kOtherHeight);
        auto other = std::make_unique<InputDeviceSource>((float)kOtherHeight);
        run.source = other.get();
        ShellSetInputSource(std::move(other));
        run.Frames(3);
        for (const Vector2f& at : {kField, kFieldAtOtherHeight})
        {
            run.source->TouchBegan(1, at);
            run.Frame();
            run.source->TouchEnded(1, at);
            run.Frame();
            EXPECT_EQ(input->get_isSelected(), at.y == kFieldAtOtherHeight.y) << "a tap at " << at.y;
        }
        SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    }
    apple::KeyboardReset();
}

} // namespace player_u_i_input_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
