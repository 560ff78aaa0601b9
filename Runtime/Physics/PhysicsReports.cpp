/*
 * Copies the kit's trigger, contact and joint-break reports into a PhysicsManager's record lists,
 * and later turns them into messages to game objects. InstallReportReceivers hangs three receivers
 * on the dynamics scene; they write into the manager's vectors by reference, so they must be
 * removed before that manager goes. The records hold instance identifiers, which ProcessReports
 * resolves shortly before use. A contact record refers to a run in a shared point list, which must
 * stay unchanged until the contact messages are out. CollisionToScript reads such a record during
 * the dispatch, while its side and points are set.
 */
#include "Runtime/Physics/PhysicsReports.h"

#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// Null maps to 0, the value that Find turns back into null.
InstanceID IdentifierOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

Collider* ColliderOf(const physkit::Shape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

// The shape's body, or its collider when the shape is on a static actor.
InstanceID BodyOrSelf(physkit::Shape& shape)
{
    // The body is read from the actor's userData, which is null for a static actor; the collider
    // then takes its place.
    if (auto* body = static_cast<Rigidbody*>(shape.GetActor().userData))
        return body->GetInstanceID();
    return IdentifierOf(ColliderOf(&shape));
}

// Gives null for identifier 0, for an object that is gone and for one that is not a T, so one null
// check covers all three.
template <class T>
T* Find(InstanceID identifier)
{
    return identifier != 0 ? dynamic_pptr_cast<T>(FindObjectByInstanceID(identifier)) : nullptr;
}

// ---- The receivers ----------------------------------------------------------------------------
class TriggerMessage : public physkit::TriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& records) : m_Records(records) {}
    void OnTrigger(physkit::Shape& trigger, physkit::Shape& other, uint32_t status) override
    {
        // Identifiers are taken now, while the kit's shapes are at hand; the record keeps no kit
        // pointer that could outlive its shape.
        m_Records.push_back(TriggerRecord{(int32_t)status, IdentifierOf(ColliderOf(&trigger)),
                                          IdentifierOf(ColliderOf(&other)), BodyOrSelf(trigger), BodyOrSelf(other)});
    }

private:
    std::vector<TriggerRecord>& m_Records;
};

// Writes one record per actor pair and appends that pair's points to a list shared by all pairs.
class ContactMessage : public physkit::ContactReport
{
public:
    ContactMessage(std::vector<ContactRecord>& records, std::vector<ContactPointRecord>& points)
        : m_Records(records), m_Points(points)
    {
    }
    void OnContactNotify(physkit::ContactPair& pair, uint32_t events) override
    {
        // Zeroed as a whole, so side is 0 and points is null until the dispatch sets them.
        ContactRecord record{};
        record.events = events;
        for (int i = 0; i < 2; ++i)
        {
            physkit::Actor& actor = *pair.actors[i];
            record.body[i] = IdentifierOf(static_cast<Rigidbody*>(actor.userData));
            // An actor may have several shapes; the first one's collider speaks for the actor
            // here, while the points below name the colliders that really touch.
            record.collider[i] = actor.GetShapeCount() > 0 ? IdentifierOf(ColliderOf(actor.GetShape(0))) : 0;
        }
        record.normalForceSum = FromKit(pair.sumNormalForce);
        record.frictionForceSum = FromKit(pair.sumFrictionForce);
        // Only a dynamic actor is asked for its velocity; a static one counts as standing still.
        Vector3f velocity0 = pair.actors[0]->IsDynamic() ? FromKit(pair.actors[0]->GetLinearVelocity()) : Vector3f(0, 0, 0);
        Vector3f velocity1 = pair.actors[1]->IsDynamic() ? FromKit(pair.actors[1]->GetLinearVelocity()) : Vector3f(0, 0, 0);
        record.relativeVelocity = velocity0 - velocity1;
        // An index and not a pointer, because the list may move its storage as it grows. If it
        // holds 5 points and this pair adds 3, firstPoint is 5 and pointCount is 3.
        record.firstPoint = (uint32_t)m_Points.size();
        physkit::ContactStreamIterator it(pair.stream);
        // The stream is nested: pairs of shapes hold patches, and patches hold points. The
        // colliders are read once per shape pair and the normal once per patch, then copied into
        // each point.
        while (it.GoNextPair())
        {
            uint32_t flags = it.GetShapeFlags();
            // The deleted flag must be tested before the shape is asked for, since a released
            // shape's userData can no longer be read.
            InstanceID collider0 = (flags & physkit::kContactStreamShape0Deleted) ? 0 : IdentifierOf(ColliderOf(it.GetShape(0)));
            InstanceID collider1 = (flags & physkit::kContactStreamShape1Deleted) ? 0 : IdentifierOf(ColliderOf(it.GetShape(1)));
            while (it.GoNextPatch())
            {
                Vector3f normal = FromKit(it.GetPatchNormal());
                while (it.GoNextPoint())
                    m_Points.push_back(ContactPointRecord{collider0, collider1, FromKit(it.GetPoint()), normal});
            }
        }
        record.pointCount = (uint32_t)m_Points.size() - record.firstPoint;
        m_Records.push_back(record);
    }

private:
    std::vector<ContactRecord>& m_Records;
    std::vector<ContactPointRecord>& m_Points;
};

