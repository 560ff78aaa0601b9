#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
EternalGUIState& GetEternalGUIState()
{
    // Never freed: identifiers and the hot control outlive every GUI state.
    static EternalGUIState* eternal = new EternalGUIState();
    return *eternal;
}

GUIState*& GUIStateInstance()
{
    static GUIState* state = nullptr;
    return state;
}

bool IsPointerEvent(int32_t type)
{
    return type == kMouseDown || type == kMouseUp || type == kMouseMove || type == kMouseDrag;
}

bool IsKeyOrScrollEvent(int32_t type)
{
    return type == kKeyDown || type == kKeyUp || type == kScrollWheel;
}
} // namespace

GUIState::GUIState() : eternal(&GetEternalGUIState()), m_CurrentEvent(&m_OwnEvent)
{
}

GUIState::~GUIState()
{
    delete namedControls;
    delete windows;
}

EventType GUIState::GetEventType(const InputEvent& event) const
{
    int32_t type = (int32_t)(uint32_t)event.type;
    if (enabled != 0)
    {
        if (clip.mouseInVisibleRect != 0 || type > kDragPerform)
            return (EventType)type;
        bool outsideOnly = type == kMouseDown || type == kMouseUp || type == kDragUpdated || type == kDragPerform;
        return outsideOnly ? kIgnore : (EventType)type;
    }
    return type == kRepaint || type == kLayout || type == kUsed ? (EventType)type : kIgnore;
}

EventType GUIState::GetEventTypeForControl(const InputEvent& event, int32_t controlID) const
{
    int32_t hot = eternal->hotControl;
    if (hot == 0)
        return GetEventType(event);
    int32_t type = (int32_t)(uint32_t)event.type;
    if (IsKeyOrScrollEvent(type))
    {
        if (enabled == 0)
            return kIgnore;
        bool sees = clip.mouseInVisibleRect != 0 || controlID == hot || controlID == keyboardControl;
        return sees ? (EventType)type : kIgnore;
    }
    if (IsPointerEvent(type))
    {
        if (enabled == 0)
            return kIgnore;
        bool sees = clip.mouseInVisibleRect != 0 || controlID == hot;
        return sees ? (EventType)type : kIgnore;
    }
    return (EventType)type;
}

void GUIState::BeginOnGUI(ObjectGUIState& list)
{
    currentIDList = &list;
    color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    enabled = 1;
    changed = 0;
    depth = 1;
    list.navState = ObjectGUIState::kNavScanning;
    list.firstKeyboardID = -1;
    list.lastKeyboardID = -1;
    list.previousKeyboardID = -1;
    list.nextKeyboardID = -1;
    list.hasKeyboardControl = false;
    list.cursor = 0;
    ++guiDepth;
}

void GUIState::EndOnGUI()
{
    m_NextControlName.clear();
    m_HasNextControlName = false;
    currentIDList = nullptr;
    --guiDepth;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focus)
{
    ObjectGUIState* list = currentIDList;
    if (list == nullptr)
        return eternal->nextControlID++;

    int32_t id = -1;
    if (m_CurrentEvent->GetType() != kUsed)
    {
        const bool focusable = focus == kFocusKeyboard || focus > kFocusPassive;
        const int32_t count = (int32_t)list->ids.size();
        int32_t found = -1;
        for (int32_t i = list->cursor; i < count; ++i)
        {
            if (list->ids[i].hint == hint)
            {
                found = i;
                break;
            }
        }
        if (found >= 0)
        {
            list->cursor = found + 1;
            id = list->ids[found].id;
        }
        if (found < 0 || id == 0)
        {
            id = eternal->nextControlID++;
            list->ids.push_back(ControlIDEntry{hint, id, focusable});
            list->cursor = (int32_t)list->ids.size();
        }

        if (focusable && enabled == 1 && m_CurrentEvent->GetType() == kKeyDown)
        {
            if (list->navState == ObjectGUIState::kNavMetKeyboardControl)
            {
                list->nextKeyboardID = id;
                list->navState = ObjectGUIState::kNavMetNext;
            }
            else if (list->navState == ObjectGUIState::kNavScanning)
            {
                if (list->firstKeyboardID == -1)
                    list->firstKeyboardID = id;
                if (id == keyboardControl)
                {
                    list->navState = ObjectGUIState::kNavMetKeyboardControl;
                    list->hasKeyboardControl = true;
                }
                else
                    list->previousKeyboardID = id;
            }
            list->lastKeyboardID = id;
        }
    }

    if (focus != kFocusPassive && m_HasNextControlName)
    {
        if (namedControls == nullptr)
            namedControls = new NamedControlMap();
        (*namedControls)[m_NextControlName] = NamedControl{id, currentWindowID};
        m_NextControlName.clear();
        m_HasNextControlName = false;
    }
    return id;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focus, const Rectf&)
{
    return GetControlID(hint, focus);
}

void GUIState::SetNextControlName(const char* name)
{
    m_NextControlName = name != nullptr ? name : "";
    m_HasNextControlName = true;
}

void GUIState::FocusControl(const char* name)
{
    if (namedControls != nullptr && name != nullptr)
    {
        NamedControlMap::const_iterator found = namedControls->find(name);
        if (found != namedControls->end())
        {
            keyboardControl = found->second.id;
            FocusGUIWindow(*this, found->second.windowID);
            return;
        }
    }
    keyboardControl = 0;
    FocusGUIWindow(*this, -1);
}

int32_t NextKeyboardControl(ObjectGUIState* const* lists, int count, bool forward)
{
    if (count <= 0)
        return 0;
    int current = -1;
    for (int i = 0; i < count; ++i)
    {
        if (lists[i]->hasKeyboardControl)
        {
            current = i;
            break;
        }
    }
    if (forward)
    {
        if (current >= 0 && lists[current]->nextKeyboardID != -1)
            return lists[current]->nextKeyboardID;
        const int start = current >= 0 ? (current + 1) % count : 0;
        for (int step = 0; step < count; ++step)
        {
            const int32_t id = lists[(start + step) % count]->firstKeyboardID;
            if (id != -1)
                return id;
        }
        return 0;
    }
    if (current >= 0 && lists[current]->previousKeyboardID != -1)
        return lists[current]->previousKeyboardID;
    const int start = current > 0 ? current - 1 : count - 1;
    for (int step = 0; step < count; ++step)
    {
        const int32_t id = lists[(start - step + count) % count]->lastKeyboardID;
        if (id != -1)
            return id;
    }
    return 0;
}

GUIState* GetGUIStatePtr()
{
    return GUIStateInstance();
}

GUIState& GetGUIState()
{
    GUIState*& state = GUIStateInstance();
    if (state == nullptr)
        state = new GUIState();
    return *state;
}

void CreateGUIState()
{
    GUIState*& state = GUIStateInstance();
    delete state;
    state = new GUIState();
}

void DestroyGUIState()
{
    GUIState*& state = GUIStateInstance();
    delete state;
    state = nullptr;
}
