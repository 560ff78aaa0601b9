#pragma once
// Layout nodes for particular controls: the scroll group behind layout scroll views, which lets
// its content be larger than its rectangle and decides the horizontal scrollbar; the grid sizer
// of layout selection grids; and the word-wrap sizer, whose height follows the width it is given.
#include <cstdint>

#include "scriptapi/IMGUI/GUILayoutEntry.h"

namespace OrmelEngine
{
struct GUIScrollGroup : GUILayoutGroup
{
    float calcMinWidth;
    float calcMaxWidth;
    float calcMinHeight;
    float calcMaxHeight;
    float clientWidth;
    float clientHeight;
    bool allowHorizontalScroll;
    bool allowVerticalScroll;
    bool needsHorizontalScrollbar;
    bool needsVerticalScrollbar;
    GUIStyle* horizontalScrollbar;
    GUIStyle* verticalScrollbar;

    void ctor();
    void CalcWidth();
    void SetHorizontal(float x, float width);
    void CalcHeight();
    void SetVertical(float y, float height);
    BREVIX_CLASS(GUIScrollGroup)
};

struct GUIGridSizer : GUILayoutEntry
{
    int32_t count;
    int32_t xCount;
    float minButtonWidth;
    float maxButtonWidth;
    float minButtonHeight;
    float maxButtonHeight;

    void ctor(brevix::Array<GUIContent*>* contents, int32_t _xCount, GUIStyle* buttonStyle,
              brevix::Array<GUILayoutOption*>* options);
    int32_t get_rows();
    // The dummy in Used events, (0, 0, 0, 0) while recording, else the grid's place.
    static Rect GetRect(brevix::Array<GUIContent*>* contents, int32_t xCount, GUIStyle* style,
                        brevix::Array<GUILayoutOption*>* options);
    BREVIX_CLASS(GUIGridSizer)
};

struct GUIWordWrapSizer : GUILayoutEntry
{
    GUIContent* content;
    float forcedMinHeight;
    float forcedMaxHeight;

    void ctor(GUIStyle* _style, GUIContent* _content, brevix::Array<GUILayoutOption*>* options);
    void CalcWidth();
    void CalcHeight();
    BREVIX_CLASS(GUIWordWrapSizer)
};
} // namespace OrmelEngine
