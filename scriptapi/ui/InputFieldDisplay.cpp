// The input field's label, visible range, caret and selection, and its pointer handling.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Plane.h"
#include "scriptapi/ui/InputField.h"
#include "scriptapi/ui/LayoutElement.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"

namespace OrmelEngine::UI
{
namespace inputdisplayfile
{
// Items of a generator's lists, read through their bounds checks.
UICharInfo CharAt(TextGenerator* generator, int32_t index)
{
    return generator->get_characters()->get_Item(index);
}
UILineInfo LineAt(TextGenerator* generator, int32_t index)
{
    return generator->get_lines()->get_Item(index);
}

// Body of the blink coroutine. It resumes once a frame and ends by itself when focus is lost or
// the rate drops to zero, so nothing has to stop it.
brevix::Enumerator Blink(InputField* field)
{
    field->m_CaretVisible = true;
    co_yield nullptr;
    while (field->get_isFocused() && field->m_CaretBlinkRate > 0.0f)
    {
        // Worked out anew each frame, so a changed rate takes effect in a running blink. A rate of
        // 4 gives 0.25 s between flips; the loop condition rules out division by zero.
        const float blinkPeriod = 1.0f / field->m_CaretBlinkRate;
        // Unscaled time keeps the caret blinking while the game's time scale is zero.
        const float now = Time::get_unscaledTime();
        if (now > field->m_BlinkStartTime + blinkPeriod)
        {
            field->m_CaretVisible = !field->m_CaretVisible;
            // SetCaretVisible writes this too, which postpones the next flip while the user is
            // typing.
            field->m_BlinkStartTime = now;
            // Redraws the caret at once; the label's text has not changed, so UpdateLabel is not
            // needed.
            field->UpdateGeometry();
        }
        co_yield nullptr;
    }
    // Lets SetCaretActive start a new blink at the next focus.
    field->m_BlickCoroutine = nullptr;
}

// Keeps extending the selection while the pointer is held outside the label, when there may be no
// new drag events to do it.
brevix::Enumerator DragOutside(InputField* field, EventSystems::PointerEventData* eventData)
{
    // OnDrag clears the out-of-bounds flag when the pointer returns, and OnEndDrag clears the
    // other; either stops the scrolling.
    while (field->m_UpdateDrag && field->m_DragPositionOutOfBounds)
    {
        Vector2 localPoint{};
        RectTransform* labelRect = field->m_TextComponent->get_rectTransform();
        // The event object is kept across waits and its position read again at each step, so the
        // direction follows what it holds now.
        RectTransformUtility::ScreenPointToLocalPointInRectangle(labelRect, eventData->get_position(),
                                                                 eventData->get_pressEventCamera(), localPoint);
        const Rect rect = labelRect->get_rect();
        // Multi-line fields scroll by line on y and ignore x; single-line fields scroll by
        // character on x and ignore y. The first argument, true, extends the selection instead of
        // collapsing it.
        if (field->get_multiLine())
        {
            if (localPoint.y > rect.get_yMax())
                field->MoveUp(true, true);
            else if (localPoint.y < rect.get_yMin())
                field->MoveDown(true, true);
        }
        else if (localPoint.x < rect.get_xMin())
            field->MoveLeft(true, false);
        else if (localPoint.x > rect.get_xMax())
            field->MoveRight(true, false);
        // Moves the visible window after the selection's moving end; without it the selection
        // would grow out of sight.
        field->UpdateLabel();
        auto* wait = brevix::New<WaitForSeconds>();
        wait->ctor(field->get_multiLine() ? InputField::kVScrollSpeed : InputField::kHScrollSpeed);
        co_yield wait;
    }
    // OnDrag tests this for null before it starts the next coroutine.
    field->m_DragCoroutine = nullptr;
}
} // namespace inputdisplayfile

void InputField::OnEnable()
{
    Selectable::OnEnable();
    // The length is read just below and again in UpdateLabel, so the text must not stay null.
    if (m_Text == nullptr)
        m_Text = brevix::EmptyString();
    m_DrawStart = 0;
    m_DrawEnd = m_Text->length;
    if (OrmelEngine::Object::op_Inequality(m_TextComponent, nullptr))
    {
        // Methods are looked up by name and parameter count, so renaming MarkGeometryAsDirty or
        // UpdateLabel means changing these strings here and in OnDisable.
        m_TextComponent->RegisterDirtyVerticesCallback(brevix::NewDelegate<Events::OrmelAction>(
            this, brevix::ClassFindMethod(StaticClass(), "MarkGeometryAsDirty", 0)));
        m_TextComponent->RegisterDirtyVerticesCallback(brevix::NewDelegate<Events::OrmelAction>(
            this, brevix::ClassFindMethod(StaticClass(), "UpdateLabel", 0)));
    }
    // Brings the label in line with the stored text at once instead of waiting for the first
    // change.
    UpdateLabel();
}

// Ends the edit first, while the label callbacks are still registered, then undoes what OnEnable
// set up and leaves the base class for last.
void InputField::OnDisable()
{
    DeactivateInputField();
    if (OrmelEngine::Object::op_Inequality(m_TextComponent, nullptr))
    {
        // These are new delegate objects, so removal relies on delegates comparing equal by target
        // and method. Both must match the ones registered in OnEnable.
        m_TextComponent->UnregisterDirtyVerticesCallback(brevix::NewDelegate<Events::OrmelAction>(
            this, brevix::ClassFindMethod(StaticClass(), "MarkGeometryAsDirty", 0)));
        m_TextComponent->UnregisterDirtyVerticesCallback(brevix::NewDelegate<Events::OrmelAction>(
            this, brevix::ClassFindMethod(StaticClass(), "UpdateLabel", 0)));
    }
    // Takes the field out of the rebuild queue, where an earlier MarkGeometryAsDirty may have left
    // it.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(reinterpret_cast<ICanvasElement*>(this));
    // The caret's renderer belongs to a separate object and keeps its last vertices, so an empty
    // array is uploaded to remove a caret or highlight left on screen.
    if (OrmelEngine::Object::op_Inequality(m_CachedInputRenderer, nullptr))
        m_CachedInputRenderer->SetVertices(brevix::NewArray<UIVertex>(0), 0);
    Selectable::OnDisable();
}

// ---- The label ------------------------------------------------------------------------------------

void InputField::UpdateLabel()
{
    // Without a label or a font there is nothing to lay out, and the window and label stay as they
    // were.
    if (!OrmelEngine::Object::op_Inequality(m_TextComponent, nullptr) ||
        !OrmelEngine::Object::op_Inequality(m_TextComponent->get_font(), nullptr))
        return;
    std::u16string fullText(ViewOf(get_text()));
    const std::u16string_view composition = ViewOf(Input::get_compositionString());
    // Text still being composed is shown at the caret in a local copy; m_Text is not touched. With
    // "abcd", the caret at 2 and "xy" pending, the label gets "abxycd". The clamp keeps a stale
    // caret index from making insert throw.
    if (!composition.empty())
        fullText.insert((size_t)std::clamp(m_CaretPosition, 0, (int32_t)fullText.size()), composition);
    // The mask is built after the composition went in, so pending characters are hidden as well.
    std::u16string shown =
        m_InputType == InputType::Password ? std::u16string(fullText.size(), m_AsteriskChar) : fullText;
    if (OrmelEngine::Object::op_Inequality(m_Placeholder, nullptr))
        m_Placeholder->set_enabled(fullText.empty());
    // An unfocused field shows its text from the beginning, wherever it was scrolled during the
    // edit.
    if (!m_AllowInput)
    {
        m_DrawStart = 0;
        m_DrawEnd = m_Text->length;
    }
    if (!fullText.empty())
    {
        const Vector2 extents = brevix::NotNull(m_TextComponent->get_rectTransform())->get_rect().get_size();
        TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
        // Asks for character records beyond the label's rectangle too; the scrolling below has to
        // measure text that is not in view yet.
        settings.generateOutOfBounds = true;
        brevix::String* shownString = brevix::NewString(shown);
        get_cachedInputTextGenerator()->Populate(shownString, settings);
        // The window follows the moving end of the selection, not its anchor, so extending a
        // selection scrolls the text along.
        SetDrawRangeToContainCaretPosition(get_cachedInputTextGenerator(), get_caretSelectPos(), m_DrawStart,
                                           m_DrawEnd);
        // Keeps substr within range whatever the window holds. For 5 characters and a window of 7
        // to 9, both bounds become 5 and the slice is empty.
        const int32_t from = std::clamp(m_DrawStart, 0, (int32_t)shown.size());
        const int32_t to = std::clamp(std::min(m_DrawEnd, (int32_t)shown.size()), from, (int32_t)shown.size());
        shown = shown.substr((size_t)from, (size_t)(to - from));
        // Restarts the blink so the caret stays solid right after a change; it does nothing while
        // the field is unfocused.
        SetCaretVisible();
    }
    // From here the label's generator numbers characters from the window's start, which is why
    // drawing subtracts m_DrawStart.
    m_TextComponent->CallSetText(brevix::NewString(shown));
    MarkGeometryAsDirty();
}

// Picks the slice that fits the label and holds caretPos, moving the old window no further than
// needed. A caret at or past the window's end becomes its end, one before the start becomes its
// start, and otherwise the start is kept where possible.
void InputField::SetDrawRangeToContainCaretPosition(TextGenerator* gen, int32_t caretPos, int32_t& drawStart,
                                                    int32_t& drawEnd)
{
    const Vector2 extents = gen->get_rectExtents().get_size();
    const int32_t visible = gen->get_characterCountVisible();
    const int32_t characterCount = gen->get_characters()->get_Count();
    // Counts a character without a record as zero wide instead of reading past the list.
    auto widthAt = [&](int32_t i) {
        return i >= 0 && i < characterCount ? inputdisplayfile::CharAt(gen, i).charWidth : 0.0f;
    };
    if (get_multiLine())
    {
        brevix::List<UILineInfo>* lines = gen->get_lines();
        const int32_t lineCount = lines->get_Count();
        const int32_t caretLine = DetermineCharacterLine(caretPos, gen);
        // Whole units, to match the integer line heights subtracted from it.
        int32_t height = (int32_t)extents.y;
        if (drawEnd <= caretPos)
        {
            if (lineCount == 0)
                return;
            drawEnd = GetLineEndPosition(gen, caretLine);
            for (int32_t i = caretLine; i >= 0 && i < lineCount; --i)
            {
                height -= lines->get_Item(i).height;
                if (height < 0)
                    break;
                drawStart = GetLineStartPosition(gen, i);
            }
            return;
        }
        // The caret has moved above the window, so its line becomes the first one shown.
        if (caretPos < drawStart)
            drawStart = GetLineStartPosition(gen, caretLine);
        int32_t startLine = DetermineCharacterLine(drawStart, gen);
        int32_t endLine = startLine;
        drawEnd = GetLineEndPosition(gen, endLine);
        if (startLine < lineCount)
            height -= lines->get_Item(startLine).height;
        // Fills the remaining height downwards first. With height 50 and lines of 20, the first
        // leaves 30, the second 10, and the third no longer fits.
        while (true)
        {
            if (endLine < lineCount - 1)
            {
                endLine++;
                if (height < lines->get_Item(endLine).height)
                    break;
                drawEnd = GetLineEndPosition(gen, endLine);
                height -= lines->get_Item(endLine).height;
            }
            else if (startLine > 0)
            {
                // Reached when the last line is already in: spare room is filled from above, so
                // deleting lines at the end pulls earlier text back into view.
                startLine--;
                if (height < lines->get_Item(startLine).height)
                    break;
                drawStart = GetLineStartPosition(gen, startLine);
                height -= lines->get_Item(startLine).height;
            }
            else
                break;
        }
        return;
    }
    float width = extents.x;
    // The caret is before the window's end, so the start is kept, or pulled back to the caret, and
    // the right end is measured anew.
    if (caretPos < drawEnd)
    {
        if (caretPos < drawStart)
            drawStart = caretPos;
        drawEnd = visible;
        for (int32_t i = std::max(drawStart, 0); i < visible; ++i)
        {
            // The character that makes the width negative is left out. With width 100 and
            // characters of 30 from index 0, the rest goes 70, 40, 10, -20, so drawEnd is 3.
            width -= widthAt(i);
            if (width < 0.0f)
            {
                drawEnd = i;
                break;
            }
        }
        return;
    }
    // The caret is at or past the end, so it becomes the right edge and the start is found by
    // walking left. With width 100, characters of 30 and the caret at 10, indices 9, 8 and 7 fit
    // and the window is 7 to 10.
    drawEnd = std::min(caretPos, visible);
    drawStart = 0;
    for (int32_t i = drawEnd - 1; i >= 0; --i)
    {
        width -= widthAt(i);
        if (width < 0.0f)
        {
            drawStart = i + 1;
            break;
        }
    }
}

bool InputField::IsSelectionVisible()
{
    // The upper bound is inclusive because a caret can stand just behind the last character shown.
    const int32_t caret = get_caretPosition(), select = get_caretSelectPos();
    return caret >= m_DrawStart && caret <= m_DrawEnd && select >= m_DrawStart && select <= m_DrawEnd;
}

// ---- Lines ----------------------------------------------------------------------------------------

int32_t InputField::DetermineCharacterLine(int32_t charPos, TextGenerator* generator)
{
    // A single-line field counts as one line whatever its generator reports.
    if (!get_multiLine())
        return 0;
    const int32_t lineCount = generator->get_lines()->get_Count();
    for (int32_t i = 0; i < lineCount - 1; ++i)
        if (inputdisplayfile::LineAt(generator, i + 1).startCharIdx > charPos)
            return i;
    return std::max(lineCount - 1, 0);
}

int32_t InputField::GetLineStartPosition(TextGenerator* gen, int32_t line)
{
    const int32_t lineCount = gen->get_lines()->get_Count();
    if (lineCount == 0)
        return 0;
    // Clamping lets callers pass a line just outside the range and get the nearest one.
    return inputdisplayfile::LineAt(gen, std::clamp(line, 0, lineCount - 1)).startCharIdx;
}

int32_t InputField::GetLineEndPosition(TextGenerator* gen, int32_t line)
{
    line = std::max(line, 0);
    if (line + 1 < gen->get_lines()->get_Count())
        return inputdisplayfile::LineAt(gen, line + 1).startCharIdx;
    return gen->get_characterCountVisible();
}

float InputField::SumLineHeights(int32_t endLine, TextGenerator* generator)
{
    float height = 0.0f;
    const int32_t lineCount = generator->get_lines()->get_Count();
    for (int32_t i = 0; i < endLine && i < lineCount; ++i)
        height += (float)inputdisplayfile::LineAt(generator, i).height;
    return height;
}

// Finds the first character on the line above whose x is at or right of the caret's, which keeps
// the column on screen even when characters differ in width.
int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar)
{
    TextGenerator* gen = get_cachedInputTextGenerator();
    if (originalPos >= gen->get_characterCountVisible())
        return 0;
    const UICharInfo original = inputdisplayfile::CharAt(gen, originalPos);
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    // There is no line above: the flag chooses between jumping to the start and staying put.
    if (line <= 0)
        return goToFirstChar ? 0 : originalPos;
    // One before the caret's own line, thus the last position of the line above. With lines
    // starting at 0 and 6 it is 5, which is also the result when the upper line is too short to
    // reach the caret's x.
    const int32_t endCharIdx = inputdisplayfile::LineAt(gen, line).startCharIdx - 1;
    for (int32_t i = inputdisplayfile::LineAt(gen, line - 1).startCharIdx; i < endCharIdx; ++i)
        if (inputdisplayfile::CharAt(gen, i).cursorPos.x >= original.cursorPos.x)
            return i;
    return endCharIdx;
}

