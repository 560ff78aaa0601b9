/*
 * Lays out a circuit's pick-ups anew whenever GM::NewLap is raised. Segments enter a static list
 * as they wake, SegmentManager::Start sorts them along the main path into its own array, and
 * NewLap walks that array, so what one segment gets depends on the segments before it. SetSegment
 * pairs cell [l, s] of a layout with cell [l, s] of the segment, which is how one layout fits
 * segments of different size and bend. SecondaryCoinPlacement answers the same event on its own.
 * Each owner lists the copies it made and destroys them before making new ones.
 */
#include "game/race/ItenSegment.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/frontend/GT.h"
#include "game/race/AITarget.h"
#include "game/race/GM.h"
#include "game/race/RaceTwins.h"
#include "game/race/RandomObjectPlacer.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// A parabola's bend at u with a signed strength: the square, keeping the strength's sign.
float Bend(float strength, float u)
{
    // Squaring drops the sign, so it is put back below: strength -2 at u = 0.5 gives 1, returned
    // as -1. Both ends therefore bend to the same side, the middle (u = 0) stays put, and doubling
    // the strength makes the bend four times as large.
    float bend = (strength * u) * (strength * u);
    return strength < 0.0f ? -bend : bend;
}

OrmelEngine::GameObject* RandomElement(brevix::Array<OrmelEngine::GameObject*>* layouts)
{
    int32_t index = OrmelEngine::Random::Range(0, (int32_t)brevix::NotNull(layouts)->Count());
    return At(layouts, index);
}
} // namespace

// ---- Pair ------------------------------------------------------------------------------------

void Pair::ctor(Vector3 p_, Transform* t_, int32_t l_, int32_t s_)
{
    p = p_;
    t = t_;
    l = l_;
    s = s_;
}

// ---- ItenSegmentDefinition -------------------------------------------------------------------

void ItenSegmentDefinition::ctor()
{
    BrevixBehaviour::ctor();
    rotate = true;
}

void ItenSegmentDefinition::CalculatePoints()
{
    constexpr int32_t lines = ItenSegment::LINES;
    constexpr int32_t slots = ItenSegment::SEGMENTS;
    grid = brevix::NewArray2D<Pair*>(lines, slots);
    for (int32_t s = 0; s < slots; ++s)
        for (int32_t l = 0; l < lines; ++l)
        {
            auto* pair = brevix::New<Pair>();
            // The offsets centre the unit grid: lines lie at -1.5 to 1.5 and slots at -7.5 to 7.5.
            // The child starts as null, and a cell that no child claims keeps it, which SetSegment
            // takes as empty.
            pair->ctor(Vector3{(float)l - 1.5f, 0.0f, (float)s - 7.5f}, nullptr, l, s);
            At(grid, l, s) = pair;
        }
    Transform* self = get_transform();
    int32_t children = self->get_childCount();
    for (int32_t c = 0; c < children; ++c)
    {
        Transform* child = self->GetChild(c);
        Vector3 at = child->get_localPosition();
        Pair* best = nullptr;
        float bestDistance = 0.0f;
        for (int32_t l = 0; l < lines; ++l)
            for (int32_t s = 0; s < slots; ++s)
            {
                Pair* pair = At(grid, l, s);
                float distance = Vector3::Distance(pair->p, at);
                if (best == nullptr || distance < bestDistance)
                {
                    best = pair;
                    bestDistance = distance;
                }
            }
        best->t = child;
    }
}

// ---- ItenSegment -----------------------------------------------------------------------------

void ItenSegment::ctor()
{
    BrevixBehaviour::ctor();
    objs = brevix::List<OrmelEngine::GameObject*>::Create();
    rotate = brevix::List<Transform*>::Create();
    distX = 1.0f;
    distZ = 1.0f;
}

void ItenSegment::Awake()
{
    // Has to happen in Awake, because the manager reads the list in its Start and then drops it; a
    // segment that registers later is not in that manager's order.
    SegmentManager::AddSegment(this);
    CalculatePoints();
}

