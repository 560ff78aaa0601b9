/*
 * Spins an object every frame. Start caches the transform that Update dereferences, so Start has
 * to run first; the class definition at the end registers both methods with the runtime by name.
 */
#include "game/frontend/Rotator.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/Time.h"

namespace Game::logos
{
void Rotator::ctor()
{
    BrevixBehaviour::ctor();
    eulersPerSecond = OrmelEngine::Vector3{0.0f, 0.0f, 1.0f};
}

void Rotator::Start()
{
    myTransform = get_transform();
}

void Rotator::Update()
{
    // With the constructor's rate, a 0.02 s frame turns it 0.02 degrees.
    myTransform->Rotate(eulersPerSecond * OrmelEngine::Time::get_deltaTime());
}

BREVIX_DEFINE_CLASS(Rotator, OrmelEngine::BrevixBehaviour, kGameImage, "", "Rotator", brevix::kTypePublic)
{
    d.AddField("eulersPerSecond", &Rotator::eulersPerSecond);
    d.AddField("myTransform", &Rotator::myTransform, brevix::kFieldPrivate);
    d.AddCtor<&Rotator::ctor>();
    d.AddMethod<&Rotator::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Rotator::Update>("Update", brevix::kMethodPrivate);
}
} // namespace Game::logos
