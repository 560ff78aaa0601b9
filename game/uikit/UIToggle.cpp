/*
 * An on/off switch that can belong to an exclusive group, plus two helper components that follow
 * it. Enabled toggles sit in one static list, which Set walks to switch off the rest of a group
 * before turning its own toggle on. A change updates the mark, then runs the callbacks with the
 * static current pointing at the announcing toggle, then plays the animation. The helpers
 * subscribe in Awake and, when called, read current to learn the new state. Until Start has run, a
 * toggle only records the state it should begin with.
 */
#include "game/uikit/UIToggle.h"

#include "game/GameScripts.h"
#include "game/uikit/ActiveAnimation.h"
#include "game/uikit/AnnouncementScope.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UITweens.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
namespace uitoggle_detail
{
// False for a destroyed object as well as for a null pointer, which is why stored references are
// tested through it.
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

constexpr float kFadeSeconds = 0.15f;

// The legacy single target joins a list when both are empty (the opposite list with `inverse`);
// beside a filled list it is dropped. Stored data without a list gets an empty one, so the
// toggle's callback never walks a missing list.
template <class T>
void UpgradeTarget(T*& target, bool inverse, brevix::List<T*>*& activate, brevix::List<T*>*& deactivate)
{
    if (activate == nullptr)
        activate = brevix::List<T*>::Create();
    if (deactivate == nullptr)
        deactivate = brevix::List<T*>::Create();
    if (!IsSet(target))
        return;
    // A target moved into a list stays set for now; if the upgrade runs again it finds a filled
    // list and clears the field, so the target is not added twice.
    if (activate->get_Count() == 0 && deactivate->get_Count() == 0)
        (inverse ? deactivate : activate)->Add(target);
    else
        target = nullptr;
}

// Hooks the helper to the toggle on its own object and does nothing if there is none. The handler
// is looked up by the name "Toggle" with no parameters, so the class description must register a
// method under exactly that name.
template <class Self>
void ListenToToggle(Self* self)
{
    UIToggle* toggle = self->template GetComponent<UIToggle>();
    if (!IsSet(toggle))
        return;
    auto* callback =
        brevix::NewDelegate<EventDelegate::Callback>(self, brevix::ClassFindMethod(self->klass, "Toggle", 0));
    EventDelegate::Add(toggle->onChange, callback);
}
} // namespace uitoggle_detail

// Holds enabled toggles only, across all groups; OnEnable and OnDisable maintain it.
BetterList<UIToggle*>* UIToggle::list;
// The toggle whose change is being announced. It serves as the handlers' way to find the sender
// and as the guard in Set against nested announcements.
UIToggle* UIToggle::current;

BetterList<UIToggle*>* UIToggle::GetList()
{
    if (list == nullptr)
        list = BetterList<UIToggle*>::Create();
    return list;
}

void UIToggle::ctor()
{
    UIWidgetContainer::ctor();
    onChange = EventDelegate::NewList();
    // The message name for the older receiver route, used by Announce only when onChange has
    // nothing valid to call.
    functionName = brevix::NewStringUtf8("OnActivate");
    mIsActive = true;
}

// Before Start, mIsActive does not yet reflect the configured state, so the starting value is
// reported instead.
bool UIToggle::get_value()
{
    return mStarted ? mIsActive : startsActive;
}

// This is the guarded way in: a started member of a group cannot be switched off through it unless
// optionCanBeNone is set, so clicking the chosen option leaves it chosen. The group walk calls Set
// directly, because there the old choice has to go off.
void UIToggle::set_value(bool state)
{
    if (!mStarted)
        startsActive = state;
    else if (group == 0 || state || optionCanBeNone)
        Set(state);
}

// Returns the first match in list order, or null if the group has none switched on. Disabled
// toggles are not in the list and so are not found.
UIToggle* UIToggle::GetActiveToggle(int32_t group)
{
    BetterList<UIToggle*>* all = GetList();
    for (int32_t i = 0; i < all->size; ++i)
    {
        UIToggle* toggle = (*all->buffer)[i];
        if (uitoggle_detail::IsSet(toggle) && toggle->group == group && toggle->mIsActive)
            return toggle;
    }
    return nullptr;
}