// Mirror of LineUpCharacterPosition, matching by x on the line below.
int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar)
{
    TextGenerator* gen = get_cachedInputTextGenerator();
    const int32_t length = (int32_t)ViewOf(get_text()).size();
    // No character record stands for the caret here, so there is no x to match and the caret goes
    // to the end of the text.
    if (originalPos >= gen->get_characterCountVisible())
        return length;
    const UICharInfo original = inputdisplayfile::CharAt(gen, originalPos);
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    // On the last line the flag chooses between the end of the text and staying put.
    if (line + 1 >= gen->get_lines()->get_Count())
        return goToLastChar ? length : originalPos;
    const int32_t endCharIdx = GetLineEndPosition(gen, line + 1);
    // The line's end can lie past the last record, so the loop is held to the record count too.
    const int32_t characterCount = gen->get_characters()->get_Count();
    for (int32_t i = inputdisplayfile::LineAt(gen, line + 1).startCharIdx; i < endCharIdx && i < characterCount; ++i)
        if (inputdisplayfile::CharAt(gen, i).cursorPos.x >= original.cursorPos.x)
            return i;
    return endCharIdx;
}

// ---- Geometry -------------------------------------------------------------------------------------

void InputField::MarkGeometryAsDirty()
{
    // Just queues the field; the vertices are built when the canvas calls Rebuild, after the label
    // has received its new text.
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ICanvasElement*>(this));
}

