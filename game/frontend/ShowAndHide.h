#pragma once
// The front end's two show-and-hide movers. Each remembers the pose its element has when it is
// first asked to move, and from then on animates the element back to it (Show) or to its
// hidden place (Hide), with its own timing, easing and an optional scale punch on arrival.
// ShowAndHide moves the main UI's 2D elements with LeanTween (slide, vertical slide, scale,
// sprite alpha); ShowAndHideAnim moves 3D elements of the hub, the tournament screens, the
// tutorial badges and the race's buttons with iTween in local space.
#include "game/uikit/UISprite.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ShowAndHide : OrmelEngine::BrevixBehaviour
{
    // The sprite whose alpha fades, and its colour.
    UISprite* mySprite;
    OrmelEngine::Color c;
    // Slide (vertically only with moveY).
    bool move;
    bool moveY;
    Tween::LeanTweenType ease;
    float time;
    float delay;
    Tween::LeanTweenType hideEase;
    float hideTime;
    float hideDelay;
    // The hidden place, an offset from the shown world position.
    OrmelEngine::Vector3 dest;
    // Hide by scaling to scaleAmount times the shown scale; scaleEase brings it back.
    bool scale;
    float scaleAmount;
    Tween::LeanTweenType scaleEase;
    // The shown pose: world position and local scale.
    OrmelEngine::Vector3 oPos;
    OrmelEngine::Vector3 oScale;
    // Shown alpha alphaFrom, hidden alpha alphaTo.
    bool alpha;
    float alphaTo;
    float alphaFrom;
    bool punchAtEnd;
    OrmelEngine::Vector3 punchAmount;
    float punchTime;
    // Hide at once when the element starts.
    bool Immediatly;
    // The shown pose has been captured; the last request was Show.
    bool setup;
    bool visible;

    void ctor();
    void Start();
    // Ignored while visible.
    void Show();
    // Ignored unless visible. Cancels whatever tweens the element runs (a pending punch too)
    // and leaves from where it stands.
    void Hide();
    // The hidden pose at once; only before the pose was first captured.
    void HideImd();
    // The fade's per-frame value.
    void AlphaValue(float a);
    // The scale punch the moves end with.
    void PunchAfterMove();
    void PunchAfterScale();
    BREVIX_CLASS(ShowAndHide)

private:
    void Capture();
    void Punch();
};
} // namespace Game
