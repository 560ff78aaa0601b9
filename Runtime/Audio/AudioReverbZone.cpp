/*
 * Keeps one 3D reverb of the audio kit in step with its game object and its settings. AddToManager
 * activates the zone, which makes the reverb when needed, and lists it with the audio manager;
 * Update then moves the reverb to the object's place. Settings pass through GetProperties, which
 * takes either a row of the preset table or the fields, and FillFromPreset copies the result back
 * into the fields. A null m_KitReverb means there is no reverb, and the methods that feed one then
 * do nothing. Leaving the manager only deactivates the reverb; ReleaseReverb gives it up.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace audioreverbzone_detail
{
// The test for NaN comes first because a clamp cannot hold NaN: its comparisons are false and the
// value would pass through. NaN becomes the low end, so a decay time of NaN becomes 0.1.
float HeldFloat(float value, float low, float high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

FmodVector PlaceOf(Ormel::GameObject* gameObject)
{
    // Without a game object or transform the place is the origin.
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    const Vector3f at = transform != nullptr ? transform->GetWorldPosition() : Vector3f(0, 0, 0);
    return FmodVector{at.x, at.y, at.z};
}
} // namespace audioreverbzone_detail

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Node(this), m_MinDistance(10.0f), m_MaxDistance(15.0f), m_ReverbPreset(1), m_Room(0),
      m_RoomHF(0), m_RoomLF(0), m_DecayTime(1.0f), m_DecayHFRatio(0.5f), m_Reflections(0), m_ReflectionsDelay(0.0f),
      m_Reverb(0), m_ReverbDelay(0.0f), m_HFReference(5000.0f), m_LFReference(250.0f), m_RoomRolloffFactor(0.0f),
      m_Diffusion(100.0f), m_Density(100.0f)
{
    // Preset 1 is already set, so its table row replaces the property values of the initialiser
    // list; those values do not outlast the constructor.
    FillFromPreset();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(m_Node);
    // Covers the case without a manager: a node still linked when the zone dies would leave a list
    // pointing at freed memory.
    m_Node.RemoveFromList();
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    FillFromPreset();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    using audioreverbzone_detail::HeldFloat;
    m_MinDistance = std::isnan(m_MinDistance) ? 0.0f : std::max(m_MinDistance, 0.0f);
    // Needs the minimum settled first, as that is its lower bound. With a minimum of 20 and a
    // maximum of 15, the maximum becomes 20.
    m_MaxDistance = std::isnan(m_MaxDistance) ? m_MinDistance : std::max(m_MaxDistance, m_MinDistance);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
    m_DecayTime = HeldFloat(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = HeldFloat(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = HeldFloat(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = HeldFloat(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = HeldFloat(m_HFReference, 1000.0f, 20000.0f);
    m_LFReference = HeldFloat(m_LFReference, 20.0f, 1000.0f);
    m_RoomRolloffFactor = HeldFloat(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = HeldFloat(m_Diffusion, 0.0f, 100.0f);
    m_Density = HeldFloat(m_Density, 0.0f, 100.0f);
}

FmodReverbProperties AudioReverbZone::GetProperties() const
{
    // Both ends are tested because the stored preset is a plain integer and is used as an index.
    // While a preset is in range the fields have no say in the result.
    if (m_ReverbPreset >= 0 && m_ReverbPreset < kReverbPresetCount)
        return ReverbPresetTable[m_ReverbPreset];
    return FmodReverbProperties{0,          -1,           1.0f,         m_Room,        m_RoomHF,
                                m_RoomLF,   m_DecayTime,  m_DecayHFRatio, 1.0f,        m_Reflections,
                                m_ReflectionsDelay, m_Reverb, m_ReverbDelay, 0.25f,   0.0f,
                                m_HFReference, m_LFReference, m_Diffusion, m_Density, 0x33Fu};
}

// Makes the fields show what the preset sounds like. With a preset outside the table GetProperties
// returns the fields themselves, so the copy changes nothing except the rolloff factor, which is
// set to 0 in both cases.
void AudioReverbZone::FillFromPreset()
{
    const FmodReverbProperties properties = GetProperties();
    m_Room = properties.room;
    m_RoomHF = properties.roomHF;
    m_RoomLF = properties.roomLF;
    m_DecayTime = properties.decayTime;
    m_DecayHFRatio = properties.decayHFRatio;
    m_Reflections = properties.reflections;
    m_ReflectionsDelay = properties.reflectionsDelay;
    m_Reverb = properties.reverb;
    m_ReverbDelay = properties.reverbDelay;
    m_HFReference = properties.hfReference;
    m_LFReference = properties.lfReference;
    m_Diffusion = properties.diffusion;
    m_Density = properties.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::ApplyToReverb()
{
    if (m_KitReverb == nullptr)
        return;
    const FmodVector place = audioreverbzone_detail::PlaceOf(GetGameObject());
    FmodReverbSet3DAttributes(m_KitReverb, &place, m_MinDistance, m_MaxDistance);
    const FmodReverbProperties properties = GetProperties();
    FmodReverbSetProperties(m_KitReverb, &properties);
}

void AudioReverbZone::Activate()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Without a running kit nothing is made; a later call can still make the reverb.
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    // A reverb kept from an earlier activation is used again, so switching the zone off and on
    // does not create a second one.
    if (m_KitReverb == nullptr)
    {
        const FmodResult result = FmodSystemCreateReverb(manager->GetKitSystem(), &m_KitReverb);
        if (result != kFmodOk)
        {
            // The pointer is cleared so that the steps below, which test it, skip a reverb that
            // was not made.
            m_KitReverb = nullptr;
            ErrorString(FmodErrorString(result));
        }
    }
    if (m_KitReverb != nullptr)
        FmodReverbSetActive(m_KitReverb, true);
    ApplyToReverb();
    // Has the kit take in the new reverb now instead of at its next regular update.
    FmodSystemUpdate(manager->GetKitSystem());
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_KitReverb == nullptr)
        return;
    FmodReverbRelease(m_KitReverb);
    // Forgetting the pointer makes a second release do nothing and lets Activate make a new reverb
    // after a restart of the kit.
    m_KitReverb = nullptr;
}

void AudioReverbZone::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Stored property values give way to the preset's row; only a preset outside 0 to 26 keeps
    // what was read. This runs before the reverb is fed, so the kit gets the final values.
    FillFromPreset();
    ApplyToReverb();
}

// Sends place and distances only. A changed property reaches the kit through ApplyToReverb, not
// through the frame step.
void AudioReverbZone::Update()
{
    if (m_KitReverb == nullptr)
        return;
    const FmodVector place = audioreverbzone_detail::PlaceOf(GetGameObject());
    FmodReverbSet3DAttributes(m_KitReverb, &place, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::AddToManager()
{
    // The zone is listed even when activation found no kit, so the manager can still reach it
    // later.
    Activate();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddReverbZone(m_Node);
}

void AudioReverbZone::RemoveFromManager()
{
    if (m_KitReverb != nullptr)
        FmodReverbSetActive(m_KitReverb, false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(m_Node);
}

// The order of the calls is the order of the stored values, and the names are the stored names.
// The two low-frequency values stand at the end, apart from their high-frequency partners; moving
// them would change the stored layout.
template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}
ORMEL_IMPLEMENT_TRANSFER(AudioReverbZone)

ORMEL_IMPLEMENT_CLASS(AudioReverbZone, nullptr, nullptr, nullptr);
