#pragma once
// The native owner of the immediate-mode GUI. It keeps the behaviours that take part in the
// GUI, turns the frame's queued input events into GUI events before the scripts' Update, and
// draws the GUI once per frame after the cameras. For every event it runs a layout pass, in
// which every layout-using behaviour sees the event as Layout and reports its depth, then the
// event's own pass: front to back until a behaviour uses the event (input), or all of them
// back to front (repaint). Keyboard focus, the window list and the named controls survive
// from event to event here. One manager per process, main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"

// A participant of the GUI; the scripting bridge's behaviours are the participants. The node
// lives inside the participant, so joining and leaving the manager's list never allocates.
class IMGUIBehaviour
{
public:
    // One OnGUI call for the GUI state's current event; whether the event is used afterwards.
    virtual bool DoGUI(int32_t layout, int32_t skinMode) = 0;
    virtual bool GetUsesGUILayout() const = 0;
    // The control-identifier list, made on first request and owned by the participant.
    virtual ObjectGUIState& GetObjectGUIState() = 0;

    ListNode<IMGUIBehaviour>& GetGUINode() { return m_GUINode; }

protected:
    IMGUIBehaviour() : m_GUINode(this) {}
    ~IMGUIBehaviour() = default;
    IMGUIBehaviour(const IMGUIBehaviour&) = delete;
    IMGUIBehaviour& operator=(const IMGUIBehaviour&) = delete;

private:
    ListNode<IMGUIBehaviour> m_GUINode;
};

// What the dispatch needs of the layers above it: the script side's master event, made current
// before each event, and the behaviour of a pending user-authorisation dialog (modal: while it
// exists no other behaviour takes part). The scripting bridge installs it; without one neither
// step happens.
class IMGUIHost
{
public:
    virtual void MakeMasterEventCurrent() = 0;
    virtual IMGUIBehaviour* GetUserAuthorizationDialog() = 0;

protected:
    ~IMGUIHost() = default;
};
void SetIMGUIHost(IMGUIHost* host);

// One behaviour of the current event in depth order; taken from the "mempoolalloc" pool.
struct SortedGUIBehaviour
{
    SortedGUIBehaviour* previous;
    SortedGUIBehaviour* next;
    int32_t depth;
    IMGUIBehaviour* behaviour;
};

// The state kept between events; moved into the GUI state for one event and back.
struct MultiFrameGUIState
{
    int32_t keyboardControl = 0;
    int32_t showKeyboardControl = 1;
    GUIWindowState* windows = nullptr;
    NamedControlMap* namedControls = nullptr;
};

class IMGUIManager
{
public:
    IMGUIManager();
    ~IMGUIManager();
    IMGUIManager(const IMGUIManager&) = delete;
    IMGUIManager& operator=(const IMGUIManager&) = delete;

    // Appends the behaviour, unlinking it first from wherever it is.
    void AddBehaviour(ListNode<IMGUIBehaviour>& node);
    // The behaviour leaves the list, and the records of the event under way forget it, so a
    // behaviour destroyed by another's OnGUI is not called.
    void RemoveBehaviour(IMGUIBehaviour& behaviour);
    // The frame's input pass over the input event queue: used events leave it.
    void ProcessInputEvents();
    // The frame's repaint, from the event stored by the latest input pass.
    void Repaint();
    // Dispatches one event; its type becomes Used when the GUI used it.
    void DoGUIEvent(InputEvent& event, bool inputPass);

    bool GetMouseUsed() const { return m_MouseUsed; }
    const InputEvent& GetStoredEvent() const { return m_StoredEvent; }
    const MultiFrameGUIState& GetMultiFrameState() const { return m_MultiFrameState; }
    MultiFrameGUIState& GetMultiFrameState() { return m_MultiFrameState; }

private:
    // The GUI state's current event, after the host made its master event current.
    InputEvent& CurrentEvent();
    // Dispatches the event already copied into the current one; returns its type after.
    uint64_t DispatchCurrentEvent(bool inputPass);
    void FreeSortedBehaviours();
    void AppendSorted(int32_t depth, IMGUIBehaviour* behaviour);
    void SortByDepth();
    // The record in front of which the windows sit.
    SortedGUIBehaviour* FindWindowPlace(bool modal) const;
    void MoveStateIn(GUIState& state);
    void MoveStateOut(GUIState& state);

    List<IMGUIBehaviour> m_GUIBehaviours;
    bool m_MouseUsed = false;
    SortedGUIBehaviour* m_SortedFront = nullptr;
    SortedGUIBehaviour* m_SortedBack = nullptr;
    int m_SortedCount = 0;
    InputEvent m_StoredEvent;
    MultiFrameGUIState m_MultiFrameState;
    // Tab navigation's identifier lists, kept so that the steady state allocates nothing.
    dynamic_array<ObjectGUIState*> m_TabLists;
    dynamic_array<IMGUIBehaviour*> m_Collected;
    dynamic_array<int> m_UsedIndices;
};

void CreateIMGUIManager();
void DestroyIMGUIManager();
IMGUIManager& GetIMGUIManager();
// Null before CreateIMGUIManager and after DestroyIMGUIManager.
IMGUIManager* GetIMGUIManagerPtr();
// The player loop's entries: the input pass and the repaint of the manager, when there is one.
void IMGUIProcessInputEvents();
void IMGUIRepaint();
