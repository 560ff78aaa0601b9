/*
 * Drives UI input. On each Update the current EventSystem updates its modules, chooses the active
 * one and lets it process input, except in a frame where the module changed. Modules cause the
 * list to be rebuilt when they are enabled or disabled, and share the helpers here for event
 * objects, move directions and hover changes. RaycastAll collects hits and sorts them front first,
 * which is the order FindFirstRaycast relies on. Selection goes through SetSelectedGameObject,
 * where a guard flag rejects changes made from within its own handlers.
 */
#include "scriptapi/ui/eventsystems/EventSystem.h"

#include <cmath>
#include <string>

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace OrmelEngine::EventSystems
{
namespace eventsystemfile
{
// Three-way compare that needs only operator<. Compare(2, 5) is -1, which puts 2 first;
// RaycastComparer swaps the arguments where the larger value should come first, so Compare(5, 2)
// is 1.
template <class T>
int32_t Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::string TextOf(GameObject* value)
{
    return OrmelEngine::Object::op_Equality(value, nullptr) ? std::string() : brevix::ToUtf8(value->ToString());
}
} // namespace eventsystemfile

// ---- BaseInputModule -------------------------------------------------------------------------

void BaseInputModule::ctor()
{
    // Created before the base ctor, so the list already exists while that runs.
    m_RaycastResultCache = RaycastResultList::Create();
    UIBehaviour::ctor();
    // OnEnable looks up the real one, so nothing that needs the event system may run before it.
    m_EventSystem = nullptr;
}

// Reuses one object per module to avoid an allocation for each move. The caller must not keep the
// result: the next call overwrites its vector, direction and used flag. The vector is stored even
// when it lies inside the dead zone; only the direction becomes None.
AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = AxisEventData::Create(m_EventSystem);
    m_AxisEventData->Reset();
    m_AxisEventData->set_moveVector(Vector2{x, y});
    m_AxisEventData->set_moveDir(DetermineMoveDirection(x, y, moveDeadZone));
    return m_AxisEventData;
}

