/*
 * Keeps a record for each declared GUI window and routes events to those records. DoWindow stores
 * a declaration, the pre-pass hands an input event to one window, the main pass lays out or
 * repaints the windows, and the modal pass draws the modal one afterwards. Window functions run
 * through CallWindow, which lends the shared GUIState the window's matrix, clip, colours and
 * identifier list. In a layout event the pre-pass clears the used marks, declarations set them and
 * the main pass deletes unmarked records, so that order must hold.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"

namespace
{
GUIWindowScripts* s_GUIWindowScripts = nullptr;

// Only one window is dragged at a time: the pointer's offset from the window's corner in screen
// coordinates and the window's size when the drag began.
struct GUIWindowDragStart
{
    Vector2f offset = Vector2f(0.0f, 0.0f);
    Vector2f size = Vector2f(0.0f, 0.0f);
};
GUIWindowDragStart s_GUIWindowDrag;

// The left and top edges belong to the rectangle, the right and bottom ones do not: x 10 with
// width 100 takes 10 up to just below 110. Adjoining windows therefore never both claim a point,
// and a rectangle without width or height contains nothing.
bool WindowRectContains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

Vector2f ApplyWindowMatrix(const Matrix4x4f& m, const Vector2f& p)
{
    Vector3f out;
    PerspectiveMultiplyPoint3(m, Vector3f(p.x, p.y, 0.0f), out);
    return Vector2f(out.x, out.y);
}

// Zeroing the handle makes a repeated release do nothing, which matters because handles are
// released at the end of an event, at the next declaration and again in the destructor.
void FreeWindowHandle(uint32_t& handle)
{
    if (handle != 0 && s_GUIWindowScripts != nullptr)
        s_GUIWindowScripts->FreeHandle(handle);
    handle = 0;
}

uint32_t NewWindowHandle(void* object)
{
    return object != nullptr && s_GUIWindowScripts != nullptr ? s_GUIWindowScripts->NewHandle(object) : 0;
}

// The matrix, colours and enabled flag of the GUI state, put back after the passes.
struct SavedGUIWindowState
{
    explicit SavedGUIWindowState(GUIState& state)
        : matrix(state.clip.GetMatrix()), color(state.color), backgroundColor(state.backgroundColor),
          contentColor(state.contentColor), enabled(state.enabled)
    {
    }
    void Restore(GUIState& state, InputEvent& event) const
    {
        state.clip.SetMatrix(event, matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }
    Matrix4x4f matrix;
    ColorRGBAf color, backgroundColor, contentColor;
    int32_t enabled;
};

// The modal window when the pointer lies in it, else the frontmost window under the pointer.
// Leaves the GUI matrix of the last window tried; callers restore it.
GUIWindow* FindWindowUnderPointer(GUIState& state, GUIWindowState& list)
{
    // The matrices are tried on a copy, so the pointer position of the real event is not changed
    // by the search.
    InputEvent probe = *state.GetCurrentEvent();
    if (list.modalWindow != nullptr && WindowRectContains(list.modalWindow->position, probe.mousePosition))
        return list.modalWindow;
    for (GUIWindow* window : list.windows)
    {
        // A window's rectangle is in the coordinates of the matrix it was declared under, so the
        // pointer has to be converted for each window before the test.
        state.clip.SetMatrix(probe, window->matrix);
        if (WindowRectContains(window->position, probe.mousePosition))
            return window;
    }
    return nullptr;
}

void CallWindowWhenItHasFunction(GUIWindow* window, GUIState& state)
{
    // The function is 0 when the handles were released and the window was not declared again
    // since. A null window is accepted so that callers can pass the modal window unchecked.
    if (window != nullptr && window->function != 0)
        CallWindow(*window, state);
}

void DestroyGUIWindow(GUIWindow* window)
{
    delete window;
}
} // namespace

GUIWindowScripts* SetGUIWindowScripts(GUIWindowScripts* scripts)
{
    GUIWindowScripts* previous = s_GUIWindowScripts;
    s_GUIWindowScripts = scripts;
    return previous;
}

void GUIWindow::ReleaseHandles()
{
    FreeWindowHandle(function);
    FreeWindowHandle(skin);
    FreeWindowHandle(style);
}

GUIWindowState::~GUIWindowState()
{
    for (GUIWindow* window : windows)
        DestroyGUIWindow(window);
    DestroyGUIWindow(modalWindow);
}

GUIWindow* GUIWindowState::FindWindow(int32_t id)
{
    for (GUIWindow* window : windows)
        if (window->id == id)
            return window;
    if (modalWindow != nullptr && modalWindow->id == id)
        return modalWindow;
    return nullptr;
}

GUIWindow* GUIWindowState::GetFocusedWindow()
{
    return focusedWindowID != -1 ? FindWindow(focusedWindowID) : nullptr;
}

ObjectGUIState* GUIWindowState::GetFocusedWindowIDList()
{
    GUIWindow* focused = GetFocusedWindow();
    return focused != nullptr ? &focused->idList : nullptr;
}

void GUIWindowState::SortWindows()
{
    // Stability keeps the order of equal depths. With windows A, B, C at 0, 1, 2, a click sets C
    // to -1; the sort gives C, A, B, renumbered 0, 1, 2. New windows also start at -1 and so come
    // in front, the one declared first foremost.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->depth = (int32_t)i;
    sortNeeded = false;
}

void GUIWindowState::ReleaseHandles()
{
    for (GUIWindow* window : windows)
        window->ReleaseHandles();
    if (modalWindow != nullptr)
        modalWindow->ReleaseHandles();
}

Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, void* function, const GUIContent& title, void* style,
               void* skin, bool forceRect, bool modal)
{
    if (state.windows == nullptr)
        state.windows = new GUIWindowState();
    GUIWindowState& list = *state.windows;
    GUIWindow* window = list.FindWindow(id);
    if (window != nullptr)
    {
        // Promotion goes one way: a window that is already modal stays so even when it is declared
        // with modal false.
        if (modal && window != list.modalWindow)
        {
            if (list.modalWindow == nullptr)
            {
                // The search cannot fail: the record was found and is not the modal one, so it is
                // in the list. It must leave the list before becoming modal, or it would be
                // deleted twice.
                list.windows.erase(std::find(list.windows.begin(), list.windows.end(), window));
                list.modalWindow = window;
                list.sortNeeded = true;
            }
            else
                ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
        }
    }
    else
    {
        if (modal && list.modalWindow != nullptr)
        {
            ErrorString("You cannot show two modal windows at once");
            return rect;
        }
        window = new GUIWindow(id);
        if (modal)
            list.modalWindow = window;
        else
        {
            list.windows.push_back(window);
            list.sortNeeded = true;
        }
    }

    // After a drag or MoveGUIWindow the script still passes the old rectangle, so one declaration
    // ignores it. The return value gives the script the new one; if it passes that next time, the
    // window stays where it was put.
    if (window->moved)
        window->moved = false;
    else
        window->position = rect;
    window->title = UTF16String(title.text, title.textLength);
    window->tooltip = UTF16String(title.tooltip, title.tooltipLength);
    window->image = title.image;
    // The handles of the earlier declaration go first, otherwise declaring a window twice in an
    // event would leak the first set.
    window->ReleaseHandles();
    window->style = NewWindowHandle(style);
    window->function = NewWindowHandle(function);
    window->skin = NewWindowHandle(skin);
    window->used = true;
    // The window function runs later, when the state may hold other values, so those in force at
    // the declaration are kept here.
    window->enabled = state.enabled != 0;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clip.GetMatrix();
    window->forceRect = forceRect;
    return window->position;
}

void CallWindow(GUIWindow& window, GUIState& state)
{
    InputEvent& event = *state.GetCurrentEvent();
    GUIWindowState& list = *state.windows;
    state.clip.SetMatrix(event, window.matrix);
    list.currentWindow = &window;
    const bool repaint = event.GetType() == kRepaint;
    const bool pointerInside = WindowRectContains(window.position, event.mousePosition);
    if (repaint && pointerInside)
        state.mouseUsed = 1;
    const int32_t showKeyboardControl = state.showKeyboardControl;
    const bool focused = list.focusedWindowID == window.id;
    // The background is drawn before the clip push, because the position is measured outside the
    // window and the clip would shift it.
    if (repaint && window.style != 0 && s_GUIWindowScripts != nullptr)
        if (const GUIStyle* style = s_GUIWindowScripts->GetNativeStyle(window.style))
        {
            state.color = window.color;
            state.backgroundColor = window.backgroundColor;
            state.contentColor = window.contentColor;
            state.enabled = window.enabled ? 1 : 0;
            GUIContent title;
            title.text = window.title.text();
            title.textLength = window.title.length();
            title.tooltip = window.tooltip.text();
            title.tooltipLength = window.tooltip.length();
            title.image = window.image;
            style->Draw(state, window.position, title, pointerInside, false, focused, false);
        }

    state.clip.Push(event, window.position, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // These belong to whatever runs around the window and are put back after the call, so a depth
    // set by the window function does not leak out.
    ObjectGUIState* previousList = state.currentIDList;
    const int32_t previousDepth = state.depth;
    const int32_t previousWindowID = state.currentWindowID;
    state.BeginOnGUI(window.idList);
    // The window function runs with the colours and enabled flag of its declaration.
    state.color = window.color;
    state.backgroundColor = window.backgroundColor;
    state.contentColor = window.contentColor;
    state.enabled = window.enabled ? 1 : 0;
    state.currentWindowID = window.id;
    state.showKeyboardControl = focused ? 1 : 0;
    if (s_GUIWindowScripts != nullptr)
        s_GUIWindowScripts->CallWindowDelegate(window.function, window.id, window.skin, window.forceRect ? 1 : 0,
                                               window.position.width, window.position.height, window.style);
    state.EndOnGUI();
    state.currentIDList = previousList;
    state.depth = previousDepth;
    state.currentWindowID = previousWindowID;
    state.clip.Pop(*state.GetCurrentEvent());
    list.currentWindow = nullptr;
    // The matrix and colours are still those of the window on return; the pre-pass and the main
    // pass restore them.
    state.showKeyboardControl = showKeyboardControl;
}

void GUIWindowsPrePass(GUIState& state, InputEvent& event, bool clipPush)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& list = *state.windows;
    const SavedGUIWindowState saved(state);
    if (clipPush)
        state.clip.BeginOnGUI(event);
    if (list.sortNeeded)
        list.SortWindows();
    GUIWindow* modal = list.modalWindow;
    GUIWindow* target = nullptr;
    bool call = true;
    switch (event.GetType())
    {
    case kMouseDown:
        list.focusedWindowID = -1;
        target = modal != nullptr ? modal : FindWindowUnderPointer(state, list);
        saved.Restore(state, event);
        if (target != nullptr)
        {
            target->depth = -1;
            list.focusedWindowID = target->id;
            list.SortWindows();
        }
        break;
    case kMouseUp:
    case kMouseMove:
    case kMouseDrag:
        // While a control holds the pointer, the focused window keeps getting moves and the
        // release even when the pointer has left it; without a hot control the pointer position
        // decides.
        if (modal != nullptr)
            target = modal;
        else if (state.eternal->hotControl != 0)
            target = list.GetFocusedWindow();
        else
        {
            target = FindWindowUnderPointer(state, list);
            saved.Restore(state, event);
        }
        break;
    case kScrollWheel:
    case kDragUpdated:
    case kDragPerform:
    case kDragExited:
        target = modal != nullptr ? modal : FindWindowUnderPointer(state, list);
        saved.Restore(state, event);
        break;
    case kRepaint:
        call = false;
        if (modal != nullptr)
            state.eternal->allowHover = false;
        else
        {
            state.eternal->allowHover = FindWindowUnderPointer(state, list) == nullptr;
            saved.Restore(state, event);
        }
        break;
    case kLayout:
        call = false;
        for (GUIWindow* window : list.windows)
            window->used = false;
        if (modal != nullptr)
            modal->used = false;
        break;
    default:
        target = modal != nullptr ? modal : list.GetFocusedWindow();
        break;
    }
    if (call && target != nullptr && target->function != 0)
    {
        CallWindow(*target, state);
        // Behaviours behind a modal window get no pointer events.
        const EventType after = event.GetType();
        // An event the window used has already become kUsed and is left so. While a control is
        // hot, moves and the release still pass, so a control behind the modal window that took
        // the pointer can let it go.
        if (modal != nullptr &&
            (after == kMouseDown || after == kScrollWheel ||
             ((after == kMouseUp || after == kMouseMove || after == kMouseDrag) && state.eternal->hotControl == 0)))
            event.type = kIgnore;
    }
    saved.Restore(state, event);
    if (clipPush)
        state.clip.EndOnGUI(event);
}

void GUIWindowsPass(GUIState& state, InputEvent& event)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& list = *state.windows;
    const SavedGUIWindowState saved(state);
    GUIWindow* modal = list.modalWindow;
    const EventType type = event.GetType();
    if (type == kRepaint)
    {
        GUIWindow* under = modal != nullptr ? modal : FindWindowUnderPointer(state, list);
        saved.Restore(state, event);
        // Windows are drawn from the back, so the front one covers the others: with three the
        // order is 2, 1, 0. The index is tested before it is decremented, so the loop body never
        // sees a wrapped value.
        for (size_t i = list.windows.size(); i-- > 0;)
        {
            GUIWindow* window = list.windows[i];
            state.eternal->allowHover = window == under && modal == nullptr;
            CallWindowWhenItHasFunction(window, state);
        }
        state.eternal->allowHover = modal == nullptr;
    }
    else if (type == kLayout)
    {
        // Going backwards, an erase moves only entries that were already visited.
        for (size_t i = list.windows.size(); i-- > 0;)
        {
            GUIWindow* window = list.windows[i];
            if (window->used)
                continue;
            DestroyGUIWindow(window);
            list.windows.erase(list.windows.begin() + i);
            list.sortNeeded = true;
        }
        if (modal != nullptr && !modal->used)
        {
            DestroyGUIWindow(modal);
            list.modalWindow = modal = nullptr;
        }
        bool focusedExists = false;
        for (GUIWindow* window : list.windows)
            focusedExists = focusedExists || window->id == list.focusedWindowID;
        if (!focusedExists)
            list.focusedWindowID = -1;
        if (list.sortNeeded)
            list.SortWindows();
        CallWindowWhenItHasFunction(modal, state);
        // A window function may declare another window and append to the list, so the loop uses an
        // index and reads the size each time; the new window is laid out in the same pass.
        for (size_t i = 0; i < list.windows.size(); ++i)
            CallWindowWhenItHasFunction(list.windows[i], state);
    }
    saved.Restore(state, event);
    // Handles from the layout declarations must survive it, since the pre-pass of the actual event
    // calls its window through them. With a modal window the release is left to the modal pass or
    // to the manager at the event's end.
    if (type != kLayout && list.modalWindow == nullptr)
        list.ReleaseHandles();
}

void GUIWindowsModalPass(GUIState& state, InputEvent& event)
{
    if (state.windows == nullptr)
        return;
    state.eternal->allowHover = true;
    CallWindowWhenItHasFunction(state.windows->modalWindow, state);
    if (event.GetType() != kLayout)
        state.windows->ReleaseHandles();
}

void GUIWindowsReleaseScriptReferences(GUIWindowState* windows)
{
    if (windows != nullptr)
        windows->ReleaseHandles();
}

void DragWindow(GUIState& state, const Rectf& area)
{
    if (state.windows == nullptr || state.windows->currentWindow == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    GUIWindow& window = *state.windows->currentWindow;
    InputEvent& event = *state.GetCurrentEvent();
    const int32_t id = state.GetControlID(0, kFocusPassive);
    EternalGUIState& eternal = *state.eternal;
    // The screen position is used because the window-relative one would shift with every move of
    // the window itself.
    const Vector2f screen = state.clip.absoluteMousePosition;
    switch (state.GetEventTypeForControl(event, id))
    {
    case kMouseDown:
        if (WindowRectContains(area, event.mousePosition))
        {
            eternal.hotControl = id;
            event.type = kUsed;
            // Under an identity matrix, a corner at (100, 50) pressed at (130, 60) stores the
            // offset (30, 10). A drag to (150, 90) then puts the corner at (120, 80).
            const Vector2f corner = ApplyWindowMatrix(window.matrix, Vector2f(window.position.x, window.position.y));
            s_GUIWindowDrag.offset = Vector2f(screen.x - corner.x, screen.y - corner.y);
            s_GUIWindowDrag.size = Vector2f(window.position.width, window.position.height);
        }
        break;
    case kMouseDrag:
        if (eternal.hotControl == id)
        {
            Matrix4x4f inverse;
            // A matrix without an inverse is treated as the identity, so the drag goes on in
            // screen coordinates.
            if (!Matrix4x4Invert(window.matrix, inverse))
                Matrix4x4SetIdentity(inverse);
            const Vector2f corner =
                ApplyWindowMatrix(inverse, Vector2f(screen.x - s_GUIWindowDrag.offset.x, screen.y - s_GUIWindowDrag.offset.y));
            window.position = Rectf(corner.x, corner.y, s_GUIWindowDrag.size.x, s_GUIWindowDrag.size.y);
            window.moved = true;
            event.type = kUsed;
        }
        break;
    case kMouseUp:
        if (eternal.hotControl == id)
        {
            eternal.hotControl = 0;
            event.type = kUsed;
        }
        break;
    default:
        break;
    }
}

void FocusGUIWindow(GUIState& state, int32_t windowID)
{
    GUIWindowState* list = state.windows;
    if (list == nullptr)
        return;
    // While a modal window exists, requests for any other identifier, -1 included, are ignored.
    if (list->modalWindow == nullptr || list->modalWindow->id == windowID)
        list->focusedWindowID = windowID;
}

void MoveGUIWindow(GUIState& state, int32_t windowID, const Rectf& rect)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->FindWindow(windowID) : nullptr;
    if (window == nullptr)
        return;
    const Rectf& p = window->position;
    // An equal rectangle must not set the moved mark, or the next declaration would needlessly
    // ignore the script's rectangle.
    if (p.x != rect.x || p.y != rect.y || p.width != rect.width || p.height != rect.height)
    {
        window->position = rect;
        window->moved = true;
    }
}

Rectf GetGUIWindowRect(GUIState& state, int32_t windowID)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->FindWindow(windowID) : nullptr;
    return window != nullptr ? window->position : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}
