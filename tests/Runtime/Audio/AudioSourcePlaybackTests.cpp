// Sources playing through the kit, heard in what the no-sound output mixes: play, pause and
// stop with their one-shots, volumes and pitch, streamed clips' instances, delays on the mixer
// clock, the 3D update and the listener it measures from.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "support/AudioFixtures.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// 0.5 as the clips' 16-bit samples hold it.
constexpr int16_t kHalf = 16384;

// Two clocks move separately here, and the order of calls in a test decides which goes first. Left
// and Mix make the output mix, which moves the mixer clock and the channels' positions; Frame
// moves the game time and runs the manager's update without mixing. The helpers remember the
// objects and clips they make, so a test body need not delete them.
class AudioSourcePlayback : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        Start();
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
        m_Time->SetTime(0.0);
    }
    void TearDown() override
    {
        // The game objects go before the clips their sources may still be playing, and both go
        // before the managers.
        for (Ormel::GameObject* gameObject : m_Made)
            DestroyObjectHighLevel(gameObject);
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        // The slot is emptied before the delete, so the context does not point at a dead
        // TimeManager.
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        AudioManagerFixture::TearDown();
    }
    AudioClip* Clip(float seconds, uint32_t frequency = 48000, bool threeD = false)
    {
        // Rounded, so that a float product just under a whole number does not lose a frame: 0.1 s
        // at 48000 Hz gives 4800 frames.
        return Clip(ConstantWav((uint32_t)std::lround(seconds * (float)frequency), frequency, kHalf), threeD, 0,
                    kFmodSoundTypeWav);
    }
    // The bytes may be of any format the kit reads, in spite of the name wav, and type has to name
    // that format: the streaming test passes Ogg Vorbis data with its own constant.
    AudioClip* Clip(const std::string& wav, bool threeD, int32_t stream, int32_t type)
    {
        auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
        clip->SetName("Constant");
        clip->InitFromMemory(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), threeD, false, stream, false,
                             type, 0);
        m_Clips.push_back(clip);
        return clip;
    }
    Ormel::GameObject* Object(const char* component, const Vector3f& at)
    {
        // The nullptr ends the variadic list of component names.
        Ormel::GameObject* gameObject =
            CreateGameObjectWithComponentsAndFlags("Sounding", true, 0, "Transform", component, nullptr);
        m_Made.push_back(gameObject);
        gameObject->GetTransform()->SetLocalPosition(at);
        return gameObject;
    }
    AudioSource* Source(AudioClip* clip, const Vector3f& at = Vector3f(0, 0, 0))
    {
        auto* source = static_cast<AudioSource*>(Object("AudioSource", at)->QueryComponent(kClassAudioSource));
        // A source refers to its clip by instance identifier, with 0 for no clip.
        source->SetClip(clip != nullptr ? clip->GetInstanceID() : 0);
        return source;
    }
    AudioListener* Listener(const Vector3f& at)
    {
        auto* listener = static_cast<AudioListener*>(Object("AudioListener", at)->QueryComponent(kClassAudioListener));
        // Switched off and on after it has its place, so that the listener made last is also the
        // one registered last, which is the one distances are measured from.
        listener->SetEnabled(false);
        listener->SetEnabled(true);
        return listener;
    }
    // The left channel of the next frames.
    std::vector<float> Left(uint32_t frames)
    {
        // The mix is interleaved stereo, so frame i has its left sample at 2 * i.
        const std::vector<float> mixed = Mix(frames);
        std::vector<float> left(frames);
        for (uint32_t i = 0; i < frames; ++i)
            left[i] = mixed[2 * i];
        return left;
    }
    // The level one unattenuated 2D channel of the clips mixes at.
    float FullLevel()
    {
        // Played straight on a channel, with no source involved. The tests compare with this
        // measured level and not with 0.5, so they do not depend on how the mixer spreads a mono
        // clip over two speakers. It mixes 64 frames, so a test that uses it does not begin at the
        // mixer clock's earlier value.
        FmodChannel* channel = Clip(0.1f)->CreateChannel();
        FmodChannelSetPaused(channel, false);
        const float level = Left(64)[32];
        // Left running, this channel would add its level to whatever the test measures next.
        FmodChannelStop(channel);
        return level;
    }
    void Frame(double seconds)
    {
        // The time moves first, so the update sees the frame's full length; velocities are worked
        // out from it.
        m_Time->SetTime(m_Time->GetCurTime() + seconds);
        m_Manager->Update();
    }
    static uint32_t PositionOf(FmodChannel* channel)
    {
        uint32_t frames = 0;
        EXPECT_EQ(FmodChannelGetPosition(channel, &frames), kFmodOk);
        return frames;
    }
    static bool Runs(FmodChannel* channel)
    {
        bool playing = false;
        // An error counts as not running, so a handle the kit no longer accepts gives false as
        // well.
        return FmodChannelIsPlaying(channel, &playing) == kFmodOk && playing;
    }
    bool Listed(AudioSource* source) const
    {
        for (const List<AudioSource>* list : {&m_Manager->GetPlayingSources(), &m_Manager->GetPausedSources()})
            for (const ListNode<AudioSource>* node = list->Begin(); node != list->End(); node = node->GetNext())
                if (node->GetOwner() == source)
                    return true;
        return false;
    }

    TimeManager* m_Time = nullptr;
    std::vector<Ormel::GameObject*> m_Made;
    std::vector<AudioClip*> m_Clips;
};

