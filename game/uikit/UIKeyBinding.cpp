/*
 * Polls one bound key in Update and turns it into UI events for the object that carries the
 * component. Start looks for a text input on the same object and, if there is one, listens to its
 * submit event. Depending on the action, Update either sends press, release and click through
 * UICamera or selects the object when the key goes up. OnSubmit and Update share mIgnoreUp, which
 * the first raises and the second uses up. The registration at the end makes the fields and
 * methods known to the script runtime by name.
 */
#include "game/uikit/UIKeyBinding.h"

#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIInput.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Input.h"

namespace Game
{
void UIKeyBinding::Start()
{
    UIInput* input = GetComponent<UIInput>();
    mIsInput = OrmelEngine::Object::op_Implicit(input);
    // The delegate looks OnSubmit up by its name and zero parameters, so this string must match
    // the name registered at the end.
    if (mIsInput)
        EventDelegate::Add(input->onSubmit, brevix::NewDelegate<EventDelegate::Callback>(
                                                this, brevix::ClassFindMethod(klass, "OnSubmit", 0)));
}

void UIKeyBinding::OnSubmit()
{
    // A submit made with another key, or without the modifier, leaves the flag down, and the next
    // release of the bound key still selects.
    if (UICamera::currentKey == keyCode && IsModifierActive())
        mIgnoreUp = true;
}

bool UIKeyBinding::IsModifierActive()
{
    using OrmelEngine::Input;
    using OrmelEngine::KeyCode;
    switch (modifier)
    {
    // None asks for nothing, so an unmodified binding also works while Shift or Control happens to
    // be held.
    case Modifier::None:
        return true;
    case Modifier::Shift:
        return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    case Modifier::Control:
        return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    case Modifier::Alt:
        return Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    }
    return false;
}

void UIKeyBinding::Update()
{
    using OrmelEngine::Input;
    if (keyCode == OrmelEngine::KeyCode::None || !IsModifierActive())
        return;
    if (action == Action::PressAndClick)
    {
        // A focused input owns the keyboard; without this return, typing the bound letter into it
        // would click the object.
        if (UICamera::inputHasFocus)
            return;
        if (UICamera::controller == nullptr)
            UICamera::controller = NewObject<UICamera::MouseOrTouch>();
        // Handlers reached through Notify may read the current touch, so it is pointed at this
        // object before anything is sent.
        UICamera::currentTouch = UICamera::controller;
        UICamera::currentScheme = UICameraControlScheme::Mouse;
        UICamera::currentTouch->current = get_gameObject();
        if (Input::GetKeyDown(keyCode))
        {
            mPress = true;
            UICamera::Notify(get_gameObject(), brevix::Intern(u"OnPress"), brevix::BoxValue(true));
        }
        if (Input::GetKeyUp(keyCode))
        {
            UICamera::Notify(get_gameObject(), brevix::Intern(u"OnPress"), brevix::BoxValue(false));
            // The release above is sent in any case, but a click needs a press seen by this
            // binding: a key that was already down when the binding began gives OnPress false and
            // no OnClick.
            if (mPress)
            {
                UICamera::Notify(get_gameObject(), brevix::Intern(u"OnClick"), nullptr);
                mPress = false;
            }
        }
        // The touch stays the controller's; only the object it stood for is let go.
        UICamera::currentTouch->current = nullptr;
    }
    else if (action == Action::Select && Input::GetKeyUp(keyCode))
    {
        if (mIsInput)
        {
            if (!mIgnoreUp && !UICamera::inputHasFocus)
                UICamera::set_selectedObject(get_gameObject());
            // Cleared whether or not it was needed, so one submit swallows at most one release.
            mIgnoreUp = false;
        }
        else
        {
            UICamera::set_selectedObject(get_gameObject());
        }
    }
}

BREVIX_DEFINE_CLASS(UIKeyBinding, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIKeyBinding", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIKeyBinding;
    // These flags describe a keystroke in progress and are kept out of the stored data.
    constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    d.AddField("keyCode", &Self::keyCode, kFieldPublic);
    d.AddField("modifier", &Self::modifier, kFieldPublic);
    d.AddField("action", &Self::action, kFieldPublic);
    d.AddField("mIgnoreUp", &Self::mIgnoreUp, kRunTime);
    d.AddField("mIsInput", &Self::mIsInput, kRunTime);
    d.AddField("mPress", &Self::mPress, kRunTime);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kMethodPrivate);
    d.AddMethod<&Self::IsModifierActive>("IsModifierActive", kMethodPrivate);
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Key Binding"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIKeyBindingAction, Game::kGameImage, "", "UIKeyBinding+Action")
{
    BREVIX_ENUM_VALUE(Game::UIKeyBindingAction, PressAndClick);
    BREVIX_ENUM_VALUE(Game::UIKeyBindingAction, Select);
}

BREVIX_DEFINE_ENUM(Game::UIKeyBindingModifier, Game::kGameImage, "", "UIKeyBinding+Modifier")
{
    BREVIX_ENUM_VALUE(Game::UIKeyBindingModifier, None);
    BREVIX_ENUM_VALUE(Game::UIKeyBindingModifier, Shift);
    BREVIX_ENUM_VALUE(Game::UIKeyBindingModifier, Control);
    BREVIX_ENUM_VALUE(Game::UIKeyBindingModifier, Alt);
}
