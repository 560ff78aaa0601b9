#pragma once
// The component that can be switched on and off, and the base of cameras, lights, animators,
// audio sources, script behaviours and the rest. A behaviour is a member of the behaviour
// managers its class uses exactly while it is enabled and its game object is active in the
// hierarchy; the frame calls its per-frame operations through them.

#include <cstdint>

#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/Component.h"

class Behaviour : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Behaviour, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(Behaviour)
public:
    explicit Behaviour(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Component(label, mode), m_Enabled(1), m_IsAddedToManager(0)
    {
    }

    // Joins or leaves the managers for the game object's state; the mode is not looked at.
    void AfterLoad(AfterLoadMode mode) override;
    // Leaves the managers (game object deactivated, component about to be destroyed).
    void Deactivate(DeactivateOperation operation) override;

    // Per-frame, per-fixed-step and after-animation work; nothing here.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    // Nothing when the value is the current one; otherwise stores it and joins or leaves
    // the managers.
    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }

    // Joins and leaves the managers the class uses; a class that uses none keeps these.
    // Called only in alternation, after the added-to-managers flag has changed.
    virtual void AddToManager() {}
    virtual void RemoveFromManager() {}

    // Members exactly when active and enabled. The flag changes before the class operation
    // runs, so an operation that re-enters the behaviour sees the new state.
    void SyncManagerMembership(bool active);

protected:
    // Whether the behaviour has a game object that is active in the hierarchy.
    bool IsGameObjectActive() const;

private:
    uint8_t m_Enabled;
    uint8_t m_IsAddedToManager;
};
