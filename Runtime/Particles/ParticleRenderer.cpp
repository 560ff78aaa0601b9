/*
 * Draws the particles of the emitter found on the same game object as textured quads, built afresh
 * for each draw. UpdateRenderer makes the renderer drawable while there are particles, and
 * UpdateTransformInfo derives its bounds from the emitter's. Render then sorts the particles if
 * the mode asks for it, has their corners computed in view space, and writes the vertices into the
 * device's dynamic buffer. The texture tiles come from m_UVFrames, a table derived from the tile
 * counts, so a change to the counts needs a rebuild before the next draw.
 */
#include "Runtime/Particles/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace legacy_particle_renderer
{
// Values the inspector edits as settings rather than animates.
const TransferMetaFlags kSettingFlags = 0x800;
// Half the diagonal of a unit square: how far a turned quad reaches past its centre.
const float kHalfDiagonal = 0.70710677f;

// The depths of the sort, reused from draw to draw: it only grows.
dynamic_array<float>& SortDepths()
{
    // One array serves all renderers, so its contents mean nothing once a sort has returned. It
    // may be longer than the current particle count, so loops must run to the count and not to its
    // size.
    static dynamic_array<float> depths(kMemParticles);
    return depths;
}

// The corners of the draw, reused from draw to draw.
dynamic_array<Vector3f>& Corners()
{
    static dynamic_array<Vector3f> corners(kMemParticles);
    return corners;
}
} // namespace legacy_particle_renderer

template <class TransferFunction>
void ParticleRenderer::UVAnimation::Transfer(TransferFunction& transfer)
{
    using legacy_particle_renderer::kSettingFlags;
    transfer.Transfer(xTile, "x Tile", kSettingFlags);
    transfer.Transfer(yTile, "y Tile", kSettingFlags);
    transfer.Transfer(cycles, "cycles", kSettingFlags);
}

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticle, label, mode), m_UVFrames(kMemParticles)
{
    // Drawable once its emitter has particles.
    SetDrawable(false);
}

// Clamping is compiled in only for transfers that read, so writing leaves the fields untouched.
// The tile table is not transferred; AfterLoad rebuilds it from the counts read here.
template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    using legacy_particle_renderer::kSettingFlags;
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", kSettingFlags);
    transfer.Transfer(m_LengthScale, "m_LengthScale", kSettingFlags);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
    // Stored values come checked, whoever reads them.
    if constexpr (TransferFunction::kIsReading)
        ClampSettings();
}
ORMEL_IMPLEMENT_TRANSFER(ParticleRenderer)

void ParticleRenderer::SetUVAnimation(int xTile, int yTile, float cycles)
{
    m_UVAnimation.xTile = xTile;
    m_UVAnimation.yTile = yTile;
    m_UVAnimation.cycles = cycles;
    // The table depends on the tile counts alone. The cycles are read at draw time, when a
    // particle's tile is picked.
    BuildLegacyUVFrames(m_UVAnimation.xTile, m_UVAnimation.yTile, m_UVFrames);
}

void ParticleRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    BuildLegacyUVFrames(m_UVAnimation.xTile, m_UVAnimation.yTile, m_UVFrames);
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    ClampSettings();
}

void ParticleRenderer::ClampSettings()
{
    // Written so that a stored value that is not a number takes the low end too.
    if (!(m_MaxParticleSize >= 0.0f))
        m_MaxParticleSize = 0.0f;
    // Zero and negative counts become 1, a single column: -3 gives 1, while 4 stays 4.
    if (m_UVAnimation.xTile < 2)
        m_UVAnimation.xTile = 1;
    if (m_UVAnimation.yTile < 2)
        m_UVAnimation.yTile = 1;
    if (!(m_UVAnimation.cycles >= 0.0f))
        m_UVAnimation.cycles = 0.0f;
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    m_CameraVelocityScale = 0.0f;
    m_StretchParticles = kLegacyBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation();
    // With no frames, Render maps the whole texture onto each particle.
    m_UVFrames.clear();
}

ParticleEmitter* ParticleRenderer::GetEmitter() const
{
    // The emitter is looked up on each call and not kept, so no stale pointer can remain here.
    // Callers must handle null, which also covers a renderer without a game object.
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleEmitter*>(gameObject->QueryComponent(kClassParticleEmitter))
                                 : nullptr;
}

void ParticleRenderer::UpdateRenderer()
{
    if (ParticleEmitter* emitter = GetEmitter())
    {
        const bool visible = emitter->GetParticleCount() > 0;
        if (visible != IsDrawable())
            SetDrawable(visible);
        // Particles move even when the transform does not, so the transform is marked dirty on
        // each update that has any.
        if (visible)
            SetTransformDirty();
    }
    else
        SetNeedsUpdate(false);
    Super::UpdateRenderer();
}

