// Starting the kit: the group tree, the checks of each step, the output set-up with its speaker
// mode, buffers, init flags and iOS session, and the device-change callback.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Starts the manager against a test kit whose drivers, refusals and callbacks are set by hand,
// then checks the state the kit was left in and the messages logged. Drivers, failures and stored
// settings have to be in place before Start or InitKit, because the start reads them once on its
// way through. Tests that need several starts delete the manager and call SetUp again for a new
// one. LogRecorder counts the messages logged while it exists, so where it is created decides what
// is counted.
typedef AudioManagerFixture AudioManagerStart;

std::string GroupName(FmodChannelGroup* group)
{
    // Zero-filled, so a refused call gives an empty name instead of stray bytes. The longest
    // expected name has 14 characters, well within the 64.
    char name[64] = {};
    FmodChannelGroupGetName(group, name, sizeof(name));
    return name;
}

FmodChannelGroup* Parent(FmodChannelGroup* group)
{
    // Stays null if the kit refuses, so a failed lookup can't pass for a match with a real group.
    FmodChannelGroup* parent = nullptr;
    FmodChannelGroupGetParentGroup(group, &parent);
    return parent;
}

// Each UseVol group sits below its IgnoreVol partner, and the listener volume is set on the lower
// one. The partner stays at 1, so its own channels keep their level while those one step further
// down are silenced.
TEST_F(AudioManagerStart, StartUpBuildsTheGroupTreeAndTheListenerVolumeReachesOnlyTheUseVolGroups)
{
    LogRecorder log;
    Start();
    EXPECT_EQ(log.Count(), 0u);
    AudioManager& manager = *m_Manager;
    EXPECT_EQ(GroupName(manager.GetFXIgnoreVolumeGroup()), "FX_IgnoreVol");
    EXPECT_EQ(GroupName(manager.GetFXUseVolumeGroup()), "FX_UseVol");
    EXPECT_EQ(GroupName(manager.GetNoFXIgnoreVolumeGroup()), "NoFX_IgnoreVol");
    EXPECT_EQ(GroupName(manager.GetNoFXUseVolumeGroup()), "NoFX_UseVol");
    EXPECT_EQ(Parent(manager.GetFXIgnoreVolumeGroup()), manager.GetMasterGroup());
    EXPECT_EQ(Parent(manager.GetFXUseVolumeGroup()), manager.GetFXIgnoreVolumeGroup());
    EXPECT_EQ(Parent(manager.GetNoFXIgnoreVolumeGroup()), manager.GetMasterGroup());
    EXPECT_EQ(Parent(manager.GetNoFXUseVolumeGroup()), manager.GetNoFXIgnoreVolumeGroup());
    const FmodTestSystemState state = KitState();
    EXPECT_EQ(state.maxChannels, 100);
    EXPECT_EQ(state.streamBufferSize, 64000u);
    EXPECT_EQ(state.streamBufferUnit, (uint32_t)kFmodTimeUnitRawBytes);
    EXPECT_TRUE(state.hasSystemCallback);
    EXPECT_TRUE(state.hasRolloffCallback);

    FmodSound* sound = Constant(0.5f);
    ASSERT_NE(sound, nullptr);
    FmodChannel* underUseVolume = manager.PlaySound(sound, 0);
    FmodChannel* underIgnoreVolume = manager.PlaySound(sound, 0);
    ASSERT_EQ(FmodChannelSetChannelGroup(underUseVolume, manager.GetFXUseVolumeGroup()), kFmodOk);
    ASSERT_EQ(FmodChannelSetChannelGroup(underIgnoreVolume, manager.GetNoFXIgnoreVolumeGroup()), kFmodOk);
    // Both channels play the constant 0.5 at full group volume, and the mix adds them: 0.5 + 0.5 =
    // 1.0.
    EXPECT_FLOAT_EQ(Mix(64)[0], 1.0f);

    manager.SetListenerVolume(0.0f);
    EXPECT_EQ(manager.GetListenerVolume(), 0.0f);
    // Starts at a value no group has, so a call that writes nothing fails the comparison.
    float volume = -1.0f;
    for (FmodChannelGroup* group : {manager.GetFXUseVolumeGroup(), manager.GetNoFXUseVolumeGroup()})
    {
        FmodChannelGroupGetVolume(group, &volume);
        EXPECT_EQ(volume, 0.0f);
    }
    for (FmodChannelGroup* group : {manager.GetFXIgnoreVolumeGroup(), manager.GetNoFXIgnoreVolumeGroup()})
    {
        FmodChannelGroupGetVolume(group, &volume);
        EXPECT_EQ(volume, 1.0f);
    }
    // Only the channel under "NoFX_IgnoreVol" is heard.
    EXPECT_FLOAT_EQ(Mix(64)[0], 0.5f);
    FmodChannelStop(underIgnoreVolume);
    const std::vector<float> silent = Mix(64);
    for (float sample : silent)
        ASSERT_EQ(sample, 0.0f);
}

