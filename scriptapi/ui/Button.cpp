#include "scriptapi/ui/Button.h"

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"

namespace OrmelEngine::UI
{
namespace buttonfile
{
// The fade time is read when the coroutine first runs, not when the submit starts it.
brevix::Enumerator FinishSubmit(Button* button)
{
    const float fadeTime = button->m_Colors.m_FadeDuration;
    float elapsedTime = 0.0f;
    while (elapsedTime < fadeTime)
    {
        elapsedTime += Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    button->CallDoStateTransition(button->get_currentSelectionState(), false);
}
} // namespace buttonfile

void Button::ctor()
{
    Selectable::ctor();
    m_OnClick = brevix::New<ButtonClickedEvent>();
    m_OnClick->ctor();
}

void Button::Press()
{
    if (!CallIsActive() || !CallIsInteractable())
        return;
    brevix::NotNull(m_OnClick)->Invoke();
}

void Button::OnPointerClick(EventSystems::PointerEventData* eventData)
{
    if (brevix::NotNull(eventData)->get_button() != EventSystems::PointerEventData::InputButton::Left)
        return;
    Press();
}

void Button::OnSubmit(EventSystems::BaseEventData*)
{
    Press();
    // The listeners may have disabled the button or switched interaction off.
    if (!CallIsActive() || !CallIsInteractable())
        return;
    CallDoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

brevix::IEnumerator* Button::OnFinishSubmit()
{
    return buttonfile::FinishSubmit(this).AsEnumerator();
}

BREVIX_DEFINE_CLASS(Button::ButtonClickedEvent, Events::OrmelEvent, kEngineImage, kUINamespace,
                    "Button+ButtonClickedEvent", brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&Button::ButtonClickedEvent::ctor>();
}

BREVIX_DEFINE_CLASS(Button, Selectable, kEngineImage, kUINamespace, "Button", brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Button;
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(EventSystems::IPointerClickHandler::StaticClass());
    d.AddInterface(EventSystems::ISubmitHandler::StaticClass());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Button"}, {30.0}, {}, {}});
    StoredField(d.AddField("m_OnClick", &Self::m_OnClick, kFieldPrivate), {"onClick"});
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_onClick>("get_onClick", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_onClick>("set_onClick", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::Press>("Press", kMethodPrivate);
    d.AddMethod<&Self::OnPointerClick>("OnPointerClick", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnFinishSubmit>("OnFinishSubmit", kMethodPrivate);
}
} // namespace OrmelEngine::UI
