/*
 * Turns the physics messages that reach two test components into plain values a test can compare.
 * Each class hands its implementation macro a function that registers its handlers, so messages
 * reach them through the engine's own registry. A velocity is kept on the component that received
 * it, while the other messages go into one list shared by all listeners. Nothing here empties that
 * list, so a test that counts messages has to clear it first.
 */
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

// Shared by all instances: a test that turns it on has to turn it off again, or later listeners
// report the message as supported too.
bool VelocityListener::wantsVelocity = false;

std::vector<HeardMessage>& PhysicsListener::Heard()
{
    static std::vector<HeardMessage> heard;
    return heard;
}

std::vector<std::string> PhysicsListener::Summary()
{
    std::vector<std::string> summary;
    for (const HeardMessage& heard : Heard())
        summary.push_back(heard.receiver + ":" + heard.message);
    return summary;
}

namespace
{
void KeepVelocity(Object* receiver, int, MessageData& data)
{
    // The message carries a pointer; the vector is copied, so the list does not depend on the
    // sender's value lasting.
    static_cast<VelocityListener*>(receiver)->velocities.push_back(*data.GetData<const Vector3f*>());
}

std::string NameOf(const Ormel::Component* component)
{
    return component != nullptr && component->GetGameObject() != nullptr ? component->GetGameObject()->GetName()
                                                                           : "null";
}

// The branch follows the type of the data, not the message. Fields of the other branches keep
// their defaults, so a trigger message leaves side at -1 and force at 0.
void Hear(Object* receiver, int messageID, MessageData& data)
{
    auto& listener = *static_cast<PhysicsListener*>(receiver);
    HeardMessage heard;
    heard.receiver = NameOf(&listener);
    heard.message = GetMessageRegistry()->GetMessageEntry(messageID).messageName;
    if (data.type == kClassCollider)
        heard.argument = NameOf(data.GetData<Collider*>());
    else if (data.type == kMessageParameterFloat)
        heard.force = data.GetData<float>();
    else if (data.type == kMessageParameterCollision)
    {
        const auto& record = *data.GetData<const ContactRecord*>();
        heard.side = record.side;
        Collision collision;
        GetPhysicsModule()->CollisionToScript(record, collision);
        heard.rigidbody = NameOf(collision.rigidbody);
        heard.collider = NameOf(collision.collider);
        heard.relativeVelocity = collision.relativeVelocity;
        for (const CollisionContact& contact : collision.contacts)
        {
            // Identifiers instead of pointers, so that a record can still be compared after its
            // collider is destroyed.
            heard.thisColliders.push_back(contact.thisCollider != nullptr ? contact.thisCollider->GetInstanceID() : 0);
            heard.otherColliders.push_back(contact.otherCollider != nullptr ? contact.otherCollider->GetInstanceID() : 0);
            heard.normals.push_back(contact.normal);
        }
    }
    // Stored before the action runs, so the action finds its own message in the list. The action
    // gets the local copy, which stays valid if a message heard meanwhile makes the list grow.
    PhysicsListener::Heard().push_back(heard);
    if (listener.onMessage)
        listener.onMessage(listener, heard);
}

void RegisterProbeHandlers()
{
    RegisterMessageHandler(kClassNavMeshObstacle, kDidVelocityChange, KeepVelocity, kMessageParameterVelocity);
}

void RegisterListenerHandlers()
{
    // The type registered with each message has to be one that Hear tests for, or the message is
    // recorded without its data.
    for (const MessageIdentifier* message : {&kTriggerEnter, &kTriggerExit, &kTriggerStay})
        RegisterMessageHandler(kClassTree, *message, Hear, kClassCollider);
    for (const MessageIdentifier* message : {&kCollisionEnter, &kCollisionExit, &kCollisionStay})
        RegisterMessageHandler(kClassTree, *message, Hear, kMessageParameterCollision);
    RegisterMessageHandler(kClassTree, kJointBreak, Hear, kMessageParameterFloat);
}
} // namespace

ORMEL_IMPLEMENT_CLASS(VelocityListener, RegisterProbeHandlers, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(PhysicsListener, RegisterListenerHandlers, nullptr, nullptr);
