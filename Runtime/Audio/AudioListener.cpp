/*
 * Feeds the scene's ear to the kit and hangs the game object's filter units into the manager's
 * filter group. While registered, the component sits in the manager's listener list through its
 * own node, and the manager calls both Update and FixedUpdate on it; a mode settled on the first
 * call lets just one of the two do work. That one turns the transform into position, velocity and
 * axes and hands them to the manager. The stored last position links one update to the next, since
 * velocity is the difference between them.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace audiolistener_detail
{
FmodVector ToKit(const Vector3f& v)
{
    return FmodVector{v.x, v.y, v.z};
}

Transform* TransformOf(Ormel::GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace audiolistener_detail

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_LastPosition(0, 0, 0), m_LastVelocity(0, 0, 0), m_UpdateMode(0), m_Node(this)
{
}

AudioListener::~AudioListener()
{
    m_Node.RemoveFromList();
}

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
ORMEL_IMPLEMENT_TRANSFER(AudioListener)

void AudioListener::AddToManager()
{
    // Seeds the last position, so that the first velocity is measured from where the object
    // stands. From the origin, an object at x = 100 would report a jump of 100 units in one step.
    if (Transform* transform = audiolistener_detail::TransformOf(GetGameObject()))
        m_LastPosition = transform->GetWorldPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(m_Node);
    AttachFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(m_Node);
    else
        m_Node.RemoveFromList();
}

void AudioListener::AttachFilters()
{
    Ormel::GameObject* gameObject = GetGameObject();
    AudioManager* manager = GetAudioManagerPtr();
    // Without a running kit the group is null and nothing is attached; the manager calls this
    // again after it restarts the kit.
    FmodChannelGroup* group = manager != nullptr ? manager->GetFXIgnoreVolumeGroup() : nullptr;
    if (gameObject == nullptr || group == nullptr)
        return;
    // Built-in filters give their units, script behaviours theirs, made when their scripts read
    // audio.
    IAudioFilterScripts* scripts = GetAudioFilterScripts();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const ClassID classID = gameObject->GetComponentClassIDAtIndex(i);
        FmodDsp* unit = nullptr;
        if (::IsDerivedFrom(classID, kClassAudioFilter))
        {
            auto* filter = static_cast<AudioFilter*>(gameObject->GetComponentAtIndex(i));
            unit = filter != nullptr ? filter->GetDsp() : nullptr;
        }
        else if (scripts != nullptr && ::IsDerivedFrom(classID, kClassBrevixBehaviour))
            if (Ormel::Component* component = gameObject->GetComponentAtIndex(i))
                unit = scripts->GetFilterUnit(*component, true);
        if (unit == nullptr)
            continue;
        // Taking the unit out of its present chain first makes a repeated call move it instead of
        // adding it twice.
        FmodResult result = FmodDspRemove(unit);
        if (result == kFmodOk)
            result = FmodChannelGroupAddDSP(group, unit);
        if (result != kFmodOk)
            ErrorString(FmodErrorString(result));
    }
}

bool AudioListener::RunsIn(uint32_t mode)
{
    // Settled once and then kept: a rigid body added or a parent changed later does not alter the
    // mode of this listener.
    if (m_UpdateMode == 0)
        m_UpdateMode = (uint32_t)AudioManager::GetUpdateMode(GetGameObject());
    return m_UpdateMode == mode;
}

void AudioListener::Update()
{
    if (RunsIn(2))
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    if (RunsIn(1))
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    Transform* transform = audiolistener_detail::TransformOf(GetGameObject());
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetWorldPosition();
    const TimeManager* time = GetTimeManagerPtr();
    const float inverse = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    // Moving 0.5 units in a step of 0.02 seconds gives 0.5 * 50 = 25 units per second. Without a
    // time manager the factor, and so the velocity, is zero.
    m_LastVelocity = (position - m_LastPosition) * inverse;
    const Vector3f up = transform->TransformDirection(Vector3f(0, 1, 0));
    const Vector3f forward = transform->TransformDirection(Vector3f(0, 0, 1));
    manager->SetListenerAttributes(audiolistener_detail::ToKit(position), audiolistener_detail::ToKit(m_LastVelocity),
                                   audiolistener_detail::ToKit(up), audiolistener_detail::ToKit(forward));
    // Stored after the velocity is taken; stored earlier, the difference would be zero on each
    // update.
    m_LastPosition = position;
}

namespace audiolistener_detail
{
void OnListenerDidAddComponent(Object* receiver, int, MessageData&)
{
    auto* listener = static_cast<AudioListener*>(receiver);
    // A listener that is not registered needs nothing here, because AddToManager attaches the
    // filters itself.
    if (listener->IsAddedToManager())
        listener->AttachFilters();
}
} // namespace audiolistener_detail

void AudioListener::InitializeClass()
{
    RegisterMessageHandler(kClassAudioListener, kDidAddComponent, audiolistener_detail::OnListenerDidAddComponent,
                           kClassComponent);
}

ORMEL_IMPLEMENT_CLASS(AudioListener, AudioListener::InitializeClass, nullptr, nullptr);
