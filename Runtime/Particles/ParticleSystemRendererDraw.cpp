// How a particle system renderer draws: alone (Render) or in runs the render loops' batcher
// hands over (RenderBatch), quads built in view space into the dynamic buffer's chunks, meshes
// copied per particle in the particles' space.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace particle_renderer_draw
{
// Bit numbers are shader channel numbers, so these masks can be tested against the channel map's
// sourceMask and passed to GetChunk unchanged.
const uint32_t kNormalBit = 1u << kShaderChannelNormal;
const uint32_t kTangentBit = 1u << kShaderChannelTangent;
// Written for every mesh vertex, whatever the shader asks for. WriteMeshVertex appends position,
// optional normal, colour, uv, optional tangent: 24 bytes without the optional streams, 52 with
// both. A channel added here needs a matching write there, or every later vertex shifts.
const uint32_t kMeshBaseChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Added to a particle's seed for the stream that picks its mesh.
const uint32_t kParticleRandomMeshChoice = 0xBC524E5Fu;
// A mesh batch's limits: 16-bit vertex numbers and the device's index room.
const size_t kMaxBatchVertices = 65535;
const size_t kMaxBatchIndices = 31999;

Matrix4x4f Identity()
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    return m;
}

// A copy, not a pointer to the device's matrix, because the draws below overwrite the device's
// view and put it back from this copy.
Matrix4x4f CurrentView(GfxDevice& device)
{
    Matrix4x4f view;
    std::memcpy(view.m_Data, device.GetViewMatrix(), sizeof(view.m_Data));
    return view;
}

// Uses the upper 3x3 part alone, so a translation in m has no effect. That suits directions such
// as normals and velocities; points need the last column added by the caller.
Vector3f Rotate(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// False both without a camera and when the camera cannot give its view; the callers then draw
// nothing.
bool RenderingCamera(RenderingCameraView& view)
{
    IRenderingCamera* camera = GetIRenderingCamera();
    return camera != nullptr && camera->GetRenderingCameraView(view);
}

// One cached mesh as the mesh path reads it: a stream that is missing (or not stored as
// floats) reads as zeros, a missing colour as white.
struct MeshSource
{
    uint32_t vertexCount = 0;
    StrideIterator<Vector3f> position, normal;
    StrideIterator<Vector4f> tangent;
    StrideIterator<Vector2f> uv;
    StrideIterator<ColorRGBA32> color;
    // Borrowed from the caller of TakeMesh, so the index array must stay unchanged while the
    // source is in use.
    const dynamic_array<uint16_t>* indices = nullptr;
};

template <class T>
StrideIterator<T> FloatChannel(const VertexData& data, ShaderChannel channel, int dimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    // More components than asked for are accepted: a uv stream of four floats still serves a
    // Vector2f request with dimension 2. The null iterator answered otherwise is what
    // WriteMeshVertex tests for.
    if (!info.IsValid() || info.format != kChannelFormatFloat || info.dimension < dimension)
        return StrideIterator<T>();
    return data.GetChannelIterator<T>(channel);
}

// Fills source from a mesh and its cached indices. A false answer can leave source half filled, so
// the caller must not read it; in DrawParticles it also ends the list of usable meshes.
bool TakeMesh(const Mesh& mesh, const dynamic_array<uint16_t>& indices, MeshSource& source)
{
    const VertexData& data = mesh.GetVertexData();
    source.vertexCount = mesh.GetVertexCount();
    // Positions are the one stream without a substitute value, so a mesh lacking them is refused.
    source.position = FloatChannel<Vector3f>(data, kShaderChannelVertex, 3);
    if (source.vertexCount == 0 || indices.empty() || source.position.IsNull())
        return false;
    // Indices naming vertices the mesh no longer has would reach past the particle's copy.
    for (uint16_t index : indices)
        if (index >= source.vertexCount)
            return false;
    source.normal = FloatChannel<Vector3f>(data, kShaderChannelNormal, 3);
    source.tangent = FloatChannel<Vector4f>(data, kShaderChannelTangent, 4);
    source.uv = FloatChannel<Vector2f>(data, kShaderChannelTexCoord0, 2);
    const ChannelInfo& colorInfo = data.GetChannel(kShaderChannelColor);
    source.color = colorInfo.IsValid() && colorInfo.format == kChannelFormatColor
                       ? data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor)
                       : StrideIterator<ColorRGBA32>();
    source.indices = &indices;
    return true;
}

