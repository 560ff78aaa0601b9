// Where new particles start and where they head: spheres, hemispheres, cones, boxes and the
// vertices, edges or triangles of a mesh, drawn from the shape module's own stream.
#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"

namespace particle_shape_module
{
// Turns a fraction of a full turn into radians: 0.25 gives about 1.571, a quarter turn.
const float kTwoPi = 6.2831855f;

// An angle from an output: (1 - f) x 2 pi.
float AngleOf(ParticleRandom& random)
{
    return (1.0f - random.NextFloat()) * kTwoPi;
}

// A point of the unit disk, uniform over its area: the angle first, then the radius.
Vector3f DiskPoint(ParticleRandom& random)
{
    const float phi = AngleOf(random);
    // The square root keeps the density even over the area. A value of 0.25 under the root gives
    // radius 0.5, and the disk inside that radius is a quarter of the whole; without the root the
    // points would crowd around the centre.
    const float rho = std::sqrt(1.0f - random.NextFloat());
    return Vector3f(std::cos(phi) * rho, std::sin(phi) * rho, 0.0f);
}

// A point of the unit sphere: z first, then the angle.
Vector3f SpherePoint(ParticleRandom& random)
{
    const float z = 1.0f - 2.0f * random.NextFloat();
    const float phi = AngleOf(random);
    // Rounding can leave 1 - z * z slightly below zero near the poles; the maximum keeps the root
    // from returning NaN.
    const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
    return Vector3f(s * std::cos(phi), s * std::sin(phi), z);
}

// A vector no longer than 1e-5 becomes zero instead of being divided by its tiny length. In Start,
// a zero direction leaves the particle without velocity.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// Applies the upper 3x3 part alone. The translation of the matrix is left out on purpose, since
// Start uses this for offsets and velocities, which must not be moved.
Vector3f Turn(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// Blends three colours by weights that add up to 1, reading the four channels as consecutive bytes
// from r. Channel values 255, 0 and 0 with weights 0.5, 0.25 and 0.25 give 0.5 before the
// conversion back to a byte.
ColorRGBA32 MixColors(const ColorRGBA32 c[3], float m, float n, float w)
{
    auto channel = [&](int k) {
        const float value = (m * (&c[0].r)[k] + n * (&c[1].r)[k] + w * (&c[2].r)[k]) / 255.0f;
        return value;
    };
    return ColorToColor32(ColorRGBAf(channel(0), channel(1), channel(2), channel(3)));
}
} // namespace particle_shape_module

// Leaves the former mesh's user list before joining the new one, so the call can be repeated. The
// owner is the object that receives the mesh's messages, and ParticleSystem answers them with
// PrepareMeshData or ForgetMesh.
void ShapeModule::AwakeMesh(Object& owner)
{
    m_MeshUser.RemoveFromList();
    m_MeshUser.SetOwner(&owner);
    m_ResolvedMesh = m_Mesh.Resolve();
    if (m_ResolvedMesh != nullptr)
        m_ResolvedMesh->AddObjectUser(m_MeshUser);
    PrepareMeshData();
}

// For a mesh that is going away: drops the pointer and everything copied from it. MeshPoint then
// returns false and CalculateBounds takes a box of zero size at the origin.
void ShapeModule::ForgetMesh()
{
    m_MeshUser.RemoveFromList();
    m_ResolvedMesh = nullptr;
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
}

// Copies what MeshPoint needs out of the mesh, so that emitting does not read the mesh itself. It
// must run again after each change to the mesh. The tables are emptied first, so an early return
// leaves a shape with nothing to emit from.
void ShapeModule::PrepareMeshData()
{
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* mesh = m_ResolvedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    const uint32_t vertexCount = mesh->GetVertexCount();
    const VertexData& data = mesh->GetVertexData();
    const ChannelInfo& positionInfo = data.GetChannel(kShaderChannelVertex);
    // Positions are read below as three floats, so another format or fewer components cannot be
    // used.
    if (vertexCount == 0 || !positionInfo.IsValid() || positionInfo.format != kChannelFormatFloat ||
        positionInfo.dimension < 3)
        return;
    // The first sub-mesh's triangles, a strip's without its degenerate ones.
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
    // firstByte is a byte offset and the indices take two bytes each: with 300 indices in all and
    // firstByte 120, the sub-mesh starts at index 60 and at most 240 remain. The count is capped
    // at that, so the copy does not read past the end.
    const size_t available = indices != nullptr ? mesh->GetTotalIndexCount() - subMesh.firstByte / 2 : 0;
    const size_t count = std::min<size_t>(subMesh.indexCount, available);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    if (subMesh.topology == kPrimitiveTriangles)
        triangles.assign(indices, indices + (count - count % 3));
    else if (subMesh.topology == kPrimitiveTriangleStrip && count > 0)
    {
        // The strip is counted first because StripToTriangles writes into storage that must
        // already have room for three indices a triangle.
        triangles.resize_uninitialized((size_t)CountStripTriangles(indices, (int32_t)count) * 3);
        StripToTriangles(indices, (int32_t)count, triangles.data());
    }
    else
        return;

    StrideIterator<Vector3f> positions = data.GetChannelIteratorVector3(kShaderChannelVertex);
    const ChannelInfo& normalInfo = data.GetChannel(kShaderChannelNormal);
    const bool hasNormals = normalInfo.IsValid() && normalInfo.format == kChannelFormatFloat && normalInfo.dimension >= 3;
    StrideIterator<Vector3f> normals = data.GetChannelIteratorVector3(kShaderChannelNormal);
    const ChannelInfo& colorInfo = data.GetChannel(kShaderChannelColor);
    const bool hasColors = colorInfo.IsValid() && colorInfo.format == kChannelFormatColor;
    StrideIterator<ColorRGBA32> colors = data.GetChannelIteratorColor(kShaderChannelColor);
    m_Vertices.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        m_Vertices[v].position = positions.Load(v);
        // Without normals the direction is zero, so these particles stand still unless
        // randomDirection gives them another one.
        m_Vertices[v].normal = hasNormals ? normals.Load(v) : Vector3f(0.0f, 0.0f, 0.0f);
        // White stands in for missing colours, so that the multiplication in Start does not tint
        // the particles.
        m_Vertices[v].color = hasColors ? colors.Load(v) : ColorRGBA32(255, 255, 255, 255);
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        MeshTriangle triangle;
        bool inside = true;
        for (int k = 0; k < 3; ++k)
        {
            triangle.index[k] = triangles[t + k];
            inside = inside && triangle.index[k] < vertexCount;
        }
        // Indices naming vertices the mesh does not have are passed over.
        if (!inside)
            continue;
        triangle.area = TriangleArea(m_Vertices[triangle.index[0]].position, m_Vertices[triangle.index[1]].position,
                                     m_Vertices[triangle.index[2]].position);
        // Sums just the accepted triangles, because MeshPoint scales its random draw by this
        // total.
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    // Largest first, so the linear search in MeshPoint tends to end after few steps. The stable
    // sort keeps triangles of equal area in mesh order, so the same draw picks the same triangle.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const MeshTriangle& a, const MeshTriangle& b) { return a.area > b.area; });
    // Vertex placement needs a usable triangle too: without one, both tables end up empty.
    if (m_Triangles.empty())
        m_Vertices.clear();
}

// Picks a start on the mesh: a vertex for placementMode 0, a point on a triangle's edge for 1, a
// point inside a triangle otherwise. On false the outputs are untouched and no random number has
// been drawn.
bool ShapeModule::MeshPoint(Vector3f& position, Vector3f& direction, ColorRGBA32& color)
{
    if (m_Vertices.empty() || m_Triangles.empty())
        return false;
    if (placementMode == 0)
    {
        // Chooses among all vertices of the mesh, including those that the first sub-mesh does not
        // use.
        const MeshVertex& vertex = m_Vertices[random.Next() % (uint32_t)m_Vertices.size()];
        position = vertex.position;
        direction = vertex.normal;
        color = vertex.color;
        return true;
    }
    // Makes the chance of a triangle proportional to its area. With areas 6, 3 and 1 a target of 7
    // passes the first (sum 6) and stops at the second (sum 9).
    const float target = (1.0f - random.NextFloat()) * m_TotalArea;
    // The fallback if rounding leaves the running sum just short of the target; the total was
    // added up in another order.
    const MeshTriangle* chosen = &m_Triangles[0];
    float sum = 0.0f;
    for (const MeshTriangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= target)
        {
            chosen = &triangle;
            break;
        }
    }
    float m = random.NextFloat(), n = random.NextFloat();
    // Points beyond the diagonal of the unit square are mirrored back into the triangle, which
    // keeps them evenly spread: 0.7 and 0.6 become 0.3 and 0.4, leaving 0.3 for w.
    if (m + n > 1.0f)
    {
        m = 1.0f - m;
        n = 1.0f - n;
    }
    float w = 1.0f - m - n;
    if (placementMode == 1)
    {
        // Slides the point onto an edge by sharing one corner's weight equally between the other
        // two. Weights 0.2, 0.6, 0.2 become 0.5, 0, 0.5 in the first branch and 0, 0.7, 0.3 in the
        // second; the sum stays 1.
        const float v = 1.0f - m - n;
        if ((random.Next() & 1u) != 0)
        {
            m = m + n * 0.5f;
            w = n * 0.5f + v;
            n = 0.0f;
        }
        else
        {
            n = n + m * 0.5f;
            w = m * 0.5f + v;
            m = 0.0f;
        }
    }
    const MeshVertex& a = m_Vertices[chosen->index[0]];
    const MeshVertex& b = m_Vertices[chosen->index[1]];
    const MeshVertex& c = m_Vertices[chosen->index[2]];
    position = a.position * m + b.position * n + c.position * w;
    // The blended normal is generally shorter than 1; Start normalizes it.
    direction = a.normal * m + b.normal * n + c.normal * w;
    const ColorRGBA32 colors[3] = {a.color, b.color, c.color};
    color = particle_shape_module::MixColors(colors, m, n, w);
    return true;
}