// The same reuse for events without extra data. Two results obtained in a row are the same object,
// and the second call clears the used mark of the first.
BaseEventData* BaseInputModule::GetBaseEventData()
{
    if (m_BaseEventData == nullptr)
        m_BaseEventData = BaseEventData::Create(m_EventSystem);
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

// Expects candidates in sorted order, so the first entry with a living object is the front-most
// hit. Entries without one are skipped. An empty list gives an empty result, for which get_isValid
// is false.
RaycastResult BaseInputModule::FindFirstRaycast(RaycastResultList* candidates)
{
    for (int32_t i = 0; i < brevix::NotNull(candidates)->get_Count(); ++i)
    {
        // A copy, so the returned result stays intact when the list is cleared for the next
        // raycast.
        RaycastResult candidate = candidates->get_Item(i);
        if (OrmelEngine::Object::op_Inequality(candidate.m_GameObject, nullptr))
            return candidate;
    }
    return RaycastResult{};
}

// Reduces a stick vector to one of four directions. With a dead zone of 0.6, (0.5, 0.25) gives
// 0.3125, below 0.36, and yields None, while (-0.8, 0.3) gives 0.73 and yields Left.
MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
{
    // Both sides are squared, which spares the square root. The dead zone is a circle, and a
    // vector exactly on its edge counts as a move.
    if (x * x + y * y < deadZone * deadZone)
        return MoveDirection::None;
    // The comparison is strict, so a perfect diagonal is treated as vertical: (1, 1) becomes Up.
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

// Finds the deepest object that has both arguments at or below it. For C and D under the same
// parent B the answer is B; if g2 is a child of g1, the answer is g1 itself. Null means that an
// argument is missing or the two share no ancestor.
GameObject* BaseInputModule::FindCommonRoot(GameObject* g1, GameObject* g2)
{
    if (OrmelEngine::Object::op_Equality(g1, nullptr) || OrmelEngine::Object::op_Equality(g2, nullptr))
        return nullptr;
    // The outer walk climbs from g1 upwards and tests each step against the whole parent chain of
    // g2, so the first match is the closest one. The cost is the product of both depths.
    for (Transform* t1 = g1->get_transform(); OrmelEngine::Object::op_Inequality(t1, nullptr); t1 = t1->get_parent())
        for (Transform* t2 = g2->get_transform(); OrmelEngine::Object::op_Inequality(t2, nullptr); t2 = t2->get_parent())
            if (OrmelEngine::Object::op_Equality(t1, t2))
                return t1->get_gameObject();
    return nullptr;
}

// Sends exit events up from the old target and enter events up from the new one, both stopping
// below their common root, since the pointer never left that part. Moving from B/C to B/D exits C
// and enters D, while B hears nothing. Moving from child C to its parent B only exits C.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget)
{
    PointerEventData* data = brevix::NotNull(currentPointerData);
    GameObject* oldEnter = data->get_pointerEnter();
    // Makes it cheap to call this every frame: while the pointer stays on the same object no
    // handler runs.
    if (OrmelEngine::Object::op_Equality(newEnterTarget, oldEnter))
        return;
    GameObject* commonRoot = FindCommonRoot(oldEnter, newEnterTarget);
    const bool hasRoot = OrmelEngine::Object::op_Inequality(commonRoot, nullptr);
    // A null or destroyed old target has nobody to notify. It also gives no common root, so the
    // new target's whole parent chain then receives enter events.
    if (OrmelEngine::Object::op_Inequality(oldEnter, nullptr))
    {
        Transform* rootTransform = hasRoot ? commonRoot->get_transform() : nullptr;
        for (Transform* t = oldEnter->get_transform(); OrmelEngine::Object::op_Inequality(t, nullptr); t = t->get_parent())
        {
            // Without a common root there is nothing to stop at, and the walk runs to the top of
            // the hierarchy.
            if (hasRoot && OrmelEngine::Object::op_Equality(t, rootTransform))
                break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->get_gameObject(), data, ExecuteEvents::get_pointerExitHandler());
        }
    }
    if (OrmelEngine::Object::op_Inequality(newEnterTarget, nullptr))
    {
        for (Transform* t = newEnterTarget->get_transform(); OrmelEngine::Object::op_Inequality(t, nullptr);
             t = t->get_parent())
        {
            GameObject* gameObject = t->get_gameObject();
            // With no common root this compares a living object with null and does not match, so
            // the enter events reach the top as well.
            if (OrmelEngine::Object::op_Equality(gameObject, commonRoot))
                break;
            ExecuteEvents::Execute<IPointerEnterHandler>(gameObject, data, ExecuteEvents::get_pointerEnterHandler());
        }
    }
    // Stored last, so the exit and enter handlers still find the previous target in pointerEnter.
    data->set_pointerEnter(newEnterTarget);
}

void BaseInputModule::OnEnable()
{
    // Must come before UpdateModules, which is called through this field. The RequireComponent
    // attribute in the description ties the module to an EventSystem on the same object.
    m_EventSystem = GetComponent<EventSystem>();
    if (OrmelEngine::Object::op_Inequality(m_EventSystem, nullptr))
        m_EventSystem->UpdateModules();
}

// Rebuilds the list rather than removing this module from it; UpdateModules filters by
// CallIsActive.
void BaseInputModule::OnDisable()
{
    if (OrmelEngine::Object::op_Inequality(m_EventSystem, nullptr))
        m_EventSystem->UpdateModules();
}

// Base condition for taking over: the component is enabled and its object is active together with
// all its parents.
bool BaseInputModule::ShouldActivateModule()
{
    return get_enabled() && brevix::NotNull(get_gameObject())->get_activeInHierarchy();
}

// The Call wrappers look a method up by name and parameter count, so that the version of the
// derived module runs and not the one of this class. Name and count must agree with the
// description at the end of the file.
void BaseInputModule::CallProcess()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(BaseInputModule, "Process", 0));
}
bool BaseInputModule::CallIsPointerOverGameObject(int32_t pointerId)
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(BaseInputModule, "IsPointerOverGameObject", 1), pointerId);
}
bool BaseInputModule::CallShouldActivateModule()
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(BaseInputModule, "ShouldActivateModule", 0));
}
void BaseInputModule::CallDeactivateModule()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(BaseInputModule, "DeactivateModule", 0));
}
void BaseInputModule::CallActivateModule()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(BaseInputModule, "ActivateModule", 0));
}
void BaseInputModule::CallUpdateModule()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(BaseInputModule, "UpdateModule", 0));
}
bool BaseInputModule::CallIsModuleSupported()
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(BaseInputModule, "IsModuleSupported", 0));
}