// One way for the start to break: which kit function refuses, at which of its calls, and the text
// that has to come before the kit's own error text.
struct FailingStep
{
    const char* operation;
    // Calls count from 1, as the stereo fallback test shows by refusing just the first request.
    // With 3 for creating groups, two are made before the refusal; with 4 for adding them, three
    // are already attached.
    int32_t call;
    const char* message;
    // The step runs only without a driver, or with a buffer size.
    bool noDriver;
    int32_t dspBufferSize;
};

// Runs every step with two error codes, 12 × 2 = 24 starts, each on a new manager. One message per
// start shows that the chain stopped at the refused step, since a later step that also failed
// would add its own.
TEST_F(AudioManagerStart, AFailingStepLogsItsMessageWithTheKitsTextAndMakesNoLaterStep)
{
    // The rows follow the order of the start. Creating, initialising and setting the stream buffer
    // share one message, so the text alone doesn't tell them apart; the trace below names the
    // function.
    const FailingStep steps[] = {
        {"FmodSystemCreate", 0, "FMOD failed to initialize ... ", false, 0},
        {"FmodSystemGetNumDrivers", 0, "FMOD failed to get number of drivers ... ", false, 0},
        {"FmodSystemSetOutput", 0, "FMOD failed to initialize nosound device ... ", true, 0},
        {"FmodSystemGetDriverCaps", 0, "FMOD failed to get driver capabilities ... ", false, 0},
        {"FmodSystemSetDSPBufferSize", 0, "FMOD failed to set DSP Buffer size ... ", false, 512},
        {"FmodSystemInit", 0, "FMOD failed to initialize ... ", false, 0},
        {"FmodSystemSetStreamBufferSize", 0, "FMOD failed to initialize ... ", false, 0},
        {"FmodSystemSetCallback", 0, "FMOD failed to setup system callbacks ... ", false, 0},
        {"FmodSystemSet3DRolloffCallback", 0, "FMOD failed to setup channel callbacks ... ", false, 0},
        {"FmodSystemGetMasterChannelGroup", 0, "FMOD failed to setup channel groups ... ", false, 0},
        {"FmodSystemCreateChannelGroup", 3, "FMOD failed to setup channel groups ... ", false, 0},
        {"FmodChannelGroupAddGroup", 4, "FMOD failed to setup channel groups ... ", false, 0},
    };
    // The second code has no text of its own in the kit and comes out as "Unknown error.", which
    // shows that unlisted codes are passed on as well.
    const FmodResult codes[] = {kFmodErrOutputInit, 200};
    for (const FailingStep& step : steps)
        for (FmodResult code : codes)
        {
            SCOPED_TRACE(std::string(step.operation) + " " + std::to_string(code));
            DeleteObject(m_Manager);
            SetUp();
            // Without a driver the start takes the no-sound branch, the one place where
            // FmodSystemSetOutput is called here.
            FmodTestSetDrivers(step.noDriver ? 0 : 1, 0, kFmodSpeakerModeStereo);
            // A size of 0 skips the DSP buffer step, so the row that makes this step fail has to
            // give 512.
            m_Manager->SetDSPBufferSize(step.dspBufferSize);
            FmodTestSetFailureOnCall(step.operation, step.call, code);
            // Created after the new manager is set up, so the count covers InitKit alone.
            LogRecorder log;
            EXPECT_FALSE(m_Manager->InitKit());
            const std::string text = FmodErrorString(code);
            ASSERT_EQ(log.Count(), 1u);
            EXPECT_EQ(log.GetMessages()[0].text, step.message + text);
            EXPECT_NE(log.GetMessages()[0].mode & kLogModeError, 0u);
            EXPECT_EQ(m_Manager->GetLastKitError(), text);
            EXPECT_EQ(m_Manager->GetLastKitErrorCode(), code);
            // The last step builds the groups: none stands complete after a failure.
            EXPECT_TRUE(m_Manager->GetNoFXUseVolumeGroup() == nullptr || m_Manager->GetNoFXIgnoreVolumeGroup() == nullptr ||
                        std::string(step.operation) == "FmodChannelGroupAddGroup");
            // There is no system to ask about when its creation was refused, and KitState needs
            // one. The else branch makes sure that no other step ends up there.
            if (m_Manager->GetKitSystem() != nullptr)
            {
                const FmodTestSystemState state = KitState();
                // Picks five steps by parts of their names: driver count, output, driver caps, DSP
                // buffer and init. "DSPBuffer" is spelled out because a plain "Buffer" would also
                // match the stream buffer step, which runs after init.
                const bool beforeInit = std::string(step.operation).find("Init") != std::string::npos ||
                                        std::string(step.operation).find("Driver") != std::string::npos ||
                                        std::string(step.operation).find("SetOutput") != std::string::npos ||
                                        std::string(step.operation).find("DSPBuffer") != std::string::npos;
                if (beforeInit)
                {
                    EXPECT_FALSE(state.initialized);
                }
                // The stream buffer is set after init but before the callbacks, so its failure
                // leaves a running system without a system callback.
                const bool beforeCallbacks = beforeInit || std::string(step.operation) == "FmodSystemSetStreamBufferSize";
                if (beforeCallbacks)
                {
                    EXPECT_FALSE(state.hasSystemCallback);
                }
            }
            else
            {
                EXPECT_STREQ(step.operation, "FmodSystemCreate");
            }
        }
    EXPECT_STREQ(FmodErrorString(200), "Unknown error.");
}

