/*
 * Keeps a cloth's settings, prepares the arrays the kit simulates into and turns its results into
 * what renderers draw. BuildMeshData welds the mesh and sizes the arrays, FillClothDesc hands
 * their addresses and the counters to the kit, and UpdateRenderData later picks up what the kit
 * wrote, including vertices made by tearing. The arrays must not be reallocated while a kit cloth
 * uses them. Setters check a value, store it and pass it to a live cloth; the engine's reasons to
 * sleep are kept apart from the kit's own sleep.
 */
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// Just below the usual wake counter: what the engine wakes its cloths with.
const float kClothWakeCounter = 0.39999998f;
// What replaces a thickness or a stiffness that is not above 0: small, and above it.
const float kSmallestPositive = 0.0001f;

// A check that logs one of these also returns a usable value, so the setter carries on with that.
const char* const kAboveZero = "value must be greater than 0";
const char* const kNotBelowZero = "value must be greater than or equal to 0";
const char* const kAtMostOne = "value must be smaller than or equal to 1";

void LogSettingError(const char* message, const Object& object)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, object.GetInstanceID(), 0);
}

// The fourth row is left out, so the matrix has to be affine: the last column is added as the
// translation and there is no division by w.
Vector3f MultiplyPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}

// Attributes compare by their bits: a seam is any difference a renderer would draw.
template <class T>
bool SameAttribute(const T& a, const T& b)
{
    // Stricter than ==, as 0.0 and -0.0 differ here while two NaNs of the same bits match. T must
    // have no padding, since its bytes would be compared as well.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool HasChannel(const Mesh& mesh, ShaderChannel channel)
{
    return (mesh.GetAvailableChannels() & (1u << channel)) != 0;
}
} // namespace

// ---- The random numbers -------------------------------------------------------------------------
Rand& GetClothRandom()
{
    // One generator serves all cloths, so the numbers one cloth draws depend on how many were
    // drawn before. The fixed seed gives the same sequence in each run.
    static Rand random(1);
    return random;
}

void ResetClothRandom()
{
    // The seed the generator starts with, so the sequence begins again from its first number.
    GetClothRandom().SetSeed(1);
}

