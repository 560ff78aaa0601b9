#include "Runtime/Audio/AudioCustomFilter.h"

#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "platform/script_runtime/Domain.h"

namespace audiocustomfilter_detail
{
IAudioFilterScripts* s_FilterScripts = nullptr;

void LogKitError(FmodResult result)
{
    ReportLogMessage(FmodErrorString(result), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
}
} // namespace audiocustomfilter_detail

IAudioFilterScripts* GetAudioFilterScripts()
{
    return audiocustomfilter_detail::s_FilterScripts;
}

void SetAudioFilterScripts(IAudioFilterScripts* scripts)
{
    audiocustomfilter_detail::s_FilterScripts = scripts;
}

AudioCustomFilter::AudioCustomFilter(BrevixBehaviour* behaviour)
    : m_ScriptDomain(nullptr), m_Dsp(nullptr), m_Behaviour(behaviour), m_AttachedSource(nullptr)
{
    CreateDsp();
}

AudioCustomFilter::~AudioCustomFilter()
{
    ReleaseDsp();
}

void AudioCustomFilter::CreateDsp()
{
    if (m_Dsp == nullptr)
    {
        AudioManager* manager = GetAudioManagerPtr();
        FmodSystem* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
        FmodDspDescription description = {};
        description.read = &AudioCustomFilter::CustomFilterReadCallback;
        description.userData = this;
        if (system != nullptr)
        {
            if (FmodResult result = FmodSystemCreateDSP(system, &description, &m_Dsp))
            {
                m_Dsp = nullptr;
                audiocustomfilter_detail::LogKitError(result);
            }
            else
                FmodDspSetBypass(m_Dsp, true);
        }
    }
    m_ScriptDomain = brevix::CurrentDomain();
}

FmodDsp* AudioCustomFilter::GetDsp()
{
    if (m_Dsp == nullptr)
        CreateDsp();
    return m_Dsp;
}

void AudioCustomFilter::ReleaseDsp()
{
    if (m_Dsp == nullptr)
        return;
    if (m_AttachedSource != nullptr)
        m_AttachedSource->Stop(true);
    m_AttachedSource = nullptr;
    // The kit's release waits for the mixer's block in progress, so no callback runs on this
    // record once it returns.
    if (FmodResult result = FmodDspRelease(m_Dsp))
        audiocustomfilter_detail::LogKitError(result);
    m_Dsp = nullptr;
}

FmodResult AudioCustomFilter::CustomFilterReadCallback(FmodDsp* dsp, const float* in, float* out, uint32_t length,
                                                       int32_t inChannels, int32_t* outChannels)
{
    void* user = nullptr;
    FmodDspGetUserData(dsp, &user);
    auto* filter = static_cast<AudioCustomFilter*>(user);
    // The output keeps the input's layout.
    if (outChannels != nullptr)
        *outChannels = inChannels;
    const uint32_t count = length * (uint32_t)(inChannels > 0 ? inChannels : 0);
    IAudioFilterScripts* scripts = GetAudioFilterScripts();
    // A block the script does not fill (disabled, throwing, no thread slot) passes unchanged
    // rather than as whatever the output buffer held.
    if (filter == nullptr || scripts == nullptr || !scripts->ReadFilter(*filter, in, out, count, inChannels))
        std::memmove(out, in, sizeof(float) * count);
    return kFmodOk;
}

AudioCustomFilter* ScriptFilterOfUnit(FmodDsp* dsp)
{
    // The built-in filters' units carry no user value; a script filter's carries its record.
    void* user = nullptr;
    if (dsp == nullptr || FmodDspGetUserData(dsp, &user) != kFmodOk)
        return nullptr;
    return static_cast<AudioCustomFilter*>(user);
}