TEST_F(AudioManagerStart, WithoutADriverTheKitStartsOnTheNoSoundOutputAndStillMixes)
{
    FmodTestSetDrivers(0, 0, kFmodSpeakerModeStereo);
    Start();
    EXPECT_EQ(KitState().output, kFmodOutputNoSound);
    FmodChannel* channel = m_Manager->PlaySound(Constant(0.25f), 0);
    ASSERT_NE(channel, nullptr);
    FmodChannelSetChannelGroup(channel, m_Manager->GetNoFXUseVolumeGroup());
    EXPECT_FLOAT_EQ(Mix(32)[0], 0.25f);
    // The clock counts mixed samples, so it moves on the no-sound output too: 32 samples mixed,
    // clock at 32.
    EXPECT_EQ(m_Manager->GetDSPClock(), 32u);
    // A play the kit refuses gives no channel and keeps the kit's text.
    FmodTestSetFailure("FmodSystemPlaySound", kFmodErrMemory);
    LogRecorder log;
    EXPECT_EQ(m_Manager->PlaySound(Constant(0.25f), 0), nullptr);
    EXPECT_EQ(m_Manager->GetLastKitErrorCode(), kFmodErrMemory);
    EXPECT_EQ(m_Manager->GetLastKitError(), FmodErrorString(kFmodErrMemory));
    EXPECT_EQ(log.Count(), 0u);
}

