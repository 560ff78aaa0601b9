/*
 * Keeps one kit material in step with the stored friction and bounciness values. AfterLoad fills a
 * kit descriptor from the fields, creates the kit material in the dynamics scene or reloads the
 * one it has, and then lets UpdateAnisotropy and, for the manager's default material,
 * CopyToDefaultMaterial finish the work. Those two start from the descriptor read back from the
 * kit, so they do nothing until a kit material exists. Over a scene rebuild, ReleaseKitMaterial
 * has to come before RemakeKitMaterial.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "platform/physics_kit/PhysicsKit.h"

// The same defaults stand again in Reset, and a change to one needs the same change in the other.
PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), frictionDirection2(0.0f, 0.0f, 0.0f), frictionCombine(0), bounceCombine(0),
      dynamicFriction(0.4f), staticFriction(0.4f), bounciness(0.0f), dynamicFriction2(0.0f), staticFriction2(0.0f),
      m_MaterialIndex(-1), m_KitMaterial(nullptr)
{
}

PhysicMaterial::~PhysicMaterial()
{
    // Does nothing when the cleanup has already run, since that leaves the pointer null.
    MainThreadCleanup();
}

// The quoted names are the keys of the stored form. Renaming one needs an entry like the one in
// InitializeClass, or values stored under the old name are lost.
template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction", kHiddenSettingMetaFlags);
    transfer.Transfer(staticFriction, "staticFriction", kHiddenSettingMetaFlags);
    transfer.Transfer(bounciness, "bounciness", kHiddenSettingMetaFlags);
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
    transfer.Transfer(frictionDirection2, "frictionDirection2", kVectorLikeFlag);
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}
ORMEL_IMPLEMENT_TRANSFER(PhysicMaterial)

void PhysicMaterial::Reset()
{
    Super::Reset();
    dynamicFriction = 0.4f;
    staticFriction = 0.4f;
    bounciness = 0.0f;
    frictionCombine = 0;
    bounceCombine = 0;
    frictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    dynamicFriction2 = 0.0f;
    staticFriction2 = 0.0f;
}

// Releases through the current dynamics scene, so it has to run while the scene that made the
// material is still there. Without a scene the pointer is merely dropped. The index keeps its last
// value.
bool PhysicMaterial::MainThreadCleanup()
{
    if (m_KitMaterial != nullptr)
    {
        if (physkit::Scene* scene = GetDynamicsScene())
            scene->ReleaseMaterial(*m_KitMaterial);
        m_KitMaterial = nullptr;
    }
    return true;
}

// Index 0 puts colliders with this material on the kit's default surface. The pointer stays null,
// so the next AfterLoad tries to create the material again.
void PhysicMaterial::ReportRefused()
{
    std::string message = std::string("Invalid physics material ") + GetName();
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
    m_MaterialIndex = 0;
}

void PhysicMaterial::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    physkit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    // Of the numbers, only the bounciness is clamped: 1.5 goes to the kit as 1 and -0.2 as 0,
    // while the frictions go as stored.
    physkit::MaterialDesc desc;
    desc.dynamicFriction = dynamicFriction;
    desc.staticFriction = staticFriction;
    // A value that is not a number stays one, for the kit to refuse.
    desc.restitution = std::isnan(bounciness) ? bounciness : std::clamp(bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = dynamicFriction2;
    desc.staticFrictionV = staticFriction2;
    // Only a starting value: UpdateAnisotropy below sets both the direction and its flag.
    desc.anisotropyDirection = physkit::Vec3{1.0f, 0.0f, 0.0f};
    desc.flags = 0;
    desc.frictionCombineMode = (physkit::CombineMode)frictionCombine;
    desc.restitutionCombineMode = (physkit::CombineMode)bounceCombine;

    // Reloading in place keeps the index, so colliders that already use it get the new values.
    if (m_KitMaterial != nullptr)
        m_KitMaterial->LoadFromDesc(desc);
    else
    {
        m_KitMaterial = scene->CreateMaterial(desc);
        if (m_KitMaterial == nullptr)
        {
            ReportRefused();
            return;
        }
        m_MaterialIndex = m_KitMaterial->GetMaterialIndex();
    }
    // Comes before the copy to the default material, which takes the kit's settings as they then
    // are, second direction included.
    UpdateAnisotropy();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetDefaultMaterial().GetInstanceID() == GetInstanceID())
        CopyToDefaultMaterial();
}

void PhysicMaterial::UpdateAnisotropy()
{
    if (m_KitMaterial == nullptr)
        return;
    physkit::MaterialDesc desc;
    m_KitMaterial->SaveToDesc(desc);
    float length = Magnitude(frictionDirection2);
    // Below this length the direction counts as none, which also keeps the division away from
    // zero. (0, 0, 2) becomes (0, 0, 1) and sets the flag; (0.05, 0, 0) clears it.
    if (length < 0.1f)
    {
        desc.anisotropyDirection = physkit::Vec3{0.0f, 0.0f, 0.0f};
        desc.flags &= ~(uint32_t)physkit::kMaterialFlagAnisotropic;
    }
    else
    {
        desc.anisotropyDirection = ToKit(frictionDirection2 / length);
        desc.flags |= physkit::kMaterialFlagAnisotropic;
    }
    m_KitMaterial->LoadFromDesc(desc);
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    physkit::Scene* scene = GetDynamicsScene();
    if (m_KitMaterial == nullptr || scene == nullptr)
        return;
    physkit::MaterialDesc desc;
    m_KitMaterial->SaveToDesc(desc);
    // Material 0 gets a copy and no link, so a later change to this material shows there only
    // after another copy.
    if (physkit::Material* fallback = scene->GetMaterialFromIndex(0))
        fallback->LoadFromDesc(desc);
}

bool PhysicMaterial::ReleaseKitMaterial(physkit::MaterialDesc& saved)
{
    if (m_KitMaterial == nullptr)
        return false;
    // Saved first, because the cleanup drops the pointer. On false the caller's descriptor is left
    // untouched.
    m_KitMaterial->SaveToDesc(saved);
    MainThreadCleanup();
    return true;
}

void PhysicMaterial::RemakeKitMaterial(const physkit::MaterialDesc& saved)
{
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // Overwrites the pointer without releasing anything, so it must be null on entry, as
    // ReleaseKitMaterial leaves it. The index is read anew, since another scene may number its
    // materials differently.
    m_KitMaterial = scene->CreateMaterial(saved);
    if (m_KitMaterial == nullptr)
        ReportRefused();
    else
        m_MaterialIndex = m_KitMaterial->GetMaterialIndex();
}

void PhysicMaterial::InitializeClass()
{
    RegisterRenamedField("PhysicMaterial", "bouncyness", "bounciness");
}

ORMEL_IMPLEMENT_CLASS(PhysicMaterial, PhysicMaterial::InitializeClass, nullptr, nullptr);
