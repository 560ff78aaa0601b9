/*
 * Runs the item box and the hovering power-up model. The box draws a number at start and destroys
 * itself when a collider on the kart layer enters it; the model remembers its start position and
 * moves around it each frame it is visible.
 */
#include "game/race/PowerUpItems.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/race/GM.h"
#include "game/race/RaceLayers.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Vector3;

void PowerUpIten::Start()
{
    // GM's power-up list has to be set before a box starts, as its count bounds the draw.
    power = OrmelEngine::Random::Range(0, (int32_t)brevix::NotNull(GM::powerUps)->Count());
}

void PowerUpIten::OnTriggerEnter(OrmelEngine::Collider* other)
{
    // Colliders on other layers leave the box standing. The box destroys its own object, not the
    // one that touched it.
    if (brevix::NotNull(other)->get_gameObject()->get_layer() == kKartLayer)
        OrmelEngine::Object::Destroy(get_gameObject());
}

void PowerUpAnim::ctor()
{
    BrevixBehaviour::ctor();
    speedRotation = 5.0f;
    speedHover = 180.0f;
    height = 0.5f;
}

void PowerUpAnim::Start()
{
    oPos = get_transform()->get_position();
}

void PowerUpAnim::Update()
{
    // Out of sight the phase stops as well, so the bobbing resumes where it left off instead of
    // jumping.
    if (!brevix::NotNull(GetComponent<OrmelEngine::Renderer>())->get_isVisible())
        return;
    OrmelEngine::Transform* self = get_transform();
    float dt = OrmelEngine::Time::get_deltaTime();
    self->Rotate(Vector3{0.0f, 1.0f, 0.0f} * speedRotation * dt, OrmelEngine::Space::World);
    // The cosine is shifted to run from 0 to twice the height. With height 0.5, phase 0 gives 1.0,
    // 90 gives 0.5 and 180 gives 0; at 180 degrees a second a full bob takes two seconds.
    float bob = std::cos(count * OrmelEngine::Mathf::kDeg2Rad) * height + height;
    // The position is worked out from oPos each time, so no error adds up, but any other movement
    // of the model is overwritten.
    self->set_position(oPos + Vector3{0.0f, 1.0f, 0.0f} * bob);
    count += speedHover * dt;
}

BREVIX_DEFINE_CLASS(PowerUpIten, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpIten", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("power", &PowerUpIten::power);
    d.AddMethod<&PowerUpIten::Start>("Start", kMethodPrivate);
    d.AddMethod<&PowerUpIten::OnTriggerEnter>("OnTriggerEnter", kMethodPrivate, {"other"});
}

BREVIX_DEFINE_CLASS(PowerUpAnim, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpAnim", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PowerUpAnim;
    d.AddField("speedRotation", &Self::speedRotation);
    d.AddField("speedHover", &Self::speedHover);
    d.AddField("height", &Self::height);
    d.AddField("count", &Self::count, kFieldPrivate);
    d.AddField("oPos", &Self::oPos, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Game
