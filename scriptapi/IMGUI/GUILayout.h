#pragma once
// OrmelEngine.GUILayout: controls placed by the automatic layout. Each asks the layout for its
// rectangle with its content, style and options, then calls the GUI control with it; groups,
// areas and scroll views open and close layout groups, clip groups and scroll views. The option
// factories make the layout options.
#include <cstdint>

#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/IMGUI/GUILayoutEntry.h"

namespace OrmelEngine
{
struct GUILayout : brevix::Object
{
    using Options = brevix::Array<GUILayoutOption*>;

    static GUILayoutOption* Width(float width);
    static GUILayoutOption* Height(float height);
    static GUILayoutOption* ExpandWidth(bool expand);
    static GUILayoutOption* ExpandHeight(bool expand);

    static void Label(Texture* image, Options* options);
    static void Label(brevix::String* text, Options* options);
    static void Label(brevix::String* text, GUIStyle* style, Options* options);
    static void Box(brevix::String* text, Options* options);
    static bool Button(brevix::String* text, Options* options);
    static bool Button(GUIContent* content, GUIStyle* style, Options* options);
    static brevix::String* TextField(brevix::String* text, Options* options);
    static brevix::String* TextArea(brevix::String* text, Options* options);
    // Sized with the text the input method is composing, but shows and returns the text alone.
    static brevix::String* DoTextField(brevix::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                       Options* options);
    static bool Toggle(bool value, brevix::String* text, Options* options);
    static int32_t SelectionGrid(int32_t selected, brevix::Array<brevix::String*>* texts, int32_t xCount,
                                 Options* options);
    static int32_t SelectionGrid(int32_t selected, brevix::Array<GUIContent*>* contents, int32_t xCount,
                                 GUIStyle* style, Options* options);
    static float HorizontalSlider(float value, float leftValue, float rightValue, Options* options);

    static void Space(float pixels);
    // A space of weight 10000 along the group.
    static void FlexibleSpace();
    static void BeginHorizontal(Options* options);
    static void BeginHorizontal(GUIStyle* style, Options* options);
    static void BeginHorizontal(GUIContent* content, GUIStyle* style, Options* options);
    static void EndHorizontal();
    static void BeginVertical(Options* options);
    static void BeginVertical(GUIContent* content, GUIStyle* style, Options* options);
    static void EndVertical();
    static void BeginArea(Rect screenRect);
    static void BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style);
    // Nothing in a Used event: the area stays open until the next layout event.
    static void EndArea();
    static Vector2 BeginScrollView(Vector2 scrollPosition, Options* options);
    static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   Options* options);
    static void EndScrollView();
    static void EndScrollView(bool handleScrollWheel);
    // A window sized by the layout of what its function draws.
    static Rect Window(int32_t id, Rect screenRect, GUI::WindowFunction* func, brevix::String* text, Options* options);
    static Rect DoWindow(int32_t id, Rect screenRect, GUI::WindowFunction* func, GUIContent* content, GUIStyle* style,
                         Options* options);
    BREVIX_CLASS(GUILayout)
};
} // namespace OrmelEngine
