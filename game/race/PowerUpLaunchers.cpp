/*
 * Holds the launchers that turn a held power-up into its result in two steps: Attach ties the
 * launcher to a kart, and Release uses what Attach stored or set. Anchor, cloud and tomato ride on
 * the kart and are dropped on the ground; bubble, ice and water are thrown ahead; double, magnet
 * and shield start an effect on the kart itself; turbo hands over an effect that sits on its own
 * object. Attach has to come before Release. PrepareOwnEffects can fill the pool for the double
 * and shield effects beforehand.
 */
#include "game/race/PowerUpLaunchers.h"

#include <type_traits>

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/PowerUpEffects.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
using OrmelEngine::Quaternion;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// The ground a dropped item lands on: layers 0 and 3, within 10 units below a point 5 above.
constexpr int32_t kDropLayers = 9;
// The ray starts 5 above the launcher and runs 10 down, so it finds ground from 5 above to 5 below
// the launcher, which covers slopes and a launcher slightly under the surface.
constexpr float kDropFrom = 5.0f;
constexpr float kDropReach = 10.0f;
// Added to the drop point whether or not ground was found, on top of the launcher's own lift.
constexpr float kDropLift = 0.75f;

void AttachBehind(PowerUpUser* launcher, Transform* parent, Vector3 offset)
{
    Transform* self = launcher->get_transform();
    // The parent is set first because the local position is measured from it.
    self->set_parent(parent);
    // Half the offset, raised by 0.3: an offset of (0, 0, -2) puts the launcher at (0, 0.3, -1)
    // from the kart.
    self->set_localPosition(offset * 0.5f + Vector3{0.0f, 0.3f, 0.0f});
}

// Drops the item under the launcher's pose, `lift` higher than the ground it hits, and lets the
// launcher go.
void DropOnGround(PowerUpUser* launcher, OrmelEngine::GameObject* item, float lift)
{
    Transform* self = launcher->get_transform();
    Vector3 position = self->get_position();
    Quaternion rotation = self->get_rotation();
    OrmelEngine::RaycastHit hit{};
    // Without a hit the item is still made, at the launcher's own position and rotation plus
    // kDropLift.
    if (OrmelEngine::Physics::Raycast(position + Vector3{0.0f, kDropFrom, 0.0f}, Vector3{0.0f, -1.0f, 0.0f}, hit,
                                      kDropReach, kDropLayers))
    {
        position = hit.get_point() + Vector3{0.0f, lift, 0.0f};
        // Tilts the item's up axis onto the ground's normal. The launcher's rotation is replaced,
        // not combined, so its heading is not carried over.
        rotation = Quaternion::FromToRotation(Vector3{0.0f, 1.0f, 0.0f}, hit.get_normal());
    }
    // Over ground at height 2, a lift of 0 puts the item at 2.75 and a lift of 1 at 3.75.
    OrmelEngine::Object::Instantiate(item, position + Vector3{0.0f, kDropLift, 0.0f}, rotation);
    launcher->Retire();
}

void ThrowAhead(PowerUpUser* launcher, OrmelEngine::GameObject* item, Transform* kart)
{
    brevix::NotNull(kart);
    // The item starts one unit in front of the kart's present position, unrotated, so it does not
    // take the kart's heading from its own rotation.
    OrmelEngine::Object::Instantiate(item, kart->get_position() + kart->get_forward(), Quaternion::get_identity());
    launcher->Retire();
}

Car* KartOf(Transform* parent)
{
    // The Car is looked up once at Attach and kept, so Release needs no search.
    return brevix::NotNull(parent)->GetComponent<Car>();
}

// Makes the effect object, or takes it from the pool, and initialises it for the kart, which
// the effect joins itself. The magnet is always a new copy: its rings keep the scales its
// updates shrank them to, and a computer driver's destroys itself at once.
template <class Effect>
void StartOwnEffect(PowerUpUser* launcher, OrmelEngine::GameObject* prefab, Car* kart)
{
    OrmelEngine::GameObject* copy;
    // The choice is made at compile time from the effect's type, so a new launcher kind uses the
    // pool unless it is added here.
    if constexpr (std::is_same_v<Effect, MagnetActive>)
        copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(OrmelEngine::Object::Instantiate(prefab));
    else
        copy = PowerUpActive::TakePooled(prefab);
    // The prefab in `release` has to carry the Effect component, as the kart is handed to it and
    // not to the object.
    brevix::NotNull(brevix::NotNull(copy)->GetComponent<Effect>())->CallInitPowerUp(kart);
    launcher->Retire();
}

