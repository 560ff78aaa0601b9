// Applying the settings, the global pause on the mixer clock, scheduled sources, the lists, the
// memory callbacks' labels, the scratch arrays and the update mode.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Allocator/MemoryLabel.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/Object.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
// Works the manager after its start: settings are applied, sources move between the scheduled,
// playing and paused lists, and listeners and zones are updated. Mix drives time here, because the
// mixer clock counts the samples mixed and pauses and scheduled starts are measured on it. Sources
// are made without a game object and given channels by hand, and each test deletes its own. The
// memory and update mode tests need no started kit.
typedef AudioManagerFixture AudioManagerWork;

// The caller owns the source and has to delete it; no game object would do so.
AudioSource* NewSource()
{
    return static_cast<AudioSource*>(CreateObjectOfClass(kClassAudioSource, 0, kMemBaseObject, kCreateObjectDefault));
}

// The mixer clock shows whether a restart took place: it runs on when the settings are merely
// applied again and goes back to 0 when the kit is started anew.
TEST_F(AudioManagerWork, AfterLoadAppliesTheSettingsAndRestartsOnlyForAnotherSpeakerMode)
{
    m_Manager->SetVolume(0.75f);
    m_Manager->SetDopplerFactor(2.0f);
    m_Manager->SetRolloffScale(3.0f);
    Start();
    float volume = 0.0f;
    FmodChannelGroupGetVolume(m_Manager->GetFXUseVolumeGroup(), &volume);
    EXPECT_EQ(volume, 0.75f);
    FmodChannelGroupGetVolume(m_Manager->GetFXIgnoreVolumeGroup(), &volume);
    // The volume belongs to the UseVol groups; their parents stay at 1, or it would be applied
    // twice on the way up.
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(KitState().dopplerScale, 2.0f);
    EXPECT_EQ(KitState().distanceFactor, 1.0f);
    EXPECT_EQ(KitState().rolloffScale, 3.0f);

    // A playing source of the old start is stopped by the restart.
    AudioSource* source = NewSource();
    FmodChannel* channel = m_Manager->PlaySound(Constant(0.5f), 0);
    source->SetChannel(channel);
    FmodSystem* system = m_Manager->GetKitSystem();
    // Moves the clock off 0, so that a restart can be told from none.
    Mix(100);
    // The same mode: no restart, the clock runs on.
    m_Manager->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(m_Manager->GetDSPClock(), 100u);
    bool playing = false;
    EXPECT_EQ(FmodChannelIsPlaying(channel, &playing), kFmodOk);

    m_Manager->SetDefaultSpeakerMode(kFmodSpeakerModeMono);
    FmodTestSetDrivers(1, 0, kFmodSpeakerMode7Point1);
    m_Manager->AfterLoad(kAfterLoadFromDisk);
    // Restarted once: the same system, a new clock and tree, the source silent.
    EXPECT_EQ(m_Manager->GetKitSystem(), system);
    EXPECT_EQ(m_Manager->GetDSPClock(), 0u);
    EXPECT_EQ(m_Manager->GetAppliedSpeakerMode(), kFmodSpeakerModeMono);
    EXPECT_EQ(KitState().speakerMode, kFmodSpeakerModeMono);
    // The source has to let go of its channel, since the handle from before the restart is no
    // longer valid, as the next check shows.
    EXPECT_EQ(source->GetChannel(), nullptr);
    EXPECT_EQ(FmodChannelIsPlaying(channel, &playing), kFmodErrInvalidHandle);
    // The restart builds new groups, so the volume must be applied to them again.
    FmodChannelGroupGetVolume(m_Manager->GetNoFXUseVolumeGroup(), &volume);
    EXPECT_EQ(volume, 0.75f);
    FmodSystemMixNoSound(system, 10, nullptr);
    // The applied mode now equals the stored one, so a further load leaves the clock at 10.
    m_Manager->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(m_Manager->GetDSPClock(), 10u);
    DeleteObject(source);
}

