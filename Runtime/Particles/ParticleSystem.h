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
// The update steps the system's time in steps of at most 0.03 s, applies the initial module,
// ages, moves and kills the particles through the modules (ParticleMotionModules.cpp), collides
// them (ParticleCollisionModule.cpp), emits over time, distance and bursts, has sub-emitters emit
// at births, collisions and deaths (ParticleSubEmitters.cpp), and bounds the particles for the
// renderer. A system nobody sees is culled, and a jump over time may rebuild its particles in
// closed form (ParticleSystemSimulate.cpp).

#include <memory>

#include "Runtime/Math/Color.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleSystemTypes.h"
#include "Runtime/Scene/Component.h"

// A sub-emitter as its parent's update sees it: a copy of the child's emission module taken on
// the main thread, so that the parent's job reads nothing of the child. Birth records also take
// the child's start lifetime, start delay and duration (the largest float when it loops).
struct SubEmitterRecord
{
    mutable EmissionModule emission;
    ParticleSystem* system = nullptr;
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;
};

struct ParticleDrawArrays;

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
    // The shape module hears of its mesh's changes and deletion.
    static void InitializeClass();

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
    // The most particles the system's own emission can keep alive at once, from its settings:
    // the upper rate over the longest lifetime and one more step, each loop's bursts for every
    // loop that starts within that span, at most the particle limit. 0 when it emits by distance
    // or not at all (what sub-emitters, scripts and restarts add is not counted). Play makes
    // room for that many when the timeline starts (up to kMostParticlesSetAside), so that a
    // system's first bursts do not grow its buffers step by step in the middle of a game.
    size_t GetMostParticlesAtOnce() const;
    static constexpr size_t kMostParticlesSetAside = 10000;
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
    // The systems the frame updates, in list order.
    static size_t GetListedCount();
    static ParticleSystem* GetListed(size_t index);
    // Shares the quality level's collision ray budget among the listed systems that trace
    // world collisions in this frame; run by the begin hook after every preparation.
    static void DistributeRayBudget();
    // Traces world collisions in this frame: active, its collision module enabled and of world
    // type, and not waiting out its trace interval.
    bool DoesWorldCollisionNow();
    // An upper estimate of the particles one update over dt handles, for the room of its
    // sub-emitter replays; the emission state is left as it was.
    size_t EstimateEmission(bool fixedStep, float deltaTime);
    // The sub-emitter records of this update; their total.
    size_t BuildSubEmitterLists();
    const dynamic_array<SubEmitterRecord>& GetSubEmitterRecords(int kind) const { return m_SubEmitterLists[kind]; }
    // How many sub-emitter births a threaded update may record: min(1024, the estimate times
    // the records); 0 outside one.
    size_t GetSubEmitReplayCapacity() const { return m_SubEmitReplayCapacity; }
    // One update over dt seconds of frame time on the calling thread: prepared, simulated and
    // finished in a row. With fixedStep the steps are the time manager's fixed delta time.
    void Update(float deltaTime, bool fixedStep = false, bool procedural = false);

    // ---- Jumps over time ----------------------------------------------------------------------
    // t seconds at once in fixed steps on the calling thread (main thread). With restart the
    // system starts again and simulates at most its longest lifetime chain of the span, in
    // closed form when it can; the system is left paused with its particles, unlisted.
    void Simulate(bool restart, float t);
    // A looping system with "prewarm" starts as if it had run for a while.
    void Prewarm();
    // Where a restarted jump of t seconds begins: the loop time and the emission carry set, the
    // span to simulate in span; false when nothing can be alive or the step is lost in float
    // precision (then an error is logged).
    bool ComputeSimulationStart(float t, float& span);
    // The longest chain of lifetimes through the sub-emitters, starting from x; each system of
    // the chain counted once.
    float LongestSubEmitterLifetime(float x);
    // While the world plays: cleared and unlisted, still playing, until seen again.
    void Cull();
    // The renderer became invisible: culled when it may take the closed form.
    void CullIfInvisible();
    // The renderer became visible: the time passed is simulated in one jump.
    void Uncull();
    bool IsCulled() const { return m_State.culled; }

    // ---- Sub-emitters -------------------------------------------------------------------------
    // Fires sub-emitter record (kind, subIndex) at particle of buffer over [time, min(duration,
    // time + step)] of the child's timeline; the carry is updated. At once into the child's
    // staging buffer outside a threaded update, else recorded for the main thread (dropped
    // when the replay room is full). The count of the event.
    int EmitAtParticle(ParticleEmissionState& carry, const SubEmitterRecord& record, int kind, int subIndex,
                       const ParticleBuffer& buffer, size_t particle, float time, float step, float duration);
    // The particles an event asks this (receiving) system for, into its staging or main buffer.
    void EmitFromEvent(const SubEmitterEvent& event, bool toStaging);
    // The births recorded during the threaded update, played into their systems.
    void ApplySubEmitReplays();
    const dynamic_array<SubEmitterEvent>& GetSubEmitReplays() const { return m_State.subEmitReplays; }
    // The step an update of span seconds is cut into: at most 0.03 s, all of equal length.
    static float StepLength(float span);
    static float StepLength(bool fixedStep, float span);
    // ---- Drawing ------------------------------------------------------------------------------
    // The drawn colours and sizes of the buffer's particles [from, to) (the stored ones times
    // the colour and size modules, in that order) and, with the texture-sheet module, their
    // frames; without it a frame array some other drawn system made is zeroed there.
    void ComputeDrawArrays(const ParticleBuffer& buffer, ParticleDrawArrays& arrays, size_t from, size_t to);
    // Whether the particles live in the emitter's space ("moveWithTransform").
    bool SimulatesInLocalSpace() const { return m_Settings.moveWithTransform; }

    // The bounds of the particles in the simulation space, with the margin of their size.
    Vector3f GetBoundsMin() const { return m_State.boundsMin; }
    Vector3f GetBoundsMax() const { return m_State.boundsMax; }