// ---- Bounds ------------------------------------------------------------------------------------

AABB ParticleRenderer::ParticleBounds(const ParticleEmitter& emitter) const
{
    const PrivateParticleInfo& info = emitter.GetPrivateInfo();
    // These are in the space of the particle positions: world or local, as the emitter's
    // useWorldSpace says. The caller has to tell them apart.
    Vector3f lo = info.boundsMin, hi = info.boundsMax;
    if (m_StretchParticles == kLegacyStretchedBackward)
        for (const Particle& p : emitter.GetParticles())
        {
            const float speed2 = SqrMagnitude(p.velocity);
            // Guards the division by the speed below. Particles slower than about 0.003 add no
            // tail, and neither does one whose velocity is not a number.
            if (!(speed2 > 0.00001f))
                continue;
            // Dividing by the speed makes the length part independent of it. With velocity (3, 0,
            // 0), size 0.5, length scale 2 and velocity scale 0, the factor is 1/3 and the tail
            // lies 1 unit behind the particle.
            const Vector3f tail =
                p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2));
            lo = Vector3f(std::min(lo.x, tail.x), std::min(lo.y, tail.y), std::min(lo.z, tail.z));
            hi = Vector3f(std::max(hi.x, tail.x), std::max(hi.y, tail.y), std::max(hi.z, tail.z));
        }
    // The bounds enclose centres and tails, not the quads around them. A largest size of 2 adds
    // about 1.41 on each side, enough for a quad at any angle.
    const float margin = info.maxParticleSize * legacy_particle_renderer::kHalfDiagonal;
    const Vector3f grow(margin, margin, margin);
    lo = lo - grow;
    hi = hi + grow;
    return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

AABB ParticleRenderer::GetLocalAABB()
{
    UpdateTransformInfo();
    return m_TransformInfo.localAABB;
}

void ParticleRenderer::UpdateTransformInfo()
{
    // The world matrix stays identity because Render puts the object's pose into the view matrix
    // instead.
    Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = kNoScaleTransform;
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr)
    {
        m_TransformInfo.localAABB = m_TransformInfo.worldAABB = AABB::zero;
        return;
    }
    const AABB box = ParticleBounds(*emitter);
    Transform* transform = GetGameObject()->GetTransform();
    if (transform == nullptr)
    {
        m_TransformInfo.localAABB = m_TransformInfo.worldAABB = box;
        return;
    }
    const Vector3f position = transform->GetWorldPosition();
    const Quaternionf rotation = transform->GetWorldRotation();
    // The emitter's box is exact in one space only; the other box is derived from it by position
    // and rotation. Scale is left out, as it is in Render.
    if (emitter->GetPrivateInfo().useWorldSpace)
    {
        m_TransformInfo.worldAABB = box;
        InverseTransformAABBByPose(box, position, rotation, m_TransformInfo.localAABB);
    }
    else
    {
        m_TransformInfo.localAABB = box;
        TransformAABBByPose(box, position, rotation, m_TransformInfo.worldAABB);
    }
}

// ---- Drawing -----------------------------------------------------------------------------------

void ParticleRenderer::SortByDepth(dynamic_array<Particle>& particles, const Matrix4x4f& view)
{
    const size_t count = particles.size();
    dynamic_array<float>& depths = legacy_particle_renderer::SortDepths();
    if (depths.size() < count)
        depths.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& p = particles[i].position;
        // The view's translation would add the same amount to each depth, so it is left out. View
        // space looks along -z, so ascending order puts the farthest particle first: -2, -9, -5
        // becomes -9, -5, -2.
        depths[i] = view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z;
    }
    // An exchange sort that steps back after each exchange, written as the insertion it amounts
    // to: each particle moves back past every deeper-lying one before it, never past an equal.
    // The frames are coherent, so the order is nearly right already and this is about linear.
    for (size_t i = 1; i < count; ++i)
    {
        const float depth = depths[i];
        if (!(depth < depths[i - 1]))
            continue;
        // Copied out first, because the first shift overwrites this slot.
        const Particle moved = particles[i];
        size_t j = i;
        while (j > 0 && depth < depths[j - 1])
        {
            particles[j] = particles[j - 1];
            depths[j] = depths[j - 1];
            --j;
        }
        particles[j] = moved;
        depths[j] = depth;
    }
}

