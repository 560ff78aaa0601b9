#pragma once
// The spring joint: keeps the distance between the two anchors within a range and pulls it
// back with a spring beyond either end. It is the kit's distance joint with both ends and the
// spring always on. It stores no axis: a loaded one keeps the axis (1, 0, 0).

#include "Runtime/Physics/Joint.h"

namespace Ormel
{
class SpringJoint : public Joint
{
    ORMEL_DECLARE_OBJECT(SpringJoint, Joint)
    ORMEL_DECLARE_SERIALIZE(SpringJoint)
public:
    explicit SpringJoint(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // The joint base's reset, then a range of 0 to 0.5 with spring 2 and damper 0.2.
    void Reset() override;
    // The smaller of the two distances reaches the kit as the minimum, the larger as the
    // maximum.
    void Create() override;
    void ApplyFrames(int mask) override;
    void SetEnableCollision(bool enable) override;

    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }

private:
    float m_MinDistance;
    float m_MaxDistance;
    float m_Spring;
    float m_Damper;
};
} // namespace Ormel
