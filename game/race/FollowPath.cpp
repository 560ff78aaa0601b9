/*
 * Moves objects along the main path that GM supplies, and lays out markers showing such a run
 * ahead of the main kart. ObjectFollowPath chases a separate AITarget and bends away from nearby
 * karts, while FollowPath heads from path point to path point by itself, keeping the sideways
 * distance and height it measured in Start. PathPreview repeats that measurement from the kart in
 * each fixed step, so it shares the ground cast and SidePoint with FollowPath. In all three, Start
 * prepares what the update methods rely on: the target, the path or the sample array.
 */
#include "game/race/FollowPath.h"

#include "game/GameScripts.h"
#include "game/race/AITarget.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/RaceAxes.h"
#include "platform/tween/LTSpline.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
using brevix::Array;
using OrmelEngine::Vector3;

namespace
{
constexpr int32_t kGroundMask = 512;
constexpr float kRayLength = 10.0f;
constexpr float kMinHeight = 0.25f;
constexpr float kMaxHeight = 0.75f;
constexpr float kAvoidRange = 5.0f;
constexpr float kAvoidFactor = 0.1f;
constexpr float kKartsIgnoredFor = 0.5f;

// Looks at most 10 units straight down. Callers read `hit` only after a true result and otherwise
// fall back or give up.
bool GroundBelow(Vector3 from, OrmelEngine::RaycastHit& hit)
{
    return OrmelEngine::Physics::Raycast(from, Vector3{0.0f, -1.0f, 0.0f}, hit, kRayLength, kGroundMask);
}

} // namespace

// The point `distance` to the side of path point i, on the side where `reference` lies. With c =
// (0,0,0), the next point (0,0,10) and up along +y, side is (1,0,0); a reference at (-2,0,-3)
// gives a negative dot product and flips it, so distance 2 yields (-2,0,0). The modulo closes the
// path into a loop and needs at least one point.
Vector3 SidePoint(Array<Vector3>* path, int32_t i, float distance, Vector3 reference)
{
    Vector3 c = At(path, i);
    Vector3 n = At(path, (i + 1) % path->Count());
    Vector3 side = Vector3::Cross(kWorldUp, n - c).get_normalized();
    if (Vector3::Dot(side, reference - c) < 0.0f)
        side = -side;
    return c + side * distance;
}

// ---- ObjectFollowPath ------------------------------------------------------------------------

void ObjectFollowPath::ctor()
{
    BrevixBehaviour::ctor();
    speed = 1.0f;
    offset = Vector3{0.0f, 1.0f, 0.0f};
}

void ObjectFollowPath::Start()
{
    OrmelEngine::Transform* self = get_transform();
    aiTarget = AITarget::Create(GM::get_mainPath(), self);
    direction = self->get_forward();
    Vector3 position = self->get_position();
    // Adds the starting displacement from the path to the configured offset, so the object runs
    // beside the target instead of converging on it.
    offset = offset + (position - AITarget::FindClosestPoint(position));
    startTime = OrmelEngine::Time::get_time();
}

void ObjectFollowPath::Update()
{
    OrmelEngine::Transform* self = get_transform();
    Vector3 position = self->get_position();
    Vector3 avoid{0.0f, 0.0f, 0.0f};
    int32_t count = 0;
    // For the first half second karts do not deflect the object, even one right beside its
    // starting place.
    if (OrmelEngine::Time::get_time() - startTime > kKartsIgnoredFor)
    {
        Array<Car*>* cars = brevix::NotNull(GM::cars);
        for (int32_t i = 0; i < cars->Count(); ++i)
        {
            Vector3 kart = brevix::NotNull((*cars)[i])->get_transform()->get_position();
            float d = Vector3::Distance(kart, position);
            if (d < kAvoidRange)
            {
                // Points towards the kart and grows as it gets nearer: 0.2 long at 3 units, close
                // to 0.5 at contact. It is subtracted from the heading below, which turns it into
                // a push away.
                avoid = avoid + (kart - position).get_normalized() * (kAvoidRange - d) * kAvoidFactor;
                ++count;
            }
        }
        // Averaging keeps the push under 0.5 however many karts are near; the test avoids dividing
        // by zero when none is.
        if (count >= 1)
            avoid = avoid / (float)count;
    }
    Vector3 target = brevix::NotNull(aiTarget)->get_transform()->get_position();
    direction = (target + offset - position - avoid).get_normalized();
    self->set_position(position + direction * OrmelEngine::Time::get_deltaTime() * speed);
}

