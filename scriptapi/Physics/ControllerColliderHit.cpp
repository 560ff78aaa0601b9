/*
 * Describes ControllerColliderHit to the script runtime, as a sealed class whose fields are
 * registered with assembly access and read by scripts through public getters.
 */
#include "scriptapi/Physics/ControllerColliderHit.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
// The strings are the names the runtime sees, so a renamed member needs its string considered
// separately.
BREVIX_DEFINE_CLASS(ControllerColliderHit, brevix::Object, kEngineImage, kEngineNamespace, "ControllerColliderHit",
                    kSealedClassFlags)
{
    using namespace brevix;
    using Self = ControllerColliderHit;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Controller", &Self::m_Controller, kFieldAssembly);
    d.AddField("m_Collider", &Self::m_Collider, kFieldAssembly);
    d.AddField("m_Point", &Self::m_Point, kFieldAssembly);
    d.AddField("m_Normal", &Self::m_Normal, kFieldAssembly);
    d.AddField("m_MoveDirection", &Self::m_MoveDirection, kFieldAssembly);
    d.AddField("m_MoveLength", &Self::m_MoveLength, kFieldAssembly);
    // m_Push has a field entry but no getter among the methods below, unlike the other fields.
    d.AddField("m_Push", &Self::m_Push, kFieldAssembly);
    d.AddMethod<&Self::get_controller>("get_controller", kProperty);
    d.AddMethod<&Self::get_collider>("get_collider", kProperty);
    d.AddMethod<&Self::get_point>("get_point", kProperty);
    d.AddMethod<&Self::get_normal>("get_normal", kProperty);
    d.AddMethod<&Self::get_moveDirection>("get_moveDirection", kProperty);
    d.AddMethod<&Self::get_moveLength>("get_moveLength", kProperty);
}
} // namespace OrmelEngine