void InputField::Rebuild(CanvasUpdate update)
{
    // Other rebuild stages are ignored, so the caret is built in the late stage, from the label's
    // state at that point.
    if (update == CanvasUpdate::LatePreRender)
        UpdateGeometry();
}

void InputField::UpdateGeometry()
{
    // Where the device keyboard shows its own input line, the field draws no caret or selection.
    if (!get_shouldHideMobileInput())
        return;
    // The caret object is made once, on the first pass that has a label to sit beside.
    if (m_CachedInputRenderer == nullptr && OrmelEngine::Object::op_Inequality(m_TextComponent, nullptr))
    {
        std::string name = brevix::ToUtf8(get_gameObject()->get_name()) + " Input Caret";
        auto* caret = brevix::New<GameObject>();
        caret->ctor_name(brevix::NewStringUtf8(name));
        // A run-time helper: DontSave keeps it from being written into the scene.
        caret->set_hideFlags(HideFlags::DontSave);
        // Sharing the label's parent lets the label's local placement be copied unchanged. As
        // first sibling it is drawn before the label, so the highlight lies behind the letters.
        caret->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
        caret->get_transform()->SetAsFirstSibling();
        caret->set_layer(get_gameObject()->get_layer());
        caretRectTrans = static_cast<RectTransform*>(caret->AddComponent(brevix::TypeOfClass(RectTransform::StaticClass())));
        m_CachedInputRenderer =
            static_cast<CanvasRenderer*>(caret->AddComponent(brevix::TypeOfClass(CanvasRenderer::StaticClass())));
        // No texture, so the quads show their plain vertex colours.
        m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), nullptr);
        auto* ignorer = static_cast<LayoutElement*>(caret->AddComponent(brevix::TypeOfClass(LayoutElement::StaticClass())));
        // Otherwise a layout group on the parent would give the caret a place of its own and pull
        // it off the label.
        if (ignorer != nullptr)
            ignorer->set_ignoreLayout(true);
        AssignPositioningIfNeeded();
    }
    if (m_CachedInputRenderer == nullptr)
        return;
    OnFillVBO(m_Vbo);
    // An empty result is uploaded as well; that is how the caret disappears in the hidden half of
    // a blink or after focus is lost.
    if (m_Vbo->get_Count() == 0)
        m_CachedInputRenderer->SetVertices(brevix::NewArray<UIVertex>(0), 0);
    else
        m_CachedInputRenderer->SetVertices(m_Vbo->_items, m_Vbo->get_Count());
    // OnFillVBO appends, so leftover vertices would be drawn again in the next pass.
    m_Vbo->Clear();
}

