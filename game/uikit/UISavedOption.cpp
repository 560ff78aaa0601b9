/*
 * Ties a pop-up list, a toggle or a group of child toggles to one preferences key. Awake finds the
 * controls, and OnEnable attaches the save handlers and then restores the stored state. A list or
 * toggle is written by its change handler, while a group has no handler and is written in
 * OnDisable. All reads and writes go through get_key, so changing keyName or the object's name
 * while running moves later saves to another key.
 */
#include "game/uikit/UISavedOption.h"

#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/UIToggle.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
namespace uisavedoption_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Looks the handler up by name among methods without parameters, so the name must match one
// registered at the end of the file. Each call builds a new delegate; the one given to Remove is
// not the object given to Add.
EventDelegate::Callback* Bound(UISavedOption* self, const char* method)
{
    return brevix::NewDelegate<EventDelegate::Callback>(self, brevix::ClassFindMethod(self->klass, method, 0));
}

// Every child toggle, the inactive ones too, in hierarchy order.
brevix::Array<UIToggle*>* ChildToggles(UISavedOption* self)
{
    return self->GetComponentsInChildren<UIToggle>(true);
}
} // namespace uisavedoption_detail

// Without a keyName, objects of the same name share one entry: two called Volume both use "VEXA
// State: Volume".
brevix::String* UISavedOption::get_key()
{
    if (!brevix::Strings::IsNullOrEmpty(keyName))
        return keyName;
    return brevix::Strings::Concat(brevix::Intern(u"VEXA State: "), get_name());
}

void UISavedOption::Awake()
{
    mList = GetComponent<UIPopupList>();
    mCheck = GetComponent<UIToggle>();
}

// Handlers are attached before the value is restored. When both controls are present both get a
// handler, but only the list is restored.
void UISavedOption::OnEnable()
{
    using uisavedoption_detail::IsSet;
    using OrmelEngine::PlayerPrefs;
    if (IsSet(mList))
        EventDelegate::Add(mList->onChange, uisavedoption_detail::Bound(this, "SaveSelection"));
    if (IsSet(mCheck))
        EventDelegate::Add(mCheck->onChange, uisavedoption_detail::Bound(this, "SaveState"));
    if (IsSet(mList))
    {
        brevix::String* s = PlayerPrefs::GetString(get_key());
        // With nothing stored the list keeps its present selection.
        if (!brevix::Strings::IsNullOrEmpty(s))
            mList->set_value(s);
        return;
    }
    if (IsSet(mCheck))
    {
        // The default of 1 turns the toggle on when nothing has been saved, whatever its state was
        // before.
        mCheck->set_value(PlayerPrefs::GetInt(get_key(), 1) != 0);
        return;
    }
    brevix::String* s = PlayerPrefs::GetString(get_key());
    brevix::Array<UIToggle*>* toggles = uisavedoption_detail::ChildToggles(this);
    for (uint64_t i = 0; i < toggles->Length(); ++i)
    {
        UIToggle* ch = (*toggles)[i];
        // Each toggle is set on or off by comparing names, so a stored name that no child bears
        // sets them all to off.
        ch->set_value(brevix::Strings::Equals(ch->get_name(), s));
    }
}

void UISavedOption::OnDisable()
{
    using uisavedoption_detail::IsSet;
    if (IsSet(mCheck))
        EventDelegate::Remove(mCheck->onChange, uisavedoption_detail::Bound(this, "SaveState"));
    if (IsSet(mList))
        EventDelegate::Remove(mList->onChange, uisavedoption_detail::Bound(this, "SaveSelection"));
    // Lists and toggles save through their handlers, so only a group goes on from here.
    if (IsSet(mCheck) || IsSet(mList))
        return;
    brevix::Array<UIToggle*>* toggles = uisavedoption_detail::ChildToggles(this);
    for (uint64_t i = 0; i < toggles->Length(); ++i)
    {
        UIToggle* ch = (*toggles)[i];
        // The first toggle that is on gives the name and ends the search. If none is on, the
        // earlier entry stays.
        if (ch->get_value())
        {
            OrmelEngine::PlayerPrefs::SetString(get_key(), ch->get_name());
            return;
        }
    }
}

// Reads the list from the static current, not from mList, so a call while no list is current saves
// nothing.
void UISavedOption::SaveSelection()
{
    if (UIPopupList::current != nullptr)
        OrmelEngine::PlayerPrefs::SetString(get_key(), UIPopupList::current->get_value());
}

void UISavedOption::SaveState()
{
    if (UIToggle::current != nullptr)
        OrmelEngine::PlayerPrefs::SetInt(get_key(), UIToggle::current->get_value() ? 1 : 0);
}

BREVIX_DEFINE_CLASS(UISavedOption, OrmelEngine::BrevixBehaviour, kGameImage, "", "UISavedOption", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UISavedOption;
    // Both references are found again in Awake and so are not serialized.
    constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    d.AddField("keyName", &Self::keyName, kFieldPublic);
    d.AddField("mList", &Self::mList, kRunTime);
    d.AddField("mCheck", &Self::mCheck, kRunTime);
    d.AddMethod<&Self::get_key>("get_key", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::SaveSelection>("SaveSelection", kMethodPublic);
    d.AddMethod<&Self::SaveState>("SaveState", kMethodPublic);
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Saved Option"}, {}, {}, {}});
}
} // namespace Game
