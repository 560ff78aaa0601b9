/*
 * Connects the script classes AudioClip, AudioListener and AudioSource to the engine's native
 * audio. Most methods are one-line forwards: a slot named by a script signature yields the native
 * function, which gets the receiver and the arguments unchanged. Real work is done in three
 * places: Create checks a new clip's format and attaches its callbacks, the two Invoke methods
 * pass the engine's requests back to those callbacks, and PlayClipAtPoint builds a short-lived
 * game object around a source. The class descriptions at the end publish all this to scripts,
 * overloads and default values included.
 */
#include "scriptapi/Audio/AudioSource.h"

#include "scriptapi/Attributes/Attributes.h"
#include <algorithm>

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine
{
namespace
{
// Joins its parts into one literal at compile time, for example
// "OrmelEngine.AudioClip::GetData(System.Single[],System.Int32)". The argument list uses script
// type names without spaces and leaves out the receiver of an instance method.
#define ORMEL_AUDIO_CALL(klass, name, args) "OrmelEngine." klass "::" name "(" args ")"

// Each slot states its signature twice, as a C++ type with the receiver first and as text. The
// compiler doesn't compare the two, so a change to one has to be made in the other by hand.
InternalCallSlot<float(AudioClip*)> s_GetLength(ORMEL_AUDIO_CALL("AudioClip", "get_length", ""));
InternalCallSlot<int32_t(AudioClip*)> s_GetSamples(ORMEL_AUDIO_CALL("AudioClip", "get_samples", ""));
InternalCallSlot<int32_t(AudioClip*)> s_GetChannels(ORMEL_AUDIO_CALL("AudioClip", "get_channels", ""));
InternalCallSlot<void(AudioClip*, brevix::Array<float>*, int32_t)> s_GetData(
    ORMEL_AUDIO_CALL("AudioClip", "GetData", "System.Single[],System.Int32"));
InternalCallSlot<void(AudioClip*, brevix::Array<float>*, int32_t)> s_SetData(
    ORMEL_AUDIO_CALL("AudioClip", "SetData", "System.Single[],System.Int32"));
// Takes no receiver, as this is the call that makes the clip.
InternalCallSlot<AudioClip*()> s_ConstructClip(ORMEL_AUDIO_CALL("AudioClip", "Construct_Internal", ""));
InternalCallSlot<void(AudioClip*, brevix::String*, int32_t, int32_t, int32_t, bool, bool)> s_InitClip(
    ORMEL_AUDIO_CALL("AudioClip", "Init_Internal",
                     "System.String,System.Int32,System.Int32,System.Int32,System.Boolean,System.Boolean"));
InternalCallSlot<void(float)> s_SetListenerVolume(ORMEL_AUDIO_CALL("AudioListener", "set_volume", "System.Single"));
InternalCallSlot<float()> s_GetListenerVolume(ORMEL_AUDIO_CALL("AudioListener", "get_volume", ""));
InternalCallSlot<void(AudioSource*, bool)> s_SetPlayOnAwake(
    ORMEL_AUDIO_CALL("AudioSource", "set_playOnAwake", "System.Boolean"));
InternalCallSlot<void(AudioSource*, float)> s_SetMinDistance(
    ORMEL_AUDIO_CALL("AudioSource", "set_minDistance", "System.Single"));
InternalCallSlot<AudioClip*(AudioSource*)> s_GetClip(ORMEL_AUDIO_CALL("AudioSource", "get_clip", ""));
InternalCallSlot<void(AudioSource*, AudioClip*)> s_SetClip(
    ORMEL_AUDIO_CALL("AudioSource", "set_clip", "OrmelEngine.AudioClip"));
InternalCallSlot<float(AudioSource*)> s_GetVolume(ORMEL_AUDIO_CALL("AudioSource", "get_volume", ""));
InternalCallSlot<void(AudioSource*, float)> s_SetVolume(ORMEL_AUDIO_CALL("AudioSource", "set_volume", "System.Single"));
InternalCallSlot<float(AudioSource*)> s_GetPitch(ORMEL_AUDIO_CALL("AudioSource", "get_pitch", ""));
InternalCallSlot<void(AudioSource*, float)> s_SetPitch(ORMEL_AUDIO_CALL("AudioSource", "set_pitch", "System.Single"));
InternalCallSlot<float(AudioSource*)> s_GetTime(ORMEL_AUDIO_CALL("AudioSource", "get_time", ""));
InternalCallSlot<void(AudioSource*, float)> s_SetTime(ORMEL_AUDIO_CALL("AudioSource", "set_time", "System.Single"));
InternalCallSlot<bool(AudioSource*)> s_GetIsPlaying(ORMEL_AUDIO_CALL("AudioSource", "get_isPlaying", ""));
// Only the overload with a delay has a slot; the short Play goes through it.
InternalCallSlot<void(AudioSource*, uint64_t)> s_Play(ORMEL_AUDIO_CALL("AudioSource", "Play", "System.UInt64"));
InternalCallSlot<void(AudioSource*, float)> s_PlayDelayed(
    ORMEL_AUDIO_CALL("AudioSource", "PlayDelayed", "System.Single"));
// Unlike the other instance calls, the receiver is named in the text here, because the script
// method is static and takes the source as an ordinary argument.
InternalCallSlot<void(AudioSource*)> s_Pause(
    ORMEL_AUDIO_CALL("AudioSource", "INTERNAL_CALL_Pause", "OrmelEngine.AudioSource"));
InternalCallSlot<void(AudioSource*)> s_Stop(ORMEL_AUDIO_CALL("AudioSource", "Stop", ""));
InternalCallSlot<void(AudioSource*, AudioClip*, float)> s_PlayOneShot(
    ORMEL_AUDIO_CALL("AudioSource", "PlayOneShot", "OrmelEngine.AudioClip,System.Single"));

#undef ORMEL_AUDIO_CALL
} // namespace

// The forwards here test neither the receiver nor the arguments; a bad receiver is reported by the
// native side.
float AudioClip::get_length() { return s_GetLength.Get()(this); }
int32_t AudioClip::get_samples() { return s_GetSamples.Get()(this); }
int32_t AudioClip::get_channels() { return s_GetChannels.Get()(this); }
// The native side writes into the caller's array, so its length decides how much is read.
void AudioClip::GetData(brevix::Array<float>* data, int32_t offsetSamples) { s_GetData.Get()(this, data, offsetSamples); }
void AudioClip::SetData(brevix::Array<float>* data, int32_t offsetSamples) { s_SetData.Get()(this, data, offsetSamples); }
void AudioListener::set_volume(float value) { s_SetListenerVolume.Get()(value); }
float AudioListener::get_volume() { return s_GetListenerVolume.Get()(); }
void AudioSource::set_playOnAwake(bool value) { s_SetPlayOnAwake.Get()(this, value); }
void AudioSource::set_minDistance(float value) { s_SetMinDistance.Get()(this, value); }

// Control runs from the engine to the script here. The field is read once into a local, so the
// test and the call use the same delegate. The reader fills data in place; without a reader the
// array is left as it was.
void AudioClip::InvokePCMReaderCallback_Internal(brevix::Array<float>* data)
{
    if (PCMReaderCallback* reader = m_PCMReaderCallback)
        reader->Invoke(data);
}

// Works like the reader call above, but only tells the script where reading goes on; it returns
// nothing to the engine.
void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    if (PCMSetPositionCallback* setter = m_PCMSetPositionCallback)
        setter->Invoke(position);
}