void InputField::CreateCursorVerts()
{
    // The label's colour is taken when the array is built; GenerateCursor changes positions and
    // leaves colours alone.
    m_CursorVerts = brevix::NewArray<UIVertex>(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        UIVertex vertex = Graphic::VertexTemplate(m_TextComponent->get_color());
        vertex.uv0 = Vector2{0.0f, 0.0f};
        (*m_CursorVerts)[(size_t)i] = vertex;
    }
}

// Lays the caret object exactly over the label, because the vertices are computed in the label's
// rectangle. Values are written when at least one differs, so an aligned transform is left
// untouched.
void InputField::AssignPositioningIfNeeded()
{
    if (!OrmelEngine::Object::op_Inequality(m_TextComponent, nullptr) ||
        !OrmelEngine::Object::op_Inequality(caretRectTrans, nullptr))
        return;
    RectTransform* label = m_TextComponent->get_rectTransform();
    if (caretRectTrans->get_localPosition() != label->get_localPosition() ||
        caretRectTrans->get_localRotation() != label->get_localRotation() ||
        caretRectTrans->get_localScale() != label->get_localScale() ||
        caretRectTrans->get_anchorMin() != label->get_anchorMin() ||
        caretRectTrans->get_anchorMax() != label->get_anchorMax() ||
        caretRectTrans->get_anchoredPosition() != label->get_anchoredPosition() ||
        caretRectTrans->get_sizeDelta() != label->get_sizeDelta() || caretRectTrans->get_pivot() != label->get_pivot())
    {
        caretRectTrans->set_localPosition(label->get_localPosition());
        caretRectTrans->set_localRotation(label->get_localRotation());
        caretRectTrans->set_localScale(label->get_localScale());
        // Anchors go in before the anchored position and size, since both are measured from the
        // anchors.
        caretRectTrans->set_anchorMin(label->get_anchorMin());
        caretRectTrans->set_anchorMax(label->get_anchorMax());
        caretRectTrans->set_anchoredPosition(label->get_anchoredPosition());
        caretRectTrans->set_sizeDelta(label->get_sizeDelta());
        caretRectTrans->set_pivot(label->get_pivot());
    }
}

