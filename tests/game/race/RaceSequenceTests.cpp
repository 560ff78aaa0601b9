// The race's opening, music and finish camera: flights one after the other 0.1 s apart along
// tracks sorted by name, each looking ahead along its own spline; the closing orbit that ends
// exactly in the race camera's start pose and GM.EndStartAnimation 4.1 s after it began; the
// skip that ends the opening once and for all; the music changing with one-second fades at the
// first frame's end, GM.Start and GM.EndRace; and the finish camera on the nearest viewpoint in
// reach or closing in on its point beside the kart.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "game/online/Tournaments.h"
#include "game/race/Cam.h"
#include "game/race/IntroAnimation.h"
#include "game/race/StartAnimations.h"
#include "scriptapi/Core/Time.h"
#include "tests/game/race/RaceTestSupport.h"
#include "tests/game/race/VectorTestSupport.h"
#include "tests/Runtime/Audio/TimedClip.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Quaternion;
using OrmelEngine::Vector3;
using Lines = std::vector<std::string>;

namespace
{
// The game time that scripts read, so the times computed from it line up with the delays the
// opening schedules for itself.
float Now()
{
    return OrmelEngine::Time::get_time();
}

// Builds an opening out of small parts. The order matters: PlayerKart sets GM::mainCar, MakeRig
// sets GM::s_gameCamera and clears GM::EndStartAnimation, and MakeIntro then subscribes its
// recorder to that event. Calling MakeRig after MakeIntro would drop the recorder, and no line
// would ever be logged. The intro starts working in the first RunFrame after that.
class RaceSequenceTest : public RaceTest
{
protected:
    // The player's kart standing at the position.
    Car* PlayerKart(Vector3f position)
    {
        Car* car = MakeMarker("Player", position, false);
        GM::mainCar = car;
        return car;
    }
    // The race camera's rig, switched off as it waits for the opening, with its start pose.
    Cam* MakeRig(Vector3f startPosition, Vector3f startAngles)
    {
        Ormel::GameObject* rig = Make("Rig", Vector3f(0, 10, -10));
        // Inactive while the script is added and its three configurations are filled in, so the
        // script first becomes active with them in place.
        rig->SetActive(false);
        Cam* cam = AddScript<Cam>(rig);
        cam->camNormal = FarCamConfig::Create();
        cam->camFar = FarCamConfig::Create();
        cam->camClose = FarCamConfig::Create();
        rig->SetActive(true);
        cam->set_enabled(false);
        // Written after the rig was activated, so these values stand whatever the activation put
        // there. They are the pose the closing blend has to arrive at.
        cam->_startPos = V(startPosition);
        cam->_lookStart = Quaternion::Euler(startAngles.x, startAngles.y, startAngles.z);
        GM::s_gameCamera = cam;
        // Only the opening's own effects are looked at here.
        GM::EndStartAnimation = nullptr;
        GM::Start = nullptr;
        m_Camera = cam->get_transform();
        return cam;
    }
    // A flight of the points (named so that ordinal order is the given order), looking ahead
    // along +z.
    AnimationSequence* Flight(float time, const std::vector<Vector3f>& points)
    {
        Ormel::GameObject* track = Make("Track", Vector3f(0, 0, 0));
        // Made in reverse: the flight takes them by name, not by child order.
        for (size_t i = points.size(); i-- > 0;)
            Make("P" + std::to_string(i), points[i], {}, track);
        auto* sequence = brevix::New<AnimationSequence>();
        sequence->time = time;
        sequence->track = Twin<OrmelEngine::Transform>(track->GetTransform());
        return sequence;
    }
    // The opening with the flights; its Start runs at the next frame.
    IntroAnimation* MakeIntro(const std::vector<AnimationSequence*>& flights)
    {
        // The object stays inactive until the flights, the dummy and the curve are assigned, so
        // the script never runs half set up.
        Ormel::GameObject* object = Make("Intro", Vector3f(0, 0, 0));
        object->SetActive(false);
        IntroAnimation* intro = AddScript<IntroAnimation>(object);
        intro->sequences = brevix::NewArray<AnimationSequence*>((uint64_t)flights.size());
        for (size_t i = 0; i < flights.size(); ++i)
            (*intro->sequences)[i] = flights[i];
        intro->endDummie = Twin<OrmelEngine::Transform>(Make("Dummie", Vector3f(0, 0, 0))->GetTransform());
        intro->endCurve = Curve(0.0f, 1.0f);
        // The look point lies this far along each track point's own forward axis. An unrotated
        // point at (20, 6, 5) is therefore looked past at (20, 6, 7).
        intro->camLookDistance = 2.0f;
        object->SetActive(true);
        // Each call of the event adds one "EndStartAnimation" line to the recorder, so the tests
        // can check both that the opening ended and how many times it did.
        Subscribe(GM::EndStartAnimation, EventRecorder::Make("EndStartAnimation")->Handler<brevix::Action>("OnAction", 0));
        return intro;
    }
    // Frames of 0.02 s until the game time is `time`.
    static void RunUntil(float time)
    {
        // The margin is half a frame, so rounding in the summed frame times can't add or drop a
        // frame. For a target of 1.00 the loop still runs at 0.98 and stops at 1.00. A target that
        // has already passed runs no frame at all.
        while (Now() < time - 0.01f)
            RunFrame(0.02);
    }
    // Valid only after MakeRig, which sets m_Camera.
    Vector3 CameraPosition() const { return m_Camera->get_position(); }

