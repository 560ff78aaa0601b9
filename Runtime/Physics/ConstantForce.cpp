/*
 * Pushes the Rigidbody on the same game object with four stored vectors in every fixed step.
 * AddToManager puts the object's list node into the fixed behaviour manager, whose walk then
 * reaches FixedUpdate through the direct call set in the constructor, until RemoveFromManager
 * takes the node out. No body is held between steps: FixedUpdate looks it up each time.
 */
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
const char* const kRequiresRigidbody = "ConstantForce requires a Rigidbody component, but non is present.";
// Force mode Force.
const int kForceMode = 0;
} // namespace

ConstantForce::ConstantForce(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Force(0.0f, 0.0f, 0.0f), m_RelativeForce(0.0f, 0.0f, 0.0f), m_Torque(0.0f, 0.0f, 0.0f),
      m_RelativeTorque(0.0f, 0.0f, 0.0f), m_FixedUpdateNode(this)
{
    // The walk calls this class's own FixedUpdate (no class derives from it) without reading
    // the object's class first.
    m_FixedUpdateNode.SetDirectCall(
        [](void* self, const void*, int32_t) { static_cast<ConstantForce*>(self)->ConstantForce::FixedUpdate(); }, this,
        nullptr, 0);
}

ConstantForce::~ConstantForce()
{
    // The node is a member and its direct call holds a raw pointer to this object, so it has to
    // leave the list before the memory goes.
    m_FixedUpdateNode.RemoveFromList();
}

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // These calls fix the order of the stored data, so swapping two changes the layout.
    transfer.Transfer(m_Force, "m_Force", kVectorLikeFlag);
    transfer.Transfer(m_RelativeForce, "m_RelativeForce", kVectorLikeFlag);
    transfer.Transfer(m_Torque, "m_Torque", kVectorLikeFlag);
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(ConstantForce)

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kExecutionOrder);
}

void ConstantForce::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

void ConstantForce::FixedUpdate()
{
    Ormel::GameObject* gameObject = GetGameObject();
    // Because of the fresh lookup, a Rigidbody added or removed between steps counts from the next
    // step on.
    Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    if (body == nullptr)
    {
        ReportLogMessage(kRequiresRigidbody, 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        return;
    }
    // Zero vectors are added like any other.
    body->AddForce(m_Force, kForceMode);
    // Given in the body's space: with the body turned 90 degrees about y, (0, 0, 5) pushes along
    // world (5, 0, 0).
    body->AddRelativeForce(m_RelativeForce, kForceMode);
    body->AddTorque(m_Torque, kForceMode);
    body->AddRelativeTorque(m_RelativeTorque, kForceMode);
}

ORMEL_IMPLEMENT_CLASS(ConstantForce, nullptr, nullptr, nullptr);
