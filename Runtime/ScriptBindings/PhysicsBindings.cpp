// 3D physics on the script side: the conversion of the contact record that collision messages
// carry into the OrmelEngine.Collision a script method receives. The physics module says how
// the side being told sees the record (IPhysics' collision-to-script operation); this makes
// the script objects of it. Without the module, or without the script classes, the message
// reaches the script with a null argument.
#include <cstddef>

#include "Runtime/Brevix/BrevixBehaviourMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// OrmelEngine.ContactPoint.
struct ScriptContactPoint
{
    Vector3f point;
    Vector3f normal;
    ScriptingObject* thisCollider;
    ScriptingObject* otherCollider;
};

ScriptingObject* CreateCollisionObject(void* argument)
{
    IPhysics* physics = GetPhysicsModule();
    const CommonScriptingClasses* common = CommonClasses();
    ScriptingClassPtr collisionClass = common != nullptr ? common->collision : nullptr;
    ScriptingClassPtr pointClass =
        common != nullptr ? ValueClassOfSize(common->contactPoint, sizeof(ScriptContactPoint)) : nullptr;
    if (argument == nullptr || physics == nullptr || collisionClass == nullptr || pointClass == nullptr)
        return nullptr;
    Collision seen;
    physics->CollisionToScript(*static_cast<const ContactRecord*>(argument), seen);

    // Script references are written one element at a time: script memory never holds a
    // native address.
    ScriptingArray* contacts = ScriptArrayNew(pointClass, (uint32_t)seen.contacts.size());
    for (size_t i = 0; i < seen.contacts.size(); ++i)
    {
        const CollisionContact& contact = seen.contacts[i];
        *static_cast<ScriptContactPoint*>(ScriptArrayElementAddress(contacts, (int)i, sizeof(ScriptContactPoint))) =
            ScriptContactPoint{contact.point, contact.normal, ScriptObjectFor(contact.thisCollider),
                               ScriptObjectFor(contact.otherCollider)};
    }
    ScriptingObject* collision = ScriptNewObject(collisionClass);
    SetField(collision, collisionClass, "m_RelativeVelocity", seen.relativeVelocity);
    SetField(collision, collisionClass, "m_Rigidbody", ScriptObjectFor(seen.rigidbody));
    SetField(collision, collisionClass, "m_Collider", ScriptObjectFor(seen.collider));
    SetField(collision, collisionClass, "m_Contacts", static_cast<ScriptingObject*>(contacts));
    return collision;
}

void InstallCollisionConverter()
{
    SetScriptCollisionConverter(kMessageParameterCollision, &CreateCollisionObject);
}

void RemoveCollisionConverter()
{
    SetScriptCollisionConverter(kMessageParameterCollision, nullptr);
}

const bool s_CollisionConverterAdded = (AddStartupCallback(InstallCollisionConverter, RemoveCollisionConverter, 0), true);
} // namespace