// The requested mode is the smaller of the stored mode and the driver's, except that 7 passes
// through whatever the driver offers. Stored 5 over driver 2 asks for 2, stored 3 over driver 5
// stays 3, and stored 7 over driver 1 is still 7.
TEST_F(AudioManagerStart, TheSpeakerModeIsLoweredToTheDriversExceptTheMatrixMode)
{
    struct Case
    {
        int32_t stored, driver, requested;
    };
    const Case cases[] = {{7, 2, 7}, {7, 1, 7}, {5, 2, 2}, {6, 5, 5}, {3, 5, 3}, {2, 2, 2}, {1, 2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stored) + " over " + std::to_string(c.driver));
        DeleteObject(m_Manager);
        SetUp();
        FmodTestSetDrivers(1, 0x40, c.driver);
        m_Manager->SetDefaultSpeakerMode(c.stored);
        Start();
        EXPECT_EQ(KitState().speakerMode, c.requested);
        EXPECT_EQ(m_Manager->GetDriverSpeakerMode(), c.driver);
        EXPECT_EQ(m_Manager->GetDriverCaps(), 0x40);
        // Reports the stored mode, not the lowered one: for stored 5 over driver 2 it gives 5,
        // although the kit was asked for 2.
        EXPECT_EQ(m_Manager->GetAppliedSpeakerMode(), c.stored);
    }
}

TEST_F(AudioManagerStart, ARefusedSpeakerModeFallsBackToStereo)
{
    const std::string fallback =
        "FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.";
    FmodTestSetDrivers(1, 0, kFmodSpeakerMode5Point1);
    m_Manager->SetDefaultSpeakerMode(kFmodSpeakerMode5Point1);
    // Refuses the first request alone, so the second one, for stereo, goes through and the start
    // carries on.
    FmodTestSetFailureOnCall("FmodSystemSetSpeakerMode", 1, kFmodErrFormat);
    {
        LogRecorder log;
        Start();
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text, fallback);
        EXPECT_EQ(KitState().speakerMode, kFmodSpeakerModeStereo);
        EXPECT_EQ(KitState().outputChannels, 2);
    }
    // Stereo refused too: the start stops there.
    DeleteObject(m_Manager);
    SetUp();
    FmodTestSetDrivers(1, 0, kFmodSpeakerMode5Point1);
    m_Manager->SetDefaultSpeakerMode(kFmodSpeakerMode5Point1);
    // Refuses every request, both the wanted mode and the stereo one after it. That gives two
    // messages in this order, the fallback notice and then the failure, and the system is never
    // initialised.
    FmodTestSetFailure("FmodSystemSetSpeakerMode", kFmodErrFormat);
    LogRecorder log;
    EXPECT_FALSE(m_Manager->InitKit());
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.GetMessages()[0].text, fallback);
    EXPECT_EQ(log.GetMessages()[1].text, std::string("FMOD failed to set speaker mode ... ") + FmodErrorString(kFmodErrFormat));
    EXPECT_FALSE(KitState().initialized);
}