void ItenSegment::CalculatePoints()
{
    grid = brevix::NewArray2D<Vector3>(LINES, SEGMENTS);
    // 0.25 and 0.0625 are 1 / LINES and 1 / SEGMENTS written out, so they must change together
    // with those constants. With distX = 8 the step is 2 and offX is 3, which puts the lines at
    // -3, -1, 1 and 3: each sits in the middle of its quarter, not on the segment's edge.
    float stepX = distX * 0.25f;
    float stepZ = distZ * 0.0625f;
    float offX = distX * 0.5f - stepX * 0.5f;
    float offZ = distZ * 0.5f - stepZ * 0.5f;
    for (int32_t s = 0; s < SEGMENTS; ++s)
    {
        // The bend follows slot s + 1, so it runs from -0.4375 to 0.5 along the segment.
        float u = (float)(s + 1) / (float)SEGMENTS - 0.5f;
        // With curve = 4 the first slot is shifted by 3.0625 (u = -0.4375), slot 7 by nothing and
        // the last slot by 4.
        float bendX = Bend(curve, u);
        float bendY = Bend(curveY, u);
        for (int32_t l = 0; l < LINES; ++l)
            At(grid, l, s) = Vector3{stepX * (float)l - offX + bendX, bendY, stepZ * (float)s - offZ};
    }
}

// Adds to what the segment already holds, so the caller runs Clear first. The cells are computed
// once per definition and then shared by every segment that draws the same layout. It also needs
// this segment's own grid, which Awake builds.
void ItenSegment::SetSegment(OrmelEngine::GameObject* seg)
{
    auto* definition = brevix::NotNull(brevix::NotNull(seg)->GetComponent<ItenSegmentDefinition>());
    if (definition->grid == nullptr)
        definition->CalculatePoints();
    Transform* self = get_transform();
    brevix::Array2D<Pair*>* slots = definition->grid;
    for (int32_t l = 0; l < slots->GetLength(0); ++l)
        for (int32_t s = 0; s < slots->GetLength(1); ++s)
        {
            Pair* pair = brevix::NotNull(At(slots, l, s));
            if (!OrmelEngine::Object::op_Implicit(pair->t))
                continue;
            auto* copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(
                OrmelEngine::Object::Instantiate(pair->t->get_gameObject()));
            Transform* placed = copy->get_transform();
            // The parent is set before the local position, which is meant relative to the segment;
            // in the other order the cell's place would be taken relative to no parent.
            placed->set_parent(self);
            Vector3 own = placed->get_eulerAngles();
            // These are world angles: a segment heading of 30 gives the copy 120, whatever way the
            // layout's child faced, while its tilt about x and z is kept.
            placed->set_eulerAngles(Vector3{own.x, self->get_eulerAngles().y + 90.0f, own.z});
            placed->set_localPosition(At(grid, pair->l, pair->s));
            // A kart driving through the coin or box is handed its collider and reads its object.
            racetwins::MakeForColliders(copy);
            objs->Add(copy);
        }
}

void ItenSegment::Clear()
{
    for (int32_t i = 0; i < objs->get_Count(); ++i)
        OrmelEngine::Object::Destroy(objs->get_Item(i));
    objs->Clear();
    rotate->Clear();
}

void ItenSegment::Update()
{
    float angle = 50.0f * OrmelEngine::Time::get_deltaTime();
    for (int32_t i = 0; i < rotate->get_Count(); ++i)
    {
        Transform* spun = rotate->get_Item(i);
        if (!OrmelEngine::Object::op_Implicit(spun))
            continue;
        auto* renderer = spun->GetComponent<OrmelEngine::Renderer>();
        if (OrmelEngine::Object::op_Implicit(renderer) && renderer->get_isVisible())
            spun->Rotate(Vector3{0.0f, angle, 0.0f}, OrmelEngine::Space::World);
    }
}

// ---- SegmentManager --------------------------------------------------------------------------

brevix::List<ItenSegment*>* SegmentManager::segments = nullptr;

// The list is created by whichever segment wakes first, since no order among them is given, and
// again after a manager's Start has set it to null.
void SegmentManager::AddSegment(ItenSegment* seg)
{
    if (segments == nullptr)
        segments = brevix::List<ItenSegment*>::Create();
    segments->Add(seg);
}

