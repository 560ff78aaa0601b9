#pragma once
// What the three volume components share: the audio sources of their game object, taken on
// awake, set to a volume whenever their class's volume changes.
#include "game/GameScripts.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Object.h"

namespace Game::volumesources
{
// The component's sources, and its OnSetVolume added to the class's broadcast.
template <class C>
void Join(C* component)
{
    component->sources = component->template GetComponents<OrmelEngine::AudioSource>();
    Subscribe(C::SetVolume, Handler<brevix::Action>(C::StaticClass(), component, "OnSetVolume", 0));
}

template <class C>
void Leave(C* component)
{
    Unsubscribe(C::SetVolume, Handler<brevix::Action>(C::StaticClass(), component, "OnSetVolume", 0));
}

// Sets every live source to the volume that `volumeOf` answers, asked once a source.
template <class F>
void Apply(brevix::Array<OrmelEngine::AudioSource*>* sources, F volumeOf)
{
    if (sources == nullptr)
        return;
    for (OrmelEngine::AudioSource* source : *sources)
        if (OrmelEngine::Object::op_Implicit(source))
            source->set_volume(volumeOf());
}
} // namespace Game::volumesources

namespace Game::volumesources
{
// The members every volume component has, described alike.
template <class Self>
void Describe(brevix::ClassBuilder<Self>& d)
{
    using namespace brevix;
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(),
                                   {},
                                   {},
                                   {OrmelEngine::AudioSource::StaticClass()}});
    d.AddStaticField("volume", &Self::volume, kFieldPrivate);
    d.AddStaticField("SetVolume", &Self::SetVolume);
    d.AddField("sources", &Self::sources, kFieldPrivate);
    d.template AddMethod<&Self::get_Volume>("get_Volume", kMethodPublic | kMethodSpecialName);
    d.template AddMethod<&Self::set_Volume>("set_Volume", kMethodPublic | kMethodSpecialName, {"value"});
    d.template AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.template AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.template AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.template AddMethod<&Self::OnSetVolume>("OnSetVolume");
}
} // namespace Game::volumesources