TEST_F(AudioSourcePlayback, PlayResumesOrRestartsWhileOneShotsGoOnAndStopLeavesThemUnlessAll)
{
    const float full = FullLevel();
    ASSERT_GT(full, 0.1f);
    AudioClip* clip = Clip(2.0f);
    AudioSource* source = Source(clip);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // Kept to tell a resume, which holds on to the channel, from a restart, which takes a new one.
    FmodChannel* first = source->GetChannel();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(Left(1000)[500], full, 1e-4f);
    EXPECT_TRUE(Listed(source));

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Left(1000)[500], 0.0f);
    source->Play();
    EXPECT_EQ(source->GetChannel(), first) << "a paused source resumes";
    Left(1000);
    // 1000 frames before the pause and 1000 after it; the 1000 mixed while paused do not count.
    EXPECT_EQ(PositionOf(first), 2000u) << "where it stood";

    source->PlayOneShot(clip->GetInstanceID(), 1.0f);
    ASSERT_EQ(source->GetOneShotCount(), 1);
    source->Play();
    EXPECT_NE(source->GetChannel(), first) << "a playing source restarts on a new channel";
    EXPECT_FALSE(Runs(first));
    // Nothing has been mixed since the restart, so the new channel still stands at its first
    // frame.
    EXPECT_EQ(PositionOf(source->GetChannel()), 0u);
    // Two constant signals add up: the restarted clip and the one-shot give twice the level of
    // one.
    EXPECT_NEAR(Left(64)[32], 2.0f * full, 1e-4f) << "the one-shot goes on beside it";

    source->Stop(false);
    EXPECT_EQ(source->GetChannel(), nullptr);
    EXPECT_EQ(source->GetOneShotCount(), 1);
    EXPECT_TRUE(Listed(source)) << "its one-shot keeps it listed";
    EXPECT_NEAR(Left(64)[32], full, 1e-4f);
    source->Stop(true);
    EXPECT_EQ(source->GetOneShotCount(), 0);
    EXPECT_FALSE(Listed(source));
    EXPECT_EQ(Left(64)[32], 0.0f);
}

TEST_F(AudioSourcePlayback, TheGlobalPauseHoldsOneShotsAndResumesThem)
{
    const float full = FullLevel();
    AudioClip* clip = Clip(2.0f);
    // A source without a clip can still play one-shots, since each brings its own clip.
    AudioSource* shots = Source(nullptr);
    shots->PlayOneShot(clip->GetInstanceID(), 1.0f);
    AudioSource* both = Source(clip);
    both->Play();
    both->PlayOneShot(clip->GetInstanceID(), 1.0f);
    ASSERT_EQ(shots->GetOneShotCount(), 1);
    // Three channels sound: the one-shot of shots, and the clip and the one-shot of both.
    EXPECT_NEAR(Left(1000)[500], 3.0f * full, 1e-4f);

    m_Manager->SetPause(true);
    EXPECT_EQ(Left(1000)[500], 0.0f) << "every channel holds, the one-shots too";
    // A one-shot asked for while paused waits as well.
    shots->PlayOneShot(clip->GetInstanceID(), 1.0f);
    EXPECT_EQ(Left(1000)[500], 0.0f);

    m_Manager->SetPause(false);
    EXPECT_NEAR(Left(1000)[500], 4.0f * full, 1e-4f) << "all of them run again";
    // 1000 frames before the pause and 1000 after it. The two blocks mixed in between are left
    // out.
    EXPECT_EQ(PositionOf(both->GetChannel()), 2000u) << "the paused blocks moved nothing on";
    // The 2 s one-shots end 2 s of mixing after they began, not counting the pause.
    Left(96000 - 2000 - 100);
    // The first one-shots have played 2000 + 93900 = 95900 of their 96000 frames, so sample 50 of
    // this block is still theirs and the block's end is past them. The one asked for while paused
    // began 1000 frames later and has 900 left after this block.
    EXPECT_NEAR(Left(200)[50], 4.0f * full, 1e-4f);
    Frame(0.02);
    EXPECT_EQ(shots->GetOneShotCount(), 1) << "the first has ended, the one asked for while paused plays on";
    EXPECT_EQ(both->GetOneShotCount(), 0);
}