// Passes two null callbacks, so it has the same checks and the same order of steps as the full
// overload but attaches nothing.
AudioClip* AudioClip::Create(brevix::String* name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool _3D,
                             bool stream)
{
    return Create(name, lengthSamples, channels, frequency, _3D, stream, nullptr, nullptr);
}

// Works in a fixed order: check the arguments, construct the native clip, attach the callbacks,
// initialise. As the checks come first, a refused call leaves no half-made clip behind.
AudioClip* AudioClip::Create(brevix::String* name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool _3D,
                             bool stream, PCMReaderCallback* pcmreadercallback,
                             PCMSetPositionCallback* pcmsetpositioncallback)
{
    // The first failing check decides the exception: a null name with a length of 0 raises the
    // null reference, not the argument exception.
    brevix::NotNull(name);
    // Zero is refused along with negative values, here and in the next two checks; 1 is the
    // smallest value accepted.
    if (lengthSamples <= 0)
        brevix::Raise(brevix::ArgumentException::StaticClass(), "Length of created clip must be larger than 0");
    if (channels <= 0)
        brevix::Raise(brevix::ArgumentException::StaticClass(), "Number of channels in created clip must be greater than 0");
    if (frequency <= 0)
        brevix::Raise(brevix::ArgumentException::StaticClass(), "Frequency in created clip must be greater than 0");
    // The call can hand back null, and the lines below write to the clip's fields, so null is
    // turned into an exception here.
    AudioClip* clip = brevix::NotNull(Construct_Internal());
    // Works like += on a C# delegate. Combine returns the other part when one is null, so with an
    // empty field the result is just the reader passed in. It returns the base delegate type,
    // hence the cast.
    if (pcmreadercallback != nullptr)
        clip->m_PCMReaderCallback =
            static_cast<PCMReaderCallback*>(brevix::Delegate::Combine(clip->m_PCMReaderCallback, pcmreadercallback));
    if (pcmsetpositioncallback != nullptr)
        clip->m_PCMSetPositionCallback = static_cast<PCMSetPositionCallback*>(
            brevix::Delegate::Combine(clip->m_PCMSetPositionCallback, pcmsetpositioncallback));
    // Has to stay after the two assignments: initialising first would have the native clip look
    // for callbacks that aren't there yet.
    clip->Init_Internal(name, lengthSamples, channels, frequency, _3D, stream);
    return clip;
}