void UIToggle::OnEnable()
{
    GetList()->Add(this);
}

void UIToggle::OnDisable()
{
    // Once out of the list, a toggle is no longer switched off when another member of its group
    // turns on.
    GetList()->Remove(this);
}

void UIToggle::OnClick()
{
    // The inversion starts from get_value, so a click that arrives before Start flips the starting
    // state.
    if (get_enabled())
        set_value(!get_value());
}

void UIToggle::Start()
{
    using uitoggle_detail::IsSet;
    // The older flag is folded into startsActive once and cleared, so it cannot override the value
    // on a later run.
    if (startsChecked)
    {
        startsChecked = false;
        startsActive = true;
    }
    if (OrmelEngine::Application::get_isPlaying())
    {
        // The starting state shows at once and is announced once, whichever it is.
        mIsActive = !startsActive;
        // Must precede the Set call, which would otherwise take its short path for toggles that
        // have not started and announce nothing.
        mStarted = true;
        // Puts the configured instantTween back when the scope ends, also if a handler throws. The
        // saved copy is made before the flag is forced to true below.
        struct KeepInstant
        {
            bool& flag;
            bool saved;
            ~KeepInstant() { flag = saved; }
        } keep{instantTween, instantTween};
        instantTween = true;
        Set(startsActive);
        return;
    }
    // Reached only outside play: older fields are moved to their current counterparts, and only
    // where the counterpart is still empty, so a newer choice is kept.
    if (IsSet(checkSprite) && !IsSet(activeSprite))
    {
        activeSprite = checkSprite;
        checkSprite = nullptr;
    }
    if (IsSet(checkAnimation) && !IsSet(activeAnimation))
    {
        activeAnimation = checkAnimation;
        checkAnimation = nullptr;
    }
    // With a valid callback list Announce would not use the receiver, so the older pair is
    // cleared.
    if (EventDelegate::IsValid(onChange))
    {
        eventReceiver = nullptr;
        functionName = nullptr;
    }
}

void UIToggle::Set(bool state)
{
    using uitoggle_detail::IsSet;
    if (!mStarted)
    {
        // A member of a started group switched off before its own Start: only the state and the mark.
        mIsActive = state;
        // The toggle's own Start applies startsActive, so recording the state here keeps that
        // Start from undoing the change.
        startsActive = state;
        if (IsSet(activeSprite))
            activeSprite->set_alpha(state ? 1.0f : 0.0f);
        return;
    }
    if (mIsActive == state)
        return;
    // Only switching on involves the group. The calls below pass false and so do not walk the list
    // themselves, which keeps the recursion one level deep unless handlers add to it.
    if (state && group != 0)
    {
        BetterList<UIToggle*>* all = GetList();
        // A handler may enable or disable toggles: the walk starts again over the new list.
        for (int32_t i = 0, imax = all->size; i < imax;)
        {
            UIToggle* other = (*all->buffer)[i];
            if (other != this && IsSet(other) && other->group == group)
                other->Set(false);
            // Starting over does not repeat announcements: started toggles already switched off
            // leave Set at the unchanged-state test.
            if (all->size != imax)
            {
                imax = all->size;
                i = 0;
            }
            else
            {
                ++i;
            }
        }
    }
    // Set after the rest of the group is off and before the announcement, so handlers that read
    // the value see the new one. Moving from A to B announces A's switch-off first, then B's
    // switch-on.
    mIsActive = state;
    if (IsSet(activeSprite))
    {
        if (instantTween)
            activeSprite->set_alpha(state ? 1.0f : 0.0f);
        else
            TweenAlpha::Begin(activeSprite->get_gameObject(), uitoggle_detail::kFadeSeconds, state ? 1.0f : 0.0f);
    }
    // A toggle changed from inside another toggle's handler still updates its state, mark and
    // animation, but its own callbacks do not run. This stops handlers that set each other from
    // looping.
    if (current == nullptr)
        Announce();
    if (IsSet(activeAnimation))
    {
        using namespace AnimationOrTween;
        ActiveAnimation* aa = ActiveAnimation::Play(activeAnimation, nullptr, state ? Direction::Forward : Direction::Reverse,
                                                    EnableCondition::DoNothing, DisableCondition::DoNotDisable);
        // Jumps to the end of the clip, so a toggle does not visibly animate into its starting
        // state.
        if (instantTween && IsSet(aa))
            aa->Finish();
    }
}

