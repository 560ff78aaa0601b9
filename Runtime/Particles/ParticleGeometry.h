#pragma once
// The geometry particles are drawn with: each particle's drawn colour, size and texture-sheet
// frame (the system's stored values run through the colour, size and sheet modules), the
// order the sort modes give, and the four-vertex quads of the billboard, stretched, horizontal
// and vertical modes, built in view space.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class ParticleBuffer;

// Per draw, one entry a particle of the drawn buffer; the frames only while some drawn
// system has a texture-sheet module enabled.
struct ParticleDrawArrays
{
    explicit ParticleDrawArrays(size_t capacity);

    bool HasFrames() const { return !frame.empty(); }
    // The frame array for the whole capacity, entries below zeroBelow 0.
    void AddFrames(size_t zeroBelow);

    dynamic_array<ColorRGBA32> color;
    dynamic_array<float> size;
    dynamic_array<float> frame;
    size_t capacity;
};

// A quad corner as the device takes it: position (view space), normal (world space), colour,
// the tile's texture coordinate, and as the tangent the next frame's coordinate with the blend
// fraction towards it.
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};
static_assert(sizeof(ParticleQuadVertex) == 52, "a quad vertex is 52 bytes");

// Position, normal, colour, first texture coordinate and tangent.
inline constexpr uint32_t kParticleQuadChannels = 1u | 2u | 4u | 8u | 32u;

// What the quad generators take of the renderer and the camera for one draw.
struct ParticleQuadSettings
{
    // 0 billboard, 1 stretched, 2 horizontal, 3 vertical.
    int mode = 0;
    // Particle space to view space (V x W).
    Matrix4x4f particleToView;
    // Camera to world: the inverse of the view matrix, for the normals.
    Matrix4x4f cameraToWorld;
    // The size limit at view depth z: min(limitConst + limitDepth x z, size).
    float limitConst = 0.0f;
    float limitDepth = 0.0f;
    // Stretched mode.
    Vector3f cameraVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    // Horizontal and vertical modes: the quad's axes in view space.
    Vector3f right = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f up = Vector3f(0.0f, 1.0f, 0.0f);
    // The normal every corner shares (world space) and the weight of the corner's own
    // direction, from "m_NormalDirection".
    Vector3f facingNormal = Vector3f(0.0f, 0.0f, 1.0f);
    float cornerWeight = 0.0f;
    int tilesX = 1;
    int tilesY = 1;
};

// The quad basis of the horizontal (2) and vertical (3) modes from the view matrix, and the
// normals of every mode: fills right, up, facingNormal and cornerWeight.
void SetParticleQuadBasis(ParticleQuadSettings& settings, const Matrix4x4f& view, float normalDirection);

// Four vertices for each particle [from, to) of the buffer, written from out on.
void GenerateParticleQuads(const ParticleQuadSettings& settings, const ParticleBuffer& particles,
                           const ParticleDrawArrays& arrays, size_t from, size_t to, ParticleQuadVertex* out);

// The tile of a frame: texture coordinates of the tile (uMin, vMin, uMax, vMax) and of the one
// after it, and the blend fraction. Rows count from the top of the texture.
struct ParticleSheetTile
{
    Vector4f current;
    Vector4f next;
    float blend;
};
ParticleSheetTile ParticleSheetTileOf(float frame, int tilesX, int tilesY);

// Reorders the buffer (and the arrays, when given) by the sort mode: 1 by view depth of
// matrix x position (farthest first), 2 youngest first, 3 oldest first; 0 keeps the order.
void SortParticles(const Matrix4x4f& matrix, ParticleBuffer& particles, int sortMode, ParticleDrawArrays* arrays);
