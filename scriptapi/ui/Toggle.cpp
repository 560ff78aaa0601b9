/*
 * Carries a change of an on/off value through the toggle, its group and its listeners. Clicks and
 * submits go through InternalToggle to Set, which stores the new value before asking the group,
 * because the group judges by the m_IsOn of its registered toggles. NotifyToggleOn then calls back
 * into Set on the others, so one change can run several nested Set calls, each with its own fade
 * and event. Enabling registers a toggle with its group and disabling removes it; an active toggle
 * must be registered before its value changes. The descriptions at the end expose both classes and
 * the transition enum to scripts.
 */
#include "scriptapi/ui/Toggle.h"

#include "scriptapi/Attributes/Attributes.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace OrmelEngine::UI
{
namespace togglefile
{
// The list is read live, by index and with the count taken anew each step, so toggles switched or
// registered during the walk can change what is still to come.
brevix::Enumerator ActiveOf(brevix::List<Toggle*>* toggles)
{
    for (int32_t i = 0; i < toggles->get_Count(); ++i)
    {
        Toggle* toggle = toggles->get_Item(i);
        if (toggle->m_IsOn)
            co_yield toggle;
    }
}
} // namespace togglefile

// ---- Toggle ------------------------------------------------------------------------------------

void Toggle::ctor()
{
    Selectable::ctor();
    toggleTransition = ToggleTransition::Fade;
    // Set passes this through NotNull, so the event object has to exist even when nobody listens.
    onValueChanged = brevix::New<ToggleEvent>();
    onValueChanged->ctor();
}

void Toggle::set_group(ToggleGroup* value)
{
    // The group is stored by SetToggleGroup itself: storing it first would hide the old group
    // from it, which would keep this toggle registered there and never switch the new group's
    // other toggles off.
    SetToggleGroup(value, true);
    // Joining a group does not write this toggle's own value, so the mark is only brought to its
    // present state, without a fade.
    PlayEffect(true);
}

// Leaves the current group, stores the new one if asked, then registers with whatever m_Group now
// holds. With setMemberValue false the field is kept, which lets OnEnable and OnDisable change the
// registration without changing the choice of group.
void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue)
{
    // Taken before the field can change, since the last test compares against it.
    ToggleGroup* oldGroup = m_Group;
    if (OrmelEngine::Object::op_Inequality(m_Group, nullptr))
        m_Group->UnregisterToggle(this);
    if (setMemberValue)
        m_Group = newGroup;
    // This reads m_Group, not newGroup: the null passed by OnDisable leaves the field set, so
    // CallIsActive decides whether the toggle goes back in.
    if (OrmelEngine::Object::op_Inequality(m_Group, nullptr) && CallIsActive())
        m_Group->RegisterToggle(this);
    // A toggle that arrives switched on wins over the group it joins. Registration has to come
    // first, or NotifyToggleOn would raise. OnEnable passes the group already held, so enabling
    // again switches nothing off.
    if (OrmelEngine::Object::op_Inequality(newGroup, nullptr) && OrmelEngine::Object::op_Inequality(newGroup, oldGroup) &&
        m_IsOn && CallIsActive())
        m_Group->NotifyToggleOn(this);
}

// If B is switched on while A is on, B stores true, A's nested Set(false) finds B on and stays
// off, A's listeners hear false, and only then do B's hear true.
void Toggle::Set(bool value, bool sendCallback)
{
    // This also keeps the group's set_isOn(false) from raising events on toggles that are already
    // off.
    if (m_IsOn == value)
        return;
    m_IsOn = value;
    if (OrmelEngine::Object::op_Inequality(m_Group, nullptr) && CallIsActive())
    {
        // This toggle's false is already stored, so AnyTogglesOn answers for the others alone.
        if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->m_AllowSwitchOff))
        {
            m_IsOn = true;
            m_Group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    // Sends m_IsOn rather than value, because the group may have overruled the request.
    if (sendCallback)
        brevix::NotNull(onValueChanged)->Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool instant)
{
    // A toggle may have no graphic; it then works as usual and has nothing to fade.
    if (OrmelEngine::Object::op_Equality(graphic, nullptr))
        return;
    graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeDuration, true);
}

void Toggle::InternalToggle()
{
    // These limits apply to clicks and submits only; set_isOn called directly skips them.
    if (!CallIsActive() || !CallIsInteractable())
        return;
    set_isOn(!m_IsOn);
}

void Toggle::OnPointerClick(EventSystems::PointerEventData* eventData)
{
    if (brevix::NotNull(eventData)->get_button() != EventSystems::PointerEventData::InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // The group's list is not serialized, so this registration is what fills it again.
    SetToggleGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

// ---- ToggleGroup -------------------------------------------------------------------------------

void ToggleGroup::ctor()
{
    UIBehaviour::ctor();
    m_Toggles = brevix::List<Toggle*>::Create();
}

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle)
{
    // Null and unregistered toggles are refused alike. Set depends on SetToggleGroup having
    // registered the toggle by the time it notifies.
    if (toggle == nullptr || !m_Toggles->Contains(toggle))
    {
        brevix::String* message = brevix::Strings::Format(
            brevix::NewStringUtf8("Toggle {0} is not part of ToggleGroup {1}"), static_cast<brevix::Object*>(toggle),
            static_cast<brevix::Object*>(this));
        brevix::RaiseArgument(brevix::ToUtf8(message));
    }
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle)
{
    ValidateToggleIsInGroup(toggle);
    // Each set_isOn may run listeners that register or unregister toggles, so the count is read
    // again at every step.
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        Toggle* other = m_Toggles->get_Item(i);
        if (other != toggle)
            other->set_isOn(false);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    if (m_Toggles->Contains(toggle))
        m_Toggles->Remove(toggle);
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    // With one entry per toggle, a single Remove takes it out completely.
    if (!m_Toggles->Contains(toggle))
        m_Toggles->Add(toggle);
}

// Looks only at registered toggles, so one that is on but has left the list does not count.
bool ToggleGroup::AnyTogglesOn()
{
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        Toggle* toggle = m_Toggles->get_Item(i);
        if (toggle->m_IsOn)
            return OrmelEngine::Object::op_Inequality(toggle, nullptr);
    }
    return false;
}

