/*
 * Starts, stops and loads a particle system and does the main-thread work around each update.
 * Prepare gathers what the update needs, such as the emitter's placement, drawing settings,
 * sub-emitter records and collision planes; FinishUpdate plays the recorded events, releases the
 * per-update data and has the bounds taken again. Between them, particles may wait in a staging
 * buffer until MergeStaging appends them to the main one. Play, Stop, Clear and Emit steer all
 * this through three shared flags: playing, emissionHalted and restartPending.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"


// The length stays at 0.1 or more because the system's time is wrapped by it; a length of zero
// would make fmod return NaN. The other two may be as large as a float can hold, but not negative.
void ParticleSystemMainSettings::CheckConsistency()
{
    lengthInSec = ClampParticleSetting(lengthInSec, 0.1f, 100000.0f);
    startDelay = ClampParticleSetting(startDelay, 0.0f, 3.4028235e38f);
    speed = ClampParticleSetting(speed, 0.0f, 3.4028235e38f);
}

namespace
{
// A threaded update records at most this many sub-emitter births.
const size_t kMaxSubEmitReplays = 1024;
} // namespace

// Identity matrices let the placement be used before a transform has been read.
ParticleSystemRunState::ParticleSystemRunState()
{
    Matrix4x4SetIdentity(localToWorld);
    Matrix4x4SetIdentity(worldToLocal);
}

// Each system gets its own modules here, which is why the code below uses these pointers without
// testing them for null.
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_SizeModule(new SizeModule), m_RotationModule(new RotationModule),
      m_ColorModule(new ColorModule), m_UVModule(new UVModule), m_VelocityModule(new VelocityModule),
      m_ForceModule(new ForceModule), m_ExternalForcesModule(new ExternalForcesModule),
      m_ClampVelocityModule(new ClampVelocityModule), m_SizeBySpeedModule(new SizeBySpeedModule),
      m_RotationBySpeedModule(new RotationBySpeedModule), m_ColorBySpeedModule(new ColorBySpeedModule),
      m_CollisionModule(new CollisionModule), m_SubModule(new SubModule), m_UpdateDeltaTime(1.0f), m_ListIndex(-1),
      m_CollisionQualitySeen(INT32_MIN), m_TraceInterval(0), m_FramesUntilTrace(0), m_SubEmitReplayCapacity(0)
{
}

ParticleSystem::~ParticleSystem()
{
    // A job must not run on a system that is gone, nor a parent's recorded sub-emitter births
    // reach it after it went: the frame's jobs are finished first, whether it is listed or not.
    SyncJobs();
    Unlist();
}

// One body serves reading and writing. The consistency checks are compiled in for reading only, so
// writing stores the values as they are.
template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = TransferFunction::kIsReading;
    Super::Transfer(transfer);
    transfer.Transfer(m_Settings.lengthInSec, "lengthInSec");
    transfer.Transfer(m_Settings.startDelay, "startDelay");
    transfer.Transfer(m_Settings.speed, "speed");
    transfer.Transfer(m_Settings.randomSeed, "randomSeed");
    transfer.Transfer(m_Settings.looping, "looping");
    transfer.Transfer(m_Settings.prewarm, "prewarm");
    transfer.Transfer(m_Settings.playOnAwake, "playOnAwake");
    transfer.Transfer(m_Settings.moveWithTransform, "moveWithTransform");
    if constexpr (kReading)
        m_Settings.CheckConsistency();

    // Each module right after it is read: a check runs on what the module holds alone.
    auto checked = [&](auto& module, const char* name) {
        transfer.Transfer(module, name);
        if constexpr (kReading)
        {
            // Accepts modules that have no CheckConsistency: for those the call is left out at
            // compile time.
            if constexpr (requires { module.CheckConsistency(); })
                module.CheckConsistency();
        }
    };
    checked(m_InitialModule, "InitialModule");
    checked(m_ShapeModule, "ShapeModule");
    checked(m_EmissionModule, "EmissionModule");
    checked(*m_SizeModule, "SizeModule");
    checked(*m_RotationModule, "RotationModule");
    checked(*m_ColorModule, "ColorModule");
    checked(*m_UVModule, "UVModule");
    checked(*m_VelocityModule, "VelocityModule");
    checked(*m_ForceModule, "ForceModule");
    checked(*m_ExternalForcesModule, "ExternalForcesModule");
    checked(*m_ClampVelocityModule, "ClampVelocityModule");
    checked(*m_SizeBySpeedModule, "SizeBySpeedModule");
    checked(*m_RotationBySpeedModule, "RotationBySpeedModule");
    checked(*m_ColorBySpeedModule, "ColorBySpeedModule");
    checked(*m_CollisionModule, "CollisionModule");
    checked(*m_SubModule, "SubModule");

    if constexpr (kReading)
    {
        // Has to wait until every module is read, because the answer depends on several of them
        // together. The closed form stays blocked until AfterLoad gets past its early returns or
        // Play restarts the system.
        m_State.closedFormCapable = CheckClosedFormCapable();
        m_State.closedFormBlocked = true;
    }
}
ORMEL_IMPLEMENT_TRANSFER(ParticleSystem)

// ---- Life cycle ------------------------------------------------------------------------------

bool ParticleSystem::IsActive()
{
    // A component without a game object counts as inactive, so Play ignores it and Emit does not
    // set it playing.
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// Both random streams start again from the stored seed, so the same settings draw the same numbers
// after each load.
void ParticleSystem::ResetSeeds()
{
    m_InitialModule.ResetSeed(m_Settings.randomSeed);
    m_ShapeModule.ResetSeed(m_Settings.randomSeed);
}

// The matrices hold rotation and translation without scale; the scale is kept beside them and
// applied by the shape module to start positions. Without a transform the former placement stays.
void ParticleSystem::TakeEmitterPlacement()
{
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    m_State.localToWorld = transform->GetWorldRotationTranslation();
    m_State.worldToLocal = transform->GetWorldRotationTranslationInverse();
    m_State.emitterScale = transform->GetWorldScale();
}

// Runs on the main thread before the update and stores what the update may not look up by itself.
// FinishUpdate is its counterpart and clears the records, events and planes made here.
void ParticleSystem::Prepare(bool fixedStep, float deltaTime)
{
    // Read before TakeEmitterPlacement overwrites it; afterwards the emitter would seem never to
    // have moved.
    const Vector3f previous(m_State.localToWorld.Get(0, 3), m_State.localToWorld.Get(1, 3),
                            m_State.localToWorld.Get(2, 3));
    TakeEmitterPlacement();
    // A paused system or a step close to zero keeps the former velocity, which also avoids
    // dividing by almost nothing.
    if (m_State.playing && deltaTime > 1e-4f)
    {
        // Particles that live in the emitter's space are carried along by it, so they need no
        // velocity from its motion.
        if (m_Settings.moveWithTransform)
            m_State.emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        else
        {
            const Matrix4x4f& now = m_State.localToWorld;
            // Distance over time: an emitter that moved 0.5 units in a step of 0.02 seconds has a
            // velocity of 25.
            m_State.emitterVelocity = (Vector3f(now.Get(0, 3), now.Get(1, 3), now.Get(2, 3)) - previous) / deltaTime;
        }
    }
    // Particles staged since the last update join the main buffer now, so that they take part in
    // this one.
    MergeStaging();
    Ormel::GameObject* gameObject = GetGameObject();
    auto* renderer = gameObject != nullptr
                         ? static_cast<ParticleSystemRenderer*>(gameObject->QueryComponent(kClassParticleSystemRenderer))
                         : nullptr;
    // The job must not look through the game object's components while scripts run.
    m_DrawnAs = DrawnAs();
    if (renderer != nullptr)
    {
        m_DrawnAs.stretched = renderer->GetRenderMode() == ParticleSystemRenderer::kRenderStretch;
        m_DrawnAs.velocityScale = renderer->GetVelocityScale();
        m_DrawnAs.lengthScale = renderer->GetLengthScale();
    }
    // Both buffers get the same optional arrays, because MergeStaging copies the staged particles
    // into the main one.
    for (ParticleBuffer* buffer : {&m_Particles, &m_StagingParticles})
    {
        if (renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderer::kRenderMesh &&
            !buffer->UsesAxisOfRotation())
            buffer->EnableAxisOfRotation();
        if ((m_RotationModule->GetEnabled() || m_RotationBySpeedModule->GetEnabled()) &&
            !buffer->UsesRotationalSpeed())
            buffer->EnableRotationalSpeed();
    }
    if (m_SubModule->GetEnabled())
    {
        int births = 0;
        // The first two slots are the birth sub-emitters. Each one found needs a carry per
        // particle, which keeps its emission state from one step to the next.
        for (int i = 0; i < 2; ++i)
            births += m_SubModule->subEmitters[i].Resolve() != nullptr ? 1 : 0;
        if (births > 0)
        {
            m_Particles.SetNumSubEmitterCarries(births);
            m_StagingParticles.SetNumSubEmitterCarries(births);
        }
    }
    const size_t records = BuildSubEmitterLists();
    m_State.subEmitReplays.clear();
    // With a capacity of zero nothing is recorded; it is raised below when events are deferred and
    // there are records to play them into.
    m_SubEmitReplayCapacity = 0;
    if (m_State.deferSubEmitterEvents && records > 0)
    {
        // Room for the expected new particles times the records, up to the limit: 200 particles
        // and 2 records give 400, while 600 and 3 give 1024 instead of 1800. Reserving here means
        // that recording inside a job need not allocate; EmitAtParticle drops events beyond the
        // capacity.
        m_SubEmitReplayCapacity = std::min<size_t>(kMaxSubEmitReplays, EstimateEmission(fixedStep, deltaTime) * records);
        m_State.subEmitReplays.reserve(m_SubEmitReplayCapacity);
    }
    if (m_ExternalForcesModule->GetEnabled())
    {
        const TimeManager* time = GetTimeManagerPtr();
        m_ExternalForcesModule->Prepare(m_State, time != nullptr ? time->GetCurTime() : 0.0);
    }
    else if (!m_State.windZones.empty())
        m_ExternalForcesModule->Release(m_State);
    // The planes are made for one update at a time; FinishUpdate frees them.
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->PreparePlanes(m_Settings, m_State);
}

// The order matters: events are played first, while the records they refer to still exist, and the
// bounds are taken last, once the staged particles have been merged.
void ParticleSystem::FinishUpdate()
{
    m_FinishAtFrameEnd = false;
    if (!m_State.subEmitReplays.empty())
        ApplySubEmitReplays();
    CollisionModule::FreePlanes(m_State);
    // The events name their child by its index in these lists, so clearing them before
    // ApplySubEmitReplays would lose every event.
    for (dynamic_array<SubEmitterRecord>& list : m_SubEmitterLists)
        list.clear();
    m_State.subEmitReplays.clear();
    m_SubEmitReplayCapacity = 0;
    MergeStaging();
    // The renderer that draws the system (its own, or the nearest ancestor's for a child
    // without one) takes the bounds of everything it draws.
    if (ParticleSystemRenderer* renderer = ParticleSystemRenderer::FindDrawingRenderer(*this))
        renderer->CombineBounds();
}

// Appends the staged particles behind the existing ones: with 5 in the main buffer and 3 staged,
// it grows to 8 and the copy begins at index 5. The main buffer decides whether axes and carries
// are copied.
void ParticleSystem::MergeStaging()
{
    const size_t staged = m_StagingParticles.Count();
    if (staged == 0)
        return;
    const size_t count = m_Particles.Count();
    m_Particles.Resize(count + staged);
    m_Particles.CopyRange(m_StagingParticles, count, m_Particles.UsesAxisOfRotation(),
                          m_Particles.GetNumSubEmitterCarries() > 0);
    // Emptied after the copy, or the same particles would be added again at the next merge.
    m_StagingParticles.Resize(0);
}

void ParticleSystem::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Seeds and mesh come before the early returns, so an inactive system has them too, and before
    // Play, which may prewarm and emit at once.
    ResetSeeds();
    m_ShapeModule.AwakeMesh(*this);
    if (GetGameObject() == nullptr)
        return;
    if (!IsActive() || mode == kAfterLoadDefault)
        return;
    Transform* transform = GetGameObject()->GetTransform();
    if (transform != nullptr)
    {
        // The placement must be known before Play, since prewarming may already emit particles.
        m_State.localToWorld = transform->GetWorldRotationTranslation();
        m_State.worldToLocal = transform->GetWorldRotationTranslationInverse();
    }
    m_State.maxSizeFloor = 0.0f;
    // Lifts the block that Transfer set while reading.
    m_State.closedFormBlocked = false;
    if (IsWorldPlaying() && m_Settings.playOnAwake && (int)mode != 16)
        Play(true);
    // Also lists a system that Play did not start here but that still has particles or was already
    // playing.
    if (m_Particles.Count() > 0 || m_State.playing)
        List();
}

// Makes sure that a system on a game object has a renderer beside it. An existing renderer is left
// as it is, and a failure to add one is logged without undoing the reset.
void ParticleSystem::ResetDefaults()
{
    Super::ResetDefaults();
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->QueryComponent(kClassParticleSystemRenderer) != nullptr)
        return;
    std::string error;
    Ormel::Component* renderer =
        AddComponentWithRequirements(*gameObject, kClassParticleSystemRenderer, nullptr, error);
    if (!error.empty())
    {
        LogString(error.c_str());
        return;
    }
    if (renderer != nullptr)
        static_cast<ParticleSystemRenderer*>(renderer)->SetMaterialAt(0, 0);
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    // The jobs have to finish first, because Clear below resizes the buffers they work on.
    SyncJobs();
    Super::Deactivate(operation);
    m_State.restartPending = true;
    // Set before Clear, which ends playing only when emission is halted. Together with
    // restartPending this makes the next Play begin from the start.
    m_State.emissionHalted = true;
    Clear(false);
    Unlist();
}

// ---- Playing ---------------------------------------------------------------------------------

void ParticleSystem::Play(bool allowPrewarm)
{
    if (!IsActive())
        return;
    // A system driven as a sub-emitter gets its particles from its parent's events. It is just
    // marked as playing and listed, without start delay, prewarming or a change to emissionHalted.
    if (m_State.drivenBySubEmitter)
    {
        if (m_State.playing)
            return;
        m_State.playing = true;
        m_State.restartPending = true;
        List();
        return;
    }
    m_State.emissionHalted = false;
    m_State.playing = true;
    // Without a pending restart, as after Emit on a running system, Play merely lets emission go
    // on and keeps the time and the emission state.
    if (m_State.restartPending)
    {
        // Sets storage aside up to a fixed cap, so that a very high particle limit does not claim
        // all its memory in advance.
        m_Particles.Reserve(std::min(GetMostParticlesAtOnce(), kMostParticlesSetAside));
        // A prewarmed system takes no start delay. If its prewarming is not allowed in this call,
        // it starts empty and at once.
        if (!m_Settings.prewarm)
            m_State.delayRemaining = m_Settings.startDelay;
        else if (allowPrewarm)
            Prewarm();
        // These come after Prewarm, so the system starts at time zero with a fresh emission state
        // whatever prewarming left in them.
        m_State.playing = true;
        m_State.time = 0.0f;
        m_State.loopCount = 0;
        m_State.closedFormBlocked = false;
        m_State.accumulatedTime = 0.0f;
        m_State.emissionState = ParticleEmissionState();
    }
    // Nobody sees it: it stays cleared until its renderer is seen again.
    if (m_State.culled && CanUseClosedForm())
    {
        Cull();
        return;
    }
    List();
}

// Ends emission but lets living particles finish: while there are some, the system stays playing
// and listed.
void ParticleSystem::Stop()
{
    m_State.restartPending = true;
    m_State.emissionHalted = true;
    // Without particles the last one has died: the end of the frame would stop it, and a caller
    // asking at once sees it stopped.
    if (m_Particles.Count() == 0 && m_StagingParticles.Count() == 0)
    {
        m_State.playing = false;
        Unlist();
    }
}

// Removes the particles, staged ones included, but does not stop a system that still emits: it
// goes on with new particles.
void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.Resize(0);
    m_StagingParticles.Resize(0);
    m_State.proceduralEmits.clear();
    // With emission halted and no particles left there is nothing more to update.
    if (m_State.emissionHalted)
    {
        m_State.playing = false;
        Unlist();
    }
    // The bounds of no particles.
    if (updateBounds)
    {
        // Passing false keeps the former bounds, as Deactivate does.
        m_State.boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
        m_State.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    }
}

// Emits a given number of particles at once, at the emitter's present place, whether or not the
// system was playing. Zero or a negative count does nothing.
void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    if (IsActive())
    {
        // The system has to run for the new particles to move and age, but it adds none of its own
        // until Play clears emissionHalted.
        m_State.playing = true;
        m_State.emissionHalted = true;
        List();
    }
    // The placement as it is now, for these particles only.
    const Matrix4x4f localToWorld = m_State.localToWorld;
    const Matrix4x4f worldToLocal = m_State.worldToLocal;
    const Vector3f emitterScale = m_State.emitterScale;
    TakeEmitterPlacement();

    // The particle limit caps the buffer, the particles already there included.
    const size_t limit = (size_t)std::max(m_InitialModule.maxNumParticles, 0);
    // Cuts the buffer down if the limit was lowered below what is there: 120 particles under a
    // limit of 100 lose the last 20. A negative limit counts as zero.
    if (m_Particles.Count() > limit)
        m_Particles.Resize(limit);
    // The particles are born as a burst is, at the end of a step of length 0 and through the
    // same spawning as the update's: the shape module places and aims each of them, and their
    // first step resets what the modules accumulate and moves nothing.
    EmitParticles(0, count, m_State.time, 0.0f, 0.0f);

    // The former placement goes back because Prepare measures the emitter's motion from it. If the
    // new one stayed, the movement up to this call would be missing from the next velocity.
    m_State.localToWorld = localToWorld;
    m_State.worldToLocal = worldToLocal;
    m_State.emitterScale = emitterScale;
}

// Switching emission in mid-run means that the present particles no longer follow from the
// settings alone, so the closed form is blocked until a restart or load clears it.
void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    m_State.closedFormBlocked = true;
    m_EmissionModule.SetEnabled(enabled);
}

void ParticleSystem::SetEmissionRate(float rate)
{
    m_State.closedFormBlocked = true;
    // NaN needs a test of its own because comparing it with zero is false; both NaN and negative
    // rates become 0.
    m_EmissionModule.rate.scalar = std::isnan(rate) || rate < 0.0f ? 0.0f : rate;
    // The curve keeps forms derived from its scalar, which would still describe the old rate
    // without this.
    m_EmissionModule.rate.RebuildTwoSegmentForms();
}

// Tells whether the particles at a given time can be computed directly instead of step by step.
// This looks at the settings alone; CanUseClosedForm adds what can change while the system runs.
bool ParticleSystem::CheckClosedFormCapable() const
{
    // Particles left behind in world space depend on the path the emitter has taken, which is not
    // kept.
    if (!m_Settings.moveWithTransform)
        return false;
    const int16_t lifetimeState = m_InitialModule.startLifetime.minMaxState;
    if (lifetimeState == kMinMaxRandomBetweenCurves || lifetimeState == kMinMaxRandomBetweenConstants)
        return false;
    // Other emission types do not follow from time alone.
    if (m_EmissionModule.m_Type != EmissionModule::kEmitOverTime)
        return false;
    if (m_ExternalForcesModule->GetEnabled() || m_ClampVelocityModule->GetEnabled() ||
        m_RotationBySpeedModule->GetEnabled() || m_CollisionModule->GetEnabled() || m_SubModule->GetEnabled())
        return false;
    // An enabled curve must fit the segmented form, which can be integrated directly; a disabled
    // module does not matter.
    if (m_RotationModule->GetEnabled() && !m_RotationModule->curve.FitsSegmentedForm())
        return false;
    const VelocityModule& velocity = *m_VelocityModule;
    if (velocity.GetEnabled() &&
        !(velocity.x.FitsSegmentedForm() && velocity.y.FitsSegmentedForm() && velocity.z.FitsSegmentedForm()))
        return false;
    const ForceModule& force = *m_ForceModule;
    // A force drawn anew each frame depends on the steps taken, so no formula over time can
    // replace it.
    if (force.GetEnabled() && (force.randomizePerFrame || !(force.x.FitsSegmentedForm() &&
                                                            force.y.FitsSegmentedForm() && force.z.FitsSegmentedForm())))
        return false;
    return true;
}

// The render mode belongs to the renderer and can change after loading, so it is asked for on each
// call instead of being stored with closedFormCapable.
bool ParticleSystem::CanUseClosedForm()
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr)
        if (auto* renderer = static_cast<ParticleSystemRenderer*>(gameObject->QueryComponent(kClassParticleSystemRenderer)))
            if (renderer->GetRenderMode() == ParticleSystemRenderer::kRenderStretch)
                return false;
    return m_State.closedFormCapable && !m_State.closedFormBlocked;
}

namespace particle_system_messages
{
// The receiver is the owner that AwakeMesh set, and the handler is registered for the particle
// system class, which makes the cast valid.
void OnMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().ForgetMesh();
}

void OnMeshModified(Object* receiver, int, MessageData&)
{
    // The copied vertices and triangle areas are out of date once the mesh changes, so they are
    // built again.
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().PrepareMeshData();
}
} // namespace particle_system_messages

void ParticleSystem::InitializeClass()
{
    RegisterMessageHandler(kClassParticleSystem, kDidModifyMeshDelete, particle_system_messages::OnMeshDeleted,
                           kClassMesh);
    RegisterMessageHandler(kClassParticleSystem, kDidModifyMesh, particle_system_messages::OnMeshModified,
                           kMessageParameterNone);
}

ORMEL_IMPLEMENT_CLASS(ParticleSystem, ParticleSystem::InitializeClass, nullptr, nullptr);

// Fills entries "from" up to but not including "to" of the arrays used for drawing, which must
// already be that long. The modules change these copies, so the buffer keeps its own colours and
// sizes and repeated draws do not add up.
void ParticleSystem::ComputeDrawArrays(const ParticleBuffer& buffer, ParticleDrawArrays& arrays, size_t from,
                                       size_t to)
{
    std::copy(buffer.color.begin() + from, buffer.color.begin() + to, arrays.color.begin() + from);
    std::copy(buffer.size.begin() + from, buffer.size.begin() + to, arrays.size.begin() + from);
    if (m_ColorModule->GetEnabled())
        m_ColorModule->Update(buffer, arrays.color.data(), from, to);
    // Runs on the result of the colour module, so the two effects combine; the two size modules
    // follow the same order.
    if (m_ColorBySpeedModule->GetEnabled())
        m_ColorBySpeedModule->Update(buffer, arrays.color.data(), from, to);
    if (m_SizeModule->GetEnabled())
        m_SizeModule->Update(buffer, arrays.size.data(), from, to);
    if (m_SizeBySpeedModule->GetEnabled())
        m_SizeBySpeedModule->Update(buffer, arrays.size.data(), from, to);
    // If the module is off but the arrays still have frames from an earlier use, they are set to 0
    // so that no old frame is drawn.
    if (m_UVModule->GetEnabled())
    {
        arrays.AddFrames(from);
        m_UVModule->Update(buffer, arrays.frame.data(), from, to);
    }
    else if (arrays.HasFrames())
        std::fill(arrays.frame.begin() + from, arrays.frame.begin() + to, 0.0f);
}
