#pragma once
// The size arithmetic of the automatic layout: OrmelEngine.GUILayoutOption, the layout entry that
// stands for one control (OrmelEngine.GUILayoutEntry) and the group that stacks entries in a
// column or places them in a row (OrmelEngine.GUILayoutGroup). CalcWidth and CalcHeight compute
// limits bottom-up, SetHorizontal and SetVertical hand out positions top-down; widths are settled
// before heights. Margins of neighbours collapse to the larger one; space entries (whose style is
// the layout's space style) add no margin or spacing. Only the distributing direction rounds.
//
// The eight operations the kinds override are script virtuals: the Layout* helpers below call
// the override the object's class has.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/Math/Rect.h"

namespace OrmelEngine
{
struct GUILayoutOption : brevix::Object
{
    enum class Type : int32_t
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        alignStart = 8,
        alignMiddle = 9,
        alignEnd = 10,
        alignJustify = 11,
        equalSize = 12,
        spacing = 13
    };
    Type type;
    // A boxed float for the size kinds, a boxed int32 for the stretch kinds and spacing.
    brevix::Object* value;

    void ctor(Type type, brevix::Object* value);
    // The value as a float or int32; another boxed type raises InvalidCastException.
    float FloatValue();
    int32_t IntValue();
    BREVIX_CLASS(GUILayoutOption)
};

struct GUILayoutEntry : brevix::Object
{
    float minWidth;
    float maxWidth;
    float minHeight;
    float maxHeight;
    Rect rect;
    int32_t stretchWidth;
    int32_t stretchHeight;
    GUIStyle* m_Style;

    static Rect kDummyRect;
    static int32_t indent;
    static void cctor();

    // A null style becomes GUIStyle.none.
    void ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style);
    // The style as given (null raises NullReferenceException), then the options.
    void ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style,
              brevix::Array<GUILayoutOption*>* options);
    GUIStyle* get_style() { return m_Style; }
    void set_style(GUIStyle* value);

    // What this class does; the Layout* helpers dispatch to the object's override.
    RectOffset* get_margin();
    void CalcWidth() {}
    void CalcHeight() {}
    void SetHorizontal(float x, float width);
    void SetVertical(float y, float height);
    void ApplyStyleSettings(GUIStyle* style);
    void ApplyOptions(brevix::Array<GUILayoutOption*>* options);
    brevix::String* ToString();
    BREVIX_CLASS(GUILayoutEntry)
};

struct GUILayoutGroup : GUILayoutEntry
{
    brevix::List<GUILayoutEntry*>* entries;
    bool isVertical;
    bool resetCoords;
    float spacing;
    bool sameSize;
    bool isWindow;
    int32_t windowID;
    int32_t cursor;
    int32_t stretchableCountX;
    int32_t stretchableCountY;
    bool userSpecifiedWidth;
    bool userSpecifiedHeight;
    float childMinWidth;
    float childMaxWidth;
    float childMinHeight;
    float childMaxHeight;
    RectOffset* m_Margin;
    // The rectangles of the entries as the group's last vertical placement, the layout pass's
    // final step for them, left them, in entry order: a later event's walk reads a request's
    // rectangle from this one compact array instead of from each entry's object. They stand for
    // the entries only while `entries` is the list they were taken from at the version it had
    // then; any change of the list (Add in a layout event) leaves them to the general way.
    brevix::Array<Rect>* m_PlacedRects;
    brevix::List<GUILayoutEntry*>* m_PlacedList;
    int32_t m_PlacedVersion;
    int32_t m_PlacedCount;

    void ctor();
    RectOffset* get_margin() { return m_Margin; }
    void ApplyOptions(brevix::Array<GUILayoutOption*>* options);
    void ApplyStyleSettings(GUIStyle* style);
    void ResetCursor() { cursor = 0; }
    // ArgumentException "Getting control N's position in a group with only M controls when
    // doing <event>\nAborting" past the last entry. Inline: every rectangle request of a walk
    // takes one entry.
    GUILayoutEntry* GetNext()
    {
        if (cursor < entries->get_Count())
            return entries->get_Item(cursor++);
        RaisePastLastEntry();
    }
    [[noreturn]] void RaisePastLastEntry();
    // The placed rectangle of the entry at the cursor, stepping past it, when the placed
    // rectangles still stand for the entries and the cursor is within them; else null, having
    // changed nothing.
    const Rect* NextPlacedRect()
    {
        const uint32_t at = (uint32_t)cursor;
        if (entries != m_PlacedList || entries->_version != m_PlacedVersion || at >= (uint32_t)m_PlacedCount)
            [[unlikely]]
            return nullptr;
        cursor = (int32_t)(at + 1);
        return &(*m_PlacedRects)[at];
    }
    // Takes the entries' rectangles as they are now into the placed rectangles.
    void KeepPlacedRects();
    void Add(GUILayoutEntry* e);
    void CalcWidth();
    void SetHorizontal(float x, float width);
    void CalcHeight();
    void SetVertical(float y, float height);
    brevix::String* ToString();
    BREVIX_CLASS(GUILayoutGroup)
};

// The overrides the entry's class uses.
RectOffset* LayoutMargin(GUILayoutEntry* entry);
void LayoutCalcWidth(GUILayoutEntry* entry);
void LayoutCalcHeight(GUILayoutEntry* entry);
void LayoutSetHorizontal(GUILayoutEntry* entry, float x, float width);
void LayoutSetVertical(GUILayoutEntry* entry, float y, float height);
void LayoutApplyStyleSettings(GUILayoutEntry* entry, GUIStyle* style);
void LayoutApplyOptions(GUILayoutEntry* entry, brevix::Array<GUILayoutOption*>* options);
brevix::String* LayoutToString(GUILayoutEntry* entry);
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::GUILayoutOption::Type)
