/*
 * Runs the cloth of a skinned mesh in a per-frame loop through the renderer's own vertex buffer.
 * SetSkinnedVertices copies the skinned vertices into the simulation arrays as targets and
 * remembers the buffer; once the scene has stepped, WriteBackVertices turns the arrays by the
 * inverse root rotation and stores them in that buffer. LateUpdate turns the root's movement into
 * an external acceleration and advances the fade weight, which ApplyCoefficients multiplies into
 * the distance limits. Create and Cleanup build and drop the kit cloth and link or unlink the
 * renderer, and a hand-over whose mesh no longer matches calls Create itself.
 */
#include "Runtime/Physics/SkinnedCloth.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
Vector3f Multiply(const Matrix3x3f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// The renderer's buffers are interleaved and need not be aligned for floats.
Vector3f LoadVector(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}
// Writes no more than the bytes of a Vector3f, so whatever follows them in the interleaved vertex
// stays as it was; the tangents in WriteBackVertices rely on this.
void StoreVector(uint8_t* at, const Vector3f& v)
{
    std::memcpy(at, &v, sizeof(v));
}

const float kBlendTime = 0.1f;
} // namespace

namespace Ormel
{
// Starts in the same state SetEnabled(true) sets up: weight 0, target 1 and a pending teleport. A
// cloth that is enabled from the start therefore also begins pinned and fades in.
SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_WorldVelocityScale(0.5f), m_WorldAccelerationScale(1.0f), m_BlendWeight(0.0f),
      m_TargetBlendWeight(1.0f), m_BlendTime(kBlendTime), m_Teleport(true), m_PreviousPosition(0.0f, 0.0f, 0.0f),
      m_PreviousVelocity(0.0f, 0.0f, 0.0f), m_OutPositions(nullptr), m_OutNormals(nullptr), m_OutTangents(nullptr),
      m_OutStride(0)
{
    m_InverseRootRotation.SetIdentity();
}

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients");
}
ORMEL_IMPLEMENT_TRANSFER(SkinnedCloth)

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().AddBehaviour(m_UpdateNode, -1);
}

void SkinnedCloth::RemoveFromManager()
{
    GetLateBehaviourManager().RemoveBehaviour(m_UpdateNode);
}

// Looked up anew on each call and not cached, so callers must expect null when there is no game
// object or no skinned renderer on it.
SkinnedMeshRenderer* SkinnedCloth::GetRenderer() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

Transform* SkinnedCloth::GetRoot() const
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    return renderer != nullptr ? renderer->GetRootBone() : nullptr;
}