AudioClip* AudioClip::Construct_Internal() { return s_ConstructClip.Get()(); }

void AudioClip::Init_Internal(brevix::String* name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool _3D,
                              bool stream)
{
    s_InitClip.Get()(this, name, lengthSamples, channels, frequency, _3D, stream);
}

AudioClip* AudioSource::get_clip() { return s_GetClip.Get()(this); }
// Since a change of clip stops the source, the clip has to be set before Play, as PlayClipAtPoint
// does.
void AudioSource::set_clip(AudioClip* value) { s_SetClip.Get()(this, value); }
float AudioSource::get_volume() { return s_GetVolume.Get()(this); }
void AudioSource::set_volume(float value) { s_SetVolume.Get()(this, value); }
float AudioSource::get_pitch() { return s_GetPitch.Get()(this); }
void AudioSource::set_pitch(float value) { s_SetPitch.Get()(this, value); }
float AudioSource::get_time() { return s_GetTime.Get()(this); }
void AudioSource::set_time(float value) { s_SetTime.Get()(this, value); }
bool AudioSource::get_isPlaying() { return s_GetIsPlaying.Get()(this); }
void AudioSource::Play() { Play(0); }
// The delay counts samples at 44.1 kHz, so half a second is 22050 here but 0.5 in PlayDelayed.
void AudioSource::Play(uint64_t delay) { s_Play.Get()(this, delay); }
void AudioSource::PlayDelayed(float delay) { s_PlayDelayed.Get()(this, delay); }
// Pause in the header calls this with its own object as self.
void AudioSource::INTERNAL_CALL_Pause(AudioSource* self) { s_Pause.Get()(self); }
void AudioSource::Stop() { s_Stop.Get()(this); }
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) { s_PlayOneShot.Get()(this, clip, volumeScale); }
// The 1.0f here and the "1.0F" in the class description are separate constants and have to change
// together.
void AudioSource::PlayOneShot(AudioClip* clip) { PlayOneShot(clip, 1.0f); }

// Builds a game object with one source, starts it and leaves it to a timed Destroy; the caller
// gets no handle to stop or move it. The delay is the clip's length times the time scale: a 3
// second clip at time scale 0.5 gives 3 * 0.5 = 1.5. The scale is read once, so a later change
// doesn't alter the delay.
void AudioSource::PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume)
{
    // Checked before the game object is made: a null clip would leave it behind for good, as
    // its destruction is timed by the clip's length.
    brevix::NotNull(clip);
    auto* holder = brevix::New<GameObject>();
    // New only gives the object; this constructor call names it and has to come before the object
    // is used. Intern shares one string between calls.
    holder->ctor_name(brevix::Intern(u"One shot audio"));
    // Placed before the source starts, so that the sound doesn't begin at the object's initial
    // position.
    holder->get_transform()->set_position(position);
    // AddComponent returns the general component type. The static cast checks nothing and relies
    // on the type asked for being AudioSource; NotNull catches a component that wasn't made.
    auto* source = brevix::NotNull(static_cast<AudioSource*>(holder->AddComponent(SystemTypeOf<AudioSource>())));
    source->set_clip(clip);
    source->set_volume(volume);
    // Comes after the clip and volume, so playback starts with both in place.
    source->Play();
    // A stopped game time would keep the source forever.
    Object::Destroy(holder, clip->get_length() * std::max(Time::get_timeScale(), 0.01f));
}