void ParticleRenderer::Render(int, const VertexChannelMap& channels)
{
    using namespace legacy_particle_renderer;
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
        return;
    IRenderingCamera* renderingCamera = GetIRenderingCamera();
    RenderingCameraView camera;
    Matrix4x4f worldToCamera, cameraToWorld;
    if (renderingCamera == nullptr || !renderingCamera->GetRenderingCameraView(camera) ||
        !renderingCamera->GetRenderingCameraMatrices(worldToCamera, cameraToWorld))
        return;
    GfxDevice& device = GetGfxDevice();
    // A reference to the emitter's own list, so sorting reorders it there and the next draw starts
    // from this order.
    dynamic_array<Particle>& particles = emitter->GetParticles();
    const size_t count = particles.size();
    const bool worldSpace = emitter->GetPrivateInfo().useWorldSpace;
    Transform* transform = GetGameObject()->GetTransform();

    LegacyQuadSettings settings;
    settings.mode = m_StretchParticles;
    // The camera looks along its transform's z, which the view turns onto -z.
    const Vector3f forward = -Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    LegacyPlaneAxes(m_StretchParticles, forward, settings.axisA, settings.axisB);

    Matrix4x4f savedView;
    // Kept as a copy, since the device's view matrix is replaced for the draw and put back
    // afterwards.
    std::memcpy(savedView.m_Data, device.GetViewMatrix(), sizeof(savedView.m_Data));
    settings.view = savedView;
    settings.cameraVelocity = camera.velocity;
    if (!worldSpace && transform != nullptr)
    {
        // Local particles need the object's pose ahead of the view. The camera velocity is turned
        // into the same local space, so that it can be combined with particle velocities.
        Matrix4x4MultiplyInPlace(settings.view, transform->GetWorldRotationTranslation());
        settings.cameraVelocity = transform->InverseTransformDirection(camera.velocity);
    }
    // The view's width grows with the depth in proportion: its width at the far plane over the
    // far distance is its width at the near plane over the near distance.
    settings.orthographic = camera.orthographic;
    // With a limit of 0.25, a near width of 0.8 and a near distance of 0.3, the pair is 0.2 over
    // 0.3. Scaled to depth 3 that allows a width of 2, a quarter of the view's 8 there.
    settings.maxWidthAtFar = m_MaxParticleSize * camera.nearPlaneWidth;
    settings.farClip = camera.nearClip;
    settings.lengthScale = m_LengthScale;
    settings.velocityScale = m_VelocityScale;
    settings.cameraVelocityScale = m_CameraVelocityScale;

    // Has to follow the pose step above, so that local particles get true view depths, and precede
    // the corners, which are matched to particles by index.
    if (m_StretchParticles == kLegacySortedBillboard)
        SortByDepth(particles, settings.view);

    DynamicVBO& vbo = device.GetDynamicVBO();
    void* chunk = nullptr;
    // Four vertices per particle and no indices. Leaving here is harmless to the device state, as
    // the view matrix has not been replaced yet.
    if (!vbo.GetChunk(kLegacyParticleChannels, (uint32_t)count * 4, 0, kPrimitiveQuads, &chunk, nullptr) ||
        chunk == nullptr)
        return;
    dynamic_array<Vector3f>& corners = Corners();
    if (corners.size() < count * 4)
        corners.resize_uninitialized(count * 4);
    BuildLegacyQuads(particles.data(), count, settings, corners.data());

    auto* out = static_cast<LegacyParticleVertex*>(chunk);
    const int frameCount = (int)m_UVFrames.size();
    const Vector3f normal(0.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
        if (frameCount > 0)
        {
            const LegacyUVFrame& frame =
                m_UVFrames[(size_t)LegacyParticleTile(frameCount, m_UVAnimation.cycles, p.energy, p.startEnergy)];
            u0 = frame.x;
            v0 = frame.y;
            u1 = frame.x + frame.width;
            v1 = frame.y + frame.height;
        }
        // The order must match the corners: the first two take v1, the last two v0. A frame at
        // (0.5, 0) sized 0.5 by 0.5 gives (0.5, 0.5), (1, 0.5), (1, 0), (0.5, 0).
        const Vector2f uvs[4] = {Vector2f(u0, v1), Vector2f(u1, v1), Vector2f(u1, v0), Vector2f(u0, v0)};
        for (int k = 0; k < 4; ++k)
        {
            LegacyParticleVertex& vertex = out[i * 4 + (size_t)k];
            vertex.position = corners[i * 4 + (size_t)k];
            vertex.normal = normal;
            vertex.color = p.color;
            vertex.uv = uvs[k];
        }
    }
    vbo.ReleaseChunk((uint32_t)count * 4, 0);
    // The corners are in view space already.
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    // With both matrices identity, the pose and view already applied to the corners are not
    // applied twice.
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    HandCustomPropertiesToDevice(device, *this);
    vbo.DrawChunk(channels);
    // Later draws expect the camera's view matrix again.
    device.SetViewMatrix(savedView);
}

ORMEL_IMPLEMENT_CLASS(ParticleRenderer, nullptr, nullptr, nullptr);
