/*
 * Places the race camera from the kart's position, its speed, the chosen zoom and the steering.
 * Cam's event handlers only change goals (curConf, the screen rectangle, direction, velSpeed), and
 * Frame eases smoothed copies towards them and poses the rig, so a zoom or turbo never makes the
 * view jump. Awake subscribes and prepares the sets, Start poses the rig once and disables it, and
 * OnEndStartAnimation lets Update run. CarCamBehind splits its work: LateUpdate computes the next
 * place and aims the view, and FixedUpdate moves the camera there.
 */
#include "game/race/Cam.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::Mathf;
using OrmelEngine::Quaternion;
using OrmelEngine::Time;
using OrmelEngine::Vector3;

namespace
{
// A turbo stretches every distance set so much.
constexpr float kTurboStretch = 1.4f;
// The depth at which a zoom's framing rectangle is first mapped.
constexpr float kRectangleDepth = 3.0f;
// The top of the framing rectangle, just inside the screen.
constexpr float kRectangleTop = 0.9999f;

// The method is looked up by name and parameter count, so both must match what Cam's class
// description registers.
template <class D>
D* CamHandler(Cam* self, const char* method, int32_t parameters)
{
    return Handler<D>(Cam::StaticClass(), self, method, parameters);
}

// Both speed sources share this signature, so the race start can swap one for the other without
// Update knowing which is in use.
GetVelSpeed* SpeedSource(Cam* self, const char* method)
{
    return CamHandler<GetVelSpeed>(self, method, 0);
}
} // namespace

// ---- FarCamConfig ------------------------------------------------------------------------------

void FarCamConfig::ctor()
{
    minDist = 3.0f;
    maxDist = 7.0f;
    angle = 45.0f;
}

FarCamConfig* FarCamConfig::Create()
{
    return NewObject<FarCamConfig>();
}

// Only one pair of distances is kept, so each call must be followed by BackToNormal before the
// next; a second call in a row would keep the stretched distances as the normal ones. With the
// defaults, 3 and 7 become 4.2 and 9.8.
void FarCamConfig::EnterTurbo()
{
    backMaxDist = maxDist;
    maxDist *= kTurboStretch;
    backMinDist = minDist;
    minDist *= kTurboStretch;
}

// Restores the kept values instead of dividing by the stretch, so no rounding builds up over many
// turbos. It needs an earlier EnterTurbo to have filled them.
void FarCamConfig::BackToNormal()
{
    maxDist = backMaxDist;
    minDist = backMinDist;
}

// Changes this set in place and leaves the other alone. Called each frame with a small share it
// eases in: from 3 towards 4.2, a share of 0.02 gives 3.024, and later steps shrink with the gap.
void FarCamConfig::Lerp(FarCamConfig* to, float t)
{
    brevix::NotNull(to);
    minDist = Mathf::Lerp(minDist, to->minDist, t);
    maxDist = Mathf::Lerp(maxDist, to->maxDist, t);
    angle = Mathf::Lerp(angle, to->angle, t);
}

// Copies values rather than sharing the object, so later changes to either set do not reach the
// other. The kept turbo distances are not copied.
void FarCamConfig::Equals(FarCamConfig* to)
{
    brevix::NotNull(to);
    minDist = to->minDist;
    maxDist = to->maxDist;
    angle = to->angle;
}

// ---- Cam ---------------------------------------------------------------------------------------

void Cam::ctor()
{
    BrevixBehaviour::ctor();
    // Each set is an object of its own, because zooms and turbos change them independently.
    camNormal = FarCamConfig::Create();
    camFar = FarCamConfig::Create();
    camClose = FarCamConfig::Create();
}

void Cam::Awake()
{
    Subscribe(GM::SetWheelRotation, CamHandler<brevix::ActionOf<Vector3>>(this, "SetWheelRotation", 1));
    curConf = camNormal;
    smoothConf = FarCamConfig::Create();
    // The smoothed set starts equal to the normal one, so the first frame has no gap to close.
    smoothConf->Equals(curConf);
    Subscribe(GM::FarCamZoom, CamHandler<brevix::ActionOf<Zoom>>(this, "ChangeZoom", 1));
    Subscribe(GM::Start, CamHandler<brevix::Action>(this, "StartRace", 0));
    // Until StartRace swaps the source, the speed factor is 0 and the camera holds the set's
    // minimum distance.
    velSpeed = SpeedSource(this, "NoSpeed");
    Subscribe(GM::EndStartAnimation, CamHandler<brevix::Action>(this, "OnEndStartAnimation", 0));
}