// Covers three inputs of the start in turn: the stored buffer size, the command line and the
// player settings, which choose the session values handed to the kit as driver data.
TEST_F(AudioManagerStart, BufferSizeProfilerFlagAndSessionCategory)
{
    // Buffer size 0 leaves the kit's own; 512 is passed with 4 buffers.
    Start();
    EXPECT_FALSE(KitState().dspBufferSizeSet);
    EXPECT_EQ(KitState().dspBufferLength, 1024u);
    EXPECT_EQ(KitState().initFlags, 0u);
    DeleteObject(m_Manager);
    SetUp();
    m_Manager->SetDSPBufferSize(512);
    const char* const arguments[] = {"player", "-fmodprofiler", "-fmoddebuglevel", "3"};
    SetCommandLineArguments(4, arguments);
    Start();
    // Cleared right after the start, so the starts in the loop below don't see the profiler
    // argument.
    SetCommandLineArguments(0, nullptr);
    EXPECT_TRUE(KitState().dspBufferSizeSet);
    EXPECT_EQ(KitState().dspBufferLength, 512u);
    EXPECT_EQ(KitState().dspBufferCount, 4);
    // The exact comparison shows that the profiler argument sets this one flag and that the debug
    // level adds none.
    EXPECT_EQ(KitState().initFlags, 0x20u);

    struct Case
    {
        bool withSettings, recording, overrideMusic;
        int32_t category;
        uint8_t forceMix;
    };
    // Missing settings act like settings with both switches off: category 1, mixing forced.
    // Recording gives 4 whatever the other switch says, overriding music without recording gives
    // 2, and overriding music turns forced mixing off in both cases.
    const Case cases[] = {{false, false, false, 1, 1}, {true, false, false, 1, 1}, {true, false, true, 2, 0},
                          {true, true, false, 4, 1}, {true, true, true, 4, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.recording) + std::to_string(c.overrideMusic));
        PlayerSettings* settings = nullptr;
        if (c.withSettings)
        {
            settings = static_cast<PlayerSettings*>(
                CreateObjectOfClass(kClassPlayerSettings, 0, kMemManager, kCreateObjectDefault));
            settings->prepareIOSForRecording = c.recording;
            settings->overrideIPodMusic = c.overrideMusic;
            // Has to be in the slot before Start, which is when the session values are worked out.
            SetManagerInContext(kPlayerSettingsSlot, settings);
        }
        DeleteObject(m_Manager);
        SetUp();
        Start();
        const FmodTestSystemState state = KitState();
        EXPECT_TRUE(state.hasDriverData);
        EXPECT_EQ(state.driverData.sessionCategory, c.category);
        EXPECT_EQ(state.driverData.forceMixWithOthers, c.forceMix);
        EXPECT_EQ(state.driverData.forceSpeakerOutput, 0);
        if (settings != nullptr)
            DeleteObject(settings);
    }
}

TEST_F(AudioManagerStart, ADeviceChangeSelectsDriverZeroAndLogsWhenItCannot)
{
    Start();
    FmodSystem* system = m_Manager->GetKitSystem();
    LogRecorder log;
    // A callback of type 3 is answered with success and logs nothing; type 0 is the device change.
    EXPECT_EQ(FmodTestRaiseSystemCallback(system, 3), kFmodOk);
    EXPECT_EQ(FmodTestRaiseSystemCallback(system, 0), kFmodOk);
    EXPECT_EQ(KitState().driver, 0);
    EXPECT_EQ(log.Count(), 0u);
    FmodTestSetFailure("FmodSystemSetDriver", kFmodErrOutputInit);
    // The callback hands the kit's error back to its caller besides logging it.
    EXPECT_EQ(FmodTestRaiseSystemCallback(system, 0), kFmodErrOutputInit);
    ASSERT_EQ(log.Count(), 1u);
    const std::string& text = log.GetMessages()[0].text;
    // Searching backwards from index 0 can match only at the very start, so this is a test for the
    // beginning of the text. The message is checked in three pieces, which leaves the words
    // between them free.
    EXPECT_EQ(text.rfind("Default audio device was changed, but the audio system failed to initialize it (", 0), 0u);
    EXPECT_NE(text.find(std::string("(") + FmodErrorString(kFmodErrOutputInit) + ")"), std::string::npos);
    EXPECT_NE(text.find("switch back to the old device or restart Ormel."), std::string::npos);
    // No driver left: nothing selected, nothing logged.
    FmodTestSetDrivers(0, 0, 2);
    EXPECT_EQ(FmodTestRaiseSystemCallback(system, 0), kFmodOk);
    EXPECT_EQ(log.Count(), 1u);
}
} // namespace
