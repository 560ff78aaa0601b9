/*
 * Declares the tween components on top of UITweener, each with its ends, its cached target and the
 * hook for its registration. OnUpdate carries a blended state to the target during play, while the
 * SetStart and SetEnd methods copy the target's present value into an end without playing
 * anything. Targets such as mCam and mWidget are looked up on first use, so code should reach them
 * through the getters and not through the fields.
 */
#pragma once
// The kit's tweens: each adds a pair of end values, a way to find its target, a `value` that reads
// and writes the target, what a shaped factor means for it, and a Begin that plays once from the
// target's present value to a given one. The timing, easing and end report are the base's.
#include <cstdint>

#include "game/uikit/UITable.h"
#include "game/uikit/UITweener.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Light.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Math/Quaternion.h"

namespace Game
{
// Fades a widget or a panel, which may also sit on a child of the tween's object.
struct TweenAlpha : UITweener
{
    float from;
    float to;
    UIRect* mRect;

    void ctor();
    UIRect* get_cachedRect();
    float get_value();
    void set_value(float value);
    float get_alpha() { return get_value(); }
    void set_alpha(float value) { set_value(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenAlpha* Begin(OrmelEngine::GameObject* go, float duration, float alpha);
    // Without a widget or panel to read, this stores 0 in `from`.
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    BREVIX_CLASS(TweenAlpha)
};

// Colours a widget, a material and a light, whichever exist. Targets are settled on the first read
// or write, so one added later is not picked up unless Cache is called again.
struct TweenColor : UITweener
{
    OrmelEngine::Color from;
    OrmelEngine::Color to;
    // True once Cache has run, even if it found nothing.
    bool mCached;
    UIWidget* mWidget;
    OrmelEngine::Material* mMat;
    OrmelEngine::Light* mLight;

    void ctor();
    void Cache();
    OrmelEngine::Color get_value();
    void set_value(OrmelEngine::Color value);
    OrmelEngine::Color get_color() { return get_value(); }
    void set_color(OrmelEngine::Color value) { set_value(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenColor* Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Color color);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }
    BREVIX_CLASS(TweenColor)
};

struct TweenFOV : UITweener
{
    float from;
    float to;
    OrmelEngine::Camera* mCam;

    void ctor();
    OrmelEngine::Camera* get_cachedCamera();
    // The camera is used without a test, so the object must carry one before the value is read or
    // written.
    float get_value() { return get_cachedCamera()->get_fieldOfView(); }
    void set_value(float value) { get_cachedCamera()->set_fieldOfView(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenFOV* Begin(OrmelEngine::GameObject* go, float duration, float to);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }
    BREVIX_CLASS(TweenFOV)
};

// The counterpart of TweenFOV for the orthographic size, without the methods that push an end onto
// the camera.
struct TweenOrthoSize : UITweener
{
    float from;
    float to;
    OrmelEngine::Camera* mCam;

    void ctor();
    OrmelEngine::Camera* get_cachedCamera();
    float get_value() { return get_cachedCamera()->get_orthographicSize(); }
    void set_value(float value) { get_cachedCamera()->set_orthographicSize(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenOrthoSize* Begin(OrmelEngine::GameObject* go, float duration, float to);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    BREVIX_CLASS(TweenOrthoSize)
};

// Heights are whole numbers, so a short tween moves in visible steps: from 100 to 102 it passes
// through just 100, 101 and 102, unless the curve overshoots.
struct TweenHeight : UITweener
{
    int32_t from;
    int32_t to;
    // Read on each step, so it can be switched on during play; the tween may also clear it by
    // itself.
    bool updateTable;
    UIWidget* mWidget;
    UITable* mTable;

    void ctor();
    UIWidget* get_cachedWidget();
    int32_t get_value() { return get_cachedWidget()->get_height(); }
    void set_value(int32_t value) { get_cachedWidget()->set_height(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenHeight* Begin(UIWidget* widget, float duration, int32_t height);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    // Writes the height directly and asks no table to lay out again; OnUpdate is what does that.
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }
    BREVIX_CLASS(TweenHeight)
};

// Has the same shape as TweenHeight. The shared templates use from, to, updateTable, mWidget and
// mTable by name, so these have to keep matching in both.
struct TweenWidth : UITweener
{
    int32_t from;
    int32_t to;
    bool updateTable;
    UIWidget* mWidget;
    UITable* mTable;

    void ctor();
    UIWidget* get_cachedWidget();
    int32_t get_value() { return get_cachedWidget()->get_width(); }
    void set_value(int32_t value) { get_cachedWidget()->set_width(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenWidth* Begin(UIWidget* widget, float duration, int32_t width);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }
    BREVIX_CLASS(TweenWidth)
};

struct TweenPosition : UITweener
{
    OrmelEngine::Vector3 from;
    OrmelEngine::Vector3 to;
    // Selects the space for reading and writing alike, so changing it after the ends are set
    // changes what those ends mean.
    bool worldSpace;
    OrmelEngine::Transform* mTrans;
    // Filled in by Awake and not by a getter; while it is null, set_value moves the transform.
    UIRect* mRect;

    void ctor();
    OrmelEngine::Transform* get_cachedTransform();
    void Awake();
    OrmelEngine::Vector3 get_value();
    // An anchored rectangle is moved with its anchors instead of its transform (z stays).
    void set_value(OrmelEngine::Vector3 value);
    OrmelEngine::Vector3 get_position() { return get_value(); }
    void set_position(OrmelEngine::Vector3 value) { set_value(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenPosition* Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Vector3 pos);
    // The flag is stored on the component and stays in force for later plays that do not pass it.
    static TweenPosition* Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Vector3 pos, bool worldSpace);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }
    BREVIX_CLASS(TweenPosition)
};

struct TweenRotation : UITweener
{
    // Angles can hold more than one turn: ends set by hand to 0 and 720 spin the object twice.
    // Begin cannot ask for that, since it takes a quaternion.
    OrmelEngine::Vector3 from;
    OrmelEngine::Vector3 to;
    OrmelEngine::Transform* mTrans;

    void ctor() { UITweener::ctor(); }
    OrmelEngine::Transform* get_cachedTransform();
    OrmelEngine::Quaternion get_value() { return get_cachedTransform()->get_localRotation(); }
    void set_value(OrmelEngine::Quaternion value) { get_cachedTransform()->set_localRotation(value); }
    OrmelEngine::Quaternion get_rotation() { return get_value(); }
    void set_rotation(OrmelEngine::Quaternion value) { set_value(value); }
    // Each Euler angle is interpolated on its own, so 350 to 10 turns the long way round.
    void OnUpdate(float factor, bool isFinished);
    static TweenRotation* Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Quaternion rot);
    // Whole turns are lost here, because the angles are worked back from a quaternion.
    void SetStartToCurrentValue() { from = get_value().get_eulerAngles(); }
    void SetEndToCurrentValue() { to = get_value().get_eulerAngles(); }
    void SetCurrentValueToStart() { set_value(OrmelEngine::Quaternion::Euler(from)); }
    void SetCurrentValueToEnd() { set_value(OrmelEngine::Quaternion::Euler(to)); }
    BREVIX_CLASS(TweenRotation)
};

struct TweenScale : UITweener
{
    OrmelEngine::Vector3 from;
    OrmelEngine::Vector3 to;
    // Lets a table above follow the scaling, as the two size tweens do for their sizes.
    bool updateTable;
    OrmelEngine::Transform* mTrans;
    UITable* mTable;

    void ctor();
    OrmelEngine::Transform* get_cachedTransform();
    OrmelEngine::Vector3 get_value() { return get_cachedTransform()->get_localScale(); }
    void set_value(OrmelEngine::Vector3 value) { get_cachedTransform()->set_localScale(value); }
    OrmelEngine::Vector3 get_scale() { return get_value(); }
    void set_scale(OrmelEngine::Vector3 value) { set_value(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenScale* Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Vector3 scale);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }
    BREVIX_CLASS(TweenScale)
};

// Moves position, rotation and scale together towards another transform. It has no single `value`,
// and so no methods that copy one to or from the ends.
struct TweenTransform : UITweener
{
    // May be null.
    OrmelEngine::Transform* from;
    // Required for any movement: OnUpdate does nothing while it is absent.
    OrmelEngine::Transform* to;
    // Makes the object a child of `to` on the finishing step. None of the methods here puts the
    // old parent back.
    bool parentWhenFinished;
    // Also marks that the pose below has been taken. Filling it in from elsewhere would make
    // OnUpdate skip taking the pose.
    OrmelEngine::Transform* mTrans;
    // The pose taken on the first step, the start when there is no `from`.
    OrmelEngine::Vector3 mPos;
    OrmelEngine::Quaternion mRot;
    // A local scale, whereas mPos and mRot are world values.
    OrmelEngine::Vector3 mScale;

    void ctor() { UITweener::ctor(); }
    void OnUpdate(float factor, bool isFinished);
    static TweenTransform* Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Transform* to);
    static TweenTransform* Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Transform* from,
                                 OrmelEngine::Transform* to);
    BREVIX_CLASS(TweenTransform)
};

// Fades an audio source. OnUpdate also switches the source on or off by its volume; set_value
// alone leaves that state as it is.
struct TweenVolume : UITweener
{
    float from;
    float to;
    // Can still be absent after get_audioSource has run, so it is tested before use.
    OrmelEngine::AudioSource* mSource;

    void ctor();
    // Logs and disables the tween when the object has no audio source.
    OrmelEngine::AudioSource* get_audioSource();
    float get_value();
    void set_value(float value);
    float get_volume() { return get_value(); }
    void set_volume(float value) { set_value(value); }
    void OnUpdate(float factor, bool isFinished);
    static TweenVolume* Begin(OrmelEngine::GameObject* go, float duration, float targetVolume);
    void SetStartToCurrentValue() { from = get_value(); }
    void SetEndToCurrentValue() { to = get_value(); }
    BREVIX_CLASS(TweenVolume)
};
} // namespace Game
