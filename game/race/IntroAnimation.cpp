/*
 * Plays the opening of a race: the game camera flies along each sequence's track in turn, then
 * blends from an orbit around the player's kart into the race camera's start pose, and
 * GM::EndStartAnimation is raised. Start schedules all the flights at once through tween delays,
 * and named Invoke calls lead on to EndAnim and Finish. Skip cuts straight to Finish, while
 * IntroCancel drops only the flights and still plays the closing blend. The ended flag keeps the
 * event to a single raise.
 */
#include "game/race/IntroAnimation.h"

#include "game/GameScripts.h"
#include "game/race/Cam.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/RaceAxes.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
namespace
{
using brevix::Array;
using OrmelEngine::Quaternion;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;
using Tween::LeanTween;
using Tween::LeanTweenType;

// Seconds between the end of one flight and the start of the next.
constexpr float kFlightGap = 0.1f;
constexpr float kBlendSeconds = 4.0f;
// A little longer than kBlendSeconds, so the blend can reach its last step before Finish announces
// the end.
constexpr float kFinishDelay = 4.1f;
constexpr float kOrbitDegreesPerSecond = 60.0f;

brevix::Action* SkipHandler(IntroAnimation* intro)
{
    return Handler<brevix::Action>(IntroAnimation::StaticClass(), intro, "Skip", 0);
}

// The children of the track in ordinal order of their names.
Array<Transform*>* TrackPoints(Transform* track)
{
    brevix::NotNull(track);
    int32_t count = track->get_childCount();
    auto* points = brevix::NewArray<Transform*>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = track->GetChild(i);
        int32_t j = i;
        // Insertion sort into a new array; the scene's own child order is untouched. Ordinal order
        // compares character by character, so "P10" comes before "P2": point names need
        // equal-width numbers to fly in numeric order.
        for (; j > 0 && brevix::Strings::CompareOrdinal(child->get_name(), (*points)[j - 1]->get_name()) < 0; --j)
            (*points)[j] = (*points)[j - 1];
        (*points)[j] = child;
    }
    return points;
}
} // namespace

// Tween callback for one flight. The tween passes only the share, so the spline and the camera to
// turn travel in this object, one per sequence.
void IntroLook::LookAt(float share)
{
    brevix::NotNull(camera)->LookAt(brevix::NotNull(spline)->point(share));
}

void IntroAnimation::Awake()
{
    Subscribe(GM::PressSkip, SkipHandler(this));
}

void IntroAnimation::OnDestroy()
{
    Unsubscribe(GM::PressSkip, SkipHandler(this));
}

// Queues every flight up front. With sequences of 5 s and 3 s, the first starts at 0, the second
// at 5.1 s, and EndAnim is invoked at 8.2 s.
void IntroAnimation::Start()
{
    gameCam = GM::get_gameCamera();
    gameCamera = brevix::NotNull(gameCam)->get_transform();
    float delay = 0.0f;
    for (AnimationSequence* sequence : *brevix::NotNull(sequences))
    {
        brevix::NotNull(sequence);
        Array<Transform*>* points = TrackPoints(sequence->track);
        int32_t count = points->Count();
        auto* cameraPoints = brevix::NewArray<Vector3>(count);
        auto* lookPoints = brevix::NewArray<Vector3>(count);
        for (int32_t k = 0; k < count; ++k)
        {
            // The look point lies camLookDistance ahead of the track point along its forward axis,
            // so turning a point in the scene aims the camera there.
            Transform* point = (*points)[k];
            (*cameraPoints)[k] = point->get_position();
            (*lookPoints)[k] = point->get_position() + point->get_forward() * camLookDistance;
        }
        // Overwritten by each sequence, so after the loop these hold the end of the last flight,
        // the pose IntroCancel jumps to.
        lastPos = At(cameraPoints, count - 1);
        lastLook = At(lookPoints, count - 1);

        // Position and gaze are separate tweens, one on the camera's object and one on this
        // object. They share time, ease and delay so that they stay in step, and cancelling a
        // flight means cancelling on both objects.
        LeanTween::moveSpline(gameCamera->get_gameObject(), cameraPoints, sequence->time)
            ->setEase(LeanTweenType::easeInOutSine)
            ->setDelay(delay);
        auto* look = brevix::New<IntroLook>();
        look->spline = Tween::LTSpline::Create(lookPoints);
        look->camera = gameCamera;
        auto* onUpdate = Handler<brevix::ActionOf<float>>(IntroLook::StaticClass(), look, "LookAt", 1);
        LeanTween::value(get_gameObject(), onUpdate, 0.0f, 1.0f, sequence->time)
            ->setEase(LeanTweenType::easeInOutSine)
            ->setDelay(delay);
        delay += sequence->time + kFlightGap;
    }
    Invoke(brevix::Intern(u"EndAnim"), delay);
}

Transform* IntroAnimation::Kart()
{
    return brevix::NotNull(GM::mainCar)->get_transform();
}

// Sets the orbit dummy 0.75 units to the kart's left and 0.2 up, facing a point 0.3 above the
// kart's position, then starts the blend and schedules Finish.
void IntroAnimation::EndAnim()
{
    Transform* kart = Kart();
    Vector3 center = kart->get_position();
    Transform* orbit = brevix::NotNull(endDummie);
    orbit->set_position(center - kart->get_right() * 0.75f + kWorldUp * 0.2f);
    orbit->LookAt(center + kWorldUp * 0.3f);
    auto* onUpdate = Handler<brevix::ActionOf<float>>(StaticClass(), this, "EndAnimStep", 1);
    LeanTween::value(get_gameObject(), onUpdate, 0.0f, 1.0f, kBlendSeconds);
    Invoke(brevix::Intern(u"Finish"), kFinishDelay);
}

