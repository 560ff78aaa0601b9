#pragma once
// A physic material asset: dynamic and static friction, bounciness, how two touching
// materials combine them (the larger of their two modes: 0 average, 1 minimum, 2 multiply,
// 3 maximum) and an optional second friction direction for anisotropic surfaces. It owns one
// kit material in the main scene; colliders use its index, and the physics manager's default
// material is copied into the kit's material 0, the surface of every collider without one.
//
// The setters only store: AfterLoad brings the kit material up to date.

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "platform/physics_kit/PhysicsKitTypes.h"

namespace physkit
{
class Material;
}

class PhysicMaterial : public NamedObject
{
    ORMEL_DECLARE_OBJECT(PhysicMaterial, NamedObject)
    ORMEL_DECLARE_SERIALIZE(PhysicMaterial)
public:
    explicit PhysicMaterial(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~PhysicMaterial() override;

    // Releases the kit material.
    bool MainThreadCleanup() override;
    // Builds the kit material from the stored values, or updates it in place.
    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;

    // The kit material's settings into the main scene's material 0.
    void CopyToDefaultMaterial();
    // A second direction shorter than 0.1 leaves the surface isotropic.
    void UpdateAnisotropy();

    // The kit's index of its material; -1 before the first AfterLoad, 0 when the kit refused.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    physkit::Material* GetKitMaterial() const { return m_KitMaterial; }

    // A scene rebuild: the kit material's settings are kept while it is released (false
    // without one), then made again in the new scene ("Invalid physics material " and index
    // 0 when the kit refuses).
    bool ReleaseKitMaterial(physkit::MaterialDesc& saved);
    void RemakeKitMaterial(const physkit::MaterialDesc& saved);

    float GetDynamicFriction() const { return dynamicFriction; }
    void SetDynamicFriction(float value) { dynamicFriction = value; }
    float GetStaticFriction() const { return staticFriction; }
    void SetStaticFriction(float value) { staticFriction = value; }
    float GetBounciness() const { return bounciness; }
    void SetBounciness(float value) { bounciness = value; }
    float GetDynamicFriction2() const { return dynamicFriction2; }
    void SetDynamicFriction2(float value) { dynamicFriction2 = value; }
    float GetStaticFriction2() const { return staticFriction2; }
    void SetStaticFriction2(float value) { staticFriction2 = value; }
    const Vector3f& GetFrictionDirection2() const { return frictionDirection2; }
    void SetFrictionDirection2(const Vector3f& value) { frictionDirection2 = value; }
    int GetFrictionCombine() const { return frictionCombine; }
    void SetFrictionCombine(int value) { frictionCombine = value; }
    int GetBounceCombine() const { return bounceCombine; }
    void SetBounceCombine(int value) { bounceCombine = value; }

    // Registers the former name "bouncyness": the class's initialisation hook.
    static void InitializeClass();

private:
    void ReportRefused();

    Vector3f frictionDirection2;
    int32_t frictionCombine;
    int32_t bounceCombine;
    float dynamicFriction;
    float staticFriction;
    float bounciness;
    float dynamicFriction2;
    float staticFriction2;
    int m_MaterialIndex;
    physkit::Material* m_KitMaterial;
};