// The first k with k / count <= r <= (k + 1) / count.
int ChooseMesh(uint32_t seed, int count)
{
    // Depends on the seed and count alone. DrawParticles asks twice per particle, once to size the
    // chunk and once to fill it, and both answers must agree or the writes would not match the
    // room reserved.
    const float r = ParticleRandomFor(seed, kParticleRandomMeshChoice).NextFloat();
    // With count 3 and r 0.5, slot 0 ends at 0.333 and slot 1 spans 0.333 to 0.667, so 1 is
    // answered. On a shared border the lower slot wins: count 2 and r 0.5 give 0.
    for (int k = 0; k < count; ++k)
        if ((float)k / (float)count <= r && r <= (float)(k + 1) / (float)count)
            return k;
    // Reached when no interval holds r. A count of 0 would give -1 here, which is why the mesh
    // loop runs only with meshCount above 0.
    return count - 1;
}

// Writes one vertex of the mesh path into out, answering the position after it.
uint8_t* WriteMeshVertex(uint8_t* out, const MeshSource& mesh, uint32_t v, const Matrix4x4f& placed, float size,
                         ColorRGBA32 color, uint32_t needs)
{
    const Vector3f p = mesh.position.Load(v);
    // Size scales the rotated offset but not the particle's position: without rotation, offset (1,
    // 0, 0) at size 2 around (5, 0, 0) lands on (7, 0, 0).
    const Vector3f scaled = Rotate(placed, p) * size +
                            Vector3f(placed.Get(0, 3), placed.Get(1, 3), placed.Get(2, 3));
    std::memcpy(out, &scaled, sizeof(scaled));
    out += sizeof(scaled);
    if ((needs & kNormalBit) != 0)
    {
        // Rotated but not multiplied by size, so the normal keeps the length it has in the mesh.
        const Vector3f n = Rotate(placed, mesh.normal.IsNull() ? Vector3f(0.0f, 0.0f, 0.0f) : mesh.normal.Load(v));
        std::memcpy(out, &n, sizeof(n));
        out += sizeof(n);
    }
    const ColorRGBA32 meshColor = mesh.color.IsNull() ? ColorRGBA32(255, 255, 255, 255) : mesh.color.Load(v);
    const ColorRGBA32 c = MultiplyColor32(color, meshColor);
    std::memcpy(out, &c, sizeof(c));
    out += sizeof(c);
    const Vector2f uv = mesh.uv.IsNull() ? Vector2f(0.0f, 0.0f) : mesh.uv.Load(v);
    std::memcpy(out, &uv, sizeof(uv));
    out += sizeof(uv);
    if ((needs & kTangentBit) != 0)
    {
        const Vector4f t = mesh.tangent.IsNull() ? Vector4f(0.0f, 0.0f, 0.0f, 0.0f) : mesh.tangent.Load(v);
        const Vector3f turned = Rotate(placed, Vector3f(t.x, t.y, t.z));
        // w is carried over unturned, since it holds the bitangent's sign and not part of the
        // direction.
        const Vector4f written(turned.x, turned.y, turned.z, t.w);
        std::memcpy(out, &written, sizeof(written));
        out += sizeof(written);
    }
    return out;
}

// The matrix of the particle's rotation about its axis, moved to its position.
Matrix4x4f ParticlePlacement(const ParticleBuffer& particles, size_t i)
{
    Vector3f axis = particles.UsesAxisOfRotation() ? particles.axisOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
    const float length = Magnitude(axis);
    // An axis of almost no length cannot be normalised without blowing up, so the up axis stands
    // in for it.
    axis = length > 1e-5f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
    // A quaternion takes half the angle, in radians: a rotation of pi about up gives sine 1 and
    // cosine 0, thus (0, 1, 0, 0).
    const float half = particles.rotation[i] * 0.5f;
    const float s = std::sin(half);
    Matrix4x4f m;
    Matrix4x4SetTR(m, particles.position[i], Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
    return m;
}
} // namespace particle_renderer_draw