TEST_F(AudioSourcePlayback, EveryPlayStartsAtTheOffsetTheTimeGaveAStopLeavesIt)
{
    AudioSource* source = Source(Clip(2.0f));
    // 0.5 s at 48000 Hz is frame 24000, where both plays below must begin.
    source->SetTime(0.5f);
    source->Play();
    EXPECT_EQ(PositionOf(source->GetChannel()), 24000u);
    Left(1000);
    source->Stop();
    // The 1000 frames played would have brought the time to about 0.521 s. Stop goes back to the
    // offset that was set, neither to 0 nor to the place reached.
    EXPECT_NEAR(source->GetTime(), 0.5f, 1e-6f) << "where the next play starts";
    source->Play();
    EXPECT_EQ(PositionOf(source->GetChannel()), 24000u);
}

TEST_F(AudioSourcePlayback, ASourceInAReverbZoneLeavesATailUnlessItBypassesTheZones)
{
    Listener(Vector3f(0, 0, 0));
    auto* zone = static_cast<AudioReverbZone*>(
        Object("AudioReverbZone", Vector3f(0, 0, 2))->QueryComponent(kClassAudioReverbZone));
    ASSERT_NE(zone->GetReverb(), nullptr);
    // A 0.1 s clip: what sounds after its 4800 frames is the zone's.
    AudioClip* clip = Clip(0.1f);
    // Returns the energy, a sum of squares, that the left channel holds after the clip's own
    // frames. Each call plays a new source, and the finished ones stay until TearDown.
    auto tail = [&](bool bypass) {
        AudioSource* source = Source(clip);
        source->SetBypassReverbZones(bypass);
        source->Play();
        // An update comes before the mix, so a zone that was just moved or switched is heard as it
        // now stands.
        Frame(0.02);
        const std::vector<float> heard = Left(48000);
        double energy = 0.0;
        for (size_t i = 4800; i < heard.size(); ++i)
            energy += (double)heard[i] * heard[i];
        // Two more seconds let a tail die away before the next case.
        Left(96000);
        return energy;
    };
    // Before anything fed the zone: not a trace.
    EXPECT_EQ(tail(true), 0.0) << "a source that bypasses the zones";
    EXPECT_GT(tail(false), 1.0) << "the zone's tail after the clip";
    zone->SetEnabled(false);
    // An exact 0 is possible here only because the previous call mixed on until its tail was gone.
    EXPECT_EQ(tail(false), 0.0) << "a disabled zone";
    zone->SetEnabled(true);
    EXPECT_GT(tail(false), 1.0);
    // The zone moves and the source stays at the listener. What silences the reverb is the
    // distance from listener to zone, now 20 where it was 2.
    zone->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(0, 0, 20));
    EXPECT_EQ(tail(false), 0.0) << "a listener beyond the zone's outer distance";
}

