#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DUtility.h"

namespace
{
// Until settings are applied, the library's own values.
Physics2DTuning s_Tuning = {0.01f, 1.0f};

const uint32_t kAllLayers = 0xFFFFFFFFu;
}

const Physics2DTuning& GetPhysics2DTuning()
{
    return s_Tuning;
}

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_LayerCollisionMatrix(label)
{
    Reset();
}

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}
ORMEL_IMPLEMENT_TRANSFER(Physics2DSettings)

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    ApplySolverSettings();
    FillLayerCollisionMatrix();
}

void Physics2DSettings::FillLayerCollisionMatrix()
{
    while (m_LayerCollisionMatrix.size() < (size_t)kLayerCount)
        m_LayerCollisionMatrix.push_back(kAllLayers);
}

void Physics2DSettings::ClampStoredValues()
{
    if (m_VelocityIterations < 1)
        m_VelocityIterations = 1;
    if (m_PositionIterations < 1)
        m_PositionIterations = 1;
    for (float* tunable : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection,
                           &m_MaxTranslationSpeed, &m_MaxRotationSpeed, &m_BaumgarteScale,
                           &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance,
                           &m_AngularSleepTolerance})
        *tunable = ClampPhysics2DValue(*tunable, kMinimumTunable, kMaximumTunable);
    m_MinPenetrationForPenalty = ClampPhysics2DValue(m_MinPenetrationForPenalty, kMinimumTunable, 1.0f);
    // A gravity that is not a number would turn every body's pose into NaN.
    if (!IsFinite2D(m_Gravity.x, m_Gravity.y))
        m_Gravity = Vector2f(0.0f, -9.81f);
    // One entry per layer: a stored matrix that is short gets colliding layers for the
    // missing ones, and entries past the last layer are dropped, so that every layer test
    // reads an entry.
    if (m_LayerCollisionMatrix.size() > (size_t)kLayerCount)
        m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
    FillLayerCollisionMatrix();
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    ClampStoredValues();
}

void Physics2DSettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (mode & kAfterLoadFromDisk)
        ClampStoredValues();
    ApplyGravity();
    ApplySolverSettings();
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (layer1 < 0 || layer2 < 0 || layer1 >= kLayerCount || layer2 >= kLayerCount)
    {
        ReportLogMessage(
            FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1).c_str(),
            0, "", __LINE__, kLogModeError, 0, 0);
        return false;
    }
    if ((size_t)layer1 >= m_LayerCollisionMatrix.size())
        return false;
    return (m_LayerCollisionMatrix[(size_t)layer1] & (1u << layer2)) == 0;
}

void Physics2DSettings::ApplyGravity()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && !body->IsAwake() && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
}

void Physics2DSettings::ApplySolverSettings()
{
    s_Tuning.polygonRadius = m_MinPenetrationForPenalty;
    s_Tuning.velocityThreshold = m_VelocityThreshold;
}

void Physics2DSettings::InitializeClass()
{
    RegisterRenamedField("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    InitializePhysics2D();
}

void Physics2DSettings::CleanupClass()
{
    CleanupPhysics2D();
}

ORMEL_IMPLEMENT_CLASS(Physics2DSettings, Physics2DSettings::InitializeClass, nullptr, Physics2DSettings::CleanupClass);
