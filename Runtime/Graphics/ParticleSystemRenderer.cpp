/*
 * Moves the particle renderer's settings to and from storage, holds two of them in range and takes
 * in new particle bounds. A read and CheckConsistency both end in ClampSettings, while Reset
 * writes values that already lie within its limits. Batched drawing falls back to one Render call
 * per instance.
 */
#include "Runtime/Graphics/ParticleSystemRenderer.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    static const char* const meshNames[kMaxMeshes] = {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};
    Super::Transfer(transfer);
    // The enum travels as a plain int32_t. A read overwrites this copy, so the cast back to the
    // enum has to follow the transfer.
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
        m_RenderMode = (RenderMode)renderMode;
        ClampSettings();
    }
}
ORMEL_IMPLEMENT_TRANSFER(ParticleSystemRenderer)

void ParticleSystemRenderer::ClampSettings()
{
    // NaN fails the comparison, so it becomes 0 just as a negative size does.
    m_MaxParticleSize = m_MaxParticleSize >= 0.0f ? m_MaxParticleSize : 0.0f;
    // 1.7 becomes 1; -0.2 and NaN become 0.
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
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
}

void ParticleSystemRenderer::RenderMultiple(const BatchInstanceData* instances, size_t count,
                                            const VertexChannelMap& channels)
{
    // Instances are drawn in array order, each with its own sub-mesh but the same channels.
    for (size_t i = 0; i < count; ++i)
        instances[i].renderer->Render(instances[i].subMeshIndex, channels);
}

void ParticleSystemRenderer::SetParticleBounds(const AABB& bounds)
{
    // Unchanged bounds keep the renderer off the list of those the scene must refresh.
    const Vector3f& c = m_ParticleBounds.m_Center;
    const Vector3f& e = m_ParticleBounds.m_Extent;
    // The comparison is exact, without a tolerance. It has to come before the assignment, because
    // c and e refer to the stored bounds themselves.
    if (bounds.m_Center.x == c.x && bounds.m_Center.y == c.y && bounds.m_Center.z == c.z &&
        bounds.m_Extent.x == e.x && bounds.m_Extent.y == e.y && bounds.m_Extent.z == e.z)
        return;
    m_ParticleBounds = bounds;
    SetBoundsDirty();
}

ORMEL_IMPLEMENT_CLASS(ParticleSystemRenderer, nullptr, nullptr, nullptr);