Vector3f SkinnedCloth::GetRootPosition() const
{
    Transform* root = GetRoot();
    return root != nullptr ? root->GetWorldPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// The renderer refers to the cloth by instance ID, and 0 takes the link away. Without a renderer
// the call does nothing.
void SkinnedCloth::LinkRenderer(bool link)
{
    if (SkinnedMeshRenderer* renderer = GetRenderer())
        renderer->SetCloth(link ? GetInstanceID() : 0);
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    if (enabled)
    {
        // Pinned to the skinned pose (every distance scaled by 0), then let go.
        m_BlendWeight = 0.0f;
        m_TargetBlendWeight = 1.0f;
        m_BlendTime = kBlendTime;
        m_Teleport = true;
        LinkRenderer(true);
        // Measured afresh, since the root may have moved while the cloth was off. With the old
        // position kept, the next LateUpdate would take that whole distance for one frame's
        // movement and fling the cloth.
        m_PreviousPosition = GetRootPosition();
        m_PreviousVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    }
    else
        LinkRenderer(false);
}

void SkinnedCloth::Create()
{
    // Has to come first: it also unlinks the renderer, which is linked again further down. When
    // there is no mesh the early return leaves the renderer unlinked.
    Cleanup();
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return;
    m_PreviousPosition = GetRootPosition();
    m_PreviousVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    LinkRenderer(true);
    // SetSkinnedVertices compares this ID with the renderer's mesh to notice a replacement. If it
    // were not recorded here, each hand-over would build the cloth again.
    SetMeshReference(mesh->GetInstanceID());
    // A mesh without collision data still goes on, to end in the cooking error.
    BuildMeshData(false, true, 1);

    physkit::ClothDesc desc;
    FillClothDesc(desc, false);
    // Its spheres keep it off the body; it meets nothing of the scenes.
    desc.flags |= physkit::kClothDisableCollision;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    physkit::Scene* scene = manager != nullptr ? manager->GetClothScene() : nullptr;
    // The cooked mesh must end up with an owner. It goes to SetKitCloth along with the cloth and
    // its scene, or is released here when there is no scene or the kit makes no cloth.
    if (desc.clothMesh != nullptr)
    {
        physkit::Cloth* cloth = scene != nullptr ? scene->CreateCloth(desc) : nullptr;
        if (cloth != nullptr)
            SetKitCloth(cloth, scene, desc.clothMesh);
        else
            ReleaseCookedMesh(desc.clothMesh);
    }
    // Comes after SetKitCloth because it fetches the cloth through GetKitCloth; any earlier and a
    // new cloth would start without its limits.
    ApplyCoefficients();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
}

void SkinnedCloth::Cleanup()
{
    Super::Cleanup();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
    LinkRenderer(false);
}

void SkinnedCloth::ApplyCoefficients()
{
    // Stored entries keep their place, missing ones get the defaults and surplus ones are cut, so
    // the kit reads exactly one entry per simulation vertex. This happens even when there is no
    // kit cloth to send them to.
    m_Coefficients.resize(GetSimulationVertexCount(), DefaultCoefficients());
    physkit::Cloth* cloth = GetKitCloth();
    if (cloth == nullptr || m_Coefficients.empty())
        return;
    if (m_BlendWeight == 1.0f)
    {
        cloth->SetConstrainCoefficients(m_Coefficients.data(), sizeof(physkit::ClothConstrainCoefficients));
        return;
    }
    // Scaled on a copy, because scaling the stored limits would compound from frame to frame. Just
    // the maximum distance fades: a limit of 0.05 is sent as 0 at weight 0, which pins the vertex
    // to its target, and as 0.02 at weight 0.4.
    std::vector<physkit::ClothConstrainCoefficients> blended(m_Coefficients);
    for (physkit::ClothConstrainCoefficients& coefficients : blended)
        coefficients.maxDistance *= m_BlendWeight;
    cloth->SetConstrainCoefficients(blended.data(), sizeof(physkit::ClothConstrainCoefficients));
}

void SkinnedCloth::LateUpdate()
{
    if (physkit::Cloth* cloth = GetKitCloth())
    {
        const TimeManager& time = GetTimeManager();
        const float inverseDelta = time.GetInvDeltaTime();
        Vector3f acceleration = DrawAcceleration();
        const Vector3f position = GetRootPosition();
        // Minus the root's world velocity: a drag growing with the square of the speed, and
        // minus the root's world acceleration.
        const Vector3f velocity = (m_PreviousPosition - position) * inverseDelta;
        // Both terms push against the root's motion. Example with scales 0.5 and 1, an inverse
        // delta of 10 and a root that goes from rest to 0.5 along x in one frame: velocity is -5,
        // the drag adds -5 * 5 * 0.5 = -12.5 and the inertia adds -(0 + 5) * 10 = -50.
        acceleration += velocity * Magnitude(velocity) * m_WorldVelocityScale;
        acceleration -= (m_PreviousVelocity - velocity) * inverseDelta * m_WorldAccelerationScale;
        // Stored after both terms have used the old values. The two are updated just while a kit
        // cloth exists, which is why Create and SetEnabled set them again.
        m_PreviousPosition = position;
        m_PreviousVelocity = velocity;
        SetAppliedAcceleration(acceleration);
        cloth->SetExternalAcceleration(ToKit(acceleration));
    }
    if (m_BlendWeight != m_TargetBlendWeight)
    {
        if (m_BlendTime == 0.0f)
            m_BlendWeight = m_TargetBlendWeight;
        else
        {
            // The share of the fade this frame covers: 0.02 s of 0.1 s moves the weight by 0.2, so
            // it takes about five frames. The clamps below land exactly on the target, which the
            // comparison above and the test for 1 in ApplyCoefficients depend on.
            const float step = GetTimeManager().GetDeltaTime() / m_BlendTime;
            if (m_BlendWeight < m_TargetBlendWeight)
                m_BlendWeight = std::fmin(m_BlendWeight + step, m_TargetBlendWeight);
            else
                m_BlendWeight = std::fmax(m_BlendWeight - step, m_TargetBlendWeight);
        }
    }
    // Sent every frame, not just during the fade, so limits edited through GetCoefficients reach
    // the kit with the next update.
    ApplyCoefficients();
}

void SkinnedCloth::SetSkinnedVertices(const void* positions, const void* normals, const void* tangents, size_t stride)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr || positions == nullptr)
        return;
    // A replaced mesh, or one whose vertices changed, is built anew before anything is written.
    if (mesh->GetInstanceID() != GetMeshReference() || mesh->GetVertexCount() != GetRenderToSimulationMap().size())
        Create();
    // Fetched after the possible Create, which replaces the cloth and the map. The counts are
    // compared again because the rebuild can fail, and a wrong count would send the loops below
    // past the end of the renderer's buffer.
    physkit::Cloth* cloth = GetKitCloth();
    const dynamic_array<uint16_t>& map = GetRenderToSimulationMap();
    if (cloth == nullptr || mesh->GetVertexCount() != map.size())
        return;

    Transform* root = GetRoot();
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(root != nullptr ? Conjugate(root->GetWorldRotation()) : Quaternionf::identity(), rotation);
    // Kept for WriteBackVertices, so that the result is turned by the rotation the root had at the
    // hand-over, even if the transform has changed by then.
    m_InverseRootRotation = rotation;

    dynamic_array<Vector3f>& simulationPositions = GetPositionsForWrite();
    dynamic_array<Vector3f>& simulationNormals = GetNormalsForWrite();
    const auto* positionBytes = static_cast<const uint8_t*>(positions);
    const auto* normalBytes = static_cast<const uint8_t*>(normals);
    // The map leads from a render vertex to its simulation vertex, and several may share one. The
    // last to be copied wins: if vertices 3 and 7 both map to 2, simulation vertex 2 takes the
    // values of 7.
    for (size_t v = 0; v < map.size(); ++v)
    {
        simulationPositions[map[v]] = LoadVector(positionBytes + v * stride);
        if (normalBytes != nullptr)
            simulationNormals[map[v]] = LoadVector(normalBytes + v * stride);
    }
    // The constrain positions further down are just what the vertices are held near. Once after
    // enabling, the cloth itself is also put there, so it does not have to travel from wherever it
    // was.
    if (m_Teleport)
    {
        m_Teleport = false;
        cloth->SetPositions(simulationPositions.data(), sizeof(Vector3f));
    }
    cloth->SetConstrainPositions(simulationPositions.data(), sizeof(Vector3f));
    if (normalBytes != nullptr)
        cloth->SetConstrainNormals(simulationNormals.data(), sizeof(Vector3f));
    // The renderer's output buffer: written back after the step.
    m_OutPositions = const_cast<uint8_t*>(positionBytes);
    // Stays null when the buffer has no normals, and the write-back then skips them. The caller's
    // memory must be writable and outlive the step, since it is written through these pointers.
    m_OutNormals = const_cast<uint8_t*>(normalBytes);
    m_OutTangents = const_cast<uint8_t*>(static_cast<const uint8_t*>(tangents));
    m_OutStride = stride;
}

