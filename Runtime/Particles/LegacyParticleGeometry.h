#pragma once
// The quads of the legacy particle renderer, built on the CPU in the camera's view space: the
// sheet's frame table and each particle's tile, and the four corners of each particle's quad in
// the render modes (billboards, optionally rotated; stretched forward or backward along the
// velocity; quads in a horizontal or vertical plane, optionally rotated). A rotated particle
// turns billboards and plane quads into their rotated forms for the rest of the draw.

#include <cstddef>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

struct Particle;

enum LegacyParticleRenderMode : int
{
    kLegacyBillboard = 0,
    kLegacyStretchedForward = 1,
    kLegacySortedBillboard = 2,
    kLegacyStretchedBackward = 3,
    kLegacyHorizontalQuad = 4,
    kLegacyVerticalQuad = 5
};

// One tile of a sheet: x, y, width, height in texture space.
struct LegacyUVFrame
{
    float x, y, width, height;
};

// Tiles below 1 become 1; tile 0 is the top-left one, tiles run left to right, then downwards.
// One tile leaves the table empty.
void BuildLegacyUVFrames(int& xTile, int& yTile, dynamic_array<LegacyUVFrame>& frames);
// The tile a particle shows: "cycles" passes through the frameCount tiles over its life.
int LegacyParticleTile(int frameCount, float cycles, float energy, float startEnergy);

struct LegacyQuadSettings
{
    int mode = kLegacyBillboard;
    // Particles to view space (for local-space emitters with the emitter's rotation and position).
    Matrix4x4f view;
    // "m_MaxParticleSize" x the view's width at the far clip distance, and that distance.
    float maxWidthAtFar = 1.0f;
    float farClip = 1.0f;
    bool orthographic = false;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float cameraVelocityScale = 0.0f;
    // In the particles' space.
    Vector3f cameraVelocity = Vector3f(0, 0, 0);
    // The plane axes of modes 4 and 5, in the particles' space.
    Vector3f axisA = Vector3f(1, 0, 0);
    Vector3f axisB = Vector3f(0, 0, 1);
};

// The plane axes of a mode: horizontal (x, z), or vertical facing the camera's forward direction
// about y (A zero when the camera looks straight up or down).
void LegacyPlaneAxes(int mode, const Vector3f& cameraForward, Vector3f& axisA, Vector3f& axisB);
// The largest drawn size at view depth z (negative in front of the camera).
float LegacySizeLimit(const LegacyQuadSettings& settings, float z);
// The four corners (q0 .. q3) of each particle's quad, in view space; corners holds 4 x count.
// Modes outside 0 .. 5 put every corner at the origin.
void BuildLegacyQuads(const Particle* particles, size_t count, const LegacyQuadSettings& settings, Vector3f* corners);