// ---- EventSystem -----------------------------------------------------------------------------

EventSystem* EventSystem::s_Current;

void EventSystem::ctor()
{
    UIBehaviour::ctor();
    // Has to exist before the first UpdateModules call, which passes it on to be filled.
    m_SystemInputModules = brevix::List<BaseInputModule*>::Create();
    m_sendNavigationEvents = true;
    m_DragThreshold = kDefaultDragThreshold;
}

// Created on first use and then kept.
BaseEventData* EventSystem::get_baseEventDataCache()
{
    if (m_DummyData == nullptr)
        m_DummyData = BaseEventData::Create(this);
    return m_DummyData;
}

// Collects the modules on this object into the existing list and drops those that are missing or
// inactive. The order that remains matters, because Update gives precedence to earlier entries.
void EventSystem::UpdateModules()
{
    GetComponents<BaseInputModule>(m_SystemInputModules);
    // Runs backwards because RemoveAt shifts later entries down. When entry 1 of 3 is removed, the
    // old entry 2 moves to 1, and it has already been checked.
    for (int32_t i = m_SystemInputModules->get_Count() - 1; i >= 0; --i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (!OrmelEngine::Object::op_Implicit(module) || !module->CallIsActive())
            m_SystemInputModules->RemoveAt(i);
    }
}

// Tells the old object that it lost the selection, stores the new one and then tells that. Null is
// a valid argument and clears the selection. The pointer argument is passed on to both handlers
// unchanged.
void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer)
{
    // Reached when a select or deselect handler tries to select something itself. The request is
    // dropped, not queued, so the outer change completes undisturbed.
    if (m_SelectionGuard)
    {
        Debug::LogError(brevix::NewStringUtf8("Attempting to select " + eventsystemfile::TextOf(selected) +
                                              "while already selecting an object."));
        return;
    }
    m_SelectionGuard = true;
    // Selecting the present object again sends no events. The guard is already up at this point,
    // so this exit has to lower it too, or later selections would be refused.
    if (OrmelEngine::Object::op_Equality(selected, m_CurrentSelected))
    {
        m_SelectionGuard = false;
        return;
    }
    // Runs before the fields change, so a deselect handler still reads the old object as the
    // current selection.
    ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_deselectHandler());
    m_LastSelected = m_CurrentSelected;
    // Stored before the select handlers run, so they already see themselves as selected.
    m_CurrentSelected = selected;
    ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_selectHandler());
    m_SelectionGuard = false;
}

// Sort order for hits, where a negative result puts lhs in front. The criteria are tried from
// coarse to fine, and the first difference decides. Larger values win for camera depth,
// priorities, layer, order and depth; smaller values win for distance and index.
int32_t EventSystem::RaycastComparer(RaycastResult lhs, RaycastResult rhs)
{
    using eventsystemfile::Compare;
    // Camera and priorities belong to the raycaster, so for hits from the same one they cannot
    // differ and are skipped.
    if (lhs.module != rhs.module)
    {
        Camera* lhsCamera = brevix::NotNull(lhs.module)->CallGetEventCamera();
        Camera* rhsCamera = brevix::NotNull(rhs.module)->CallGetEventCamera();
        // Applies only if both raycasters have a camera; otherwise the priorities decide. With
        // depths 0 and 1 the result is 1, so the hit of the camera at depth 1 comes first.
        if (OrmelEngine::Object::op_Inequality(lhsCamera, nullptr) && OrmelEngine::Object::op_Inequality(rhsCamera, nullptr) &&
            lhsCamera->get_depth() != rhsCamera->get_depth())
            return lhsCamera->get_depth() < rhsCamera->get_depth() ? 1 : -1;
        if (int32_t c = Compare(rhs.module->CallGetSortOrderPriority(), lhs.module->CallGetSortOrderPriority()); c != 0)
            return c;
        if (int32_t c = Compare(rhs.module->CallGetRenderOrderPriority(), lhs.module->CallGetRenderOrderPriority()); c != 0)
            return c;
    }
    // From here on the values stored in the hits are compared, also for different raycasters whose
    // priorities are equal.
    if (lhs.sortingLayer != rhs.sortingLayer)
        return Compare(rhs.sortingLayer, lhs.sortingLayer);
    if (lhs.sortingOrder != rhs.sortingOrder)
        return Compare(rhs.sortingOrder, lhs.sortingOrder);
    if (lhs.depth != rhs.depth)
        return Compare(rhs.depth, lhs.depth);
    if (lhs.distance != rhs.distance)
        return Compare(lhs.distance, rhs.distance);
    // Two hits that agree even here compare as equal, and nothing in this function then fixes
    // their order.
    return Compare(lhs.index, rhs.index);
}