void Cam::Start()
{
    // GM::mainCar must be set before this runs, since the subscriptions below are made on that
    // kart.
    target = brevix::NotNull(GM::mainCar);
    tTrans = target->get_transform();
    // This must come before the two copies below: it fills the rectangle that the smoothed corners
    // start from.
    ChangeZoom(Zoom::normal);
    sMinScreenPos = minScreenPos;
    sMaxScreenPos = maxScreenPos;
    Subscribe(target->activateTurbo, CamHandler<Game::ActivateTurbo>(this, "EnterTurbo", 0));
    Subscribe(target->deactivateTurbo, CamHandler<Game::DeactivateTurbo>(this, "DeactivateTurbo", 0));
    // The rig lands exactly on its pose at the standstill distance.
    sDist = smoothConf->minDist;
    // A set share of 0 keeps the values copied in Awake, a speed of 0 picks the minimum distance,
    // and a share of 1 moves everything else to its goal at once. The pose saved below is
    // therefore final, not halfway through easing.
    Frame(0.0f, 0.0f, 1.0f);
    OrmelEngine::Transform* rig = get_transform();
    _startPos = rig->get_position();
    _lookStart = rig->get_rotation();
    // Disabling stops Update but not the subscribed handlers, so zoom and steering goals still
    // change while the rig is parked.
    set_enabled(false);
}

void Cam::Update()
{
    float dt = Time::get_deltaTime();
    // Frame time serves as the easing share: at 0.02 s each smoothed value closes 2 % of its
    // remaining gap per frame.
    Frame(dt, brevix::NotNull(velSpeed)->Invoke(), dt);
}

void Cam::Frame(float confShare, float speed, float share)
{
    smoothConf->Lerp(curConf, confShare);
    // With distances 3 and 7, a speed factor of 0.5 gives 5. A factor above 1 still gives 7, since
    // the share is held within 0 to 1.
    float d = Mathf::Lerp(smoothConf->minDist, smoothConf->maxDist, speed);
    // The corners are mapped at the same depth as the kart's distance, replacing the depth
    // ChangeZoom wrote, so the rectangle lies around the kart and not in front of it.
    minScreenPos.z = d;
    maxScreenPos.z = d;
    sDist = Mathf::Lerp(sDist, d, share);
    // The offset points from the camera to the kart. At 45 degrees and a distance of 5 it is about
    // (0, -3.54, 3.54), so subtracting it puts the rig 3.54 above the kart and 3.54 back along
    // world z.
    Vector3 offset = Quaternion::Euler(smoothConf->angle, 0.0f, 0.0f) * Vector3{0.0f, 0.0f, 1.0f} * sDist;

    OrmelEngine::Transform* rig = get_transform();
    Vector3 kart = brevix::NotNull(tTrans)->get_position();
    // The rig is first centred on the kart, because ScreenToWorldPoint below depends on the
    // camera's current pose. Mapping the corners from last frame's shifted pose would feed the
    // shift back into itself.
    rig->set_position(kart - offset);
    rig->LookAt(kart);

    sMinScreenPos = Vector3::Lerp(sMinScreenPos, minScreenPos, share);
    sMaxScreenPos = Vector3::Lerp(sMaxScreenPos, maxScreenPos, share);
    OrmelEngine::Camera* view = brevix::NotNull(cam);
    Vector3 a = view->ScreenToWorldPoint(sMinScreenPos);
    Vector3 b = view->ScreenToWorldPoint(sMaxScreenPos);
    smoothDirection = Vector3::Lerp(smoothDirection, direction, share);
    // The steering picks a point between the two mapped corners: x 0 takes the lower corner's
    // side, x 1 the upper's and 0.5 the middle. Screen height becomes world z, while the world
    // height comes from the lower corner.
    Vector3 framed{Mathf::Lerp(a.x, b.x, smoothDirection.x), a.y, Mathf::Lerp(a.z, b.z, smoothDirection.y)};
    // The same offset is taken from the framed point instead of the kart, so the rig slides
    // sideways and keeps its tilt.
    rig->set_position(framed - offset);
}