// AddBinding is used for methods that are nothing but their native call, and AddMethod for those
// with code of their own, such as Create. Using the wrong one would mark a method falsely as an
// internal call or leave a real one unmarked.
BREVIX_DEFINE_CLASS(AudioClip, Object, kEngineImage, kEngineNamespace, "AudioClip", kSealedClassFlags)
{
    using namespace brevix;
    AddBinding<&AudioClip::get_length>(d, "get_length", kMethodPublic | kMethodSpecialName);
    AddBinding<&AudioClip::get_samples>(d, "get_samples", kMethodPublic | kMethodSpecialName);
    AddBinding<&AudioClip::get_channels>(d, "get_channels", kMethodPublic | kMethodSpecialName);
    AddBinding<&AudioClip::GetData>(d, "GetData", kMethodPublic, {"data", "offsetSamples"});
    AddBinding<&AudioClip::SetData>(d, "SetData", kMethodPublic, {"data", "offsetSamples"});
    // Private in the script class; Create is where the callbacks are attached.
    d.AddField("m_PCMReaderCallback", &AudioClip::m_PCMReaderCallback, kFieldPrivate);
    d.AddField("m_PCMSetPositionCallback", &AudioClip::m_PCMSetPositionCallback, kFieldPrivate);
    using CreateShort = AudioClip* (*)(String*, int32_t, int32_t, int32_t, bool, bool);
    using CreateFull = AudioClip* (*)(String*, int32_t, int32_t, int32_t, bool, bool, AudioClip::PCMReaderCallback*,
                                      AudioClip::PCMSetPositionCallback*);
    // Create is overloaded, so the cast to a function pointer type picks the one meant; the bare
    // name would be ambiguous as a template argument.
    d.AddMethod<static_cast<CreateShort>(&AudioClip::Create)>(
        "Create", kMethodPublic | kMethodStatic, {"name", "lengthSamples", "channels", "frequency", "_3D", "stream"});
    d.AddMethod<static_cast<CreateFull>(&AudioClip::Create)>(
        "Create", kMethodPublic | kMethodStatic,
        {"name", "lengthSamples", "channels", "frequency", "_3D", "stream", "pcmreadercallback", "pcmsetpositioncallback"});
    // Private because a constructed clip isn't usable until Init_Internal has run; scripts get
    // both steps through Create.
    AddBinding<&AudioClip::Construct_Internal>(d, "Construct_Internal", kMethodPrivate | kMethodStatic);
    AddBinding<&AudioClip::Init_Internal>(d, "Init_Internal", kMethodPrivate,
                                          {"name", "lengthSamples", "channels", "frequency", "_3D", "stream"});
    // These two are called by the engine and run C++ code above, so they are plain methods and not
    // bindings.
    d.AddMethod<&AudioClip::InvokePCMReaderCallback_Internal>("InvokePCMReaderCallback_Internal", kMethodPrivate,
                                                               {"data"});
    d.AddMethod<&AudioClip::InvokePCMSetPositionCallback_Internal>("InvokePCMSetPositionCallback_Internal",
                                                                    kMethodPrivate, {"position"});
}

// The plus sign is how .NET reflection writes a nested type, here PCMReaderCallback inside
// AudioClip.
BREVIX_DEFINE_DELEGATE(AudioClip::PCMReaderCallback, kEngineImage, kEngineNamespace, "AudioClip+PCMReaderCallback")
BREVIX_DEFINE_DELEGATE(AudioClip::PCMSetPositionCallback, kEngineImage, kEngineNamespace,
                       "AudioClip+PCMSetPositionCallback")

