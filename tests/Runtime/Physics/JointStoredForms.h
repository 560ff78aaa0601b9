#pragma once
// The stored forms of the spring, fixed, character and configurable joints and of the constant
// force, built field by field with any values, as a damaged or hostile file could hold them.
// The tests load them; the serialized-file fuzz seeds carry them.

#include <cstdint>
#include <limits>

#include "Runtime/Math/Vector3.h"
#include "tests/common/StoredFormBuilder.h"

// What every joint stores, around its own fields.
struct StoredJointBase
{
    // The connected body: in memory its instance identifier and 0 (0, 0 for the world); in a
    // file its file index and local identifier.
    int32_t connectedBody = 0;
    int32_t connectedBodySecond = 0;
    Vector3f anchor{0.0f, 0.0f, 0.0f};
    Vector3f axis{1.0f, 0.0f, 0.0f};
    uint8_t autoConfigureConnectedAnchor = 1;
    Vector3f connectedAnchor{0.0f, 0.0f, 0.0f};
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    uint8_t enableCollision = 0;
};

enum class StoredJointHead
{
    kFull,
    kWithoutAxis,
    kConnectedBodyOnly
};

// The game object, then the joint's head as the kind stores it.
inline StoredFormBuilder StoredJointHeadForm(int32_t gameObject, const StoredJointBase& v, StoredJointHead head)
{
    StoredFormBuilder form;
    form.Reference(gameObject).Reference(v.connectedBody, v.connectedBodySecond);
    if (head == StoredJointHead::kConnectedBodyOnly)
        return form;
    form.Floats({v.anchor.x, v.anchor.y, v.anchor.z});
    if (head == StoredJointHead::kFull)
        form.Floats({v.axis.x, v.axis.y, v.axis.z});
    form.Byte(v.autoConfigureConnectedAnchor).Align();
    return form.Floats({v.connectedAnchor.x, v.connectedAnchor.y, v.connectedAnchor.z});
}

// The joint's tail: break force and torque, the collision switch (no alignment after it).
inline dynamic_array<uint8_t> StoredJointTail(StoredFormBuilder& form, const StoredJointBase& v)
{
    return form.Float(v.breakForce).Float(v.breakTorque).Byte(v.enableCollision).Bytes();
}

struct StoredSpringValues : StoredJointBase
{
    float spring = 2.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.5f;
};

inline dynamic_array<uint8_t> StoredSpringJoint(int32_t gameObject, const StoredSpringValues& v)
{
    StoredFormBuilder form = StoredJointHeadForm(gameObject, v, StoredJointHead::kWithoutAxis);
    form.Floats({v.spring, v.damper, v.minDistance, v.maxDistance});
    return StoredJointTail(form, v);
}

inline dynamic_array<uint8_t> StoredFixedJoint(int32_t gameObject, const StoredJointBase& v)
{
    StoredFormBuilder form = StoredJointHeadForm(gameObject, v, StoredJointHead::kConnectedBodyOnly);
    return StoredJointTail(form, v);
}

// Limit (degrees or units), bounciness, spring, damper.
struct StoredSoftLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
};

struct StoredDrive
{
    int32_t mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 3.4028235e38f;
};

inline StoredFormBuilder& PutLimit(StoredFormBuilder& form, const StoredSoftLimit& limit)
{
    return form.Floats({limit.limit, limit.bounciness, limit.spring, limit.damper});
}

inline StoredFormBuilder& PutDrive(StoredFormBuilder& form, const StoredDrive& drive)
{
    return form.Int(drive.mode).Floats({drive.positionSpring, drive.positionDamper, drive.maximumForce});
}

inline StoredFormBuilder& PutVector(StoredFormBuilder& form, const Vector3f& v)
{
    return form.Floats({v.x, v.y, v.z});
}

struct StoredCharacterValues : StoredJointBase
{
    Vector3f swingAxis{0.0f, 1.0f, 0.0f};
    StoredSoftLimit lowTwist{-20.0f};
    StoredSoftLimit highTwist{70.0f};
    StoredSoftLimit swing1{40.0f};
    StoredSoftLimit swing2{0.0f};
};