namespace
{
brevix::Action* NewLapHandler(brevix::Class* klass, brevix::Object* self, const char* method)
{
    return Handler<brevix::Action>(klass, self, method, 0);
}
} // namespace

void SegmentManager::Awake()
{
    Subscribe(GM::NewLap, NewLapHandler(StaticClass(), this, "NewLap"));
}

void SegmentManager::Start()
{
    if (segments == nullptr)
        return;
    auto* found = brevix::List<ItenSegment*>::Create();
    for (int32_t i = 0; i < segments->get_Count(); ++i)
    {
        ItenSegment* segment = segments->get_Item(i);
        // The list is static and can outlive a scene, so entries whose object is gone are left out
        // before their transform is read.
        if (!OrmelEngine::Object::op_Implicit(segment))
            continue;
        segment->closestPoint = AITarget::FindClosestIndexOnMainPath(segment->get_transform()->get_position());
        found->Add(segment);
    }
    found->Sort([](ItenSegment* a, ItenSegment* b) {
        // Compares instead of subtracting and returns 0 for equal samples; the order of two
        // segments nearest the same sample is up to Sort.
        return a->closestPoint < b->closestPoint ? -1 : (a->closestPoint > b->closestPoint ? 1 : 0);
    });
    seg = brevix::NewArray<ItenSegment*>(found->get_Count());
    for (int32_t i = 0; i < found->get_Count(); ++i)
        (*seg)[i] = found->get_Item(i);
    // The order now lives in seg, so the static list is let go and the next scene's segments begin
    // a new one.
    segments->Clear();
    segments = nullptr;
}

void SegmentManager::OnDestroy()
{
    seg = nullptr;
    Unsubscribe(GM::NewLap, NewLapHandler(StaticClass(), this, "NewLap"));
}

// Both last and threshold are local, so each lap begins afresh at 50. In a run of coin segments
// the first leaves the threshold at 50, the second brings it to 30, the third to 10 and the fourth
// to -10, which no roll is below. The other two branches leave the threshold as it is; a coin
// segment that follows one of them sets it back to 50.
void SegmentManager::NewLap()
{
    enum : int32_t
    {
        kNothing = 0,
        kCoins = 1,
        kPowerUps = 2
    };
    int32_t last = kNothing;
    int32_t threshold = 50;
    for (int32_t i = 0; i < brevix::NotNull(seg)->Count(); ++i)
    {
        ItenSegment* segment = brevix::NotNull((*seg)[i]);
        // Comes before the draw, so a segment that draws nothing also loses the last lap's
        // pick-ups.
        segment->Clear();
        int32_t roll = OrmelEngine::Random::Range(0, 100);
        if (roll < threshold)
        {
            segment->SetSegment(RandomElement(segmentCoins));
            threshold = last == kCoins ? threshold - 20 : 50;
            last = kCoins;
        }
        else if (roll >= threshold + 50 || last == kPowerUps)
        {
            // Power-ups own the 50 rolls from the threshold up. At 50 that is 50 to 99, so a
            // segment is left empty only after a power-up one; at 30 it is 30 to 79, and 80 to 99
            // give nothing. Setting last to kNothing allows a power-up again next time.
            last = kNothing;
        }
        else
        {
            // In cups the segment stays empty but still counts as a power-up one below, so the
            // draws for the following segments run as in the other modes.
            if (GT::Game != TypeGame::Cups)
                segment->SetSegment(RandomElement(segmentPower));
            last = kPowerUps;
        }
    }
}

// ---- SecondaryCoinPlacement ------------------------------------------------------------------

void SecondaryCoinPlacement::ctor()
{
    BrevixBehaviour::ctor();
    diamonds = brevix::List<OrmelEngine::GameObject*>::Create();
    diamondsPerLap = 1;
}

void SecondaryCoinPlacement::Start()
{
    // Replaces the value stored with the scene, so changing the stored field has no effect on the
    // race.
    diamondsPerLap = DIAMONDS_PER_LAP_CONST;
    int32_t children = get_transform()->get_childCount();
    if (children < 1)
        return;
    // Keeps the number asked of ChooseChildren within the spots that exist. With no spots at all,
    // Start has already returned and Configure is not subscribed.
    if (diamondsPerLap > children)
        diamondsPerLap = children;
    Subscribe(GM::NewLap, NewLapHandler(StaticClass(), this, "Configure"));
}

