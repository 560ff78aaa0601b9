/*
 * Implements small behaviours for interface and scene objects, which share only the helpers at the
 * top and, for pointer and pop-up input, static state of the kit. The ones that move or turn an
 * object take its transform on start or enable and use it in later updates, drags or disables, so
 * that setup must run first. Click and selection handlers act once per event, and the link opener
 * works in two stages with a field carrying the link between them. The blocks at the end register
 * fields and methods by name, so a renamed member must be changed there as well.
 */
#include "game/uikit/UIInteractionExtras.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/QualitySettings.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace uiinteractionextras_detail
{
using OrmelEngine::Quaternion;
using OrmelEngine::Vector3;

// The engine's own conversion to bool decides whether an object is there, not a plain pointer
// test. Callers ask this before they use a parent, target, camera, widget or body that may be
// absent.
bool Exists(OrmelEngine::Object* o)
{
    return OrmelEngine::Object::op_Implicit(o);
}

// Null and zero length count as the same thing. The null test must come first, since the length is
// read through the pointer.
bool Empty(brevix::String* s)
{
    return s == nullptr || s->length == 0;
}

// Picks the clock for behaviours with an ignoreTimeScale setting: the kit's real-time step when it
// is on, the engine's frame step otherwise.
float Delta(bool ignoreTimeScale)
{
    return ignoreTimeScale ? RealTime::get_deltaTime() : OrmelEngine::Time::get_deltaTime();
}

// The length of the clip as the animation plays it: its state's.
float ClipLength(OrmelEngine::Animation* anim, OrmelEngine::AnimationClip* clip)
{
    const int32_t count = anim->GetStateCount();
    for (int32_t i = 0; i < count; ++i)
    {
        OrmelEngine::AnimationState* state = anim->GetStateAtIndex(i);
        // Clips are matched by identity, not by name, and the first state that plays the clip
        // wins.
        if (state != nullptr && state->get_clip() == clip)
            return state->get_length();
    }
    // With no matching state the length counts as zero, so a caller that adds it to a delay waits
    // for the random part alone.
    return 0.0f;
}

// A template because each class below has its own builder type. The path becomes the single
// constructor argument of the menu attribute.
template <class T>
void Menu(brevix::ClassBuilder<T>& d, const char* path)
{
    d.AddAttribute(brevix::CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {path}, {}, {}, {}});
}
} // namespace uiinteractionextras_detail

// ---- Followers --------------------------------------------------------------------------------

void LagPosition::ctor()
{
    // The ctor methods are ordinary methods that the descriptions below register through AddCtor,
    // not C++ constructors. They set the defaults of the public settings.
    speed = OrmelEngine::Vector3{10, 10, 10};
}

// Records two poses: the local offset, which stays fixed as the place to return to, and the world
// position, which Update then carries from frame to frame. Enabling again takes both anew from
// wherever the object stands.
void LagPosition::OnEnable()
{
    mTrans = get_transform();
    mAbsolute = mTrans->get_position();
    mRelative = mTrans->get_localPosition();
}

void LagPosition::Update()
{
    using OrmelEngine::Mathf;
    // The parent is asked for every frame, so a change of parent is followed at once. Without one
    // there is nothing to lag behind and the object stays put.
    OrmelEngine::Transform* parent = mTrans->get_parent();
    if (!uiinteractionextras_detail::Exists(parent))
        return;
    const float delta = uiinteractionextras_detail::Delta(ignoreTimeScale);
    // The resting place is the parent's position plus the recorded offset turned by the parent's
    // rotation; the parent's scale does not enter.
    const OrmelEngine::Vector3 target = parent->get_position() + parent->get_rotation() * mRelative;
    // Each axis closes its own share of the gap. With speed 10 and a step of 0.02 s the share is
    // 0.2, so a gap of 5 shrinks to 4. A step of 0.2 s would give 2, which the clamp cuts to 1,
    // landing on the target instead of passing it.
    mAbsolute.x = Mathf::Lerp(mAbsolute.x, target.x, Mathf::Clamp01(delta * speed.x));
    mAbsolute.y = Mathf::Lerp(mAbsolute.y, target.y, Mathf::Clamp01(delta * speed.y));
    mAbsolute.z = Mathf::Lerp(mAbsolute.z, target.z, Mathf::Clamp01(delta * speed.z));
    // Writing the world position each frame cancels the movement the object would otherwise
    // inherit rigidly from its parent. It also overwrites any position set from elsewhere since
    // the last frame.
    mTrans->set_position(mAbsolute);
}