void ParticleSystemRenderer::Render(int, const VertexChannelMap& channels)
{
    ParticleSystem::SyncJobs();
    ParticleSystem* system = GetSystem();
    RenderingCameraView camera;
    if (system == nullptr || !particle_renderer_draw::RenderingCamera(camera))
        return;
    const size_t n = CountParticlesWithChildren();
    if (n > 0)
        DrawParticles(*system, channels, nullptr, n);
}

void ParticleSystemRenderer::RenderDrawRun(const BatchInstanceData* items, size_t count, const VertexChannelMap& channels)
{
    RenderBatch(items, count, channels);
}

void ParticleSystemRenderer::RenderBatch(const BatchInstanceData* items, size_t count, const VertexChannelMap& channels)
{
    ParticleSystem::SyncJobs();
    // Items from start up to current form the pending run and total is its particle count. With a
    // chunk limit of 100 and counts 60, 30 and 20, the first two are drawn together as 90 and the
    // third opens the next run.
    size_t start = 0, total = 0;
    for (size_t current = 0; current < count;)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(items[current].renderer);
        if (renderer->GetSystem() == nullptr)
        {
            // The item stays inside the pending run; DrawBatch skips renderers without a system
            // itself.
            ++current;
            continue;
        }
        const size_t n = renderer->CountParticlesWithChildren();
        if (total + n <= (size_t)kMaxParticlesPerChunk)
        {
            total += n;
            ++current;
        }
        else if (total > 0)
        {
            // current is not advanced, so the item that did not fit is looked at again against an
            // empty run.
            DrawBatch(items + start, current - start, total, channels);
            start = current;
            total = 0;
        }
        else
        {
            // One renderer alone exceeds a chunk. DrawBatch then takes no shared chunk and
            // DrawParticles splits the particles itself. Items passed over since start had nothing
            // to draw, so moving start beyond them loses nothing.
            DrawBatch(items + current, 1, n, channels);
            start = ++current;
        }
    }
    if (total > 0)
        DrawBatch(items + start, count - start, total, channels);
}

void ParticleSystemRenderer::DrawBatch(const BatchInstanceData* items, size_t count, size_t total,
                                       const VertexChannelMap& channels)
{
    using namespace particle_renderer_draw;
    GfxDevice& device = GetGfxDevice();
    // The first renderer's properties serve the whole shared draw, so items of one run are
    // expected to agree on them.
    if (count > 0)
        HandCustomPropertiesToDevice(device, *items[0].renderer);
    const Matrix4x4f view = CurrentView(device);
    DynamicVBO& vbo = device.GetDynamicVBO();
    // Stays null when total exceeds one chunk; each renderer then draws by itself, and the shared
    // draw at the end is skipped.
    uint8_t* chunk = nullptr;
    if (total <= (size_t)kMaxParticlesPerChunk)
    {
        void* vertices = nullptr;
        if (!vbo.GetChunk(kParticleQuadChannels, (uint32_t)total * 4, 0, kPrimitiveQuads, &vertices, nullptr))
            return;
        chunk = static_cast<uint8_t*>(vertices);
    }
    size_t placed = 0;
    for (size_t i = 0; i < count; ++i)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(items[i].renderer);
        ParticleSystem* system = renderer->GetSystem();
        if (system == nullptr)
            continue;
        const size_t n = renderer->CountParticlesWithChildren();
        if (n == 0)
            continue;
        // What was counted for the chunk is what fits in it.
        const size_t fits = chunk != nullptr ? std::min(n, total - placed) : n;
        // Each renderer writes behind the previous ones: after 10 placed particles the next starts
        // 40 vertices into the chunk.
        renderer->DrawParticles(*system, channels, chunk != nullptr ? chunk + placed * 4 * sizeof(ParticleQuadVertex) : nullptr,
                                fits);
        placed += fits;
    }
    if (chunk == nullptr)
        return;
    vbo.ReleaseChunk((uint32_t)total * 4, 0);
    // The quads were built in view space, so view and world must both be the identity or they
    // would be transformed twice.
    device.SetViewMatrix(Identity());
    device.SetWorldMatrix(Identity());
    vbo.DrawChunk(channels);
    // Each quad counts as two triangles and four vertices, so 100 particles add 200 and 400. A
    // single renderer is no batch and is not counted.
    if (count >= 2)
        device.AddBatchingStats((int)(2 * total), (int)(4 * total), (int)count);
    device.SetViewMatrix(view);
}