float NextClothRandomUnit()
{
    // Keeps the low 23 bits and divides by 2^23 = 8388608. That many bits fit a float exactly, so
    // the result runs from 0 to 8388607 / 8388608 and never rounds up to 1.
    return (float)(GetClothRandom().Get() & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

namespace Ormel
{
// A new cloth has settings but no kit cloth, and its counters are 0 until BuildMeshData runs.
Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_BendingStiffness(0.0f), m_StretchingStiffness(1.0f), m_Damping(0.0f),
      m_Thickness(0.2f), m_UseGravity(true), m_SelfCollision(false), m_ExternalAcceleration(0.0f, 0.0f, 0.0f),
      m_RandomAcceleration(0.0f, 0.0f, 0.0f), m_Mesh(0), m_KitCloth(nullptr), m_KitScene(nullptr), m_CookedMesh(nullptr),
      m_PauseReasons(0), m_EngineSleep(false), m_WakeUpFlag(false), m_AppliedAcceleration(0.0f, 0.0f, 0.0f),
      m_Positions(kMemPhysicsLabel), m_Normals(kMemPhysicsLabel), m_Indices(kMemPhysicsLabel),
      m_ParentIndices(kMemPhysicsLabel), m_Tangents(kMemPhysicsLabel), m_UV0(kMemPhysicsLabel), m_UV1(kMemPhysicsLabel),
      m_Colors(kMemPhysicsLabel), m_RenderPositions(kMemPhysicsLabel), m_RenderNormals(kMemPhysicsLabel),
      m_RenderIndices(kMemPhysicsLabel), m_RenderToSimulation(kMemPhysicsLabel), m_SeparateRender(false),
      m_SimulationVertexCount(0), m_KitVertexCount(0), m_RenderVertexCount(0), m_SimulationIndexCount(0),
      m_KitIndexCount(0), m_RenderIndexCount(0), m_KitParentIndexCount(0)
{
}

Cloth::~Cloth()
{
    // Named with its class because the derived part is already gone here; a derived override would
    // not be reached anyway.
    Cloth::Cleanup();
}

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // The two flags before this are shorter than the floats that follow, so the stream is aligned
    // again before the vectors.
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}
ORMEL_IMPLEMENT_TRANSFER(Cloth)

void Cloth::Reset()
{
    // The fields below are only stored; a live kit cloth learns of them when AfterLoad runs the
    // setters.
    Super::Reset();
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

// Brings the kit cloth in line with the game object: an active one gets a cloth, an inactive one
// loses it. An existing cloth is updated and woken instead of rebuilt, so it keeps its present
// shape when only settings changed.
void Cloth::AfterLoad(AfterLoadMode mode)
{
    // The kit cloth takes the stored settings, which may not be those it was made with.
    if (m_KitCloth != nullptr)
    {
        // Each setter is given its own field. The check mends a stored value that is out of range,
        // and the kit is told even though the field may not change.
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Super::AfterLoad(mode);
    if (IsGameObjectActive())
    {
        if (m_KitCloth != nullptr)
            m_WakeUpFlag = true;
        else
            Create();
    }
    else
        Cleanup();
    // A reason to sleep may already stand when the kit cloth is made, so it is applied once the
    // cloth exists.
    if (m_KitCloth != nullptr && GetSleepReasonCount() != 0)
        Sleep();
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // The simulated shape goes with the kit cloth; a later activation has to build a new one.
    Cleanup();
}

void Cloth::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_UpdateNode, -1);
}

void Cloth::RemoveFromManager()
{
    // The same node that AddToManager put in.
    GetFixedBehaviourManager().RemoveBehaviour(m_UpdateNode);
}

// ---- Settings -----------------------------------------------------------------------------------
float Cloth::CheckAboveZero(float value) const
{
    // NaN fails this comparison too, so it is replaced by 0.0001 just as 0 and negative values
    // are.
    if (value > 0.0f)
        return value;
    LogSettingError(kAboveZero, *this);
    return kSmallestPositive;
}

float Cloth::CheckNotBelowZero(float value) const
{
    // 0 passes, while NaN and negative values become 0.
    if (value >= 0.0f)
        return value;
    LogSettingError(kNotBelowZero, *this);
    return 0.0f;
}

float Cloth::CheckUnit(float value) const
{
    // Negated so that NaN lands here as well and becomes 0; a plain value < 0 would let it
    // through. 1.5 becomes 1, and 0.3 passes unchanged.
    if (!(value >= 0.0f))
    {
        LogSettingError(kNotBelowZero, *this);
        return 0.0f;
    }
    if (value > 1.0f)
    {
        LogSettingError(kAtMostOne, *this);
        return 1.0f;
    }
    return value;
}

// NaN gets past the upper bound, as comparing it gives false, but CheckAboveZero then catches it.
// So 2 gives 1, and 0 gives 0.0001.
float Cloth::CheckAboveZeroAtMostOne(float value) const
{
    if (value > 1.0f)
    {
        LogSettingError(kAtMostOne, *this);
        return 1.0f;
    }
    return CheckAboveZero(value);
}

// Only a real change asks for the cloth to be woken, which FixedUpdate does at the next step; a
// script that sets the same value each frame lets the cloth rest. The setters ignore the result
// and tell the kit either way.
bool Cloth::StoreSetting(float& field, float value)
{
    if (field == value)
        return false;
    field = value;
    m_WakeUpFlag = true;
    return true;
}

bool Cloth::StoreSetting(bool& field, bool value)
{
    if (field == value)
        return false;
    field = value;
    m_WakeUpFlag = true;
    return true;
}

void Cloth::SetThickness(float thickness)
{
    // The field takes the checked value, and the kit is given the field, so the two agree even
    // after a refused value.
    StoreSetting(m_Thickness, CheckAboveZero(thickness));
    if (m_KitCloth != nullptr)
    {
        m_KitCloth->SetThickness(m_Thickness);
        // One setting serves both distances, as it does in FillClothDesc.
        m_KitCloth->SetSelfCollisionThickness(m_Thickness);
    }
}

void Cloth::SetBendingStiffness(float stiffness)
{
    StoreSetting(m_BendingStiffness, CheckUnit(stiffness));
    if (m_KitCloth != nullptr)
    {
        m_KitCloth->SetBendingStiffness(m_BendingStiffness);
        // The kit has a stiffness and a switch for bending. The bit is cleared first and set again
        // only above 0, so a stiffness of 0 turns bending off while the other flags keep their
        // state.
        uint32_t flags = m_KitCloth->GetFlags() & ~(uint32_t)physkit::kClothBending;
        m_KitCloth->SetFlags(m_BendingStiffness > 0.0f ? flags | physkit::kClothBending : flags);
    }
}

void Cloth::SetStretchingStiffness(float stiffness)
{
    // Unlike bending, stretching cannot be set to 0: the check turns that into 0.0001, and no flag
    // goes with it.
    StoreSetting(m_StretchingStiffness, CheckAboveZeroAtMostOne(stiffness));
    if (m_KitCloth != nullptr)
        m_KitCloth->SetStretchingStiffness(m_StretchingStiffness);
}

void Cloth::SetDamping(float damping)
{
    StoreSetting(m_Damping, CheckUnit(damping));
    if (m_KitCloth != nullptr)
    {
        m_KitCloth->SetDampingCoefficient(m_Damping);
        // A coefficient of 0 drops the damping flag too, the rule that FillClothDesc follows for a
        // new cloth.
        uint32_t flags = m_KitCloth->GetFlags() & ~(uint32_t)physkit::kClothDamping;
        m_KitCloth->SetFlags(m_Damping > 0.0f ? flags | physkit::kClothDamping : flags);
    }
}

void Cloth::SetUseGravity(bool useGravity)
{
    StoreSetting(m_UseGravity, useGravity);
    if (m_KitCloth != nullptr)
    {
        // Read, changed and written back, so the bits that other setters look after survive.
        uint32_t flags = m_KitCloth->GetFlags() & ~(uint32_t)physkit::kClothGravity;
        m_KitCloth->SetFlags(m_UseGravity ? flags | physkit::kClothGravity : flags);
    }
}

void Cloth::SetSelfCollision(bool selfCollision)
{
    StoreSetting(m_SelfCollision, selfCollision);
    if (m_KitCloth != nullptr)
    {
        uint32_t flags = m_KitCloth->GetFlags() & ~(uint32_t)physkit::kClothSelfCollision;
        m_KitCloth->SetFlags(m_SelfCollision ? flags | physkit::kClothSelfCollision : flags);
    }
}

// ---- Steps and sleep ----------------------------------------------------------------------------
Vector3f Cloth::DrawAcceleration() const
{
    // Three numbers are drawn even when an axis has no random part, so each call moves the shared
    // sequence on by three.
    float u[3];
    for (float& value : u)
        value = NextClothRandomUnit();
    // 1 - 2u turns the range 0 to 1 into a push either way, from 1 down to just above -1. With an
    // external part of 2, a random part of 3 and u = 0.25 the axis gets 2 + 3 * 0.5 = 3.5.
    return Vector3f(m_ExternalAcceleration.x + m_RandomAcceleration.x * (1.0f - 2.0f * u[0]),
                    m_ExternalAcceleration.y + m_RandomAcceleration.y * (1.0f - 2.0f * u[1]),
                    m_ExternalAcceleration.z + m_RandomAcceleration.z * (1.0f - 2.0f * u[2]));
}

void Cloth::FixedUpdate()
{
    // Leaving before the draw means that a cloth without a kit cloth uses up no random numbers
    // here.
    if (m_KitCloth == nullptr)
        return;
    // Kept in a member as well as sent to the kit, so the value of the last step can still be
    // read.
    m_AppliedAcceleration = DrawAcceleration();
    m_KitCloth->SetExternalAcceleration(ToKit(m_AppliedAcceleration));
    // A changed setting does not wake a cloth that the engine itself put to sleep.
    if (m_WakeUpFlag && !m_EngineSleep)
        m_KitCloth->WakeUp(kClothWakeCounter);
    // Cleared even when the waking was held back. Nothing is lost by that, as WakeUp wakes the
    // cloth once the reasons to sleep are gone.
    m_WakeUpFlag = false;
}

void Cloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    // The base changes the state first, so that the reasons are counted with the new one.
    Super::SetEnabled(enabled);
    ApplySleepReasons();
}

// A count and not a flag, so several callers can pause the cloth independently: after two adds it
// takes two removals. Each true has to be matched by exactly one false, or the count never comes
// back to 0.
void Cloth::AddSleepReason(bool add)
{
    m_PauseReasons += add ? 1 : -1;
    ApplySleepReasons();
}

// Sleep and WakeUp return at once when there is nothing to change, so this may be called after any
// change of the reasons.
void Cloth::ApplySleepReasons()
{
    if (m_KitCloth == nullptr)
        return;
    if (GetSleepReasonCount() != 0)
        Sleep();
    else
        WakeUp();
}

void Cloth::Sleep()
{
    // A cloth that the kit has already put to sleep is not marked. m_EngineSleep stands for a
    // sleep made here, and that is the kind WakeUp undoes.
    if (m_KitCloth == nullptr || m_KitCloth->IsSleeping())
        return;
    m_EngineSleep = true;
    m_KitCloth->PutToSleep();
}

void Cloth::WakeUp()
{
    if (!m_EngineSleep)
        return;
    // Cleared before the kit is asked for, so the mark does not outlast a kit cloth that has gone.
    m_EngineSleep = false;
    if (m_KitCloth != nullptr)
        m_KitCloth->WakeUp(kClothWakeCounter);
}

// ---- The kit cloth ------------------------------------------------------------------------------
void Cloth::SetKitCloth(physkit::Cloth* cloth, physkit::Scene* scene, physkit::ClothMesh* mesh)
{
    // The component takes the three over, and Cleanup later releases the cloth through this scene
    // and the mesh through the SDK. An earlier cloth is not released here, so Cleanup has to come
    // before a second call.
    m_KitCloth = cloth;
    m_KitScene = scene;
    m_CookedMesh = mesh;
    // The mark spoke of the previous cloth; the new one has not been put to sleep by the engine.
    m_EngineSleep = false;
}

// For a cooked mesh that is not in m_CookedMesh, as Cleanup releases that one itself. Null is
// accepted, so the result of a failed cooking may be passed on.
void Cloth::ReleaseCookedMesh(physkit::ClothMesh* mesh)
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (sdk != nullptr && mesh != nullptr)
        sdk->ReleaseClothMesh(*mesh);
}

