/*
 * Replaces a placer's copies of its prefab each time GM::NewLap is raised, and turns rotating
 * objects a little each frame. Awake fixes the number of copies and subscribes; each lap then
 * destroys the previous copies, draws that many distinct children and sets a new copy near each.
 * The list of copies carries over between laps so that the next one can remove them. The
 * descriptions at the end give the runtime the names of the fields and methods.
 */
#include "game/race/RandomObjectPlacer.h"

#include "game/GameScripts.h"
#include "game/race/GM.h"
#include "game/race/RaceTwins.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// A mask with one bit per layer, not the layer's index.
constexpr int32_t kPlacementGroundMask = 1 << 9;
// The ray starts this far above the spot, so ground slightly higher than the spot is still hit;
// with a length of 4 it reaches 3 below the spot.
constexpr float kProbeLift = 1.0f;
constexpr float kProbeLength = 4.0f;
constexpr float kAboveGround = 0.15f;
} // namespace

// The count must not exceed the number of children, or the candidates run out before the draws do.
brevix::List<Transform*>* ChooseChildren(Transform* parent, int32_t count)
{
    auto* candidates = brevix::List<Transform*>::Create();
    int32_t children = brevix::NotNull(parent)->get_childCount();
    for (int32_t i = 0; i < children; ++i)
        candidates->Add(parent->GetChild(i));
    auto* chosen = brevix::List<Transform*>::Create();
    for (int32_t n = 0; n < count; ++n)
    {
        // The upper bound is exclusive: three candidates give an index from 0 to 2.
        int32_t index = OrmelEngine::Random::Range(0, candidates->get_Count());
        chosen->Add(candidates->get_Item(index));
        // Removing the drawn child is what keeps the choices distinct.
        candidates->RemoveAt(index);
    }
    return chosen;
}

// ---- Placers ---------------------------------------------------------------------------------

void RandomObjectPlacer::ctor()
{
    BrevixBehaviour::ctor();
    itens = brevix::List<OrmelEngine::GameObject*>::Create();
    itensPerLap = 4;
}

void RandomObjectPlacerNr::ctor()
{
    // The base constructor must run first, since it creates the list and sets the count to 4,
    // which the next line replaces.
    RandomObjectPlacer::ctor();
    itensPerLap = 1;
}

namespace
{
// Subscribing and unsubscribing each build a new delegate, so removal depends on both naming the
// same object and method.
brevix::Action* LapHandler(RandomObjectPlacer* self)
{
    return Handler<brevix::Action>(RandomObjectPlacer::StaticClass(), self, "OnNewLap", 0);
}
} // namespace

void RandomObjectPlacer::Awake()
{
    int32_t children = get_transform()->get_childCount();
    // Without children the placer never subscribes, so no lap places anything.
    if (children < 1)
        return;
    // With 4 wanted and 3 children this gives 3, which keeps ChooseChildren within its limit; the
    // children are not counted again later.
    counter = itensPerLap < children ? itensPerLap : children;
    Subscribe(GM::NewLap, LapHandler(this));
}

void RandomObjectPlacer::OnDestroy()
{
    // The event is static and would otherwise keep calling a destroyed placer.
    Unsubscribe(GM::NewLap, LapHandler(this));
}