TEST_F(AudioSourcePlayback, VolumesPitchAndClipsReachTheChannels)
{
    const float full = FullLevel();
    AudioSource* source = Source(Clip(2.0f));
    source->SetVolume(0.8f);
    source->PlayOneShot(Clip(1.0f)->GetInstanceID(), 0.5f);
    // The one-shot's own scale multiplies the source's volume: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(Left(64)[32], 0.4f * full, 1e-4f);
    source->SetVolume(0.5f);
    // The scale of 0.5 given at the start is kept and multiplied by the new volume: 0.5 * 0.5 =
    // 0.25.
    EXPECT_NEAR(Left(64)[32], 0.25f * full, 1e-4f) << "a new volume reaches the one-shot";
    source->Stop(true);

    AudioSource* slow = Source(Clip(1.0f, 22050));
    slow->SetPitch(2.0f);
    slow->Play();
    float frequency = 0.0f;
    ASSERT_EQ(FmodChannelGetFrequency(slow->GetChannel(), &frequency), kFmodOk);
    // Pitch multiplies the clip's own rate: 22050 * 2 = 44100.
    EXPECT_FLOAT_EQ(frequency, 44100.0f);
    slow->SetPitch(0.5f);
    FmodChannelGetFrequency(slow->GetChannel(), &frequency);
    // Worked out from the clip's 22050 again and not from the 44100 just set, which would give
    // 22050.
    EXPECT_FLOAT_EQ(frequency, 11025.0f);

    FmodChannel* channel = slow->GetChannel();
    slow->SetClip(slow->GetClip());
    EXPECT_EQ(slow->GetChannel(), channel) << "the same clip again does not stop";
    EXPECT_TRUE(slow->IsPlaying());
    slow->SetClip(Clip(1.0f)->GetInstanceID());
    EXPECT_FALSE(slow->IsPlaying()) << "another clip stops it";

    slow->SetEnabled(false);
    LogRecorder log;
    slow->Play();
    slow->PlayOneShot(slow->GetClip(), 1.0f);
    // Play and PlayOneShot each log once, and the message carries the source's identifier so that
    // it can be traced to its object.
    ASSERT_EQ(log.CountContaining("Can not play a disabled audio source"), 2) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].instanceID, slow->GetInstanceID());
    EXPECT_EQ(slow->GetChannel(), nullptr);
    EXPECT_EQ(slow->GetOneShotCount(), 0);
}

TEST_F(AudioSourcePlayback, AStreamedClipPlaysOnAnInstanceEachAndTheOldOwnerHearsItsChannelEnd)
{
    // 960 frames are 20 ms, short enough for the one block of 4096 mixed below to run past the
    // end.
    AudioClip* clip = Clip(EncodeVorbisFixture(1, 48000, SineFixture(1, 48000, 440.0f, 960)), false,
                           AudioClip::kCompressedInMemory, kFmodSoundTypeOggVorbis);
    // Loading alone makes the first instance. An instance serves one channel at a time, so the
    // second source playing beside the first needs another.
    ASSERT_EQ(clip->GetInstances().size(), 1u);
    AudioSource* first = Source(clip);
    AudioSource* second = Source(clip);
    first->Play();
    second->Play();
    ASSERT_NE(first->GetChannel(), nullptr);
    ASSERT_NE(second->GetChannel(), nullptr);
    EXPECT_EQ(clip->GetInstances().size(), 2u);
    FmodChannel* ended = first->GetChannel();
    // Mixed without a Frame, so the channels end while the manager has had no update in which to
    // notice.
    Left(4096);
    ASSERT_FALSE(Runs(ended)) << "the short clip has run out";
    EXPECT_TRUE(Listed(first)) << "nothing told it yet";

    AudioSource* third = Source(clip);
    third->Play();
    EXPECT_EQ(clip->GetInstances().size(), 2u) << "the finished instance serves again";
    // Both instances have finished by now, and the first in the list is taken. It was the first
    // source's, so that source must let go of its channel and leave the list, or it would go on
    // steering a sound that is now the third's.
    EXPECT_EQ(clip->GetInstances()[0].channel, third->GetChannel());
    EXPECT_EQ(first->GetChannel(), nullptr) << "its channel ended";
    EXPECT_FALSE(Listed(first));
    EXPECT_TRUE(third->IsPlaying());
}

