#include "Runtime/Core/GameCode/TimeManager.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
const float kDefaultFixedTimestep = 0.02f;
const float kDefaultMaximumTimestep = 1.0f / 3.0f;
const float kMinimumTimestep = 0.00001f;
const TransferMetaFlags kTimeSettingMetaFlags = 0x800;

TimeManager::RealtimeClock s_RealtimeClock = nullptr;

float ClampFixedTimestep(float timestep)
{
    if (!(timestep >= TimeManager::kMinimumFixedTimestep))
        return TimeManager::kMinimumFixedTimestep;
    if (timestep > TimeManager::kMaximumFixedTimestep)
        return TimeManager::kMaximumFixedTimestep;
    return timestep;
}
}

float SafeInverseDelta(float delta)
{
    return delta > kMinimumTimestep ? 1.0f / delta : 1.0f;
}

void TimeManager::SetRealtimeClock(RealtimeClock clock)
{
    s_RealtimeClock = clock;
}

double TimeManager::GetRealtime()
{
    return s_RealtimeClock != nullptr ? s_RealtimeClock() : GetTimeSinceStartup();
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_FirstFrame(true), m_ResumeFrame(true), m_FirstFixedFrame(true), m_FrameCount(0),
      m_RenderFrameCount(0), m_FixedStepsThisFrame(0), m_ZeroTime(0.0), m_RealZeroTime(0.0), m_LevelLoadOffset(0.0),
      m_UnscaledTime(0.0), m_UnscaledDeltaTime(0.0), m_InFixedStep(false), m_TimeScale(1.0f),
      m_MaximumTimestep(kDefaultMaximumTimestep)
{
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    m_FixedTime.smoothDeltaTime = kDefaultFixedTimestep;
    ResetTime();
}

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", kTimeSettingMetaFlags);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kTimeSettingMetaFlags);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kTimeSettingMetaFlags);
}
ORMEL_IMPLEMENT_TRANSFER(TimeManager)

void TimeManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    m_FixedTime.deltaTime = ClampFixedTimestep(m_FixedTime.deltaTime);
    if (!(m_MaximumTimestep >= m_FixedTime.deltaTime))
        m_MaximumTimestep = m_FixedTime.deltaTime;
}

void TimeManager::ResetTime()
{
    m_DynamicTime.currentTime = 0.0;
    m_DynamicTime.lastTime = 0.0;
    m_DynamicTime.deltaTime = kDefaultFixedTimestep;
    m_DynamicTime.inverseDeltaTime = 1.0f / kDefaultFixedTimestep;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;

    m_FixedTime.currentTime = 0.0;
    m_FixedTime.lastTime = 0.0;
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    m_FirstFrame = true;
    m_ResumeFrame = true;
    m_FirstFixedFrame = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    m_FixedStepsThisFrame = 0;
    m_InFixedStep = false;

    m_ZeroTime = GetRealtime();
    m_RealZeroTime = m_ZeroTime;
    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::LevelLoaded()
{
    m_LevelLoadOffset = -m_DynamicTime.currentTime;
    m_FirstFrame = true;
    m_ResumeFrame = true;
}

void TimeManager::SmoothDelta(TimeStepState& state)
{
    state.inverseDeltaTime = SafeInverseDelta(state.deltaTime);
    state.smoothingWeight = state.smoothingWeight * 0.8f + 0.2f;
    float k = 0.2f / state.smoothingWeight;
    state.smoothDeltaTime = (1.0f - k) * state.smoothDeltaTime + k * state.deltaTime;
}

void TimeManager::SetTime(double time)
{
    m_DynamicTime.lastTime = m_DynamicTime.currentTime;
    m_DynamicTime.currentTime = time;
    m_DynamicTime.deltaTime = (float)(time - m_DynamicTime.lastTime);
    SmoothDelta(m_DynamicTime);
    m_ActiveTime = m_DynamicTime;
    m_ZeroTime = GetRealtime() - time;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;
    m_FixedStepsThisFrame = 0;
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }
    if (m_ResumeFrame)
    {
        m_ResumeFrame = false;
        SetTime(m_DynamicTime.currentTime + m_TimeScale * kDefaultFixedTimestep);
        m_DynamicTime.smoothingWeight = 0.0f;
        m_ActiveTime.smoothingWeight = 0.0f;
        return;
    }

    double now = GetRealtime();
    m_UnscaledDeltaTime = (now - m_RealZeroTime) - m_UnscaledTime;
    m_UnscaledTime = now - m_RealZeroTime;

    double elapsed = (now - m_ZeroTime) - m_DynamicTime.currentTime;
    if (elapsed > m_MaximumTimestep)
        SetTime(m_DynamicTime.currentTime + m_MaximumTimestep * m_TimeScale);
    else if (elapsed < kMinimumTimestep)
        SetTime(m_DynamicTime.currentTime + kMinimumTimestep * m_TimeScale);
    else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f)
    {
        // Real time exactly; the zero time stays where it is.
        m_DynamicTime.lastTime = m_DynamicTime.currentTime;
        m_DynamicTime.currentTime = now - m_ZeroTime;
        m_DynamicTime.deltaTime = (float)elapsed;
        SmoothDelta(m_DynamicTime);
        m_ActiveTime = m_DynamicTime;
    }
    else
        SetTime(m_DynamicTime.currentTime + (float)elapsed * m_TimeScale);
}

bool TimeManager::StepFixed()
{
    double next = m_FixedTime.currentTime + m_FixedTime.deltaTime;
    if (m_FirstFixedFrame)
    {
        m_FixedTime.lastTime = m_FixedTime.currentTime;
        m_FirstFixedFrame = false;
    }
    else if (next <= m_DynamicTime.currentTime && m_FixedStepsThisFrame < kMaximumFixedStepsPerFrame)
    {
        m_FixedTime.lastTime = m_FixedTime.currentTime;
        m_FixedTime.currentTime = next;
    }
    else
    {
        if (next <= m_DynamicTime.currentTime)
        {
            // Too far behind to catch up in one frame: the whole steps still due are dropped.
            double behind = m_DynamicTime.currentTime - m_FixedTime.currentTime;
            m_FixedTime.currentTime += std::floor(behind / m_FixedTime.deltaTime) * m_FixedTime.deltaTime;
        }
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    ++m_FixedStepsThisFrame;
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    return true;
}

void TimeManager::SetTimeScale(float scale)
{
    if (scale >= 0.0f && scale <= kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

void TimeManager::SetFixedDeltaTime(float fixedDeltaTime)
{
    fixedDeltaTime = ClampFixedTimestep(fixedDeltaTime);
    m_FixedTime.deltaTime = fixedDeltaTime;
    m_FixedTime.smoothDeltaTime = fixedDeltaTime;
    m_FixedTime.inverseDeltaTime = 1.0f / fixedDeltaTime;
    if (m_MaximumTimestep < fixedDeltaTime)
        m_MaximumTimestep = fixedDeltaTime;
}

void TimeManager::SetMaximumDeltaTime(float maximumDeltaTime)
{
    m_MaximumTimestep = maximumDeltaTime < m_FixedTime.deltaTime ? m_FixedTime.deltaTime : maximumDeltaTime;
}

ORMEL_IMPLEMENT_CLASS(TimeManager, nullptr, nullptr, nullptr);