inline dynamic_array<uint8_t> StoredCharacterJoint(int32_t gameObject, const StoredCharacterValues& v)
{
    StoredFormBuilder form = StoredJointHeadForm(gameObject, v, StoredJointHead::kFull);
    PutVector(form, v.swingAxis);
    for (const StoredSoftLimit* limit : {&v.lowTwist, &v.highTwist, &v.swing1, &v.swing2})
        PutLimit(form, *limit);
    return StoredJointTail(form, v);
}

struct StoredConfigurableValues : StoredJointBase
{
    Vector3f secondaryAxis{0.0f, 1.0f, 0.0f};
    // x, y, z, angular x, angular y, angular z: 0 locked, 1 limited, 2 free.
    int32_t motions[6] = {2, 2, 2, 2, 2, 2};
    StoredSoftLimit linearLimit;
    StoredSoftLimit lowAngularX;
    StoredSoftLimit highAngularX;
    StoredSoftLimit angularY;
    StoredSoftLimit angularZ;
    Vector3f targetPosition{0.0f, 0.0f, 0.0f};
    Vector3f targetVelocity{0.0f, 0.0f, 0.0f};
    StoredDrive xDrive, yDrive, zDrive;
    // x, y, z, w.
    float targetRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f targetAngularVelocity{0.0f, 0.0f, 0.0f};
    int32_t rotationDriveMode = 0;
    StoredDrive angularXDrive, angularYZDrive, slerpDrive;
    int32_t projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 5.0f;
    uint8_t configuredInWorldSpace = 0;
    uint8_t swapBodies = 0;
};

inline dynamic_array<uint8_t> StoredConfigurableJoint(int32_t gameObject, const StoredConfigurableValues& v)
{
    StoredFormBuilder form = StoredJointHeadForm(gameObject, v, StoredJointHead::kFull);
    PutVector(form, v.secondaryAxis);
    for (int32_t motion : v.motions)
        form.Int(motion);
    for (const StoredSoftLimit* limit : {&v.linearLimit, &v.lowAngularX, &v.highAngularX, &v.angularY, &v.angularZ})
        PutLimit(form, *limit);
    PutVector(form, v.targetPosition);
    PutVector(form, v.targetVelocity);
    for (const StoredDrive* drive : {&v.xDrive, &v.yDrive, &v.zDrive})
        PutDrive(form, *drive);
    form.Floats({v.targetRotation[0], v.targetRotation[1], v.targetRotation[2], v.targetRotation[3]});
    PutVector(form, v.targetAngularVelocity);
    form.Int(v.rotationDriveMode);
    for (const StoredDrive* drive : {&v.angularXDrive, &v.angularYZDrive, &v.slerpDrive})
        PutDrive(form, *drive);
    form.Int(v.projectionMode).Float(v.projectionDistance).Float(v.projectionAngle);
    form.Byte(v.configuredInWorldSpace).Byte(v.swapBodies).Align();
    return StoredJointTail(form, v);
}

struct StoredConstantForceValues
{
    uint8_t enabled = 1;
    Vector3f force{0.0f, 0.0f, 0.0f};
    Vector3f relativeForce{0.0f, 0.0f, 0.0f};
    Vector3f torque{0.0f, 0.0f, 0.0f};
    Vector3f relativeTorque{0.0f, 0.0f, 0.0f};
};

// The behaviour's part (game object, enabled byte, alignment), then the four vectors.
inline dynamic_array<uint8_t> StoredConstantForce(int32_t gameObject, const StoredConstantForceValues& v)
{
    StoredFormBuilder form;
    form.Reference(gameObject).Byte(v.enabled).Align();
    for (const Vector3f* vector : {&v.force, &v.relativeForce, &v.torque, &v.relativeTorque})
        PutVector(form, *vector);
    return form.Bytes();
}