void LagRotation::ctor()
{
    speed = 10.0f;
}

// Same scheme as LagPosition: the local rotation is the fixed offset from the parent, the world
// rotation is the lagging value that Update advances.
void LagRotation::OnEnable()
{
    mTrans = get_transform();
    mRelative = mTrans->get_localRotation();
    mAbsolute = mTrans->get_rotation();
}

void LagRotation::Update()
{
    OrmelEngine::Transform* parent = mTrans->get_parent();
    if (!uiinteractionextras_detail::Exists(parent))
        return;
    const float delta = uiinteractionextras_detail::Delta(ignoreTimeScale);
    // The goal is the parent's rotation with the recorded local one applied inside it. The blend
    // starts from the stored mAbsolute, not from the transform, because the transform has already
    // turned along with its parent.
    mAbsolute = OrmelEngine::Quaternion::Slerp(mAbsolute, parent->get_rotation() * mRelative, delta * speed);
    mTrans->set_rotation(mAbsolute);
}

void LookAtTarget::ctor()
{
    speed = 8.0f;
}

void LookAtTarget::Start()
{
    mTrans = get_transform();
}

// Turns a share of the remaining angle each frame, so the turn is quick at first and slows near
// the goal. It runs on scaled time only, since this class has no ignoreTimeScale setting.
void LookAtTarget::LateUpdate()
{
    if (!uiinteractionextras_detail::Exists(target))
        return;
    const OrmelEngine::Vector3 dir = target->get_position() - mTrans->get_position();
    // A target at practically the same point gives no usable direction, so the last rotation is
    // kept rather than building one from a near-zero vector.
    if (dir.get_magnitude() > 0.001f)
    {
        const OrmelEngine::Quaternion look = OrmelEngine::Quaternion::LookRotation(dir);
        // At the default speed of 8 and a step of 0.025 s the share is 0.2. The clamp keeps a long
        // frame from turning past the target.
        mTrans->set_rotation(OrmelEngine::Quaternion::Slerp(
            mTrans->get_rotation(), look, OrmelEngine::Mathf::Clamp01(speed * OrmelEngine::Time::get_deltaTime())));
    }
}

// ---- Pointer-driven motion --------------------------------------------------------------------

void PanWithMouse::ctor()
{
    degrees = OrmelEngine::Vector2{5, 3};
    range = 1.0f;
}

void PanWithMouse::Start()
{
    mTrans = get_transform();
    // The starting rotation is the centre of the pan. Update applies its angles to this value, not
    // to the current rotation, so they do not add up over frames.
    mStart = mTrans->get_localRotation();
}

// Turns the pointer's place on the screen into two values from -1 to 1, smooths them in mRot and
// tilts the object by them. It uses real time, so the pan goes on while game time is slowed or
// stopped.
void PanWithMouse::Update()
{
    using OrmelEngine::Mathf;
    const float delta = RealTime::get_deltaTime();
    const OrmelEngine::Vector3 pos = OrmelEngine::Input::get_mousePosition();
    const float halfWidth = (float)OrmelEngine::Screen::get_width() * 0.5f;
    const float halfHeight = (float)OrmelEngine::Screen::get_height() * 0.5f;
    // The range is a divisor below, so zero or a negative value is raised to 0.1. The field itself
    // is changed, not a copy.
    if (range < 0.1f)
        range = 0.1f;
    // Zero is the screen centre. On a screen 1920 wide a pointer at 1440 gives (1440 - 960) / 960
    // = 0.5; a range of 0.5 doubles that to 1, so a smaller range reaches the full angle nearer
    // the centre.
    const float x = Mathf::Clamp((pos.x - halfWidth) / halfWidth / range, -1.0f, 1.0f);
    const float y = Mathf::Clamp((pos.y - halfHeight) / halfHeight / range, -1.0f, 1.0f);
    mRot = OrmelEngine::Vector2::Lerp(mRot, OrmelEngine::Vector2{x, y}, delta * 5.0f);
    // Vertical pointer movement turns about x with its sign reversed, horizontal movement about y.
    // With the default degrees, a settled x of 0.5 gives a yaw of 2.5 degrees.
    mTrans->set_localRotation(mStart * OrmelEngine::Quaternion::Euler(-mRot.y * degrees.y, mRot.x * degrees.x, 0.0f));
}