class BrokenJointMessage : public physkit::UserNotify
{
public:
    explicit BrokenJointMessage(std::vector<JointBreakRecord>& records) : m_Records(records) {}
    bool OnJointBreak(float breakingImpulse, physkit::Joint& joint) override
    {
        auto* component = static_cast<Ormel::Joint*>(joint.userData);
        // The kit releases the joint once this answers: the component must not use it again.
        if (component != nullptr)
            component->KitJointBroken();
        // Recorded even without a component; the identifier is then 0 and the dispatch finds
        // nothing to tell or destroy.
        m_Records.push_back(JointBreakRecord{breakingImpulse, IdentifierOf(component)});
        return true;
    }
    void OnWake(physkit::Actor**, uint32_t) override {}
    void OnSleep(physkit::Actor**, uint32_t) override {}

private:
    std::vector<JointBreakRecord>& m_Records;
};

// Sends the message to the component's game object when the component still exists and
// the argument, when it names one, does too.
void Send(InstanceID receiver, const MessageIdentifier& message, MessageData& data, InstanceID argument = 0)
{
    // The receiver may be any component, a body or a collider, so it is looked up by the common
    // base class.
    auto* component = Find<Ormel::Component>(receiver);
    if (component == nullptr || (argument != 0 && FindObjectByInstanceID(argument) == nullptr))
        return;
    if (Ormel::GameObject* gameObject = component->GetGameObject())
        gameObject->SendMessageAny(message, data);
}

// A component that is gone gives null, so two missing components compare as the same game object.
Ormel::GameObject* GameObjectOf(InstanceID component)
{
    auto* found = Find<Ormel::Component>(component);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

// The manager whose records the installed receivers fill.
const PhysicsManager* s_ReceiversOwner = nullptr;
} // namespace

void InstallReportReceivers(PhysicsManager& manager)
{
    // Called without an owner, so receivers of any manager are deleted before the new ones take
    // their slots.
    RemoveReportReceivers();
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    s_ReceiversOwner = &manager;
    // The scene's slots hold the only pointers to these objects; RemoveReportReceivers fetches
    // them from there to delete them.
    scene->SetTriggerReport(new TriggerMessage(manager.m_TriggerRecords));
    scene->SetContactReport(new ContactMessage(manager.m_ContactRecords, manager.m_ContactPoints));
    scene->SetUserNotify(new BrokenJointMessage(manager.m_JointBreakRecords));
}

void RemoveReportReceivers(const PhysicsManager* owner)
{
    physkit::Scene* scene = GetDynamicsScene();
    // If manager B has installed its receivers since, a removal asked for by manager A does
    // nothing and B keeps getting reports.
    if (scene == nullptr || (owner != nullptr && owner != s_ReceiversOwner))
        return;
    s_ReceiversOwner = nullptr;
    // Each receiver is taken from the scene before it is deleted, so the scene does not point at
    // freed memory in between.
    physkit::TriggerReport* trigger = scene->GetTriggerReport();
    scene->SetTriggerReport(nullptr);
    delete trigger;
    physkit::ContactReport* contact = scene->GetContactReport();
    scene->SetContactReport(nullptr);
    delete contact;
    physkit::UserNotify* notify = scene->GetUserNotify();
    scene->SetUserNotify(nullptr);
    delete notify;
}

