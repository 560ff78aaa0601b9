/*
 * Runs the on-screen steering wheel: it turns a finger, the mouse or the input axes into a
 * direction and raises it through GM::SetWheelRotation, an event it also listens to in order to
 * turn its own picture. Update drives this each frame, first placing the disc again after a screen
 * change, then looking for a press or release, then reading the axes, and last easing the
 * highlight and the picture. The pointer and the axes share one press, described by pressing,
 * keySteering and fingerId, and EndPress clears all three. Awake has to come first, as it
 * subscribes the handlers and measures the disc.
 */
#include "game/race/WheelRound.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace wheelround_detail
{
using OrmelEngine::Vector3;

// The handler is looked up by method name and parameter count, so both must agree with the
// registration at the end of the file.
template <class D>
D* WheelHandler(WheelRound* wheel, const char* method, int32_t parameters)
{
    return Handler<D>(WheelRound::StaticClass(), wheel, method, parameters);
}

// The race state's events the wheel listens to, each with its handler; subscribed in this order.
template <class Each>
void ForEachWheelEvent(WheelRound* wheel, Each each)
{
    // The callback takes each event by reference so that it can change the event itself. Awake and
    // OnDestroy both walk this one list, so an event added here is subscribed and unsubscribed
    // together.
    each(GM::SetWheelRotation, WheelHandler<brevix::ActionOf<Vector3>>(wheel, "SetWheelRotation", 1));
    each(GM::EndRace, WheelHandler<brevix::Action>(wheel, "EndRace", 0));
    each(GM::Pause, WheelHandler<brevix::Action>(wheel, "OnPause", 0));
    each(GM::Continue, WheelHandler<brevix::Action>(wheel, "OnContinue", 0));
    each(GM::EnableControl, WheelHandler<brevix::ActionOf<bool>>(wheel, "OnEnableControl", 1));
    each(GM::invertControls, WheelHandler<InvertControls>(wheel, "OnInvertControls", 1));
    each(GM::Start, WheelHandler<brevix::Action>(wheel, "OnStartRace", 0));
}

// The scale is read, changed and written back whole, which keeps y and z as they were.
void SetLocalScaleX(OrmelEngine::Transform* transform, float x)
{
    Vector3 scale = transform->get_localScale();
    scale.x = x;
    transform->set_localScale(scale);
}
} // namespace wheelround_detail

void WheelRound::ctor()
{
    BrevixBehaviour::ctor();
    // Means that no finger is followed. Zero would not do, since it is a valid finger id.
    fingerId = -1;
}

void WheelRound::Awake()
{
    wheelround_detail::ForEachWheelEvent(this, [](auto*& event, auto* handler) { Subscribe(event, handler); });
    gameStarted = false;
    // The highlight starts fully transparent; Update then eases its alpha toward target.
    OrmelEngine::Color faded = brevix::NotNull(shadow)->get_color();
    faded.a = 0.0f;
    shadow->set_color(faded);
    oPos = get_transform()->get_position();
    // The mirrored place is the same point reflected across world x = 0.
    oPosI = OrmelEngine::Vector3{-oPos.x, oPos.y, oPos.z};
    // Must follow the two positions above, because it projects one of them to the screen.
    Config();
    maxDist = kDiscShare * static_cast<float>(OrmelEngine::Screen::get_width());
    placedWidth = OrmelEngine::Screen::get_width();
    placedHeight = OrmelEngine::Screen::get_height();
}

void WheelRound::PlaceDisc()
{
    // The HUD laid itself out again for the new screen: the wheel's unmirrored place is taken
    // from where it is drawn now.
    const OrmelEngine::Vector3 at = get_transform()->get_position();
    // Undoes the mirroring before storing. A wheel drawn at x = -3 with inverted controls gives
    // oPos.x = 3 and oPosI.x = -3, and Config then picks oPosI, the place where it is drawn.
    oPos = GM::get_invertedControls() ? OrmelEngine::Vector3{-at.x, at.y, at.z} : at;
    oPosI = OrmelEngine::Vector3{-oPos.x, oPos.y, oPos.z};
    Config();
    maxDist = kDiscShare * static_cast<float>(OrmelEngine::Screen::get_width());
    placedWidth = OrmelEngine::Screen::get_width();
    placedHeight = OrmelEngine::Screen::get_height();
}

