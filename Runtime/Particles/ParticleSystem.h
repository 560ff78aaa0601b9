#pragma once
// The least particle system: its run state, its emission module (switched on or off, and the
// rate) and the colour new particles start with. Scripts start, stop and burst it; the state
// is kept and answered back, and no particle lives or is drawn until the particle modules
// come: a burst is counted, and a stopped system stops playing at once, as it will when its
// last particle has died. The emission settings are stored, so a copy of a prefab emits as its
// prefab was set up to.
//
// Each frame the playing systems are updated in one job per system on the job scheduler's
// workers, between BeginUpdateAll and EndUpdateAll. Every main-thread reader and writer (the
// script API first of all) calls SyncJobs before it touches a system, so no access overlaps a
// job; nothing is locked.

#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Component.h"

class ParticleSystem : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(ParticleSystem, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(ParticleSystem)
public:
    explicit ParticleSystem(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~ParticleSystem() override;

    void Deactivate(DeactivateOperation operation) override;

    // ---- Run state ----------------------------------------------------------------------------
    // Nothing unless the game object is active in the hierarchy; otherwise the system plays and
    // emits again, from its start when it was stopped.
    void Play(bool allowPrewarm = true);
    // Halts emission and asks for a restart at the next Play; without living particles the
    // system stops playing at once.
    void Stop();
    // count particles at the system's transform now; nothing for 0 or less. A system that was
    // not playing runs without emission (active game objects only).
    void Emit(int count);
    bool IsPlaying() const { return m_State.playing; }
    bool IsEmissionHalted() const { return m_State.emissionHalted; }
    bool IsRestartPending() const { return m_State.restartPending; }
    // Particles asked for by bursts.
    int GetEmittedCount() const { return m_EmittedCount; }
    // Seconds played since the last restart, advanced by the frame's update jobs.
    float GetTime() const { return m_State.time; }

    // ---- Emission and start colour ------------------------------------------------------------
    // The setters mark the state changed.
    bool GetEmissionEnabled() const { return m_EmissionEnabled; }
    void SetEmissionEnabled(bool enabled);
    // Particles a second; never negative and never not a number.
    float GetEmissionRate() const { return m_EmissionRate; }
    void SetEmissionRate(float rate);
    ColorRGBA32 GetStartColor() const { return m_StartColor; }
    void SetStartColor(ColorRGBA32 color) { m_StartColor = color; }
    // Set by the emission setters; the update takes it.
    bool IsStateChanged() const { return m_State.changed; }

    // ---- The frame's update -------------------------------------------------------------------
    // Starts one update job per playing system on the job scheduler's workers (at once on the
    // calling thread without a scheduler). Nothing for a delta below 1e-4.
    static void BeginUpdateAll(float deltaTime);
    // Waits for the frame's jobs and finishes the systems they updated.
    static void EndUpdateAll();
    // The same, for every main-thread access between the two; nothing when no jobs are pending.
    static void SyncJobs();
    static bool HasPendingJobs();

private:
    struct State
    {
        bool playing = false;
        bool restartPending = true;
        bool emissionHalted = false;
        bool changed = false;
        float time = 0.0f;
    };

    static void* UpdateJob(void* system);
    void List();
    void Unlist();

    State m_State;
    bool m_EmissionEnabled;
    float m_EmissionRate;
    ColorRGBA32 m_StartColor;
    int m_EmittedCount;
    // The update's step for the jobs of this frame.
    float m_JobDeltaTime;
    // Index in the list of systems the frame updates; -1 while unlisted.
    int m_ListIndex;
};
