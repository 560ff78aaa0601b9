/*
 * Gives a button its click sound and holds the flag that allows going back. The sound component
 * subscribes to the click listener of its object in Start and takes itself off again in OnDestroy,
 * both through a delegate built by the same helper.
 */
#include "game/frontend/PopUpHelpers.h"

#include "game/GameScripts.h"
#include "game/framework/PlaySound.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIEventListener.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"

namespace Game
{
namespace popuphelpers
{
// Builds a new delegate on each call. Unsubscribe still finds the one added in Start, because
// delegates are equal when target and method are. The 1 is the number of parameters Play takes.
UIEventListener::VoidDelegate* PlayHandler(UIGenericButtonSound* sound)
{
    return Handler<UIEventListener::VoidDelegate>(UIGenericButtonSound::StaticClass(), sound, "Play", 1);
}
} // namespace popuphelpers

void UIGenericButtonSound::ctor() { SoundName = brevix::Intern(u"ButtonGeneric"); }

void UIGenericButtonSound::Start()
{
    UIEventListener* listener = UIEventListener::Get(get_gameObject());
    Subscribe(listener->onClick, popuphelpers::PlayHandler(this));
}

void UIGenericButtonSound::Play(OrmelEngine::GameObject*)
{
    PlaySound::Play(SoundName);
}

void UIGenericButtonSound::OnDestroy()
{
    // The listener goes with the object; while it is still there, it must stop calling us.
    UIEventListener* listener = get_gameObject()->GetComponent<UIEventListener>();
    if (OrmelEngine::Object::op_Implicit(listener))
        Unsubscribe(listener->onClick, popuphelpers::PlayHandler(this));
}

void UIReturn::ctor() { EnableReturn = true; }

// Only raises the flag, which also starts out true; nothing in this class lowers it.
void UIReturn::OnEnableReturn() { EnableReturn = true; }

BREVIX_DEFINE_CLASS(UIGenericButtonSound, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIGenericButtonSound",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIGenericButtonSound;
    // Ties the component to objects that carry a UIButton, the source of the clicks it answers.
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIButton::StaticClass()}});
    StoredField(d.AddField("SoundName", &Self::SoundName));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Play>("Play", kMethodPrivate, {"go"});
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(UIReturn, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIReturn", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIReturn;
    StoredField(d.AddField("loader", &Self::loader));
    StoredField(d.AddField("blokcker1", &Self::blokcker1));
    StoredField(d.AddField("EnableReturn", &Self::EnableReturn));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnableReturn>("OnEnableReturn");
}
} // namespace Game