    OrmelEngine::Transform* m_Camera = nullptr;
};

// The three flights end at points far apart, so a camera resting on the wrong flight's end can't
// pass for the right one.
const std::vector<Vector3f> kFlight1 = {Vector3f(0, 5, 0), Vector3f(10, 5, 0), Vector3f(20, 6, 5)};
const std::vector<Vector3f> kFlight2 = {Vector3f(30, 5, 0), Vector3f(30, 5, 20), Vector3f(40, 4, 30)};
const std::vector<Vector3f> kFlight3 = {Vector3f(0, 8, 40), Vector3f(-10, 8, 30), Vector3f(-20, 7, 10)};
} // namespace

TEST_F(RaceSequenceTest, FlightsOfFiveSixAndSevenSecondsStartAtZeroFivePointOneAndElevenPointTwo)
{
    PlayerKart(Vector3f(0, 0, 0));
    MakeRig(Vector3f(0, 3, -6), Vector3f(20, 0, 0));
    IntroAnimation* intro = MakeIntro({Flight(5, kFlight1), Flight(6, kFlight2), Flight(7, kFlight3)});
    RunFrame(0.02);
    // The flights count from the frame after their start.
    float start = Now() + 0.02f;

    // Each flight ends exactly on its last point, looking ahead of it, and waits there for the
    // next one 0.1 s later.
    struct Case
    {
        // Seconds from the start of the first flight: 5, then 5 + 0.1 + 6 = 11.1, then 11.1 + 0.1
        // + 7 = 18.2.
        float end;
        Vector3f last;
    };
    for (const Case& c : {Case{5.0f, kFlight1.back()}, Case{11.1f, kFlight2.back()}, Case{18.2f, kFlight3.back()}})
    {
        // Two frames past the flight's end, yet still inside the 0.1 s pause before the next
        // flight or the closing blend takes the camera.
        RunUntil(start + c.end + 0.04f);
        ExpectNear(CameraPosition(), V(c.last), 1e-4f, "end of the flight at " + std::to_string(c.end));
        EXPECT_NEAR(Vector3::Dot(m_Camera->get_forward(), Vector3{0, 0, 1}), 1.0f, 1e-3f) << c.end;
    }
    RunUntil(start + 5.16f);
    EXPECT_FALSE(Vector3::Distance(CameraPosition(), V(kFlight1.back())) < 1e-3f) << "the second flight is under way";

    ExpectNear(intro->lastPos, V(kFlight3.back()), 1e-5f, "last point");
    ExpectNear(intro->lastLook, V(kFlight3.back() + Vector3f(0, 0, 2)), 1e-5f, "last look");
    // Taking 0.02 off start gives the time of the frame that ran the intro's Start, from which the
    // call of EndAnim is counted. It is due at 5.1 + 6.1 + 7.1 = 18.3 s, so 18.26 lies two frames
    // before it and 18.34 two frames after. Once EndAnim has run, Finish is pending in its place.
    RunUntil(start - 0.02f + 18.26f);
    EXPECT_TRUE(intro->IsInvoking(Text("EndAnim")));
    RunUntil(start - 0.02f + 18.34f);
    EXPECT_FALSE(intro->IsInvoking(Text("EndAnim")));
    EXPECT_TRUE(intro->IsInvoking(Text("Finish")));
}