// The effects of the prefab's launcher of that kind, and the script type object a fire's
// lookup of the effect asks for (made once for the process at its first ask).
template <class Launcher, class Effect>
void PrepareEffectOf(OrmelEngine::GameObject* prefab, int32_t count)
{
    Launcher* launcher = prefab->GetComponent<Launcher>();
    // Each prefab is tried for every prepared kind, so finding no launcher of this kind is the
    // normal case and not an error.
    if (!OrmelEngine::Object::op_Implicit(launcher))
        return;
    brevix::TypeOfClass(Effect::StaticClass());
    // The pool is filled from the same `release` prefab that StartOwnEffect later takes from it.
    PowerUpActive::PreparePooled(launcher->release, count);
}
} // namespace

void PrepareOwnEffects(int32_t count)
{
    brevix::Array<OrmelEngine::GameObject*>* prefabs = GM::powerUps;
    // Without a power-up list there is nothing to prepare, and empty slots in the list are passed
    // over below.
    if (prefabs == nullptr)
        return;
    for (int32_t i = 0; i < (int32_t)prefabs->Count(); ++i)
    {
        OrmelEngine::GameObject* prefab = (*prefabs)[i];
        if (!OrmelEngine::Object::op_Implicit(prefab))
            continue;
        // Double and shield are the pooled kinds. The magnet is left out because StartOwnEffect
        // makes a new copy of it at each fire, so prepared ones would not be used.
        PrepareEffectOf<DoublePUUser, DoubleActive>(prefab, count);
        PrepareEffectOf<ShieldPUUser, ShieldActive>(prefab, count);
    }
}

void AnchorPUUser::ctor()
{
    PowerUpUser::ctor();
    // -1 marks the three kinds that are dropped, 1 the three that are thrown ahead. It is set
    // after the base constructor so that this value stands.
    releaseDirection = -1;
}
void AnchorPUUser::Attach(Transform* parent, Vector3 offset) { AttachBehind(this, parent, offset); }
// No extra lift: the anchor appears just kDropLift, 0.75, above the ground.
void AnchorPUUser::Release() { DropOnGround(this, release, 0.0f); }

void CloudPUUser::ctor()
{
    PowerUpUser::ctor();
    releaseDirection = -1;
}
void CloudPUUser::Attach(Transform* parent, Vector3 offset) { AttachBehind(this, parent, offset); }
// The cloud and the tomato appear a unit higher than the anchor, 1.75 above the ground.
void CloudPUUser::Release() { DropOnGround(this, release, 1.0f); }

void TomatoPUUser::ctor()
{
    PowerUpUser::ctor();
    releaseDirection = -1;
}
void TomatoPUUser::Attach(Transform* parent, Vector3 offset) { AttachBehind(this, parent, offset); }
void TomatoPUUser::Release() { DropOnGround(this, release, 1.0f); }

void BubblePUUser::ctor()
{
    PowerUpUser::ctor();
    releaseDirection = 1;
}
// The thrown kinds ignore the offset and do not join the kart's transform; they keep it, so the
// throw starts from where the kart is at Release.
void BubblePUUser::Attach(Transform* parent, Vector3) { p = parent; }
void BubblePUUser::Release() { ThrowAhead(this, release, p); }

void IcePUUser::ctor()
{
    PowerUpUser::ctor();
    releaseDirection = 1;
}
void IcePUUser::Attach(Transform* parent, Vector3) { p = parent; }
void IcePUUser::Release() { ThrowAhead(this, release, p); }

void WaterPUUser::ctor()
{
    PowerUpUser::ctor();
    releaseDirection = 1;
}
void WaterPUUser::Attach(Transform* parent, Vector3) { p = parent; }
void WaterPUUser::Release() { ThrowAhead(this, release, p); }

// The kinds that act on their own kart keep its Car instead of its transform, and have no
// constructor of their own, so the base's direction stands.
void DoublePUUser::Attach(Transform* parent, Vector3) { p = KartOf(parent); }
void DoublePUUser::Release() { StartOwnEffect<DoubleActive>(this, release, p); }

void MagnetPUUser::Attach(Transform* parent, Vector3) { p = KartOf(parent); }
// Goes through the same helper as the other two, but takes its branch for a new copy.
void MagnetPUUser::Release() { StartOwnEffect<MagnetActive>(this, release, p); }

void ShieldPUUser::Attach(Transform* parent, Vector3) { p = KartOf(parent); }
void ShieldPUUser::Release() { StartOwnEffect<ShieldActive>(this, release, p); }

