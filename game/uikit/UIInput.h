#pragma once
// UIInput: the kit's editable text field. It edits a string value and shows it through its label:
// every character is checked by a built-in rule or a callback, the length is limited, the value
// can be kept in the plain preferences under savedAs, a single clamped line scrolls to keep the
// caret in view, and the caret and selection are two texture widgets below the label whose
// geometry the label's overlay writes. The input camera selects it (OnSelect) and sends it the
// pointer's presses and drags; on a touch platform it opens the device keyboard the frame after
// the selection and polls it once a frame, elsewhere it takes the frame's typed characters, the
// input method's composition and the immediate-mode key events (OnGUI). Only one input is edited
// at a time: the keyboard, the scroll offset and the composition are shared.
//
// Two places differ from the plain reading of the rules. A Password input copies and cuts
// nothing (ctrl+C and ctrl+X would put the hidden value in the copy buffer). A backspace inside
// the text given to Insert removes the character before it from the text being assembled (or
// the selection it replaces), so that the edit survives instead of being overwritten by the
// text assembled from before it.
#include <cstdint>

#include "game/uikit/EventDelegate.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UITexture.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/TouchScreenKeyboard.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/IMGUI/Event.h"

namespace Game
{
enum class UIInputInputType : int32_t
{
    Standard = 0,
    AutoCorrect = 1,
    Password = 2
};
enum class UIInputValidation : int32_t
{
    None = 0,
    Integer = 1,
    Float = 2,
    Alphanumeric = 3,
    Username = 4,
    Name = 5
};
enum class UIInputKeyboardType : int32_t
{
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7
};
enum class UIInputOnReturnKey : int32_t
{
    Default = 0,
    Submit = 1,
    NewLine = 2
};

struct UIInput : OrmelEngine::BrevixBehaviour
{
    using InputType = UIInputInputType;
    using Validation = UIInputValidation;
    using KeyboardType = UIInputKeyboardType;
    using OnReturnKey = UIInputOnReturnKey;

    // (text accepted so far, the index the character would take, the character) -> the
    // character to add, or 0 to refuse it.
    struct OnValidate : brevix::DelegateOf<char16_t(brevix::String*, int32_t, char16_t)>
    {
        BREVIX_CLASS(OnValidate)
    };

    static UIInput* current;
    static UIInput* selection;
    static int32_t mDrawStart;
    static brevix::String* mLastIME;
    static OrmelEngine::TouchScreenKeyboard* mKeyboard;
    static bool mWaitForKeyboard;

    UILabel* label;
    UIInputInputType inputType;
    UIInputOnReturnKey onReturnKey;
    UIInputKeyboardType keyboardType;
    bool hideInput;
    UIInputValidation validation;
    int32_t characterLimit;
    brevix::String* savedAs;
    OrmelEngine::GameObject* selectOnTab;
    OrmelEngine::Color activeTextColor;
    OrmelEngine::Color caretColor;
    OrmelEngine::Color selectionColor;
    EventDelegate::List* onSubmit;
    EventDelegate::List* onChange;
    OnValidate* onValidate;
    brevix::String* mValue;
    brevix::String* mDefaultText;
    OrmelEngine::Color mDefaultColor;
    bool mDoInit;
    UIWidgetPivot mPivot;
    bool mLoadSavedValue;
    int32_t mSelectionStart;
    int32_t mSelectionEnd;
    UITexture* mHighlight;
    UITexture* mCaret;
    OrmelEngine::Texture2D* mBlankTex;
    float mNextBlink;
    float mLastAlpha;
    brevix::String* mCached;
    int32_t mSelectMe;

    void ctor();
    static void cctor();

    // ---- Properties -------------------------------------------------------------------------
    brevix::String* get_value();
    void set_value(brevix::String* value);
    brevix::String* get_text() { return get_value(); }
    void set_text(brevix::String* value) { set_value(value); }
    brevix::String* get_defaultText() { return mDefaultText; }
    void set_defaultText(brevix::String* value);
    bool get_isSelected() { return selection == this; }
    void set_isSelected(bool value);
    bool get_selected() { return get_isSelected(); }
    void set_selected(bool value) { set_isSelected(value); }
    bool get_inputShouldBeHidden();
    int32_t get_cursorPosition();
    void set_cursorPosition(int32_t value);
    int32_t get_selectionStart();
    void set_selectionStart(int32_t value);
    int32_t get_selectionEnd() { return get_cursorPosition(); }
    void set_selectionEnd(int32_t value) { set_cursorPosition(value); }
    UITexture* get_caret() { return mCaret; }

    // ---- Operations -------------------------------------------------------------------------
    void Start();
    void Init();
    void LoadValue();
    void SaveValue();
    void SaveToPlayerPrefs(brevix::String* val);
    brevix::String* Validate(brevix::String* val);
    char16_t Validate(brevix::String* text, int32_t pos, char16_t ch);
    void OnSelect(bool isSelected);
    void OnSelectEvent();
    void OnDeselectEvent();
    void Update();
    void OnGUI();
    bool ProcessEvent(OrmelEngine::Event* ev);
    void Insert(brevix::String* text);
    void DoBackspace();
    brevix::String* GetLeftText();
    brevix::String* GetRightText();
    brevix::String* GetSelection();
    int32_t GetCharUnderMouse();
    void OnPress(bool isPressed);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnDisable();
    void Cleanup();
    void Submit();
    void UpdateLabel();
    void SetPivotToLeft();
    void SetPivotToRight();
    void RestoreLabelPivot();
    void ExecuteOnChange();
    void RemoveFocus() { set_isSelected(false); }

    BREVIX_CLASS(UIInput)

private:
    void InitIfNeeded()
    {
        if (mDoInit)
            Init();
    }
    bool HasVisibleKeyboard();
    // One character through onValidate, else the built-in rule (none: unchanged).
    char16_t ValidateOne(brevix::String* soFar, int32_t pos, char16_t ch);
    UITexture* OverlayWidget(UITexture* widget, const char16_t* name);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIInputInputType)
BREVIX_ENUM_DECL(Game::UIInputValidation)
BREVIX_ENUM_DECL(Game::UIInputKeyboardType)
BREVIX_ENUM_DECL(Game::UIInputOnReturnKey)