// While paused, the mixer clock keeps running, so a fixed end time would come too early. Resuming
// adds the length of the pause: 24000 + 24000 = 48000 samples, which moves the end from 150000 to
// 198000.
TEST_F(AudioManagerWork, TheGlobalPauseActsOnceAndAddsThePausedSamplesToTheScheduledTimes)
{
    Start();
    AudioSource* source = NewSource();
    AudioSource* stopped = NewSource();
    FmodChannel* channel = m_Manager->PlaySound(Constant(0.5f), 0);
    source->SetChannel(channel);
    // Marks the source as having an end time, which is what resuming has to shift.
    source->SetHasScheduledEnd(true);
    FmodChannelSetDelay(channel, kFmodDelayDspClockEnd, 0, 150000);
    m_Manager->ListSource(*source, false);
    m_Manager->ListSource(*stopped, false);
    Mix(1000);

    m_Manager->SetPause(true);
    EXPECT_TRUE(m_Manager->GetPause());
    EXPECT_TRUE(source->GetOwnPaused());
    bool paused = false;
    FmodChannelGetPaused(channel, &paused);
    EXPECT_TRUE(paused);
    EXPECT_EQ(m_Manager->GetPausedSources().Count(), 1);
    EXPECT_EQ(m_Manager->GetPlayingSources().Count(), 1) << "a source that does not play stays";
    Mix(24000);
    // The second pause changes nothing: the pause still counts from the first.
    m_Manager->SetPause(true);
    Mix(24000);
    // A play while paused starts paused.
    FmodChannel* later = m_Manager->PlaySound(Constant(0.5f), 0);
    FmodChannelGetPaused(later, &paused);
    EXPECT_TRUE(paused);

    m_Manager->SetPause(false);
    EXPECT_EQ(m_Manager->GetTotalPausedSamples(), 48000u);
    EXPECT_FALSE(source->GetOwnPaused());
    FmodChannelGetPaused(channel, &paused);
    EXPECT_FALSE(paused);
    EXPECT_EQ(m_Manager->GetPausedSources().Count(), 0);
    // The resumed source joins the stopped one, which never left this list. The channel played
    // during the pause belongs to no source and isn't counted.
    EXPECT_EQ(m_Manager->GetPlayingSources().Count(), 2);
    // The delay is a 64-bit sample count in two halves. High starts at 1 so that the 0 below has
    // to be written by the kit.
    uint32_t high = 1, low = 0;
    FmodChannelGetDelay(channel, kFmodDelayDspClockEnd, &high, &low);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 150000u + 48000u);
    // Resuming twice adds nothing, so the end time can't be shifted a second time.
    m_Manager->SetPause(false);
    EXPECT_EQ(m_Manager->GetTotalPausedSamples(), 48000u);
    DeleteObject(source);
    DeleteObject(stopped);
}

// A negative time is a delay in seconds from the current clock, and 0.0 starts without one.
// ScheduleSource only queues the source; the next Update sets the start on the channel and moves
// the source to the playing or paused list by its own pause.
TEST_F(AudioManagerWork, ScheduledSourcesStartOnTheClockAndAreFiledByTheirPause)
{
    Start();
    Mix(500);
    AudioSource* delayed = NewSource();
    AudioSource* ownPaused = NewSource();
    AudioSource* heldByPause = NewSource();
    AudioSource* ignoresPause = NewSource();
    ignoresPause->SetIgnoreListenerPause(true);
    // A new source is paused on its own until it plays: the others are as after a play.
    for (AudioSource* source : {delayed, heldByPause, ignoresPause})
        source->SetOwnPaused(false);
    ownPaused->SetOwnPaused(true);
    for (AudioSource* source : {delayed, ownPaused, heldByPause, ignoresPause})
        source->SetChannel(m_Manager->PlaySound(Constant(1.0f), 1));
    m_Manager->ScheduleSource(*delayed, -0.1);
    m_Manager->ScheduleSource(*ownPaused, 0.0);
    EXPECT_EQ(m_Manager->GetScheduledSources().Count(), 2);
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetScheduledSources().Count(), 0);
    EXPECT_TRUE(delayed->HasScheduledStart());
    EXPECT_FALSE(ownPaused->HasScheduledStart());
    uint32_t high = 0, low = 0;
    FmodChannelGetDelay(delayed->GetChannel(), kFmodDelayDspClockStart, &high, &low);
    // The clock stood at 500 when the update ran, and 0.1 s at 48000 samples per second is 4800,
    // so the start falls at 5300.
    EXPECT_EQ(low, 500u + 4800u);
    EXPECT_EQ(m_Manager->GetPlayingSources().Count(), 1);
    EXPECT_EQ(m_Manager->GetPausedSources().Count(), 1);
    EXPECT_EQ(m_Manager->GetPausedSources().Begin()->GetOwner(), ownPaused);

    // Paused before the last two are scheduled, so their release in Update has to respect the
    // global pause for one and pass over it for the other.
    m_Manager->SetPause(true);
    m_Manager->ScheduleSource(*heldByPause, 0.0);
    m_Manager->ScheduleSource(*ignoresPause, 0.0);
    m_Manager->Update();
    bool paused = false;
    FmodChannelGetPaused(heldByPause->GetChannel(), &paused);
    EXPECT_TRUE(paused);
    FmodChannelGetPaused(ignoresPause->GetChannel(), &paused);
    EXPECT_FALSE(paused);
    // Removing unlinks both nodes.
    m_Manager->ScheduleSource(*delayed, -1.0);
    m_Manager->RemoveSource(*delayed);
    EXPECT_EQ(m_Manager->GetScheduledSources().Count(), 0);
    for (AudioSource* source : {delayed, ownPaused, heldByPause, ignoresPause})
        DeleteObject(source);
    // Deleting a source also takes it off the manager's lists; a node left behind would point at
    // freed memory.
    EXPECT_TRUE(m_Manager->GetPlayingSources().IsEmpty());
    EXPECT_TRUE(m_Manager->GetPausedSources().IsEmpty());
}

