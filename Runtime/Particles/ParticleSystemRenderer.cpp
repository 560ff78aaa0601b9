/*
 * Keeps what a particle renderer needs between frames: its stored settings, a cache of usable
 * meshes, the walk over the systems it draws, and their merged bounds. Loading ends in
 * RebuildMeshCache, which packs the mesh references into slots and links this renderer to each
 * mesh, so that OnMeshDeleted can empty a slot later. Counting, copying and bounds go through
 * ForEachDrawnSystem and therefore agree on which systems belong here and in what order. Merged
 * bounds pass through SetLocalBounds, which marks the renderer for a refresh, and
 * UpdateTransformInfo then carries them into world space.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode)
{
    // The owner must be set before RebuildMeshCache links a node to a mesh: it ties the mesh's
    // list entry back to this renderer.
    for (ListNode<Object>& node : m_MeshNodes)
        node.SetOwner(this);
    // Registrable once the game object turns out to have a particle system.
    SetDrawable(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    ClearMeshCache();
}

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    static const char* const meshNames[kMaxMeshes] = {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};
    Super::Transfer(transfer);
    // The enum travels through a 32-bit local. When writing, the local carries the current mode
    // out; when reading, m_RenderMode changes only in the branch at the end.
    int32_t renderMode = m_RenderMode;
    transfer.Transfer(renderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    for (int i = 0; i < kMaxMeshes; ++i)
        transfer.Transfer(m_Meshes[i], meshNames[i]);
    if constexpr (TransferFunction::kIsReading)
    {
        // Any stored mode is kept: one outside 0 to 4 draws nothing.
        m_RenderMode = (RenderMode)renderMode;
        ClampSettings();
    }
}
ORMEL_IMPLEMENT_TRANSFER(ParticleSystemRenderer)

void ParticleSystemRenderer::ClampSettings()
{
    // Written so that NaN fails the test and becomes 0, which std::max(value, 0.0f) would let
    // through. There is no upper limit here.
    m_MaxParticleSize = m_MaxParticleSize >= 0.0f ? m_MaxParticleSize : 0.0f;
    // 1.7 becomes 1, while -0.2 and NaN become 0.
    m_NormalDirection = m_NormalDirection >= 0.0f ? std::min(m_NormalDirection, 1.0f) : 0.0f;
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    ClampSettings();
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_RenderMode = kRenderBillboard;
    m_SortMode = kSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    // Clears the references alone: the cached meshes and their index copies stay as they are until
    // RebuildMeshCache runs.
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void ParticleSystemRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The cache is built from the mesh references, so it has to wait until they have been read.
    RebuildMeshCache();
}

ParticleSystem* ParticleSystemRenderer::GetSystem() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->QueryComponent(kClassParticleSystem))
                                 : nullptr;
}

void ParticleSystemRenderer::UpdateRenderer()
{
    if (GetSystem() == nullptr)
    {
        // Takes back an earlier registration when the system has gone, and leaves before the base
        // class update.
        SetDrawable(false);
        return;
    }
    if (!IsDrawable())
        SetDrawable(true);
    SetTransformDirty();
    Super::UpdateRenderer();
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    Ormel::GameObject* gameObject = GetGameObject();
    if (auto* system = gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->QueryComponent(kClassParticleSystem)) : nullptr)
    {
        // Jobs may still be working on the system's particles, so they have to finish before its
        // culling state changes.
        ParticleSystem::SyncJobs();
        system->Uncull();
    }
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    Ormel::GameObject* gameObject = GetGameObject();
    if (auto* system = gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->QueryComponent(kClassParticleSystem)) : nullptr)
    {
        ParticleSystem::SyncJobs();
        system->CullIfInvisible();
    }
}

// ---- Meshes ----------------------------------------------------------------------------------

void ParticleSystemRenderer::ClearMeshCache()
{
    // Pointer, list node and index copy of a slot are always emptied together. The loop covers
    // unused slots too, whose nodes are in no list.
    for (int k = 0; k < kMaxMeshes; ++k)
    {
        m_CachedMeshes[k] = nullptr;
        m_MeshNodes[k].RemoveFromList();
        m_MeshIndices[k].clear_dealloc();
    }
}

void ParticleSystemRenderer::RebuildMeshCache()
{
    // Old links have to go first, since the same nodes are linked again below and slots past the
    // last accepted mesh must end up empty.
    ClearMeshCache();
    int accepted = 0;
    // j walks the references, accepted the slots. With m_Mesh null, m_Mesh1 usable, m_Mesh2
    // holding two sub-meshes and m_Mesh3 usable, slots 0 and 1 get m_Mesh1 and m_Mesh3.
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        Mesh* mesh = m_Meshes[j].Resolve();
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        const SubMesh& subMesh = mesh->GetSubMesh(0);
        const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
        // A sub-mesh reaching past the index buffer counts as having none.
        const size_t available = indices != nullptr ? mesh->GetTotalIndexCount() - subMesh.firstByte / 2 : 0;
        // Indices are 16-bit, hence the halved byte offset: firstByte 120 is index 60, so a buffer
        // of 100 indices leaves 40, and an indexCount of 60 is cut to 40.
        const size_t count = std::min<size_t>(subMesh.indexCount, available);
        dynamic_array<uint16_t>& cache = m_MeshIndices[accepted];
        // Drops an incomplete last triangle: of 40 indices 39 are copied, 13 triangles.
        if (count > 0 && subMesh.topology == kPrimitiveTriangles)
            cache.assign(indices, indices + count - count % 3);
        else if (count > 0 && subMesh.topology == kPrimitiveTriangleStrip)
        {
            // The array is sized by counting first, because degenerate triangles are left out: the
            // strip 0 1 2 2 3 has three windows but yields one triangle, 3 indices. The conversion
            // must write exactly as many as were counted.
            cache.resize_uninitialized((size_t)CountStripTriangles(indices, (int32_t)count) * 3);
            StripToTriangles(indices, (int32_t)count, cache.data());
        }
        // A mesh with no indices or another topology still takes a slot, with an empty index list,
        // so a non-null cached mesh does not promise any triangles.
        m_CachedMeshes[accepted] = mesh;
        // Being a user of the mesh is what brings its deletion message to OnMeshDeleted; without
        // it the raw pointer in the slot would dangle.
        mesh->AddObjectUser(m_MeshNodes[accepted]);
        ++accepted;
    }
}

void ParticleSystemRenderer::OnMeshDeleted(Object* receiver, int, MessageData& data)
{
    auto* renderer = static_cast<ParticleSystemRenderer*>(receiver);
    Object* mesh = data.GetData<Object*>();
    // Goes on after a match, since several references may name the same mesh. Slots are not
    // repacked, so an empty slot can come before a filled one.
    for (int k = 0; k < kMaxMeshes; ++k)
        if (renderer->m_CachedMeshes[k] != nullptr && renderer->m_CachedMeshes[k] == mesh)
        {
            renderer->m_CachedMeshes[k] = nullptr;
            renderer->m_MeshNodes[k].RemoveFromList();
            renderer->m_MeshIndices[k].clear_dealloc();
        }
}

// ---- Drawn systems and bounds ----------------------------------------------------------------

namespace particle_renderer
{
// Every particle system under transform (not transform's own), depth first, leaving out each
// child that has a renderer of its own together with its subtree.
template <class F>
void VisitChildSystems(Transform& transform, F& visit)
{
    const int children = transform.GetChildCount();
    for (int i = 0; i < children; ++i)
    {
        Transform* child = transform.GetChild(i);
        Ormel::GameObject* gameObject = child != nullptr ? child->GetGameObject() : nullptr;
        // Skipping here also skips the recursion below, which is what leaves out the whole
        // subtree.
        if (gameObject == nullptr || gameObject->QueryComponent(kClassParticleSystemRenderer) != nullptr)
            continue;
        if (auto* system = static_cast<ParticleSystem*>(gameObject->QueryComponent(kClassParticleSystem)))
            visit(*system);
        // Reached for a child without a system too, so systems below a plain grouping object are
        // still found.
        VisitChildSystems(*child, visit);
    }
}

// Uses the upper 3x3 part alone, for directions such as velocities and axes, which must not pick
// up the translation.
Vector3f Rotate(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// For points. With a quarter turn about z and a translation of (5, 0, 0), (1, 0, 0) rotates to (0,
// 1, 0) and is placed at (5, 1, 0).
Vector3f Place(const Matrix4x4f& m, const Vector3f& p)
{
    return Rotate(m, p) + Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
}
} // namespace particle_renderer

// Visits the renderer's own system first, then those below it. Without an own system nothing is
// visited, not even the children. One visitor object serves the whole walk, so callers can gather
// totals or offsets in it.
template <class F>
void ParticleSystemRenderer::ForEachDrawnSystem(F&& visit)
{
    ParticleSystem* system = GetSystem();
    if (system == nullptr)
        return;
    visit(*system);
    if (Transform* transform = GetGameObject()->GetTransform())
        particle_renderer::VisitChildSystems(*transform, visit);
}

size_t ParticleSystemRenderer::CountParticlesWithChildren()
{
    size_t count = 0;
    ForEachDrawnSystem([&](ParticleSystem& system) { count += system.GetParticles().Count(); });
    return count;
}

void ParticleSystemRenderer::EnableAxesWithChildren()
{
    ForEachDrawnSystem(
        [](ParticleSystem& system)
        {
            // Both buffers of a system are brought to the same layout; one that already has axes
            // is left alone.
            for (ParticleBuffer* buffer : {&system.GetParticles(), &system.GetStagingParticles()})
                if (!buffer->UsesAxisOfRotation())
                    buffer->EnableAxisOfRotation();
        });
}

void ParticleSystemRenderer::CopyParticlesWithChildren(ParticleBuffer& target, ParticleDrawArrays& arrays)
{
    using particle_renderer::Place;
    using particle_renderer::Rotate;
    // Where the next system's particles start in target, whose Count() must be set beforehand.
    // With room for 100 and systems of 70 and 50, the first fills 0 to 69 and the second is cut to
    // 30; later ones get 0 and are skipped.
    size_t offset = 0;
    const bool withAxes = m_RenderMode == kRenderMesh;
    ForEachDrawnSystem(
        [&](ParticleSystem& system)
        {
            const ParticleBuffer& source = system.GetParticles();
            const size_t count = std::min(source.Count(), target.Count() - offset);
            if (count == 0)
                return;
            target.CopyRange(source, offset, withAxes, false);
            Transform* transform = system.GetGameObject()->GetTransform();
            if (system.SimulatesInLocalSpace() && transform != nullptr)
            {
                // The matrix is that of the system's own transform, not the renderer's, and the
                // loop touches just the range appended now, so earlier systems are not moved
                // twice.
                const Matrix4x4f m = transform->GetWorldRotationTranslation();
                for (size_t i = offset; i < offset + count; ++i)
                {
                    target.position[i] = Place(m, target.position[i]);
                    target.velocity[i] = Rotate(m, target.velocity[i]);
                    target.animatedVelocity[i] = Rotate(m, target.animatedVelocity[i]);
                    if (withAxes && target.UsesAxisOfRotation())
                        target.axisOfRotation[i] = Rotate(m, target.axisOfRotation[i]);
                }
            }
            // Runs after the move to world space and fills the shared arrays for this system's
            // range, with the same indices as in target.
            system.ComputeDrawArrays(target, arrays, offset, offset + count);
            offset += count;
        });
}

ParticleSystemRenderer* ParticleSystemRenderer::FindDrawingRenderer(ParticleSystem& system)
{
    Ormel::GameObject* gameObject = system.GetGameObject();
    // Climbs from the system's own object and stops at the first renderer. That matches
    // VisitChildSystems, where a child with a renderer cuts its subtree off from the renderers
    // above.
    for (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr; transform != nullptr;
         transform = transform->GetParent())
    {
        Ormel::GameObject* holder = transform->GetGameObject();
        if (holder == nullptr)
            return nullptr;
        if (auto* renderer = static_cast<ParticleSystemRenderer*>(holder->QueryComponent(kClassParticleSystemRenderer)))
            return renderer;
    }
    return nullptr;
}

void ParticleSystemRenderer::CombineBounds()
{
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    // Tells the first box from the zero start values, which would otherwise pull the origin into
    // the merged bounds.
    bool first = true;
    Vector3f lo(0.0f, 0.0f, 0.0f), hi(0.0f, 0.0f, 0.0f);
    ForEachDrawnSystem(
        [&](ParticleSystem& system)
        {
            // From corners to centre and half size: 2 to 4 on an axis gives centre 3, extent 1.
            // TransformAABB below is handed a copy, as box is also its output.
            AABB box((system.GetBoundsMin() + system.GetBoundsMax()) * 0.5f,
                     (system.GetBoundsMax() - system.GetBoundsMin()) * 0.5f);
            // World-space particles come into the renderer's frame; local-space ones keep the
            // box of their own frame.
            if (!system.SimulatesInLocalSpace() && transform != nullptr)
                TransformAABB(AABB(box), transform->GetWorldRotationTranslationInverse(), box);
            if (first)
            {
                lo = box.GetMin();
                hi = box.GetMax();
                first = false;
                return;
            }
            lo = Vector3f(std::min(lo.x, box.GetMin().x), std::min(lo.y, box.GetMin().y), std::min(lo.z, box.GetMin().z));
            hi = Vector3f(std::max(hi.x, box.GetMax().x), std::max(hi.y, box.GetMax().y), std::max(hi.z, box.GetMax().z));
        });
    // Boxes of -1 to 1 and 2 to 4 merge to -1 to 4: centre 1.5, extent 2.5. When no system was
    // visited the previous bounds stay.
    if (!first)
        SetLocalBounds(AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f));
}

void ParticleSystemRenderer::SetLocalBounds(const AABB& bounds)
{
    // Unchanged bounds keep the renderer off the list of those the scene must refresh.
    const Vector3f& c = m_LocalBounds.m_Center;
    const Vector3f& e = m_LocalBounds.m_Extent;
    // An exact comparison without tolerance. NaN never equals itself, so bounds containing it are
    // stored and marked dirty on each call.
    if (bounds.m_Center.x == c.x && bounds.m_Center.y == c.y && bounds.m_Center.z == c.z &&
        bounds.m_Extent.x == e.x && bounds.m_Extent.y == e.y && bounds.m_Extent.z == e.z)
        return;
    m_LocalBounds = bounds;
    SetBoundsDirty();
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    // The bounds do not follow this matrix: worldAABB comes from the transform below, so
    // multiplying localAABB by worldMatrix does not give it.
    Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = kNoScaleTransform;
    m_TransformInfo.localAABB = m_LocalBounds;
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    if (transform != nullptr)
        TransformAABB(m_LocalBounds, transform->GetWorldRotationTranslation(), m_TransformInfo.worldAABB);
    else
        m_TransformInfo.worldAABB = m_LocalBounds;
}

void ParticleSystemRenderer::InitializeClass()
{
    // The last argument names the sender's class; the receivers are renderers that
    // RebuildMeshCache made users of the mesh.
    RegisterMessageHandler(kClassParticleSystemRenderer, kDidModifyMeshDelete, OnMeshDeleted, kClassMesh);
}

ORMEL_IMPLEMENT_CLASS(ParticleSystemRenderer, ParticleSystemRenderer::InitializeClass, nullptr, nullptr);
