#pragma once
// The component that places one of the kit's 3D reverbs at its game object: a sphere with an
// inner and an outer distance inside which sounds take a room's character, from a preset or set
// property by property. The kit weighs the zones by the listener's place; sources may opt out
// ("BypassReverbZones").

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Scene/Behaviour.h"
#include "platform/audio_kit/AudioKit.h"

class AudioReverbZone : public Behaviour
{
    ORMEL_DECLARE_OBJECT(AudioReverbZone, Behaviour)
    ORMEL_DECLARE_SERIALIZE(AudioReverbZone)
public:
    explicit AudioReverbZone(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AudioReverbZone() override;

    // The distances 10 and 15, preset 1, and its fields.
    void Reset() override;
    // A negative minimum becomes 0, a maximum below the minimum the minimum, then each property
    // to its range.
    void CheckConsistency() override;
    // The behaviour's after-load step, the preset's fields, then the kit's reverb.
    void AfterLoad(AfterLoadMode mode) override;
    // The manager's frame: the reverb to the game object's place and the distances.
    void Update() override;
    void AddToManager() override;
    // The reverb is kept but deactivated.
    void RemoveFromManager() override;

    // The reverb made when missing (a failure logs the kit's text), activated and given the place
    // and properties; also at the manager's restart.
    void Activate();
    // Place and properties to the reverb, when there is one.
    void ApplyToReverb();
    // The fields from the record: for a preset 0 ... 26 the preset's, otherwise unchanged; the room
    // rolloff factor becomes 0.
    void FillFromPreset();
    // The kit's shutdown: the reverb is released and forgotten.
    void ReleaseReverb();
    // A preset 0 ... 26 gives its row of the table; any other the fields with environment -1 and
    // flags 0x33F.
    FmodReverbProperties GetProperties() const;

    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    int32_t GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int32_t preset) { m_ReverbPreset = preset; }
    float GetHFReference() const { return m_HFReference; }
    void SetHFReference(float reference) { m_HFReference = reference; }
    int32_t GetRoom() const { return m_Room; }
    FmodReverb* GetReverb() const { return m_KitReverb; }

private:
    ListNode<Behaviour> m_Node;
    float m_MinDistance;
    float m_MaxDistance;
    int32_t m_ReverbPreset;
    int32_t m_Room;
    int32_t m_RoomHF;
    int32_t m_RoomLF;
    float m_DecayTime;
    float m_DecayHFRatio;
    int32_t m_Reflections;
    float m_ReflectionsDelay;
    int32_t m_Reverb;
    float m_ReverbDelay;
    float m_HFReference;
    float m_LFReference;
    float m_RoomRolloffFactor;
    float m_Diffusion;
    float m_Density;
    FmodReverb* m_KitReverb = nullptr;
};