void InputField::OnFillVBO(VertexList* vbo)
{
    // Adding nothing makes UpdateGeometry clear whatever was drawn before.
    if (!get_isFocused())
        return;
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 size = rect.get_size();
    // The reference is the point of the rectangle that the text is aligned to, such as its centre
    // for centred text.
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    const Vector2 reference{Mathf::Lerp(rect.get_xMin(), rect.get_xMax(), pivot.x),
                            Mathf::Lerp(rect.get_yMin(), rect.get_yMax(), pivot.y)};
    const Vector2 adjusted = m_TextComponent->PixelAdjustPoint(reference);
    Vector2 offset{adjusted.x - reference.x + size.x * pivot.x, adjusted.y - reference.y + size.y * pivot.y};
    // Leaves the signed distance to the nearest whole number, between -0.5 and 0.5: 10.3 becomes
    // 0.3 and 10.7 becomes -0.3. The quads are shifted by that fraction, not by the whole offset.
    offset.x -= std::floor(0.5f + offset.x);
    offset.y -= std::floor(0.5f + offset.y);
    if (!get_hasSelection())
        GenerateCursor(vbo, offset);
    else
        GenerateHightlight(vbo, offset);
}

void InputField::GenerateCursor(VertexList* vbo, Vector2 roundingOffset)
{
    // In the hidden half of the blink no vertices are added, so an empty mesh is uploaded.
    if (!m_CaretVisible)
        return;
    if (m_CursorVerts == nullptr)
        CreateCursorVerts();
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen == nullptr)
        return;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    float height = (float)m_TextComponent->get_fontSize();
    // Best fit may have picked another size than the one set. The generator reports it in its own
    // units, hence the division.
    if (m_TextComponent->get_resizeTextForBestFit())
        height = (float)gen->get_fontSizeUsedForBestFit() / ppu;
    // Turns a full-text index into one in the label's slice: caret 12 with the window starting at
    // 7 gives 5. A caret left of the window is held at 0.
    const int32_t adjustedPos = std::max(0, get_caretPosition() - m_DrawStart);
    const int32_t characterCount = gen->get_characters()->get_Count();
    float x = 0.0f;
    // A caret index the generator has no record for stands at the start.
    if (!(adjustedPos > gen->get_characterCountVisible() && adjustedPos != 0) && adjustedPos < characterCount)
        x = inputdisplayfile::CharAt(gen, adjustedPos).cursorPos.x;
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    // Holds the caret at the rectangle's right edge when the text runs past it.
    x = std::min(x / ppu, rect.get_xMax());
    const float top = rect.get_yMax() - SumLineHeights(DetermineCharacterLine(adjustedPos, gen), gen) / ppu;
    const float bottom = top - height;
    // One unit wide, running from bottom left round to top left.
    const Vector2 corners[4] = {{x, bottom}, {x + 1.0f, bottom}, {x + 1.0f, top}, {x, top}};
    for (int32_t i = 0; i < 4; ++i)
    {
        UIVertex vertex = (*m_CursorVerts)[(size_t)i];
        vertex.position = Vector3{corners[i].x, corners[i].y, 0.0f};
        (*m_CursorVerts)[(size_t)i] = vertex;
    }
    if (roundingOffset.x != 0.0f || roundingOffset.y != 0.0f)
        for (int32_t i = 0; i < 4; ++i)
        {
            UIVertex& vertex = (*m_CursorVerts)[(size_t)i];
            vertex.position.x += roundingOffset.x;
            vertex.position.y += roundingOffset.y;
        }
    for (int32_t i = 0; i < 4; ++i)
        vbo->Add((*m_CursorVerts)[(size_t)i]);
    Input::set_compositionCursorPos(Vector2{x, (float)Screen::get_height() - top});
}