void EventSystem::RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults)
{
    // Raycasters add to the list they are given, so hits of an earlier call must go first.
    brevix::NotNull(raycastResults)->Clear();
    brevix::List<BaseRaycaster*>* raycasters = RaycasterManager::GetRaycasters();
    for (int32_t i = 0; i < raycasters->get_Count(); ++i)
    {
        BaseRaycaster* raycaster = raycasters->get_Item(i);
        // Skips destroyed and inactive raycasters, so their hits cannot cover those of active
        // ones.
        if (OrmelEngine::Object::op_Equality(raycaster, nullptr) || !raycaster->CallIsActive())
            continue;
        raycaster->CallRaycast(eventData, raycastResults);
    }
    // Each raycaster adds its hits on its own; sorting once at the end merges them into one front
    // to back order.
    raycastResults->Sort(&EventSystem::RaycastComparer);
}

// The answer depends on what the active module knows of that pointer. While no module is active,
// nothing counts as covered.
bool EventSystem::IsPointerOverGameObject(int32_t pointerId)
{
    if (OrmelEngine::Object::op_Equality(m_CurrentInputModule, nullptr))
        return false;
    return m_CurrentInputModule->CallIsPointerOverGameObject(pointerId);
}

void EventSystem::OnEnable()
{
    // The first event system to be enabled becomes current; one enabled later leaves it in place
    // and stays idle in Update.
    if (OrmelEngine::Object::op_Equality(s_Current, nullptr))
        s_Current = this;
}

void EventSystem::OnDisable()
{
    if (OrmelEngine::Object::op_Inequality(m_CurrentInputModule, nullptr))
    {
        // The module is told before the reference is dropped, so it can still end its work while
        // it is the current one.
        m_CurrentInputModule->CallDeactivateModule();
        m_CurrentInputModule = nullptr;
    }
    // An event system that is not current must not take the place away from the one that is.
    if (s_Current == this)
        s_Current = nullptr;
}

void EventSystem::TickModules()
{
    // The count is read again on each pass, so the index stays within the list even if a module's
    // update makes it shorter. All modules are updated here, not just the active one.
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
        if (BaseInputModule* module = m_SystemInputModules->get_Item(i); OrmelEngine::Object::op_Inequality(module, nullptr))
            module->CallUpdateModule();
}

// Deactivates the old module before activating the new one, so the two are not active together.
// Null is accepted and leaves no module active.
void EventSystem::ChangeEventModule(BaseInputModule* module)
{
    if (m_CurrentInputModule == module)
        return;
    if (OrmelEngine::Object::op_Inequality(m_CurrentInputModule, nullptr))
        m_CurrentInputModule->CallDeactivateModule();
    if (OrmelEngine::Object::op_Inequality(module, nullptr))
        module->CallActivateModule();
    // Assigned last: while both callbacks run, get_currentInputModule still returns the old
    // module.
    m_CurrentInputModule = module;
}