TEST_F(RaceSequenceTest, TheLookOfAFlightStartsAndEndsWithItsCameraPath)
{
    PlayerKart(Vector3f(0, 0, 0));
    MakeRig(Vector3f(0, 3, -6), Vector3f(20, 0, 0));
    // The points look along +x: the camera looks 2 ahead of each.
    Ormel::GameObject* track = Make("Track", Vector3f(0, 0, 0));
    for (int i = 0; i < 3; ++i)
    {
        Ormel::GameObject* point = Make("P" + std::to_string(i), Vector3f(0, 5, 10.0f * (float)i), {}, track);
        // A yaw of 90 degrees turns forward from +z to +x while the path itself runs along +z. The
        // look points thus lie beside the path at (2, 5, 10 i), and a camera that merely faced its
        // direction of travel would fail.
        point->GetTransform()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    }
    auto* sequence = brevix::New<AnimationSequence>();
    sequence->time = 2.0f;
    sequence->track = Twin<OrmelEngine::Transform>(track->GetTransform());
    MakeIntro({sequence});
    RunFrame(0.02);
    // Taken after the frame that runs Start, so the times below count from the moment the flight
    // was scheduled.
    float start = Now();
    RunFrame(0.02);
    RunFrame(0.02);
    Vector3 early = m_Camera->get_forward();
    // Near the first point the camera looks along +x at the first look point.
    EXPECT_GT(early.x, 0.99f);
    // The flight ends one frame after 2 s; the closing blend begins 2.1 s after the start.
    RunUntil(start + 2.06f);
    ExpectNear(CameraPosition(), Vector3{0, 5, 20}, 1e-4f, "end");
    ExpectNear(m_Camera->get_forward(), Vector3{1, 0, 0}, 1e-3f, "looking at the last look point");
}

TEST_F(RaceSequenceTest, TheClosingBlendEndsExactlyInTheStartPoseAndTheOpeningEndsFourPointOneSecondsAfterItsStart)
{
    Car* kart = PlayerKart(Vector3f(5, 0, 5));
    MakeRig(Vector3f(5, 3.5f, -2), Vector3f(25, 10, 0));
    IntroAnimation* intro = MakeIntro({Flight(1, kFlight1)});
    RunFrame(0.02);
    // One flight of 1 s plus the 0.1 s gap puts the closing blend 1.1 s after Start.
    float endAnim = Now() + 1.1f;
    RunUntil(endAnim + 0.02f);
    ASSERT_TRUE(intro->IsInvoking(Text("Finish")));
    // The orbit begins beside the kart, looking at it.
    Vector3 orbit = intro->endDummie->get_position();
    // The tolerance of 0.05 leaves room for the little the orbit has moved in the first frames of
    // the blend.
    ExpectNear(orbit, Vector3{5 - 0.75f, 0.2f, 5}, 0.05f, "beside the kart");

    // Distance from the kart in the ground plane alone. Height is left out, so the check on the
    // orbit's radius holds even if the dummy rises or sinks.
    auto flat = [&](Vector3 v) {
        Vector3 offset = v - kart->get_transform()->get_position();
        return std::sqrt(offset.x * offset.x + offset.z * offset.z);
    };
    RunUntil(endAnim + 2.0f);
    EXPECT_GT(Vector3::Distance(intro->endDummie->get_position(), orbit), 0.5f) << "it circles the kart";
    EXPECT_NEAR(flat(intro->endDummie->get_position()), flat(orbit), 1e-3f) << "at the same distance";
    // Finish is due 4.1 s after the blend begins. At 4.06 the camera must already rest in the
    // start pose while the event has not been raised yet; at 4.14 it has been.
    RunUntil(endAnim + 4.06f);
    Cam* cam = GM::get_gameCamera();
    // Compared without a tolerance: the blend has to land on the start position itself, or the
    // picture would jump when the race camera takes over.
    EXPECT_EQ(CameraPosition().x, cam->get_startPos().x);
    EXPECT_EQ(CameraPosition().y, cam->get_startPos().y);
    EXPECT_EQ(CameraPosition().z, cam->get_startPos().z);
    EXPECT_GT(Quaternion::Dot(m_Camera->get_rotation(), cam->get_lookStart()), 0.999999f);
    EXPECT_TRUE(EventRecorder::Lines().empty());
    RunUntil(endAnim + 4.14f);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndStartAnimation"}));
    // Two more seconds show that the event isn't raised again.
    RunFor(2.0);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndStartAnimation"}));
}