void SpinWithMouse::ctor()
{
    speed = 1.0f;
}

void SpinWithMouse::Start()
{
    mTrans = get_transform();
}

void SpinWithMouse::OnDrag(OrmelEngine::Vector2 delta)
{
    // Done before the target check, so a drag withdraws the touch's click notification even when
    // there is nothing to turn. The touch may be null and is then skipped.
    if (UICamera::currentTouch != nullptr)
        UICamera::currentTouch->clickNotification = UICameraClickNotification::None;
    // An assigned target is turned in place of this object; with none, the object turns itself.
    OrmelEngine::Transform* turned = uiinteractionextras_detail::Exists(target) ? target : mTrans;
    if (!uiinteractionextras_detail::Exists(turned))
        return;
    // Only the horizontal part of the drag counts: 10 units at speed 1 give a yaw of -5 degrees.
    // The new turn stands on the left of the product, so it goes about the parent's vertical axis
    // and not the object's own, which may be tilted.
    turned->set_localRotation(OrmelEngine::Quaternion::Euler(0.0f, -0.5f * delta.x * speed, 0.0f) *
                              turned->get_localRotation());
}

void WindowAutoYaw::ctor()
{
    yawAmount = 20.0f;
}

void WindowAutoYaw::OnEnable()
{
    // A camera assigned in the field takes precedence. One found by layer is kept in the same
    // field, so later enables do not search again while it exists.
    if (!uiinteractionextras_detail::Exists(uiCamera))
        uiCamera = VEXATools::FindCameraForLayer(get_gameObject()->get_layer());
    mTrans = get_transform();
}

void WindowAutoYaw::OnDisable()
{
    // Resets to no local rotation at all, not to the rotation the object had before it was
    // enabled.
    mTrans->set_localRotation(OrmelEngine::Quaternion::get_identity());
}

void WindowAutoYaw::Update()
{
    if (!uiinteractionextras_detail::Exists(uiCamera))
        return;
    const OrmelEngine::Vector3 v = uiCamera->WorldToViewportPoint(mTrans->get_position());
    // Viewport x runs from 0 at the left edge to 1 at the right, so x * 2 - 1 is 0 at the centre.
    // With the default of 20 an object at x = 0.75 turns by 10 degrees. Nothing is clamped: at x =
    // 1.5, off the screen, it turns by 40.
    mTrans->set_localRotation(OrmelEngine::Quaternion::Euler(0.0f, (v.x * 2.0f - 1.0f) * yawAmount, 0.0f));
}

void WindowDragTilt::ctor()
{
    degrees = 30.0f;
}

void WindowDragTilt::OnEnable()
{
    mTrans = get_transform();
    // Taken again on each enable, so a move made while the behaviour was disabled is not read as
    // one large drag in the next Update.
    mLastPos = mTrans->get_position();
}