// Turns the object gradually towards the direction Update stored, by a share that grows with
// speed.
void ObjectFollowPath::LateUpdate()
{
    OrmelEngine::Transform* self = get_transform();
    self->set_rotation(OrmelEngine::Quaternion::Lerp(self->get_rotation(), OrmelEngine::Quaternion::LookRotation(direction),
                                                     OrmelEngine::Time::get_deltaTime() * speed));
}

// The target is an object of its own, so it has to be destroyed along with its follower. It may be
// missing or already gone by now, hence the test.
void ObjectFollowPath::OnDestroy()
{
    if (!OrmelEngine::Object::op_Implicit(aiTarget))
        return;
    aiTarget->set_enabled(false);
    OrmelEngine::Object::Destroy(aiTarget->get_gameObject());
}

// ---- FollowPath ------------------------------------------------------------------------------

void FollowPath::ctor()
{
    BrevixBehaviour::ctor();
    speed = 10.0f;
}

void FollowPath::Start()
{
    path = GM::get_mainPath();
    length = brevix::NotNull(path)->Count();
    Vector3 position = get_transform()->get_position();
    OrmelEngine::RaycastHit hit{};
    // The cast starts 0.25 above the object, so one lying right on the ground still finds it. With
    // no ground below, the object is removed.
    if (!GroundBelow(position + Vector3{0.0f, kMinHeight, 0.0f}, hit))
    {
        OrmelEngine::Object::Destroy(get_gameObject());
        return;
    }
    Vector3 ground = hit.get_point();
    // An object starting 3 units up runs at 0.75, one on the ground at 0.25.
    height = OrmelEngine::Mathf::Clamp(position.y - ground.y, kMinHeight, kMaxHeight);
    closestIndex = AITarget::FindClosestIndexOnMainPath(ground);
    // Measured from the ground point rather than the object, so its own height does not widen the
    // sideways distance.
    mag = Vector3::Distance(ground, At(path, closestIndex));
    CalculateNext();
    AdvanceWhileNearer(0.5f);
}

// Takes the next path point, wrapping to the first after the last, and sets dest beside it. The
// object's current position is the reference, which keeps it on its side of the path.
void FollowPath::CalculateNext()
{
    ++closestIndex;
    if (closestIndex >= length)
        closestIndex = 0;
    Vector3 p = SidePoint(path, closestIndex, mag, get_transform()->get_position());
    OrmelEngine::RaycastHit hit{};
    // Without ground under the side point the object heads for the point itself, at its height.
    Vector3 below = GroundBelow(p + Vector3{0.0f, 0.5f, 0.0f}, hit) ? hit.get_point() : p;
    dest = below + Vector3{0.0f, height, 0.0f};
}

void FollowPath::AdvanceWhileNearer(float range)
{
    // At most one lap: a path whose every point lies that near would otherwise never let go.
    for (int32_t steps = 0; steps < length && Vector3::Distance(get_transform()->get_position(), dest) < range; ++steps)
        CalculateNext();
}

void FollowPath::Update()
{
    // Must come before the move: unless a whole lap lies within 1 unit, dest is then at least that
    // far away and gives a usable direction.
    AdvanceWhileNearer(1.0f);
    OrmelEngine::Transform* self = get_transform();
    Vector3 position = self->get_position();
    self->set_position(position + (dest - position).get_normalized() * OrmelEngine::Time::get_deltaTime() * speed);
}

// ---- PathPreview -----------------------------------------------------------------------------

