/*
 * Grows, ages and removes the marks left on the ground, and places shadows and helper objects
 * relative to a kart or another target. A mark has two phases: it is attached or growing until
 * Release stamps the time, and from then on Update weighs its age and visibility. TireTrack keeps
 * its geometry in the mesh itself, and AddPoint extends the vertices, texture coordinates,
 * triangles and colours together, with `meshSize` as the count of points. The shadows and
 * followers hold almost no state and mostly work out their place anew in LateUpdate, often with a
 * ray cast straight down.
 */
#include "game/race/SkidMarks.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
using OrmelEngine::Quaternion;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// How far below a shadow or follower the ground is looked for.
constexpr float kGroundSearch = 512.0f;
// Of length 1; it also serves as the up direction when the simple shadow is turned.
const Vector3 kDown{0.0f, -1.0f, 0.0f};
} // namespace

void Skidmark::Start()
{
    // Nothing to do while it follows its wheel.
    set_enabled(false);
}

void Skidmark::Release()
{
    set_enabled(true);
    // The age counts from the release, not from the creation, so a long slide doesn't shorten the
    // mark's life.
    startCount = OrmelEngine::Time::get_time();
}

void Skidmark::set_scale(float value)
{
    OrmelEngine::TrailRenderer* renderer = brevix::NotNull(trail);
    renderer->set_endWidth(value);
    renderer->set_startWidth(value);
}

void Skidmark::Update()
{
    float age = OrmelEngine::Time::get_time() - startCount;
    OrmelEngine::Renderer* renderer = GetComponent<OrmelEngine::Renderer>();
    // A mark without a live renderer counts as unseen.
    bool seen = OrmelEngine::Object::op_Implicit(renderer) && renderer->get_isVisible();
    // At age 2 a mark in view stays and one out of view goes; at 3.1 it goes either way.
    if (age > kLifetime || (age > kUnseenLifetime && !seen))
        OrmelEngine::Object::Destroy(get_gameObject());
}

void TireTrack::ctor()
{
    BrevixBehaviour::ctor();
    // Each point puts a vertex this far to either side, so the default strip is 1 unit wide.
    scale = 0.5f;
}

void TireTrack::Awake()
{
    // Each track has a mesh of its own, since AddPoint appends to whatever the mesh already holds.
    // It must exist before the first point.
    mesh = NewObject<OrmelEngine::Mesh>();
    filter = brevix::NotNull(GetComponent<OrmelEngine::MeshFilter>());
    filter->set_mesh(mesh);
    isFree = false;
}

namespace
{
// The array with room for `extra` more entries, the old ones copied.
template <class T>
brevix::Array<T>* Grown(brevix::Array<T>* array, int32_t extra)
{
    // A null array counts as empty, so the result then has just the `extra` entries.
    int32_t count = array != nullptr ? array->Count() : 0;
    brevix::Array<T>* grown = brevix::NewArray<T>((uint64_t)(count + extra));
    for (int32_t i = 0; i < count; ++i)
        (*grown)[i] = (*array)[i];
    return grown;
}
} // namespace