void Cloth::Cleanup()
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (m_KitCloth != nullptr && sdk != nullptr)
    {
        // The cloth goes before the cooked mesh it was made from. m_KitScene has to be the scene
        // that made the cloth, which is why SetKitCloth stores them together.
        m_KitScene->ReleaseCloth(*m_KitCloth);
        if (m_CookedMesh != nullptr)
            sdk->ReleaseClothMesh(*m_CookedMesh);
    }
    // Cleared even when the SDK is gone and nothing could be released, so a second call finds
    // nothing to do and the setters stop passing values on.
    m_KitCloth = nullptr;
    m_CookedMesh = nullptr;
    m_KitScene = nullptr;
    m_EngineSleep = false;
}

physkit::ClothMesh* Cloth::CookClothMesh(bool tearable)
{
    physkit::ClothMeshDesc desc;
    // The counts come from the counters and not from the arrays' sizes, as the arrays may have a
    // spare tail for tearing that is not part of the mesh. 600 indices make 200 triangles.
    desc.numVertices = m_SimulationVertexCount;
    desc.numTriangles = m_SimulationIndexCount / 3;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = m_Positions.data();
    desc.triangles = m_Indices.data();
    desc.flags = physkit::kClothMesh16BitIndices | (tearable ? physkit::kClothMeshTearable : 0u);
    physkit::Sdk* sdk = GetPhysicsSDK();
    physkit::ClothMesh* mesh = nullptr;
    if (sdk != nullptr)
    {
        // The cooked form only passes through memory: cooking writes into the stream, the SDK
        // reads it back, and the stream ends with this block. A write that failed counts as failed
        // cooking, even if the cooker reported success.
        MemoryStream stream(nullptr, 0);
        if (physkit::CookClothMesh(desc, stream) && !stream.HasFailed())
            mesh = sdk->CreateClothMesh(stream);
    }
    if (mesh == nullptr)
        ReportLogMessage("Failed cooking cloth", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
    return mesh;
}

// Hands the kit the addresses of the component's own arrays and counters, so BuildMeshData has to
// run first and the component must stay in place as long as the kit cloth exists.
void Cloth::FillClothDesc(physkit::ClothDesc& desc, bool tearable)
{
    physkit::ClothMeshData& data = desc.meshData;
    data.verticesPosBegin = m_Positions.data();
    data.verticesPosByteStride = sizeof(Vector3f);
    // The size is the capacity, spare tail included; the number in use comes back from the kit
    // through the pointer to m_KitVertexCount.
    data.maxVertices = (uint32_t)m_Positions.size();
    data.numVerticesPtr = &m_KitVertexCount;
    if (!m_Normals.empty())
    {
        data.verticesNormalBegin = m_Normals.data();
        data.verticesNormalByteStride = sizeof(Vector3f);
    }
    data.indicesBegin = m_Indices.data();
    data.indicesByteStride = sizeof(uint16_t);
    data.maxIndices = (uint32_t)m_Indices.size();
    data.numIndicesPtr = &m_KitIndexCount;
    // BuildMeshData makes this array for a capacity factor of 2 or more. In it the kit notes which
    // vertex a new one was split from, and UpdateRenderData reads that.
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = sizeof(uint16_t);
        data.maxParentIndices = (uint32_t)m_ParentIndices.size();
        data.numParentIndicesPtr = &m_KitParentIndexCount;
    }
    data.flags = physkit::kClothMeshData16BitIndices;

    // Null when cooking failed. That has been logged by then, and the caller finds it in the
    // descriptor.
    desc.clothMesh = CookClothMesh(tearable);
    Ormel::GameObject* gameObject = GetGameObject();
    desc.collisionGroup = (uint16_t)(gameObject != nullptr ? gameObject->GetLayer() : 0);
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.userData = this;
    // These four bits follow the settings alone, by the same tests as in the setters, so a new
    // cloth starts as if the setters had run on it. The descriptor's other default flags stay.
    uint32_t flags = desc.flags & ~(uint32_t)(physkit::kClothBending | physkit::kClothDamping | physkit::kClothGravity |
                                              physkit::kClothSelfCollision);
    if (m_BendingStiffness > 0.0f)
        flags |= physkit::kClothBending;
    if (m_Damping > 0.0f)
        flags |= physkit::kClothDamping;
    if (m_UseGravity)
        flags |= physkit::kClothGravity;
    if (m_SelfCollision)
        flags |= physkit::kClothSelfCollision;
    desc.flags = flags;
}