void TurboPUUser::Awake()
{
    // The effect is a component of the launcher's own object, so turbo needs no prefab. Awake
    // fills in the descriptor so that it is ready before a Release hands the effect to the kart.
    ac = brevix::NotNull(GetComponent<PowerUpActive>());
    // The boost's values: two seconds of turbo, which a later turbo may end.
    EffectDescriptor* descriptor = NewObject<EffectDescriptor>();
    descriptor->time = 2.0f;
    descriptor->turbo = true;
    descriptor->removable = true;
    descriptor->remover = true;
    ac->descriptor = descriptor;
}
void TurboPUUser::Attach(Transform* parent, Vector3) { c = KartOf(parent); }
void TurboPUUser::Release()
{
    // Without a kart the release does nothing. Retire is not called here, unlike in the other
    // launchers: the effect given to the kart lives on this object.
    if (OrmelEngine::Object::op_Implicit(c))
        c->AddPowerUpEffect(ac);
}

namespace
{
// Both operations are described as virtual, as each kind supplies its own behind the shared
// PowerUpUser type.
constexpr uint32_t kAttach = brevix::kMethodFamily | brevix::kMethodVirtual;
constexpr uint32_t kRelease = brevix::kMethodPublic | brevix::kMethodVirtual;
} // namespace

// The drop and throw launchers set their direction when made; every launcher describes its
// prefab field and its two operations.
#define GAME_LAUNCHER_OPERATIONS(T)                                   \
    d.AddField("release", &T::release);                               \
    d.AddMethod<&T::Attach>("Attach", kAttach, {"parent", "offset"}); \
    d.AddMethod<&T::Release>("Release", kRelease);

BREVIX_DEFINE_CLASS(AnchorPUUser, PowerUpUser, kGameImage, "", "AnchorPUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(AnchorPUUser)
    d.AddCtor<&AnchorPUUser::ctor>();
}

BREVIX_DEFINE_CLASS(CloudPUUser, PowerUpUser, kGameImage, "", "CloudPUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(CloudPUUser)
    d.AddCtor<&CloudPUUser::ctor>();
}

BREVIX_DEFINE_CLASS(TomatoPUUser, PowerUpUser, kGameImage, "", "TomatoPUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(TomatoPUUser)
    d.AddCtor<&TomatoPUUser::ctor>();
}

BREVIX_DEFINE_CLASS(BubblePUUser, PowerUpUser, kGameImage, "", "BubblePUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(BubblePUUser)
    d.AddField("p", &BubblePUUser::p, brevix::kFieldPrivate);
    // The constructor is described as well, since it sets the throwing direction; a kind that
    // leaves this out is described without its own.
    d.AddCtor<&BubblePUUser::ctor>();
}

BREVIX_DEFINE_CLASS(IcePUUser, PowerUpUser, kGameImage, "", "IcePUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(IcePUUser)
    d.AddField("p", &IcePUUser::p, brevix::kFieldPrivate);
    d.AddCtor<&IcePUUser::ctor>();
}

BREVIX_DEFINE_CLASS(WaterPUUser, PowerUpUser, kGameImage, "", "WaterPUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(WaterPUUser)
    d.AddField("p", &WaterPUUser::p, brevix::kFieldPrivate);
    d.AddCtor<&WaterPUUser::ctor>();
}

BREVIX_DEFINE_CLASS(DoublePUUser, PowerUpUser, kGameImage, "", "DoublePUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(DoublePUUser)
    d.AddField("p", &DoublePUUser::p, brevix::kFieldPrivate);
}

BREVIX_DEFINE_CLASS(MagnetPUUser, PowerUpUser, kGameImage, "", "MagnetPUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(MagnetPUUser)
    d.AddField("p", &MagnetPUUser::p, brevix::kFieldPrivate);
}

BREVIX_DEFINE_CLASS(ShieldPUUser, PowerUpUser, kGameImage, "", "ShieldPUUser", brevix::kTypePublic)
{
    GAME_LAUNCHER_OPERATIONS(ShieldPUUser)
    d.AddField("p", &ShieldPUUser::p, brevix::kFieldPrivate);
}

#undef GAME_LAUNCHER_OPERATIONS

BREVIX_DEFINE_CLASS(TurboPUUser, PowerUpUser, kGameImage, "", "TurboPUUser", brevix::kTypePublic)
{
    using namespace brevix;
    // Turbo has no `release` prefab, so it lists its members by hand instead of using the shared
    // macro. The two operations keep the same names and flags as in the other launchers.
    d.AddField("ac", &TurboPUUser::ac, kFieldPrivate);
    d.AddField("c", &TurboPUUser::c, kFieldPrivate);
    d.AddMethod<&TurboPUUser::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&TurboPUUser::Attach>("Attach", kAttach, {"parent", "offset"});
    d.AddMethod<&TurboPUUser::Release>("Release", kRelease);
}
} // namespace Game