// Reads the arrays back from the mesh, copies them into longer ones and stores them again, so a
// point costs more the longer the strip already is.
void TireTrack::AddPoint(Vector3 point, Vector3 normal, Vector3 dir, float alpha)
{
    OrmelEngine::Mesh* strip = brevix::NotNull(mesh);
    brevix::Array<Vector3>* vertices = Grown(strip->get_vertices(), 2);
    // Index of the new pair's first vertex: 0 for the first point, 2 for the second, 4 for the
    // third.
    int32_t n = vertices->Count() - 2;
    // The cross product points across the track, and normalizing it makes the width depend on
    // `scale` alone, not on the length of `dir`. `dir` and `normal` must not be parallel, or there
    // is no sideways direction.
    Vector3 side = Vector3::Normalize(Vector3::Cross(dir, normal)) * scale;
    (*vertices)[n] = point + side;
    (*vertices)[n + 1] = point - side;

    brevix::Array<OrmelEngine::Vector2>* uvs = Grown(strip->get_uv(), 2);
    // As `n` grows by 2 a point, the coordinate along the strip runs 0, 0.1, 0.2 and so on; 0 and
    // 1 across it mark the two edges.
    int32_t u = uvs->Count() - 2;
    (*uvs)[u] = OrmelEngine::Vector2{0.0f, (float)n * kTextureStep};
    (*uvs)[u + 1] = OrmelEngine::Vector2{1.0f, (float)n * kTextureStep};

    brevix::Array<int32_t>* triangles = strip->get_triangles();
    // A single pair has no area, so the first point leaves the triangles as they are.
    if (meshSize > 0)
    {
        triangles = Grown(triangles, 6);
        int32_t t = triangles->Count() - 6;
        // `k` is the previous point, with vertices 2k and 2k+1. At the second point k is 0 and the
        // triangles are 0,2,3 and 0,3,1; at the third they are 2,4,5 and 2,5,3.
        int32_t k = meshSize - 1;
        const int32_t joined[6] = {2 * k, 2 * k + 2, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 1};
        for (int32_t i = 0; i < 6; ++i)
            (*triangles)[t + i] = joined[i];
    }

    // The colours are grown to match the vertices rather than by a fixed 2, which also covers a
    // mesh that has none or too few.
    brevix::Array<OrmelEngine::Color>* colors = strip->get_colors();
    if (colors == nullptr || colors->Count() < vertices->Count())
        colors = Grown(colors, vertices->Count() - (colors != nullptr ? colors->Count() : 0));
    (*colors)[n] = OrmelEngine::Color{1.0f, 1.0f, 1.0f, alpha};
    (*colors)[n + 1] = OrmelEngine::Color{1.0f, 1.0f, 1.0f, alpha};

    // The vertices go in before the triangles, whose indices already refer to the new pair.
    strip->set_vertices(vertices);
    strip->set_uv(uvs);
    strip->set_triangles(triangles);
    strip->set_colors(colors);
    brevix::NotNull(filter)->set_mesh(strip);
    // Counted last, because the first-point test and `k` above need the number of points before
    // this one.
    ++meshSize;
}

void TireTrack::Release()
{
    isFree = true;
    startCount = OrmelEngine::Time::get_time();
    // The strip is complete now, so one pass covers its whole length.
    brevix::NotNull(mesh)->RecalculateBounds();
}

void TireTrack::Update()
{
    // The renderer is looked up only once the track is free and old enough. There is no upper age
    // as for a Skidmark: a track in view stays.
    if (!isFree || OrmelEngine::Time::get_time() - startCount <= kUnseenLifetime)
        return;
    OrmelEngine::Renderer* renderer = GetComponent<OrmelEngine::Renderer>();
    if (!OrmelEngine::Object::op_Implicit(renderer) || !renderer->get_isVisible())
        OrmelEngine::Object::Destroy(get_gameObject());
}

void BlobShadow::Start()
{
    Transform* self = get_transform();
    // The parent is set first, so that the zero position below is relative to the kart. From then
    // on the shadow moves with it and needs no Update.
    self->set_parent(brevix::NotNull(GM::mainCar)->get_transform());
    self->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
}

// The ray starts this far above the kart's origin, so ground level with the origin or slightly
// over it is still found.
Vector3 BlobShadowSimple::up{0.0f, 0.2f, 0.0f};

void BlobShadowSimple::Start()
{
    // Runs only while its renderer is seen.
    set_enabled(false);
}

void BlobShadowSimple::OnBecameVisible()
{
    set_enabled(true);
}

void BlobShadowSimple::OnBecameInvisible()
{
    set_enabled(false);
}

void BlobShadowSimple::LateUpdate()
{
    Transform* kart = brevix::NotNull(car);
    OrmelEngine::RaycastHit hit{};
    OrmelEngine::Renderer* renderer = brevix::NotNull(GetComponent<OrmelEngine::Renderer>());
    if (OrmelEngine::Physics::Raycast(kart->get_position() + up, kDown, hit, kGroundSearch))
    {
        Transform* self = get_transform();
        // Lifted a little along the ground's normal, so the shadow doesn't lie in the same plane
        // as the surface and flicker.
        self->set_position(hit.get_point() + hit.get_normal() * 0.05f);
        // The heading comes from the kart's forward direction; the ground's normal shifts the
        // shadow but doesn't tilt it.
        self->set_rotation(Quaternion::LookRotation(kart->get_forward(), kDown) *
                           Quaternion::Euler(-90.0f, 0.0f, 180.0f));
        if (!renderer->get_enabled())
            renderer->set_enabled(true);
    }
    else if (renderer->get_enabled())
        renderer->set_enabled(false);
}