// Sideways movement since the last frame pushes the angle, and the spring pulls it back towards
// zero, so the window leans while it is dragged and straightens when it rests.
void WindowDragTilt::Update()
{
    const OrmelEngine::Vector3 pos = mTrans->get_position();
    const float dx = (pos - mLastPos).x;
    mLastPos = pos;
    // The push depends on distance, not on time: 0.1 world units at the default of 30 add 3
    // degrees before the spring acts.
    mAngle += dx * degrees;
    mAngle = VEXAMath::SpringLerp(mAngle, 0.0f, 20.0f, OrmelEngine::Time::get_deltaTime());
    // The sign is reversed, so a move to the right gives a negative angle about z. The whole local
    // rotation is replaced, which drops any other tilt of the object.
    mTrans->set_localRotation(OrmelEngine::Quaternion::Euler(0.0f, 0.0f, -mAngle));
}

// ---- Spinning and idle animations -------------------------------------------------------------

void Spin::ctor()
{
    rotationsPerSecond = OrmelEngine::Vector3{0.0f, 0.1f, 0.0f};
}

void Spin::Start()
{
    mTrans = get_transform();
    // Looked up once; whether a body is found decides if Update or FixedUpdate does the spinning.
    mRb = GetComponent<OrmelEngine::Rigidbody>();
}

// Update and FixedUpdate test the body in opposite ways, so only one of them applies a turn and
// the speed is not doubled. The ignoreTimeScale setting counts only here, for objects without a
// body.
void Spin::Update()
{
    if (!uiinteractionextras_detail::Exists(mRb))
        ApplyDelta(uiinteractionextras_detail::Delta(ignoreTimeScale));
}

void Spin::FixedUpdate()
{
    if (uiinteractionextras_detail::Exists(mRb))
        ApplyDelta(OrmelEngine::Time::get_deltaTime());
}

void Spin::ApplyDelta(float delta)
{
    // Whole turns per second become degrees: the default 0.1 about y over 0.5 s gives 0.1 * 0.5 *
    // 360 = 18. As the right-hand factor in the products below, the turn goes about the object's
    // own axes.
    const OrmelEngine::Quaternion r = OrmelEngine::Quaternion::Euler(rotationsPerSecond * delta * 360.0f);
    if (uiinteractionextras_detail::Exists(mRb))
        mRb->MoveRotation(mRb->get_rotation() * r);
    else
        mTrans->set_rotation(mTrans->get_rotation() * r);
}

void PlayIdleAnimations::ctor()
{
    // Created here so that Start and Update can use the list without a null test.
    mBreaks = brevix::List<OrmelEngine::AnimationClip*>::Create();
}

// Sorts the animation's clips by name into one looping base and a list of breaks. Without an
// animation component, or without any break, the behaviour removes itself, as Update would have
// nothing to do.
void PlayIdleAnimations::Start()
{
    using uiinteractionextras_detail::Exists;
    mAnim = GetComponentInChildren<OrmelEngine::Animation>();
    if (!Exists(mAnim))
    {
        const std::string path = brevix::ToUtf8(VEXATools::GetHierarchy(get_gameObject()));
        OrmelEngine::Debug::LogWarning(brevix::NewStringUtf8(path + " has no Animation component"));
        OrmelEngine::Object::Destroy(this);
        return;
    }
    const int32_t count = mAnim->GetStateCount();
    for (int32_t i = 0; i < count; ++i)
    {
        OrmelEngine::AnimationState* state = mAnim->GetStateAtIndex(i);
        OrmelEngine::AnimationClip* clip = state != nullptr ? state->get_clip() : nullptr;
        if (!Exists(clip))
            continue;
        const std::string name = brevix::ToUtf8(clip->get_name());
        // The exact name must be tested before the prefix, because "idle" passes the prefix test
        // too. Case matters: "idle2" becomes a break, while "Idle" is passed over.
        if (name == "idle")
        {
            state->set_layer(0);
            mIdle = clip;
            mAnim->Play(clip->get_name());
        }
        else if (name.rfind("idle", 0) == 0)
        {
            // Breaks get a layer of their own, apart from the base clip on layer 0.
            state->set_layer(1);
            mBreaks->Add(clip);
        }
    }
    if (mBreaks->get_Count() == 0)
        OrmelEngine::Object::Destroy(this);
}

