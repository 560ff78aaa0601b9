#pragma once
// The opening of a race: the race camera flies along the circuit's camera tracks one after the
// other, then orbits the player's kart while it blends over 4 s into the race camera's start
// pose, and 4.1 s after that blend began GM.EndStartAnimation announces the end of the opening.
//
// A press of the HUD's skip ends the opening at once: the flights, the blend and the pending
// calls stop, and GM.EndStartAnimation comes then and only then.
#include <cstdint>

#include "platform/tween/LTSpline.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct Cam;

// One camera flight: its duration, and the parent whose children, in ordinal order of their
// names, are the flight's points (a child's position is a camera position, its forward axis
// the viewing direction).
struct AnimationSequence : brevix::Object
{
    float time;
    OrmelEngine::Transform* track;
    BREVIX_CLASS(AnimationSequence)
};

// A flight's look: the camera looks at the point of the look spline at the flight's share.
struct IntroLook : brevix::Object
{
    Tween::LTSpline* spline;
    OrmelEngine::Transform* camera;

    void LookAt(float share);
    BREVIX_CLASS(IntroLook)
};

struct IntroAnimation : OrmelEngine::BrevixBehaviour
{
    // Scene.
    brevix::Array<AnimationSequence*>* sequences;
    OrmelEngine::Transform* endDummie;
    OrmelEngine::AnimationCurve* endCurve;
    float camLookDistance;
    // The race camera and its transform.
    Cam* gameCam;
    OrmelEngine::Transform* gameCamera;
    // The last camera and look points of the last flight.
    OrmelEngine::Vector3 lastPos;
    OrmelEngine::Vector3 lastLook;
    // GM.EndStartAnimation was raised.
    bool ended;

    void Awake();
    // Schedules the flights, and EndAnim after them (each flight 0.1 s apart).
    void Start();
    void OnDestroy();
    // The closing orbit and blend, and Finish 4.1 s later.
    void EndAnim();
    // One step of the closing blend at its share.
    void EndAnimStep(float share);
    // Raises GM.EndStartAnimation, once.
    void Finish();
    // GM.PressSkip: the flights, the blend and the pending EndAnim and Finish stop; then Finish.
    void Skip();
    // The flights stop and the camera jumps to the last flight's end; then EndAnim at once.
    void IntroCancel();
    BREVIX_CLASS(IntroAnimation)

private:
    OrmelEngine::Transform* Kart();
    void StopOpening();
};
} // namespace Game