TEST_F(RaceSequenceTest, ASkipEndsTheOpeningAtOnceAndOnlyOnceWhetherDuringTheFlightsOrTheBlend)
{
    // The flight lasts 5 s, so the blend runs from 5.1 s to 9.2 s. A skip at 2 s falls in the
    // flight and one at 8 s in the blend.
    for (float skipAt : {2.0f, 8.0f})
    {
        // Both rounds share one recorder log, so the line left by the first round has to go before
        // the second is counted.
        EventRecorder::Lines().clear();
        PlayerKart(Vector3f(0, 0, 0));
        MakeRig(Vector3f(0, 3, -6), Vector3f(20, 0, 0));
        IntroAnimation* intro = MakeIntro({Flight(5, kFlight1)});
        RunFrame(0.02);
        RunFor(skipAt);
        Raise(GM::PressSkip);
        EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndStartAnimation"})) << skipAt;
        EXPECT_FALSE(intro->IsInvoking(Text("EndAnim")));
        EXPECT_FALSE(intro->IsInvoking(Text("Finish")));
        Vector3 stopped = CameraPosition();
        // A second press must change nothing. The 15 s that follow reach well past 9.2 s, when the
        // opening would have ended by itself, so a call left pending would show up as a second
        // line.
        Raise(GM::PressSkip);
        RunFor(15.0);
        EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndStartAnimation"})) << skipAt;
        ExpectNear(CameraPosition(), stopped, 0.0f, "the opening no longer moves the camera");
        // The first round's intro and its subscription to GM::PressSkip must both be gone before
        // the next round, or the next skip would reach the old handler as well.
        DestroyObjectHighLevel(static_cast<Ormel::GameObject*>(PPtrToObject(intro->get_gameObject()->GetInstanceID())));
        RunFrame(0.02);
        GM::PressSkip = nullptr;
    }
}

TEST_F(RaceSequenceTest, CancellingTheIntroPutsTheCameraAtTheLastFlightsEndAndStartsTheBlend)
{
    PlayerKart(Vector3f(0, 0, 0));
    MakeRig(Vector3f(0, 3, -6), Vector3f(20, 0, 0));
    IntroAnimation* intro = MakeIntro({Flight(5, kFlight1), Flight(5, kFlight2)});
    RunFrame(0.02);
    RunFor(1.0);
    // Called 1 s into the first of two flights. The camera jumps over the rest of both, the
    // pending EndAnim is withdrawn and Finish is scheduled instead.
    intro->IntroCancel();
    ExpectNear(CameraPosition(), V(kFlight2.back()), 1e-5f, "the last flight's end");
    EXPECT_FALSE(intro->IsInvoking(Text("EndAnim")));
    EXPECT_TRUE(intro->IsInvoking(Text("Finish")));
    // Just over the 4.1 s of the blend, counted from the cancel and not from the flights' planned
    // end.
    RunFor(4.2);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndStartAnimation"}));
}

// ---- Music -----------------------------------------------------------------------------------------

namespace
{
// Sets up the four audio sources the music script switches between. Each has its own volume, which
// is the level a fade rises to or falls from, so a fade that used another source's level would
// miss the expected value.
class RaceMusicTest : public RaceTest
{
protected:
    AudioSource* Source(const char* name, float volume)
    {
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0), {kClassAudioSource});
        auto* source = Native<AudioSource>(object);
        source->SetVolume(volume);
        source->SetClip(Clip(name)->GetInstanceID());
        return source;
    }
    AudioClip* Clip(const char* name)
    {
        // A minute is far longer than any of these tests runs. A source that is no longer playing
        // was therefore stopped by the script and did not just reach the end of its clip.
        auto* clip = MakeTimedClip(60.0f);
        clip->SetName(name);
        m_Made.push_back(clip->GetInstanceID());
        return clip;
    }
    StartAnimations* MakeMusic()
    {
        m_Effect = Source("Effect", 0.8f);
        m_Start = Source("StartMusic", 0.6f);
        m_Game = Source("GameMusic", 0.5f);
        m_Score = Source("ScoreMusic", 0.4f);
        Ormel::GameObject* object = Make("Music", Vector3f(0, 0, 0));
        // Kept inactive until the four sources are assigned, because the script already works with
        // them when it is activated.
        object->SetActive(false);
        StartAnimations* music = AddScript<StartAnimations>(object);
        music->audioEffectStart = Twin<OrmelEngine::AudioSource>(m_Effect);
        music->musicStart = Twin<OrmelEngine::AudioSource>(m_Start);
        music->musicGame = Twin<OrmelEngine::AudioSource>(m_Game);
        music->musicScore = Twin<OrmelEngine::AudioSource>(m_Score);
        object->SetActive(true);
        return music;
    }

    AudioSource* m_Effect = nullptr;
    AudioSource* m_Start = nullptr;
    AudioSource* m_Game = nullptr;
    AudioSource* m_Score = nullptr;
};
} // namespace