void PlayIdleAnimations::Update()
{
    if (!(mNextBreak < OrmelEngine::Time::get_time()))
        return;
    const int32_t count = mBreaks->get_Count();
    // Also covers an update that comes after Start has asked for removal, when mAnim may be
    // missing.
    if (count == 0)
        return;
    OrmelEngine::AnimationClip* clip;
    if (count == 1)
    {
        clip = mBreaks->get_Item(0);
        // The clip's length is added so that the pause is counted from its end. A 3 s clip started
        // at time 100 is followed by the next between 108 and 118.
        mNextBreak = OrmelEngine::Time::get_time() + uiinteractionextras_detail::ClipLength(mAnim, clip) + OrmelEngine::Random::Range(5.0f, 15.0f);
    }
    else
    {
        int32_t index = OrmelEngine::Random::Range(0, count - 1);
        // Keeps the same break from playing twice in a row: drawing 1 again after 1 moves on to 2,
        // and a step past the end wraps to 0. This needs at least two breaks, hence the separate
        // branch for one.
        if (index == mLastIndex)
        {
            ++index;
            if (index >= count)
                index = 0;
        }
        mLastIndex = index;
        clip = mBreaks->get_Item(index);
        // With several breaks the pause is shorter: a 3 s clip started at time 100 is followed by
        // the next between 105 and 111.
        mNextBreak = OrmelEngine::Time::get_time() + uiinteractionextras_detail::ClipLength(mAnim, clip) + OrmelEngine::Random::Range(2.0f, 8.0f);
    }
    mAnim->CrossFade(clip->get_name());
}

// ---- One-click actions ------------------------------------------------------------------------

void LoadLevelOnClick::OnClick()
{
    // A behaviour left without a level name ignores the click.
    if (!uiinteractionextras_detail::Empty(levelName))
        OrmelEngine::Application::LoadLevel(levelName);
}

bool OpenURLOnClick::IsWebLink(brevix::String* url)
{
    if (uiinteractionextras_detail::Empty(url))
        return false;
    std::string scheme;
    for (char16_t c : url->View())
    {
        if (c == u':')
            return scheme == "http" || scheme == "https";
        // No accepted scheme has such a character, and stopping here keeps the values given to
        // tolower and to the char cast within ASCII.
        if (c >= 0x80)
            return false;
        scheme.push_back((char)std::tolower((int)c));
    }
    return false;
}

// Finds the link under the last pointer position, checks its scheme, then hands over to the gate.
// This method never opens the link itself; that happens in OpenPendingURL, when the gate runs the
// action it was given.
void OpenURLOnClick::OnClick()
{
    UILabel* label = GetComponent<UILabel>();
    if (!uiinteractionextras_detail::Exists(label))
        return;
    brevix::String* url = label->GetUrlAtPosition(UICamera::lastWorldPosition);
    if (uiinteractionextras_detail::Empty(url))
        return;
    if (!IsWebLink(url))
    {
        OrmelEngine::Debug::LogWarning(
            brevix::NewStringUtf8("OpenURLOnClick opens only http and https links, not " + brevix::ToUtf8(url)));
        return;
    }
    // The gate belongs to the front end, which stands on the kit, so it is reached by name.
    brevix::Class* gate = brevix::FindClass("", gateClassName);
    if (gate == nullptr)
    {
        // A children's game never opens a link past no gate.
        OrmelEngine::Debug::LogWarning(brevix::NewStringUtf8(
            "OpenURLOnClick does not open " + brevix::ToUtf8(url) + ": the parental gate is not loaded"));
        return;
    }
    // Stored before the gate is called, since the action may run at any time from then on. There
    // is one slot, so a later click replaces a link still waiting.
    pendingURL = url;
    // Both methods are given by name and argument count, so the compiler does not notice a rename.
    // OpenPendingURL must keep the name under which the description below registers it.
    Handler<brevix::ActionOf2<brevix::String*, brevix::Action*>>(gate, nullptr, "Show", 2)
        ->Invoke(brevix::Intern(u""), Handler<brevix::Action>(StaticClass(), this, "OpenPendingURL", 0));
}

