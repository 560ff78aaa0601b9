#pragma once
// The stored forms of the 3D colliders and of the physic material, built field by field with
// any values, as a damaged or hostile file could hold them. The tests load them to check what
// loading makes of them; the serialized-file fuzz seeds carry them.

#include <cstdint>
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