TEST_F(RaceMusicTest, TheCircuitsMusicIsLoadedByNameAndAMissingOneLeavesTheRaceSilent)
{
    AudioClip* forest = Clip("Forest");
    // The resource path is in lower case while the circuit names its music "Forest"; the lookup
    // has to succeed all the same.
    AddResource("music/forest", forest);
    GM::currentCircuit = NewObject<CircuitDesc>();
    GM::currentCircuit->music = Text("Forest");
    StartAnimations* music = MakeMusic();
    // No frame has run yet, so the clip is assigned during activation. For that reason the circuit
    // must be set before MakeMusic is called.
    EXPECT_EQ(m_Game->GetClip(), forest->GetInstanceID());
    GM::currentCircuit->music = Text("Nowhere");
    MakeMusic();
    // The new source began with a clip of its own from Source. An id of 0 shows that the clip was
    // taken away, so no unrelated music plays when the load fails.
    EXPECT_EQ(m_Game->GetClip(), 0);
    (void)music;
}

TEST_F(RaceMusicTest, TheStartMusicComesInAfterTheFirstFrameAndGivesWayToTheRaceMusicThenTheResults)
{
    MakeMusic();
    // Activation alone starts nothing; the music begins with the first frame.
    EXPECT_FALSE(m_Start->IsPlaying());
    RunFrame(0.02);
    EXPECT_TRUE(m_Start->IsPlaying());
    EXPECT_TRUE(m_Effect->IsPlaying());
    EXPECT_EQ(m_Start->GetVolume(), 0.0f);
    // About half of the one-second fade, so the volume is near half of the source's own 0.6. One
    // frame changes it by 0.012, which the tolerance of 0.02 covers.
    RunFor(0.52);
    EXPECT_NEAR(m_Start->GetVolume(), 0.3f, 0.02f);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(m_Start->GetVolume(), 0.6f);

    Raise(GM::Start);
    EXPECT_TRUE(m_Game->IsPlaying());
    EXPECT_EQ(m_Game->GetVolume(), 0.0f);
    // The fades run side by side. Halfway through, the start music is at 0.6 / 2 = 0.3, the effect
    // at 0.8 / 2 = 0.4 and the race music, on its way up, at 0.5 / 2 = 0.25.
    RunFor(0.52);
    EXPECT_NEAR(m_Start->GetVolume(), 0.3f, 0.02f);
    EXPECT_NEAR(m_Effect->GetVolume(), 0.4f, 0.02f);
    EXPECT_NEAR(m_Game->GetVolume(), 0.25f, 0.02f);
    RunFor(0.6);
    // The faded sources must be stopped, not merely left playing at zero volume.
    EXPECT_FALSE(m_Start->IsPlaying());
    EXPECT_FALSE(m_Effect->IsPlaying());
    EXPECT_FLOAT_EQ(m_Game->GetVolume(), 0.5f);

    Raise(GM::EndRace);
    EXPECT_TRUE(m_Score->IsPlaying());
    RunFor(1.1);
    EXPECT_FALSE(m_Game->IsPlaying());
    EXPECT_FLOAT_EQ(m_Score->GetVolume(), 0.4f);
}

TEST_F(RaceMusicTest, AnEarlyStartStillFadesTheStartMusicOutFromWhereItStands)
{
    MakeMusic();
    RunFrame(0.02);
    RunFor(0.5);
    // Around 0.3, as the fade-in is only half done when the race starts.
    float reached = m_Start->GetVolume();
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.4f);
    Raise(GM::Start);
    // Had the fade-in gone on, the volume would be near 0.6 x 0.8 = 0.48 by now. Fading out from
    // about 0.3 over one second leaves it near 0.2, below the value reached but not yet silent.
    RunFor(0.3);
    EXPECT_LT(m_Start->GetVolume(), reached) << "the fade-in no longer runs";
    EXPECT_GT(m_Start->GetVolume(), 0.0f) << "a fade of one second";
    RunFor(0.8);
    EXPECT_FALSE(m_Start->IsPlaying());
}

