/*
 * Fades the race's music from one source to the next and moves the camera after the finish, both
 * on GM's events. StartAnimations turns GM::Start and GM::EndRace into pairs of fades, each a
 * tween on the source's game object with a VolumeFade as the target of its callbacks.
 * FinishAnimation sleeps until GM::EndRace and then places the camera in every LateUpdate, by a
 * cut to a viewpoint or by a growing blend towards the kart's side.
 */
#include "game/race/StartAnimations.h"

#include "game/GameScripts.h"
#include "game/online/Tournaments.h"
#include "game/race/Cam.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/RaceAxes.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
namespace
{
using OrmelEngine::AudioSource;
using OrmelEngine::Quaternion;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;
using Tween::LeanTween;

constexpr float kFadeSeconds = 1.0f;

brevix::Action* Handler0(StartAnimations* self, const char* method)
{
    return Handler<brevix::Action>(StartAnimations::StaticClass(), self, method, 0);
}

// The source's volume now goes to 0 and it comes in again from 0 to that volume, playing.
void FadeIn(AudioSource* source)
{
    // Read before the volume is zeroed, since it is the level the fade has to come back to.
    float volume = source->get_volume();
    source->set_volume(0.0f);
    VolumeFade::Start(source, 0.0f, volume, kFadeSeconds, false);
    source->Play();
}

void FadeOut(AudioSource* source)
{
    // Starting from the current volume avoids a jump: a source caught at 0.3 halfway through its
    // fade in goes down from 0.3.
    VolumeFade::Start(source, source->get_volume(), 0.0f, kFadeSeconds, true);
}
} // namespace

// ---- VolumeFade ----------------------------------------------------------------------------------

void VolumeFade::Start(AudioSource* source, float from, float to, float seconds, bool stopAtEnd)
{
    // The tween passes its callbacks no more than a number, so this object carries the source for
    // them.
    auto* fade = brevix::New<VolumeFade>();
    fade->source = brevix::NotNull(source);
    auto* onUpdate = Handler<brevix::ActionOf<float>>(StaticClass(), fade, "SetVolume", 1);
    Tween::LTDescr* tween = LeanTween::value(source->get_gameObject(), onUpdate, from, to, seconds);
    // A fade in gets no completion handler and leaves the source playing.
    if (stopAtEnd)
        tween->setOnComplete(Handler<brevix::Action>(StaticClass(), fade, "StopSource", 0));
}

void VolumeFade::SetVolume(float volume)
{
    // The source may be destroyed while the tween still runs, so each step checks it first.
    if (OrmelEngine::Object::op_Implicit(source))
        source->set_volume(volume);
}

void VolumeFade::StopSource()
{
    if (OrmelEngine::Object::op_Implicit(source))
        source->Stop();
}

// ---- StartAnimations -----------------------------------------------------------------------------

void StartAnimations::Awake()
{
    Subscribe(GM::Start, Handler0(this, "StartRace"));
    Subscribe(GM::EndRace, Handler0(this, "EndRace"));
    // Without a current circuit, `musicGame` keeps the clip it already has.
    if (GM::currentCircuit != nullptr)
    {
        brevix::String* path = brevix::Strings::Concat(brevix::Intern(u"Music/"), GM::currentCircuit->music);
        brevix::NotNull(musicGame)->set_clip(OrmelEngine::Resources::Load<OrmelEngine::AudioClip>(path));
    }
}

brevix::Enumerator StartAnimations::Start()
{
    co_yield NewObject<OrmelEngine::WaitForEndOfFrame>();
    FadeIn(brevix::NotNull(musicStart));
    // The effect starts at its own volume at once; only the music is faded in.
    brevix::NotNull(audioEffectStart)->Play();
}

void StartAnimations::StartRace()
{
    // The start music may still be fading in, and two tweens would then write one volume.
    // Cancelling takes the tweens of the whole game object, so both cancels come before any new
    // fade is started.
    LeanTween::cancel(brevix::NotNull(musicStart)->get_gameObject());
    LeanTween::cancel(brevix::NotNull(audioEffectStart)->get_gameObject());
    LeanTween::update();
    FadeOut(musicStart);
    FadeIn(brevix::NotNull(musicGame));
    FadeOut(audioEffectStart);
}

void StartAnimations::EndRace()
{
    FadeOut(brevix::NotNull(musicGame));
    FadeIn(brevix::NotNull(musicScore));
}

