/*
 * Builds a kit cloth from a mesh and keeps it in step with the stored settings. Create is the
 * single build path: it drops the old cloth, cooks the mesh, fills the descriptor and hangs the
 * result on the listed colliders. The setters check and store a value first, then either pass it
 * to the living cloth or, for density and a switch of tearability, call Create again. CheckTearing
 * compares vertex counts at fixed steps and render updates, and a tear keeps the pressure off
 * until the next build.
 */
#include "Runtime/Physics/InteractiveCloth.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace Ormel
{
InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_Friction(0.5f), m_Density(1.0f), m_Pressure(0.0f), m_CollisionResponse(0.0f),
      m_TearFactor(0.0f), m_AttachmentTearFactor(0.5f), m_AttachmentResponse(0.2f), m_Torn(false)
{
}

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}
ORMEL_IMPLEMENT_TRANSFER(InteractiveCloth)

void InteractiveCloth::Reset()
{
    // Only the stored values change here; a living kit cloth learns of them through the setters or
    // the next Create.
    Super::Reset();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::AfterLoad(AfterLoadMode mode)
{
    if (GetKitCloth() != nullptr)
    {
        // Create recorded the mesh it was built from, so a differing id means the loaded data
        // names another mesh.
        if (m_Mesh.GetInstanceID() != GetMeshReference())
            Create();
        // Loaded values pass through the setters so that they get the same range checks as values
        // set by code. A setter may rebuild the cloth on the way, or leave none if that build
        // fails, so each one asks for the kit cloth anew.
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::AfterLoad(mode);
}

void InteractiveCloth::Create()
{
    // Cleanup comes before any early return, so a build that stops halfway leaves no cloth made
    // from old settings.
    Cleanup();
    // Recorded even if the build stops below, since AfterLoad compares against it.
    SetMeshReference(m_Mesh.GetInstanceID());
    physkit::Scene* scene = GetDynamicsScene();
    if (dynamic_pptr_cast<Mesh>(FindObjectByInstanceID(m_Mesh.GetInstanceID())) == nullptr || scene == nullptr)
        return;
    // A new cloth starts from the whole mesh, so pressure may work again.
    m_Torn = false;
    const bool tearable = m_TearFactor > 0.0f;
    if (!BuildMeshData(true, false, tearable ? 2 : 1))
        return;

    physkit::ClothDesc desc;
    // The mesh is always cooked tearable, so that a tear factor set later needs no new cooking.
    FillClothDesc(desc, true);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    // The stored factors start at 0 and the kit's at 1: a stored 0.5 reaches the kit as 1.5.
    // SetTearFactor and SetAttachmentTearFactor add the same 1, and the places must agree.
    if (tearable)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= physkit::kClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= physkit::kClothCollisionTwoWay;
    if (tearable)
        desc.flags |= physkit::kClothTearable;
    if (desc.clothMesh == nullptr)
        return;
    physkit::Cloth* cloth = scene->CreateCloth(desc);
    if (cloth == nullptr)
    {
        // No cloth has taken the cooked mesh, so it is given back here; on success SetKitCloth
        // receives it along with the cloth.
        ReleaseCookedMesh(desc.clothMesh);
        return;
    }
    SetKitCloth(cloth, scene, desc.clothMesh);

    for (const ClothAttachment& attachment : m_AttachedColliders)
    {
        // Entries whose collider is gone or of another class are skipped, and the rest still
        // attach.
        Collider* collider = dynamic_pptr_cast<Collider>(FindObjectByInstanceID(attachment.m_Collider.GetInstanceID()));
        if (collider == nullptr)
            continue;
        // The collider may not have made its shape yet, as when the cloth is built first. It is
        // made now if the collider is enabled and its game object active; otherwise the entry is
        // passed over until the next build.
        if (collider->GetShape() == nullptr && collider->GetEnabled())
        {
            Ormel::GameObject* gameObject = collider->GetGameObject();
            if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
                collider->Create(nullptr);
        }
        if (collider->GetShape() == nullptr)
            continue;
        AttachToCollider(*collider, attachment.m_TwoWayInteraction, attachment.m_Tearable);
        RaiseWakeUp();
    }
}

bool InteractiveCloth::AttachToCollider(Collider& collider, bool twoWay, bool tearable)
{
    physkit::Cloth* cloth = GetKitCloth();
    physkit::Shape* shape = collider.GetShape();
    if (cloth == nullptr || shape == nullptr)
        return false;
    // With both arguments false the flags are 0, a one-way attachment that holds.
    uint32_t flags = (twoWay ? physkit::kClothAttachmentTwoWay : 0u) | (tearable ? physkit::kClothAttachmentTearable : 0u);
    return cloth->AttachToShape(*shape, flags);
}

// ---- Settings -----------------------------------------------------------------------------------
void InteractiveCloth::SetKitFlag(uint32_t flag, bool on)
{
    // Works on several bits at once and leaves the others alone: with flags 0101, switching 0011
    // on gives 0111 and switching it off gives 0100.
    if (physkit::Cloth* cloth = GetKitCloth())
        cloth->SetFlags(on ? cloth->GetFlags() | flag : cloth->GetFlags() & ~flag);
}

void InteractiveCloth::SetFriction(float friction)
{
    // The kit is given the stored member and not the argument, so both sides hold the checked
    // value.
    StoreSetting(m_Friction, CheckUnit(friction));
    if (physkit::Cloth* cloth = GetKitCloth())
        cloth->SetFriction(m_Friction);
}

void InteractiveCloth::SetDensity(float density)
{
    StoreSetting(m_Density, CheckAboveZero(density));
    // Create copies m_Density into the descriptor, so setting the same density again costs no
    // rebuild.
    if (physkit::Cloth* cloth = GetKitCloth())
        if (cloth->GetDensity() != m_Density)
            Create();
}

void InteractiveCloth::SetPressure(float pressure)
{
    StoreSetting(m_Pressure, CheckNotBelowZero(pressure));
    physkit::Cloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    // A torn cloth still stores the new pressure, but the flag stays off until Create clears
    // m_Torn.
    if (m_Pressure > 0.0f && !m_Torn)
    {
        cloth->SetPressure(m_Pressure);
        SetKitFlag(physkit::kClothPressure, true);
    }
    else
        SetKitFlag(physkit::kClothPressure, false);
}

void InteractiveCloth::SetCollisionResponse(float response)
{
    StoreSetting(m_CollisionResponse, CheckNotBelowZero(response));
    physkit::Cloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    // At 0 the two-way flag goes off, and the kit's old coefficient stays behind unused until a
    // positive response is set.
    if (m_CollisionResponse > 0.0f)
    {
        cloth->SetCollisionResponseCoefficient(m_CollisionResponse);
        SetKitFlag(physkit::kClothCollisionTwoWay, true);
    }
    else
        SetKitFlag(physkit::kClothCollisionTwoWay, false);
}

void InteractiveCloth::SetTearFactor(float factor)
{
    StoreSetting(m_TearFactor, CheckNotBelowZero(factor));
    physkit::Cloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    // Going from 0 to 0.3 on an untearable cloth rebuilds it. Going on from 0.3 to 0.5 only sends
    // 1.5 to the kit.
    const bool tearable = m_TearFactor > 0.0f;
    // Tearing needs the doubled receive buffers of a tearable build.
    if (tearable != ((cloth->GetFlags() & physkit::kClothTearable) != 0))
        Create();
    else if (tearable)
        cloth->SetTearFactor(m_TearFactor + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float factor)
{
    StoreSetting(m_AttachmentTearFactor, CheckNotBelowZero(factor));
    if (physkit::Cloth* cloth = GetKitCloth())
        if (m_AttachmentTearFactor > 0.0f)
            cloth->SetAttachmentTearFactor(m_AttachmentTearFactor + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float response)
{
    StoreSetting(m_AttachmentResponse, CheckUnit(response));
    if (physkit::Cloth* cloth = GetKitCloth())
        cloth->SetAttachmentResponseCoefficient(m_AttachmentResponse);
}

// ---- Steps, tearing and sleep -------------------------------------------------------------------
void InteractiveCloth::CheckTearing()
{
    // Tearing splits vertices: a cloth built with 100 that now reports 101 has torn. Equal counts
    // mean it is whole.
    if (GetKitCloth() == nullptr || GetKitVertexCount() <= GetSimulationVertexCount())
        return;
    m_Torn = true;
    SetKitFlag(physkit::kClothPressure, false);
}

void InteractiveCloth::FixedUpdate()
{
    Super::FixedUpdate();
    CheckTearing();
}

void InteractiveCloth::UpdateRenderData()
{
    // Checked here too, so that a tear is known before the base reads the cloth for drawing.
    CheckTearing();
    Super::UpdateRenderData();
}

void InteractiveCloth::Sleep()
{
    Super::Sleep();
    // WakeUp clears this same pair of flags, so the two methods must be changed together.
    SetKitFlag(physkit::kClothStatic | physkit::kClothDisableCollision, true);
}

void InteractiveCloth::WakeUp()
{
    Super::WakeUp();
    SetKitFlag(physkit::kClothStatic | physkit::kClothDisableCollision, false);
}
} // namespace Ormel

ORMEL_IMPLEMENT_CLASS(Ormel::InteractiveCloth, nullptr, nullptr, nullptr);