// GM's events are not owned by the camera, so their handlers have to be removed with it.
void Cam::OnDestroy()
{
    Unsubscribe(GM::SetWheelRotation, CamHandler<brevix::ActionOf<Vector3>>(this, "SetWheelRotation", 1));
    Unsubscribe(GM::FarCamZoom, CamHandler<brevix::ActionOf<Zoom>>(this, "ChangeZoom", 1));
    Unsubscribe(GM::Start, CamHandler<brevix::Action>(this, "StartRace", 0));
    Unsubscribe(GM::EndStartAnimation, CamHandler<brevix::Action>(this, "OnEndStartAnimation", 0));
    // Target is set in Start, so a camera destroyed before that has no turbo handlers to remove.
    if (target != nullptr)
    {
        Unsubscribe(target->activateTurbo, CamHandler<Game::ActivateTurbo>(this, "EnterTurbo", 0));
        Unsubscribe(target->deactivateTurbo, CamHandler<Game::DeactivateTurbo>(this, "DeactivateTurbo", 0));
    }
}

void Cam::SetWheelRotation(Vector3 dir)
{
    // Turns wheel components from -1 to 1 into shares from 0 to 1: (1, 0) becomes (1, 0.5), the
    // far side horizontally and the middle vertically.
    direction = dir * 0.5f + Vector3{0.5f, 0.5f, 0.0f};
}

void Cam::ChangeZoom(Zoom zoom)
{
    float w = static_cast<float>(OrmelEngine::Screen::get_width());
    float h = static_cast<float>(OrmelEngine::Screen::get_height());
    // The close set frames a wider rectangle than the normal and far ones.
    float side;
    FarCamConfig* chosen;
    switch (zoom)
    {
    case Zoom::close:
        side = 0.25f;
        chosen = camClose;
        break;
    case Zoom::normal:
        side = 0.3f;
        chosen = camNormal;
        break;
    case Zoom::far:
        side = 0.3f;
        chosen = camFar;
        break;
    default:
        // Leaves before anything is written, so the rectangle and the set never come from
        // different zooms.
        return;
    }
    // On a 1000 by 500 screen the close zoom gives corners (250, 125) and (750, 499.95), and the
    // other two give (300, 150) and (700, 499.95).
    minScreenPos = Vector3{side * w, side * h, kRectangleDepth};
    maxScreenPos = Vector3{(1.0f - side) * w, kRectangleTop * h, kRectangleDepth};
    // Only the goal changes here; Frame brings the smoothed set over during the following frames.
    curConf = chosen;
}

void Cam::StartRace()
{
    velSpeed = SpeedSource(this, "GetCarSpeed");
}

float Cam::GetCarSpeed()
{
    Car* kart = brevix::NotNull(target);
    // The kart's own value is a multiplier on GM::maxVel: with 1.2 and 20 the top speed is 24, so
    // moving at 12 gives 0.5.
    return kart->get_velMag() / (kart->get_maxVel() * GM::maxVel);
}

void Cam::EnterTurbo()
{
    // All three sets are stretched, so a zoom change during the turbo keeps the effect and
    // DeactivateTurbo can restore them together.
    for (FarCamConfig* config : {camNormal, camClose, camFar})
        brevix::NotNull(config)->EnterTurbo();
}

void Cam::DeactivateTurbo()
{
    for (FarCamConfig* config : {camNormal, camClose, camFar})
        brevix::NotNull(config)->BackToNormal();
}

void Cam::OnEndStartAnimation()
{
    set_enabled(true);
}

void Cam::Shake(float amount, float time)
{
    OrmelEngine::GameObject* shaken = brevix::NotNull(cam)->get_gameObject();
    Tween::LeanTween::cancel(shaken);
    Tween::LeanTween::update();
    // A punch returns to where it began, so a shake started during another must begin from the
    // rest position; otherwise the camera would settle off centre.
    cam->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
    Tween::LeanTween::moveLocal(shaken, OrmelEngine::Random::get_onUnitSphere() * amount, time)
        ->setEase(Tween::LeanTweenType::punch);
}

