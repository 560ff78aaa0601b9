#pragma once
// The component that emits and simulates particles: two particle buffers (the main one that the
// update and the renderer read, and a staging one that collects births other systems emit into
// it), the stored main settings, a run state and sixteen modules. The initial, shape and
// emission modules live inside the system, the other thirteen are owned through pointers.
// Stored as "ParticleSystem": the Component fields, the main settings, then each module as a
// child named by its type, in a fixed order; every read is followed by the consistency checks
// of the main settings and of the modules that have one.
//
// A system plays while it is listed: each frame the listed systems are updated in one job per
// system on the job scheduler's workers, between BeginUpdateAll and EndUpdateAll. Every
// main-thread reader and writer (the script API first of all) calls SyncJobs before it touches a
// system, so no access overlaps a job; nothing is locked.
//
// The update steps the system's time in steps of at most 0.03 s, applies the initial module and
// ages, moves and kills the particles; emission over time, the other modules' steps, culling and
// the closed-form simulation come with their own parts of the particle system. Until then a
// system has the particles Emit gave it.

#include <memory>

#include "Runtime/Math/Color.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleSystemTypes.h"
#include "Runtime/Scene/Component.h"

class ParticleSystem : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(ParticleSystem, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(ParticleSystem)
public:
    explicit ParticleSystem(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~ParticleSystem() override;

    // Re-seeds the initial and shape modules; on an active game object, for a mode other than
    // 0 and 16, takes the emitter's placement and, while the world plays, plays on awake.
    void AfterLoad(AfterLoadMode mode) override;
    // Adds a ParticleSystemRenderer (with an empty first material slot) when there is none.
    void ResetDefaults() override;
    // Stops and clears at once.
    void Deactivate(DeactivateOperation operation) override;

    // ---- Playing ------------------------------------------------------------------------------
    // Nothing unless the game object is active in the hierarchy. Otherwise emission resumes and,
    // while a restart is pending (until a simulation clears it), the timeline starts again:
    // time, loop count and start delay; the particles stay.
    void Play(bool allowPrewarm = true);
    // Halts emission and asks for a restart at the next Play; the particles live out their
    // lifetime and the system stops playing when the last one has died (at once when there is
    // none).
    void Stop();
    // Empties both buffers and the emission history; a system whose emission is halted stops.
    void Clear(bool updateBounds = true);
    // count particles at the emitter's placement now; nothing for 0 or less. The system runs
    // on without emission (active game objects only).
    void Emit(int count);
    bool IsPlaying() const { return m_State.playing; }
    bool IsEmissionHalted() const { return m_State.emissionHalted; }
    bool IsRestartPending() const { return m_State.restartPending; }
    bool IsClosedFormBlocked() const { return m_State.closedFormBlocked; }
    size_t GetParticleCount() const { return m_Particles.Count(); }
    // Seconds within the current loop.
    float GetTime() const { return m_State.time; }
    int GetListIndex() const { return m_ListIndex; }

    // ---- What scripts set ---------------------------------------------------------------------
    // The setters block the closed form until the next restart.
    bool GetEmissionEnabled() const { return m_EmissionModule.GetEnabled(); }
    void SetEmissionEnabled(bool enabled);
    // The scalar of the emission rate; a negative rate or one that is no number is taken as 0.
    float GetEmissionRate() const { return m_EmissionModule.rate.scalar; }
    void SetEmissionRate(float rate);
    // The upper colour of the initial module's start colour.
    ColorRGBA32 GetStartColor() const { return m_InitialModule.startColor.maxColor; }
    void SetStartColor(ColorRGBA32 color) { m_InitialModule.startColor.maxColor = color; }

    // ---- Parts --------------------------------------------------------------------------------
    ParticleSystemMainSettings& GetMainSettings() { return m_Settings; }
    ParticleSystemRunState& GetRunState() { return m_State; }
    const ParticleSystemRunState& GetRunState() const { return m_State; }
    ParticleBuffer& GetParticles() { return m_Particles; }
    ParticleBuffer& GetStagingParticles() { return m_StagingParticles; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    // Re-seeds the initial and shape modules' streams ("randomSeed", or for 0 a counter value
    // each).
    void ResetSeeds();
    // Whether the closed-form simulation could stand in for the stepped one.
    bool CheckClosedFormCapable() const;
    // Capable, not blocked by a script change, and not drawn as stretched billboards.
    bool CanUseClosedForm();

    // ---- The frame's update -------------------------------------------------------------------
    // Starts one update job per listed system on the job scheduler's workers (at once on the
    // calling thread without a scheduler); systems on inactive game objects are unlisted.
    // Nothing for a delta below 1e-4.
    static void BeginUpdateAll(float deltaTime);
    // Waits for the frame's jobs; stopped systems whose last particle has died stop playing and
    // leave the list.
    static void EndUpdateAll();
    // Waits for the frame's jobs, for every main-thread access between the two; nothing when no
    // jobs are pending.
    static void SyncJobs();
    static bool HasPendingJobs();
    // One update over dt seconds of frame time on the calling thread.
    void Update(float deltaTime);
    // The step an update of span seconds is cut into: at most 0.03 s, all of equal length.
    static float StepLength(float span);

private:
    static void* UpdateJob(void* system);
    void UpdateParticles(float deltaTime);
    void StepLoop(float step);
    void AdvanceTime(float step);
    void SimulateStep(size_t from, float step);
    // Ages the particles [from, count), kills those whose lifetime ran out, moves the rest.
    void Integrate(size_t from, float step);
    void TakeEmitterPlacement();
    // Main-thread preparation of an update over dt: the emitter's placement and velocity, the
    // staging buffer merged, the optional arrays the enabled modules and the renderer need.
    void Prepare(float deltaTime);
    // The staging buffer's particles appended to the main buffer.
    void MergeStaging();
    bool IsActive();
    void List();
    void Unlist();

    ParticleBuffer m_Particles;
    ParticleBuffer m_StagingParticles;
    ParticleSystemMainSettings m_Settings;
    ParticleSystemRunState m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    std::unique_ptr<SizeModule> m_SizeModule;
    std::unique_ptr<RotationModule> m_RotationModule;
    std::unique_ptr<ColorModule> m_ColorModule;
    std::unique_ptr<UVModule> m_UVModule;
    std::unique_ptr<VelocityModule> m_VelocityModule;
    std::unique_ptr<ForceModule> m_ForceModule;
    std::unique_ptr<ExternalForcesModule> m_ExternalForcesModule;
    std::unique_ptr<ClampVelocityModule> m_ClampVelocityModule;
    std::unique_ptr<SizeBySpeedModule> m_SizeBySpeedModule;
    std::unique_ptr<RotationBySpeedModule> m_RotationBySpeedModule;
    std::unique_ptr<ColorBySpeedModule> m_ColorBySpeedModule;
    std::unique_ptr<CollisionModule> m_CollisionModule;
    std::unique_ptr<SubModule> m_SubModule;
    // The frame's delta time, set before the update job.
    float m_UpdateDeltaTime;
    // Index in the list of systems the frame updates; -1 while unlisted.
    int m_ListIndex;
};
