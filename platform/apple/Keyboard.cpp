#include "platform/apple/Keyboard.h"

#include <SDL.h>

#include <cstring>
#include <set>

namespace apple
{
namespace
{
struct KeyboardState
{
    bool exists = false;
    bool active = false;
    bool done = false;
    bool canceled = false;
    std::string initialText;
    std::string text;
    KeyboardLook look;
    bool hideInputSetting = false;

    SDL_Window* window = nullptr;
    // The window's own title while the keyboard shows the entry in it.
    std::string savedTitle;
    bool titleSaved = false;
    // Keys whose press the keyboard took: their release is taken too.
    std::set<SDL_Keycode> swallowedKeys;
};

KeyboardState& GetKeyboardState()
{
    static KeyboardState state;
    return state;
}

bool KeepsEditLine(int64_t keyboardType)
{
    // The number pad, the phone pad and the name-phone pad.
    return keyboardType >= 4 && keyboardType <= 6;
}

void ApplyInputHidden(KeyboardState& state)
{
    state.look.inputHidden = state.hideInputSetting && !KeepsEditLine(state.look.keyboardType);
    state.look.returnKey = state.look.inputHidden ? kKeyboardReturnKeyDone : kKeyboardReturnKeyDefault;
}

size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The well-formed sequences of the text; anything else is dropped byte by byte.
std::string WellFormedUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        unsigned char lead = (unsigned char)text[i];
        size_t length = Utf8SequenceLength(lead);
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = ((unsigned char)text[i + k] & 0xC0) == 0x80;
        if (valid && length >= 3)
        {
            unsigned char second = (unsigned char)text[i + 1];
            // No overlong forms, no surrogates, nothing above U+10FFFF.
            valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
                    !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
        }
        if (!valid)
        {
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

bool WindowUsable(const KeyboardState& state)
{
    return state.window != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The window's title shows the entry (the placeholder while it is empty); secure entry
// shows one dot per character; with the edit line hidden it shows nothing of the entry.
void ShowEntryInWindow(KeyboardState& state)
{
    if (!WindowUsable(state) || !state.active)
        return;
    if (!state.titleSaved)
    {
        state.savedTitle = SDL_GetWindowTitle(state.window);
        state.titleSaved = true;
    }
    std::string shown;
    if (state.look.inputHidden)
        shown = state.savedTitle;
    else if (state.text.empty())
        shown = state.look.placeholder;
    else if (state.look.secure)
    {
        for (unsigned char c : state.text)
            if ((c & 0xC0) != 0x80)
                shown += "\xE2\x80\xA2";
    }
    else
        shown = state.text;
    SDL_SetWindowTitle(state.window, shown.c_str());
}

void RestoreWindow(KeyboardState& state)
{
    if (WindowUsable(state) && state.titleSaved)
        SDL_SetWindowTitle(state.window, state.savedTitle.c_str());
    state.titleSaved = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsTextInputActive())
        SDL_StopTextInput();
}

void EndEntry(KeyboardState& state, bool canceled)
{
    if (!state.active)
        return;
    if (canceled)
        state.canceled = true;
    state.done = true;
    state.active = false;
    RestoreWindow(state);
}
} // namespace

void KeyboardShow(uint32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const char* text, const char* placeholder)
{
    KeyboardState& state = GetKeyboardState();
    if (state.active)
        KeyboardHide();
    state.exists = true;
    state.initialText = text != nullptr ? text : "";
    state.text = state.initialText;
    state.look.keyboardType = keyboardType;
    state.look.autocorrectionType = autocorrection ? kKeyboardAutocorrectionDefault : kKeyboardAutocorrectionNo;
    state.look.appearance = alert ? kKeyboardAppearanceAlert : kKeyboardAppearanceDefault;
    state.look.multiline = multiline;
    state.look.secure = secure;
    state.look.placeholder = placeholder != nullptr ? placeholder : "";
    ApplyInputHidden(state);
    state.done = false;
    state.canceled = false;
    state.active = true;
    if (WindowUsable(state))
    {
        SDL_StartTextInput();
        ShowEntryInWindow(state);
    }
}

void KeyboardHide()
{
    EndEntry(GetKeyboardState(), false);
}

std::string KeyboardGetText()
{
    const KeyboardState& state = GetKeyboardState();
    return state.canceled ? state.initialText : state.text;
}

void KeyboardSetText(const std::string& text)
{
    KeyboardState& state = GetKeyboardState();
    if (!state.exists)
        return;
    state.text = text;
    ShowEntryInWindow(state);
}

bool KeyboardIsActive()
{
    return GetKeyboardState().active;
}

bool KeyboardIsDone()
{
    return GetKeyboardState().done;
}

bool KeyboardWasCanceled()
{
    return GetKeyboardState().canceled;
}

void KeyboardSetInputHidden(bool hidden)
{
    KeyboardState& state = GetKeyboardState();
    state.hideInputSetting = hidden;
    if (state.active)
    {
        ApplyInputHidden(state);
        ShowEntryInWindow(state);
    }
}

KeyboardLook KeyboardGetLook()
{
    return GetKeyboardState().look;
}

void KeyboardTypeText(const std::string& text)
{
    KeyboardState& state = GetKeyboardState();
    if (!state.active)
        return;
    state.text += WellFormedUtf8(text);
    ShowEntryInWindow(state);
}

void KeyboardDeleteBackward()
{
    KeyboardState& state = GetKeyboardState();
    if (!state.active || state.text.empty())
        return;
    size_t end = state.text.size() - 1;
    while (end > 0 && ((unsigned char)state.text[end] & 0xC0) == 0x80)
        --end;
    state.text.erase(end);
    ShowEntryInWindow(state);
}

void KeyboardReturn()
{
    KeyboardState& state = GetKeyboardState();
    if (!state.active)
        return;
    if (state.look.multiline)
        KeyboardTypeText("\n");
    else
        EndEntry(state, false);
}

void KeyboardTapDone()
{
    EndEntry(GetKeyboardState(), false);
}

void KeyboardTapCancel()
{
    EndEntry(GetKeyboardState(), true);
}

void KeyboardSetWindow(SDL_Window* window)
{
    KeyboardState& state = GetKeyboardState();
    RestoreWindow(state);
    state.window = window;
    if (state.active && WindowUsable(state))
    {
        SDL_StartTextInput();
        ShowEntryInWindow(state);
    }
}

bool KeyboardHandleSdlEvent(const SDL_Event& event)
{
    KeyboardState& state = GetKeyboardState();
    if (event.type == SDL_KEYUP)
        return state.swallowedKeys.erase(event.key.keysym.sym) != 0 || state.active;
    if (!state.active)
        return false;
    switch (event.type)
    {
    case SDL_TEXTINPUT:
        KeyboardTypeText(std::string(event.text.text, strnlen(event.text.text, sizeof(event.text.text))));
        return true;
    case SDL_TEXTEDITING:
        return true;
    case SDL_KEYDOWN:
        state.swallowedKeys.insert(event.key.keysym.sym);
        switch (event.key.keysym.sym)
        {
        case SDLK_BACKSPACE:
            KeyboardDeleteBackward();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            KeyboardReturn();
            break;
        case SDLK_ESCAPE:
            KeyboardTapCancel();
            break;
        default:
            break;
        }
        return true;
    default:
        return false;
    }
}

void KeyboardReset()
{
    KeyboardState& state = GetKeyboardState();
    RestoreWindow(state);
    state = KeyboardState();
}
} // namespace apple
