#pragma once
// The built-in audio filters: components that put one of the kit's effect units into the signal
// of the audio source or listener on their game object. Each holds its settings as stored
// fields, creates its unit when first needed, writes its settings into the unit's parameters
// and bypasses the unit while it is disabled. The source or listener decides where the unit
// sits; the reverb presets are shared with the reverb zone.

#include <cstdint>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Scene/Behaviour.h"
#include "platform/audio_kit/AudioKit.h"

class AudioFilter : public Behaviour
{
    ORMEL_DECLARE_OBJECT(AudioFilter, Behaviour)
public:
    AudioFilter(MemoryLabel label, ObjectCreationMode mode, int32_t dspType);
    ~AudioFilter() override;

    // The unit on the manager's kit system when there is none, bypassed exactly when the
    // component is disabled; a unit the kit cannot make stays null.
    void CreateDsp();
    // The unit, made first when missing (the source and listener take their filters' units so).
    FmodDsp* GetDsp();
    // The kit's shutdown: the unit is released and forgotten.
    void ReleaseDsp();
    int32_t GetDspType() const { return m_DspType; }
    // The unit as it is, null before it was needed.
    FmodDsp* GetDspIfMade() const { return m_Dsp; }

    // The behaviour's after-load step, then the settings to the unit.
    void AfterLoad(AfterLoadMode mode) override;
    // Makes the unit when there is none, writes the settings and lets it run.
    void AddToManager() override;
    // Bypasses the unit, which keeps its settings.
    void RemoveFromManager() override;
    // Each setting to its parameter when the unit exists. Filters join no update list: this
    // runs from AfterLoad and AddToManager only, so a later setting reaches the unit on the next
    // of these.
    void Update() override;

protected:
    // The filter's settings to the unit (which exists), in parameter order.
    virtual void WriteParameters() = 0;
    void SetParameter(int32_t index, float value) { FmodDspSetParameter(m_Dsp, index, value); }

private:
    int32_t m_DspType;
    FmodDsp* m_Dsp;
};

class AudioChorusFilter : public AudioFilter
{
    ORMEL_DECLARE_OBJECT(AudioChorusFilter, AudioFilter)
    ORMEL_DECLARE_SERIALIZE(AudioChorusFilter)
public:
    explicit AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void Reset() override;
    void CheckConsistency() override;
    float GetDryMix() const { return m_DryMix; }
    float GetDelay() const { return m_Delay; }
    float GetRate() const { return m_Rate; }
    void SetDelay(float delay) { m_Delay = delay; }
    void SetRate(float rate) { m_Rate = rate; }

protected:
    void WriteParameters() override;

private:
    float m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth;
};

class AudioDistortionFilter : public AudioFilter
{
    ORMEL_DECLARE_OBJECT(AudioDistortionFilter, AudioFilter)
    ORMEL_DECLARE_SERIALIZE(AudioDistortionFilter)
public:
    explicit AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void Reset() override;
    void CheckConsistency() override;
    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float level) { m_DistortionLevel = level; }

protected:
    void WriteParameters() override;

private:
    float m_DistortionLevel;
};

class AudioEchoFilter : public AudioFilter
{
    ORMEL_DECLARE_OBJECT(AudioEchoFilter, AudioFilter)
    ORMEL_DECLARE_SERIALIZE(AudioEchoFilter)
public:
    explicit AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void Reset() override;
    void CheckConsistency() override;
    uint32_t GetDelay() const { return m_Delay; }
    void SetDelay(uint32_t delay) { m_Delay = delay; }
    float GetDecayRatio() const { return m_DecayRatio; }

protected:
    void WriteParameters() override;

private:
    uint32_t m_Delay;
    float m_DecayRatio, m_DryMix, m_WetMix;
};

class AudioHighPassFilter : public AudioFilter
{
    ORMEL_DECLARE_OBJECT(AudioHighPassFilter, AudioFilter)
    ORMEL_DECLARE_SERIALIZE(AudioHighPassFilter)
public:
    explicit AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void Reset() override;
    void CheckConsistency() override;
    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float cutoff) { m_CutoffFrequency = cutoff; }

protected:
    void WriteParameters() override;

private:
    float m_CutoffFrequency, m_HighpassResonanceQ;
};

class AudioLowPassFilter : public AudioFilter
{
    ORMEL_DECLARE_OBJECT(AudioLowPassFilter, AudioFilter)
    ORMEL_DECLARE_SERIALIZE(AudioLowPassFilter)
public:
    explicit AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // The defaults, the curve emptied, then the consistency check (which gives it its key).
    void Reset() override;
    // The clamps; a curve without keys gets one: time 0, value 1 - cutoff / 22000.
    void CheckConsistency() override;
    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float cutoff) { m_CutoffFrequency = cutoff; }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    // The audio source evaluates it by distance and sets the unit's cutoff itself.
    const AnimationCurve& GetLowpassLevelCurve() const { return m_LowpassLevelCustomCurve; }
    AnimationCurve& GetLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

protected:
    void WriteParameters() override;

private:
    AnimationCurve m_LowpassLevelCustomCurve;
    float m_CutoffFrequency, m_LowpassResonanceQ;
};

// The reverb presets 0 ... 26; 27 is the user's own setting.
constexpr int32_t kReverbPresetCount = 27;
extern const FmodReverbProperties ReverbPresetTable[kReverbPresetCount];

class AudioReverbFilter : public AudioFilter
{
    ORMEL_DECLARE_OBJECT(AudioReverbFilter, AudioFilter)
    ORMEL_DECLARE_SERIALIZE(AudioReverbFilter)
public:
    explicit AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void Reset() override;
    void CheckConsistency() override;
    // A preset 0 ... 26 replaces the room, room HF, decay time, decay HF ratio, reflections,
    // reverb, reverb delay, diffusion, density, HF reference, room LF and LF reference; the dry
    // level, room rolloff and reflections delay keep theirs. Any other preset leaves them.
    void ApplyPreset();
    int32_t GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int32_t preset) { m_ReverbPreset = preset; }
    float GetDryLevel() const { return m_DryLevel; }
    void SetDryLevel(float level) { m_DryLevel = level; }
    float GetRoom() const { return m_Room; }
    void SetRoom(float room) { m_Room = room; }
    float GetRoomRolloff() const { return m_RoomRolloff; }
    float GetReflectionsDelay() const { return m_ReflectionsDelay; }
    void SetReflectionsDelay(float delay) { m_ReflectionsDelay = delay; }

protected:
    void WriteParameters() override;

private:
    float m_DryLevel, m_Room, m_RoomHF, m_RoomRolloff, m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel,
        m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density, m_HFReference, m_RoomLF,
        m_LFReference;
    int32_t m_ReverbPreset;
};
