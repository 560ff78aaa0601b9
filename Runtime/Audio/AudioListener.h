#pragma once
// The component that hears the scene: each frame (or fixed step, under a rigid body) it gives
// the kit's listener 0 its game object's position, velocity and orientation. Of several
// registered listeners the one registered last is updated last, so it is the kit's listener
// and the one sources measure from. Its filters join the manager's "FX_IgnoreVol" group when the
// filters exist; none does yet.

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
    ORMEL_DECLARE_OBJECT(AudioListener, AudioBehaviour)
    ORMEL_DECLARE_SERIALIZE(AudioListener)
public:
    explicit AudioListener(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AudioListener() override;

    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;

    // The game object's filters into "FX_IgnoreVol"; the built-in and script filters come
    // with their own work, so there is nothing to attach yet.
    void AttachFilters();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    // 0 until the first update, then 1 (fixed step) or 2 (frame).
    uint32_t GetUpdateMode() const { return m_UpdateMode; }
    // The velocity the last attribute update gave the kit.
    const Vector3f& GetLastVelocity() const { return m_LastVelocity; }

private:
    void UpdateAttributes();
    bool RunsIn(uint32_t mode);

    Vector3f m_LastPosition;
    Vector3f m_LastVelocity;
    uint32_t m_UpdateMode;
    ListNode<Behaviour> m_Node;
};
