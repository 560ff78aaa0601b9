// The physics classes that script messages name, as bare stand-ins for the script behaviour
// tests that run without the script-side physics library. Programs that link that library
// take its classes instead and leave this file out.
#include "tests/Runtime/Brevix/BehaviourTestClasses.h"

#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(Collision, brevix::Object, bridgetest::kImage, "OrmelEngine", "Collision", brevix::kTypePublic)
{
}
BREVIX_DEFINE_CLASS(Collider, Component, bridgetest::kImage, "OrmelEngine", "Collider", brevix::kTypePublic)
{
}
BREVIX_DEFINE_CLASS(BoxCollider, Collider, bridgetest::kImage, "OrmelEngine", "BoxCollider", brevix::kTypePublic)
{
}
BREVIX_DEFINE_CLASS(Rigidbody, Component, bridgetest::kImage, "OrmelEngine", "Rigidbody", brevix::kTypePublic)
{
}
} // namespace OrmelEngine
