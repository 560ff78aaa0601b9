#pragma once
// OrmelEngine.EventSystems.EventSystem drives all canvas UI input. Once a frame the current
// event system ticks its input modules, picks the one that should run (changing modules costs
// the frame: no input is processed in it) and lets it process input. It keeps the selected
// game object and sends deselect and select when the selection changes (a selection asked for
// from inside a select or deselect handler is refused), and it asks every registered
// raycaster what lies under a pointer and sorts the hits into the one order all modules use.
//
// BaseInputModule is the base of the input modules: the event system's side of it (the virtual
// members it calls, and telling the event system when a module is enabled or disabled).
#include <cstdint>

#include "scriptapi/ui/eventsystems/EventData.h"
#include "scriptapi/ui/eventsystems/Raycasters.h"

namespace OrmelEngine::EventSystems
{
struct BaseInputModule : UIBehaviour
{
    static constexpr float kDefaultMoveDeadZone = 0.6f;

    // Reused for every raycast the module makes.
    RaycastResultList* m_RaycastResultCache;
    AxisEventData* m_AxisEventData;
    EventSystem* m_EventSystem;
    BaseEventData* m_BaseEventData;

    void ctor();
    EventSystem* get_eventSystem() { return m_EventSystem; }
    void OnEnable();
    void OnDisable();

    // The module's one axis data, its used flag cleared, holding the move and its direction.
    AxisEventData* GetAxisEventData(float x, float y, float moveDeadZone);
    // The module's one base data, its used flag cleared.
    BaseEventData* GetBaseEventData();
    // The first result that hit an object; an empty result when none did.
    static RaycastResult FindFirstRaycast(RaycastResultList* candidates);
    static MoveDirection DetermineMoveDirection(float x, float y) { return DetermineMoveDirection(x, y, kDefaultMoveDeadZone); }
    // None inside the dead zone; else the larger component's side, a tie going vertical.
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone);
    // The nearest object that is g1 or one of its ancestors and also g2 or one of its ancestors.
    static GameObject* FindCommonRoot(GameObject* g1, GameObject* g2);
    // Exit to the old object and its ancestors below the common root, child first, then enter
    // to the new one and its ancestors below it; pointerEnter changes only after both walks.
    void HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget);

    // Virtual, in slot order after Process (abstract).
    bool IsPointerOverGameObject(int32_t pointerId) { return false; }
    bool ShouldActivateModule();
    void DeactivateModule() {}
    void ActivateModule() {}
    void UpdateModule() {}
    bool IsModuleSupported() { return true; }

    void CallProcess();
    bool CallIsPointerOverGameObject(int32_t pointerId);
    bool CallShouldActivateModule();
    void CallDeactivateModule();
    void CallActivateModule();
    void CallUpdateModule();
    bool CallIsModuleSupported();
    BREVIX_CLASS(BaseInputModule)
};

struct EventSystem : UIBehaviour
{
    static constexpr int32_t kDefaultDragThreshold = 5;

    brevix::List<BaseInputModule*>* m_SystemInputModules;
    BaseInputModule* m_CurrentInputModule;
    GameObject* m_FirstSelected;
    bool m_sendNavigationEvents;
    int32_t m_DragThreshold;
    GameObject* m_CurrentSelected;
    GameObject* m_LastSelected;
    bool m_SelectionGuard;
    BaseEventData* m_DummyData;

    static EventSystem* s_Current;

    void ctor();
    static EventSystem* get_current() { return s_Current; }
    static void set_current(EventSystem* value) { s_Current = value; }
    bool get_sendNavigationEvents() { return m_sendNavigationEvents; }
    void set_sendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
    int32_t get_pixelDragThreshold() { return m_DragThreshold; }
    void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    BaseInputModule* get_currentInputModule() { return m_CurrentInputModule; }
    GameObject* get_firstSelectedGameObject() { return m_FirstSelected; }
    void set_firstSelectedGameObject(GameObject* value) { m_FirstSelected = value; }
    GameObject* get_currentSelectedGameObject() { return m_CurrentSelected; }
    GameObject* get_lastSelectedGameObject() { return m_LastSelected; }
    bool get_alreadySelecting() { return m_SelectionGuard; }
    BaseEventData* get_baseEventDataCache();

    void UpdateModules();
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
    void SetSelectedGameObject(GameObject* selected) { SetSelectedGameObject(selected, get_baseEventDataCache()); }
    void RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults);
    bool IsPointerOverGameObject() { return IsPointerOverGameObject(-1); }
    bool IsPointerOverGameObject(int32_t pointerId);
    // Negative puts lhs first.
    static int32_t RaycastComparer(RaycastResult lhs, RaycastResult rhs);

    void OnEnable();
    void OnDisable();
    void TickModules();
    void ChangeEventModule(BaseInputModule* module);
    void Update();
    brevix::String* ToString();
    BREVIX_CLASS(EventSystem)
};
} // namespace OrmelEngine::EventSystems