private:
    static void* UpdateJob(void* system);
    // One update over dt: the time in steps of at most 0.03 s (after the start delay), the loop
    // time, the particles stepped and emitted, then the bounds. rayBudget is what the collision
    // module may trace in it.
    // How many steps one update may take. A frame's update is bounded so that a damaged
    // "speed" cannot stall the frame; a jump over time (Simulate, prewarm, the wake of a culled
    // system) covers only the lifetime chain and runs whole, within a bound that only damaged
    // lifetimes reach (10,000 s at the default fixed step), which is then reported.
    static constexpr int kMaxStepsPerFrame = 1000;
    static constexpr int kMaxStepsPerJump = 500000;
    void RunUpdate(float deltaTime, bool fixedStep, bool procedural, int maxSteps);
    void UpdateParticles(bool fixedStep, bool procedural, uint64_t rayBudget, float deltaTime,
                         int maxSteps = kMaxStepsPerFrame);
    void StepLoop(float step, bool procedural, int maxSteps);
    // The sub-emitter births of the particles [first, end) over a step of dt, then (for the
    // whole buffer from first) the collision step.
    void UpdateModulesAfterMove(ParticleBuffer& buffer, size_t first, size_t end, float dt);
    void UpdateSubEmitterBirths(ParticleBuffer& buffer, size_t first, size_t end, float dt);
    // The closed form: an emission batch kept, and every particle rebuilt from the batches.
    void RecordEmissionBatch(int rateCount, int totalCount, float time, float step);
    void RebuildClosedForm();
    float LongestSubEmitterLifetime(float x, dynamic_array<const ParticleSystem*>& visited);
    friend class CollisionModule;
    void AdvanceTime(float step);
    void SimulateStep(size_t from, float step);
    // The step of a system whose only stepping module is the initial one, when no particle
    // dies in it: gravity, the cleared accumulators and the move in one pass.
    void StepInitialOnly(size_t from, float step);
    // The modules' step over [from, end): the initial module's, then those enabled.
    void UpdateModules(ParticleBuffer& buffer, size_t from, size_t end, float step);
    // Ages the particles [from, count), kills those whose lifetime ran out, moves the rest.
    void Integrate(size_t from, float step);
    // The death sub-emitters fire at the particle, then the last particle takes its place.
    void KillParticle(ParticleBuffer& buffer, size_t index);
    // totalCount new particles (rateCount of them spread over the step) up to the particle
    // limit, born in the step ending at loop time time; extraSteps steps of the update follow.
    void EmitParticles(int rateCount, int totalCount, float time, float step, float extraSteps);
    // Start values, speed and the spreading over the step of the particles [first, count).
    void SpawnParticles(const ParticleEmissionState& emission, const Matrix4x4f& emitterMatrix, ParticleBuffer& buffer,
                        size_t first, int rateCount, const Vector3f& sourceVelocity, float step, float time,
                        float extraSteps);
    void UpdateBounds();
    // Where new particles start: the identity in local space, else the emitter's placement.
    Matrix4x4f GetEmitterMatrix() const;
    // The start speed along each new particle's direction, plus the inherited velocity.
    void ApplyStartSpeed(ParticleBuffer& buffer, size_t first, float time, const Vector3f& sourceVelocity);
    void TakeEmitterPlacement();
    // Main-thread preparation of an update over dt: the emitter's placement and velocity, the
    // staging buffer merged, the optional arrays the enabled modules and the renderer need.
    void Prepare(bool fixedStep, float deltaTime);
    // Main-thread completion of an update: the staging buffer merged, the bounds handed to the
    // renderer.
    void FinishUpdate();
    // The staging buffer's particles appended to the main buffer.
    void MergeStaging();
    bool IsActive();
    void List();
    void Unlist();

    // What the update needs of the renderer, taken on the main thread before the job.
    struct DrawnAs
    {
        bool stretched = false;
        float velocityScale = 0.0f;
        float lengthScale = 0.0f;
    };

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
    // Listed during a frame after its jobs were synchronised: the frame's end finishes it.
    bool m_FinishAtFrameEnd = false;
    DrawnAs m_DrawnAs;
    // The collision quality the trace interval was set for; none at first.
    int32_t m_CollisionQualitySeen;
    int32_t m_TraceInterval;
    int32_t m_FramesUntilTrace;
    // Birth, collision and death sub-emitters of the running update.
    dynamic_array<SubEmitterRecord> m_SubEmitterLists[3];
    size_t m_SubEmitReplayCapacity;
};
