#pragma once
// The component that hears the scene: each frame (or fixed step, under a rigid body) it gives
// the kit's listener 0 its game object's position, velocity and orientation. Of several
// registered listeners the one registered last is updated last, so it is the kit's listener
// and the one sources measure from. Its game object's filters join the manager's "FX_IgnoreVol"
// group, so they act on every source that does not bypass listener effects.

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

    // The game object's filter units out of their chains and into "FX_IgnoreVol" (kit failures
    // are logged and the others still attached); also when a component joins a registered
    // listener's game object and after a kit restart. Script filters join once they exist.
    void AttachFilters();
    static void InitializeClass();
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
