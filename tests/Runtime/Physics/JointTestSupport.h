#pragma once
// A scene for the tests of the joints on the six-degree and distance kit joints: joints read
// from their stored forms onto new bodies, and the descriptor their kit joint holds.

#include "tests/Runtime/Physics/JointStoredForms.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

class JointKindTest : public PhysicsTest
{
protected:
    // A joint read from its stored form onto a new game object with a Rigidbody at the
    // position, turned as given.
    template <class T>
    T* LoadJoint(const char* name, const Vector3f& position, const dynamic_array<uint8_t>& stored,
                 const Quaternionf& rotation = Quaternionf::identity())
    {
        Ormel::GameObject* gameObject = MakeGameObject(name, position);
        gameObject->GetTransform()->SetWorldRotation(rotation);
        AddBody(*gameObject);
        return Load<T>(*gameObject, stored);
    }
    // A joint added at run time (and so reset) on a new game object with a Rigidbody.
    template <class T>
    T* AddJoint(const char* name, const Vector3f& position)
    {
        Ormel::GameObject* gameObject = MakeGameObject(name, position);
        AddBody(*gameObject);
        return static_cast<T*>(CreateAndAddComponent(*gameObject, T::kClassID, nullptr));
    }
    // The settings the joint's kit joint holds.
    template <class Desc>
    static Desc KitDesc(const Ormel::Joint& joint)
    {
        Desc desc;
        EXPECT_NE(joint.GetKitJoint(), nullptr);
        if (joint.GetKitJoint() != nullptr)
        {
            EXPECT_TRUE(joint.GetKitJoint()->SaveToDesc(desc));
        }
        return desc;
    }
    static Rigidbody* BodyOf(Ormel::Joint& joint) { return joint.GetGameObject()->QueryComponent<Rigidbody>(); }
};

inline bool Near(const physkit::Vec3& a, const Vector3f& b, float tolerance = 1e-5f)
{
    return Near(Vector3f(a.x, a.y, a.z), b, tolerance);
}

// A turn of the angle (radians) about a unit axis.
inline Quaternionf AxisTurn(const Vector3f& axis, float radians)
{
    float s = std::sin(radians / 2.0f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(radians / 2.0f));
}

// The angle between two rotations, 0 to pi.
inline float AngleBetween(const Quaternionf& a, const Quaternionf& b)
{
    return 2.0f * std::acos(std::min(1.0f, std::fabs(Dot(a, b))));
}
