#pragma once
// The asset that gives 2D colliders their friction and bounciness. Colliders read it when they
// build their fixtures; changing a material does not touch fixtures already made.

#include "Runtime/Core/BaseClasses/NamedObject.h"

class PhysicsMaterial2D : public NamedObject
{
    ORMEL_DECLARE_OBJECT(PhysicsMaterial2D, NamedObject)
    ORMEL_DECLARE_SERIALIZE(PhysicsMaterial2D)
public:
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;
    static constexpr float kMaximumValue = 100000.0f;

    explicit PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Stored values read from a file are clamped before anything uses them.
    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    float GetFriction() const { return m_Friction; }
    float GetBounciness() const { return m_Bounciness; }

private:
    void ClampStoredValues();

    float m_Friction;
    float m_Bounciness;
};