void StartAnimations::OnDestroy()
{
    // The events belong to GM and not to this component, so handlers left on them would call into
    // a destroyed object.
    Unsubscribe(GM::Start, Handler0(this, "StartRace"));
    Unsubscribe(GM::EndRace, Handler0(this, "EndRace"));
}

// ---- FinishAnimation -----------------------------------------------------------------------------

void FinishAnimation::Start()
{
    gameCamera = brevix::NotNull(GM::get_gameCamera())->get_transform();
    // During the race LateUpdate must not touch the camera. The event below still reaches the
    // disabled component, and Enable switches it on.
    set_enabled(false);
    index = 0.0f;
    Subscribe(GM::EndRace, Handler<brevix::Action>(StaticClass(), this, "Enable", 0));
}

void FinishAnimation::Enable()
{
    set_enabled(true);
}

void FinishAnimation::LateUpdate()
{
    Transform* kart = brevix::NotNull(GM::mainCar)->get_transform();
    Vector3 kartPosition = kart->get_position();
    Transform* viewpoints = get_transform();
    Transform* nearest = nullptr;
    // Starting from `radius` makes the search and the range check one test. With a radius of 10
    // and distances 12, 8 and 5, the first is rejected, 8 is taken and then 5 replaces it. At
    // equal distances the earlier child stays.
    float nearestDistance = radius;
    int32_t count = viewpoints->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* viewpoint = viewpoints->GetChild(i);
        float distance = Vector3::Distance(viewpoint->get_position(), kartPosition);
        if (distance < nearestDistance)
        {
            nearest = viewpoint;
            nearestDistance = distance;
        }
    }
    Transform* camera = brevix::NotNull(gameCamera);
    // A viewpoint takes the camera at once, without blending, and the choice is made anew each
    // frame as the kart moves.
    if (nearest != nullptr)
    {
        camera->set_position(nearest->get_position());
        camera->LookAt(kartPosition);
    }
    else
    {
        // Ahead and right turn with the kart, while the height is measured along the world's up,
        // so a leaning kart doesn't tip it.
        Vector3 target = kartPosition + kart->get_forward() * 0.85f + kart->get_right() * 0.6f + kWorldUp * 0.35f;
        // The blend starts from where the camera is now, not from where it began, so `index` is
        // the share of the remaining gap closed this frame: nothing at 0, a quarter at 0.25, all
        // of it at 1.
        camera->set_position(Vector3::Lerp(camera->get_position(), target, index));
        // Worked out from the position just set, so that the view aims a little above the kart
        // from the camera's new place.
        Quaternion look = Quaternion::LookRotation(kartPosition + kWorldUp * 0.25f - camera->get_position());
        camera->set_rotation(Quaternion::Slerp(camera->get_rotation(), look, index));
    }
    // It grows on viewpoint frames too. A kart that leaves the last viewpoint's range after 2
    // seconds finds it at 1, and the camera then goes straight to the side point.
    index += 0.5f * OrmelEngine::Time::get_deltaTime();
}

BREVIX_DEFINE_CLASS(VolumeFade, brevix::Object, kGameImage, "", "VolumeFade", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("source", &VolumeFade::source);
    d.AddMethod<&VolumeFade::Start>("Start", kMethodPublic, {"source", "from", "to", "seconds", "stopAtEnd"});
    // The tween's handlers find this method and StopSource by name and argument count, so a rename
    // has to be made in Start as well.
    d.AddMethod<&VolumeFade::SetVolume>("SetVolume", kMethodPublic, {"volume"});
    d.AddMethod<&VolumeFade::StopSource>("StopSource");
}

BREVIX_DEFINE_CLASS(StartAnimations, OrmelEngine::BrevixBehaviour, kGameImage, "", "StartAnimations",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = StartAnimations;
    d.AddField("audioEffectStart", &Self::audioEffectStart);
    d.AddField("musicStart", &Self::musicStart);
    d.AddField("musicGame", &Self::musicGame);
    d.AddField("musicScore", &Self::musicScore);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::StartRace>("StartRace");
    d.AddMethod<&Self::EndRace>("EndRace");
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(FinishAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "FinishAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = FinishAnimation;
    d.AddField("gameCamera", &Self::gameCamera, kFieldPrivate);
    // The radius is private but stored; the other two fields are filled in by Start.
    StoredField(d.AddField("radius", &Self::radius, kFieldPrivate));
    d.AddField("index", &Self::index, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&Self::Enable>("Enable");
}
} // namespace Game
