/*
 * Keeps two indices into the full text, the caret and the moving end of the selection, and a
 * window of that text which the label shows. UpdateLabel lays out the whole text, masked for
 * passwords, in the field's own generator, shifts the window to hold the moving end and hands the
 * label the slice. Caret and highlight are then built from the label's generator, whose indices
 * start at m_DrawStart, so code crossing between the two adds or subtracts that value. The pointer
 * handlers and the blink and drag coroutines change this shared state and have the label or the
 * geometry refreshed.
 */
#pragma once
// OrmelEngine.UI.InputField: the canvas control for entering a line or a block of text. It
// drives a Text as its visible label and an optional placeholder, and is a canvas element of
// its own so that it can draw its caret and selection through a separate caret object.
//
// Input arrives one of two ways: where an on-screen keyboard is supported the field opens it and
// copies its text every LateUpdate; elsewhere it takes key events from the immediate-mode event
// queue while it is selected. Activation is deferred to the next LateUpdate; deactivation ends
// the edit (restoring the text from activation when cancelled) and sends onEndEdit.
//
// Copy and cut put nothing into the copy buffer for a password field, and caret or selection
// indices past the text are clamped before use.
#include <cstdint>
#include <string_view>

#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/TouchScreenKeyboard.h"
#include "scriptapi/Events/OrmelEvent.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/ui/Selectable.h"
#include "scriptapi/ui/Text.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace OrmelEngine::UI
{
struct InputField : Selectable
{
    enum class ContentType : int32_t
    {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9
    };
    // Password here is what makes UpdateLabel mask the text; the content type is not consulted
    // there.
    enum class InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2
    };
    // Numbered differently from ContentType, so values can't be cast across: Alphanumeric is 3
    // here and 4 there.
    enum class CharacterValidation : int32_t
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5
    };
    // Layout, scrolling and pointer code see just one distinction, through get_multiLine, which
    // treats both multi-line values alike.
    enum class LineType : int32_t
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2
    };
    // Result of KeyPressed. ProcessEvent drops it, so a caller that must know whether the edit
    // ended has to call KeyPressed itself.
    enum class EditState : int32_t
    {
        Continue = 0,
        Finish = 1
    };

    struct SubmitEvent : Events::OrmelEventOf<brevix::String*>
    {
        void ctor() { OrmelEventOf::ctor(); }
        BREVIX_CLASS(SubmitEvent)
    };
    struct OnChangeEvent : Events::OrmelEventOf<brevix::String*>
    {
        void ctor() { OrmelEventOf::ctor(); }
        BREVIX_CLASS(OnChangeEvent)
    };
    // Has the parameter list of Validate: a text, a position and a character in, a character out.
    struct OnValidateInput : brevix::DelegateOf<char16_t(brevix::String*, int32_t, char16_t)>
    {
        BREVIX_CLASS(OnValidateInput)
    };

    // Seconds DragOutside waits between scroll steps: 0.05 allows about 20 characters a second
    // sideways, 0.1 about 10 lines a second up or down.
    static constexpr float kHScrollSpeed = 0.05f;
    static constexpr float kVScrollSpeed = 0.1f;

    // Stored.
    Text* m_TextComponent;
    // Enabled by UpdateLabel exactly when the text and any pending composition are both empty.
    Graphic* m_Placeholder;
    ContentType m_ContentType;
    InputType m_InputType;
    // Repeated once per UTF-16 unit of the text, which keeps caret indices the same in masked and
    // plain text.
    char16_t m_AsteriskChar;
    TouchScreenKeyboardType m_KeyboardType;
    LineType m_LineType;
    bool m_HideMobileInput;
    CharacterValidation m_CharacterValidation;
    int32_t m_CharacterLimit;
    SubmitEvent* m_EndEdit;
    OnChangeEvent* m_OnValueChange;
    OnValidateInput* m_OnValidateInput;
    Color m_SelectionColor;
    brevix::String* m_Text;
    // Caret flips per second, not full cycles: at 2 the caret changes state every 0.5 s and is
    // back where it was after 1 s. Zero or less means a steady caret.
    float m_CaretBlinkRate;

    // Run time.
    int32_t m_CaretPosition;
    // The end that moves when a selection is extended, while m_CaretPosition stays as its anchor.
    // Both count from the start of the full text, not of the visible slice, and equal values mean
    // no selection.
    int32_t m_CaretSelectPosition;
    RectTransform* caretRectTrans;
    // Four corners allocated when a caret is first drawn; GenerateCursor then rewrites their
    // positions in place.
    brevix::Array<UIVertex>* m_CursorVerts;
    // Layout of the full text, so its indices match the caret fields directly. The label's own
    // generator knows just the visible slice.
    TextGenerator* m_InputTextCache;
    CanvasRenderer* m_CachedInputRenderer;
    // Scratch list that UpdateGeometry fills, uploads and clears in one pass; it must be empty
    // between calls.
    VertexList* m_Vbo;
    // The focus flag behind get_isFocused. Blinking, caret drawing and the scrolled window all
    // depend on it.
    bool m_AllowInput;
    bool m_ShouldActivateNextUpdate;
    // Together with m_DragPositionOutOfBounds this keeps DragOutside running; clearing either ends
    // it at its next step.
    bool m_UpdateDrag;
    bool m_DragPositionOutOfBounds;
    bool m_CaretVisible;
    // Non-null while a blink coroutine is running, which stops SetCaretActive from starting a
    // second. The coroutine clears it as it finishes.
    brevix::IEnumerator* m_BlickCoroutine;
    float m_BlinkStartTime;
    // The visible window is half-open, from m_DrawStart up to but excluding m_DrawEnd, in
    // full-text indices. It survives between updates, so scrolling starts from the previous
    // window.
    int32_t m_DrawStart;
    int32_t m_DrawEnd;
    // Guards against a second drag coroutine in the way m_BlickCoroutine does for blinking.
    brevix::IEnumerator* m_DragCoroutine;
    brevix::String* m_OriginalText;
    bool m_WasCanceled;
    bool m_HasDoneFocusTransition;
    Event* m_ProcessingEvent;

    // Static, so one keyboard is shared by all fields; while it is set, MayDrag turns down pointer
    // input on each of them.
    static TouchScreenKeyboard* m_Keyboard;
    static brevix::Array<char16_t>* kSeparators;

    void ctor();
    static void cctor();
    // A text's characters; none for null.
    static std::u16string_view ViewOf(brevix::String* s) { return s != nullptr ? s->View() : std::u16string_view{}; }

    // Properties.
    brevix::String* get_text();
    void set_text(brevix::String* value);
    bool get_isFocused() { return m_AllowInput; }
    bool get_wasCanceled() { return m_WasCanceled; }
    bool get_shouldHideMobileInput();
    void set_shouldHideMobileInput(bool value) { m_HideMobileInput = value; }
    float get_caretBlinkRate() { return m_CaretBlinkRate; }
    void set_caretBlinkRate(float value);
    Text* get_textComponent() { return m_TextComponent; }
    void set_textComponent(Text* value);
    Graphic* get_placeholder() { return m_Placeholder; }
    void set_placeholder(Graphic* value);
    Color get_selectionColor() { return m_SelectionColor; }
    void set_selectionColor(Color value);
    SubmitEvent* get_onEndEdit() { return m_EndEdit; }
    void set_onEndEdit(SubmitEvent* value) { m_EndEdit = value; }
    OnChangeEvent* get_onValueChange() { return m_OnValueChange; }
    void set_onValueChange(OnChangeEvent* value) { m_OnValueChange = value; }
    OnValidateInput* get_onValidateInput() { return m_OnValidateInput; }
    void set_onValidateInput(OnValidateInput* value) { m_OnValidateInput = value; }
    int32_t get_characterLimit() { return m_CharacterLimit; }
    void set_characterLimit(int32_t value) { m_CharacterLimit = value; }
    char16_t get_asteriskChar() { return m_AsteriskChar; }
    void set_asteriskChar(char16_t value) { m_AsteriskChar = value; }
    ContentType get_contentType() { return m_ContentType; }
    void set_contentType(ContentType value);
    LineType get_lineType() { return m_LineType; }
    void set_lineType(LineType value);
    InputType get_inputType() { return m_InputType; }
    void set_inputType(InputType value);
    TouchScreenKeyboardType get_keyboardType() { return m_KeyboardType; }
    void set_keyboardType(TouchScreenKeyboardType value);
    CharacterValidation get_characterValidation() { return m_CharacterValidation; }
    void set_characterValidation(CharacterValidation value);
    bool get_multiLine() { return m_LineType == LineType::MultiLineSubmit || m_LineType == LineType::MultiLineNewline; }
    int32_t get_caretPosition();
    void set_caretPosition(int32_t value);
    int32_t get_caretSelectPos();
    void set_caretSelectPos(int32_t value);
    // Compares through the getters rather than the raw fields, so it agrees with what the drawing
    // code reads.
    bool get_hasSelection() { return get_caretPosition() != get_caretSelectPos(); }
    TextGenerator* get_cachedInputTextGenerator();

    // Editing.
    void EnforceContentType();
    void SetToCustomIfContentTypeIsNot(ContentType a, ContentType b);
    void SetToCustom();
    char16_t Validate(brevix::String* text, int32_t pos, char16_t ch);
    void Append(brevix::String* input);
    void Append(char16_t input);
    void Insert(char16_t c);
    bool IsValidChar(char16_t c);
    void Delete();
    void Backspace();
    void ForwardSpace();
    brevix::String* GetSelectedString();
    static brevix::String* get_clipboard();
    static void set_clipboard(brevix::String* value);
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    int32_t FindtPrevWordBegin();
    int32_t FindtNextWordBegin();
    // Passes true, so on the first line the caret goes to the start of the text instead of staying
    // put.
    void MoveUp(bool shift) { MoveUp(shift, true); }
    void MoveUp(bool shift, bool goToFirstChar);
    void MoveDown(bool shift) { MoveDown(shift, true); }
    void MoveDown(bool shift, bool goToLastChar);
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    void SelectAll();
    void OnFocus() { SelectAll(); }
    void ClampPos(int32_t& pos);
    EditState KeyPressed(Event* evt);
    void ProcessEvent(Event* e) { KeyPressed(e); }
    void SendOnValueChanged();
    void SendOnValueChangedAndUpdateLabel();
    void SendOnSubmit();
    static bool InPlaceEditing();

    // Activation.
    void ActivateInputField();
    void ActivateInputFieldInternal();
    void DeactivateInputField();
    void LateUpdate();
    void OnUpdateSelected(EventSystems::BaseEventData* eventData);
    void OnSelect(EventSystems::BaseEventData* eventData);
    void OnDeselect(EventSystems::BaseEventData* eventData);
    void OnPointerClick(EventSystems::PointerEventData* eventData);
    void OnSubmit(EventSystems::BaseEventData* eventData);
    void DoStateTransition(SelectionState state, bool instant);
    void OnEnable();
    void OnDisable();

    // Display and pointer.
    void UpdateLabel();
    // The window arguments are read as well as written: the old window decides how far the new one
    // moves.
    void SetDrawRangeToContainCaretPosition(TextGenerator* gen, int32_t caretPos, int32_t& drawStart,
                                            int32_t& drawEnd);
    bool IsSelectionVisible();
    void MarkGeometryAsDirty();
    void Rebuild(CanvasUpdate update);
    void UpdateGeometry();
    void CreateCursorVerts();
    void AssignPositioningIfNeeded();
    void OnFillVBO(VertexList* vbo);
    void GenerateCursor(VertexList* vbo, Vector2 roundingOffset);
    void GenerateHightlight(VertexList* vbo, Vector2 roundingOffset);
    void SetCaretVisible();
    void SetCaretActive();
    brevix::IEnumerator* CaretBlink();
    Vector2 ScreenToLocal(Vector2 screen);
    // Returns an index into the visible slice; callers add m_DrawStart before storing it as a
    // caret position.
    int32_t GetCharacterIndexFromPosition(Vector2 pos);
    int32_t DetermineCharacterLine(int32_t charPos, TextGenerator* generator);
    int32_t LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar);
    int32_t LineDownCharacterPosition(int32_t originalPos, bool goToLastChar);
    // Line ends are exclusive: the end of a line is the start of the next one.
    static int32_t GetLineStartPosition(TextGenerator* gen, int32_t line);
    static int32_t GetLineEndPosition(TextGenerator* gen, int32_t line);
    // Sums the lines before endLine, in generator units; callers divide by pixelsPerUnit to get
    // rectangle units.
    static float SumLineHeights(int32_t endLine, TextGenerator* generator);
    bool MayDrag(EventSystems::PointerEventData* eventData);
    void OnPointerDown(EventSystems::PointerEventData* eventData);
    void OnBeginDrag(EventSystems::PointerEventData* eventData);
    void OnDrag(EventSystems::PointerEventData* eventData);
    void OnEndDrag(EventSystems::PointerEventData* eventData);
    brevix::IEnumerator* MouseDragOutsideRect(EventSystems::PointerEventData* eventData);

    BREVIX_CLASS(InputField)
};
} // namespace OrmelEngine::UI

// Placed outside the namespace, hence the fully qualified names.
BREVIX_ENUM_DECL(OrmelEngine::UI::InputField::ContentType)
BREVIX_ENUM_DECL(OrmelEngine::UI::InputField::InputType)
BREVIX_ENUM_DECL(OrmelEngine::UI::InputField::CharacterValidation)
BREVIX_ENUM_DECL(OrmelEngine::UI::InputField::LineType)
BREVIX_ENUM_DECL(OrmelEngine::UI::InputField::EditState)