void PhysicsManager::ProcessReports()
{
    // The earlier setting is remembered and put back at the end, so a caller that had already
    // forbidden destruction finds it still forbidden.
    bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);

    // Triggers: the trigger's game object, the other side's body (or the other collider's own
    // game object), the other collider's game object when it is a trigger away from its body,
    // and the trigger's body when it sits elsewhere.
    for (const TriggerRecord& record : m_TriggerRecords)
    {
        // Status 1 is enter and 2 is exit; any other value, such as 4, counts as stay.
        const MessageIdentifier& message =
            record.status == 2 ? kTriggerExit : (record.status == 1 ? kTriggerEnter : kTriggerStay);
        auto* trigger = Find<Collider>(record.trigger);
        auto* other = Find<Collider>(record.other);
        // Both colliders must still exist, otherwise neither side hears of the pair.
        if (trigger == nullptr || other == nullptr)
            continue;
        MessageData withOther, withTrigger;
        withOther.SetData(static_cast<Object*>(other), kClassCollider);
        withTrigger.SetData(static_cast<Object*>(trigger), kClassCollider);
        Send(record.trigger, message, withOther, record.other);
        Send(record.otherBody, message, withTrigger, record.trigger);
        // Example: a trigger collider on a child object whose body is on the parent. The parent
        // was told just above, and the child is told here. When the collider has no body,
        // otherBody is the collider itself, both objects are equal and no second message goes out.
        if (GameObjectOf(record.otherBody) != GameObjectOf(record.other))
        {
            // Looked up again: the handlers before may have changed it.
            other = Find<Collider>(record.other);
            if (other != nullptr && other->GetIsTrigger())
                Send(record.other, message, withTrigger, record.trigger);
        }
        if (GameObjectOf(record.triggerBody) != GameObjectOf(record.trigger))
            Send(record.triggerBody, message, withOther, record.other);
    }
    m_TriggerRecords.clear();

    // Contacts: enter, exit, stay, each to side 0 and then to side 1.
    for (ContactRecord& record : m_ContactRecords)
        record.points = m_ContactPoints.data() + record.firstPoint;
    // The order of this table is the order of the messages for one record.
    static const struct
    {
        uint32_t bit;
        const MessageIdentifier* message;
    } kContactMessages[] = {{physkit::kNotifyOnStartTouch, &kCollisionEnter},
                            {physkit::kNotifyOnEndTouch, &kCollisionExit},
                            {physkit::kNotifyOnTouch, &kCollisionStay}};
    // A record can carry several events. Bits 2 and 8 together, events 10, send enter to side 0
    // and side 1, then stay to side 0 and side 1.
    for (ContactRecord& record : m_ContactRecords)
        for (const auto& entry : kContactMessages)
        {
            if ((record.events & entry.bit) == 0)
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                // The message carries a pointer to the record itself, so the side must be set
                // before each send for CollisionToScript to take the right view.
                record.side = side;
                MessageData data;
                data.SetData(&record, kMessageParameterCollision);
                // A body is told in preference to its collider; a static actor has no body, so its
                // first shape's collider receives the message.
                Send(record.body[side] != 0 ? record.body[side] : record.collider[side], *entry.message, data);
            }
        }
    m_ContactRecords.clear();
    // Cleared after the messages, because the records' points lead into this list.
    m_ContactPoints.clear();

    // Broken joints: told when their game object is active, destroyed in any case.
    for (const JointBreakRecord& record : m_JointBreakRecords)
    {
        auto* joint = Find<Ormel::Joint>(record.joint);
        if (joint != nullptr && joint->GetGameObject() != nullptr && joint->GetGameObject()->IsActiveInHierarchy())
        {
            MessageData data;
            data.SetData(record.breakForce, kMessageParameterFloat);
            joint->GetGameObject()->SendMessageAny(kJointBreak, data);
        }
        // Looked up again, since a handler of the message may have removed the joint or its game
        // object.
        joint = Find<Ormel::Joint>(record.joint);
        if (joint != nullptr && joint->GetGameObject() != nullptr)
        {
            // The ban is lifted for this one destruction and set again at once, so that handlers
            // for the next joint run under it.
            SetImmediateDestroyForbidden(false);
            DestroyObjectImmediateChecked(joint, false);
            SetImmediateDestroyForbidden(true);
        }
    }
    m_JointBreakRecords.clear();

    SetImmediateDestroyForbidden(forbidden);
}

// Rebuilds the collision from the receiving side's view. With actor 0 moving at (5,0,0) and actor
// 1 at rest, the record holds (5,0,0): side 1 gets that value and side 0 gets (-5,0,0).
void CollisionToScript(const ContactRecord& record, Collision& collision)
{
    int self = record.side == 1 ? 1 : 0;
    int other = 1 - self;
    // Side 1 sees actor 0 as it is; side 0 sees actor 1 moving the other way.
    collision.relativeVelocity = self == 1 ? record.relativeVelocity : -record.relativeVelocity;
    collision.rigidbody = Find<Rigidbody>(record.body[other]);
    collision.collider = Find<Collider>(record.collider[other]);
    // The caller may pass a collision that was used before; its old contacts must not mix with the
    // new ones.
    collision.contacts.clear();
    for (uint32_t i = 0; record.points != nullptr && i < record.pointCount; ++i)
    {
        const ContactPointRecord& point = record.points[i];
        // Colliders are resolved per point, as different points of one pair may belong to
        // different shapes.
        Collider* collider0 = Find<Collider>(point.collider0);
        Collider* collider1 = Find<Collider>(point.collider1);
        // The stored normal points towards shape 0, so side 0 takes it unchanged; side 1 needs it
        // reversed and the two colliders swapped.
        if (self == 0)
            collision.contacts.push_back(CollisionContact{point.point, point.normal, collider0, collider1});
        else
            collision.contacts.push_back(CollisionContact{point.point, -point.normal, collider1, collider0});
    }
}
