/*
 * Takes a pick-up from a contact to its next place. A contact starts the AnimEnd coroutine, whose
 * TurboIten version calls Reposition; that raises GM::RepositionIten, and ItenPlacement answers by
 * starting AnimStart on the same pick-up with a point of the main path. AnimStart hands over to
 * Update through yStart, yDest, yCurr and fallTime, and Update lowers the box until it rests.
 */
#include "game/race/ItenPlacement.h"

#include "game/GameScripts.h"
#include "game/race/GM.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
using OrmelEngine::Vector3;

namespace
{
constexpr float kHangHeight = 20.0f;
constexpr float kRestHeight = 0.3f;
constexpr float kHangSeconds = 1.0f;

void SetColliderEnabled(OrmelEngine::Component* self, bool enabled)
{
    brevix::NotNull(self->GetComponent<OrmelEngine::Collider>())->set_enabled(enabled);
}
} // namespace

// ---- Iten ------------------------------------------------------------------------------------

void Iten::OnTriggerEnter(OrmelEngine::Collider*)
{
    // Goes first, so that the box takes no further contacts while the coroutine waits;
    // TurboIten::AnimStart switches the collider on again.
    SetColliderEnabled(this, false);
    StartCoroutine(CallAnimEnd().AsEnumerator());
}

void Iten::SetPosition(Vector3 pos)
{
    StartCoroutine(CallAnimStart(pos).AsEnumerator());
}

void Iten::Reposition()
{
    if (GM::RepositionIten != nullptr)
        Raise(GM::RepositionIten, this);
}

brevix::Enumerator Iten::AnimEnd()
{
    co_yield nullptr;
}

brevix::Enumerator Iten::AnimStart(Vector3)
{
    co_yield nullptr;
}

// Looked up by name and argument count, so a TurboIten gets its own coroutine even when the caller
// holds it as an Iten.
brevix::Enumerator Iten::CallAnimEnd()
{
    return brevix::CallOverride<brevix::Enumerator>(this, BREVIX_METHOD(Iten, "AnimEnd", 0));
}

brevix::Enumerator Iten::CallAnimStart(Vector3 pos)
{
    return brevix::CallOverride<brevix::Enumerator>(this, BREVIX_METHOD(Iten, "AnimStart", 1), pos);
}

// ---- TurboIten -------------------------------------------------------------------------------

void TurboIten::Start()
{
    Reposition();
}

brevix::Enumerator TurboIten::AnimEnd()
{
    co_yield nullptr;
    Reposition();
}

// For pos.y = 5 the box hangs at 25 and yDest becomes 5.3. The fall fields are set only after the
// wait: until then a box whose last fall has ended still has yCurr at or below yDest, so Update
// leaves it hanging.
brevix::Enumerator TurboIten::AnimStart(Vector3 pos)
{
    get_transform()->set_position(pos + Vector3{0.0f, kHangHeight, 0.0f});
    auto* wait = OrmelEngine::NewWaitForSeconds(kHangSeconds);
    co_yield wait;
    yDest = pos.y + kRestHeight;
    fallTime = 0.0f;
    yStart = yCurr = pos.y + kHangHeight;
    SetColliderEnabled(this, true);
}

void TurboIten::Update()
{
    if (yCurr - yDest <= 0.0f)
        return;
    float g = OrmelEngine::Physics::get_gravity().y;
    // Computed from the start of the fall and not step by step, so rounding does not add up over
    // the frames. g is negative for a downward pull: with -9.81 the 19.7 from hang to rest takes
    // about 2 s. fallTime grows afterwards, so the first step still shows the start height.
    yCurr = yStart + fallTime * fallTime * (g * 0.5f);
    fallTime += OrmelEngine::Time::get_deltaTime();
    OrmelEngine::Transform* self = get_transform();
    Vector3 at = self->get_position();
    // The shown height is held at yDest when the last step overshoots, while yCurr keeps the
    // overshoot, which makes the test at the top end later updates.
    self->set_position(Vector3{at.x, yCurr > yDest ? yCurr : yDest, at.z});
}

// ---- ItenPlacement ---------------------------------------------------------------------------

namespace
{
// Awake and OnDestroy both build their handler here, so the removal names the same object and
// method as the subscription.
brevix::ActionOf<Iten*>* PlacementHandler(ItenPlacement* self)
{
    return Handler<brevix::ActionOf<Iten*>>(ItenPlacement::StaticClass(), self, "RepositionIten", 1);
}
} // namespace

void ItenPlacement::Awake()
{
    Subscribe(GM::RepositionIten, PlacementHandler(this));
}

void ItenPlacement::OnDestroy()
{
    Unsubscribe(GM::RepositionIten, PlacementHandler(this));
}

void ItenPlacement::RepositionIten(Iten* iten)
{
    brevix::Array<Vector3>* path = GM::get_mainPath();
    int32_t index = OrmelEngine::Random::Range(0, (int32_t)brevix::NotNull(path)->Count());
    Vector3 point = At(path, index);
    brevix::NotNull(iten)->StartCoroutine(iten->CallAnimStart(point).AsEnumerator());
}

BREVIX_DEFINE_CLASS(Iten, OrmelEngine::BrevixBehaviour, kGameImage, "", "Iten", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Iten;
    constexpr uint32_t kNewVirtual = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::OnTriggerEnter>("OnTriggerEnter", kMethodPrivate, {"other"});
    d.AddMethod<&Self::SetPosition>("SetPosition", kMethodPublic, {"pos"});
    d.AddMethod<&Self::Reposition>("Reposition", kMethodFamily);
    d.AddMethod<&Self::AnimEnd>("AnimEnd", kNewVirtual);
    d.AddMethod<&Self::AnimStart>("AnimStart", kNewVirtual, {"pos"});
}

BREVIX_DEFINE_CLASS(TurboIten, Iten, kGameImage, "", "TurboIten", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TurboIten;
    // Has no kMethodNewSlot, unlike Iten's entries: these methods take over the slots Iten opened
    // instead of adding their own.
    constexpr uint32_t kOverride = kMethodFamily | kMethodVirtual;
    d.AddField("yStart", &Self::yStart, kFieldPrivate);
    d.AddField("yDest", &Self::yDest, kFieldPrivate);
    d.AddField("yCurr", &Self::yCurr, kFieldPrivate);
    d.AddField("fallTime", &Self::fallTime, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::AnimEnd>("AnimEnd", kOverride);
    d.AddMethod<&Self::AnimStart>("AnimStart", kOverride, {"pos"});
}

BREVIX_DEFINE_CLASS(ItenPlacement, OrmelEngine::BrevixBehaviour, kGameImage, "", "ItenPlacement", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ItenPlacement;
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::RepositionIten>("RepositionIten", kMethodPrivate, {"iten"});
}
} // namespace Game
