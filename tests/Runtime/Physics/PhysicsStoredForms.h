#pragma once
// The stored forms of the 3D colliders and of the physic material, built field by field with
// any values, as a damaged or hostile file could hold them. The tests load them to check what
// loading makes of them; the serialized-file fuzz seeds carry them.

#include <cstdint>
#include <limits>
#include <string>

#include "Runtime/Math/Vector3.h"
#include "tests/common/StoredFormBuilder.h"

struct StoredColliderPart
{
    // The game object's instance identifier in memory, 0 for none.
    int32_t gameObject = 0;
    int32_t material = 0;
    uint8_t isTrigger = 0;
    uint8_t enabled = 1;
};

// The component's game object, the material, the trigger and enabled flags, alignment.
inline StoredFormBuilder StoredCollider(const StoredColliderPart& part)
{
    StoredFormBuilder form;
    form.Reference(part.gameObject).Reference(part.material).Byte(part.isTrigger).Byte(part.enabled).Align();
    return form;
}

inline dynamic_array<uint8_t> StoredBoxCollider(const StoredColliderPart& part, Vector3f size, Vector3f center)
{
    return StoredCollider(part).Floats({size.x, size.y, size.z, center.x, center.y, center.z}).Bytes();
}

inline dynamic_array<uint8_t> StoredSphereCollider(const StoredColliderPart& part, float radius, Vector3f center)
{
    return StoredCollider(part).Float(radius).Floats({center.x, center.y, center.z}).Bytes();
}

inline dynamic_array<uint8_t> StoredCapsuleCollider(const StoredColliderPart& part, float radius, float height,
                                                    int32_t direction, Vector3f center)
{
    return StoredCollider(part).Float(radius).Float(height).Int(direction).Floats({center.x, center.y, center.z}).Bytes();
}