// Returns true while the axes hold the wheel. Update calls it only when nothing is pressed or the
// press is already the axes' own, so it cannot take the wheel from a finger.
bool WheelRound::SteerByAxes()
{
    const float steer = OrmelEngine::Input::GetAxis(brevix::Intern(u"Horizontal"));
    const float ahead = OrmelEngine::Input::GetAxis(brevix::Intern(u"Vertical"));
    // Sideways counts in both directions, but the vertical axis only when pushed ahead; pulling
    // back alone does not hold the wheel.
    const bool held = std::fabs(steer) >= kAxisDeadZone || ahead >= kAxisDeadZone;
    if (!held)
    {
        // Letting go is reported once, on the first frame without input, and only if the axes had
        // taken the wheel.
        if (keySteering)
        {
            keySteering = false;
            EndPress();
        }
        return false;
    }
    const OrmelEngine::Vector3 forward = brevix::NotNull(GM::mainCar)->get_transform()->get_forward();
    if (!keySteering)
    {
        // The press, as a finger's on the disc.
        keySteering = true;
        pressing = true;
        // Starts from the car's own heading, so taking the wheel asks for no turn by itself. The
        // ground direction is packed as world x in x and world z in y.
        Raise(GM::SetWheelRotation, OrmelEngine::Vector3{forward.x, forward.z, 0.0f});
        Raise(GM::TouchWheel, true);
        // With no pointer to go by, the side is that of the disc's centre: true for the right half
        // of the screen.
        GM::lastTouchSide = screenPos.x > 0.5f * static_cast<float>(OrmelEngine::Screen::get_width());
        target = 1.0f;
    }
    // Before the start the press is taken and announced, but no steering direction follows.
    if (gameStarted)
    {
        // The direction a finger would drag to: the heading turned toward the side pushed.
        const float heading = std::atan2(forward.x, forward.z) + steer * kKeyTurnDegrees * OrmelEngine::Mathf::kDeg2Rad;
        // A car facing world z has heading 0, so a half push to the right gives half of
        // kKeyTurnDegrees. The heading is read anew each frame, so holding the key keeps the
        // target ahead of the turning car.
        Raise(GM::SetWheelRotation, OrmelEngine::Vector3{std::sin(heading), std::cos(heading), 0.0f});
    }
    return true;
}

// The race state keeps the wheel's direction event across scenes, so a wheel that goes leaves
// every event it listens to.
void WheelRound::OnDestroy()
{
    wheelround_detail::ForEachWheelEvent(this, [](auto*& event, auto* handler) { Unsubscribe(event, handler); });
}

// Finds the disc's centre in screen pixels, which presses and drags are measured from. It has to
// run again whenever oPos, oPosI or the inversion changes.
void WheelRound::Config()
{
    screenPos = brevix::NotNull(cam)->WorldToScreenPoint(GM::get_invertedControls() ? oPosI : oPos);
}

void WheelRound::TryPress(OrmelEngine::Vector3 pos)
{
    float dx = pos.x - screenPos.x, dy = pos.y - screenPos.y;
    // The rim itself is outside: with maxDist 100, a point 60 across and 80 up lies at exactly 100
    // and is refused.
    if (!(std::sqrt(dx * dx + dy * dy) < maxDist))
        return;
    pressing = true;
    // A pointer on the disc takes over a press the keys were holding.
    keySteering = false;
    OrmelEngine::Vector3 forward = brevix::NotNull(GM::mainCar)->get_transform()->get_forward();
    Raise(GM::SetWheelRotation, OrmelEngine::Vector3{forward.x, forward.z, 0.0f});
    Raise(GM::TouchWheel, true);
    GM::lastTouchSide = pos.x > 0.5f * static_cast<float>(OrmelEngine::Screen::get_width());
    target = 1.0f;
}

