#pragma once
// A behaviour that pushes the Rigidbody of its game object with the same forces and torques in
// every fixed step: a force and a torque in world space, and a force and a torque in the
// body's own space. It runs among the scripts' fixed updates, at order -1, so before the
// scripts of the default order.

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class ConstantForce final : public Behaviour
{
    ORMEL_DECLARE_OBJECT(ConstantForce, Behaviour)
    ORMEL_DECLARE_SERIALIZE(ConstantForce)
public:
    // The order among the fixed updates.
    static const int32_t kExecutionOrder = -1;

    explicit ConstantForce(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~ConstantForce() override;

    // The four vectors to zero.
    void Reset() override;
    // Adds the force, the relative force, the torque and the relative torque, in that order,
    // each as a force that wakes the body (a kinematic body takes none). Without a Rigidbody it
    // logs "ConstantForce requires a Rigidbody component, but non is present." and does
    // nothing else, every time.
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const Vector3f& GetForce() const { return m_Force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    const Vector3f& GetTorque() const { return m_Torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    // Whether it is in the fixed behaviour manager's list.
    bool IsInFixedUpdateList() const { return m_FixedUpdateNode.IsInList(); }

private:
    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    BehaviourListNode m_FixedUpdateNode;
};
