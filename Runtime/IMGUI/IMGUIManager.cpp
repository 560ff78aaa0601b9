/*
 * Sends each queued input event and, on a separate call, a repaint through the behaviours that
 * draw the GUI. A dispatch first runs a layout pass that learns the depth of the behaviours using
 * layout, sorts them into a chain, and then walks the chain from the front for input or from the
 * back for painting, with the windows slotted in between. Focus, windows and control names live in
 * the manager between events and move into the shared GUIState during a dispatch, so every exit
 * must move them back. Behaviours removed during a call leave null entries, which the walks skip.
 */
#include "Runtime/IMGUI/IMGUIManager.h"

#include <new>

#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iOS/ScreenManager.h"

namespace
{
IMGUIManager*& IMGUIManagerInstance()
{
    static IMGUIManager* manager = nullptr;
    return manager;
}

IMGUIHost*& IMGUIHostInstance()
{
    static IMGUIHost* host = nullptr;
    return host;
}

// One record per block; made on first use and kept for the process, like the other pools of
// the pooled allocators.
MemoryPool& SortedGUIBehaviourPool()
{
    static MemoryPool* pool = new MemoryPool("mempoolalloc", (int)sizeof(SortedGUIBehaviour), 32768, kMemPoolAlloc);
    return *pool;
}

// Stable merge sort of a chain by ascending depth: equal depths keep their order.
SortedGUIBehaviour* MergeSortedGUIBehaviours(SortedGUIBehaviour* chain, int count)
{
    // The halves are not cut apart before the recursion, so ending each single record here is what
    // stops a chain from running on into the other half.
    if (count <= 1)
    {
        if (chain != nullptr)
            chain->next = nullptr;
        return chain;
    }
    const int half = count / 2;
    // Five records split into two and three. The start of the second half is found before the
    // first is sorted, as sorting rewrites the next links.
    SortedGUIBehaviour* second = chain;
    for (int i = 0; i < half; ++i)
        second = second->next;
    SortedGUIBehaviour* a = MergeSortedGUIBehaviours(chain, half);
    SortedGUIBehaviour* b = MergeSortedGUIBehaviours(second, count - half);
    SortedGUIBehaviour head;
    SortedGUIBehaviour* tail = &head;
    while (a != nullptr && b != nullptr)
    {
        // Being a reference to a or b, taken also advances that half when it steps on. The strict
        // comparison takes equal depths from the first half, which keeps the sort stable.
        SortedGUIBehaviour*& taken = b->depth < a->depth ? b : a;
        tail->next = taken;
        tail = taken;
        taken = taken->next;
    }
    tail->next = a != nullptr ? a : b;
    return head.next;
}
} // namespace

void SetIMGUIHost(IMGUIHost* host)
{
    IMGUIHostInstance() = host;
}

IMGUIManager::IMGUIManager()
{
    // The repaint's event before any input: no command name, everything zero.
    m_StoredEvent.type = 0;
}

IMGUIManager::~IMGUIManager()
{
    FreeSortedBehaviours();
    delete m_MultiFrameState.windows;
    delete m_MultiFrameState.namedControls;
    m_GUIBehaviours.Clear();
}

void IMGUIManager::AddBehaviour(ListNode<IMGUIBehaviour>& node)
{
    m_GUIBehaviours.PushBack(node);
}

void IMGUIManager::RemoveBehaviour(IMGUIBehaviour& behaviour)
{
    behaviour.GetGUINode().RemoveFromList();
    // A behaviour can be removed while a walk is on its record, so the record is blanked and stays
    // linked; freeing it would break the walk.
    for (SortedGUIBehaviour* record = m_SortedFront; record != nullptr; record = record->next)
        if (record->behaviour == &behaviour)
            record->behaviour = nullptr;
    for (IMGUIBehaviour*& collected : m_Collected)
        if (collected == &behaviour)
            collected = nullptr;
}

void IMGUIManager::FreeSortedBehaviours()
{
    MemoryPool& pool = SortedGUIBehaviourPool();
    SortedGUIBehaviour* record = m_SortedFront;
    while (record != nullptr)
    {
        SortedGUIBehaviour* next = record->next;
        pool.Deallocate(record);
        record = next;
    }
    m_SortedFront = nullptr;
    m_SortedBack = nullptr;
    m_SortedCount = 0;
}