// One frame of input: update all modules, choose one, then process. The first supported module
// that wants to be active wins, so list order is priority. If none wants to, the current one stays
// and goes on processing.
void EventSystem::Update()
{
    if (s_Current != this)
        return;
    // Comes before the choice below, so ShouldActivateModule can judge by this frame's input.
    TickModules();
    bool changedModule = false;
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (module->CallIsModuleSupported() && module->CallShouldActivateModule())
        {
            if (m_CurrentInputModule != module)
            {
                ChangeEventModule(module);
                changedModule = true;
            }
            // Leaves the loop even if the module was already current, otherwise a later entry
            // could take over from it.
            break;
        }
    }
    // Fallback for when nothing is active and no module asked to be: whether a module wants to run
    // is ignored here, and being supported is enough.
    if (OrmelEngine::Object::op_Equality(m_CurrentInputModule, nullptr))
    {
        for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
        {
            BaseInputModule* module = m_SystemInputModules->get_Item(i);
            if (module->CallIsModuleSupported())
            {
                ChangeEventModule(module);
                changedModule = true;
                break;
            }
        }
        // The first supported module takes over and processes from the next frame.
        return;
    }
    // A module that took over in this frame waits as well, so its activation and its first
    // processing fall into different frames.
    if (!changedModule)
        m_CurrentInputModule->CallProcess();
}

