#pragma once
// The 2D physics settings: the global manager (context slot 16) that stores the world's
// gravity, the default material, the iteration counts, the solver tunables, the query and
// callback switches and the layer collision matrix. Its class hooks start and stop the 2D
// physics module.
//
// The 2D library as packaged compiles most of its tuning values in. Two of them the engine
// applies per shape and per fixture: the polygon radius (the skin of polygon shapes) and the
// velocity threshold (each fixture's restitution threshold). The others are stored, clamped
// and reported like the rest, but the library keeps its own: the corrections, Baumgarte
// factors, sleep time and tolerances equal the stored defaults, while the largest
// translation and rotation per step stay 2 units and 90 degrees where the defaults say 100
// and 360.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

// The tuning values that reach the library at run time, as Physics2DSettings last applied
// them. Shapes and fixtures take them when they are made.
struct Physics2DTuning
{
    // The skin of polygon shapes.
    float polygonRadius;
    // Relative speed below which a contact does not bounce: each fixture's restitution threshold.
    float velocityThreshold;
};
const Physics2DTuning& GetPhysics2DTuning();

class Physics2DSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(Physics2DSettings, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(Physics2DSettings)
public:
    static constexpr int kLayerCount = 32;
    static constexpr float kMinimumTunable = 0.0001f;
    static constexpr float kMaximumTunable = 1000000.0f;

    // The defaults, the solver settings applied, a full matrix.
    explicit Physics2DSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Gravity, then the solver settings, reach the world. Values read from a file are
    // checked first.
    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    // The defaults (the default material stays); the matrix is filled up to 32 entries.
    void Reset() override;

    // True when the two layers do not collide. Layers outside 0 to 31 are reported and
    // count as colliding.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Sets the world's gravity; a gravity other than (0, 0) wakes the sleeping dynamic bodies
    // whose gravity scale is not 0.
    void ApplyGravity();
    void ApplySolverSettings();

    const Vector2f& GetGravity() const { return m_Gravity; }
    const PPtr<PhysicsMaterial2D>& GetDefaultMaterial() const { return m_DefaultMaterial; }
    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMaxLinearCorrection() const { return m_MaxLinearCorrection; }
    float GetMaxAngularCorrection() const { return m_MaxAngularCorrection; }
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    float GetMaxRotationSpeed() const { return m_MaxRotationSpeed; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    float GetBaumgarteScale() const { return m_BaumgarteScale; }
    float GetBaumgarteTimeOfImpactScale() const { return m_BaumgarteTimeOfImpactScale; }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    float GetLinearSleepTolerance() const { return m_LinearSleepTolerance; }
    float GetAngularSleepTolerance() const { return m_AngularSleepTolerance; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    bool GetRaycastsStartInColliders() const { return m_RaycastsStartInColliders; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // The module's start and stop, run as the class's initialisation and clean-up hooks.
    static void InitializeClass();
    static void CleanupClass();

private:
    void ClampStoredValues();
    void FillLayerCollisionMatrix();

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_RaycastsHitTriggers;
    bool m_RaycastsStartInColliders;
    bool m_ChangeStopsCallbacks;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
};

// Null before the settings are made.
inline Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetManagerFromContext(kPhysics2DSettingsSlot));
}
inline Physics2DSettings& GetPhysics2DSettings()
{
    return *GetPhysics2DSettingsPtr();
}
