/*
 * Sizes and places three kinds of layout node: a scroll view's content, a selection grid and
 * wrapped text. A layout pass calls CalcWidth, SetHorizontal, CalcHeight and SetVertical in that
 * order, and the later steps read what the earlier ones left in the node, such as the calc limits,
 * the scrollbar flag and the rectangle's width. The scroll group keeps two sets of limits, the
 * content's own and the smaller ones its parent sees. The grid settles its limits once, in its
 * constructor, while the wrapped text measures its height again whenever it is asked. The class
 * definitions make the fields and overrides known to the script runtime.
 */
#include "scriptapi/IMGUI/GUILayoutSizers.h"

#include <algorithm>

#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"

namespace OrmelEngine
{
// ---- GUIScrollGroup ----------------------------------------------------------------------------

void GUIScrollGroup::ctor()
{
    // With a flag cleared, that direction keeps the limits the base computes and the content is
    // never laid out larger than the space it gets.
    allowHorizontalScroll = true;
    allowVerticalScroll = true;
    GUILayoutGroup::ctor();
}

// Measures the content's natural limits into calcMinWidth and calcMaxWidth, then shrinks what the
// parent sees. Content at least 200 wide with no options gives calcMinWidth 200 but minWidth 32.
void GUIScrollGroup::CalcWidth()
{
    // Zero means that nothing set the limit. The values are taken now because clearing and
    // measuring overwrite both fields.
    const float keptMin = minWidth, keptMax = maxWidth;
    if (allowHorizontalScroll)
        minWidth = maxWidth = 0.0f;
    GUILayoutGroup::CalcWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (!allowHorizontalScroll)
        return;
    // A scroll view asks its parent for little width unless an option said otherwise.
    if (minWidth > 32.0f)
        minWidth = 32.0f;
    // A given minimum replaces the capped one even when it is larger than 32.
    if (keptMin != 0.0f)
        minWidth = keptMin;
    if (keptMax != 0.0f)
    {
        // A given maximum also ends stretching, so the view claims no share of spare width beyond
        // it. This follows the base call so that measuring cannot bring the stretch back.
        maxWidth = keptMax;
        stretchWidth = 0;
    }
}

// Lays the content out in the width left beside a vertical bar, or at its minimum width if that is
// larger. With width 100, a bar 15 wide with a left margin of 1 and calcMinWidth 200, 84 is left,
// so the content gets 200, the horizontal bar is needed and the rectangle stays 100 wide.
void GUIScrollGroup::SetHorizontal(float x, float width)
{
    const float contentWidth =
        needsVerticalScrollbar
            ? width - brevix::NotNull(verticalScrollbar)->get_fixedWidth() - (float)verticalScrollbar->get_margin()->get_left()
            : width;
    if (allowHorizontalScroll && contentWidth < calcMinWidth)
    {
        needsHorizontalScrollbar = true;
        // The base has to distribute by the content's own limits, not by the capped ones CalcWidth
        // left for the parent.
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        GUILayoutGroup::SetHorizontal(x, calcMinWidth);
        // The base was handed the content's width. The group itself takes up only the given width;
        // clientWidth remembers the other.
        rect.m_Width = width;
        clientWidth = calcMinWidth;
        return;
    }
    // Decided anew on each placement, so the bar goes away once the content fits again.
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll)
    {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    GUILayoutGroup::SetHorizontal(x, contentWidth);
    rect.m_Width = width;
    clientWidth = contentWidth;
}

// Must follow SetHorizontal, which decides whether a horizontal bar adds to the height.
// calcMinHeight and calcMaxHeight are stored before the bar is added and so describe the content
// alone.
void GUIScrollGroup::CalcHeight()
{
    const float keptMin = minHeight, keptMax = maxHeight;
    if (allowVerticalScroll)
        minHeight = maxHeight = 0.0f;
    GUILayoutGroup::CalcHeight();
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    if (needsHorizontalScrollbar)
    {
        // Content 20 high with a bar of 15 and a top margin of 1 gives a minHeight of 36, which
        // the cap below brings to 32 when vertical scrolling is allowed.
        const float bar = brevix::NotNull(horizontalScrollbar)->get_fixedHeight() +
                          (float)horizontalScrollbar->get_margin()->get_top();
        minHeight += bar;
        maxHeight += bar;
    }
    if (!allowVerticalScroll)
        return;
    if (minHeight > 32.0f)
        minHeight = 32.0f;
    if (keptMin != 0.0f)
        minHeight = keptMin;
    if (keptMax != 0.0f)
    {
        // As with the width, a given maximum rules out stretching.
        maxHeight = keptMax;
        stretchHeight = 0;
    }
}

// Vertical counterpart of SetHorizontal: takes the horizontal bar off the height, then lays the
// content out at calcMinHeight if it does not fit. It reads needsVerticalScrollbar but leaves the
// flag as it is.
void GUIScrollGroup::SetVertical(float y, float height)
{
    float contentHeight = height;
    if (needsHorizontalScrollbar)
        contentHeight -= brevix::NotNull(horizontalScrollbar)->get_fixedHeight() +
                         (float)horizontalScrollbar->get_margin()->get_top();
    if (allowVerticalScroll && contentHeight < calcMinHeight)
    {
        // Measuring again is needed only here: with a horizontal bar the content already has its
        // minimum width, and with the vertical flag set SetHorizontal has already taken that bar's
        // width off.
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            // The vertical bar now takes width: heights that follow the width are measured anew.
            clientWidth = rect.m_Width - brevix::NotNull(verticalScrollbar)->get_fixedWidth() -
                          (float)verticalScrollbar->get_margin()->get_left();
            // Not going below the minimum also keeps the nested SetHorizontal from asking for a
            // horizontal bar. With rect width 100, 16 for the bar and calcMinWidth 90, the 84 left
            // becomes 90.
            if (clientWidth < calcMinWidth)
                clientWidth = calcMinWidth;
            // SetHorizontal narrows the rectangle to clientWidth, which CalcHeight then measures
            // by. Afterwards the group gets its full width back, bar included.
            const float keptWidth = rect.m_Width;
            SetHorizontal(rect.m_XMin, clientWidth);
            CalcHeight();
            rect.m_Width = keptWidth;
        }
        // Taken after the possible second CalcHeight, so the limits put back below are the current
        // ones the parent sees.
        const float keptMin = minHeight, keptMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutGroup::SetVertical(y, calcMinHeight);
        minHeight = keptMin;
        maxHeight = keptMax;
        rect.m_Height = height;
        clientHeight = calcMinHeight;
        return;
    }
    // The content fits: the base distributes by the content's limits, which then stay in minHeight
    // and maxHeight.
    if (allowVerticalScroll)
    {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    GUILayoutGroup::SetVertical(y, contentHeight);
    rect.m_Height = height;
    clientHeight = contentHeight;
}

BREVIX_DEFINE_CLASS(GUIScrollGroup, GUILayoutGroup, kEngineImage, kEngineNamespace, "GUIScrollGroup",
                    brevix::kTypeNotPublic)
{
    using namespace brevix;
    using Self = GUIScrollGroup;
    // The four layout steps are registered as virtuals, so a pass that holds the group as a plain
    // entry reaches these versions.
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddField("calcMinWidth", &Self::calcMinWidth, kFieldPublic);
    d.AddField("calcMaxWidth", &Self::calcMaxWidth, kFieldPublic);
    d.AddField("calcMinHeight", &Self::calcMinHeight, kFieldPublic);
    d.AddField("calcMaxHeight", &Self::calcMaxHeight, kFieldPublic);
    d.AddField("clientWidth", &Self::clientWidth, kFieldPublic);
    d.AddField("clientHeight", &Self::clientHeight, kFieldPublic);
    d.AddField("allowHorizontalScroll", &Self::allowHorizontalScroll, kFieldPublic);
    d.AddField("allowVerticalScroll", &Self::allowVerticalScroll, kFieldPublic);
    d.AddField("needsHorizontalScrollbar", &Self::needsHorizontalScrollbar, kFieldPublic);
    d.AddField("needsVerticalScrollbar", &Self::needsVerticalScrollbar, kFieldPublic);
    d.AddField("horizontalScrollbar", &Self::horizontalScrollbar, kFieldPublic);
    d.AddField("verticalScrollbar", &Self::verticalScrollbar, kFieldPublic);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::CalcWidth>("CalcWidth", kOverride);
    d.AddMethod<&Self::SetHorizontal>("SetHorizontal", kOverride, {"x", "width"});
    d.AddMethod<&Self::CalcHeight>("CalcHeight", kOverride);
    d.AddMethod<&Self::SetVertical>("SetVertical", kOverride, {"y", "height"});
}

// ---- GUIGridSizer ------------------------------------------------------------------------------

int32_t GUIGridSizer::get_rows() { return count / xCount + (count % xCount != 0 ? 1 : 0); }

// Settles the size of one button, then multiplies it up to the grid's limits. The style's fixed
// size goes first, then limits from the options, then the measured contents.
void GUIGridSizer::ctor(brevix::Array<GUIContent*>* contents, int32_t _xCount, GUIStyle* buttonStyle,
                        brevix::Array<GUILayoutOption*>* options)
{
    // -1 marks a button limit that is still undecided.
    minButtonWidth = maxButtonWidth = minButtonHeight = maxButtonHeight = -1.0f;
    GUILayoutEntry::ctor(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none());
    count = (int32_t)brevix::NotNull(contents)->Length();
    xCount = _xCount;
    // Style before options, so that an option has the last word where both set the same field.
    LayoutApplyStyleSettings(this, brevix::NotNull(buttonStyle));
    LayoutApplyOptions(this, options);
    // The sums below divide by the column and row counts. An empty grid keeps the limits the
    // options gave it.
    if (xCount == 0 || count == 0)
        return;
    RectOffset* margin = buttonStyle->get_margin();
    // Neighbouring margins collapse, so each gap is the larger of the two. Margins 4 and 6 with 3
    // columns give 6 * 2 = 12. Rows are rounded up: 7 buttons in 3 columns make 3 rows, hence 2
    // gaps.
    const int32_t hs = std::max(margin->get_left(), margin->get_right()) * (xCount - 1);
    const int32_t vs = (get_rows() - 1) * std::max(margin->get_top(), margin->get_bottom());
    if (buttonStyle->get_fixedWidth() != 0.0f)
        minButtonWidth = maxButtonWidth = buttonStyle->get_fixedWidth();
    if (buttonStyle->get_fixedHeight() != 0.0f)
        minButtonHeight = maxButtonHeight = buttonStyle->get_fixedHeight();
    // Options speak of the whole grid, so the gaps come off before the rest is shared. A minWidth
    // of 300 with gaps of 12 and 3 columns gives (300 - 12) / 3 = 96 per button.
    if (minButtonWidth == -1.0f)
    {
        if (minWidth != 0.0f)
            minButtonWidth = (minWidth - (float)hs) / (float)xCount;
        if (maxWidth != 0.0f)
            maxButtonWidth = (maxWidth - (float)hs) / (float)xCount;
    }
    if (minButtonHeight == -1.0f)
    {
        if (minHeight != 0.0f)
            minButtonHeight = (minHeight - (float)vs) / (float)get_rows();
        if (maxHeight != 0.0f)
            maxButtonHeight = (maxHeight - (float)vs) / (float)get_rows();
    }
    // Contents are measured only if a limit is still open. One size serves the whole grid, so the
    // widest and the tallest content count.
    if (minButtonWidth == -1.0f || maxButtonWidth == -1.0f || minButtonHeight == -1.0f || maxButtonHeight == -1.0f)
    {
        float widest = 0.0f, tallest = 0.0f;
        for (uint32_t i = 0; i < contents->Length(); ++i)
        {
            const Vector2 size = buttonStyle->CalcSize((*contents)[i]);
            widest = std::max(widest, size.x);
            tallest = std::max(tallest, size.y);
        }
        // A measured minimum may not pass a given maximum: widest 80 with maximum 60 gives 60. The
        // maximum, next, may not fall below the minimum: widest 80 with minimum 100 gives 100.
        if (minButtonWidth == -1.0f)
            minButtonWidth = maxButtonWidth != -1.0f ? std::min(widest, maxButtonWidth) : widest;
        if (maxButtonWidth == -1.0f)
            maxButtonWidth = minButtonWidth != -1.0f ? std::max(widest, minButtonWidth) : widest;
        if (minButtonHeight == -1.0f)
            minButtonHeight = maxButtonHeight != -1.0f ? std::min(tallest, maxButtonHeight) : tallest;
        if (maxButtonHeight == -1.0f)
        {
            // With no maximum from the options maxHeight is still 0, so the maximum becomes the
            // minimum: a button minimum of 20 also gives a maximum of 20, and rows do not grow.
            if (minButtonHeight != -1.0f)
                maxHeight = std::max(maxHeight, minButtonHeight);
            maxButtonHeight = maxHeight;
        }
    }
    // Replaces the options' values with totals built from the buttons; 12 + 96 * 3 gives back the
    // 300 of the example above.
    minWidth = (float)hs + minButtonWidth * (float)xCount;
    maxWidth = (float)hs + maxButtonWidth * (float)xCount;
    minHeight = (float)vs + minButtonHeight * (float)get_rows();
    maxHeight = (float)vs + maxButtonHeight * (float)get_rows();
}

// Recording adds a grid node, and later events take the next node by position, so the call must
// come at the same point of the walk in each event.
Rect GUIGridSizer::GetRect(brevix::Array<GUIContent*>* contents, int32_t xCount, GUIStyle* style,
                           brevix::Array<GUILayoutOption*>* options)
{
    const EventType type = brevix::NotNull(Event::get_current())->get_type();
    if (type == EventType::Used)
    {
        // The dummy is set by the entry class's static constructor, which may not have run yet.
        brevix::RunClassInit(GUILayoutEntry::StaticClass());
        return GUILayoutEntry::kDummyRect;
    }
    if (type == EventType::Layout)
    {
        auto* grid = brevix::New<GUIGridSizer>();
        grid->ctor(contents, xCount, style, options);
        brevix::NotNull(GUILayoutUtility::Current()->topLevel)->Add(grid);
        return Rect{0.0f, 0.0f, 0.0f, 0.0f};
    }
    return brevix::NotNull(brevix::NotNull(GUILayoutUtility::Current()->topLevel)->GetNext())->rect;
}

// The sizer has no measuring overrides: the entry's empty CalcWidth and CalcHeight leave the
// constructor's limits untouched.
BREVIX_DEFINE_CLASS(GUIGridSizer, GUILayoutEntry, kEngineImage, kEngineNamespace, "GUIGridSizer",
                    brevix::kTypeNotPublic | brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = GUIGridSizer;
    d.AddField("count", &Self::count, kFieldPrivate);
    d.AddField("xCount", &Self::xCount, kFieldPrivate);
    d.AddField("minButtonWidth", &Self::minButtonWidth, kFieldPrivate);
    d.AddField("maxButtonWidth", &Self::maxButtonWidth, kFieldPrivate);
    d.AddField("minButtonHeight", &Self::minButtonHeight, kFieldPrivate);
    d.AddField("maxButtonHeight", &Self::maxButtonHeight, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPrivate, {"contents", "_xCount", "buttonStyle", "options"});
    d.AddMethod<&Self::get_rows>("get_rows", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::GetRect>("GetRect", kMethodPublic, {"contents", "xCount", "style", "options"});
}

// ---- GUIWordWrapSizer --------------------------------------------------------------------------

void GUIWordWrapSizer::ctor(GUIStyle* _style, GUIContent* _content, brevix::Array<GUILayoutOption*>* options)
{
    // Zero limits stand for undecided, so that whatever the options set can be told apart
    // afterwards.
    GUILayoutEntry::ctor(0.0f, 0.0f, 0.0f, 0.0f, _style);
    // The node measures later, during the layout pass, and so holds a GUIContent object of its own
    // built from the caller's.
    content = brevix::New<GUIContent>();
    content->ctor(_content);
    LayoutApplyOptions(this, options);
    // CalcHeight overwrites minHeight and maxHeight, so the options' heights are kept apart.
    forcedMinHeight = minHeight;
    forcedMaxHeight = maxHeight;
}

// Fills in only the limits the options left at zero. Once both are non-zero, further calls return
// without measuring.
void GUIWordWrapSizer::CalcWidth()
{
    if (minWidth != 0.0f && maxWidth != 0.0f)
        return;
    float narrowest = 0.0f, widest = 0.0f;
    m_Style->CalcMinMaxWidth(content, narrowest, widest);
    if (minWidth == 0.0f)
        minWidth = narrowest;
    if (maxWidth == 0.0f)
        maxWidth = widest;
}

// Needs the width SetHorizontal stored in the rectangle. It can run again after a width change, as
// when a scroll group makes room for its vertical bar, because it starts from the forced heights
// and not from its last result.
void GUIWordWrapSizer::CalcHeight()
{
    if (forcedMinHeight != 0.0f && forcedMaxHeight != 0.0f)
        return;
    const float height = m_Style->CalcHeight(content, rect.m_Width);
    minHeight = forcedMinHeight != 0.0f ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0.0f ? forcedMaxHeight : height;
}

BREVIX_DEFINE_CLASS(GUIWordWrapSizer, GUILayoutEntry, kEngineImage, kEngineNamespace, "GUIWordWrapSizer",
                    brevix::kTypeNotPublic | brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = GUIWordWrapSizer;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddField("content", &Self::content, kFieldPrivate);
    d.AddField("forcedMinHeight", &Self::forcedMinHeight, kFieldPrivate);
    d.AddField("forcedMaxHeight", &Self::forcedMaxHeight, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"_style", "_content", "options"});
    d.AddMethod<&Self::CalcWidth>("CalcWidth", kOverride);
    d.AddMethod<&Self::CalcHeight>("CalcHeight", kOverride);
}
} // namespace OrmelEngine