void IntroAnimation::EndAnimStep(float share)
{
    Transform* orbit = brevix::NotNull(endDummie);
    // Turned by frame time rather than by share, which keeps the speed steady at any frame rate:
    // about 240 degrees over the 4 s blend. RotateAround also turns the dummy itself, so it keeps
    // facing the kart.
    orbit->RotateAround(Kart()->get_position(), kWorldUp, kOrbitDegreesPerSecond * OrmelEngine::Time::get_deltaTime());
    // endCurve reshapes the linear share into the weight of the race camera's pose: at 0 the
    // camera sits on the orbit dummy, at 0.5 halfway between the two.
    float blend = brevix::NotNull(endCurve)->Evaluate(share);
    Cam* camera = brevix::NotNull(gameCam);
    // The blend ends exactly on the race camera's start pose, whatever rounding the mix has.
    if (blend >= 1.0f)
    {
        gameCamera->set_position(camera->get_startPos());
        gameCamera->set_rotation(camera->get_lookStart());
        return;
    }
    gameCamera->set_position(Vector3::Lerp(orbit->get_position(), camera->get_startPos(), blend));
    gameCamera->set_rotation(Quaternion::Slerp(orbit->get_rotation(), camera->get_lookStart(), blend));
}

// Reached from the delayed Invoke or from Skip; whichever comes first raises the event and the
// other finds ended set.
void IntroAnimation::Finish()
{
    if (ended)
        return;
    ended = true;
    Raise(GM::EndStartAnimation);
}

void IntroAnimation::StopOpening()
{
    // The skip event is subscribed in Awake but gameCamera is filled in Start, so it can still be
    // null here.
    if (gameCamera != nullptr)
        LeanTween::cancel(gameCamera->get_gameObject());
    LeanTween::cancel(get_gameObject());
    // The pending calls must go as well as the tweens, or EndAnim would start the closing blend
    // after the opening was skipped.
    CancelInvoke(brevix::Intern(u"EndAnim"));
    CancelInvoke(brevix::Intern(u"Finish"));
}

void IntroAnimation::Skip()
{
    if (ended)
        return;
    StopOpening();
    Finish();
}

// Ends the flights early but not the opening: the camera is put at the end of the last flight, and
// EndAnim runs now instead of at its scheduled time, with Finish following 4.1 s later.
void IntroAnimation::IntroCancel()
{
    if (gameCamera != nullptr)
        LeanTween::cancel(gameCamera->get_gameObject());
    LeanTween::cancel(get_gameObject());
    if (IsInvoking(brevix::Intern(u"PresentPlayers")))
        CancelInvoke(brevix::Intern(u"PresentPlayers"));
    if (IsInvoking(brevix::Intern(u"EndAnim")))
        CancelInvoke(brevix::Intern(u"EndAnim"));
    brevix::NotNull(gameCamera)->set_position(lastPos);
    gameCamera->LookAt(lastLook);
    EndAnim();
}

BREVIX_DEFINE_CLASS(AnimationSequence, brevix::Object, kGameImage, "", "AnimationSequence",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("time", &AnimationSequence::time);
    d.AddField("track", &AnimationSequence::track);
}

BREVIX_DEFINE_CLASS(IntroLook, brevix::Object, kGameImage, "", "IntroLook", brevix::kTypePublic)
{
    d.AddField("spline", &IntroLook::spline);
    d.AddField("camera", &IntroLook::camera);
    d.AddMethod<&IntroLook::LookAt>("LookAt", brevix::kMethodPublic, {"share"});
}

BREVIX_DEFINE_CLASS(IntroAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "IntroAnimation", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = IntroAnimation;
    // These four are the scene's settings, marked as stored although private; the private fields
    // after them are filled while the opening runs.
    StoredField(d.AddField("sequences", &Self::sequences, kFieldPrivate));
    StoredField(d.AddField("endDummie", &Self::endDummie, kFieldPrivate));
    StoredField(d.AddField("endCurve", &Self::endCurve, kFieldPrivate));
    StoredField(d.AddField("camLookDistance", &Self::camLookDistance, kFieldPrivate));
    d.AddField("gameCam", &Self::gameCam, kFieldPrivate);
    d.AddField("gameCamera", &Self::gameCamera, kFieldPrivate);
    d.AddField("lastPos", &Self::lastPos, kFieldPrivate);
    d.AddField("lastLook", &Self::lastLook, kFieldPrivate);
    d.AddField("ended", &Self::ended, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // The names registered here are the ones Invoke, CancelInvoke and the handlers use as strings,
    // so renaming a method means changing both places.
    d.AddMethod<&Self::EndAnim>("EndAnim");
    d.AddMethod<&Self::EndAnimStep>("EndAnimStep", kMethodPrivate, {"share"});
    d.AddMethod<&Self::Finish>("Finish");
    d.AddMethod<&Self::Skip>("Skip");
    d.AddMethod<&Self::IntroCancel>("IntroCancel");
}
} // namespace Game
