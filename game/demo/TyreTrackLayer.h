#pragma once
// The demo circuit's karts leave tyre tracks: the layer appends a point to its kart's track
// each time the kart has gone a step further over the ground, on the ground under the kart and
// across the way it went. Off the ground (in the air, over a hole) it lays nothing.
#include "game/GameScripts.h"
#include "game/race/SkidMarks.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct TyreTrackLayer : OrmelEngine::BrevixBehaviour
{
    // How far below the kart the ground is looked for, and how far above the ground the strip
    // lies so that it does not fight with it.
    static constexpr float kGroundSearch = 2.0f;
    static constexpr float kLift = 0.02f;

    // Stored: the track, the metres between two points and the layers that count as ground.
    Game::TireTrack* track;
    float spacing;
    int32_t groundLayers;
    // Where the last point was laid.
    OrmelEngine::Vector3 last;
    bool laid;

    void ctor();
    void LateUpdate();
    BREVIX_CLASS(TyreTrackLayer)
};
} // namespace Demo