// ---- The simulation mesh ------------------------------------------------------------------------
bool Cloth::BuildMeshData(bool transformToWorld, bool skinned, int capacityFactor)
{
    Mesh* mesh = dynamic_pptr_cast<Mesh>(FindObjectByInstanceID(m_Mesh));
    // Done before the first way out, so a failed build leaves counts of 0 and not those of the
    // previous mesh.
    m_SimulationVertexCount = m_RenderVertexCount = 0;
    m_SimulationIndexCount = m_RenderIndexCount = 0;
    m_SeparateRender = false;
    if (mesh == nullptr)
        return false;
    // The triangles in terms of the mesh's own vertices. They become the render indices when seams
    // need render arrays of their own, while m_Indices refers to welded vertices.
    dynamic_array<uint16_t> sourceTriangles(kMemTempAlloc);
    if (!ExtractCollisionData(*mesh, m_Positions, m_Indices, m_RenderToSimulation, &sourceTriangles))
    {
        m_Positions.clear();
        m_Indices.clear();
        m_RenderToSimulation.clear();
        return false;
    }
    const uint32_t sourceCount = mesh->GetVertexCount();
    const uint32_t weldedCount = (uint32_t)m_Positions.size();
    const uint32_t indexCount = (uint32_t)m_Indices.size();
    // A factor below 1 counts as 1, which leaves no spare room. With 2 the cloth has room for as
    // many new vertices as it started with.
    const uint32_t factor = (uint32_t)std::max(capacityFactor, 1);
    m_SimulationVertexCount = weldedCount;
    m_SimulationIndexCount = indexCount;

    // The source vertex that stands for each welded vertex: the first that went into it.
    dynamic_array<uint16_t> representative(kMemTempAlloc);
    representative.resize_initialized(weldedCount, 0xFFFF);
    // Runs backwards so that the lowest source index is written last: if vertices 2 and 5 both
    // weld into 1, then 5 is stored first and 2 replaces it. The test comes before the decrement
    // because an unsigned v is never below 0.
    for (uint32_t v = sourceCount; v-- > 0;)
        representative[m_RenderToSimulation[v]] = (uint16_t)v;

    const bool hasUV0 = HasChannel(*mesh, kShaderChannelTexCoord0);
    const bool hasUV1 = HasChannel(*mesh, kShaderChannelTexCoord1);
    const bool hasColors = HasChannel(*mesh, kShaderChannelColor);
    const bool hasTangents = HasChannel(*mesh, kShaderChannelTangent);
    dynamic_array<Vector2f> uv0(kMemTempAlloc), uv1(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    // A skinned cloth skips this: it gets no attribute copies and no render arrays of its own
    // here, but it keeps the map.
    if (!skinned)
    {
        if (hasUV0)
        {
            uv0.resize_uninitialized(sourceCount);
            mesh->GetUV(0, uv0.data());
        }
        if (hasUV1)
        {
            uv1.resize_uninitialized(sourceCount);
            mesh->GetUV(1, uv1.data());
        }
        if (hasColors)
        {
            colors.resize_uninitialized(sourceCount);
            mesh->GetColors32(colors.data());
        }
        // The weld keeps positions only: a source vertex whose attributes differ from those of
        // the vertex standing for its welded one needs render arrays of its own.
        for (uint32_t v = 0; v < sourceCount && !m_SeparateRender; ++v)
        {
            // The vertex that stands for the group is compared with the others and not with
            // itself. One difference is enough to end the loop.
            const uint32_t r = representative[m_RenderToSimulation[v]];
            if (r == v)
                continue;
            m_SeparateRender = (hasUV0 && !SameAttribute(uv0[v], uv0[r])) || (hasUV1 && !SameAttribute(uv1[v], uv1[r])) ||
                               (hasColors && !SameAttribute(colors[v], colors[r]));
        }
    }
    // The map is needed where source and welded vertices are not the same thing to a renderer.
    // Otherwise render vertex and welded vertex are one, and the map is dropped.
    const bool keepMap = skinned || m_SeparateRender;
    if (!keepMap)
        m_RenderToSimulation.clear();

    // 100 welded vertices with factor 2 give 200. The kit's last count is taken in as well, so the
    // arrays are not made shorter than what it reported.
    const uint32_t vertexCapacity = std::max({weldedCount, m_KitVertexCount, factor * weldedCount});
    // Growing keeps the welded positions in front and fills the tail with zeros.
    m_Positions.resize_initialized(vertexCapacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_Normals.resize_initialized(vertexCapacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_Indices.resize_initialized(std::max(indexCount, factor * indexCount), 0);
    // Parents matter only when there is room for torn vertices. An empty array also tells
    // FillClothDesc to leave them out.
    if (factor >= 2)
        m_ParentIndices.resize_initialized(vertexCapacity, 0);
    else
        m_ParentIndices.clear();

    if (!m_SeparateRender)
    {
        m_RenderVertexCount = weldedCount;
        m_RenderIndexCount = indexCount;
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_RenderIndices.clear();
    }
    else
    {
        m_RenderIndices.assign(sourceTriangles.begin(), sourceTriangles.end());
        m_RenderIndices.resize_initialized(sourceTriangles.size() + (factor - 1) * indexCount, 0);
        // The tail has the same room for new vertices as the simulation's: 120 source vertices,
        // 100 welded ones and factor 2 give 220 slots, 100 of them free. The counts below start at
        // what the mesh really has.
        m_RenderPositions.resize_initialized(sourceCount + (factor - 1) * weldedCount, Vector3f(0.0f, 0.0f, 0.0f));
        m_RenderNormals.resize_initialized(sourceCount + (factor - 1) * weldedCount, Vector3f(0.0f, 0.0f, 0.0f));
        m_RenderVertexCount = sourceCount;
        m_RenderIndexCount = (uint32_t)sourceTriangles.size();
    }

    if (HasChannel(*mesh, kShaderChannelNormal))
    {
        dynamic_array<Vector3f> normals(kMemTempAlloc);
        normals.resize_uninitialized(sourceCount);
        mesh->GetNormals(normals.data());
        // With the map every source vertex writes into its welded one, the last one winning;
        // without it the welded ones are alike in all but the normal, and the first one stands.
        if (keepMap)
            for (uint32_t v = 0; v < sourceCount; ++v)
                m_Normals[m_RenderToSimulation[v]] = normals[v];
        else
            for (uint32_t w = 0; w < weldedCount; ++w)
                m_Normals[w] = normals[representative[w]];
    }
    else
        ReportLogMessage("Cloth simulation requires normals!", 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);

    // The attributes the kit does not simulate, one per render vertex: per source vertex with
    // render arrays of its own, else per welded vertex from the one standing for it.
    const size_t attributeCount = m_SeparateRender ? m_RenderPositions.size() : m_Positions.size();
    auto source = [&](uint32_t renderVertex) { return m_SeparateRender ? renderVertex : (uint32_t)representative[renderVertex]; };
    // An attribute the mesh lacks leaves its array empty. One it has is sized for the full
    // capacity, though only the vertices in use are filled, so that a torn vertex already has its
    // slot.
    auto copyAttribute = [&](auto& out, const auto& in, bool present) {
        out.clear();
        if (skinned || !present)
            return;
        out.resize_initialized(attributeCount);
        for (uint32_t v = 0; v < m_RenderVertexCount; ++v)
            out[v] = in[source(v)];
    };
    copyAttribute(m_UV0, uv0, hasUV0);
    copyAttribute(m_UV1, uv1, hasUV1);
    copyAttribute(m_Colors, colors, hasColors);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    if (hasTangents && !skinned)
    {
        tangents.resize_uninitialized(sourceCount);
        mesh->GetTangents(tangents.data());
    }
    copyAttribute(m_Tangents, tangents, hasTangents);

    if (transformToWorld)
    {
        Ormel::GameObject* gameObject = GetGameObject();
        if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        {
            // Positions take the matrix with its translation; normals are directions and are only
            // rotated.
            const Matrix4x4f& localToWorld = transform->GetLocalToWorldMatrix();
            const Quaternionf rotation = transform->GetWorldRotation();
            for (uint32_t w = 0; w < weldedCount; ++w)
            {
                m_Positions[w] = MultiplyPoint(localToWorld, m_Positions[w]);
                m_Normals[w] = RotateVectorByQuat(rotation, m_Normals[w]);
            }
            // This loop covers the spare tail too. A tangent of zero length stays zero instead of
            // being divided by 0, and w is carried over, as it is not part of the direction.
            for (Vector4f& tangent : m_Tangents)
            {
                Vector3f direction = RotateVectorByQuat(rotation, Vector3f(tangent.x, tangent.y, tangent.z));
                const float length = Magnitude(direction);
                direction = length > 0.00001f ? direction / length : Vector3f(0.0f, 0.0f, 0.0f);
                tangent = Vector4f(direction.x, direction.y, direction.z, tangent.w);
            }
        }
        // Renderers see the built mesh before the first step.
        m_KitVertexCount = weldedCount;
    }
    return true;
}

// ---- What renderers draw ------------------------------------------------------------------------
void Cloth::UpdateRenderData()
{
    // The kit never writes past the arrays' capacity; what it reports is bounded all the same.
    const uint32_t kitVertices = std::min<uint32_t>(m_KitVertexCount, (uint32_t)m_Positions.size());
    // m_SimulationVertexCount remembers how many vertices have been dealt with, so each torn
    // vertex is added once and a cloth that has not torn skips this.
    if (kitVertices > m_SimulationVertexCount)
    {
        // Torn: each new vertex takes the attributes of the vertex it was split from.
        const uint32_t renderCapacity = (uint32_t)(m_SeparateRender ? m_RenderPositions.size() : m_Positions.size());
        uint32_t added = 0;
        for (uint32_t s = m_SimulationVertexCount; s < kitVertices; ++s)
        {
            const uint32_t renderVertex = m_RenderVertexCount + added;
            // Without a free slot the rest is left out. The count below then grows only by what
            // was added, so the next call starts at the first vertex left over.
            if (renderVertex >= renderCapacity)
                break;
            // A vertex beyond the parents' array counts as its own parent, which keeps the index
            // in range.
            const uint32_t parent = s < m_ParentIndices.size() ? m_ParentIndices[s] : s;
            uint32_t parentRender = parent;
            if (m_SeparateRender)
            {
                // The map grows in step with the render vertices, so entry r belongs to render
                // vertex r. New vertices come in rising order, so a parent that was itself torn
                // off earlier can already be found.
                m_RenderToSimulation.push_back((uint16_t)s);
                // The first render vertex of the parent stands for it.
                for (uint32_t r = 0; r < m_RenderToSimulation.size(); ++r)
                    if (m_RenderToSimulation[r] == parent)
                    {
                        parentRender = r;
                        break;
                    }
            }
            // The size tests also cover an attribute the mesh does not have, whose array is empty.
            auto copyFromParent = [&](auto& array) {
                if (renderVertex < array.size() && parentRender < array.size())
                    array[renderVertex] = array[parentRender];
            };
            copyFromParent(m_UV0);
            copyFromParent(m_UV1);
            copyFromParent(m_Colors);
            copyFromParent(m_Tangents);
            ++added;
        }
        m_SimulationVertexCount = m_SimulationVertexCount + added;
        m_RenderVertexCount += added;
    }

    const uint32_t kitIndices = std::min<uint32_t>(m_KitIndexCount, (uint32_t)m_Indices.size());
    if (!m_SeparateRender)
    {
        // Renderers share the simulation's arrays here, so the new count is all they need.
        if (kitIndices > m_SimulationIndexCount)
            m_SimulationIndexCount = m_RenderIndexCount = kitIndices;
        return;
    }
    // Several render vertices may read the same simulation vertex, which keeps a seam closed while
    // the cloth moves.
    for (uint32_t r = 0; r < m_RenderToSimulation.size() && r < m_RenderPositions.size(); ++r)
    {
        const uint32_t s = m_RenderToSimulation[r];
        m_RenderPositions[r] = m_Positions[s];
        m_RenderNormals[r] = m_Normals[s];
    }
    if (kitIndices > m_SimulationIndexCount)
    {
        // The inner minimum keeps the unsigned subtraction from wrapping below 0. With 300 slots
        // and 240 in use there is room for 60.
        const uint32_t room = (uint32_t)m_RenderIndices.size() - std::min<uint32_t>(m_RenderIndexCount, (uint32_t)m_RenderIndices.size());
        const uint32_t added = std::min(kitIndices - m_SimulationIndexCount, room);
        for (uint32_t i = 0; i < added; ++i)
            m_RenderIndices[m_RenderIndexCount + i] = m_Indices[m_SimulationIndexCount + i];
        m_RenderIndexCount += added;
        m_SimulationIndexCount = kitIndices;
    }
}
} // namespace Ormel

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Ormel::Cloth, nullptr, nullptr, nullptr);
