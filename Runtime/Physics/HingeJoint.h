#pragma once
// The hinge: the two bodies keep their anchors together and turn only about the joint's axis,
// optionally within an angle range with bouncy ends, driven by a motor towards a speed, or
// pulled by a spring towards an angle. It is the kit's revolute joint. Limits, motor and spring
// have no setters: they change by loading, and reach the kit when the joint is made.

#include "Runtime/Physics/Joint.h"

// A motor's speed (degrees per second), the force it may use, and whether it spins free.
struct JointMotor
{
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", 0x800);
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", 0x100);
    }
};

// The angle range in degrees with the bounce of each end; the hardness is never stored.
struct JointLimits
{
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;

    static const char* GetTypeString() { return "JointLimits"; }
    // Stored in another order than held.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min", 0x800);
        transfer.Transfer(max, "max", 0x800);
        transfer.Transfer(minBounce, "minBounce", 0x800);
        transfer.Transfer(maxBounce, "maxBounce", 0x800);
    }
};

namespace Ormel
{
class HingeJoint : public Joint
{
    ORMEL_DECLARE_OBJECT(HingeJoint, Joint)
    ORMEL_DECLARE_SERIALIZE(HingeJoint)
public:
    explicit HingeJoint(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Limits beyond ±360 degrees log "Joint limits for hinge joint out of bounds. Limits need
    // to be between -360 and 360 degrees." and are clamped; the ends reach the kit in
    // radians, low end first.
    void Create() override;
    void ApplyFrames(int mask) override;
    void SetEnableCollision(bool enable) override;

    const JointLimits& GetLimits() const { return m_Limits; }
    const JointSpring& GetSpring() const { return m_Spring; }
    const JointMotor& GetMotor() const { return m_Motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    bool GetUseMotor() const { return m_UseMotor; }
    bool GetUseSpring() const { return m_UseSpring; }

private:
    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
};
} // namespace Ormel
