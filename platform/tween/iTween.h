#pragma once
// iTween: tweens driven by option tables. Each tween is a component that the call adds to the
// game object it works on; the component runs in game time from the frame after it was added,
// waits its delay, reads where the object stands, tweens it for its time, lands exactly on the
// end and then calls the "oncomplete" method by name, through the scripting bridge, on the
// "oncompletetarget" game object (the tweened one by default) and removes itself. A new tween
// of a kind (scale, move, rotation, each punch, shake, colour) takes over from one of the same kind running on that object,
// when it is asked for and when it begins after its delay; tweens still waiting on their delays
// are left, so that delayed requests run one after another. Stop removes every tween of an
// object, with no completion.
//
// Game code that moves the same element again and again (a menu's or a race's button shown
// and hidden) keeps its tweens: a kept tween that ends (finished, stopped or taken over) stays
// on its object switched off and done, with its option table, and Relaunch starts it again with
// the new options written into the table's own boxes, so that a show in the middle of a race
// adds no component and makes no table.
//
// The options left out take the kit's defaults: a tween lasts 1 second (kDefaultTime), starts
// at once and eases with easeOutExpo. Option keys are read without regard to case, and numbers may be given as float, int or double. An option
// of the wrong type raises System.InvalidCastException naming it.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/script_runtime/corlib/Collections/Hashtable.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenCommon.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"

namespace Tween
{
// The ease list; the numbers are the ones scenes and scripts store.
enum class EaseType : int32_t
{
    easeInQuad = 0,
    easeOutQuad,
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
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch
};

EaseCurve CurveOf(EaseType type);

// An option table for game code written in C++: each key with its boxed value, in order.
brevix::Hashtable* Options(std::initializer_list<std::pair<const char*, brevix::Object*>> pairs);

// What a tween does at the end of a run: stop, start over, or run back.
enum class LoopType : int32_t
{
    none = 0,
    loop = 1,
    pingPong = 2
};

struct iTween : OrmelEngine::BrevixBehaviour
{
    static constexpr float kDefaultTime = 1.0f;
    static constexpr float kDefaultDelay = 0.0f;
    static constexpr EaseType kDefaultEaseType = EaseType::easeOutExpo;
    // The step LookUpdate smooths over when no "time" is given.
    static constexpr float kLookUpdateTime = 0.05f;
    // The camera fade's overlay stands in front of every other GUI element.
    static constexpr float kCameraFadeDepth = 999999.0f;

    // "scale", "move", "rotate", "punchscale", "punchposition", "punchrotation",
    // "shakeposition" or "color".
    brevix::String* type;
    brevix::Hashtable* tweenArguments;
    EaseType easeType;
    float time;
    float delay;
    // Game time since it first counted, delay included.
    float runningTime;
    // The frame it was added in; it counts from the next one.
    int32_t launchFrame;
    bool isRunning;
    // Finished or stopped: it does nothing more and goes at the end of the frame.
    bool isDone;
    // A scale tween.
    OrmelEngine::Vector3 vector3From;
    OrmelEngine::Vector3 vector3To;
    // A colour tween: the renderers' own materials with where each starts and ends.
    brevix::Array<OrmelEngine::Material*>* materials;
    brevix::Array<OrmelEngine::Color>* colorsFrom;
    brevix::Array<OrmelEngine::Color>* colorsTo;
    // And a GUI texture's colour (the camera fade's overlay).
    OrmelEngine::GUITexture* guiTexture;
    OrmelEngine::Color guiColorFrom;
    OrmelEngine::Color guiColorTo;
    LoopType loopType;
    // "islocal": a move of the local position.
    bool isLocal;
    // A ping-pong on its way back.
    bool reverse;
    // Made by ScaleFrom or MoveFrom: its way was fixed at the call, not read when it begins.
    bool fromCall;
    // Held by the code that launched it for its next launch (Relaunch): it stays when it ends.
    bool kept;
    // The overlay CameraFadeAdd made.
    static OrmelEngine::GameObject* cameraFade;
    // The tweens of an object as TakeOver and Stop walk them, kept from call to call.
    static brevix::List<iTween*>* found;

