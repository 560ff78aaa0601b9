/*
 * Turns a kart's normalised speed into engine sound and moves the listening point between camera
 * and kart. Waking gives three sources a random start time and subscribes to the static race
 * events; the first frame's end starts the two loops and a repeating update of their volume and
 * pitch. The race's end stops that update before fading the motor, since both write the same
 * volume. Destruction takes back each subscription made at wake-up.
 */
#include "game/race/CarAudio.h"

#include "game/GameScripts.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
using OrmelEngine::Vector3;

namespace
{
template <class D>
D* AudioHandler(CarAudio* self, const char* method, int32_t parameters)
{
    // The method goes by its name as text, so a rename has to reach these strings as well as the
    // registration at the end.
    return Handler<D>(CarAudio::StaticClass(), self, method, parameters);
}

brevix::Action* EndStartHandler(ListennerSetup* self)
{
    return Handler<brevix::Action>(ListennerSetup::StaticClass(), self, "EndStartAnimation", 0);
}

// So that karts do not sound in phase, each loop starts somewhere in its clip; a source without
// a clip has nowhere to start.
void StartSomewhere(OrmelEngine::AudioSource* source)
{
    OrmelEngine::AudioClip* clip = brevix::NotNull(source)->get_clip();
    // A clip of 4 s gives a start time between 0 and 4 s.
    if (OrmelEngine::Object::op_Implicit(clip))
        source->set_time(OrmelEngine::Random::Range(0.0f, clip->get_length()));
}

// Hangs the listener under the parent at the local position, facing as the parent does.
void HangUnder(OrmelEngine::Transform* self, OrmelEngine::Transform* parent, Vector3 place)
{
    self->set_parent(parent);
    // Rotation and position are local, so they are set after the parent they are measured against.
    self->set_localRotation(OrmelEngine::Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
    self->set_localPosition(place);
}
} // namespace

void CarAudio::Awake()
{
    car = GetComponent<Car>();
    StartSomewhere(motor);
    StartSomewhere(desc);
    StartSomewhere(acc);
    Subscribe(GM::Start, AudioHandler<brevix::Action>(this, "StartRace", 0));
    Subscribe(GM::EndRace, AudioHandler<brevix::Action>(this, "EndRace", 0));
    Subscribe(GM::TouchWheel, AudioHandler<brevix::ActionOf<bool>>(this, "AddDeacc", 1));
}

// No script frame is pushed here: a coroutine's body is left at each yield.
brevix::Enumerator CarAudio::Start()
{
    co_yield Game::NewObject<OrmelEngine::WaitForEndOfFrame>();
    brevix::NotNull(desc)->Play();
    brevix::NotNull(motor)->Play();
    // The first update comes without delay, then ten a second. EndRace cancels by this same name.
    InvokeRepeating(brevix::Intern(u"Calculate"), 0.0f, kCalculateInterval);
}

void CarAudio::OnDestroy()
{
    // The same object, method name and parameter count as in Awake identify the handler to remove;
    // one left behind would keep a static event calling a destroyed component.
    Unsubscribe(GM::Start, AudioHandler<brevix::Action>(this, "StartRace", 0));
    Unsubscribe(GM::EndRace, AudioHandler<brevix::Action>(this, "EndRace", 0));
    Unsubscribe(GM::TouchWheel, AudioHandler<brevix::ActionOf<bool>>(this, "AddDeacc", 1));
}

void CarAudio::Calculate()
{
    float v = brevix::NotNull(car)->get_velNormal();
    // Both volume settings are read anew each time, so a change is heard at the next update. With
    // settings of 0.5 and 0.5, a curve value of 0.8 gives 0.8 * 0.25 = 0.2. Pitch is left
    // unscaled.
    float g = SoundEffectInGame::get_Volume() * SoundEffectsStatic::get_Volume();
    brevix::NotNull(desc)->set_volume(brevix::NotNull(desacelerationCurve)->Evaluate(v) * g);
    brevix::NotNull(motor)->set_volume(brevix::NotNull(motorCurve)->Evaluate(v) * g);
    motor->set_pitch(brevix::NotNull(motorPitch)->Evaluate(v));
}

void CarAudio::StartRace()
{
    set_enabled(true);
    brevix::NotNull(acc)->Play();
}

void CarAudio::EndRace()
{
    // Left running, Calculate would overwrite the fading volume every 0.1 s. The fade begins at
    // the current volume, so there is no jump.
    CancelInvoke(brevix::Intern(u"Calculate"));
    Tween::LeanTween::value(get_gameObject(), AudioHandler<brevix::ActionOf<float>>(this, "SetMotorVolume", 1),
                            brevix::NotNull(motor)->get_volume(), 0.0f, kFadeOutTime);
}

void CarAudio::AddDeacc(bool accelerate)
{
    // The wheel event is shared by all karts, so computer-driven ones drop it here, as releases
    // are dropped.
    if (!accelerate || brevix::NotNull(car)->get_AI())
        return;
    // acc has precedence; dacc plays only while acc is disabled.
    if (brevix::NotNull(acc)->get_enabled())
        acc->Play();
    else if (brevix::NotNull(dacc)->get_enabled())
        dacc->Play();
}

void CarAudio::SetMotorVolume(float volume)
{
    // Taken as it is: the fade's starting value already contains the volume settings.
    brevix::NotNull(motor)->set_volume(volume);
}

void ListennerSetup::Awake()
{
    Subscribe(GM::EndStartAnimation, EndStartHandler(this));
    HangUnder(get_transform(), gameCam, Vector3{0.0f, 0.5f, 0.5f});
}

void ListennerSetup::EndStartAnimation()
{
    // GM::mainCar must be set before the opening ends. The listener leaves the camera here and
    // follows the kart from then on.
    HangUnder(get_transform(), brevix::NotNull(GM::mainCar)->get_transform(), Vector3{0.0f, 0.5f, 0.2f});
}

void ListennerSetup::OnDestroy()
{
    Unsubscribe(GM::EndStartAnimation, EndStartHandler(this));
}

BREVIX_DEFINE_CLASS(CarAudio, OrmelEngine::BrevixBehaviour, kGameImage, "", "CarAudio", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CarAudio;
    d.AddField("motor", &Self::motor);
    // The curves are private and so need the stored mark to keep their authored values; car goes
    // without, as Awake finds it.
    StoredField(d.AddField("motorCurve", &Self::motorCurve, kFieldPrivate));
    StoredField(d.AddField("motorPitch", &Self::motorPitch, kFieldPrivate));
    d.AddField("desc", &Self::desc);
    StoredField(d.AddField("desacelerationCurve", &Self::desacelerationCurve, kFieldPrivate));
    d.AddField("acc", &Self::acc);
    d.AddField("dacc", &Self::dacc);
    d.AddField("car", &Self::car, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Calculate>("Calculate");
    d.AddMethod<&Self::StartRace>("StartRace");
    d.AddMethod<&Self::EndRace>("EndRace");
    d.AddMethod<&Self::AddDeacc>("AddDeacc", kMethodPublic, {"accelerate"});
    d.AddMethod<&Self::SetMotorVolume>("SetMotorVolume", kMethodPrivate, {"volume"});
}

BREVIX_DEFINE_CLASS(ListennerSetup, OrmelEngine::BrevixBehaviour, kGameImage, "", "ListennerSetup",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ListennerSetup;
    d.AddField("gameCam", &Self::gameCam);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::EndStartAnimation>("EndStartAnimation");
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Game