// These setters write the goal sets, so an active zoom eases to the new value. A distance set
// during a turbo lasts until BackToNormal puts the kept one back, while an angle stays.
void Cam::OnSetMinimalNormal(float value) { brevix::NotNull(camNormal)->minDist = value; }
void Cam::OnSetMaximalNormal(float value) { brevix::NotNull(camNormal)->maxDist = value; }
void Cam::OnSetAngleNormal(float value) { brevix::NotNull(camNormal)->angle = value; }
void Cam::OnSetMinimalClose(float value) { brevix::NotNull(camClose)->minDist = value; }
void Cam::OnSetMaximalClose(float value) { brevix::NotNull(camClose)->maxDist = value; }
void Cam::OnSetAngleClose(float value) { brevix::NotNull(camClose)->angle = value; }
void Cam::OnSetMinimalFar(float value) { brevix::NotNull(camFar)->minDist = value; }
void Cam::OnSetMaximalFar(float value) { brevix::NotNull(camFar)->maxDist = value; }
void Cam::OnSetAngleFar(float value) { brevix::NotNull(camFar)->angle = value; }

// ---- CarCamBehind ------------------------------------------------------------------------------

void CarCamBehind::ctor()
{
    BrevixBehaviour::ctor();
    height = 1.0f;
    velocityDamping = 4.0f;
    distance = 3.0f;
    ignoreLayers.m_Mask = -1;
    raycastLayers.m_Mask = -1;
}

void CarCamBehind::Start()
{
    // The ray takes the layers that are not ignored: an ignore mask of 4 leaves out layer 2 and
    // keeps the rest.
    raycastLayers.m_Mask = ~ignoreLayers.m_Mask;
    target = brevix::NotNull(GM::mainCar)->get_transform();
}

void CarCamBehind::FixedUpdate()
{
    float step = Time::get_fixedDeltaTime();
    Vector3 velocity = brevix::NotNull(brevix::NotNull(target)->GetComponent<OrmelEngine::Rigidbody>())->get_velocity();
    // At a step of 0.02 s and a damping of 4, the followed velocity closes 8 % of its gap per
    // step, so short swerves barely turn the camera.
    currentVelocity = Vector3::Lerp(prevVelocity, velocity, velocityDamping * step);
    // Dropping the vertical part keeps jumps and slopes from pushing the camera up or down.
    currentVelocity.y = 0.0f;
    // The full velocity is kept separately because LateUpdate reduces currentVelocity to a unit
    // direction; easing from that would lose the speed.
    prevVelocity = currentVelocity;
    OrmelEngine::Transform* self = get_transform();
    // Moves towards the place LateUpdate last computed, closing 20 % of the gap at a step of 0.02
    // s.
    self->set_position(Vector3::Lerp(self->get_position(), newPosition, step * 10.0f));
}

void CarCamBehind::LateUpdate()
{
    OrmelEngine::Transform* kart = brevix::NotNull(target);
    float speed = brevix::NotNull(kart->GetComponent<OrmelEngine::Rigidbody>())->get_velocity().get_magnitude();
    // With a minimum factor of 0, a speed of 3.5 gives 0.5, hence a view of 63.5 degrees and a gap
    // of 1.25. A factor of 1 or more gives 72 degrees and 2 units.
    float t = Mathf::Max(Mathf::Clamp01(speed / 7.0f), distance);
    brevix::NotNull(GetComponent<OrmelEngine::Camera>())->set_fieldOfView(Mathf::Lerp(55.0f, 72.0f, t));
    float back = Mathf::Lerp(0.5f, 2.0f, t);
    currentVelocity = currentVelocity.get_normalized();
    Vector3 look = kart->get_position() + Vector3{0.0f, height, 0.0f};
    Vector3 old = newPosition;
    newPosition = Vector3{look.x - currentVelocity.x * back, look.y, look.z - currentVelocity.z * back};
    // Something between the old place and the new one: the camera stands just above it.
    Vector3 way = newPosition - old;
    // The ray covers just the stretch between the two places, so an obstacle beyond the new one
    // does not move the camera.
    if (OrmelEngine::Physics::Raycast(old, way, hit, way.get_magnitude(), raycastLayers.m_Mask))
        newPosition = hit.get_point() + Vector3{0.0f, 0.3f, 0.0f};
    get_transform()->LookAt(look);
}

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(FarCamConfig, brevix::Object, kGameImage, "", "FarCamConfig",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = FarCamConfig;
    d.AddField("minDist", &Self::minDist);
    d.AddField("maxDist", &Self::maxDist);
    d.AddField("angle", &Self::angle);
    d.AddField("backMinDist", &Self::backMinDist, kFieldPrivate);
    d.AddField("backMaxDist", &Self::backMaxDist, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::EnterTurbo>("EnterTurbo");
    d.AddMethod<&Self::BackToNormal>("BackToNormal");
    d.AddMethod<&Self::Lerp>("Lerp", kMethodPublic, {"to", "t"});
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic, {"to"});
}