// Draws n particles of the system, children included. With shared set, quads are written there and
// the caller draws them, so it must have room for n quads; with null, chunks are taken and drawn
// here.
void ParticleSystemRenderer::DrawParticles(ParticleSystem& system, const VertexChannelMap& channels, void* shared,
                                           size_t n)
{
    using namespace particle_renderer_draw;
    RenderingCameraView camera;
    if (!RenderingCamera(camera))
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = CurrentView(device);
    const int mode = m_RenderMode;
    if (mode < kRenderBillboard || mode > kRenderMesh)
        return;
    if (mode == kRenderMesh)
        EnableAxesWithChildren();

    ParticleBuffer* buffer = &system.GetParticles();
    size_t count = buffer->Count();
    ParticleBuffer combinedBuffer;
    void* block = nullptr;
    // n counts the children too, so a smaller own count means their particles must be gathered
    // into one temporary buffer.
    const bool combined = count < n;
    if (combined)
    {
        // Has to precede the sizing and assignment of the block, which lay out the buffer's
        // arrays.
        if (mode == kRenderMesh)
            combinedBuffer.EnableAxisOfRotation();
        // Every way out from here on has to free this block, as the empty case and the function's
        // end do.
        block = MallocWithLabel(combinedBuffer.GetExternalBlockSize(n), 16, kMemTempAlloc, kAllocateOptionNone,
                                __FILE__, __LINE__);
        if (block == nullptr)
            return;
        combinedBuffer.AssignExternal(block, n);
        buffer = &combinedBuffer;
        count = n;
    }
    else
        count = std::min(count, n);
    if (count == 0)
    {
        if (block != nullptr)
            FreeWithLabel(block, kMemTempAlloc);
        return;
    }
    // Stays the identity for a combined buffer, whose particles come from several systems and
    // cannot share one local space.
    Matrix4x4f world = Identity();
    Transform* transform = system.GetGameObject() != nullptr ? system.GetGameObject()->GetTransform() : nullptr;
    if (!combined && system.SimulatesInLocalSpace() && transform != nullptr)
        world = transform->GetWorldRotationTranslation();

    ParticleDrawArrays arrays(count);
    if (combined)
    {
        CopyParticlesWithChildren(*buffer, arrays);
        // The arrays are already filled here, so they are handed to the sort to be reordered along
        // with the particles. The other branch sorts first and computes its arrays afterwards, so
        // it passes null.
        if (m_SortMode != kSortNone)
            SortParticles(view, *buffer, m_SortMode, &arrays);
    }
    else
    {
        if (system.GetUVModule().GetEnabled())
            arrays.AddFrames(0);
        if (m_SortMode != kSortNone)
        {
            // Particles simulated in local space need the world matrix in front of the view for
            // their sort depths to be right.
            Matrix4x4f viewWorld = view;
            Matrix4x4MultiplyInPlace(viewWorld, world);
            SortParticles(viewWorld, *buffer, m_SortMode, nullptr);
        }
        system.ComputeDrawArrays(*buffer, arrays, 0, count);
    }

    ParticleQuadSettings settings;
    settings.mode = mode;
    settings.particleToView = view;
    Matrix4x4MultiplyInPlace(settings.particleToView, world);
    // The largest size allowed on the near plane. An orthographic camera uses it at every depth; a
    // perspective one turns it into a slope: width 1, fraction 0.5 and near clip 0.5 give -1 per
    // unit of view z, which is negative ahead of the camera.
    const float limit = camera.nearPlaneWidth * m_MaxParticleSize;
    if (camera.orthographic)
        settings.limitConst = limit;
    else
        settings.limitDepth = -limit / camera.nearClip;
    settings.cameraVelocity = Rotate(view, camera.velocity);
    settings.cameraVelocityScale = m_CameraVelocityScale;
    settings.velocityScale = m_VelocityScale;
    settings.lengthScale = m_LengthScale;
    system.GetUVModule().GetNumTiles(settings.tilesX, settings.tilesY);
    SetParticleQuadBasis(settings, view, m_NormalDirection);

    DynamicVBO& vbo = device.GetDynamicVBO();
    if (mode == kRenderMesh)
    {
        // The meshes in slot order while a slot holds one that can be drawn.
        MeshSource meshes[kMaxMeshes];
        // Stops at the first empty or unusable slot, even if later ones are filled, so that
        // ChooseMesh can pick from 0 to meshCount - 1 without gaps.
        int meshCount = 0;
        while (meshCount < kMaxMeshes && m_CachedMeshes[meshCount] != nullptr &&
               TakeMesh(*m_CachedMeshes[meshCount], m_MeshIndices[meshCount], meshes[meshCount]))
            ++meshCount;
        const uint32_t mask = channels.sourceMask;
        // The same mask goes to GetChunk and WriteMeshVertex, so the layout reserved and the
        // layout written stay equal. Asking for tangents brings normals along.
        uint32_t needs = mask & (kNormalBit | kTangentBit);
        if ((mask & kTangentBit) != 0)
            needs |= kNormalBit;
        for (size_t from = 0; meshCount > 0 && from < count;)
        {
            size_t vertices = 0, indices = 0, to = from;
            while (to < count)
            {
                const MeshSource& mesh = meshes[ChooseMesh(buffer->randomSeed[to], meshCount)];
                // The first particle is taken whatever its size, so each round moves forward. A
                // mesh of 24 vertices and 36 indices fits 888 times: the index limit stops it
                // before the vertex limit does.
                if (to > from && (vertices + mesh.vertexCount > kMaxBatchVertices ||
                                  indices + mesh.indices->size() > kMaxBatchIndices))
                    break;
                vertices += mesh.vertexCount;
                indices += mesh.indices->size();
                ++to;
            }
            void* vertexOut = nullptr;
            void* indexOut = nullptr;
            if (!vbo.GetChunk(needs | kMeshBaseChannels, (uint32_t)vertices, (uint32_t)indices, kPrimitiveTriangles,
                              &vertexOut, &indexOut))
                break;
            uint8_t* out = static_cast<uint8_t*>(vertexOut);
            uint16_t* indexCursor = static_cast<uint16_t*>(indexOut);
            // Vertices already written in this chunk. For the second copy of a 24-vertex mesh,
            // index 3 becomes 27.
            uint32_t base = 0;
            for (size_t i = from; i < to; ++i)
            {
                const MeshSource& mesh = meshes[ChooseMesh(buffer->randomSeed[i], meshCount)];
                const Matrix4x4f placed = ParticlePlacement(*buffer, i);
                for (uint32_t v = 0; v < mesh.vertexCount; ++v)
                    out = WriteMeshVertex(out, mesh, v, placed, arrays.size[i], arrays.color[i], needs);
                for (uint16_t index : *mesh.indices)
                    *indexCursor++ = (uint16_t)(index + base);
                base += mesh.vertexCount;
            }
            vbo.ReleaseChunk((uint32_t)vertices, (uint32_t)indices);
            // Unlike the quads, mesh vertices are in the particles' space, so the real view and
            // world matrices apply at draw time.
            device.SetViewMatrix(view);
            device.SetWorldMatrix(world);
            vbo.DrawChunk(channels);
            from = to;
        }
    }
    else if (shared != nullptr)
        GenerateParticleQuads(settings, *buffer, arrays, 0, count, static_cast<ParticleQuadVertex*>(shared));
    else
    {
        const Matrix4x4f identity = Identity();
        for (size_t from = 0; from < count;)
        {
            // Takes at most one chunk's worth per round: with a limit of 1000, 2500 particles go
            // out as 1000, 1000 and 500. If a chunk is refused, the rest stay undrawn but the
            // block below is still freed.
            const size_t k = std::min(count - from, (size_t)kMaxParticlesPerChunk);
            void* vertices = nullptr;
            if (!vbo.GetChunk(kParticleQuadChannels, (uint32_t)k * 4, 0, kPrimitiveQuads, &vertices, nullptr))
                break;
            GenerateParticleQuads(settings, *buffer, arrays, from, from + k, static_cast<ParticleQuadVertex*>(vertices));
            vbo.ReleaseChunk((uint32_t)k * 4, 0);
            // The quads are in view space; the renderer's world matrix is the identity too.
            device.SetViewMatrix(identity);
            device.SetWorldMatrix(identity);
            vbo.DrawChunk(channels);
            device.SetViewMatrix(view);
            from += k;
        }
    }
    if (block != nullptr)
        FreeWithLabel(block, kMemTempAlloc);
}