TEST_F(AudioSourcePlayback, DelaysStartOnTheMixerClockAndTheGlobalPauseMovesThem)
{
    const float full = FullLevel();
    AudioSource* source = Source(Clip(3.0f));
    // A negative argument is a delay in seconds, counted from the mixer clock at the next update
    // and not from this call.
    source->Play(-1.0);
    EXPECT_EQ(Left(480)[100], 0.0f) << "silent until the update gives the start";
    // Read before the update, which mixes nothing, so this is the clock the start is counted from.
    const uint64_t updated = m_Manager->GetDSPClock();
    Frame(0.02);
    EXPECT_TRUE(source->HasScheduledStart());
    const std::vector<float> heard = Left(49000);
    // Turns the start on the mixer clock into an index of heard. The clock now stands at the end
    // of the block, so the block began 49000 frames earlier: updated + 48000 - (updated + 49000) +
    // 49000 = 48000.
    const uint32_t delay = (uint32_t)(updated + 48000 - m_Manager->GetDSPClock() + 49000);
    ASSERT_LT(delay, 49000u);
    EXPECT_EQ(heard[delay - 1], 0.0f);
    EXPECT_NEAR(heard[delay], full, 1e-4f) << "one second after the update";

    AudioSource* atOnce = Source(Clip(1.0f));
    atOnce->Play(0.0);
    source->Stop();
    // With a delay of 0 the very first frame mixed is already at full level, and no update is
    // needed. The other source was stopped so that this one is heard alone.
    EXPECT_NEAR(Left(16)[0], full, 1e-4f);
    atOnce->Stop();

    source->Play(-0.5);
    Frame(0.02);
    FmodChannel* channel = source->GetChannel();
    const uint64_t endAt = m_Manager->GetDSPClock() + 96000;
    // The kit takes the 64-bit clock value as two 32-bit halves, the high one first.
    FmodChannelSetDelay(channel, kFmodDelayDspClockEnd, (uint32_t)(endAt >> 32), (uint32_t)endAt);
    // The end was set on the channel directly, so the source has to be told that it has one.
    source->SetHasScheduledEnd(true);
    uint32_t high = 0, startLow = 0;
    FmodChannelGetDelay(channel, kFmodDelayDspClockStart, &high, &startLow);
    // The pause lasts 48000 frames, longer than the 24000 the source still has to wait. A start
    // that stayed put would have gone by when the sound resumes, so start and end must both move
    // by the length of the pause.
    m_Manager->SetPause(true);
    Left(48000);
    m_Manager->SetPause(false);
    uint32_t movedStart = 0, movedEnd = 0;
    FmodChannelGetDelay(channel, kFmodDelayDspClockStart, &high, &movedStart);
    FmodChannelGetDelay(channel, kFmodDelayDspClockEnd, &high, &movedEnd);
    EXPECT_EQ(movedStart, startLow + 48000u);
    EXPECT_EQ(movedEnd, (uint32_t)endAt + 48000u);
}

TEST_F(AudioSourcePlayback, ThreeDSourcesFollowTheirGainAndMeasureFromTheLastListener)
{
    Listener(Vector3f(0, 0, 100));
    // Registered last, so it counts. From the one at z = 100 the first case would be 99.5 units
    // away and not 0.5.
    Listener(Vector3f(0, 0, 0));
    AudioClip* clip = Clip(2.0f, 48000, true);
    struct Case
    {
        float distance;
        float gain;
    };
    // With the default minimum distance of 1 the gain is 1 / distance beyond it, as in 1 / 4 =
    // 0.25, and stays 1 within it. The case with gain 1 has to come first, because it sets
    // nearLevel for the others.
    const Case cases[] = {{0.5f, 1.0f}, {4.0f, 0.25f}, {8.0f, 0.125f}};
    float nearLevel = 0.0f;
    for (const Case& c : cases)
    {
        AudioSource* source = Source(clip, Vector3f(0, 0, c.distance));
        source->Play();
        Frame(0.02);
        float audibility = 0.0f;
        const float level = Left(64)[32];
        ASSERT_EQ(FmodChannelGetAudibility(source->GetChannel(), &audibility), kFmodOk);
        EXPECT_NEAR(audibility, c.gain, 1e-5f) << c.distance;
        if (c.gain == 1.0f)
            nearLevel = level;
        EXPECT_NEAR(level, nearLevel * c.gain, 1e-4f) << c.distance;
        source->Stop();
    }

    // Pan level over the distance from the listener registered last.
    AudioSource* source = Source(clip, Vector3f(0, 0, 5));
    AnimationCurve::Key keys[2] = {};
    keys[0].time = 0.0f;
    keys[0].value = 1.0f;
    keys[1].time = 1.0f;
    keys[1].value = 0.0f;
    // The source hands its curve out as const. The test edits it in place, which is why the change
    // further down is followed by CheckConsistency.
    AnimationCurve& panLevel = const_cast<AnimationCurve&>(source->GetPanLevelCurve());
    panLevel.SetKeys(keys, 2);
    source->SetMaxDistance(10.0f);
    source->Play();
    Frame(0.02);
    FmodChannelSettings settings = {};
    ASSERT_EQ(FmodChannelGetSettings(source->GetChannel(), &settings), kFmodOk);
    // The curve is read at distance over maximum distance: 5 / 10 = 0.5, halfway between its
    // values 1 and 0.
    EXPECT_NEAR(settings.panLevel, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(settings.position.z, 5.0f);
    // Moved 1 unit in a 0.02 s frame.
    source->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(1, 0, 5));
    Frame(0.02);
    FmodChannelGetSettings(source->GetChannel(), &settings);
    // 1 unit in 0.02 s is 50 units a second.
    EXPECT_NEAR(settings.velocity.x, 50.0f, 1e-3f);
    // The listener is now sqrt(1 + 25), about 5.1 units away, so the curve is read at 0.51 and
    // gives slightly less than before.
    EXPECT_NEAR(settings.panLevel, AnimationCurveEvaluateWithoutCache(panLevel, std::sqrt(26.0f) / 10.0f), 1e-5f)
        << "the curve follows the distance";
    EXPECT_LT(settings.panLevel, 0.499f);
    // A curve held again is read again, though nothing moved.
    keys[0].value = 0.2f;
    // With a single key the curve has the same value at every distance, so 0.2 can come only from
    // the new key.
    panLevel.SetKeys(keys, 1);
    source->CheckConsistency();
    Frame(0.02);
    FmodChannelGetSettings(source->GetChannel(), &settings);
    EXPECT_NEAR(settings.panLevel, 0.2f, 1e-5f);
}