brevix::IEnumerator* ToggleGroup::ActiveToggles()
{
    return togglefile::ActiveOf(m_Toggles).AsEnumerator();
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool oldAllowSwitchOff = m_AllowSwitchOff;
    // Without this the last toggle to go off would find no other on and switch itself back.
    // Afterwards the group can have none on even though the restored flag is false.
    m_AllowSwitchOff = true;
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
        m_Toggles->get_Item(i)->set_isOn(false);
    m_AllowSwitchOff = oldAllowSwitchOff;
}

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(Toggle::ToggleEvent, Events::OrmelEventOf<bool>, kEngineImage, kUINamespace, "Toggle+ToggleEvent",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&Toggle::ToggleEvent::ctor>();
}

BREVIX_DEFINE_CLASS(Toggle, Selectable, kEngineImage, kUINamespace, "Toggle", brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Toggle;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    // Without the new-slot flag a method replaces the base's virtual one, while kVirtual opens a
    // slot of its own.
    constexpr uint32_t kOverride = kMethodFamily | kMethodVirtual;
    d.AddInterface(EventSystems::IPointerClickHandler::StaticClass());
    d.AddInterface(EventSystems::ISubmitHandler::StaticClass());
    d.AddInterface(ICanvasElement::StaticClass());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Toggle"}, {35.0}, {}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    StoredField(d.AddField("toggleTransition", &Self::toggleTransition, kFieldPublic));
    StoredField(d.AddField("graphic", &Self::graphic, kFieldPublic));
    StoredField(d.AddField("m_Group", &Self::m_Group, kFieldPrivate));
    StoredField(d.AddField("onValueChanged", &Self::onValueChanged, kFieldPublic));
    StoredField(d.AddField("m_IsOn", &Self::m_IsOn, kFieldPrivate), {"m_IsActive"})
        .customAttributes.push_back(
            CustomAttribute{TooltipAttribute::StaticClass(), {"Is the toggle currently on or off?"}, {}, {}, {}});
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_group>("get_group", kProperty);
    d.AddMethod<&Self::set_group>("set_group", kProperty, {"value"});
    d.AddMethod<&Self::get_isOn>("get_isOn", kProperty);
    d.AddMethod<&Self::set_isOn>("set_isOn", kProperty, {"value"});
    // Set has two overloads, so the casts are needed to say which one's address is meant.
    d.AddMethod<static_cast<void (Self::*)(bool)>(&Self::Set)>("Set", kMethodPrivate, {"value"});
    d.AddMethod<static_cast<void (Self::*)(bool, bool)>(&Self::Set)>("Set", kMethodPrivate, {"value", "sendCallback"});
    d.AddMethod<&Self::SetToggleGroup>("SetToggleGroup", kMethodPrivate, {"newGroup", "setMemberValue"});
    d.AddMethod<&Self::PlayEffect>("PlayEffect", kMethodPrivate, {"instant"});
    d.AddMethod<&Self::InternalToggle>("InternalToggle", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kOverride);
    d.AddMethod<&Self::Start>("Start", kOverride);
    d.AddMethod<&Self::OnDisable>("OnDisable", kOverride);
    d.AddMethod<&Self::Rebuild>("Rebuild", kVirtual, {"executing"});
    d.AddMethod<&Self::OnPointerClick>("OnPointerClick", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kVirtual, {"eventData"});
}

BREVIX_DEFINE_CLASS(ToggleGroup, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "ToggleGroup",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = ToggleGroup;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Toggle Group"}, {36.0}, {}, {}});
    StoredField(d.AddField("m_AllowSwitchOff", &Self::m_AllowSwitchOff, kFieldPrivate));
    d.AddField("m_Toggles", &Self::m_Toggles, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_allowSwitchOff>("get_allowSwitchOff", kProperty);
    d.AddMethod<&Self::set_allowSwitchOff>("set_allowSwitchOff", kProperty, {"value"});
    d.AddMethod<&Self::RegisterToggle>("RegisterToggle", kMethodPublic, {"toggle"});
    d.AddMethod<&Self::UnregisterToggle>("UnregisterToggle", kMethodPublic, {"toggle"});
    d.AddMethod<&Self::NotifyToggleOn>("NotifyToggleOn", kMethodPublic, {"toggle"});
    d.AddMethod<&Self::AnyTogglesOn>("AnyTogglesOn", kMethodPublic);
    d.AddMethod<&Self::ActiveToggles>("ActiveToggles", kMethodPublic);
    d.AddMethod<&Self::SetAllTogglesOff>("SetAllTogglesOff", kMethodPublic);
    d.AddMethod<&Self::ValidateToggleIsInGroup>("ValidateToggleIsInGroup", kMethodPrivate, {"toggle"});
}
} // namespace OrmelEngine::UI

// This stands outside the namespace, so the enum and the constants need their full names.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::Toggle::ToggleTransition, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "Toggle+ToggleTransition")
{
    using ToggleTransition = OrmelEngine::UI::Toggle::ToggleTransition;
    BREVIX_ENUM_VALUE(ToggleTransition, None);
    BREVIX_ENUM_VALUE(ToggleTransition, Fade);
}