BREVIX_DEFINE_CLASS(AudioListener, Behaviour, kEngineImage, kEngineNamespace, "AudioListener", kSealedClassFlags)
{
    AddBinding<&AudioListener::get_volume>(d, "get_volume", brevix::kMethodPublic | brevix::kMethodSpecialName);
    AddBinding<&AudioListener::set_volume>(d, "set_volume", brevix::kMethodPublic | brevix::kMethodSpecialName,
                                           {"value"});
}

BREVIX_DEFINE_CLASS(AudioSource, Behaviour, kEngineImage, kEngineNamespace, "AudioSource", kSealedClassFlags)
{
    using namespace brevix;
    using Self = AudioSource;
    // The special name flag marks the get_ and set_ methods as property accessors.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_clip>(d, "get_clip", kProperty);
    AddBinding<&Self::set_clip>(d, "set_clip", kProperty, {"value"});
    AddBinding<&Self::get_volume>(d, "get_volume", kProperty);
    AddBinding<&Self::set_volume>(d, "set_volume", kProperty, {"value"});
    AddBinding<&Self::get_pitch>(d, "get_pitch", kProperty);
    AddBinding<&Self::set_pitch>(d, "set_pitch", kProperty, {"value"});
    AddBinding<&Self::get_time>(d, "get_time", kProperty);
    AddBinding<&Self::set_time>(d, "set_time", kProperty, {"value"});
    AddBinding<&Self::get_isPlaying>(d, "get_isPlaying", kProperty);
    using PlayShort = void (Self::*)();
    using PlayFull = void (Self::*)(uint64_t);
    // The pattern for an optional parameter: the short overload is hidden from the documentation,
    // and the full one carries the default as text, so that readers see a single Play with delay =
    // 0.
    MarkExcludeFromDocs(d.AddMethod<static_cast<PlayShort>(&Self::Play)>("Play", kMethodPublic));
    AddParameterDefaultValue(
        AddBinding<static_cast<PlayFull>(&Self::Play)>(d, "Play", kMethodPublic, {"delay"}), 0, "0");
    AddBinding<&Self::PlayDelayed>(d, "PlayDelayed", kMethodPublic, {"delay"});
    // A plain method, since its body passes the object on to the static binding registered next.
    d.AddMethod<&Self::Pause>("Pause", kMethodPublic);
    AddBinding<&Self::INTERNAL_CALL_Pause>(d, "INTERNAL_CALL_Pause", kMethodPrivate | kMethodStatic, {"self"});
    AddBinding<&Self::Stop>(d, "Stop", kMethodPublic);
    using OneShotFull = void (Self::*)(AudioClip*, float);
    using OneShotShort = void (Self::*)(AudioClip*);
    // Index 1 is volumeScale: clip is 0 and the receiver isn't counted.
    AddParameterDefaultValue(AddBinding<static_cast<OneShotFull>(&Self::PlayOneShot)>(d, "PlayOneShot", kMethodPublic,
                                                                                     {"clip", "volumeScale"}),
                             1, "1.0F");
    MarkExcludeFromDocs(d.AddMethod<static_cast<OneShotShort>(&Self::PlayOneShot)>("PlayOneShot", kMethodPublic, {"clip"}));
    AddBinding<&Self::set_playOnAwake>(d, "set_playOnAwake", kProperty, {"value"});
    AddBinding<&Self::set_minDistance>(d, "set_minDistance", kProperty, {"value"});
    using AtPointFull = void (*)(AudioClip*, Vector3, float);
    using AtPointShort = void (*)(AudioClip*, Vector3);
    // Runs the code above rather than a native call, so it is added as a plain method. Index 2 is
    // volume, after clip and position, and its text has to match the 1.0f that the short overload
    // passes in the header.
    AddParameterDefaultValue(d.AddMethod<static_cast<AtPointFull>(&Self::PlayClipAtPoint)>(
                                 "PlayClipAtPoint", kMethodPublic | kMethodStatic, {"clip", "position", "volume"}),
                             2, "1.0F");
    MarkExcludeFromDocs(d.AddMethod<static_cast<AtPointShort>(&Self::PlayClipAtPoint)>(
        "PlayClipAtPoint", kMethodPublic | kMethodStatic, {"clip", "position"}));
}
} // namespace OrmelEngine