// ---- The finish camera -------------------------------------------------------------------------------

namespace
{
// Adds a finish camera to the kart and rig of the opening's tests. The viewpoints are the children
// of the script's object and exist before the script is added. Both tests call PlayerKart and
// MakeRig first.
class FinishCameraTest : public RaceSequenceTest
{
protected:
    FinishAnimation* MakeFinish(const std::vector<Vector3f>& viewpoints, float radius)
    {
        Ormel::GameObject* object = Make("Finish", Vector3f(0, 0, 0));
        for (size_t i = 0; i < viewpoints.size(); ++i)
            Make("View" + std::to_string(i), viewpoints[i], {}, object);
        object->SetActive(false);
        FinishAnimation* finish = AddScript<FinishAnimation>(object);
        finish->radius = radius;
        object->SetActive(true);
        // Lets the script's Start run, so that a test can raise GM::EndRace right after this
        // returns.
        RunFrame(0.02);
        return finish;
    }
};
} // namespace

TEST_F(FinishCameraTest, TheCameraUsesTheNearestViewpointInReachAndSwitchesAsTheKartMoves)
{
    Car* kart = PlayerKart(Vector3f(0, 0, 0));
    MakeRig(Vector3f(0, 3, -6), Vector3f(20, 0, 0));
    // From the kart at the origin the viewpoints are about 8.2, 4.7 and 40 away. With a radius of
    // 10 the first two are in reach, and the second wins although it isn't first in the list.
    FinishAnimation* finish = MakeFinish({Vector3f(0, 2, 8), Vector3f(3, 2, 3), Vector3f(40, 2, 0)}, 10.0f);
    // The script stays disabled until GM::EndRace, so the camera remains where it was during the
    // race.
    EXPECT_FALSE(finish->get_enabled());
    Vector3 before = CameraPosition();
    RunFor(0.2);
    ExpectNear(CameraPosition(), before, 0.0f, "nothing before the finish");

    Raise(GM::EndRace);
    RunFrame(0.02);
    ExpectNear(CameraPosition(), Vector3{3, 2, 3}, 1e-5f, "the nearer of two in reach");
    // Seen from (3, 2, 3), the kart at the origin lies in the direction (-3, -2, -3).
    EXPECT_NEAR(Vector3::Dot(m_Camera->get_forward(), Vector3::Normalize(Vector3{-3, -2, -3})), 1.0f, 1e-4f);
    // The third viewpoint is now about 4.5 away and the other two are more than 30 away. The
    // choice is thus made again as the kart moves, not just once at the finish.
    kart->get_transform()->set_position(Vector3{36, 0, 0});
    RunFrame(0.02);
    ExpectNear(CameraPosition(), Vector3{40, 2, 0}, 1e-5f, "the one near the kart now");
}

TEST_F(FinishCameraTest, WithoutAViewpointInReachTheCameraClosesInAndSitsOnItsPointFromTwoSecondsOn)
{
    Car* kart = PlayerKart(Vector3f(0, 0, 0));
    MakeRig(Vector3f(0, 3, -6), Vector3f(20, 0, 0));
    // The only viewpoint is about 30 away, three times the radius. It also stays out of reach
    // while the kart drives 2 units towards it below.
    FinishAnimation* finish = MakeFinish({Vector3f(0, 2, 30)}, 10.0f);
    Raise(GM::EndRace);
    RunFor(1.0);
    // The closing-in runs from 0 to 1 over two seconds, so it stands at one half after the first.
    EXPECT_NEAR(finish->index, 0.5f, 0.02f);
    RunFor(1.02);
    // The kart drives on; the camera sits on its point beside it.
    for (int i = 0; i < 20; ++i)
    {
        kart->get_transform()->set_position(kart->get_transform()->get_position() + Vector3{0, 0, 0.1f});
        RunFrame(0.02);
        // The kart moves 0.1 a frame and the camera must match its new place in the same frame. A
        // camera still easing towards the point would trail by far more than the tolerance of
        // 1e-4.
        Vector3 target = kart->get_transform()->get_position() + Vector3{0.6f, 0.35f, 0.85f};
        ExpectNear(CameraPosition(), target, 1e-4f, "on its point");
    }
}
} // namespace racetest