// Adds one quad for each visible line that the selection touches.
void InputField::GenerateHightlight(VertexList* vbo, Vector2 roundingOffset)
{
    int32_t startChar = std::max(0, get_caretPosition() - m_DrawStart);
    int32_t endChar = std::max(0, get_caretSelectPos() - m_DrawStart);
    // Selecting backwards puts the moving end before the anchor; the loop below needs them in
    // rising order.
    if (startChar > endChar)
        std::swap(startChar, endChar);
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const bool bestFit = m_TextComponent->get_resizeTextForBestFit();
    float height = (float)m_TextComponent->get_fontSize();
    if (bestFit)
        height = (float)gen->get_fontSizeUsedForBestFit() / ppu;
    // Where the full text has been laid out, its first line's height replaces the font size, so
    // neighbouring line quads meet. It is in generator units and is divided by ppu further down.
    if (m_InputTextCache != nullptr && m_InputTextCache->get_lines()->get_Count() > 0)
        height = (float)inputdisplayfile::LineAt(m_InputTextCache, 0).height;
    if (bestFit && m_InputTextCache != nullptr)
        height = (float)m_InputTextCache->get_fontSizeUsedForBestFit();
    int32_t currentLine = DetermineCharacterLine(startChar, gen);
    int32_t nextLineStart = GetLineEndPosition(gen, currentLine);
    UIVertex vertex = Graphic::VertexTemplate(m_SelectionColor);
    vertex.uv0 = Vector2{0.0f, 0.0f};
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const int32_t visible = gen->get_characterCountVisible();
    const int32_t characterCount = gen->get_characters()->get_Count();
    // endChar can lie beyond the slice, so the loop also stops at the visible and record counts
    // and highlights just what is shown.
    for (int32_t c = startChar; c <= endChar - 1 && c < visible && c < characterCount; ++c)
    {
        // A quad is closed at the last character of a line or of the selection. With lines
        // starting at 0 and 5 and a selection from 3 to 8, quads are added at c = 4 for 3 to 4 and
        // at c = 7 for 5 to 7.
        if (c + 1 != nextLineStart && c + 1 != endChar)
            continue;
        const UICharInfo first = inputdisplayfile::CharAt(gen, startChar);
        const UICharInfo last = inputdisplayfile::CharAt(gen, c);
        const float left = first.cursorPos.x / ppu;
        const float top = rect.get_yMax() - SumLineHeights(currentLine, gen) / ppu;
        float right = (last.cursorPos.x + last.charWidth) / ppu;
        // A right edge outside the rectangle on either side is moved to the rectangle's own right
        // edge.
        if (right > rect.get_xMax() || right < rect.get_xMin())
            right = rect.get_xMax();
        const float bottom = top - height / ppu;
        const Vector2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (const Vector2& corner : corners)
        {
            vertex.position = Vector3{corner.x, corner.y, 0.0f};
            if (roundingOffset.x != 0.0f || roundingOffset.y != 0.0f)
            {
                vertex.position.x += roundingOffset.x;
                vertex.position.y += roundingOffset.y;
            }
            vbo->Add(vertex);
        }
        // The next quad begins at the first character of the following line.
        startChar = c + 1;
        currentLine++;
        nextLineStart = GetLineEndPosition(gen, currentLine);
    }
}