TEST_F(AudioSourcePlayback, TheThreeDUpdateFollowsEveryChangeAndGivesAChannelTurned3DItsPlace)
{
    Listener(Vector3f(0, 0, 0));
    AudioSource* source = Source(Clip(2.0f, 48000, true), Vector3f(0, 0, 5));
    Transform* transform = source->GetGameObject()->GetTransform();
    source->Play();
    Frame(0.02);
    FmodChannelSettings settings = {};
    // A failed ASSERT in here leaves the lambda and not the test, which then goes on with the
    // settings read before.
    auto read = [&settings, source] {
        ASSERT_EQ(FmodChannelGetSettings(source->GetChannel(), &settings), kFmodOk);
    };
    read();
    EXPECT_FLOAT_EQ(settings.position.z, 5.0f);
    EXPECT_FLOAT_EQ(settings.coneOrientation.z, 1.0f);
    // Turned a quarter round the vertical axis: the cone faces +x, the place stays.
    transform->SetLocalRotation(EulerToQuaternion(Vector3f(0, 1.5707964f, 0)));
    Frame(0.02);
    read();
    EXPECT_NEAR(settings.coneOrientation.x, 1.0f, 1e-5f);
    EXPECT_NEAR(settings.coneOrientation.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(settings.position.z, 5.0f);
    // Moved 2 units in a frame, then standing still: the velocity goes back to 0.
    transform->SetLocalPosition(Vector3f(2, 0, 5));
    Frame(0.02);
    read();
    EXPECT_FLOAT_EQ(settings.position.x, 2.0f);
    // 2 units in 0.02 s are 100 units a second.
    EXPECT_NEAR(settings.velocity.x, 100.0f, 1e-3f);
    Frame(0.02);
    read();
    // Needs an update in which nothing moved. If such a frame were skipped, the channel would keep
    // 100 and its Doppler shift.
    EXPECT_FLOAT_EQ(settings.velocity.x, 0.0f);
    // A paused source is left where it was until it plays again.
    source->Pause();
    transform->SetLocalPosition(Vector3f(4, 0, 5));
    Frame(0.02);
    read();
    EXPECT_FLOAT_EQ(settings.position.x, 2.0f);
    source->Play();
    Frame(0.02);
    read();
    EXPECT_FLOAT_EQ(settings.position.x, 4.0f);

    // A 2D channel refuses a position; once the channel is 3D it is given its place.
    AudioSource* flat = Source(Clip(2.0f), Vector3f(0, 0, 3));
    flat->Play();
    Frame(0.02);
    // The mode is changed on the channel, past the source. The object has not moved, so the next
    // update has to place the channel for the change of mode alone.
    ASSERT_EQ(FmodChannelSetMode(flat->GetChannel(), kFmod3D), kFmodOk);
    Frame(0.02);
    ASSERT_EQ(FmodChannelGetSettings(flat->GetChannel(), &settings), kFmodOk);
    EXPECT_FLOAT_EQ(settings.position.z, 3.0f);
}

TEST_F(AudioSourcePlayback, FiltersActAfterTheDryGroupUnlessBypassedAndTheListenersOnEverySourceThatHearsThem)
{
    const float full = FullLevel();
    std::string error;
    // A distortion at level 0.5 lifts the clips' constant 0.5 to 0.75.
    auto distort = [&error](Ormel::GameObject* gameObject) {
        auto* filter = static_cast<AudioDistortionFilter*>(
            CreateAndAddComponent(*gameObject, kClassAudioDistortionFilter, &error));
        EXPECT_NE(filter, nullptr) << error;
        return filter;
    };
    AudioSource* source = Source(Clip(2.0f));
    distort(source->GetGameObject());
    source->Play();
    // 0.75 over 0.5 is 1.5 times the level without a filter.
    EXPECT_NEAR(Left(64)[32], full * 1.5f, 1e-4f);
    source->SetBypassEffects(true);
    EXPECT_NEAR(Left(64)[32], full, 1e-4f) << "the dry group goes round the filter";
    source->SetBypassEffects(false);
    EXPECT_NEAR(Left(64)[32], full * 1.5f, 1e-4f);
    source->Stop();

    // The listener's filter sits in "FX_IgnoreVol": a plain source hears it, one that bypasses
    // listener effects does not.
    AudioListener* listener = Listener(Vector3f(0, 0, 0));
    distort(listener->GetGameObject());
    AudioSource* plain = Source(Clip(2.0f));
    plain->Play();
    // This source has no filter of its own, so the factor of 1.5 is the listener's.
    EXPECT_NEAR(Left(64)[32], full * 1.5f, 1e-4f);
    plain->Stop();

    // Without a clip a built-in filter cannot be played.
    AudioSource* silent = Source(nullptr);
    // The warning quotes the object's name, so the test sets one to look for.
    silent->GetGameObject()->SetName("Quiet");
    distort(silent->GetGameObject());
    LogRecorder log;
    silent->Play();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource "
              "(Quiet).");
    EXPECT_EQ(silent->GetChannel(), nullptr);
}

