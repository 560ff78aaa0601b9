#pragma once
// OrmelEngine.GUI: the global GUI properties (skin, colours, changed, enabled, matrix) and the
// basic immediate-mode controls scripts call from OnGUI once per event: labels, boxes, buttons,
// repeat buttons, toggles, text fields and areas over the on-screen keyboard, selection grids
// and texture drawing. Labels, buttons and toggles are handled by the native controls; the rest
// is here. Rectangles are in the innermost clip's coordinates; "contains" is x <= px < x + w.
#include <cstdint>

#include "platform/script_runtime/corlib/System/DateTime.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/GenericStack.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/IMGUI/GUIUtility.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Rect.h"

namespace OrmelEngine
{
struct GUISkin;

enum class ScaleMode : int32_t
{
    StretchToFill = 0,
    ScaleAndCrop = 1,
    ScaleToFit = 2
};

struct GUILayoutOption;

struct GUI : brevix::Object
{
    // One per scroll view, kept as the state object of its identifier.
    struct ScrollViewState : brevix::Object
    {
        Rect position;
        Rect visibleRect;
        Rect viewRect;
        Vector2 scrollPosition;
        bool apply;
        void ctor() {}
        BREVIX_CLASS(ScrollViewState)
    };
    struct WindowFunction : brevix::DelegateOf<void(int32_t)>
    {
        BREVIX_CLASS(WindowFunction)
    };

    static float scrollStepSize;
    static int32_t scrollControlID;
    static int32_t hotTextField;
    static GUISkin* s_Skin;
    static int32_t boxHash;
    static int32_t repeatButtonHash;
    static int32_t toggleHash;
    static int32_t buttonGridHash;
    static int32_t sliderHash;
    static int32_t beginGroupHash;
    static int32_t scrollviewHash;
    static int32_t scrollTroughSide;
    static brevix::DateTime nextScrollStepTime;
    static OrmelEngineInternal::GenericStack* s_ScrollViewStates;
    static void cctor();

    // Outside OnGUI both raise ArgumentException; a null or destroyed skin means the built-in one.
    static GUISkin* get_skin();
    static void set_skin(GUISkin* value);
    static Color get_color();
    static void set_color(Color value);
    static void set_backgroundColor(Color value);
    static void set_contentColor(Color value);
    static bool get_changed();
    static void set_changed(bool value);
    static bool get_enabled();
    static void set_enabled(bool value);
    static Matrix4x4 get_matrix();
    static void set_matrix(Matrix4x4 value);
    // Tooltips are not kept.
    static void set_tooltip(brevix::String* value);
    static Material* get_blendMaterial();
    static Material* get_blitMaterial();
    static bool get_usePageScrollbars();

    static void Label(Rect position, brevix::String* text);
    static void Label(Rect position, GUIContent* content);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    static void DoLabel(Rect position, GUIContent* content, void* style);
    static void Box(Rect position, brevix::String* text);
    static void Box(Rect position, brevix::String* text, GUIStyle* style);
    static void Box(Rect position, GUIContent* content, GUIStyle* style);
    static bool Button(Rect position, brevix::String* text);
    static bool Button(Rect position, Texture* image);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    static bool DoButton(Rect position, GUIContent* content, void* style);
    // True on every repaint while the pressed button has the pointer over it.
    static bool DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, FocusType focusType);
    static bool Toggle(Rect position, bool value, GUIContent* content, GUIStyle* style);
    static bool DoToggle(Rect position, int32_t id, bool value, GUIContent* content, void* style);
    static brevix::String* TextField(Rect position, brevix::String* text, int32_t maxLength);
    static brevix::String* TextArea(Rect position, brevix::String* text, int32_t maxLength);
    // Typing happens in the on-screen keyboard; its text reaches the content in repaints.
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style, brevix::String* secureText, char16_t maskChar);
    static brevix::String* PasswordFieldGetStrToShow(brevix::String* password, char16_t maskChar);
    static int32_t SelectionGrid(Rect position, int32_t selected, brevix::Array<GUIContent*>* content, int32_t xCount,
                                 GUIStyle* style);
    static int32_t DoButtonGrid(Rect position, int32_t selected, brevix::Array<GUIContent*>* contents, int32_t xCount,
                                GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle, GUIStyle* lastStyle);
    static int32_t CalcTotalHorizSpacing(int32_t xCount, GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle,
                                         GUIStyle* lastStyle);
    static brevix::Array<Rect>* CalcMouseRects(Rect position, int32_t count, int32_t xCount, float elemWidth,
                                               float elemHeight, GUIStyle* style, GUIStyle* firstStyle,
                                               GUIStyle* midStyle, GUIStyle* lastStyle, bool addBorders);
    static int32_t GetButtonGridMouseSelection(brevix::Array<Rect>* buttonRects, Vector2 mousePos, bool findNearest);
    // Groups, scroll views and windows (GUIGroups.cpp). Every begin pushes one clip, every end
    // pops one.
    static void BeginGroup(Rect position);
    static void BeginGroup(Rect position, GUIContent* content, GUIStyle* style);
    static void EndGroup();
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, GUIStyle* horizontalScrollbar,
                                   GUIStyle* verticalScrollbar, GUIStyle* background);
    // With none open: the stack's empty-stack exception.
    static void EndScrollView(bool handleScrollWheel);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, brevix::String* text);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style);
    static Rect DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style,
                         GUISkin* skin, bool forceRectOnLayout);
    // Run by the native windows: the window function under the window's skin and layout cache.
    static void CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                                   float height, GUIStyle* style);
    static void DragWindow(Rect position);
    static void DragWindow();
    static void FocusWindow(int32_t windowID);
    static void SetNextControlName(brevix::String* name);
    static void FocusControl(brevix::String* name);

    // Sliders and scrollbars (GUISlider.cpp).
    static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue);
    static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle* slider,
                                  GUIStyle* thumb);
    static float VerticalSlider(Rect position, float value, float topValue, float bottomValue);
    static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle* slider,
                                GUIStyle* thumb);
    static float Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider,
                        GUIStyle* thumb, bool horiz, int32_t id);
    static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                     GUIStyle* style);
    static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                   GUIStyle* style);
    // The result stays within [leftValue, rightValue - size] (or the reverse).
    static float Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* slider,
                          GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton, bool horiz);
    static bool ScrollerRepeatButton(int32_t scrollerID, Rect rect, GUIStyle* style);

    static void DrawTexture(Rect position, Texture* image);
    // Repaint only. A texture without area draws nothing.
    static void DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend, float imageAspect);
    BREVIX_CLASS(GUI)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::ScaleMode)