void WheelRound::Update()
{
    // Done before any input is read, so this frame's press is tested against the disc's new
    // centre.
    if (OrmelEngine::Screen::get_width() != placedWidth || OrmelEngine::Screen::get_height() != placedHeight)
        PlaceDisc();
    OrmelEngine::Vector3 mouse = OrmelEngine::Input::get_mousePosition();
    OrmelEngine::Vector3 pos{mouse.x, mouse.y, 0.0f};
    if (OrmelEngine::Input::get_touchSupported())
    {
        const int32_t count = OrmelEngine::Input::get_touchCount();
        if (fingerId == -1)
        {
            bool began = false;
            // If several fingers land in the same frame, the last one in the list is followed and
            // tested.
            for (int32_t i = 0; i < count; ++i)
            {
                OrmelEngine::Touch touch = OrmelEngine::Input::GetTouch(i);
                if (touch.get_phase() != OrmelEngine::TouchPhase::Began)
                    continue;
                pos = OrmelEngine::Vector3{touch.get_position().x, touch.get_position().y, 0.0f};
                fingerId = touch.get_fingerId();
                began = true;
            }
            if (began)
                TryPress(pos);
        }
        else
        {
            bool released = false;
            for (int32_t i = 0; i < count; ++i)
            {
                OrmelEngine::Touch touch = OrmelEngine::Input::GetTouch(i);
                if (touch.get_fingerId() != fingerId)
                    continue;
                pos = OrmelEngine::Vector3{touch.get_position().x, touch.get_position().y, 0.0f};
                OrmelEngine::TouchPhase phase = touch.get_phase();
                if (phase == OrmelEngine::TouchPhase::Ended || phase == OrmelEngine::TouchPhase::Canceled)
                {
                    // Cleared here as well as in EndPress, because EndPress is skipped below while
                    // the keys hold the wheel.
                    fingerId = -1;
                    released = true;
                }
            }
            // A finger that never took the wheel from the keys leaves their hold alone.
            if (released && !keySteering)
                EndPress();
        }
    }
    else if (OrmelEngine::Input::GetMouseButtonDown(0))
        TryPress(pos);
    else if (!keySteering && (OrmelEngine::Input::GetMouseButtonUp(0) || !OrmelEngine::Input::GetMouseButton(0)))
        EndPress();

    // The short circuit leaves the axes unread while a pointer holds the wheel.
    const bool byAxes = (!pressing || keySteering) && SteerByAxes();
    if (!gameStarted)
        return;
    const float dt = OrmelEngine::Time::get_deltaTime();
    OrmelEngine::Color highlight = brevix::NotNull(shadow)->get_color();
    // Covers a share of the remaining distance each frame: from 0 toward 1 with a share of 0.1,
    // the alpha goes to 0.1 and then 0.19.
    highlight.a = highlight.a + (target - highlight.a) * dt * kHighlightRate;
    shadow->set_color(highlight);
    if (pressing && !byAxes)
    {
        if (!OrmelEngine::Input::GetMouseButton(0))
            EndPress();
        // Tested again because EndPress just above may have ended the press.
        if (pressing)
            Raise(GM::SetWheelRotation, (pos - screenPos).get_normalized());
    }
    OrmelEngine::Transform* wheel = get_transform();
    // LerpAngle takes the short way round, from 350 to 10 degrees through 0. The angle is negated
    // because it grows clockwise while a positive z rotation turns the other way.
    float z = OrmelEngine::Mathf::LerpAngle(wheel->get_localEulerAngles().z, -angle, dt * kTurnRate);
    wheel->set_localEulerAngles(OrmelEngine::Vector3{0.0f, 0.0f, z});
}

// Passing x first makes straight up 0 degrees and right 90, before kAngleOffset. Only the ratio of
// x to y matters, not the vector's length. With inverted controls x changes sign, to match the
// mirrored wheel.
void WheelRound::SetWheelRotation(OrmelEngine::Vector3 v)
{
    float x = GM::get_invertedControls() ? -v.x : v.x;
    angle = OrmelEngine::Mathf::Atan2(x, v.y) * OrmelEngine::Mathf::kRad2Deg + kAngleOffset;
}

