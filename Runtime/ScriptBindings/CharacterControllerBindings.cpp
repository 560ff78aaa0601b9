// The character controller's hits on the script side: each touched collider becomes the
// OrmelEngine.ControllerColliderHit that "OnControllerColliderHit" hands a script. Physics
// sits below the scripting bridge and cannot make script objects; this installs the one
// converter it asks for. Without the script class the hit reaches scripts as null.
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
ScriptingObject* CreateControllerColliderHit(const ControllerColliderHitRecord& hit)
{
    const CommonScriptingClasses* common = CommonClasses();
    ScriptingClassPtr hitClass = common != nullptr ? common->controllerColliderHit : nullptr;
    if (hitClass == nullptr)
        return nullptr;
    // In the fields' order; script memory only ever holds script objects.
    ScriptingObject* object = ScriptNewObject(hitClass);
    SetField(object, hitClass, "m_Controller", ScriptObjectFor(hit.controller));
    SetField(object, hitClass, "m_Collider", ScriptObjectFor(hit.collider));
    SetField(object, hitClass, "m_Point", hit.point);
    SetField(object, hitClass, "m_Normal", hit.normal);
    SetField(object, hitClass, "m_MoveDirection", hit.moveDirection);
    SetField(object, hitClass, "m_MoveLength", hit.moveLength);
    SetField(object, hitClass, "m_Push", (int32_t)0);
    return object;
}

void InstallHitConverter()
{
    SetControllerHitConverter(&CreateControllerColliderHit);
}

void RemoveHitConverter()
{
    SetControllerHitConverter(nullptr);
}

const bool s_HitConverterAdded = (AddStartupCallback(InstallHitConverter, RemoveHitConverter, 0), true);
} // namespace
