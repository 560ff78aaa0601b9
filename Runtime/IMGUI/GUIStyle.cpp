/*
 * Picks a look for a control from its flags, draws that look's background and then its image and
 * text, and measures content without drawing it. Drawing runs from flag resolution through look
 * selection to background and content, and the measuring methods use the same layout cache.
 * Backgrounds, images and text are drawn through one installed graphics object, and fonts are
 * resolved anew from instance identifiers at each use. Both are file-level state, so a change of
 * either affects every style. Without a graphics object no texture is found, so looks fall back to
 * normal and images take no part in placement.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/TextLayout.h"

namespace
{
// Held but not owned: nothing here deletes it. It is null until SetGUIStyleGraphics installs one.
GUIStyleGraphics* s_GUIStyleGraphics = nullptr;
// Kept by instance identifier, so a destroyed font is never drawn with.
InstanceID s_GUIDefaultFontID = 0;

// Anchor factors by alignment; any other alignment places the content at the corner.
const float kAnchorFactorX[9] = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
// The index runs along rows of three: alignment 5 is the last column of the middle row, so X is
// 1.0 and Y is 0.5.
const float kAnchorFactorY[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};

// Stored styles are outside data: a size or offset that is not a number would make every
// rectangle drawn or measured from it NaN, so it counts as not set.
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

bool ValidAlignment(int32_t alignment)
{
    // Guards the nine-entry factor tables against an out-of-range index, since the alignment can
    // come from stored data.
    return alignment >= 0 && alignment <= 8;
}

ColorRGBAf MultiplyColors(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The image of a look or content: the texture when that object exists and has a size.
Object* FindGUITexture(InstanceID id, Vector2f& size)
{
    // Cleared before the early returns, so a caller that ignores the result, as CalcHeight does,
    // reads 0 by 0 for an unset or destroyed object.
    size = Vector2f(0.0f, 0.0f);
    if (id == 0 || s_GUIStyleGraphics == nullptr)
        return nullptr;
    Object* object = PPtrToObject(id);
    if (object == nullptr || !s_GUIStyleGraphics->GetTextureSize(*object, size))
        return nullptr;
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    // GetLayout and PlaceGUIContent divide by these sizes.
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        return nullptr;
    // A non-null result implies that graphics are installed. DrawBackground and the image part of
    // DrawContent rely on this and call the graphics object without a check of their own.
    return object;
}

Object* GetBackground(const GUIStyleState& look)
{
    Vector2f size;
    return FindGUITexture(look.m_Background.reference.GetInstanceID(), size);
}

bool HasBackground(const GUIStyleState& look)
{
    return GetBackground(look) != nullptr;
}

// Gives null for an unset identifier, for an object that no longer exists and when no font
// provider is present, so callers can treat all three as "try the next font".
Font* FindFontObject(InstanceID id)
{
    TextLayoutFonts* fonts = GetTextLayoutFonts();
    if (id == 0 || fonts == nullptr)
        return nullptr;
    Object* object = PPtrToObject(id);
    return object != nullptr ? fonts->FindFont(object) : nullptr;
}

bool InsideRect(const Rectf& rect, const Vector2f& point)
{
    // The left and top edges count as inside, the right and bottom ones do not. With x 10 and
    // width 20, a point at 10 is in and one at 30 is out, so two adjoining rectangles never both
    // claim the pointer.
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// The result of PlaceGUIContent. An image or text rectangle left at zero width means that part is
// not drawn; width and height are those of the whole block, which DrawContent compares with the
// content rectangle to decide on clipping.
struct ContentPlacement
{
    Rectf image = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf text = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    float width = 0.0f;
    float height = 0.0f;
};

// Places image and text of the given sizes in r by the image position and alignment; a width of
// 0 leaves that part out.
ContentPlacement PlaceGUIContent(const Rectf& r, float iw, float ih, float tw, float th, const Vector2f& offset,
                                 int32_t imagePosition, int32_t alignment)
{
    // Sizes are settled first, then positions. Take a 100 by 20 rectangle at the origin, image
    // left, image 40 by 40, text 30 by 10, alignment 4. The scale is min(70/40, 20/40) = 0.5, so
    // the image becomes 20 by 20 and the block 50 by 20. The block starts at x = floor(0.5 * 50 +
    // 0.5) = 25, y = 0, and the text lands at x = 25 + 20 + 1 = 46, y = 5.
    ContentPlacement placed;
    const float fx = ValidAlignment(alignment) ? kAnchorFactorX[alignment] : 0.0f;
    const float fy = ValidAlignment(alignment) ? kAnchorFactorY[alignment] : 0.0f;
    float siw = iw;
    float sih = ih;
    auto scaleImage = [&](float scale, bool clampBelow) {
        if (iw <= 0.0f)
            return;
        // An image is shrunk to fit but never enlarged.
        scale = std::min(scale, 1.0f);
        // Text wider than the rectangle makes the room left for the image negative. Clamping to 0
        // drops the image instead of letting a negative width reduce the block size.
        if (clampBelow)
            scale = std::max(scale, 0.0f);
        siw = std::floor(iw * scale + 0.5f);
        sih = std::floor(ih * scale + 0.5f);
    };
    switch (imagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
            scaleImage(std::min((r.width - tw) / iw, r.height / ih), true);
        placed.width = siw + tw;
        placed.height = std::max(sih, th);
        break;
    case kImageAbove:
        if (iw > 0.0f)
            scaleImage(std::min(r.width / iw, (r.height - th) / ih), true);
        placed.width = std::max(siw, tw);
        placed.height = sih + th;
        break;
    case kImageOnly:
        // No lower clamp here: padding larger than the control gives a negative size, which the
        // siw > 0 test below then leaves out.
        if (iw > 0.0f)
            scaleImage(std::min(std::min(r.width / iw, r.height / ih), 1.0f), false);
        placed.width = siw;
        placed.height = sih;
        break;
    case kTextOnly:
        placed.width = tw;
        placed.height = th;
        break;
    default:
        // An image position outside the four known values, possible in stored data, yields an
        // empty placement, so neither image nor text is drawn.
        return placed;
    }
    // The anchor factor shares out the spare room: 0 puts all of it after the block, 0.5 half on
    // each side, 1 all before it. When the block is larger than the rectangle the spare room is
    // negative and the block sticks out by the same rule. Adding 0.5 before floor rounds to a
    // whole pixel.
    const float x = std::floor(r.x + fx * (r.width - placed.width) + offset.x + 0.5f);
    const float y = std::floor(r.y + fy * (r.height - placed.height) + offset.y + 0.5f);
    const float cw = placed.width;
    const float ch = placed.height;
    switch (imagePosition)
    {
    case kImageLeft:
        if (siw > 0.0f)
            placed.image = Rectf(x, y + (ch - sih) * 0.5f, siw, sih);
        if (tw > 0.0f)
            placed.text = Rectf(siw > 0.0f ? x + siw + 1.0f : x, y + (ch - th) * 0.5f, tw, th);
        break;
    case kImageAbove:
        // The image and the text are each centred within the block's width, whatever the
        // alignment; the alignment has already placed the block itself.
        if (siw > 0.0f)
            placed.image = Rectf(std::floor(x + (cw - siw) * 0.5f + 0.5f), y, siw, sih);
        if (tw > 0.0f)
            placed.text = Rectf(std::floor(x + (cw - tw) * 0.5f + 0.5f), y + sih, tw, th);
        break;
    case kImageOnly:
        if (siw > 0.0f)
            placed.image = Rectf(std::floor(x + (cw - siw) * 0.5f + 0.5f), y, siw, sih);
        break;
    default:
        if (tw > 0.0f)
            placed.text = Rectf(x, y, tw, th);
        break;
    }
    return placed;
}

Rectf IntersectGUIRects(const Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give a width or height of 0, never a negative one.
    // DrawContent tests for this to skip drawing.
    return Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
} // namespace

GUIStyleGraphics* SetGUIStyleGraphics(GUIStyleGraphics* graphics)
{
    // The previous object is handed back so that a caller can install another for a while and then
    // restore it.
    GUIStyleGraphics* previous = s_GUIStyleGraphics;
    s_GUIStyleGraphics = graphics;
    return previous;
}

GUIStyleGraphics* GetGUIStyleGraphics()
{
    return s_GUIStyleGraphics;
}

void SetGUIDefaultFont(Font* font)
{
    TextLayoutFonts* fonts = GetTextLayoutFonts();
    // Null is replaced by the provider's default font at this moment; a later change of that
    // default is not followed.
    if (font == nullptr && fonts != nullptr)
        font = fonts->GetDefaultFont();
    // Cleared first, so that the default ends up unset when no provider or no font is available,
    // rather than keeping the earlier font.
    s_GUIDefaultFontID = 0;
    if (font != nullptr && fonts != nullptr)
    {
        TextLayoutFontMetrics metrics;
        fonts->GetMetrics(*font, metrics);
        s_GUIDefaultFontID = metrics.instanceID;
    }
}

Font* GetGUIDefaultFont()
{
    return FindFontObject(s_GUIDefaultFontID);
}

void RectOffset::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void RectOffset::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

// Reading gives the style a newly allocated name, so it stops sharing its name with the copies
// made before.
void GUIStyle::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void GUIStyle::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

Rectf GUIStyle::GetContentRect(const Rectf& r) const
{
    // Padding larger than the rectangle gives a negative size: width 10 with 6 on each side
    // becomes -2. Nothing is clamped here, so users of the result must cope with it.
    return Rectf(r.x + (float)m_Padding.m_Left, r.y + (float)m_Padding.m_Top,
                 r.width - (float)m_Padding.m_Left - (float)m_Padding.m_Right,
                 r.height - (float)m_Padding.m_Top - (float)m_Padding.m_Bottom);
}

Font* GUIStyle::GetCurrentFont() const
{
    // Every step looks the font up again, so a style whose font has been destroyed moves on to the
    // next choice without being changed itself.
    if (Font* own = FindFontObject(m_Font.reference.GetInstanceID()))
        return own;
    if (Font* guiDefault = GetGUIDefaultFont())
        return guiDefault;
    TextLayoutFonts* fonts = GetTextLayoutFonts();
    if (Font* builtin = fonts != nullptr ? fonts->GetDefaultFont() : nullptr)
        return builtin;
    LogString("Couldn't load default font or font material!");
    return nullptr;
}

float GUIStyle::GetLineHeight() const
{
    Font* font = GetCurrentFont();
    TextLayoutFonts* fonts = GetTextLayoutFonts();
    return font != nullptr && fonts != nullptr ? fonts->GetLineSpacing(*font, m_FontSize) : 0.0f;
}

TextLayout* GUIStyle::GetLayout(const Rectf& r, const GUIContent& content, ColorRGBA32 color, Font* font) const
{
    // A wrap width of 0 is what a style without word wrap passes; for such a style the rectangle r
    // has no influence on the layout.
    float wrapWidth = 0.0f;
    if (m_WordWrap)
    {
        // A wrapping style that shows only an image has no text to lay out. Callers must be ready
        // for null.
        if (m_ImagePosition == kImageOnly)
            return nullptr;
        wrapWidth = r.width;
        Vector2f imageSize;
        if (m_ImagePosition == kImageLeft && FindGUITexture(content.image, imageSize) != nullptr)
        {
            // Room for the image is taken off before wrapping. The text's own width is not known
            // yet, so the scale comes from the rectangle alone: an 80 by 80 image in 200 by 40
            // scales by 0.5 to 40, and the text wraps at 160.
            const float scale =
                std::min(std::max(std::min(r.width / imageSize.x, r.height / imageSize.y), 0.0f), 1.0f);
            wrapWidth -= std::floor(imageSize.x * scale + 0.5f);
        }
    }
    // An alignment outside the nine anchors (stored data) lays out at the upper left, where the
    // placement puts it; the cache would take anchor 9 as "any anchor".
    const int32_t anchor = ValidAlignment(m_Alignment) ? m_Alignment : kTextAnchorUpperLeft;
    const UTF16String text = UTF16String::Borrow(content.text, content.textLength);
    return TextLayoutCache::Get(text, font, anchor, kTextAlignmentFromAnchor, m_RichText, true, color, m_FontSize,
                                wrapWidth, 16.0f, 1.0f, m_FontStyle);
}

const GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool hover, bool active, bool on, bool focus) const
{
    // The looks are stored as two sets of four, off then on, in the same order: a hovered control
    // that is on uses index 4 + 1 = 5.
    const int set = on ? 4 : 0;
    const GUIStyleState& hovered = m_States[set + 1];
    const GUIStyleState& pressed = m_States[set + 2];
    const GUIStyleState& focused = m_States[set + 3];
    const GUIStyleState* look = nullptr;
    // Later tests override earlier ones, so pressed wins over focused and focused over hovered. A
    // look without a background never wins, whatever its text colour.
    if (hover && HasBackground(hovered))
        look = &hovered;
    if (focus)
    {
        // A focused control whose style has no focused background takes the hovered look, even
        // when the pointer is elsewhere.
        if (HasBackground(focused))
            look = &focused;
        else if (HasBackground(hovered))
            look = &hovered;
    }
    if (active && hover && HasBackground(pressed))
        look = &pressed;
    // A disabled control drops hover, focus and press, but still shows as on through the fallback
    // below.
    if (state.enabled == 0)
        look = nullptr;
    if (look != nullptr && HasBackground(*look))
        return *look;
    if (on && HasBackground(m_States[4]))
        return m_States[4];
    // The last resort is returned even without a background; its text colour is still used, and
    // DrawBackground then draws nothing.
    return m_States[0];
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID, bool on) const
{
    // The event is dereferenced without a test, so this overload needs a current event. The
    // overload taking flags does not read it.
    const InputEvent& event = *state.GetCurrentEvent();
    const int32_t hot = state.eternal->hotControl;
    const bool inside = InsideRect(rect, event.mousePosition);
    bool hover = false;
    if (inside && state.clip.mouseInVisibleRect != 0)
    {
        // While another control is hot, as during a drag, this one does not light up under the
        // pointer. mouseUsed is set regardless of which control is hot.
        hover = hot == controlID || hot == 0;
        state.mouseUsed = 1;
    }
    const bool active = state.enabled != 0 && inside && hot == controlID;
    const bool focus = controlID == state.keyboardControl && state.enabled != 0 && state.showKeyboardControl != 0;
    Draw(state, rect, content, hover, active, on, focus);
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool hover, bool active, bool on,
                    bool focus) const
{
    const float fixedWidth = FiniteOrZero(m_FixedWidth);
    const float fixedHeight = FiniteOrZero(m_FixedHeight);
    const float w = fixedWidth != 0.0f ? fixedWidth : rect.width;
    const float h = fixedHeight != 0.0f ? fixedHeight : rect.height;
    // Both edges are rounded and the size is taken from them, instead of rounding the size. At x
    // 10.4 and width 20.3 the edges are 10 and 31, and a neighbour starting at 30.7 also begins at
    // 31, so no gap or overlap appears.
    const float x0 = std::floor(rect.x + 0.5f);
    const float y0 = std::floor(rect.y + 0.5f);
    const float x1 = std::floor(rect.x + w + 0.5f);
    const float y1 = std::floor(rect.y + h + 0.5f);
    const Rectf drawRect(x0, y0, x1 - x0, y1 - y0);
    // Only vertical culling: long lists scroll up and down.
    const Rectf& visible = state.clip.GetVisibleRect();
    if (y1 < visible.y || y0 > visible.y + visible.height)
        return;
    // The pressed look also requires hover, so clearing allowHover holds back both the hovered and
    // the pressed look.
    const GUIStyleState& look = GetStyleState(state, hover && state.eternal->allowHover, active, on, focus);
    DrawBackground(state, drawRect, look);
    DrawContent(state, drawRect, content, look);
}

void GUIStyle::DrawBackground(const GUIState& state, const Rectf& d, const GUIStyleState& look) const
{
    // Set before the background test, so the clip is the visible area even when there is nothing
    // to draw. The early return in DrawContent relies on it.
    SetGUIClipRect(state.clip.GetVisibleRect());
    Object* background = GetBackground(look);
    if (background == nullptr)
        return;
    ColorRGBAf color = MultiplyColors(state.color, state.backgroundColor);
    if (state.enabled == 0)
        color.a *= 0.5f;
    // Overflow grows the drawn area only: 2 on the left and 3 on the right turn a width of 100
    // into 105, starting 2 further left. The content is still placed in the rectangle that was not
    // grown.
    const Rectf grown(d.x - (float)m_Overflow.m_Left, d.y - (float)m_Overflow.m_Top,
                      d.width + (float)m_Overflow.m_Left + (float)m_Overflow.m_Right,
                      d.height + (float)m_Overflow.m_Top + (float)m_Overflow.m_Bottom);
    s_GUIStyleGraphics->DrawTexture(grown, *background, m_Border, ColorToColor32(color));
}

void GUIStyle::DrawContent(const GUIState& state, const Rectf& d, const GUIContent& content,
                           const GUIStyleState& look) const
{
    // The text colour is derived before the disabled fade, so each of the two alphas is halved
    // exactly once.
    ColorRGBAf contentColor = MultiplyColors(state.color, state.contentColor);
    ColorRGBAf textColor = MultiplyColors(look.m_TextColor, contentColor);
    if (state.enabled == 0)
    {
        contentColor.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    const Rectf r = GetContentRect(d);
    TextLayout* layout = nullptr;
    Font* font = nullptr;
    float tw = 0.0f;
    float th = 0.0f;
    if (m_ImagePosition != kImageOnly && content.textLength > 0)
    {
        font = GetCurrentFont();
        layout = GetLayout(r, content, ColorToColor32(textColor), font);
        if (layout != nullptr)
        {
            tw = layout->GetWidth();
            th = layout->GetHeight();
        }
    }
    Vector2f imageSize;
    Object* image = m_ImagePosition != kTextOnly ? FindGUITexture(content.image, imageSize) : nullptr;
    const Vector2f offset(FiniteOrZero(m_ContentOffset.x), FiniteOrZero(m_ContentOffset.y));
    const ContentPlacement placed =
        PlaceGUIContent(r, imageSize.x, imageSize.y, tw, th, offset, m_ImagePosition, m_Alignment);

    const Rectf& visible = state.clip.GetVisibleRect();
    bool narrowed = false;
    // Narrowing happens only when the content does not fit; otherwise the visible area is clip
    // enough. The clip moves with the content offset, so shifted content is cut at the shifted
    // rectangle's edges.
    if (m_TextClipping != 0 && (placed.width > r.width || placed.height > r.height))
    {
        const Rectf clip = IntersectGUIRects(Rectf(r.x + offset.x, r.y + offset.y, r.width, r.height), visible);
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        SetGUIClipRect(clip);
        narrowed = true;
    }
    else
        SetGUIClipRect(visible);
    // Text is drawn before the image, so the image lies on top where they overlap.
    if (placed.text.width != 0.0f && layout != nullptr && font != nullptr && s_GUIStyleGraphics != nullptr)
        s_GUIStyleGraphics->DrawText(*layout, *font, layout->GetAlignedPosition(placed.text));
    if (placed.image.width != 0.0f && image != nullptr)
        s_GUIStyleGraphics->DrawTexture(placed.image, *image, RectOffset(), ColorToColor32(contentColor));
    // Puts the wider clip back, so the narrowed one does not carry over to whatever is drawn next.
    if (narrowed)
        SetGUIClipRect(visible);
}

ColorRGBA32 GUIStyle::GetMeasuringColor(const GUIState& state, const GUIContent&) const
{
    // Equals the text colour DrawContent computes for the normal look, including the fade, so
    // measuring and drawing ask the layout cache for the same colour.
    ColorRGBAf color = MultiplyColors(MultiplyColors(state.color, state.contentColor), m_States[0].m_TextColor);
    if (state.enabled == 0)
        color.a *= 0.5f;
    return ColorToColor32(color);
}

Vector2f GUIStyle::CalcSize(const GUIState& state, const GUIContent& content) const
{
    const float fixedWidth = FiniteOrZero(m_FixedWidth);
    const float fixedHeight = FiniteOrZero(m_FixedHeight);
    // With both sizes fixed the content cannot matter, so the layout is skipped.
    if (fixedWidth != 0.0f && fixedHeight != 0.0f)
        return Vector2f(fixedWidth, fixedHeight);
    float tw = 0.0f;
    float th = 0.0f;
    if (content.textLength > 0 && m_ImagePosition != kImageOnly)
    {
        TextLayout* layout = GetLayout(GetContentRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f)), content,
                                       GetMeasuringColor(state, content), GetCurrentFont());
        if (layout != nullptr)
        {
            tw = layout->GetWidth();
            th = layout->GetHeight();
        }
    }
    Vector2f imageSize;
    const bool hasImage = FindGUITexture(content.image, imageSize) != nullptr;
    if (m_ImagePosition == kTextOnly)
        imageSize = Vector2f(0.0f, 0.0f);
    Vector2f size(0.0f, 0.0f);
    switch (m_ImagePosition)
    {
    // The image counts at its full size here, while drawing may shrink it to the rectangle it is
    // given.
    case kImageLeft: size = Vector2f(tw + imageSize.x, std::max(th, imageSize.y)); break;
    case kImageAbove: size = Vector2f(std::max(tw, imageSize.x), th + imageSize.y); break;
    case kImageOnly: size = imageSize; break;
    case kTextOnly: size = Vector2f(tw, th); break;
    default: break;
    }
    // Keeps an empty control one line high: a line height of 15 with padding 3 and 3 gives 21.
    if (m_ImagePosition != kImageOnly && content.textLength == 0 && !hasImage)
        size.y = GetLineHeight();
    size.x += (float)m_Padding.m_Left + (float)m_Padding.m_Right;
    size.y += (float)m_Padding.m_Top + (float)m_Padding.m_Bottom;
    // A fixed size replaces the whole measure, padding included.
    if (fixedWidth != 0.0f)
        size.x = fixedWidth;
    if (fixedHeight != 0.0f)
        size.y = fixedHeight;
    return size;
}

float GUIStyle::CalcHeight(const GUIState& state, const GUIContent& content, float width) const
{
    const float fixedHeight = FiniteOrZero(m_FixedHeight);
    if (fixedHeight != 0.0f)
        return fixedHeight;
    float th = 0.0f;
    if (content.textLength > 0 && m_ImagePosition != kImageOnly)
    {
        // The width is that of the whole control, so the padding comes off before wrapping: 100
        // with 5 on each side wraps at 90. The height matters only for scaling an image at the
        // left.
        TextLayout* layout = GetLayout(GetContentRect(Rectf(0.0f, 0.0f, width, 1000.0f)), content,
                                       GetMeasuringColor(state, content), GetCurrentFont());
        if (layout != nullptr)
            th = layout->GetHeight();
    }
    Vector2f imageSize;
    FindGUITexture(content.image, imageSize);
    float height = 0.0f;
    switch (m_ImagePosition)
    {
    case kImageLeft: height = std::max(imageSize.y, th); break;
    case kImageAbove: height = imageSize.y + th; break;
    case kImageOnly: height = imageSize.y; break;
    case kTextOnly: height = th; break;
    default: break;
    }
    return height + (float)m_Padding.m_Top + (float)m_Padding.m_Bottom;
}

void GUIStyle::CalcMinMaxWidth(const GUIState&, const GUIContent& content, float& minWidth, float& maxWidth) const
{
    const float fixedWidth = FiniteOrZero(m_FixedWidth);
    if (fixedWidth != 0.0f)
    {
        minWidth = maxWidth = fixedWidth;
        return;
    }
    maxWidth = 0.0f;
    if (content.textLength > 0)
    {
        // Size and style only apply to a font of the style's own.
        const bool ownFont = FindFontObject(m_Font.reference.GetInstanceID()) != nullptr;
        const int32_t anchor = ValidAlignment(m_Alignment) ? m_Alignment : kTextAnchorUpperLeft;
        const UTF16String text = UTF16String::Borrow(content.text, content.textLength);
        // The text is measured unwrapped, with wrap width 0, and in plain white, so the result
        // does not depend on the GUI state.
        TextLayout* layout = TextLayoutCache::Get(text, GetCurrentFont(), anchor, kTextAlignmentFromAnchor, m_RichText,
                                                  true, ColorRGBA32(255, 255, 255, 255), ownFont ? m_FontSize : 0,
                                                  0.0f, 16.0f, 1.0f, ownFont ? m_FontStyle : 0);
        if (layout != nullptr)
            maxWidth = layout->GetWidth();
    }
    // A wrapping style may be squeezed to 32 but not below its text if that is shorter. Text 200
    // wide gives 32 and 200; an image of 16 at the left makes that 48 and 216, and padding of 4 on
    // each side 56 and 224.
    minWidth = m_WordWrap ? std::min(maxWidth, 32.0f) : maxWidth;
    Vector2f imageSize;
    if (FindGUITexture(content.image, imageSize) != nullptr)
    {
        switch (m_ImagePosition)
        {
        case kImageOnly: minWidth = maxWidth = imageSize.x; break;
        case kImageAbove:
            minWidth = std::max(minWidth, imageSize.x);
            maxWidth = std::max(maxWidth, imageSize.x);
            break;
        case kImageLeft:
            minWidth += imageSize.x;
            maxWidth += imageSize.x;
            break;
        default: break;
        }
    }
    const float padding = (float)m_Padding.m_Left + (float)m_Padding.m_Right;
    minWidth += padding;
    maxWidth += padding;
}

Vector2f GUIStyle::GetCursorPixelPosition(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                          int32_t index) const
{
    const Rectf r = GetContentRect(rect);
    // Asked for even when the text is empty, unlike in drawing and the size methods.
    TextLayout* layout = GetLayout(r, content, GetMeasuringColor(state, content), GetCurrentFont());
    if (layout == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f cursor = layout->GetCursorPosition(r, index);
    // The offset is added afterwards because the layout is given the rectangle without it, whereas
    // DrawContent includes it when placing the text.
    return Vector2f(cursor.x + FiniteOrZero(m_ContentOffset.x), cursor.y + FiniteOrZero(m_ContentOffset.y));
}