    // One option of a kept tween: a number, a vector, an ease or a flag.
    struct KeptOption
    {
        enum class Kind
        {
            Number,
            Vector,
            Ease,
            Flag
        };
        KeptOption(const char* k, float value) : key(k), kind(Kind::Number), number(value) {}
        KeptOption(const char* k, OrmelEngine::Vector3 value) : key(k), kind(Kind::Vector), vector(value) {}
        KeptOption(const char* k, EaseType value) : key(k), kind(Kind::Ease), ease(value) {}
        KeptOption(const char* k, bool value) : key(k), kind(Kind::Flag), flag(value) {}
        const char* key;
        Kind kind;
        float number = 0.0f;
        OrmelEngine::Vector3 vector{};
        EaseType ease = EaseType::linear;
        bool flag = false;
    };
    // A tween of the type ("move", "punchscale", ...) on the target with the options, as the
    // launch of that type with a table of them would start it. When `kept` is a kept tween of
    // the target that has ended, it is started again, its table taking the options; a kept one
    // still running or waiting is let go (it goes when it ends, as any tween does) and a new one
    // is launched beside it. The tween to keep for the next launch. Without start the tween is
    // only made ready, ended and switched off, with its table: a game's first launch then adds
    // no component.
    static iTween* Relaunch(iTween* kept, OrmelEngine::GameObject* target, const char16_t* type,
                            std::initializer_list<KeptOption> options, bool start = true);

    // Key, value, key, value...; an odd count logs an error and answers null.
    static brevix::Hashtable* Hash(brevix::Array<brevix::Object*>* args);
    // The local scale to "scale" (a Vector3, or a Transform's local scale), or to the current
    // one with "x", "y", "z" replaced.
    static void ScaleTo(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    // The main colour of the renderers' own materials to "color", or to each one's current
    // colour with "r", "g", "b", "a" replaced; the children's too unless "includechildren" is
    // false.
    static void ColorTo(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    static void ColorTo(OrmelEngine::GameObject* target, OrmelEngine::Color color, float time);
    // The position to "position" (3 floats or a transform's), or to the current one with "x",
    // "y", "z" replaced; the local position with "islocal".
    static void MoveTo(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    static void MoveTo(OrmelEngine::GameObject* target, OrmelEngine::Vector3 position, float time);
    // The reverse ways: the object is put at once where the options say (read as ScaleTo and
    // MoveTo read them) and tweens back to where it stood at the call, after the delay.
    static void ScaleFrom(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    static void MoveFrom(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    // A swing of the local scale by "amount" (or "x", "y", "z") and back to where it stood.
    static void PunchScale(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    // The Euler angles (local ones with "islocal") to "rotation" (a Vector3 or a transform's),
    // or to the current ones with "x", "y", "z" replaced, each axis the short way round.
    static void RotateTo(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    // Swings of the position and of the Euler angles (local ones with "islocal") by "amount"
    // (or "x", "y", "z") and back to where they stood.
    static void PunchPosition(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    static void PunchRotation(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    // The position jitters anywhere within "amount" (or "x", "y", "z") on each axis, the reach
    // shrinking over the time, and ends where it stood.
    static void ShakePosition(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    // One smoothing step of the rotation toward "looktarget", over "time" (kLookUpdateTime
    // without it): a share of the frame's time over it. Meant to be called every frame.
    static void LookUpdate(OrmelEngine::GameObject* target, brevix::Hashtable* args);
    // The same step toward a point, for callers that look every frame without an options table.
    static void LookUpdateToward(OrmelEngine::GameObject* target, OrmelEngine::Vector3 look, float time = kLookUpdateTime);
    // The full-screen black overlay above every camera, transparent at first; made once.
    static OrmelEngine::GameObject* CameraFadeAdd();
    // Fades the overlay's alpha to `amount`; logs an error before CameraFadeAdd.
    static void CameraFadeTo(float amount, float time);
    // Removes every tween of the game object without completion (kept ones stay switched
    // off); null does nothing.
    static void Stop(OrmelEngine::GameObject* target);

    void Update();
    BREVIX_CLASS(iTween)
};

} // namespace Tween

BREVIX_ENUM_DECL(Tween::EaseType)
BREVIX_ENUM_DECL(Tween::LoopType)
