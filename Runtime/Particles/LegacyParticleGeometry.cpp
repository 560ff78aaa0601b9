/*
 * Turns legacy particles into view-space quads and picks their tiles from a texture sheet.
 * BuildLegacyQuads writes four corners per particle, choosing a formula by render mode and capping
 * the size through LegacySizeLimit. The plane modes read their axes from the settings, and
 * LegacyPlaneAxes computes such axes from the camera's forward direction. BuildLegacyUVFrames and
 * LegacyParticleTile work apart from the corners: one builds the frame table, the other gives an
 * index for a particle's age. The functions keep no state between calls.
 */
#include "Runtime/Particles/LegacyParticleGeometry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/ParticleEmitter.h"

namespace legacy_particle_geometry
{
// Drops w without dividing by it, so the matrix has to be affine.
Vector3f ToView(const Matrix4x4f& m, const Vector3f& p)
{
    const Vector4f v = MultiplyPoint4(m, p);
    return Vector3f(v.x, v.y, v.z);
}

// Takes half the side length and goes round from top left to top right, bottom right and bottom
// left, with y up.
void Square(Vector3f* q, const Vector3f& a, float s)
{
    q[0] = Vector3f(a.x - s, a.y + s, a.z);
    q[1] = Vector3f(a.x + s, a.y + s, a.z);
    q[2] = Vector3f(a.x + s, a.y - s, a.z);
    q[3] = Vector3f(a.x - s, a.y - s, a.z);
}

// The velocity the stretch follows and its length factor.
float Stretch(const Particle& p, const LegacyQuadSettings& settings, Vector3f& u)
{
    u = p.velocity - settings.cameraVelocity * settings.cameraVelocityScale;
    const float length2 = SqrMagnitude(u);
    // Multiplied by u, the factor gives a length of speed * velocityScale + size * lengthScale. At
    // speed 4, size 1, lengthScale 2 and velocityScale 0.5 it is 0.5 + 2 / 4 = 1, a stretch of 4.
    // Nearly still particles get 0, which avoids dividing by a tiny speed.
    return length2 > 0.00001f ? settings.velocityScale + p.size * settings.lengthScale / std::sqrt(length2) : 0.0f;
}
} // namespace legacy_particle_geometry

void BuildLegacyUVFrames(int& xTile, int& yTile, dynamic_array<LegacyUVFrame>& frames)
{
    xTile = std::max(xTile, 1);
    yTile = std::max(yTile, 1);
    frames.clear();
    // Multiplied in 64 bits, since two large tile counts would overflow an int before the check
    // below.
    const long long count = (long long)xTile * (long long)yTile;
    // A damaged sheet of more tiles than any texture holds draws as one tile.
    if (count <= 1 || count > (1 << 20))
        return;
    frames.resize_uninitialized((size_t)count);
    // The v coordinate grows upwards, so the top row has the highest y. In a 4 x 2 sheet tile 0 is
    // at (0, 0.5) and tile 5, the second of the lower row, at (0.25, 0).
    const float w = 1.0f / (float)xTile, h = 1.0f / (float)yTile;
    for (int i = 0; i < (int)count; ++i)
        frames[(size_t)i] = LegacyUVFrame{(float)(i % xTile) * w, 1.0f - h - (float)(i / xTile) * h, w, h};
}

// Energy counts down from startEnergy, so the tile advances as it falls. With 4 frames, 2 cycles
// and energy 1 of 4, total is 8 and 8 * 0.75 = 6, which wraps to tile 2. At energy 0 the product
// is the whole total, so whole cycles end back on tile 0.
int LegacyParticleTile(int frameCount, float cycles, float energy, float startEnergy)
{
    if (frameCount <= 0)
        return 0;
    float total = std::trunc((float)frameCount * cycles);
    // Written as a negated comparison so that NaN becomes 0 along with negative totals.
    if (!(total >= 0.0f))
        total = 0.0f;
    // Keeps huge or infinite totals within what the integer conversion below can hold.
    total = std::min(total, 1e9f);
    float life = startEnergy != 0.0f ? energy / startEnergy : 0.0f;
    life = std::clamp(life, 0.0f, 1.0f);
    // NaN passes through the clamp unchanged, and it is the one value unequal to itself.
    if (!(life == life))
        life = 0.0f;
    const long long tile = (long long)std::trunc(total * (1.0f - life));
    return (int)(tile % frameCount);
}

void LegacyPlaneAxes(int mode, const Vector3f& cameraForward, Vector3f& axisA, Vector3f& axisB)
{
    if (mode != kLegacyVerticalQuad)
    {
        axisA = Vector3f(1, 0, 0);
        axisB = Vector3f(0, 0, 1);
        return;
    }
    axisB = Vector3f(0, 1, 0);
    // Only the horizontal part of the forward direction counts. Looking along z gives A = (1, 0,
    // 0), and looking along x gives (0, 0, -1).
    const float length = std::sqrt(cameraForward.x * cameraForward.x + cameraForward.z * cameraForward.z);
    axisA = length > 0.00001f ? Vector3f(cameraForward.z, 0, -cameraForward.x) / length : Vector3f(0, 0, 0);
}

float LegacySizeLimit(const LegacyQuadSettings& settings, float z)
{
    if (settings.orthographic)
        return settings.maxWidthAtFar;
    // In perspective the limit grows in proportion to distance, which keeps the largest size on
    // screen constant. With maxWidthAtFar 100 and farClip 1000, a particle at z = -10 may be 1
    // wide.
    return settings.farClip != 0.0f ? -settings.maxWidthAtFar * z / settings.farClip : 0.0f;
}