void FollowObject::LateUpdate()
{
    Transform* self = get_transform();
    Transform* followed = brevix::NotNull(target);
    // Its own height is read before the move and put back after it, so the target's climbs and
    // drops don't carry over.
    float height = self->get_position().y;
    // The 5 units run along the target's forward direction, so the lead over the ground shrinks on
    // a slope: with forward (0, 0.6, 0.8) it is 4.
    Vector3 position = followed->get_position() + followed->get_forward() * 5.0f;
    position.y = height;
    self->set_position(position);
}

void FollowObjectOnGround::LateUpdate()
{
    // Without a player's kart the object simply stays where it is.
    if (!OrmelEngine::Object::op_Implicit(GM::mainCar))
        return;
    OrmelEngine::RaycastHit hit{};
    // When no ground is found the last position is kept. The small lift is straight up, whatever
    // the slope.
    if (OrmelEngine::Physics::Raycast(GM::mainCar->get_transform()->get_position(), kDown, hit, kGroundSearch))
        get_transform()->set_position(hit.get_point() + Vector3{0.0f, 0.01f, 0.0f});
}

BREVIX_DEFINE_CLASS(Skidmark, OrmelEngine::BrevixBehaviour, kGameImage, "", "Skidmark", brevix::kTypePublic)
{
    using namespace brevix;
    // Private, yet marked as stored: no method here assigns the trail, while `startCount` is set
    // by Release.
    OrmelEngine::Serialization::StoredField(d.AddField("trail", &Skidmark::trail, kFieldPrivate));
    d.AddField("startCount", &Skidmark::startCount, kFieldPrivate);
    d.AddMethod<&Skidmark::Start>("Start", kMethodPrivate);
    d.AddMethod<&Skidmark::Update>("Update", kMethodPrivate);
    d.AddMethod<&Skidmark::Release>("Release");
    d.AddMethod<&Skidmark::set_scale>("set_scale", kMethodPublic | kMethodSpecialName, {"value"});
}

BREVIX_DEFINE_CLASS(TireTrack, OrmelEngine::BrevixBehaviour, kGameImage, "", "TireTrack", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TireTrack;
    d.AddField("scale", &Self::scale);
    d.AddField("mesh", &Self::mesh, kFieldPrivate);
    d.AddField("filter", &Self::filter, kFieldPrivate);
    d.AddField("meshSize", &Self::meshSize, kFieldPrivate);
    d.AddField("isFree", &Self::isFree, kFieldPrivate);
    d.AddField("startCount", &Self::startCount, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::AddPoint>("AddPoint", kMethodPublic, {"point", "normal", "dir", "alpha"});
    d.AddMethod<&Self::Release>("Release");
}

BREVIX_DEFINE_CLASS(BlobShadow, OrmelEngine::BrevixBehaviour, kGameImage, "", "BlobShadow", brevix::kTypePublic)
{
    d.AddMethod<&BlobShadow::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(BlobShadowSimple, OrmelEngine::BrevixBehaviour, kGameImage, "", "BlobShadowSimple",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("car", &BlobShadowSimple::car);
    d.AddStaticField("up", &BlobShadowSimple::up, kFieldPrivate);
    d.AddMethod<&BlobShadowSimple::Start>("Start", kMethodPrivate);
    d.AddMethod<&BlobShadowSimple::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&BlobShadowSimple::OnBecameVisible>("OnBecameVisible", kMethodPrivate);
    d.AddMethod<&BlobShadowSimple::OnBecameInvisible>("OnBecameInvisible", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(FollowObject, OrmelEngine::BrevixBehaviour, kGameImage, "", "FollowObject", brevix::kTypePublic)
{
    d.AddField("target", &FollowObject::target);
    d.AddMethod<&FollowObject::LateUpdate>("LateUpdate", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(FollowObjectOnGround, OrmelEngine::BrevixBehaviour, kGameImage, "", "FollowObjectOnGround",
                    brevix::kTypePublic)
{
    d.AddMethod<&FollowObjectOnGround::LateUpdate>("LateUpdate", brevix::kMethodPrivate);
}
} // namespace Game