struct StoredWheelValues
{
    Vector3f center{0.0f, 0.0f, 0.0f};
    float radius = 0.5f;
    float suspensionDistance = 0.2f;
    // Spring, damper, target position.
    float spring[3] = {1000.0f, 100.0f, 0.5f};
    float mass = 1.0f;
    // Extremum slip and value, asymptote slip and value, stiffness.
    float forward[5] = {1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
    float sideways[5] = {1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
    uint8_t enabled = 1;
};

// The wheel stores neither a material nor a trigger flag.
inline dynamic_array<uint8_t> StoredWheelCollider(int32_t gameObject, const StoredWheelValues& v)
{
    StoredFormBuilder form;
    form.Reference(gameObject).Floats({v.center.x, v.center.y, v.center.z}).Float(v.radius).Float(v.suspensionDistance);
    form.Floats({v.spring[0], v.spring[1], v.spring[2]}).Float(v.mass);
    form.Floats({v.forward[0], v.forward[1], v.forward[2], v.forward[3], v.forward[4]});
    form.Floats({v.sideways[0], v.sideways[1], v.sideways[2], v.sideways[3], v.sideways[4]});
    return form.Byte(v.enabled).Align().Bytes();
}

struct StoredMaterialValues
{
    std::string name = "Surface";
    float dynamicFriction = 0.4f;
    float staticFriction = 0.4f;
    float bounciness = 0.0f;
    int32_t frictionCombine = 0;
    int32_t bounceCombine = 0;
    Vector3f frictionDirection2{0.0f, 0.0f, 0.0f};
    float dynamicFriction2 = 0.0f;
    float staticFriction2 = 0.0f;
};

inline dynamic_array<uint8_t> StoredPhysicMaterial(const StoredMaterialValues& v)
{
    StoredFormBuilder form;
    form.Int((int32_t)v.name.size());
    for (char c : v.name)
        form.Byte((uint8_t)c);
    form.Align().Floats({v.dynamicFriction, v.staticFriction, v.bounciness}).Int(v.frictionCombine).Int(v.bounceCombine);
    form.Floats({v.frictionDirection2.x, v.frictionDirection2.y, v.frictionDirection2.z, v.dynamicFriction2,
                 v.staticFriction2});
    return form.Bytes();
}

struct StoredHingeValues
{
    // The connected body: in memory its instance identifier and 0 (0, 0 for the world); in a
    // file its file index and local identifier.
    int32_t connectedBody = 0;
    int32_t connectedBodySecond = 0;
    Vector3f anchor{0.0f, 0.0f, 0.0f};
    Vector3f axis{1.0f, 0.0f, 0.0f};
    uint8_t autoConfigureConnectedAnchor = 1;
    Vector3f connectedAnchor{0.0f, 0.0f, 0.0f};
    uint8_t useSpring = 0;
    // Spring, damper, target position (degrees).
    float spring[3] = {0.0f, 0.0f, 0.0f};
    uint8_t useMotor = 0;
    // Target velocity (degrees per second), force.
    float motor[2] = {0.0f, 0.0f};
    int32_t freeSpin = 0;
    uint8_t useLimits = 0;
    // Min, max (degrees), min bounce, max bounce: the stored order.
    float limits[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    uint8_t enableCollision = 0;
};

// The joint head, the hinge's switches and records, the joint tail (no alignment at the end).
inline dynamic_array<uint8_t> StoredHingeJoint(int32_t gameObject, const StoredHingeValues& v)
{
    StoredFormBuilder form;
    form.Reference(gameObject).Reference(v.connectedBody, v.connectedBodySecond);
    form.Floats({v.anchor.x, v.anchor.y, v.anchor.z, v.axis.x, v.axis.y, v.axis.z});
    form.Byte(v.autoConfigureConnectedAnchor).Align();
    form.Floats({v.connectedAnchor.x, v.connectedAnchor.y, v.connectedAnchor.z});
    form.Byte(v.useSpring).Align().Floats({v.spring[0], v.spring[1], v.spring[2]});
    form.Byte(v.useMotor).Align().Floats({v.motor[0], v.motor[1]}).Int(v.freeSpin);
    form.Byte(v.useLimits).Align().Floats({v.limits[0], v.limits[1], v.limits[2], v.limits[3]});
    form.Float(v.breakForce).Float(v.breakTorque).Byte(v.enableCollision);
    return form.Bytes();
}

// The collider part without a material (a terrain takes none), then the terrain data reference
// (two words, as StoredFormBuilder::Reference) and the create-tree-colliders flag.
inline dynamic_array<uint8_t> StoredTerrainCollider(const StoredColliderPart& part, int32_t terrainData,
                                                    int32_t terrainDataSecond = 0, uint8_t createTreeColliders = 1)
{
    StoredFormBuilder form;
    form.Reference(part.gameObject).Byte(part.isTrigger).Byte(part.enabled).Align();
    return form.Reference(terrainData, terrainDataSecond).Byte(createTreeColliders).Bytes();
}

// The mesh collider: the collider part, the smoothing and hull flags, alignment, the mesh.
inline dynamic_array<uint8_t> StoredMeshCollider(const StoredColliderPart& part, uint8_t smooth, uint8_t convex,
                                                 int32_t mesh)
{
    return StoredCollider(part).Byte(smooth).Byte(convex).Align().Reference(mesh).Bytes();
}

struct StoredControllerValues
{
    float height = 2.0f;
    float radius = 0.5f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.05f;
    float minMoveDistance = 0.0f;
    Vector3f center{0.0f, 0.0f, 0.0f};
};

// The character controller stores the component's part alone: no material, trigger or
// enabled flag.
inline dynamic_array<uint8_t> StoredCharacterController(int32_t gameObject, const StoredControllerValues& v)
{
    StoredFormBuilder form;
    form.Reference(gameObject).Floats({v.height, v.radius, v.slopeLimit, v.stepOffset, v.skinWidth, v.minMoveDistance});
    return form.Floats({v.center.x, v.center.y, v.center.z}).Bytes();
}

inline dynamic_array<uint8_t> StoredRaycastCollider(const StoredColliderPart& part, Vector3f center, float length)
{
    return StoredCollider(part).Floats({center.x, center.y, center.z, length}).Bytes();
}