// Works on the particles from "first" to the end, which must already have their position, velocity
// and colour: the shape adds an offset to the position, turns the velocity without changing its
// speed and multiplies the colour. Changing the number or order of the draws changes every later
// particle of the same seed.
void ShapeModule::Start(const ParticleSystemRunState& state, ParticleBuffer& particles, const Matrix4x4f& placement,
                        size_t first)
{
    using namespace particle_shape_module;
    const float alpha = angle / 360.0f * kTwoPi;
    const float sinA = std::sin(alpha), cosA = std::cos(alpha);
    const float r = radius;
    for (size_t i = first; i < particles.Count(); ++i)
    {
        Vector3f position(0.0f, 0.0f, 0.0f), direction(0.0f, 0.0f, 1.0f);
        bool ownDirection = false;
        switch (type)
        {
        case kSphere:
        case kHemiSphere:
        {
            const Vector3f unit = SpherePoint(random);
            // The cube root spreads the points evenly through the volume: 0.125 gives half the
            // radius, and that inner ball holds an eighth of the volume.
            const float rho = std::pow(random.NextFloat(), 0.33333334f);
            position = unit * (r * rho);
            if (type == kHemiSphere)
                position.z = std::fabs(position.z);
            direction = position;
            break;
        }
        case kSphereShell:
        case kHemiSphereShell:
            position = SpherePoint(random) * r;
            if (type == kHemiSphereShell)
                position.z = std::fabs(position.z);
            direction = position;
            break;
        case kCone:
        {
            const Vector3f disk = DiskPoint(random);
            position = disk * r;
            // With the same disk point for place and lean, a particle at the centre goes straight
            // along z and one at the rim leans by the full angle: at 30 degrees its direction is
            // 0.5 sideways and 0.866 forward. randomDirection draws a second point, so the lean no
            // longer depends on the place.
            const Vector3f spread = randomDirection ? DiskPoint(random) : disk;
            direction = Vector3f(sinA * spread.x, sinA * spread.y, cosA);
            ownDirection = true;
            break;
        }
        case kConeShell:
        {
            const float phi = AngleOf(random);
            position = Vector3f(std::cos(phi), std::sin(phi), 0.0f) * r;
            const Vector3f spread = randomDirection ? DiskPoint(random) : Vector3f(std::cos(phi), std::sin(phi), 0.0f);
            direction = Vector3f(sinA * spread.x, sinA * spread.y, cosA);
            ownDirection = true;
            break;
        }
        case kBox:
            position = Vector3f(boxX * (0.5f - random.NextFloat()), boxY * (0.5f - random.NextFloat()),
                                boxZ * (0.5f - random.NextFloat()));
            direction = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        case kMesh:
        {
            ColorRGBA32 color;
            // The continue goes on to the next particle, past the switch and all that follows it,
            // so velocity and rotation axis are left alone as well.
            if (!MeshPoint(position, direction, color))
                // Nothing to emit from: the particle keeps the initial module's start.
                continue;
            particles.color[i] = MultiplyColor32(particles.color[i], color);
            break;
        }
        case kConeVolume:
        case kConeVolumeShell:
        {
            const float phi = AngleOf(random);
            const float rho = type == kConeVolume ? std::sqrt(1.0f - random.NextFloat()) : 1.0f;
            const Vector3f disk(std::cos(phi) * rho, std::sin(phi) * rho, 0.0f);
            direction = Vector3f(sinA * disk.x, sinA * disk.y, cosA);
            // Starts on the base disk and moves up to "length" along the particle's own slanted
            // direction, which has to be normalized first because it is shorter than 1 inside the
            // rim.
            position = disk * r + NormalizeOrZero(direction) * (length * random.NextFloat());
            break;
        }
        default:
            break;
        }
        // The flat cones have already used randomDirection within their angle; the other shapes
        // take any direction of the sphere, after the position has been settled.
        if (randomDirection && !ownDirection)
            direction = SpherePoint(random);
        direction = NormalizeOrZero(direction);
        // The scale acts in the emitter's own axes, so it comes before the turn. The direction is
        // not scaled.
        const Vector3f scaled(position.x * state.emitterScale.x, position.y * state.emitterScale.y,
                              position.z * state.emitterScale.z);
        const Vector3f offset = Turn(placement, scaled);
        particles.position[i] += offset;
        particles.velocity[i] = Turn(placement, direction * Magnitude(particles.velocity[i]));
        if (particles.UsesAxisOfRotation())
        {
            // A horizontal axis at right angles to the direction. When the direction is nearly
            // along z this is too short (below length 0.1), so the offset is tried the same way
            // and then the y axis, which makes the final Normalize well defined.
            Vector3f axis(-direction.y, direction.x, 0.0f);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(-offset.y, offset.x, 0.0f);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(0.0f, 1.0f, 0.0f);
            particles.axisOfRotation[i] = Normalize(axis);
        }
    }
}

