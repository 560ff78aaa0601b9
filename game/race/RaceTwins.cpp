/*
 * Touches each collider of one object's tree or of the whole scene once, purely for what the first
 * read of its properties creates.
 */
#include "game/race/RaceTwins.h"

#include "scriptapi/Core/Object.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game::racetwins
{
namespace
{
void Meet(OrmelEngine::Collider* collider)
{
    // The results are dropped on purpose, so these calls are not dead code.
    collider->get_gameObject();
    collider->get_transform();
    collider->get_tag();
}
} // namespace

void MakeForColliders(OrmelEngine::GameObject* root)
{
    if (!OrmelEngine::Object::op_Implicit(root))
        return;
    for (OrmelEngine::Collider* collider : *root->GetComponentsInChildren<OrmelEngine::Collider>(true))
        Meet(collider);
}

void MakeForSceneColliders()
{
    brevix::Array<OrmelEngine::Object*>* colliders =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<OrmelEngine::Collider>());
    // The search returns its finds typed as the base Object, hence the cast back to Collider.
    for (OrmelEngine::Object* collider : *colliders)
        Meet(OrmelEngine::StrictCast<OrmelEngine::Collider>(collider));
}
} // namespace Game::racetwins