void WheelRound::OnInvertControls(bool inverted)
{
    const OrmelEngine::Vector3 anchorScale = inverted ? OrmelEngine::Vector3{-1.0f, 1.0f, 1.0f} : OrmelEngine::Vector3{1.0f, 1.0f, 1.0f};
    brevix::NotNull(powerUpsAnchor)->set_localScale(anchorScale);
    brevix::NotNull(wheelAnchor)->set_localScale(anchorScale);
    if (invertObjs != nullptr)
        for (OrmelEngine::Transform* object : *invertObjs)
        {
            // Flips only a scale whose sign is wrong for the new state, so 1.5 becomes -1.5 and a
            // second call with the same value changes nothing.
            float x = brevix::NotNull(object)->get_localScale().x;
            if (inverted ? x > 0.0f : x < 0.0f)
                wheelround_detail::SetLocalScaleX(object, -x);
        }
    // Config asks the race state and not the parameter, so the state must already hold the new
    // value when this event is raised.
    Config();
}

// Can also run with nothing pressed, so listeners of TouchWheel may hear false without a true
// before it.
void WheelRound::EndPress()
{
    pressing = false;
    keySteering = false;
    fingerId = -1;
    Raise(GM::TouchWheel, false);
    target = 0.0f;
}

// Disabling the component stops Update, and with it all steering. Unlike EndPress, this raises no
// TouchWheel.
void WheelRound::EndRace()
{
    set_enabled(false);
    pressing = false;
}

void WheelRound::OnPause()
{
    // Ends the press before the object goes inactive, since Update does not run then and a finger
    // lifted during the pause would go unnoticed.
    EndPress();
    get_gameObject()->SetActive(false);
}

// Reaches the inactive wheel because the subscription lasts from Awake to OnDestroy and does not
// depend on the object being active.
void WheelRound::OnContinue()
{
    get_gameObject()->SetActive(true);
}

// The press ends whichever way control is switched, so a wheel that is enabled again starts
// untouched.
void WheelRound::OnEnableControl(bool enabled)
{
    set_enabled(enabled);
    EndPress();
}

void WheelRound::OnStartRace()
{
    // Opens the part of Update that sends drag directions, fades the highlight and turns the
    // picture.
    gameStarted = true;
}

BREVIX_DEFINE_CLASS(WheelRound, OrmelEngine::BrevixBehaviour, kGameImage, "", "WheelRound", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = WheelRound;
    d.AddField("cam", &Self::cam);
    d.AddField("screenPos", &Self::screenPos, kFieldPrivate);
    d.AddField("pressing", &Self::pressing, kFieldPrivate);
    d.AddField("angle", &Self::angle, kFieldPrivate);
    d.AddField("shadow", &Self::shadow);
    d.AddField("target", &Self::target, kFieldPrivate);
    d.AddField("maxDist", &Self::maxDist, kFieldPrivate);
    d.AddField("powerUpsAnchor", &Self::powerUpsAnchor);
    d.AddField("wheelAnchor", &Self::wheelAnchor);
    d.AddField("invertObjs", &Self::invertObjs);
    d.AddField("oPos", &Self::oPos, kFieldPrivate);
    d.AddField("oPosI", &Self::oPosI, kFieldPrivate);
    d.AddField("gameStarted", &Self::gameStarted, kFieldPrivate);
    d.AddField("fingerId", &Self::fingerId, kFieldPrivate);
    d.AddField("keySteering", &Self::keySteering, kFieldPrivate | kFieldNotSerialized);
    d.AddField("placedWidth", &Self::placedWidth, kFieldPrivate | kFieldNotSerialized);
    d.AddField("placedHeight", &Self::placedHeight, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    // The engine calls Awake, OnDestroy and Update by these names, and the event handlers below
    // are found by theirs. TryPress, PlaceDisc and SteerByAxes are called only from C++ and are
    // not registered.
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Config>("Config", kMethodPublic);
    d.AddMethod<&Self::SetWheelRotation>("SetWheelRotation", kMethodPublic, {"v"});
    d.AddMethod<&Self::OnInvertControls>("OnInvertControls", kMethodPublic, {"inverted"});
    d.AddMethod<&Self::EndPress>("EndPress", kMethodPublic);
    d.AddMethod<&Self::EndRace>("EndRace", kMethodPublic);
    d.AddMethod<&Self::OnPause>("OnPause", kMethodPublic);
    d.AddMethod<&Self::OnContinue>("OnContinue", kMethodPublic);
    d.AddMethod<&Self::OnEnableControl>("OnEnableControl", kMethodPublic, {"enabled"});
    d.AddMethod<&Self::OnStartRace>("OnStartRace", kMethodPublic);
}
} // namespace Game