void OpenURLOnClick::OpenPendingURL()
{
    // Taken and cleared first, so running the action twice opens the link once: the second run
    // finds null, which IsWebLink refuses.
    brevix::String* url = pendingURL;
    pendingURL = nullptr;
    // The scheme is tested again because the link has been waiting in a field since the click.
    if (IsWebLink(url))
        OrmelEngine::Application::OpenURL(url);
}

void SetColorOnSelection::SetSpriteBySelection()
{
    using OrmelEngine::Color;
    // The choice is read from the list currently reporting, not from a parameter, so a call made
    // while none is set does nothing.
    UIPopupList* list = UIPopupList::current;
    if (list == nullptr)
        return;
    // Found on first use and kept, so later selections skip the lookup.
    if (!uiinteractionextras_detail::Exists(mWidget))
        mWidget = GetComponent<UIWidget>();
    brevix::String* value = list->get_value();
    if (value == nullptr || !uiinteractionextras_detail::Exists(mWidget))
        return;
    const std::string item = brevix::ToUtf8(value);
    struct Named
    {
        const char* name;
        Color color;
    };
    static const Named kColors[] = {
        {"White", Color{1, 1, 1, 1}},       {"Red", Color{1, 0, 0, 1}},
        {"Green", Color{0, 1, 0, 1}},       {"Blue", Color{0, 0, 1, 1}},
        {"Yellow", Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {"Cyan", Color{0, 1, 1, 1}},        {"Magenta", Color{1, 0, 1, 1}},
    };
    // Names must match exactly, case included. An item that is not in the table, such as "red",
    // leaves the widget's colour as it was.
    for (const Named& named : kColors)
        if (item == named.name)
        {
            mWidget->set_color(named.color);
            return;
        }
}

void ShaderQuality::Update()
{
    // Level 0 gives 100 and level 5 gives 600. Since mCurrent starts at 600, level 5 triggers no
    // call until the level has changed.
    const int32_t lod = (OrmelEngine::QualitySettings::GetQualityLevel() + 1) * 100;
    if (mCurrent != lod)
    {
        mCurrent = lod;
        OrmelEngine::Shader::set_globalMaximumLOD(lod);
    }
}

// ---- Descriptions -----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(LagPosition, OrmelEngine::BrevixBehaviour, kGameImage, "", "LagPosition", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LagPosition;
    d.AddField("speed", &Self::speed, kFieldPublic);
    d.AddField("ignoreTimeScale", &Self::ignoreTimeScale, kFieldPublic);
    // Working state is left out of the stored data because OnEnable fills it again; only the two
    // settings above are kept with the object.
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRelative", &Self::mRelative, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAbsolute", &Self::mAbsolute, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Lag Position");
}

BREVIX_DEFINE_CLASS(LagRotation, OrmelEngine::BrevixBehaviour, kGameImage, "", "LagRotation", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LagRotation;
    d.AddField("speed", &Self::speed, kFieldPublic);
    d.AddField("ignoreTimeScale", &Self::ignoreTimeScale, kFieldPublic);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRelative", &Self::mRelative, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAbsolute", &Self::mAbsolute, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Lag Rotation");
}

BREVIX_DEFINE_CLASS(LookAtTarget, OrmelEngine::BrevixBehaviour, kGameImage, "", "LookAtTarget", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LookAtTarget;
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("speed", &Self::speed, kFieldPublic);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Look At Target");
}

BREVIX_DEFINE_CLASS(PanWithMouse, OrmelEngine::BrevixBehaviour, kGameImage, "", "PanWithMouse", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PanWithMouse;
    d.AddField("degrees", &Self::degrees, kFieldPublic);
    d.AddField("range", &Self::range, kFieldPublic);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStart", &Self::mStart, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRot", &Self::mRot, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Pan With Mouse");
}

BREVIX_DEFINE_CLASS(SpinWithMouse, OrmelEngine::BrevixBehaviour, kGameImage, "", "SpinWithMouse", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SpinWithMouse;
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("speed", &Self::speed, kFieldPublic);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    // The drag handler takes one argument, so its name is registered along with the method.
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Spin With Mouse");
}

