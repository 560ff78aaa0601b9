/*
 * Keeps the friction and bounciness of a 2D material between 0 and kMaximumValue. The constructor
 * and Reset give both their defaults, while values that come from a disk load or are present at a
 * consistency check pass through one shared clamp.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DUtility.h"

namespace
{
// The two values are edited as simple fields.
const TransferMetaFlags kSimpleFieldMetaFlags = 2048;
}

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Friction(kDefaultFriction), m_Bounciness(kDefaultBounciness)
{
}

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Friction, "friction", kSimpleFieldMetaFlags);
    transfer.Transfer(m_Bounciness, "bounciness", kSimpleFieldMetaFlags);
}
ORMEL_IMPLEMENT_TRANSFER(PhysicsMaterial2D)

void PhysicsMaterial2D::ClampStoredValues()
{
    // NaN and -1 both become 0, and 250000 becomes 100000.
    m_Friction = ClampPhysics2DValue(m_Friction, 0.0f, kMaximumValue);
    m_Bounciness = ClampPhysics2DValue(m_Bounciness, 0.0f, kMaximumValue);
}

void PhysicsMaterial2D::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Loads without the disk flag skip the clamp and leave it to CheckConsistency.
    if (mode & kAfterLoadFromDisk)
        ClampStoredValues();
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampStoredValues();
}

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = kDefaultFriction;
    m_Bounciness = kDefaultBounciness;
}

ORMEL_IMPLEMENT_CLASS(PhysicsMaterial2D, nullptr, nullptr, nullptr);