// ---- The caret's blink ------------------------------------------------------------------------------

void InputField::SetCaretVisible()
{
    if (!m_AllowInput)
        return;
    // Setting the flag and the start time together gives the caret a full visible period from now,
    // even if a running blink was about to hide it.
    m_CaretVisible = true;
    m_BlinkStartTime = Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive()
{
    if (!m_AllowInput)
        return;
    if (m_CaretBlinkRate > 0.0f)
    {
        // Two blink coroutines would both flip the same flag, so a new one starts when none is
        // recorded.
        if (m_BlickCoroutine == nullptr)
        {
            m_BlickCoroutine = CaretBlink();
            StartCoroutine(m_BlickCoroutine);
        }
    }
    else
        m_CaretVisible = true;
}

brevix::IEnumerator* InputField::CaretBlink()
{
    return inputdisplayfile::Blink(this).AsEnumerator();
}

// ---- The pointer ------------------------------------------------------------------------------------

Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    // Three cases: no canvas returns the point unchanged, an overlay canvas uses screen
    // coordinates as world coordinates, and other canvases need a camera ray.
    Canvas* canvas = m_TextComponent->get_canvas();
    if (!OrmelEngine::Object::op_Implicit(canvas))
        return screen;
    Transform* label = m_TextComponent->get_transform();
    if (canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay)
    {
        const Vector3 local = label->InverseTransformPoint(Vector3{screen.x, screen.y, 0.0f});
        return Vector2{local.x, local.y};
    }
    Camera* camera = canvas->get_worldCamera();
    // With no camera the point can't be projected, and the label's local origin stands in for it.
    if (!OrmelEngine::Object::op_Implicit(camera))
        return Vector2{0.0f, 0.0f};
    // The label may be tilted or at some depth, so the point is where the ray through the pointer
    // meets the plane the label lies in.
    const Ray ray = camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
    Plane plane{};
    plane.ctor(label->get_forward(), label->get_position());
    float distance = 0.0f;
    plane.Raycast(ray, distance);
    const Vector3 local = label->InverseTransformPoint(ray.GetPoint(distance));
    return Vector2{local.x, local.y};
}

