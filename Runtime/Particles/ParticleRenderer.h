#pragma once
// The renderer of the legacy particles: it draws the particles of the ParticleEmitter on its game
// object as one quad each, built on the CPU in the rendering camera's view space every time it
// draws (the corners of LegacyParticleGeometry.h), through the device's dynamic buffer with the
// view matrix set to the identity for the draw. Its bounds are the emitter's, grown by the
// largest particle; it is drawable exactly while the emitter has particles, which the emitter's
// frame update hands it by listing it for the renderers' update.
//
// Stored as "ParticleRenderer": the Renderer fields, then "m_CameraVelocityScale",
// "m_StretchParticles", "m_LengthScale", "m_VelocityScale", "m_MaxParticleSize" and the
// texture-sheet animation "UV Animation" ("x Tile", "y Tile", "cycles"). Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Particles/LegacyParticleGeometry.h"
#include "Runtime/Particles/ParticleEmitter.h"

// One corner as the device takes it: view-space position, normal, colour, texture coordinate.
struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(LegacyParticleVertex) == 36, "a legacy particle vertex is 36 bytes");

// Position, normal, colour and the first texture coordinate.
inline constexpr uint32_t kLegacyParticleChannels = 1u | 2u | 4u | 8u;

class ParticleRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(ParticleRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(ParticleRenderer)
public:
    // The texture-sheet animation: a sheet of xTile x yTile tiles passed through "cycles" times
    // over each particle's life.
    struct UVAnimation
    {
        int32_t xTile = 1;
        int32_t yTile = 1;
        float cycles = 1.0f;
        static const char* GetTypeString() { return "UVAnimation"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    explicit ParticleRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    int GetRenderMode() const { return m_StretchParticles; }
    void SetRenderMode(int mode) { m_StretchParticles = mode; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    const UVAnimation& GetUVAnimation() const { return m_UVAnimation; }
    // The stored sheet as it is; the frame table follows at the next load.
    UVAnimation& GetUVAnimation() { return m_UVAnimation; }
    // Stores the sheet and builds its frame table again.
    void SetUVAnimation(int xTile, int yTile, float cycles);
    // One rectangle a tile; empty for a sheet of one tile.
    const dynamic_array<LegacyUVFrame>& GetUVFrames() const { return m_UVFrames; }

    // The base's, then the frame table is built again.
    void AfterLoad(AfterLoadMode mode) override;
    // "m_MaxParticleSize" at least 0, tiles below 2 as 1, "cycles" at least 0; a read is
    // followed by the same check.
    void CheckConsistency() override;
    void Reset() override;
    // Drawable exactly while the emitter on the game object has particles (its bounds taken
    // again while it is); without an emitter it stays off the update list.
    void UpdateRenderer() override;

    // The emitter's box (mode 3 with each particle's tail), grown by the largest particle, as
    // the world bounds for world-space particles or as the local bounds for local-space ones;
    // zero without an emitter. The quads are built in view space: the matrix is the identity.
    void UpdateTransformInfo() override;
    AABB GetLocalAABB() override;

    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    // Mode 2: the particles ordered by depth along the view's z row, farthest first; equal
    // depths keep their order. The order stays in the emitter's array.
    static void SortByDepth(dynamic_array<Particle>& particles, const Matrix4x4f& view);

private:
    void ClampSettings();
    ParticleEmitter* GetEmitter() const;
    // The emitter's box in the particles' space, with the tails and the margin.
    AABB ParticleBounds(const ParticleEmitter& emitter) const;

    float m_CameraVelocityScale = 0.0f;
    int32_t m_StretchParticles = kLegacyBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    UVAnimation m_UVAnimation;
    dynamic_array<LegacyUVFrame> m_UVFrames;
};
