#pragma once
// The show-and-hide mover of 3D elements (the hub's screens, the tournament screens, the
// tutorial badges, the race's buttons): iTween moves in local space between the local position
// the element had when it was first asked to move and its hidden place, with an optional scale
// punch that starts 0.1 s before the move in ends. Every call animates from wherever the
// element stands; nothing is stopped before a Show. The element keeps its tweens (iTween's
// kept tweens): a show or hide after the last one ended starts the same component again.
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ShowAndHideAnim : OrmelEngine::BrevixBehaviour
{
    static constexpr float kPunchLead = 0.1f;

    Tween::EaseType ease;
    float time;
    float delay;
    bool punchAtEnd;
    OrmelEngine::Vector3 punchAmount;
    float punchTime;
    Tween::EaseType hideEase;
    float hideTime;
    float hideDelay;
    // The hidden local position's offset from the shown one, or with specialMovement the hidden
    // local position itself.
    OrmelEngine::Vector3 dest;
    // The shown local position.
    OrmelEngine::Vector3 oPos;
    bool setup;
    // dest is absolute, and HideImd leaves the element where it is.
    bool specialMovement;
    // The tweens of the last show (its move and punch) and hide.
    Tween::iTween* showMove;
    Tween::iTween* showPunch;
    Tween::iTween* hideMove;

    void ctor();
    void Show();
    // Stops every tween of the element first.
    void Hide();
    // The hidden place at once, at every call.
    void HideImd();
    // The tweens Show and Hide take, made now (ended, switched off), for an element whose
    // first show comes in the middle of a game: that show then adds no component.
    void Prepare();
    BREVIX_CLASS(ShowAndHideAnim)

private:
    void Capture();
    // The kept tween of each move started again with the options of now (or only made ready).
    Tween::iTween* LaunchShow(Tween::iTween* kept, bool start);
    Tween::iTween* LaunchPunch(Tween::iTween* kept, bool start);
    Tween::iTween* LaunchHide(Tween::iTween* kept, bool start);
};
} // namespace Game