void SecondaryCoinPlacement::Configure()
{
    for (int32_t i = 0; i < diamonds->get_Count(); ++i)
        OrmelEngine::Object::Destroy(diamonds->get_Item(i));
    diamonds->Clear();
    brevix::List<Transform*>* chosen = ChooseChildren(get_transform(), diamondsPerLap);
    for (int32_t i = 0; i < chosen->get_Count(); ++i)
    {
        // Placed at the spot's world position without being made its child, so the diamonds do not
        // join the children of this object, from which the next lap's spots are chosen.
        OrmelEngine::Object* copy = OrmelEngine::Object::Instantiate(
            GM::diamond, chosen->get_Item(i)->get_position(), OrmelEngine::Quaternion::get_identity());
        auto* diamond = OrmelEngine::StrictCast<OrmelEngine::GameObject>(copy);
        racetwins::MakeForColliders(diamond);
        diamonds->Add(diamond);
    }
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(Pair, brevix::Object, kGameImage, "", "Pair", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("p", &Pair::p);
    d.AddField("t", &Pair::t);
    d.AddField("l", &Pair::l);
    d.AddField("s", &Pair::s);
    d.AddCtor<&Pair::ctor>(kMethodPublic, {"p", "t", "l", "s"});
}

BREVIX_DEFINE_CLASS(ItenSegmentDefinition, OrmelEngine::BrevixBehaviour, kGameImage, "", "ItenSegmentDefinition",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ItenSegmentDefinition;
    d.AddField("grid", &Self::grid);
    d.AddField("rotate", &Self::rotate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::CalculatePoints>("CalculatePoints");
}

BREVIX_DEFINE_CLASS(ItenSegment, OrmelEngine::BrevixBehaviour, kGameImage, "", "ItenSegment", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ItenSegment;
    d.AddConstant("LINES", TypeOf<int32_t>(), LINES);
    d.AddConstant("SEGMENTS", TypeOf<int32_t>(), SEGMENTS);
    d.AddField("grid", &Self::grid, kFieldPrivate);
    d.AddField("objs", &Self::objs, kFieldPrivate);
    d.AddField("rotate", &Self::rotate, kFieldPrivate);
    d.AddField("distX", &Self::distX);
    d.AddField("distZ", &Self::distZ);
    d.AddField("curve", &Self::curve);
    d.AddField("curveY", &Self::curveY);
    // Public but kept out of the scene editor.
    d.AddField("closestPoint", &Self::closestPoint).customAttributes.push_back(
        Attr<OrmelEngine::HideInInspector>());
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::CalculatePoints>("CalculatePoints");
    d.AddMethod<&Self::SetSegment>("SetSegment", kMethodPublic, {"seg"});
    d.AddMethod<&Self::Clear>("Clear");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SegmentManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "SegmentManager", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = SegmentManager;
    StoredField(d.AddField("segmentCoins", &Self::segmentCoins, kFieldPrivate));
    StoredField(d.AddField("segmentPower", &Self::segmentPower, kFieldPrivate));
    d.AddField("seg", &Self::seg, kFieldPrivate);
    d.AddStaticField("segments", &Self::segments);
    d.AddMethod<&Self::AddSegment>("AddSegment", kMethodPublic, {"seg"});
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // The name must stay equal to the string that Awake and OnDestroy pass to NewLapHandler; the
    // same holds for "Configure" further down.
    d.AddMethod<&Self::NewLap>("NewLap", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SecondaryCoinPlacement, OrmelEngine::BrevixBehaviour, kGameImage, "", "SecondaryCoinPlacement",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = SecondaryCoinPlacement;
    d.AddConstant("DIAMONDS_PER_LAP_CONST", TypeOf<int32_t>(), DIAMONDS_PER_LAP_CONST, kFieldPrivate);
    d.AddField("diamonds", &Self::diamonds, kFieldPrivate);
    StoredField(d.AddField("diamondsPerLap", &Self::diamondsPerLap, kFieldPrivate));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Configure>("Configure");
}
} // namespace Game