void IMGUIManager::AppendSorted(int32_t depth, IMGUIBehaviour* behaviour)
{
    void* block = SortedGUIBehaviourPool().Allocate();
    if (block == nullptr)
        return;
    SortedGUIBehaviour* record = new (block) SortedGUIBehaviour{m_SortedBack, nullptr, depth, behaviour};
    if (m_SortedBack != nullptr)
        m_SortedBack->next = record;
    else
        m_SortedFront = record;
    m_SortedBack = record;
    ++m_SortedCount;
}

void IMGUIManager::SortByDepth()
{
    m_SortedFront = MergeSortedGUIBehaviours(m_SortedFront, m_SortedCount);
    // The merge keeps only the next links right; the repaint walks from the back, so the previous
    // links and the back end are rebuilt.
    SortedGUIBehaviour* previous = nullptr;
    for (SortedGUIBehaviour* record = m_SortedFront; record != nullptr; record = record->next)
    {
        record->previous = previous;
        previous = record;
    }
    m_SortedBack = previous;
}

SortedGUIBehaviour* IMGUIManager::FindWindowPlace(bool modal) const
{
    if (modal)
        return m_SortedFront;
    // Depths -1, 0, 1, 5 give the record at 1: the windows lie behind everything up to depth 0 and
    // in front of the rest. When no depth reaches 1 the backmost record is taken, and an empty
    // chain gives null.
    for (SortedGUIBehaviour* record = m_SortedFront; record != nullptr; record = record->next)
        if (record->depth >= 1)
            return record;
    return m_SortedBack;
}

void IMGUIManager::MoveStateIn(GUIState& state)
{
    state.keyboardControl = m_MultiFrameState.keyboardControl;
    state.showKeyboardControl = m_MultiFrameState.showKeyboardControl;
    // Names given outside any event (the state made its own map) join the manager's keeping
    // when the manager has none yet; otherwise the manager's map is the one in force.
    if (m_MultiFrameState.windows != nullptr)
    {
        delete state.windows;
        state.windows = m_MultiFrameState.windows;
    }
    if (m_MultiFrameState.namedControls != nullptr)
    {
        delete state.namedControls;
        state.namedControls = m_MultiFrameState.namedControls;
    }
    m_MultiFrameState.windows = nullptr;
    m_MultiFrameState.namedControls = nullptr;
}

void IMGUIManager::MoveStateOut(GUIState& state)
{
    m_MultiFrameState.keyboardControl = state.keyboardControl;
    m_MultiFrameState.showKeyboardControl = state.showKeyboardControl;
    m_MultiFrameState.windows = state.windows;
    m_MultiFrameState.namedControls = state.namedControls;
    state.windows = nullptr;
    state.namedControls = nullptr;
}

void IMGUIManager::ProcessInputEvents()
{
    InputEventQueue& queue = GetInputEventQueue();
    m_UsedIndices.clear();
    // Most frames bring no event: the walk and its bookkeeping are skipped.
    if (queue.IsEmpty())
        return;
    // At most as many events as were queued at the start are handled, so events added by GUI code
    // cannot prolong the walk.
    const int count = queue.Size();
    m_StoredEvent = queue.Get(count - 1);
    // GUI code may pop events off the queue while it runs, so the bound is read anew.
    for (int i = 0; i < queue.Size() && i < count; ++i)
    {
        InputEvent event = queue.Get(i);
        // Moves are not dispatched, yet a move at the end of the queue still reaches the repaint
        // through the stored event.
        if (event.GetType() == kMouseMove)
            continue;
        DoGUIEvent(event, true);
        if (event.GetType() == kUsed)
            m_UsedIndices.push_back(i);
    }
    // Deleting from the highest index keeps the lower ones valid: with 1 and 3 used, 3 goes first.
    // The bound test covers a queue that GUI code has shortened.
    for (size_t i = m_UsedIndices.size(); i-- > 0;)
        if (m_UsedIndices[i] < queue.Size())
            queue.Delete(m_UsedIndices[i]);
}

void IMGUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetResetInputAtFrameEnd(false);
    // The stored event goes straight into the current one, as a repaint.
    InputEvent& current = CurrentEvent();
    current = m_StoredEvent;
    current.type = kRepaint;
    DispatchCurrentEvent(false);
}

void IMGUIManager::DoGUIEvent(InputEvent& event, bool inputPass)
{
    CurrentEvent() = event;
    event.type = DispatchCurrentEvent(inputPass);
}

InputEvent& IMGUIManager::CurrentEvent()
{
    if (IMGUIHost* host = IMGUIHostInstance())
        host->MakeMasterEventCurrent();
    return *GetGUIState().GetCurrentEvent();
}

uint64_t IMGUIManager::DispatchCurrentEvent(bool inputPass)
{
    GUIState& state = GetGUIState();
    IMGUIHost* host = IMGUIHostInstance();
    InputEvent& current = *state.GetCurrentEvent();

    MoveStateIn(state);
    IMGUIBehaviour* dialog = host != nullptr ? host->GetUserAuthorizationDialog() : nullptr;
    if (m_GUIBehaviours.IsEmpty() && dialog == nullptr)
    {
        state.mouseUsed = 0;
        MoveStateOut(state);
        m_MouseUsed = false;
        return current.type;
    }

    // A locked pointer points nowhere the GUI could be.
    if (ScreenManager* screen = GetScreenManagerPtr())
        if (screen->GetLockCursor())
            current.mousePosition = Vector2f(-10000.0f, -10000.0f);

    // Kept because the type changes below, to kLayout for a while and to kUsed when something
    // takes the event.
    const EventType incoming = current.GetType();
    int tabDirection = 0;
    // The direction follows the shift modifier, not which of the two characters arrived.
    if (incoming == kKeyDown && (current.character == 9 || current.character == 25))
        tabDirection = (current.modifiers & kModifierShift) != 0 ? -1 : 1;

    // Layout users are collected; the others are called at once, in list order.
    m_Collected.clear();
    bool usedByDirectCall = false;
    if (dialog != nullptr)
        m_Collected.push_back(dialog);
    else
    {
        // Behaviours may leave (or join) the list during the calls: the list is taken apart
        // and each member goes back as the walk reaches it.
        List<IMGUIBehaviour> pending;
        while (!m_GUIBehaviours.IsEmpty())
            pending.PushBack(*m_GUIBehaviours.Begin());
        while (!pending.IsEmpty())
        {
            ListNode<IMGUIBehaviour>& node = *pending.Begin();
            // The node goes back before its call, so a behaviour that removes itself is on neither
            // list, and one added meanwhile is not called for this event.
            m_GUIBehaviours.PushBack(node);
            IMGUIBehaviour* behaviour = node.GetOwner();
            // Once a direct call has used the event the remaining direct ones are skipped, but the
            // walk goes on so that every node returns to the list.
            if (behaviour->GetUsesGUILayout())
                m_Collected.push_back(behaviour);
            else if (!usedByDirectCall)
                usedByDirectCall = behaviour->DoGUI(0, 0);
        }
    }

    // Records never outlive the event that made them: an event without layout users walks none.
    FreeSortedBehaviours();
    if (!m_Collected.empty())
    {
        // A direct call that used the event keeps it used through the layout pass.
        const uint64_t beforeLayout = current.type;
        current.type = kLayout;
        GUIWindowsPrePass(state, current, true);
        for (size_t i = 0; i < m_Collected.size(); ++i)
        {
            IMGUIBehaviour* behaviour = m_Collected[i];
            if (behaviour == nullptr)
                continue;
            behaviour->DoGUI(1, 0);
            // Read again after the call, because RemoveBehaviour blanks the entry when the
            // behaviour goes away during its own layout. The depth is whatever the call left in
            // the state.
            if (m_Collected[i] != nullptr)
                AppendSorted(state.depth, behaviour);
        }
        state.clip.BeginOnGUI(current);
        GUIWindowsPass(state, current);
        state.clip.EndOnGUI(current);
        SortByDepth();
        current.type = beforeLayout;
    }
    m_Collected.clear();

    // Asked after the layout pass, which can both create and delete the modal window.
    const bool modal = state.windows != nullptr && state.windows->HasModalWindow();
    if (inputPass)
    {
        state.mouseUsed = m_MouseUsed ? 1 : 0;
        if (m_SortedFront != nullptr && !usedByDirectCall)
        {
            SortedGUIBehaviour* windowPlace = FindWindowPlace(modal);
            for (SortedGUIBehaviour* record = m_SortedFront; record != nullptr; record = record->next)
            {
                const bool windowsHere = record == windowPlace;
                if (windowsHere)
                    GUIWindowsPrePass(state, current, true);
                const bool used = record->behaviour != nullptr && record->behaviour->DoGUI(1, 0);
                // For an input event this calls no window; it releases the script handles unless a
                // modal window exists.
                if (windowsHere)
                    GUIWindowsPass(state, current);
                if (used)
                    break;
            }
        }
        const bool used = current.GetType() == kUsed;
        // A press that nothing used takes the keyboard focus from the control that had it.
        if (incoming == kMouseDown && !used)
            state.keyboardControl = 0;
        if ((incoming == kMouseDown || incoming == kMouseUp) && used)
            state.mouseUsed = 1;
    }
    else
    {
        state.mouseUsed = 0;
        m_MouseUsed = false;
        GUIWindowsPrePass(state, current, true);
        // The ordinary windows keep their usual place even when a modal window exists, as that one
        // is drawn separately after the walk.
        SortedGUIBehaviour* windowPlace = FindWindowPlace(false);
        for (SortedGUIBehaviour* record = m_SortedBack; record != nullptr; record = record->previous)
        {
            if (record->behaviour != nullptr)
                record->behaviour->DoGUI(1, 0);
            if (record == windowPlace)
            {
                state.clip.BeginOnGUI(current);
                GUIWindowsPass(state, current);
                state.clip.EndOnGUI(current);
            }
        }
        if (modal)
        {
            state.clip.BeginOnGUI(current);
            GUIWindowsModalPass(state, current);
            state.clip.EndOnGUI(current);
        }
    }

    if (tabDirection != 0 && current.GetType() != kUsed && m_SortedFront != nullptr)
    {
        m_TabLists.clear();
        // A focused window confines tabbing to its own controls; otherwise the lists of all
        // behaviours still present in the chain are joined from front to back.
        ObjectGUIState* focusedWindow = state.windows != nullptr ? state.windows->GetFocusedWindowIDList() : nullptr;
        if (focusedWindow != nullptr)
            m_TabLists.push_back(focusedWindow);
        else
            for (SortedGUIBehaviour* record = m_SortedFront; record != nullptr; record = record->next)
                if (record->behaviour != nullptr)
                    m_TabLists.push_back(&record->behaviour->GetObjectGUIState());
        state.keyboardControl = NextKeyboardControl(m_TabLists.data(), (int)m_TabLists.size(), tabDirection > 0);
    }

    MoveStateOut(state);
    // The windows are back with the manager at this point, so the release goes through its
    // pointer, not the state's.
    GUIWindowsReleaseScriptReferences(m_MultiFrameState.windows);
    // Starts the next input event's mouseUsed, so a use counts until the next repaint clears it.
    m_MouseUsed = state.mouseUsed != 0;
    return current.type;
}

void CreateIMGUIManager()
{
    IMGUIManager*& manager = IMGUIManagerInstance();
    delete manager;
    manager = new IMGUIManager();
    CreateGUIState();
}

void DestroyIMGUIManager()
{
    DestroyGUIState();
    IMGUIManager*& manager = IMGUIManagerInstance();
    delete manager;
    manager = nullptr;
}

IMGUIManager& GetIMGUIManager()
{
    // Valid only between creation and destruction; code that may run outside that span uses
    // GetIMGUIManagerPtr and tests for null.
    return *IMGUIManagerInstance();
}

IMGUIManager* GetIMGUIManagerPtr()
{
    return IMGUIManagerInstance();
}

void IMGUIProcessInputEvents()
{
    if (IMGUIManager* manager = GetIMGUIManagerPtr())
        manager->ProcessInputEvents();
}

void IMGUIRepaint()
{
    if (IMGUIManager* manager = GetIMGUIManagerPtr())
        manager->Repaint();
}
