#pragma once
// Where the karts are, on the race HUD. `MiniMap` keeps a marker over every kart of the race,
// following it in x and z at a height of its own (the player's at its marker's height, each
// opponent one unit higher than the one before), for a camera that looks down on them.
// `TrackLine` shows the race as a line between two ends, a marker a kart placed by the share of
// the lap's path it has covered (unclamped: a kart past the path's length stands beyond the
// end). `ArrowPlayer` drops onto the player's kart with a bounce when the opening ends, fades
// and goes; `AnchorPosition` keeps an object on another's position. Markers are made once, at
// the start, for the karts there then.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
// One kart's marker on the mini-map.
struct Mini : brevix::Object
{
    OrmelEngine::Transform* poin;
    OrmelEngine::Transform* anchor;
    float y;

    static Mini* Create(OrmelEngine::Transform* marker, OrmelEngine::Transform* kart, float height);
    void Update();
    BREVIX_CLASS(Mini)
};

struct MiniMap : OrmelEngine::BrevixBehaviour
{
    // Scene: the player's marker and the template of an opponent's.
    OrmelEngine::Transform* main;
    OrmelEngine::GameObject* sub;
    brevix::Array<Mini*>* mini;

    void Start();
    void Update();
    BREVIX_CLASS(MiniMap)
};

struct TrackLine : OrmelEngine::BrevixBehaviour
{
    // Scene: the line's ends (the path's start and finish), the player's marker and the
    // template of an opponent's.
    OrmelEngine::Transform* left;
    OrmelEngine::Transform* right;
    OrmelEngine::Transform* main;
    OrmelEngine::GameObject* chars;

    void Start();
    void Update();
    BREVIX_CLASS(TrackLine)
};

struct ArrowPlayer : OrmelEngine::BrevixBehaviour
{
    static constexpr float kDefaultDuration = 2.0f;
    // The fall's height above its end, the point over the kart, the depth in the HUD camera's
    // world and the fade's time.
    static constexpr float kDropHeight = 400.0f;
    static constexpr float kAboveKart = 0.8f;
    static constexpr float kHudDepth = 250.0f;
    static constexpr float kFadeSeconds = 0.75f;

    // Seconds of the drop.
    float duration;
    OrmelEngine::Camera* guiCam;
    // Seconds since the drop began.
    float time;

    void ctor();
    void Awake();
    void OnDestroy();
    void Animate();
    void LateUpdate();
    // Robert Penner's bounce at its end, from start to end at time t of d.
    static float BounceEaseOut(float start, float end, float t, float d);
    BREVIX_CLASS(ArrowPlayer)
};

struct AnchorPosition : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* anchor;
    void LateUpdate();
    BREVIX_CLASS(AnchorPosition)
};
} // namespace Game