// Text for inspection: both selected objects, followed by the active module's own description or a
// note that there is none.
brevix::String* EventSystem::ToString()
{
    std::string text = "<b>Selected:</b>" + eventsystemfile::TextOf(m_CurrentSelected) + "\n";
    text += "<b>Last Selected:</b>" + eventsystemfile::TextOf(m_LastSelected) + "\n\n\n";
    text += OrmelEngine::Object::op_Inequality(m_CurrentInputModule, nullptr)
                ? brevix::ToUtf8(m_CurrentInputModule->ToString())
                : std::string("No module\n");
    return brevix::NewStringUtf8(text);
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(BaseInputModule, UIBehaviour, kEngineImage, kEventSystemsNamespace, "BaseInputModule",
                    brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    using Self = BaseInputModule;
    // New slot plus virtual starts a method that derived modules can override. OnEnable and
    // OnDisable below lack the new slot flag, as they override inherited ones.
    constexpr uint32_t kSlot = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {EventSystem::StaticClass()}, {}});
    d.AddField("m_RaycastResultCache", &Self::m_RaycastResultCache,
               kFieldFamily | kFieldNotSerialized | kFieldInitOnly);
    d.AddField("m_AxisEventData", &Self::m_AxisEventData, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_EventSystem", &Self::m_EventSystem, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_BaseEventData", &Self::m_BaseEventData, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_eventSystem>("get_eventSystem", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    // Abstract, so there is no member pointer to bind; each concrete module supplies Process, and
    // CallProcess reaches it.
    d.AddAbstractMethod<void()>("Process", {}, kMethodPublic | kMethodNewSlot);
    d.AddMethod<&Self::FindFirstRaycast>("FindFirstRaycast", kMethodFamily | kMethodStatic, {"candidates"});
    // The function is overloaded, and the cast picks the version by its signature. Both are
    // registered under one name and differ in their parameters.
    d.AddMethod<static_cast<MoveDirection (*)(float, float)>(&Self::DetermineMoveDirection)>(
        "DetermineMoveDirection", kMethodFamily | kMethodStatic, {"x", "y"});
    d.AddMethod<static_cast<MoveDirection (*)(float, float, float)>(&Self::DetermineMoveDirection)>(
        "DetermineMoveDirection", kMethodFamily | kMethodStatic, {"x", "y", "deadZone"});
    d.AddMethod<&Self::FindCommonRoot>("FindCommonRoot", kMethodFamily | kMethodStatic, {"g1", "g2"});
    d.AddMethod<&Self::HandlePointerExitAndEnter>("HandlePointerExitAndEnter", kMethodFamily,
                                                  {"currentPointerData", "newEnterTarget"});
    d.AddMethod<&Self::GetAxisEventData>("GetAxisEventData", kMethodFamily | kMethodVirtual | kMethodNewSlot,
                                         {"x", "y", "moveDeadZone"});
    d.AddMethod<&Self::GetBaseEventData>("GetBaseEventData", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::IsPointerOverGameObject>("IsPointerOverGameObject", kSlot, {"pointerId"});
    d.AddMethod<&Self::ShouldActivateModule>("ShouldActivateModule", kSlot);
    d.AddMethod<&Self::DeactivateModule>("DeactivateModule", kSlot);
    d.AddMethod<&Self::ActivateModule>("ActivateModule", kSlot);
    d.AddMethod<&Self::UpdateModule>("UpdateModule", kSlot);
    d.AddMethod<&Self::IsModuleSupported>("IsModuleSupported", kSlot);
}

BREVIX_DEFINE_CLASS(EventSystem, UIBehaviour, kEngineImage, kEventSystemsNamespace, "EventSystem",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = EventSystem;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Event/Event System"}, {}, {}, {}});
    d.AddField("m_SystemInputModules", &Self::m_SystemInputModules, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CurrentInputModule", &Self::m_CurrentInputModule, kFieldPrivate | kFieldNotSerialized);
    // The three fields wrapped in StoredField are private yet serialized. The remaining instance
    // fields are run-time state and carry the not serialized flag.
    StoredField(d.AddField("m_FirstSelected", &Self::m_FirstSelected, kFieldPrivate), {"m_Selected"});
    StoredField(d.AddField("m_sendNavigationEvents", &Self::m_sendNavigationEvents, kFieldPrivate), {});
    StoredField(d.AddField("m_DragThreshold", &Self::m_DragThreshold, kFieldPrivate), {});
    d.AddField("m_CurrentSelected", &Self::m_CurrentSelected, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_LastSelected", &Self::m_LastSelected, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_SelectionGuard", &Self::m_SelectionGuard, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_DummyData", &Self::m_DummyData, kFieldPrivate | kFieldNotSerialized);
    // Static, so all event systems share it; Update compares against it to let just one of them
    // run.
    d.AddStaticField("<current>k__BackingField", &Self::s_Current, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_current>("get_current", kProperty | kMethodStatic);
    d.AddMethod<&Self::set_current>("set_current", kProperty | kMethodStatic, {"value"});
    d.AddMethod<&Self::get_sendNavigationEvents>("get_sendNavigationEvents", kProperty);
    d.AddMethod<&Self::set_sendNavigationEvents>("set_sendNavigationEvents", kProperty, {"value"});
    d.AddMethod<&Self::get_pixelDragThreshold>("get_pixelDragThreshold", kProperty);
    d.AddMethod<&Self::set_pixelDragThreshold>("set_pixelDragThreshold", kProperty, {"value"});
    d.AddMethod<&Self::get_currentInputModule>("get_currentInputModule", kProperty);
    d.AddMethod<&Self::get_firstSelectedGameObject>("get_firstSelectedGameObject", kProperty);
    d.AddMethod<&Self::set_firstSelectedGameObject>("set_firstSelectedGameObject", kProperty, {"value"});
    d.AddMethod<&Self::get_currentSelectedGameObject>("get_currentSelectedGameObject", kProperty);
    d.AddMethod<&Self::get_lastSelectedGameObject>("get_lastSelectedGameObject", kProperty);
    d.AddMethod<&Self::get_alreadySelecting>("get_alreadySelecting", kProperty);
    d.AddMethod<&Self::get_baseEventDataCache>("get_baseEventDataCache", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::UpdateModules>("UpdateModules", kMethodPublic);
    d.AddMethod<static_cast<void (Self::*)(GameObject*, BaseEventData*)>(&Self::SetSelectedGameObject)>(
        "SetSelectedGameObject", kMethodPublic, {"selected", "pointer"});
    d.AddMethod<static_cast<void (Self::*)(GameObject*)>(&Self::SetSelectedGameObject)>("SetSelectedGameObject",
                                                                                      kMethodPublic, {"selected"});
    d.AddMethod<&Self::RaycastAll>("RaycastAll", kMethodPublic, {"eventData", "raycastResults"});
    d.AddMethod<static_cast<bool (Self::*)()>(&Self::IsPointerOverGameObject)>("IsPointerOverGameObject", kMethodPublic);
    d.AddMethod<static_cast<bool (Self::*)(int32_t)>(&Self::IsPointerOverGameObject)>("IsPointerOverGameObject",
                                                                                     kMethodPublic, {"pointerId"});
    // Private to scripts; RaycastAll passes it to Sort as the comparer.
    d.AddMethod<&Self::RaycastComparer>("RaycastComparer", kMethodPrivate | kMethodStatic, {"lhs", "rhs"});
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::TickModules>("TickModules", kMethodPrivate);
    d.AddMethod<&Self::ChangeEventModule>("ChangeEventModule", kMethodPublic, {"module"});
    // Virtual with a new slot, so a derived event system can replace the whole frame logic.
    d.AddMethod<&Self::Update>("Update", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine::EventSystems