BREVIX_DEFINE_CLASS(WindowAutoYaw, OrmelEngine::BrevixBehaviour, kGameImage, "", "WindowAutoYaw", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = WindowAutoYaw;
    // Public, so a camera can be assigned by hand; OnEnable searches only when it is empty.
    d.AddField("uiCamera", &Self::uiCamera, kFieldPublic);
    d.AddField("yawAmount", &Self::yawAmount, kFieldPublic);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Window Auto-Yaw");
}

BREVIX_DEFINE_CLASS(WindowDragTilt, OrmelEngine::BrevixBehaviour, kGameImage, "", "WindowDragTilt", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = WindowDragTilt;
    d.AddField("degrees", &Self::degrees, kFieldPublic);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLastPos", &Self::mLastPos, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAngle", &Self::mAngle, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Window Drag Tilt");
}

BREVIX_DEFINE_CLASS(Spin, OrmelEngine::BrevixBehaviour, kGameImage, "", "Spin", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Spin;
    d.AddField("rotationsPerSecond", &Self::rotationsPerSecond, kFieldPublic);
    d.AddField("ignoreTimeScale", &Self::ignoreTimeScale, kFieldPublic);
    d.AddField("mRb", &Self::mRb, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::FixedUpdate>("FixedUpdate", kMethodPrivate);
    // Public, unlike the message handlers, so other code can advance the spin by a step of its
    // own.
    d.AddMethod<&Self::ApplyDelta>("ApplyDelta", kMethodPublic, {"delta"});
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Spin");
}

BREVIX_DEFINE_CLASS(PlayIdleAnimations, OrmelEngine::BrevixBehaviour, kGameImage, "", "PlayIdleAnimations",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PlayIdleAnimations;
    d.AddField("mAnim", &Self::mAnim, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mIdle", &Self::mIdle, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mBreaks", &Self::mBreaks, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mNextBreak", &Self::mNextBreak, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLastIndex", &Self::mLastIndex, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Play Idle Animations");
}

BREVIX_DEFINE_CLASS(LoadLevelOnClick, OrmelEngine::BrevixBehaviour, kGameImage, "", "LoadLevelOnClick",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LoadLevelOnClick;
    d.AddField("levelName", &Self::levelName, kFieldPublic);
    // No constructor is registered, as this class defines no ctor method and has no default to
    // set.
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Load Level On Click");
}

BREVIX_DEFINE_CLASS(OpenURLOnClick, OrmelEngine::BrevixBehaviour, kGameImage, "", "OpenURLOnClick",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = OpenURLOnClick;
    d.AddField("pendingURL", &Self::pendingURL, kFieldPrivate);
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OpenPendingURL>("OpenPendingURL", kMethodPrivate);
    d.AddMethod<&Self::IsWebLink>("IsWebLink", kMethodPublic, {"url"});
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Open URL On Click");
}

BREVIX_DEFINE_CLASS(SetColorOnSelection, OrmelEngine::BrevixBehaviour, kGameImage, "", "SetColorOnSelection",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SetColorOnSelection;
    d.AddField("mWidget", &Self::mWidget, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::SetSpriteBySelection>("SetSpriteBySelection", kMethodPublic);
    // Declares that a widget belongs on the same object, which is where SetSpriteBySelection looks
    // for it.
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIWidget::StaticClass()}});
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Set Color on Selection");
}

BREVIX_DEFINE_CLASS(ShaderQuality, OrmelEngine::BrevixBehaviour, kGameImage, "", "ShaderQuality", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ShaderQuality;
    d.AddField("mCurrent", &Self::mCurrent, kFieldPrivate | kFieldNotSerialized);
    // Needed although the body stands in the header: it gives mCurrent its starting 600, against
    // which the first Update compares.
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    uiinteractionextras_detail::Menu(d, "VEXA/Examples/Shader Quality");
}
} // namespace Game
