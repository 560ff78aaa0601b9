#pragma once
// The fixed joint: glues its body to the connected body, or to the world, in the pose the two
// have when the kit joint is made. It is the kit's six-degree joint with every motion locked.
// It stores the connected body alone: the anchors and axis are the joint's defaults, and the
// connected side's anchor is always found from the poses.

#include "Runtime/Physics/Joint.h"

namespace Ormel
{
class FixedJoint : public Joint
{
    ORMEL_DECLARE_OBJECT(FixedJoint, Joint)
    ORMEL_DECLARE_SERIALIZE(FixedJoint)
public:
    explicit FixedJoint(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void Create() override;
    void ApplyFrames(int mask) override;
    void SetEnableCollision(bool enable) override;
};
} // namespace Ormel