void SkinnedCloth::WriteBackVertices()
{
    if (m_OutPositions == nullptr)
        return;
    dynamic_array<Vector3f>& simulationPositions = GetPositionsForWrite();
    dynamic_array<Vector3f>& simulationNormals = GetNormalsForWrite();
    const uint32_t simulated = GetSimulationVertexCount();
    // Turned in place once per simulation vertex before any copying. Doing it in the loop over
    // render vertices would turn a shared vertex several times. Only the rotation is undone here;
    // no translation is applied.
    for (uint32_t v = 0; v < simulated; ++v)
    {
        simulationPositions[v] = Multiply(m_InverseRootRotation, simulationPositions[v]);
        simulationNormals[v] = Multiply(m_InverseRootRotation, simulationNormals[v]);
    }
    const dynamic_array<uint16_t>& map = GetRenderToSimulationMap();
    for (size_t v = 0; v < map.size(); ++v)
    {
        StoreVector(m_OutPositions + v * m_OutStride, simulationPositions[map[v]]);
        if (m_OutNormals != nullptr)
            StoreVector(m_OutNormals + v * m_OutStride, simulationNormals[map[v]]);
        // The tangent's direction turns with the rest; its fourth component stays.
        if (m_OutTangents != nullptr)
            StoreVector(m_OutTangents + v * m_OutStride, Multiply(m_InverseRootRotation, LoadVector(m_OutTangents + v * m_OutStride)));
    }
    // One hand-over, one write-back: a frame the renderer did not skin leaves its buffer, which
    // may be gone by then, alone.
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
}
} // namespace Ormel

ORMEL_IMPLEMENT_CLASS(Ormel::SkinnedCloth, nullptr, nullptr, nullptr);