// Stands in for listeners and reverb zones and counts the calls it gets. Its node carries the
// owner, which is how GetFirstListener can return the behaviour from a list of nodes.
class CountingBehaviour : public Behaviour
{
public:
    CountingBehaviour() : Behaviour(kMemBaseObject, kCreateObjectDefault), node(this) {}
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    ListNode<Behaviour> node;
    int updates = 0;
    int fixedUpdates = 0;
};

// New listeners go to the front of the list, yet all of them are updated, not just the one heard.
// Zones take part in the frame update alone, so their fixed count stays 0.
TEST_F(AudioManagerWork, ListenersAndReverbZonesAreWalkedAndTheLastListenerComesFirst)
{
    CountingBehaviour first, second, zone;
    EXPECT_EQ(m_Manager->GetFirstListener(), nullptr);
    m_Manager->AddListener(first.node);
    m_Manager->AddListener(second.node);
    m_Manager->AddReverbZone(zone.node);
    EXPECT_EQ(m_Manager->GetFirstListener(), &second);
    // Without a kit nothing runs.
    m_Manager->Update();
    EXPECT_EQ(first.updates, 0);
    Start();
    m_Manager->Update();
    m_Manager->FixedUpdate();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(zone.updates, 1);
    EXPECT_EQ(first.fixedUpdates, 1);
    EXPECT_EQ(zone.fixedUpdates, 0);
    m_Manager->RemoveListener(second.node);
    // With the front node gone, the listener added earlier moves up.
    EXPECT_EQ(m_Manager->GetFirstListener(), &first);
    m_Manager->RemoveReverbZone(zone.node);
    m_Manager->Update();
    EXPECT_EQ(zone.updates, 1);
}

TEST(AudioKitMemoryLabels, KitTypesLandOnTheFourLabels)
{
    struct Case
    {
        uint32_t type;
        const char* label;
    };
    // Type 3 joins the bits of 1 and 2 but gets the general label, so the types are matched as
    // whole values. 0x10004 still counts as 4, so its high bit plays no part in the choice.
    const Case cases[] = {{1, "FMODStream"}, {2, "FMODStream"}, {4, "FMODSample"}, {8, "FMODExtraDSP"},
                          {0, "FMOD"},       {3, "FMOD"},       {16, "FMOD"},      {0x200, "FMOD"},
                          {0x10004, "FMODSample"}, {0x80000000u, "FMOD"}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(GetMemoryLabelName(AudioKitMemoryLabel(c.type)), c.label) << c.type;
        uint8_t* block = static_cast<uint8_t*>(AudioKitAlloc(40, c.type));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        std::memset(block, 7, 40);
        block = static_cast<uint8_t*>(AudioKitRealloc(block, 4000, c.type));
        ASSERT_NE(block, nullptr);
        // The last of the 40 bytes written survives the growth to 4000, so the old contents were
        // carried over.
        EXPECT_EQ(block[39], 7);
        AudioKitFree(block, c.type);
    }
    // A null block makes the reallocation act as a plain allocation, and freeing null is accepted.
    void* fresh = AudioKitRealloc(nullptr, 16, 4);
    EXPECT_NE(fresh, nullptr);
    AudioKitFree(fresh, 4);
    AudioKitFree(nullptr, 4);
}