void UIToggle::Announce()
{
    // Keeps current on this toggle while the handlers run, which the helpers' Toggle methods
    // depend on.
    AnnouncementScope<UIToggle> announcing(current, this);
    // The two routes exclude each other: a valid onChange wins, and the named message with the
    // boxed state is sent only without one. A receiver lacking that method is not an error.
    if (EventDelegate::IsValid(onChange))
        EventDelegate::Execute(onChange);
    else if (uitoggle_detail::IsSet(eventReceiver) && !brevix::Strings::IsNullOrEmpty(functionName))
        eventReceiver->SendMessage(functionName, brevix::BoxValue(mIsActive),
                                   OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

// ---- UIToggledComponents -----------------------------------------------------------------------

void UIToggledComponents::ctor()
{
    BrevixBehaviour::ctor();
    activate = brevix::List<OrmelEngine::BrevixBehaviour*>::Create();
    deactivate = brevix::List<OrmelEngine::BrevixBehaviour*>::Create();
}

void UIToggledComponents::Awake()
{
    // The lists must be ready before the handler is attached, because Toggle walks both without a
    // null test.
    uitoggle_detail::UpgradeTarget(target, inverse, activate, deactivate);
    uitoggle_detail::ListenToToggle(this);
}

void UIToggledComponents::Toggle()
{
    using uitoggle_detail::IsSet;
    // Without a current toggle the call did not come from an announcement and there is no state to
    // apply.
    if (!get_enabled() || UIToggle::current == nullptr)
        return;
    const bool on = UIToggle::current->get_value();
    // A behaviour destroyed since the list was stored is passed over.
    for (int32_t i = 0; i < activate->get_Count(); ++i)
        if (OrmelEngine::BrevixBehaviour* b = activate->get_Item(i); IsSet(b))
            b->set_enabled(on);
    // This pass runs second, so a behaviour present in both lists ends up with the deactivate
    // setting: disabled when the toggle is on.
    for (int32_t i = 0; i < deactivate->get_Count(); ++i)
        if (OrmelEngine::BrevixBehaviour* b = deactivate->get_Item(i); IsSet(b))
            b->set_enabled(!on);
}

// ---- UIToggledObjects --------------------------------------------------------------------------

void UIToggledObjects::ctor()
{
    BrevixBehaviour::ctor();
    activate = brevix::List<OrmelEngine::GameObject*>::Create();
    deactivate = brevix::List<OrmelEngine::GameObject*>::Create();
}

void UIToggledObjects::Awake()
{
    // Same order as in UIToggledComponents: the older single target is merged into the lists
    // before the first announcement can arrive.
    uitoggle_detail::UpgradeTarget(target, inverse, activate, deactivate);
    uitoggle_detail::ListenToToggle(this);
}

void UIToggledObjects::Toggle()
{
    if (UIToggle::current == nullptr)
        return;
    const bool on = UIToggle::current->get_value();
    if (!get_enabled())
        return;
    // Entries may be null or destroyed; Set filters them, so the loops hand them over unchecked.
    // An object in both lists ends with the state from the second loop.
    for (int32_t i = 0; i < activate->get_Count(); ++i)
        Set(activate->get_Item(i), on);
    for (int32_t i = 0; i < deactivate->get_Count(); ++i)
        Set(deactivate->get_Item(i), !on);
}

void UIToggledObjects::Set(OrmelEngine::GameObject* go, bool state)
{
    if (uitoggle_detail::IsSet(go))
        VEXATools::SetActive(go, state);
}

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(UIToggle, UIWidgetContainer, kGameImage, "", "UIToggle", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIToggle;
    using OrmelEngine::Serialization::StoredField;
    // The older private fields still have to load so that Start can convert them, but they are
    // kept out of the inspector.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    d.AddStaticField("list", &Self::list, kFieldPublic);
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("group", &Self::group, kFieldPublic);
    d.AddField("activeSprite", &Self::activeSprite, kFieldPublic);
    d.AddField("activeAnimation", &Self::activeAnimation, kFieldPublic);
    d.AddField("startsActive", &Self::startsActive, kFieldPublic);
    d.AddField("instantTween", &Self::instantTween, kFieldPublic);
    d.AddField("optionCanBeNone", &Self::optionCanBeNone, kFieldPublic);
    d.AddField("onChange", &Self::onChange, kFieldPublic);
    storedHidden(d.AddField("checkSprite", &Self::checkSprite, kFieldPrivate));
    storedHidden(d.AddField("checkAnimation", &Self::checkAnimation, kFieldPrivate));
    storedHidden(d.AddField("eventReceiver", &Self::eventReceiver, kFieldPrivate));
    storedHidden(d.AddField("functionName", &Self::functionName, kFieldPrivate));
    storedHidden(d.AddField("startsChecked", &Self::startsChecked, kFieldPrivate));
    // Neither flag is stored, so a loaded toggle counts as not started and takes its state from
    // startsActive.
    d.AddField("mIsActive", &Self::mIsActive, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_value>("get_value", kProperty);
    d.AddMethod<&Self::set_value>("set_value", kProperty, {"value"});
    // The isChecked accessors stay callable but are marked obsolete in favour of value.
    d.AddMethod<&Self::get_isChecked>("get_isChecked", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    d.AddMethod<&Self::set_isChecked>("set_isChecked", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    d.AddMethod<&Self::GetActiveToggle>("GetActiveToggle", kMethodPublic | kMethodStatic, {"group"});
    d.AddMethod<&Self::Set>("Set", kMethodPublic, {"state"});
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    // Lets Start run outside play too, which is how its conversion of the older fields is reached.
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Toggle"}, {}, {}, {}});
}

namespace uitoggle_detail
{
// Both helper classes have the same fields and methods, so one template registers them; Self must
// provide the members named here.
template <class Self>
void DescribeToggled(brevix::ClassBuilder<Self>& d, const char* menu)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("activate", &Self::activate, kFieldPublic);
    d.AddField("deactivate", &Self::deactivate, kFieldPublic);
    // Public for code yet hidden in the inspector, since Awake folds target and inverse into the
    // lists.
    StoredField(d.AddField("target", &Self::target, kFieldPublic))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    StoredField(d.AddField("inverse", &Self::inverse, kFieldPublic))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    d.template AddCtor<&Self::ctor>();
    d.template AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    // ListenToToggle finds the handler by this registered name, so renaming it here breaks the
    // subscription.
    d.template AddMethod<&Self::Toggle>("Toggle", kMethodPublic);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {menu}, {}, {}, {}});
}
} // namespace uitoggle_detail

BREVIX_DEFINE_CLASS(UIToggledComponents, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIToggledComponents",
                    brevix::kTypePublic)
{
    uitoggle_detail::DescribeToggled(d, "VEXA/Interaction/Toggled Components");
    d.AddAttribute(brevix::CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    // Makes the engine keep a UIToggle on the same object, which is where ListenToToggle looks for
    // one. UIToggledObjects declares no such need and stays idle without a toggle.
    d.AddAttribute(
        brevix::CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIToggle::StaticClass()}, {}});
}

BREVIX_DEFINE_CLASS(UIToggledObjects, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIToggledObjects",
                    brevix::kTypePublic)
{
    uitoggle_detail::DescribeToggled(d, "VEXA/Interaction/Toggled Objects");
    d.AddMethod<&UIToggledObjects::Set>("Set", brevix::kMethodPublic, {"go", "state"});
}
} // namespace Game