void RandomObjectPlacer::OnNewLap()
{
    for (int32_t i = 0; i < itens->get_Count(); ++i)
        OrmelEngine::Object::Destroy(itens->get_Item(i));
    // Emptied so that the next lap does not go through these destroyed copies again.
    itens->Clear();
    brevix::List<Transform*>* chosen = ChooseChildren(get_transform(), counter);
    for (int32_t i = 0; i < chosen->get_Count(); ++i)
    {
        Transform* spot = chosen->get_Item(i);
        Vector3 at = spot->get_position();
        auto* copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(
            OrmelEngine::Object::Instantiate(item, at, OrmelEngine::Quaternion::get_identity()));
        // A local scale of (1, 1, 1) has length 1.73, so even an unscaled spot scatters its copy
        // up to 1.73 away.
        OrmelEngine::Vector2 offset = OrmelEngine::Random::get_insideUnitCircle() * spot->get_localScale().get_magnitude();
        // The disc lies flat: its second coordinate becomes z, and the height stays the spot's.
        Vector3 p{at.x + offset.x, at.y, at.z + offset.y};
        OrmelEngine::RaycastHit hit{};
        if (OrmelEngine::Physics::Raycast(p + Vector3{0.0f, kProbeLift, 0.0f}, Vector3{0.0f, -1.0f, 0.0f}, hit,
                                          kProbeLength, kPlacementGroundMask))
            p = hit.get_point() + Vector3{0.0f, kAboveGround, 0.0f};
        copy->get_transform()->set_position(p);
        // Each copy brings new colliders, which no earlier pass over the scene can have met.
        racetwins::MakeForColliders(copy);
        itens->Add(copy);
    }
}

// ---- Rotators --------------------------------------------------------------------------------

template <class Self, OrmelEngine::Space Axes>
void Rotator<Self, Axes>::Update()
{
    // Scaling by the frame time makes the turn independent of the frame rate: at 90 degrees a
    // second, a frame of 0.02 s turns 1.8 degrees. The transform is the one cached by Start.
    thisTransform->Rotate(speed * OrmelEngine::Time::get_deltaTime(), Axes);
}

namespace
{
// The rotators' description: `speed` public in one, private and stored in the other.
template <class T>
void DescribeRotator(brevix::ClassBuilder<T>& d, bool publicSpeed)
{
    using namespace brevix;
    // Members of the shared base, named as members of the class described.
    Field& speed = d.AddField("speed", static_cast<OrmelEngine::Vector3 T::*>(&T::speed),
                              publicSpeed ? kFieldPublic : kFieldPrivate);
    // The private field has to be marked as stored explicitly; the public one is left unmarked.
    if (!publicSpeed)
        OrmelEngine::Serialization::StoredField(speed);
    d.AddField("thisTransform", static_cast<OrmelEngine::Transform* T::*>(&T::thisTransform), kFieldPrivate);
    d.template AddCtor<&T::ctor>();
    d.template AddMethod<&T::Start>("Start", kMethodPrivate);
    d.template AddMethod<&T::Update>("Update", kMethodPrivate);
    d.template AddMethod<&T::OnBecameVisible>("OnBecameVisible", kMethodPrivate);
    d.template AddMethod<&T::OnBecameInvisible>("OnBecameInvisible", kMethodPrivate);
}
} // namespace

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(RandomObjectPlacer, OrmelEngine::BrevixBehaviour, kGameImage, "", "RandomObjectPlacer",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = RandomObjectPlacer;
    StoredField(d.AddField("item", &Self::item, kFieldPrivate));
    // Not marked as stored, like the counter below: both are filled in while the game runs.
    d.AddField("itens", &Self::itens, kFieldPrivate);
    StoredField(d.AddField("itensPerLap", &Self::itensPerLap, kFieldPrivate));
    d.AddField("counter", &Self::counter, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // This name must match the one LapHandler passes.
    d.AddMethod<&Self::OnNewLap>("OnNewLap", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(RandomObjectPlacerNr, RandomObjectPlacer, kGameImage, "", "RandomObjectPlacerNr",
                    brevix::kTypePublic)
{
    // Only the constructor differs; the fields and messages are described on the base class.
    d.AddCtor<&RandomObjectPlacerNr::ctor>();
}

BREVIX_DEFINE_CLASS(SimpleRotate, OrmelEngine::BrevixBehaviour, kGameImage, "", "SimpleRotate", brevix::kTypePublic)
{
    DescribeRotator(d, true);
}

BREVIX_DEFINE_CLASS(SimpleRotateSelf, OrmelEngine::BrevixBehaviour, kGameImage, "", "SimpleRotateSelf",
                    brevix::kTypePublic)
{
    DescribeRotator(d, false);
}
} // namespace Game