// Views the array's data as floats with no check of type or length, so callers must pass a float
// array and stay below its Length.
float* Elements(brevix::ArrayBase* array)
{
    return reinterpret_cast<float*>(array->Data());
}

// One clip array of 4096 elements is held and returned for that count. Any other count used here
// gets a separate array filled from the held one, so repeated requests for 1024 give different
// arrays with the same contents.
TEST_F(AudioManagerWork, TheClipArrayIsKeptForItsCountAndOtherCountsGetACopy)
{
    Start();
    AudioScratchArrays& scratch = m_Manager->GetScratchArrays();
    EXPECT_EQ(&scratch, &m_Manager->GetScratchArrays());
    brevix::ArrayBase* clip = scratch.GetClipArray(4096);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Length(), 4096u);
    EXPECT_EQ(scratch.GetClipArray(4096), clip);
    Elements(clip)[0] = 1.5f;
    // 1023 is the last index of the 1024-element copy, so reading it back shows that the copy
    // reaches its end.
    Elements(clip)[1023] = 2.5f;
    brevix::ArrayBase* shorter = scratch.GetClipArray(1024);
    ASSERT_NE(shorter, nullptr);
    EXPECT_NE(shorter, clip);
    EXPECT_NE(scratch.GetClipArray(1024), shorter);
    EXPECT_EQ(shorter->Length(), 1024u);
    EXPECT_EQ(Elements(shorter)[0], 1.5f);
    EXPECT_EQ(Elements(shorter)[1023], 2.5f);
    brevix::ArrayBase* longer = scratch.GetClipArray(5000);
    EXPECT_EQ(Elements(longer)[1023], 2.5f);
    // The held array ends at 4096; the elements beyond it in the longer copy are zero.
    EXPECT_EQ(Elements(longer)[4999], 0.0f);

    // Buffer length × the larger of the output and the most input channels.
    EXPECT_EQ(scratch.GetFilterCount(), 1024 * 6);
    brevix::ArrayBase* filter = scratch.GetFilterArray(1024 * 6);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Length(), 1024u * 6u);
    EXPECT_EQ(scratch.GetFilterArray(1024 * 6), filter);
    EXPECT_NE(scratch.GetFilterArray(512), filter);
    // A shutdown frees the record; the next request makes a new one.
    m_Manager->ShutdownKit();
    m_Manager->InitKit();
    // Asks the manager again, because the reference taken at the top still names the record that
    // the shutdown freed.
    EXPECT_EQ(m_Manager->GetScratchArrays().GetClipCount(), 4096);
}
} // namespace

namespace
{
// The rigid body may sit on the object itself or on a parent: body and child both give 1, the
// fixed step, while an object with none above it gives 2, the frame's update. The function is
// static, so no manager is made.
TEST(AudioManagerUpdateMode, AGameObjectUnderARigidBodyUpdatesInTheFixedStep)
{
    Ormel::GameObject* body = CreateGameObjectWithComponents("body", "Transform", "Rigidbody", nullptr);
    Ormel::GameObject* child = CreateGameObjectWithComponents("child", "Transform", nullptr);
    Ormel::GameObject* loose = CreateGameObjectWithComponents("loose", "Transform", nullptr);
    ASSERT_NE(body->QueryComponent(kClassRigidbody), nullptr);
    ASSERT_TRUE(child->GetTransform()->SetParent(body->GetTransform(), kWorldPositionStays));
    EXPECT_EQ(AudioManager::GetUpdateMode(body), 1);
    EXPECT_EQ(AudioManager::GetUpdateMode(child), 1);
    EXPECT_EQ(AudioManager::GetUpdateMode(loose), 2);
    // Destroying the hierarchy takes the child along, so it has no call of its own.
    DestroyGameObjectHierarchy(*body);
    DestroyGameObjectHierarchy(*loose);
}
} // namespace
