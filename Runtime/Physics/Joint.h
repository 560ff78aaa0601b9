#pragma once
// The base of the 3D joints: a component that owns at most one kit joint, whose user data it
// is. What the reports need of it: the kit joint, which a break takes away at once (the kit
// releases a broken joint itself), and the joint's instance identifier, by which the report
// finds the component again after the scripts have run.

#include "Runtime/Scene/Component.h"

namespace physkit
{
class Joint;
}

// A spring towards a target: the stored record of the joints' springs and the wheels'
// suspension.
struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;

    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
        transfer.Transfer(targetPosition, "targetPosition", 0x800);
    }
    bool operator!=(const JointSpring& other) const
    {
        return spring != other.spring || damper != other.damper || targetPosition != other.targetPosition;
    }
};

namespace Ormel
{
class Joint : public Component
{
    ORMEL_DECLARE_OBJECT(Joint, Component)
public:
    explicit Joint(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    physkit::Joint* GetKitJoint() const { return m_Joint; }
    // The kit released the joint (it broke): the component no longer holds one.
    void KitJointBroken() { m_Joint = nullptr; }

protected:
    void SetKitJoint(physkit::Joint* joint) { m_Joint = joint; }

private:
    physkit::Joint* m_Joint;
};
} // namespace Ormel