TEST_F(AudioSourcePlayback, ALowPassCutoffFollowsItsCurveByTheDistanceFromTheListener)
{
    Listener(Vector3f(0, 0, 0));
    AudioSource* source = Source(Clip(2.0f, 48000, true), Vector3f(0, 0, 5));
    source->SetMaxDistance(10.0f);
    std::string error;
    auto* lowPass = static_cast<AudioLowPassFilter*>(
        CreateAndAddComponent(*source->GetGameObject(), kClassAudioLowPassFilter, &error));
    ASSERT_NE(lowPass, nullptr) << error;
    AnimationCurve::Key keys[2] = {};
    // The keys start zeroed, so only the non-zero fields are set: the curve runs from 1 at time 0
    // to 0 at time 1.
    keys[0].value = 1.0f;
    keys[1].time = 1.0f;
    lowPass->GetLowpassLevelCurve().SetKeys(keys, 2);
    source->Play();
    Frame(0.02);
    // The distance of 5 over the maximum of 10 reads the curve at 0.5, which gives 22000 - 10995 =
    // 11005.
    EXPECT_NEAR(lowPass->GetCutoffFrequency(), 22000.0f - 21990.0f * 0.5f, 0.05f);
    float cutoff = 0.0f;
    // Read back from the DSP, to show that the value reached the kit and not just the component.
    ASSERT_EQ(FmodDspGetParameter(lowPass->GetDspIfMade(), 0, &cutoff), kFmodOk);
    EXPECT_FLOAT_EQ(cutoff, lowPass->GetCutoffFrequency());
}