// Builds a box around the start positions, then a range of directions for x and y together and one
// for z. The result covers the start box, that box extended by b times the directions, and a times
// the directions from the origin.
void ShapeModule::CalculateBounds(Vector3f& min, Vector3f& max, const Vector3f& scale, float a, float b) const
{
    const float r = radius;
    const float alpha = angle / 360.0f * particle_shape_module::kTwoPi;
    const float sinA = std::sin(alpha);
    Vector3f lo(-r, -r, -r), hi(r, r, r);
    switch (type)
    {
    case kHemiSphere:
    case kHemiSphereShell:
        lo.z = 0.0f;
        break;
    case kCone:
    case kConeShell:
        lo.z = hi.z = 0.0f;
        break;
    case kBox:
        hi = Vector3f(boxX, boxY, boxZ) * 0.5f;
        lo = -hi;
        break;
    case kMesh:
        if (m_ResolvedMesh != nullptr)
        {
            lo = m_ResolvedMesh->GetBounds().GetMin();
            hi = m_ResolvedMesh->GetBounds().GetMax();
        }
        else
            lo = hi = Vector3f(0.0f, 0.0f, 0.0f);
        break;
    case kConeVolume:
    case kConeVolumeShell:
    {
        // The farthest reach sideways is that of a particle from the rim: radius 1, length 5 and
        // 30 degrees give 1 + 5 * 0.5 = 3.5.
        const float e = r + length * sinA;
        lo = Vector3f(-e, -e, 0.0f);
        hi = Vector3f(e, e, length * std::cos(alpha));
        break;
    }
    default:
        break;
    }
    lo = Vector3f(lo.x * scale.x, lo.y * scale.y, lo.z * scale.z);
    hi = Vector3f(hi.x * scale.x, hi.y * scale.y, hi.z * scale.z);
    float dirLo = -1.0f, dirHi = 1.0f, zLo = -1.0f, zHi = 1.0f;
    const bool cone = type == kCone || type == kConeShell;
    if (randomDirection)
    {
        if (cone)
        {
            dirHi = sinA;
            dirLo = -sinA;
            zHi = 1.0f;
            zLo = 0.0f;
        }
        else
        {
            // The directions now span -1 to 1, so the sign of a distance no longer matters; a
            // negative b would pull the sides of the box inward.
            a = std::fabs(a);
            b = std::fabs(b);
        }
    }
    else if (type == kHemiSphere || type == kHemiSphereShell)
        zLo = 0.0f;
    else if (type == kBox)
        dirLo = dirHi = zLo = 0.0f;
    else if (cone || type == kConeVolume || type == kConeVolumeShell)
    {
        dirHi = sinA;
        dirLo = -sinA;
        zLo = 0.0f;
    }
    for (int k = 0; k < 2; ++k)
    {
        (&min.x)[k] = std::min({a * dirHi, a * dirLo, (&lo.x)[k] + b * dirLo, (&lo.x)[k]});
        (&max.x)[k] = std::max({(&hi.x)[k] + b * dirHi, (&hi.x)[k], a * dirHi, a * dirLo});
    }
    // A box of depth 1 at scale 1 with a and b of 4 and no randomDirection has zLo 0 and zHi 1, so
    // z runs from -0.5 to 4.5.
    min.z = std::min({a * zHi, a * zLo, lo.z + b * zLo, lo.z});
    max.z = std::max({hi.z + b * zHi, hi.z, a * zHi, a * zLo});
}