void PathPreview::Start()
{
    // The samples begin where the preview stands and are drawn toward the path from there.
    positions = brevix::NewArray<Vector3>(kSamples);
    Vector3 here = get_transform()->get_position();
    for (Vector3& sample : *positions)
        sample = here;
    // The preview starts inactive, so it shows only once other code activates it.
    get_gameObject()->SetActive(false);
}

// Draws each sample towards its own point ahead of the kart, then spreads the markers over a
// spline through the samples.
void PathPreview::FixedUpdate()
{
    Car* kart = brevix::NotNull(GM::mainCar);
    Vector3 at = kart->get_transform()->get_position();
    OrmelEngine::RaycastHit hit{};
    // Without ground the kart's own position stands in, and the height becomes the minimum, 0.25.
    Vector3 ground = GroundBelow(at + Vector3{0.0f, 0.5f, 0.0f}, hit) ? hit.get_point() : at;
    float height = OrmelEngine::Mathf::Clamp(at.y - ground.y, kMinHeight, kMaxHeight);
    Array<Vector3>* path = brevix::NotNull(GM::get_mainPath());
    int32_t e = AITarget::FindClosestIndexOnMainPath(ground);
    float dist = Vector3::Distance(ground, At(path, e));
    Vector3 reference = ground;
    // With a fixed step of 0.02 s this is 0.2: a sample 5 units from its point moves 1 unit per
    // step, which smooths out jumps when the closest index changes.
    float smoothing = OrmelEngine::Time::get_fixedDeltaTime() * 10.0f;
    for (int32_t j = 0; j < brevix::NotNull(positions)->Count(); ++j)
    {
        e = (e + 1) % path->Count();
        Vector3 point = SidePoint(path, e, dist, reference);
        if (GroundBelow(point + Vector3{0.0f, 0.5f, 0.0f}, hit))
            point = hit.get_point() + Vector3{0.0f, height, 0.0f};
        (*positions)[j] = (*positions)[j] + (point - (*positions)[j]) * smoothing;
        // The next point picks its side from this one, not from the kart, so the line stays on one
        // side through bends.
        reference = point;
    }
    Tween::LTSpline* spline = Tween::LTSpline::Create(positions);
    int32_t markers = brevix::NotNull(pathPoints)->Count();
    // Four markers sit at 0, 0.25, 0.5 and 0.75 of the spline; its end stays free. The casts
    // prevent integer division, which would put them all at 0.
    for (int32_t k = 0; k < markers; ++k)
        spline->place((*pathPoints)[k], (float)k / (float)markers, kWorldUp);
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(ObjectFollowPath, OrmelEngine::BrevixBehaviour, kGameImage, "", "ObjectFollowPath",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ObjectFollowPath;
    d.AddField("direction", &Self::direction, kFieldPrivate);
    d.AddField("aiTarget", &Self::aiTarget, kFieldPrivate);
    d.AddField("speed", &Self::speed);
    d.AddField("offset", &Self::offset);
    d.AddField("startTime", &Self::startTime, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(FollowPath, OrmelEngine::BrevixBehaviour, kGameImage, "", "FollowPath", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = FollowPath;
    d.AddField("mag", &Self::mag, kFieldPrivate);
    d.AddField("height", &Self::height, kFieldPrivate);
    d.AddField("path", &Self::path, kFieldPrivate);
    d.AddField("length", &Self::length, kFieldPrivate);
    d.AddField("closestIndex", &Self::closestIndex, kFieldPrivate);
    d.AddField("dest", &Self::dest, kFieldPrivate);
    d.AddField("speed", &Self::speed);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    // AdvanceWhileNearer has no entry here; Start and Update call it directly.
    d.AddMethod<&Self::CalculateNext>("CalculateNext", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(PathPreview, OrmelEngine::BrevixBehaviour, kGameImage, "", "PathPreview", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PathPreview;
    // No method of the class fills pathPoints, yet FixedUpdate requires it, so it must be set
    // before the preview is activated.
    StoredField(d.AddField("pathPoints", &Self::pathPoints, kFieldPrivate));
    d.AddField("positions", &Self::positions, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::FixedUpdate>("FixedUpdate", kMethodPrivate);
}
} // namespace Game
