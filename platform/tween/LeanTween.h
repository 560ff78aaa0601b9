#pragma once
// LeanTween: tweens of a game object's position, local position, place along a spline, scale,
// rotation and material alpha, and of a plain value handed to a callback, kept in one table
// that a hidden game object ("~LeanTween") advances once a frame. The call that starts a tween
// answers its description (LTDescr), on which the caller sets the easing, a delay and an action
// to run at the end.
//
// Tweens run in game time: each frame advances them by the frame's scaled time, so a paused
// game (time scale 0) holds them. A tween counts from the frame after the one it was started
// in; its delay passes first, then it reads its start value and runs for its time, ending
// exactly on its end value (a punch back on its start), after which its completion runs once.
// A cancelled tween stops where it is and runs no completion; a tween whose game object is gone
// stops the same way.
#include <cstdint>

#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/tween/Easing.h"
#include "platform/tween/LTSpline.h"
#include "platform/tween/TweenCommon.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"

namespace Tween
{
// The ease list; the numbers are the ones scenes and scripts store.
enum class LeanTweenType : int32_t
{
    notUsed = 0,
    linear,
    easeOutQuad,
    easeInQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeSpring,
    easeShake,
    punch,
    once,
    clamp,
    pingPong,
    animationCurve
};

// What a tween moves.
enum class TweenAction : int32_t
{
    MOVE = 0,
    MOVE_LOCAL,
    MOVE_SPLINE,
    SCALE,
    ROTATE,
    ALPHA,
    VALUE,
    // One coordinate: the world y, the local x.
    MOVE_Y,
    MOVE_LOCAL_X
};

// The curve of an ease; `notUsed` is the default, linear, and so are the kinds that are loop
// settings or shapes of their own (easeShake, once, clamp, pingPong, animationCurve).
EaseCurve CurveOf(LeanTweenType type);

struct LTDescr : brevix::Object
{
    // In the table and running.
    bool toggle;
    // Held by LeanTween.pause: its time does not pass until resume.
    bool paused;
    // The start value has been read: the delay is over.
    bool hasInitiliazed;
    int32_t id;
    // The frame it was started in; it counts from the next one.
    int32_t startFrame;
    TweenAction type;
    LeanTweenType tweenType;
    // Seconds of game time.
    float time;
    float delay;
    // Game time since it first counted, delay included.
    float passed;
    // The transform of the game object it belongs to; cancel finds it by that object.
    OrmelEngine::Transform* trans;
    OrmelEngine::Vector3 from;
    OrmelEngine::Vector3 to;
    OrmelEngine::Vector3 diff;
    LTSpline* spline;
    // The alpha tween's materials: the renderers' own, of the object and its children.
    brevix::Array<OrmelEngine::Material*>* materials;
    brevix::Action* onComplete;
    brevix::ActionOf<float>* onUpdateFloat;
    // clamp (again from the start) or pingPong while looping; the runs still to go, 0 for ever.
    LeanTweenType loopType;
    int32_t loopCount;

    LTDescr* setEase(LeanTweenType easeType);
    // Negative and not-a-number delays count as none.
    LTDescr* setDelay(float delay);
    LTDescr* setOnComplete(brevix::Action* onComplete);
    // Runs there and back for ever (or for setLoopCount's runs, each way one run).
    LTDescr* setLoopPingPong();
    // That many runs in all, each from the start (or each way of a ping-pong); 0 or less runs
    // for ever. The completion comes after the last.
    LTDescr* setLoopCount(int32_t loopCount);
    BREVIX_CLASS(LTDescr)
};

struct LeanTween : OrmelEngine::BrevixBehaviour
{
    // The room a tween started before init gets.
    static constexpr int32_t kDefaultMaxTweens = 400;

    static brevix::Array<LTDescr*>* tweens;
    static OrmelEngine::GameObject* tweenEmpty;
    static int32_t frameRendered;
    static int32_t globalCounter;

    // Room for that many tweens at once (a table made smaller earlier grows, keeping its
    // tweens), and the hidden game object that advances them, made again if a level load took
    // it. A count below 1 raises System.ArgumentOutOfRangeException.
    static void init(int32_t maxSimultaneousTweens);
    static void init() { init(kDefaultMaxTweens); }
    // Advances every tween by the frame's game time, once a frame however often it is called.
    static void update();
    // Stops every tween of the game object, running no completion; null does nothing.
    static void cancel(OrmelEngine::GameObject* gameObject);
    // Whether any tween of the game object is in the table (paused ones too).
    static bool isTweening(OrmelEngine::GameObject* gameObject);
    // Freeze and continue every tween of the game object.
    static void pause(OrmelEngine::GameObject* gameObject);
    static void resume(OrmelEngine::GameObject* gameObject);
    // The world y alone; the local x alone.
    static LTDescr* moveY(OrmelEngine::GameObject* gameObject, float to, float time);
    static LTDescr* moveLocalX(OrmelEngine::GameObject* gameObject, float to, float time);

    // Calls the callback with a value going from `from` to `to`; the game object only names
    // the tween for cancel.
    static LTDescr* value(OrmelEngine::GameObject* gameObject, brevix::ActionOf<float>* callOnUpdate, float from,
                          float to, float time);
    // World position.
    static LTDescr* move(OrmelEngine::GameObject* gameObject, OrmelEngine::Vector3 to, float time);
    static LTDescr* moveLocal(OrmelEngine::GameObject* gameObject, OrmelEngine::Vector3 to, float time);
    // Along an LTSpline through the points, at constant speed.
    static LTDescr* moveSpline(OrmelEngine::GameObject* gameObject, brevix::Array<OrmelEngine::Vector3>* to,
                               float time);
    // Local scale.
    static LTDescr* scale(OrmelEngine::GameObject* gameObject, OrmelEngine::Vector3 to, float time);
    // World Euler angles, each from where it stands.
    static LTDescr* rotate(OrmelEngine::GameObject* gameObject, OrmelEngine::Vector3 to, float time);
    // The alpha of the materials of the object's renderers and its children's.
    static LTDescr* alpha(OrmelEngine::GameObject* gameObject, float to, float time);

    // The hidden game object's frame.
    void Update();
    BREVIX_CLASS(LeanTween)
};
} // namespace Tween

BREVIX_ENUM_DECL(Tween::LeanTweenType)
BREVIX_ENUM_DECL(Tween::TweenAction)