TEST_F(AudioSourcePlayback, UnderARigidBodyTheSourceMovesInTheFixedStepWithTheBodysVelocity)
{
    ASSERT_NE(GetPhysicsModule(), nullptr);
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Kart", true, 0, "Transform", "Rigidbody",
                                                                           "AudioSource", nullptr);
    m_Made.push_back(gameObject);
    auto* source = static_cast<AudioSource*>(gameObject->QueryComponent(kClassAudioSource));
    source->SetClip(Clip(2.0f, 48000, true)->GetInstanceID());
    auto* body = static_cast<Rigidbody*>(gameObject->QueryComponent(kClassRigidbody));
    body->SetVelocity(Vector3f(0, 0, 7));
    source->Play();
    // Moved after Play, so the channel still has its first place until something updates it.
    gameObject->GetTransform()->SetLocalPosition(Vector3f(0, 0, 3));
    Frame(0.02);
    FmodChannelSettings settings = {};
    ASSERT_EQ(FmodChannelGetSettings(source->GetChannel(), &settings), kFmodOk);
    EXPECT_FLOAT_EQ(settings.position.z, 0.0f) << "the frame's update leaves it";
    m_Manager->FixedUpdate();
    FmodChannelGetSettings(source->GetChannel(), &settings);
    EXPECT_FLOAT_EQ(settings.position.z, 3.0f);
    // Compared with what the body reports now and not with 7, so a change made to it since does
    // not matter. The check below rules out that both are just 0.
    EXPECT_NEAR(settings.velocity.z, body->GetVelocity().z, 1e-5f);
    EXPECT_NE(settings.velocity.z, 0.0f);

    // A body that joins a source already playing gives its velocity from the next step on, and
    // once it leaves the motion does again.
    Ormel::GameObject* late = CreateGameObjectWithComponentsAndFlags("Late", true, 0, "Transform", "AudioSource", nullptr);
    m_Made.push_back(late);
    auto* lateSource = static_cast<AudioSource*>(late->QueryComponent(kClassAudioSource));
    lateSource->SetClip(Clip(2.0f, 48000, true)->GetInstanceID());
    lateSource->Play();
    Frame(0.02);
    std::string error;
    auto* lateBody = static_cast<Rigidbody*>(CreateAndAddComponent(*late, kClassRigidbody, &error));
    ASSERT_NE(lateBody, nullptr) << error;
    lateBody->SetVelocity(Vector3f(0, 0, 9));
    late->GetTransform()->SetLocalPosition(Vector3f(0, 0, 1));
    // This source began to play without a body, and a frame's update still moves it, where the
    // kart had to wait for FixedUpdate. Its velocity is the body's already: the motion would give
    // 1 / 0.02 = 50.
    Frame(0.02);
    ASSERT_EQ(FmodChannelGetSettings(lateSource->GetChannel(), &settings), kFmodOk);
    EXPECT_FLOAT_EQ(settings.position.z, 1.0f);
    EXPECT_NEAR(settings.velocity.z, lateBody->GetVelocity().z, 1e-5f);
    EXPECT_NE(settings.velocity.z, 50.0f);
    DestroyObjectHighLevel(lateBody);
    late->GetTransform()->SetLocalPosition(Vector3f(0, 0, 2));
    Frame(0.02);
    FmodChannelGetSettings(lateSource->GetChannel(), &settings);
    // With the body gone the motion counts again: from z = 1 to z = 2 in 0.02 s is 50.
    EXPECT_NEAR(settings.velocity.z, 50.0f, 1e-3f);
}
} // namespace

namespace
{
TEST_F(AudioSourcePlayback, TheOutputWritesWhatItMixedToAWavFile)
{
    const float full = FullLevel();
    const std::string path = ::testing::TempDir() + "audio_capture.wav";
    // Begun after FullLevel has mixed its frames, so the file holds just the 3000 mixed below.
    ASSERT_EQ(FmodSystemSetOutputCapture(m_Manager->GetKitSystem(), path.c_str()), kFmodOk);
    AudioSource* source = Source(Clip(1.0f));
    source->Play();
    const std::vector<float> mixed = Mix(3000);
    // The capture is ended before the file is opened, so that the test reads it whole.
    ASSERT_EQ(FmodSystemSetOutputCapture(m_Manager->GetKitSystem(), nullptr), kFmodOk);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // 16 bytes more than expected, so a file that is too long shows in the size and is not cut to
    // the right one.
    std::vector<uint8_t> bytes(44 + 3000 * 4 + 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    std::remove(path.c_str());
    ASSERT_EQ(bytes.size(), 44u + 3000u * 4u) << "a header and 3000 stereo 16-bit frames";
    // Reads a little-endian number of size bytes, whatever the byte order of the machine.
    auto word = [&bytes](size_t at, int size) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= (uint32_t)bytes[at + i] << (8 * i);
        return value;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + 12000 - 8 = 12036.
    EXPECT_EQ(word(4, 4), 36u + 12000u);
    EXPECT_EQ(word(22, 2), 2u);
    EXPECT_EQ(word(24, 4), 48000u);
    EXPECT_EQ(word(40, 4), 12000u);
    for (size_t frame : {0u, 1500u, 2999u})
    {
        // A frame takes 4 bytes with the left sample first. The cast to int16_t brings back the
        // sign that word drops.
        const int16_t left = (int16_t)word(44 + frame * 4, 2);
        // The tolerance is about two steps of a 16-bit sample, enough for the rounding when the
        // float mix is written.
        EXPECT_NEAR(left / 32767.0f, mixed[2 * frame], 1.0f / 16384.0f) << frame;
        EXPECT_NEAR(left / 32767.0f, full, 1.0f / 16384.0f) << frame;
    }
    EXPECT_EQ(FmodSystemSetOutputCapture(m_Manager->GetKitSystem(), "/nonexistent-folder/x.wav"), kFmodErrFileNotFound);
}
} // namespace