BREVIX_DEFINE_DELEGATE(GetVelSpeed, kGameImage, "", "GetVelSpeed")

BREVIX_DEFINE_CLASS(Cam, OrmelEngine::BrevixBehaviour, kGameImage, "", "Cam", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = Cam;
    // The three sets are public fields, created with defaults in the constructor.
    d.AddField("camNormal", &Self::camNormal);
    d.AddField("camFar", &Self::camFar);
    d.AddField("camClose", &Self::camClose);
    // Nothing in Cam assigns the camera, though Frame and Shake require one, so it has to come in
    // through this stored field.
    StoredField(d.AddField("cam", &Self::cam, kFieldPrivate));
    d.AddField("target", &Self::target, kFieldPrivate);
    d.AddField("tTrans", &Self::tTrans, kFieldPrivate);
    d.AddField("curConf", &Self::curConf, kFieldPrivate);
    d.AddField("smoothConf", &Self::smoothConf, kFieldPrivate);
    d.AddField("direction", &Self::direction, kFieldPrivate);
    d.AddField("smoothDirection", &Self::smoothDirection, kFieldPrivate);
    d.AddField("minScreenPos", &Self::minScreenPos, kFieldPrivate);
    d.AddField("maxScreenPos", &Self::maxScreenPos, kFieldPrivate);
    d.AddField("sMinScreenPos", &Self::sMinScreenPos, kFieldPrivate);
    d.AddField("sMaxScreenPos", &Self::sMaxScreenPos, kFieldPrivate);
    d.AddField("sDist", &Self::sDist, kFieldPrivate);
    d.AddField("velSpeed", &Self::velSpeed, kFieldPrivate);
    d.AddField("startPos", &Self::_startPos, kFieldPrivate);
    d.AddField("lookStart", &Self::_lookStart, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::SetWheelRotation>("SetWheelRotation", kMethodPublic, {"dir"});
    // Event handlers find these methods by the registered name and parameter count; renaming one
    // means changing the string in Awake, Start and OnDestroy as well.
    d.AddMethod<&Self::ChangeZoom>("ChangeZoom", kMethodPublic, {"zoom"});
    d.AddMethod<&Self::StartRace>("StartRace");
    d.AddMethod<&Self::GetCarSpeed>("GetCarSpeed");
    d.AddMethod<&Self::NoSpeed>("NoSpeed", kMethodPrivate);
    d.AddMethod<&Self::EnterTurbo>("EnterTurbo");
    d.AddMethod<&Self::DeactivateTurbo>("DeactivateTurbo");
    d.AddMethod<&Self::OnEndStartAnimation>("OnEndStartAnimation", kMethodPrivate);
    d.AddMethod<&Self::Shake>("Shake", kMethodPublic, {"amount", "time"});
    d.AddMethod<&Self::OnSetMinimalNormal>("OnSetMinimalNormal", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetMaximalNormal>("OnSetMaximalNormal", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetAngleNormal>("OnSetAngleNormal", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetMinimalClose>("OnSetMinimalClose", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetMaximalClose>("OnSetMaximalClose", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetAngleClose>("OnSetAngleClose", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetMinimalFar>("OnSetMinimalFar", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetMaximalFar>("OnSetMaximalFar", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnSetAngleFar>("OnSetAngleFar", kMethodPublic, {"value"});
    d.AddMethod<&Self::get_startPos>("get_startPos", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::get_lookStart>("get_lookStart", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(CarCamBehind, OrmelEngine::BrevixBehaviour, kGameImage, "", "CarCamBehind", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CarCamBehind;
    d.AddField("height", &Self::height);
    d.AddField("velocityDamping", &Self::velocityDamping);
    d.AddField("distance", &Self::distance);
    d.AddField("ignoreLayers", &Self::ignoreLayers);
    d.AddField("target", &Self::target, kFieldPrivate);
    d.AddField("raycastLayers", &Self::raycastLayers, kFieldPrivate);
    d.AddField("hit", &Self::hit, kFieldPrivate);
    d.AddField("prevVelocity", &Self::prevVelocity, kFieldPrivate);
    d.AddField("currentVelocity", &Self::currentVelocity, kFieldPrivate);
    d.AddField("newPosition", &Self::newPosition, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::FixedUpdate>("FixedUpdate", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
}
} // namespace Game
