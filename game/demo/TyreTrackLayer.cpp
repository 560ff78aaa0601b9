/*
 * Once per frame LateUpdate measures how far the kart is from where it last laid a point, and when
 * that reaches `spacing` it casts a ray down and adds a point to the track.
 */
#include "game/demo/TyreTrackLayer.h"

#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/Physics.h"

namespace Demo
{
using OrmelEngine::Vector3;

void TyreTrackLayer::ctor()
{
    BrevixBehaviour::ctor();
    spacing = 1.0f;
    // -1 has all bits set, so by default each layer counts as ground.
    groundLayers = -1;
}

void TyreTrackLayer::LateUpdate()
{
    if (!OrmelEngine::Object::op_Implicit(track))
        return;
    Vector3 at = get_transform()->get_position();
    Vector3 travelled = at - last;
    // Squared lengths avoid a square root: a spacing of 1.5 needs a squared distance of 2.25.
    // Before the first point `last` holds no laid position, so the distance is not tested.
    if (laid && travelled.get_sqrMagnitude() < spacing * spacing)
        return;
    OrmelEngine::RaycastHit hit{};
    // A miss leaves `last` unchanged, so the search repeats each frame until ground is found.
    if (!OrmelEngine::Physics::Raycast(at, Vector3{0.0f, -1.0f, 0.0f}, hit, kGroundSearch, groundLayers))
        return;
    // The first point has no travelled way behind it, so the kart's forward direction stands in.
    Vector3 along = laid ? travelled : get_transform()->get_forward();
    track->AddPoint(hit.get_point() + hit.get_normal() * kLift, hit.get_normal(), along, 1.0f);
    last = at;
    laid = true;
}

BREVIX_DEFINE_CLASS(TyreTrackLayer, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "TyreTrackLayer",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TyreTrackLayer;
    d.AddField("track", &Self::track);
    d.AddField("spacing", &Self::spacing);
    d.AddField("groundLayers", &Self::groundLayers);
    d.AddField("last", &Self::last, kFieldPrivate);
    d.AddField("laid", &Self::laid, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
}
} // namespace Demo