void BuildLegacyQuads(const Particle* particles, size_t count, const LegacyQuadSettings& settings, Vector3f* corners)
{
    namespace geometry = legacy_particle_geometry;
    const Matrix4x4f& view = settings.view;
    const Vector3f a = settings.axisA, b = settings.axisB;
    // Sorted billboards have the same shape as plain ones, and nothing is sorted here. Vertical
    // quads differ from horizontal ones only in the axes, so the caller must have set those to
    // match the mode.
    int mode = settings.mode == kLegacySortedBillboard ? kLegacyBillboard
               : settings.mode == kLegacyVerticalQuad  ? kLegacyHorizontalQuad
                                                       : settings.mode;
    // Set by the first particle with a rotation and not reset inside the loop, so particle order
    // affects the plane quads.
    bool rotated = false;
    for (size_t i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        Vector3f* q = corners + 4 * i;
        if (p.rotation != 0.0f)
            rotated = true;
        const float c = std::cos(p.rotation), n = std::sin(p.rotation);
        switch (mode)
        {
        case kLegacyBillboard:
        {
            const Vector3f v = geometry::ToView(view, p.position);
            const float s = std::min(p.size, LegacySizeLimit(settings, v.z)) * 0.5f;
            if (!rotated)
            {
                geometry::Square(q, v, s);
                break;
            }
            // A quarter turn (c = 0, n = 1) moves q0 to the top right, so positive angles turn
            // clockwise. At rotation 0 the corners equal those of Square.
            q[0] = Vector3f(v.x + (n - c) * s, v.y + (c + n) * s, v.z);
            q[1] = Vector3f(v.x + (c + n) * s, v.y + (c - n) * s, v.z);
            q[2] = Vector3f(v.x + (c - n) * s, v.y - (n + c) * s, v.z);
            q[3] = Vector3f(v.x - (c + n) * s, v.y + (n - c) * s, v.z);
            break;
        }
        case kLegacyStretchedForward:
        {
            Vector3f u;
            const float factor = geometry::Stretch(p, settings, u);
            const Vector3f from = geometry::ToView(view, p.position);
            const Vector3f to = geometry::ToView(view, p.position + u * factor);
            Vector2f d(to.x - from.x, to.y - from.y);
            const float d2 = d.x * d.x + d.y * d.y;
            // Motion straight along the view axis has no direction on screen, so x stands in and
            // the division by zero is avoided.
            d = d2 < 0.00001f ? Vector2f(1, 0) : Vector2f(d.x / std::sqrt(d2), d.y / std::sqrt(d2));
            const float s = std::min(p.size, LegacySizeLimit(settings, to.z)) * 0.5f;
            const Vector3f e(-d.y * s, d.x * s, 0.0f);
            q[0] = from + e;
            q[1] = to + e;
            q[2] = to - e;
            q[3] = from - e;
            break;
        }
        case kLegacyStretchedBackward:
        {
            Vector3f u;
            const float factor = geometry::Stretch(p, settings, u);
            const Vector3f from = geometry::ToView(view, p.position);
            const Vector3f tail = geometry::ToView(view, p.position - u * factor);
            // The eye is the origin of view space, so this is the normal of the plane through the
            // eye and the particle's path; widening along it turns the quad's broad side to the
            // camera. A path pointing at the eye gives zero, and the quad collapses to a line.
            const Vector3f cross = Cross(from, from - tail);
            const float k2 = cross.x * cross.x + cross.y * cross.y;
            const Vector3f k = k2 > 0.0f ? Vector3f(cross.x, cross.y, 0.0f) / std::sqrt(k2) : Vector3f(0, 0, 0);
            const float s = std::min(p.size, LegacySizeLimit(settings, tail.z)) * 0.5f;
            q[0] = from + k * s;
            q[1] = tail + k * s;
            q[2] = tail - k * s;
            q[3] = from - k * s;
            break;
        }
        case kLegacyHorizontalQuad:
        {
            const float depth = geometry::ToView(view, p.position).z;
            if (!rotated)
            {
                // The constant times the size is half the diagonal of the square. Subtracting it
                // measures the limit at the farthest depth the quad can reach: size 2 at depth -10
                // uses about -11.41.
                const float s = std::min(p.size, LegacySizeLimit(settings, depth - 0.70710677f * p.size)) * 0.5f;
                q[0] = geometry::ToView(view, p.position - a * s + b * s);
                q[1] = geometry::ToView(view, p.position + a * s + b * s);
                q[2] = geometry::ToView(view, p.position + a * s - b * s);
                q[3] = geometry::ToView(view, p.position - a * s - b * s);
                break;
            }
            const float s = std::min(p.size, LegacySizeLimit(settings, depth)) * 0.5f;
            // The corners lie on the turned axes at distance s from the centre. At rotation 0 they
            // are at +a, +b, -a and -b, a diamond and not the square of the branch above.
            q[0] = geometry::ToView(view, p.position + (a * c + b * n) * s);
            q[1] = geometry::ToView(view, p.position + (b * c - a * n) * s);
            q[2] = geometry::ToView(view, p.position - (a * c + b * n) * s);
            q[3] = geometry::ToView(view, p.position + (a * n - b * c) * s);
            break;
        }
        default:
            // Corners are still written so that the output holds no stale values; four equal
            // points cover no area.
            q[0] = q[1] = q[2] = q[3] = Vector3f(0, 0, 0);
            break;
        }
    }
}
