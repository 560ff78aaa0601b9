#pragma once
// The time manager: the game's clocks. The frame time advances once a frame from the real-
// time clock, scaled by the time scale and clamped; the fixed-step time advances in steps of
// the fixed timestep until it catches up with the frame time. Readers take the current time
// and delta from the active state, which is the fixed state while a fixed step runs, so code
// in a fixed step sees the fixed time and the fixed timestep as its delta.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"

// 1 / x when x is greater than 0.00001, else 1.
float SafeInverseDelta(float delta);

class TimeManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(TimeManager, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(TimeManager)
public:
    struct TimeStepState
    {
        double currentTime = 0.0;
        double lastTime = 0.0;
        float deltaTime = 0.0f;
        float smoothDeltaTime = 0.0f;
        float smoothingWeight = 0.0f;
        float inverseDeltaTime = 0.0f;
    };

    // Scales outside 0 ... 100 are refused; fixed timesteps are clamped to 0.0001 ... 10.
    static constexpr float kMaximumTimeScale = 100.0f;
    static constexpr float kMinimumFixedTimestep = 0.0001f;
    static constexpr float kMaximumFixedTimestep = 10.0f;
    // However far the frame time ran ahead, a frame runs at most this many fixed steps; the
    // fixed time then drops the whole steps still due, as the frame time drops a hitch.
    static constexpr int kMaximumFixedStepsPerFrame = 200;

    explicit TimeManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;

    // Once a frame, before anything reads the frame's time.
    void Update();
    // True: run one fixed step now (the active state is the fixed state). False: no more
    // fixed steps this frame (the active state is the frame's again).
    bool StepFixed();
    void ResetTime();
    // After a level load: time since level load restarts, and the two-frame start applies.
    void LevelLoaded();
    // At a pause and a resume, so that the time spent paused does not count.
    void MarkResumeFrame() { m_ResumeFrame = true; }
    // Makes t the frame's current time.
    void SetTime(double time);
    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float fixedDeltaTime);
    void SetMaximumDeltaTime(float maximumDeltaTime);

    double GetCurTime() const { return m_ActiveTime.currentTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.inverseDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.currentTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    double GetDynamicTime() const { return m_DynamicTime.currentTime; }
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.currentTime + m_LevelLoadOffset; }
    bool IsUsingFixedTimeStep() const { return m_InFixedStep; }
    // Real time since the last reset.
    double GetRealtimeSinceStartup() const { return GetRealtime() - m_RealZeroTime; }

    // The real-time clock, seconds; GetTimeSinceStartup unless a test hands in its own.
    typedef double (*RealtimeClock)();
    static void SetRealtimeClock(RealtimeClock clock);
    static double GetRealtime();

private:
    void SmoothDelta(TimeStepState& state);

    TimeStepState m_FixedTime;
    TimeStepState m_DynamicTime;
    TimeStepState m_ActiveTime;
    bool m_FirstFrame;
    bool m_ResumeFrame;
    bool m_FirstFixedFrame;
    int m_FrameCount;
    int m_RenderFrameCount;
    int m_FixedStepsThisFrame;
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    double m_UnscaledTime;
    double m_UnscaledDeltaTime;
    bool m_InFixedStep;
    float m_TimeScale;
    float m_MaximumTimestep;
};

// Null until the manager is made.
inline TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
}
inline TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}
