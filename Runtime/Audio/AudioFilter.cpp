/*
 * Gives each of six kit effects (chorus, distortion, echo, high-pass, low-pass, reverb) a
 * component that stores its settings and owns one kit unit. The base class creates, bypasses and
 * releases the unit, which may be absent at any time, so the fields are the lasting copy of the
 * settings. Update sends the fields to the unit through the subclass's WriteParameters.
 * AddToManager creates the unit, writes the settings and then lifts the bypass; RemoveFromManager
 * only bypasses it again. CheckConsistency clamps the fields but sends nothing, so new limits are
 * heard only after the next Update.
 */
#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace audiofilter_detail
{
// Held inside the range; a value that is not a number takes the low end.
float Held(float value, float low, float high)
{
    // The test for NaN has to come first: std::clamp compares with less-than, which is false for
    // NaN, and would hand it back unchanged. With the range 10 to 22000, 30000 gives 22000, 3
    // gives 10 and NaN gives 10.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// instance, environment, environment diffusion, room, room HF, room LF, decay time, decay HF
// ratio, decay LF ratio, reflections, reflections delay, reverb, reverb delay, modulation time
// and depth, HF and LF reference, diffusion, density, flags.
constexpr FmodReverbProperties Preset(int32_t environment, float environmentDiffusion, int32_t room, int32_t roomHF,
                                      float decayTime, float decayHFRatio, int32_t reflections,
                                      float reflectionsDelay, int32_t reverb, float reverbDelay,
                                      float modulationTime, float modulationDepth, float diffusion, float density,
                                      uint32_t flags)
{
    // Five fields are the same in each row and so are not arguments: instance 0, room LF 0, decay
    // LF ratio 1, HF reference 5000 and LF reference 250. The initializer is positional, so its
    // order must match the struct's; the numeric types would let many swaps compile.
    return FmodReverbProperties{0,          environment,     environmentDiffusion, room,     roomHF,
                                0,          decayTime,       decayHFRatio,         1.0f,     reflections,
                                reflectionsDelay, reverb,    reverbDelay,          modulationTime,
                                modulationDepth, 5000.0f,    250.0f,               diffusion, density,
                                flags};
}
} // namespace audiofilter_detail

// Indexed by AudioReverbFilter's m_ReverbPreset. The first argument of a row is the environment,
// which starts at -1, so the index is the environment plus one: index 4 is the row with
// environment 3. Saved presets are plain indices, so inserting or reordering rows would change
// what stored filters sound like.
const FmodReverbProperties ReverbPresetTable[kReverbPresetCount] = {
    audiofilter_detail::Preset(-1, 1, -10000, -10000, 1, 1, -2602, 0.007f, 200, 0.011f, 0.25f, 0, 0, 0, 0x33F),
    audiofilter_detail::Preset(0, 1, -1000, -100, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(1, 1, -1000, -6000, 0.17f, 0.1f, -1204, 0.001f, 207, 0.002f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(2, 1, -1000, -454, 0.4f, 0.83f, -1646, 0.002f, 53, 0.003f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(3, 1, -1000, -1200, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 0.25f, 0, 100, 60, 0x3F),
    audiofilter_detail::Preset(4, 1, -1000, -6000, 0.5f, 0.1f, -1376, 0.003f, -1104, 0.004f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(5, 1, -1000, -300, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(6, 1, -1000, -476, 4.32f, 0.59f, -789, 0.02f, -289, 0.03f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(7, 1, -1000, -500, 3.92f, 0.7f, -1230, 0.02f, -2, 0.029f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(8, 1, -1000, 0, 2.91f, 1.3f, -602, 0.015f, -302, 0.022f, 0.25f, 0, 100, 100, 0x1F),
    audiofilter_detail::Preset(9, 1, -1000, -698, 7.24f, 0.33f, -1166, 0.02f, 16, 0.03f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(10, 1, -1000, -1000, 10.05f, 0.23f, -602, 0.02f, 198, 0.03f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(11, 1, -1000, -4000, 0.3f, 0.1f, -1831, 0.002f, -1630, 0.03f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(12, 1, -1000, -300, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(13, 1, -1000, -237, 2.7f, 0.79f, -1214, 0.013f, 395, 0.02f, 0.25f, 0, 100, 100, 0x3F),
    audiofilter_detail::Preset(14, 0.3f, -1000, -270, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 0.25f, 0, 100, 100,
                               0x3F),
    audiofilter_detail::Preset(15, 0.3f, -1000, -3300, 1.49f, 0.54f, -2560, 0.162f, -229, 0.088f, 0.25f, 0, 79, 100,
                               0x3F),
    audiofilter_detail::Preset(16, 0.5f, -1000, -800, 1.49f, 0.67f, -2273, 0.007f, -1691, 0.011f, 0.25f, 0, 50, 100,
                               0x3F),
    audiofilter_detail::Preset(17, 0.27f, -1000, -2500, 1.49f, 0.21f, -2780, 0.3f, -1434, 0.1f, 0.25f, 0, 27, 100,
                               0x1F),
    audiofilter_detail::Preset(18, 1, -1000, -1000, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 0.25f, 0, 100, 100,
                               0x3F),
    audiofilter_detail::Preset(19, 0.21f, -1000, -2000, 1.49f, 0.5f, -2466, 0.179f, -1926, 0.1f, 0.25f, 0, 21, 100,
                               0x3F),
    audiofilter_detail::Preset(20, 1, -1000, 0, 1.65f, 1.5f, -1363, 0.008f, -1153, 0.012f, 0.25f, 0, 100, 100, 0x1F),
    audiofilter_detail::Preset(21, 0.8f, -1000, -1000, 2.81f, 0.14f, 429, 0.014f, 1023, 0.021f, 0.25f, 0, 80, 60,
                               0x3F),
    audiofilter_detail::Preset(22, 1, -1000, -4000, 1.49f, 0.1f, -449, 0.007f, 1700, 0.011f, 1.18f, 0.348f, 100, 100,
                               0x3F),
    audiofilter_detail::Preset(23, 0.5f, -1000, 0, 8.39f, 1.39f, -115, 0.002f, 985, 0.03f, 0.25f, 0, 100, 100, 0x1F),
    audiofilter_detail::Preset(24, 0.6f, -1000, -400, 17.23f, 0.56f, -1713, 0.02f, -613, 0.03f, 0.25f, 0.31f, 100,
                               100, 0x1F),
    audiofilter_detail::Preset(25, 0.5f, -1000, -151, 7.56f, 0.91f, -626, 0.02f, 774, 0.03f, 0.25f, 0, 100, 100,
                               0x1F),
};

// No unit is made here; it appears on the first CreateDsp, so constructing a filter needs no
// running kit system.
AudioFilter::AudioFilter(MemoryLabel label, ObjectCreationMode mode, int32_t dspType)
    : Behaviour(label, mode), m_DspType(dspType), m_Dsp(nullptr)
{
}

// The unit is held by a raw pointer, so it has to be released here or it would outlive the
// component.
AudioFilter::~AudioFilter()
{
    ReleaseDsp();
}

// Safe to repeat: an existing unit is kept, and after an early return or a failure m_Dsp is still
// null, so a later call tries again. It sets the bypass but writes no parameters; that is left to
// Update.
void AudioFilter::CreateDsp()
{
    if (m_Dsp != nullptr)
        return;
    // The manager or its kit system may not be there; the filter then simply stays without a unit.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    if (FmodSystemCreateDSPByType(manager->GetKitSystem(), m_DspType, &m_Dsp) != kFmodOk)
    {
        // Callers judge success by m_Dsp alone, so a failed creation must leave it null whatever
        // the kit stored in it.
        m_Dsp = nullptr;
        return;
    }
    // GetDsp can make the unit while the filter is disabled; it then starts bypassed so that it
    // does not alter the sound.
    FmodDspSetBypass(m_Dsp, !GetEnabled());
}

// Creates the unit on demand, yet can still return null when there is no kit system or creation
// fails, so callers have to check.
FmodDsp* AudioFilter::GetDsp()
{
    CreateDsp();
    return m_Dsp;
}

void AudioFilter::ReleaseDsp()
{
    if (m_Dsp == nullptr)
        return;
    FmodDspRelease(m_Dsp);
    // Clearing the pointer makes a second release, such as the destructor's after an explicit one,
    // do nothing, and lets CreateDsp build a new unit later.
    m_Dsp = nullptr;
}

// Loading may have replaced the fields, so they are sent again after the base class has finished.
// Without a unit this writes nothing, and AddToManager sends them once it has made one.
void AudioFilter::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Update();
}

void AudioFilter::AddToManager()
{
    CreateDsp();
    // The settings go in before the bypass is lifted, so the unit is not switched in while it
    // still holds the parameters it was created with. The unit can be null here if creation
    // failed, which Update and the line after it both check.
    Update();
    if (m_Dsp != nullptr)
        FmodDspSetBypass(m_Dsp, false);
}

// The unit is kept, only bypassed, so adding the filter back reuses it; ReleaseDsp is what gives
// it up.
void AudioFilter::RemoveFromManager()
{
    if (m_Dsp != nullptr)
        FmodDspSetBypass(m_Dsp, true);
}

// The one place here that calls WriteParameters, and only with a unit present, so the subclasses'
// versions need no null check of their own.
void AudioFilter::Update()
{
    if (m_Dsp != nullptr)
        WriteParameters();
}

// ---- Chorus ------------------------------------------------------------------------------------

AudioChorusFilter::AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode, kFmodDspTypeChorus)
{
    // Defaults are kept in Reset alone. Called from a constructor, it runs this class's version
    // even if a further class derives from it.
    Reset();
}

// Changes the fields only; an existing unit keeps its old parameters until the next Update.
void AudioChorusFilter::Reset()
{
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    using audiofilter_detail::Held;
    // Depth is no mix level but has the same 0 to 1 range, so it shares the loop.
    for (float* mix : {&m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3, &m_Depth})
        *mix = Held(*mix, 0.0f, 1.0f);
    m_Delay = Held(m_Delay, 0.1f, 100.0f);
    m_Rate = Held(m_Rate, 0.0f, 20.0f);
}

void AudioChorusFilter::WriteParameters()
{
    // The position in the array is the kit's parameter index, 0 for the dry mix up to 6 for the
    // depth. Reordering it would send values to the wrong parameters, and the loop bound must
    // match its length.
    const float values[] = {m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth};
    for (int32_t index = 0; index < 7; ++index)
        SetParameter(index, values[index]);
}

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}
ORMEL_IMPLEMENT_TRANSFER(AudioChorusFilter)

// ---- Distortion --------------------------------------------------------------------------------

AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode, kFmodDspTypeDistortion), m_DistortionLevel(0.5f)
{
}

void AudioDistortionFilter::Reset()
{
    // The same default stands in the constructor's initializer list; change both together.
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DistortionLevel = audiofilter_detail::Held(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::WriteParameters()
{
    SetParameter(0, m_DistortionLevel);
}

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}
ORMEL_IMPLEMENT_TRANSFER(AudioDistortionFilter)

// ---- Echo --------------------------------------------------------------------------------------

AudioEchoFilter::AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode, kFmodDspTypeEcho)
{
    Reset();
}

void AudioEchoFilter::Reset()
{
    // The delay is a whole number, unlike the other settings, and is converted to float only when
    // it is written to the unit.
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = m_WetMix = 1.0f;
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Compared as a signed value: a stored 4294967295 is -1 and takes the low end.
    m_Delay = (uint32_t)std::clamp((int32_t)m_Delay, 10, 5000);
    m_DecayRatio = audiofilter_detail::Held(m_DecayRatio, 0.0f, 1.0f);
    m_DryMix = audiofilter_detail::Held(m_DryMix, 0.0f, 1.0f);
    m_WetMix = audiofilter_detail::Held(m_WetMix, 0.0f, 1.0f);
}

void AudioEchoFilter::WriteParameters()
{
    // The indices are not consecutive: 2 is not written, so the unit keeps its own value there,
    // and the dry and wet mixes go to 3 and 4.
    SetParameter(0, (float)m_Delay);
    SetParameter(1, m_DecayRatio);
    SetParameter(3, m_DryMix);
    SetParameter(4, m_WetMix);
}

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    // Wet is transferred before dry, the reverse of WriteParameters. The two orders are
    // independent: this one belongs to the stored data, the other to the kit's parameter indices.
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}
ORMEL_IMPLEMENT_TRANSFER(AudioEchoFilter)

// ---- High-pass ---------------------------------------------------------------------------------

AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode, kFmodDspTypeHighPass), m_CutoffFrequency(5000.0f), m_HighpassResonanceQ(1.0f)
{
}

void AudioHighPassFilter::Reset()
{
    // Both defaults are repeated in the constructor's initializer list and have to stay equal to
    // it.
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // A NaN cutoff becomes 10, the low end, which for a high-pass lets nearly everything through.
    // A resonance below 1 is raised to 1.
    m_CutoffFrequency = audiofilter_detail::Held(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = audiofilter_detail::Held(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::WriteParameters()
{
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_HighpassResonanceQ);
}

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}
ORMEL_IMPLEMENT_TRANSFER(AudioHighPassFilter)

// ---- Low-pass ----------------------------------------------------------------------------------

AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode, kFmodDspTypeLowPass), m_CutoffFrequency(5000.0f), m_LowpassResonanceQ(1.0f)
{
    // Set once, at construction; Reset empties the curve's keys but does not set these modes
    // again. The curve has no key yet at this point: CheckConsistency adds the first one.
    m_LowpassLevelCustomCurve.SetPreInfinity(2);
    m_LowpassLevelCustomCurve.SetPostInfinity(2);
}

void AudioLowPassFilter::Reset()
{
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // The order matters: the cutoff is already back at 5000 and the keys are gone, so
    // CheckConsistency finds an empty curve and builds its single key from the default cutoff.
    // With old keys still present it would leave the curve as it was.
    m_LowpassLevelCustomCurve.SetKeys(nullptr, 0);
    CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = audiofilter_detail::Held(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = audiofilter_detail::Held(m_LowpassResonanceQ, 1.0f, 10.0f);
    // An empty curve gets one key derived from the cutoff, so after this call the curve has at
    // least one. A curve that already has keys is left alone, so a later change of cutoff does not
    // move them.
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        Keyframe key;
        // Uses the cutoff clamped above, which keeps the result between 0 (at 22000) and about
        // 0.9995 (at 10). For the default, 1 - 5000 / 22000 is about 0.773.
        KeyframeInit(key, 1.0f - m_CutoffFrequency / 22000.0f, 0.0f);
        AnimationCurveAddKey(m_LowpassLevelCustomCurve, key);
    }
}

void AudioLowPassFilter::WriteParameters()
{
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_LowpassResonanceQ);
}

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The version is set after the base class's data and before this class's own fields.
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    // The stored name has no "m_" prefix, unlike the other fields here; it is not a slip to be
    // tidied, as data is transferred under exactly this string.
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}
ORMEL_IMPLEMENT_TRANSFER(AudioLowPassFilter)

// ---- Reverb ------------------------------------------------------------------------------------

AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode, kFmodDspTypeReverb)
{
    Reset();
}

void AudioReverbFilter::Reset()
{
    m_DryLevel = m_Room = m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    // The table's rows are numbered 0 to 26, so 27 names none of them, and the values set above
    // are meant to stand as they are.
    m_ReverbPreset = 27;
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    using audiofilter_detail::Held;
    for (float* level : {&m_DryLevel, &m_Room, &m_RoomHF, &m_RoomRolloff, &m_RoomLF})
        *level = Held(*level, -10000.0f, 0.0f);
    m_DecayTime = Held(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = Held(m_DecayHFRatio, 0.1f, 2.0f);
    // Reflections and reverb may rise above zero, unlike the levels in the loop. The presets need
    // that room: one row has reflections of 429, another a reverb of 1700.
    m_ReflectionsLevel = Held(m_ReflectionsLevel, -10000.0f, 1000.0f);
    m_ReverbLevel = Held(m_ReverbLevel, -10000.0f, 2000.0f);
    m_ReverbDelay = Held(m_ReverbDelay, 0.0f, 0.1f);
    m_Diffusion = Held(m_Diffusion, 0.0f, 100.0f);
    m_Density = Held(m_Density, 0.0f, 100.0f);
    m_HFReference = Held(m_HFReference, 20.0f, 20000.0f);
    m_LFReference = Held(m_LFReference, 20.0f, 10000.0f);
}

// Overwrites the filter's own fields, not a copy, so with a preset selected any hand-set value
// among them is replaced at the next write and the preset's value is what gets saved. Dry level,
// room rolloff and reflections delay are not touched. The rows listed lie within
// CheckConsistency's ranges, so no clamping follows.
void AudioReverbFilter::ApplyPreset()
{
    // CheckConsistency does not limit the preset number, so this test alone keeps a stored value
    // from indexing outside the table. An index out of range means the fields are used as set.
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kReverbPresetCount)
        return;
    // For example, preset 4 gives room -1000, room HF -1200, decay time 1.49, reflections -370,
    // reverb 1030, diffusion 100 and density 60.
    const FmodReverbProperties& preset = ReverbPresetTable[m_ReverbPreset];
    m_Room = (float)preset.room;
    m_RoomHF = (float)preset.roomHF;
    m_DecayTime = preset.decayTime;
    m_DecayHFRatio = preset.decayHFRatio;
    m_ReflectionsLevel = (float)preset.reflections;
    m_ReverbLevel = (float)preset.reverb;
    m_ReverbDelay = preset.reverbDelay;
    m_Diffusion = preset.diffusion;
    m_Density = preset.density;
    m_HFReference = preset.hfReference;
    m_RoomLF = (float)preset.roomLF;
    m_LFReference = preset.lfReference;
}

void AudioReverbFilter::WriteParameters()
{
    // Has to come before the array is built, since the array copies the fields and would otherwise
    // send the values from before the preset.
    ApplyPreset();
    // The room rolloff is kept but no parameter of the unit.
    const float values[] = {m_DryLevel,        m_Room,           m_RoomHF,        m_DecayTime,
                            m_DecayHFRatio,    m_ReflectionsLevel, m_ReflectionsDelay, m_ReverbLevel,
                            m_ReverbDelay,     m_Diffusion,      m_Density,       m_HFReference,
                            m_RoomLF,          m_LFReference};
    // As with the chorus, the array position is the parameter index; the 14 entries run from dry
    // level at 0 to LF reference at 13.
    for (int32_t index = 0; index < 14; ++index)
        SetParameter(index, values[index]);
}

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    // Transferred near the end although it is parameter 6 of the unit; the position here follows
    // the stored layout, not the array in WriteParameters.
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}
ORMEL_IMPLEMENT_TRANSFER(AudioReverbFilter)

ORMEL_IMPLEMENT_ABSTRACT_CLASS(AudioFilter, nullptr, nullptr, nullptr);
// Each concrete filter has a line here and an ORMEL_IMPLEMENT_TRANSFER after its Transfer; a new
// filter follows the same pair. The shared base uses the abstract form instead.
ORMEL_IMPLEMENT_CLASS(AudioChorusFilter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioDistortionFilter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioEchoFilter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioHighPassFilter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioLowPassFilter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioReverbFilter, nullptr, nullptr, nullptr);