// Uses the label's generator, so the result counts from the start of the visible slice. Above all
// lines it gives 0, below them the visible count.
int32_t InputField::GetCharacterIndexFromPosition(Vector2 pos)
{
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    const int32_t lineCount = gen->get_lines()->get_Count();
    if (lineCount == 0)
        return 0;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    int32_t line = 0;
    if (get_multiLine())
    {
        float top = rect.get_yMax();
        if (pos.y > top)
            line = -1;
        else
        {
            line = lineCount;
            for (int32_t i = 0; i < lineCount; ++i)
            {
                const float bottom = top - (float)inputdisplayfile::LineAt(gen, i).height / ppu;
                if (pos.y <= top && pos.y > bottom)
                {
                    line = i;
                    break;
                }
                top = bottom;
            }
        }
        if (line < 0)
            return 0;
        if (line >= lineCount)
            return gen->get_characterCountVisible();
    }
    const int32_t start = inputdisplayfile::LineAt(gen, line).startCharIdx;
    const int32_t end = GetLineEndPosition(gen, line);
    const int32_t visible = gen->get_characterCountVisible();
    const int32_t characterCount = gen->get_characters()->get_Count();
    for (int32_t i = start; i < end && i < visible && i < characterCount; ++i)
    {
        const UICharInfo info = inputdisplayfile::CharAt(gen, i);
        const float left = info.cursorPos.x / ppu;
        const float right = left + info.charWidth / ppu;
        // Squared distances pick the nearer edge of the character. With edges at 10 and 20, x = 14
        // gives this index, while x = 17 moves on and becomes the gap before the next character.
        if ((pos.x - left) * (pos.x - left) < (pos.x - right) * (pos.x - right))
            return i;
    }
    // The pointer is right of the line's last character.
    return end;
}

bool InputField::MayDrag(EventSystems::PointerEventData* eventData)
{
    // Shared test of all the pointer handlers here. The button is read after the active and
    // interactable checks, so a null event is not reached on a disabled field.
    return CallIsActive() && CallIsInteractable() &&
           brevix::NotNull(eventData)->get_button() == EventSystems::PointerEventData::InputButton::Left &&
           OrmelEngine::Object::op_Inequality(m_TextComponent, nullptr) && m_Keyboard == nullptr;
}

void InputField::OnPointerDown(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    // Selection comes first, so the event system already treats this object as the selected one
    // when the press is handled.
    if (EventSystems::EventSystem* system = EventSystems::EventSystem::get_current())
        system->SetSelectedGameObject(get_gameObject(), eventData);
    // Activation waits for LateUpdate, so this still tells whether the field was being edited
    // before the press. A press that merely gives focus does not place the caret.
    const bool hadFocus = m_AllowInput;
    Selectable::OnPointerDown(eventData);
    if (!InPlaceEditing() && (m_Keyboard == nullptr || !m_Keyboard->get_active()))
    {
        OnSelect(eventData);
        return;
    }
    if (hadFocus)
    {
        const Vector2 local = ScreenToLocal(eventData->get_position());
        // The hit index counts within the visible slice: index 3 with the window starting at 7 is
        // character 10 of the text.
        const int32_t index = GetCharacterIndexFromPosition(local) + m_DrawStart;
        // Giving both ends the same index drops any selection and sets the anchor for a drag that
        // may follow.
        set_caretSelectPos(index);
        set_caretPosition(index);
    }
    UpdateLabel();
    // Marks the event as handled so that others can tell.
    eventData->Use();
}

void InputField::OnBeginDrag(EventSystems::PointerEventData* eventData)
{
    // Allows DragOutside to run; without this flag its loop ends at the first test.
    if (MayDrag(eventData))
        m_UpdateDrag = true;
}

void InputField::OnEndDrag(EventSystems::PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = false;
}

void InputField::OnDrag(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Vector2 localPoint{};
    RectTransform* labelRect = m_TextComponent->get_rectTransform();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(labelRect, eventData->get_position(),
                                                             eventData->get_pressEventCamera(), localPoint);
    // The anchor stays where the press put it and just the moving end follows the pointer, which
    // forms the selection.
    set_caretSelectPos(GetCharacterIndexFromPosition(localPoint) + m_DrawStart);
    // The window does not move here, so redrawing the highlight is enough; scrolling is left to
    // the drag coroutine.
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds =
        !RectTransformUtility::RectangleContainsScreenPoint(labelRect, eventData->get_position(),
                                                            eventData->get_pressEventCamera());
    // Drag events keep arriving while the pointer is outside, and the null test stops each from
    // adding a coroutine that would speed up the scrolling.
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
    {
        m_DragCoroutine = MouseDragOutsideRect(eventData);
        StartCoroutine(m_DragCoroutine);
    }
    eventData->Use();
}

// Wraps the C++ coroutine as an enumerator, the form StartCoroutine takes.
brevix::IEnumerator* InputField::MouseDragOutsideRect(EventSystems::PointerEventData* eventData)
{
    return inputdisplayfile::DragOutside(this, eventData).AsEnumerator();
}
} // namespace OrmelEngine::UI
