/*
 * Decides each frame whether a computer-driven kart fires the power-up it holds, by checking where
 * the other karts are. Awake hooks SetAI to the kart's own callback, and SetAI's enabled flag then
 * decides whether Update runs. Update walks GM::cars and fires inside the loop when a kart lies on
 * the item's side, or after the loop when nobody was near.
 */
#include "game/race/AIPowerUpUsage.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
using OrmelEngine::Vector3;

namespace
{
// Other karts this close count as near.
constexpr float kNearFrom = 1.0f;
constexpr float kNearTo = 5.0f;
// How far ahead or behind along the driving direction a kart must be to be aimed at.
constexpr float kAimDepth = 0.975f;

// Awake and OnDestroy both build their handler here, so the one removed names the same target,
// method and parameter count as the one added.
brevix::ActionOf<bool>* SetAIHandler(AIPowerUpUsage* usage)
{
    return Handler<brevix::ActionOf<bool>>(AIPowerUpUsage::StaticClass(), usage, "SetAI", 1);
}
} // namespace

void AIPowerUpUsage::Awake()
{
    car = GetComponent<Car>();
    Subscribe(brevix::NotNull(car)->SetAICallBack, SetAIHandler(this));
}

void AIPowerUpUsage::OnDestroy()
{
    if (car != nullptr)
        Unsubscribe(car->SetAICallBack, SetAIHandler(this));
}

void AIPowerUpUsage::SetAI(bool ai)
{
    set_enabled(ai);
}

void AIPowerUpUsage::Update()
{
    if (!car->get_HavePowerUp())
        return;
    OrmelEngine::Transform* self = car->get_transform();
    Vector3 position = self->get_position();
    bool near = false;
    for (Car* other : *brevix::NotNull(GM::cars))
    {
        if (other == car)
            continue;
        int32_t direction = car->get_PowerUpDirection();
        if (direction == 0)
        {
            car->UsePowerUp();
            return;
        }
        Vector3 there = brevix::NotNull(other)->get_transform()->get_position();
        float d = Vector3::Distance(position, there);
        // Exactly 1 or exactly 5 units still counts as near. A kart at 0.9 is skipped like one at
        // 5.1 and does not hold back the shot after the loop.
        if (d > kNearTo || d < kNearFrom)
            continue;
        near = true;
        // In the kart's own space x is sideways and z is along its heading, so x 2, z 3 counts as
        // ahead while x 3, z 2 counts as beside.
        Vector3 local = self->InverseTransformPoint(there);
        // Beside rather than ahead or behind.
        if (std::fabs(local.x) > std::fabs(local.z))
            continue;
        // A kart at local z 3 triggers direction 1 only, one at -3 triggers direction -1 only, and
        // one at 0.5 triggers neither.
        if (local.z >= 0.0f ? direction == 1 && local.z > kAimDepth : direction == -1 && local.z < -kAimDepth)
            car->UsePowerUp();
    }
    // Karts beside this one or on the wrong side also set the flag, so they hold the item back.
    if (!near)
        car->UsePowerUp();
}

BREVIX_DEFINE_CLASS(AIPowerUpUsage, OrmelEngine::BrevixBehaviour, kGameImage, "", "AIPowerUpUsage",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = AIPowerUpUsage;
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {Car::StaticClass()}});
    d.AddField("car", &Self::car, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::SetAI>("SetAI", kMethodPublic, {"ai"});
}
} // namespace Game
