/*
 * Holds a mesh's vertices, indices and skin and keeps what is derived from them in step: the
 * device buffer, the physics shapes and the bone caches. Layout changes go through ResizeVertices
 * and content changes end in SetChannelsDirty, which flags the derived data and tells the objects
 * using the mesh. Loading has two steps: AfterLoadThreaded cooks physics data into streams, then
 * AfterLoad turns them into collision meshes, fits the vertices to the device, uploads them and
 * takes a mesh id. Vertex memory is resized or dropped only after WaitOnCPUFence, since work under
 * the fence may still use it. MainThreadCleanup gives everything back.
 */
#include "Runtime/Graphics/Mesh.h"

#include <cmath>
#include <new>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Utilities/FreeIndexList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/MeshChannelMasks.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
// Mesh ids of live meshes; a released id is handed out again first.
FreeIndexList& MeshIDs()
{
    static FreeIndexList ids;
    return ids;
}

// Normals and tangents shorter than this after the normal matrix have no direction left.
const float kShortestNormal = 0.00001f;

// The normal matrix times n, normalised; (0, 0, 0) when nothing of it is left.
Vector3f TransformNormal(const Matrix3x3f& m, const Vector3f& n)
{
    Vector3f result(m.Get(0, 0) * n.x + m.Get(0, 1) * n.y + m.Get(0, 2) * n.z,
                    m.Get(1, 0) * n.x + m.Get(1, 1) * n.y + m.Get(1, 2) * n.z,
                    m.Get(2, 0) * n.x + m.Get(2, 1) * n.y + m.Get(2, 2) * n.z);
    // The length test avoids a division by zero: a zero normal stays (0, 0, 0), while (0, 0, 5)
    // under the identity becomes (0, 0, 1).
    const float length = Magnitude(result);
    return length > kShortestNormal ? result / length : Vector3f(0, 0, 0);
}
// The slot's physics mesh, cooked from the mesh as it stands when there is none yet.
template <class KitMesh>
KitMesh* MakeSharedPhysicsMesh(KitMesh*& slot, Mesh& mesh, bool convex)
{
    // A filled slot is returned without cooking. Without a physics module the slot stays null, and
    // so does the result, and a later call tries again.
    if (slot == nullptr)
        if (IPhysics* physics = GetPhysicsModule())
        {
            // The identity keeps the shape in the mesh's own space, with no user's scale baked in,
            // so one shape can serve all who ask for it.
            Matrix4x4f identity;
            Matrix4x4SetIdentity(identity);
            slot = static_cast<KitMesh*>(physics->CreateCookedMesh(mesh, convex, identity, 0));
        }
    return slot;
}
} // namespace

// Id 0 means that no id has been taken yet; AfterLoad takes one. Both dirty flags start set
// because nothing has been uploaded.
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_MeshCompression(0), m_StreamCompression(0), m_IsReadable(true),
      m_KeepVertices(false), m_KeepIndices(false), m_MeshID(0), m_MeshUsageFlags(0), m_SubMeshes(1),
      m_BindPose(label), m_BoneNameHashes(label), m_RootBoneNameHash(0), m_CachedBoneBounds(label), m_Skin(label),
      m_CachedBones2(label), m_CachedBones1(label), m_MaxBoneIndex(-1),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_CurrentCPUFence(0), m_WaitOnCPUFence(false),
      m_OwnerInstanceID(0), m_VBO(nullptr), m_VBOChannels(0), m_VerticesDirty(true), m_IndicesDirty(true),
      m_IsDynamic(false), m_HiddenFromRuntimeStats(false)
{
}

// The caller keeps ownership of the memory, so such a mesh is ended by a destructor call, not by
// delete. Null memory gives null.
Mesh* Mesh::ConstructInPlace(void* memory, MemoryLabel label)
{
    return memory != nullptr ? new (memory) Mesh(label, kCreateObjectDefault) : nullptr;
}

Mesh::~Mesh()
{
    // Cleanup may already have run. It clears each handle it releases, so running it again
    // releases nothing twice.
    Mesh::MainThreadCleanup();
}

// ---- Life --------------------------------------------------------------------------------------

bool Mesh::MainThreadCleanup()
{
    // The order matters: pending work finishes first, then users are told while the mesh is still
    // whole, and only then do its shapes, buffer and id go.
    WaitOnCPUFence();
    NotifyObjectUsers(kDidModifyMeshDelete);
    SendUserListNotice(m_IntermediateUsers, kUserNoticeDeleted);
    ReleasePhysicsShapes();
    if (m_VBO != nullptr)
    {
        // Without a device the buffer went with it.
        if (GfxDevice* device = PeekGfxDevice())
            device->DeleteVBO(m_VBO);
        m_VBO = nullptr;
    }
    if (m_MeshID != 0)
    {
        MeshIDs().Release(m_MeshID);
        m_MeshID = 0;
    }
    return true;
}

void Mesh::AfterLoadThreaded()
{
    IPhysics* physics = GetPhysicsModule();
    if (physics == nullptr)
        return;
    // The last argument asks for a convex shape. Only the cooking, into a stream the mesh then
    // owns, happens here; the collision mesh itself is created in AfterLoad.
    if ((m_MeshUsageFlags & kUsageTrianglePhysicsMesh) != 0 && m_PhysicsShapes.cookedTriangleMesh == nullptr)
        m_PhysicsShapes.cookedTriangleMesh = physics->CookMeshToNewStream(*this, false);
    if ((m_MeshUsageFlags & kUsageConvexPhysicsMesh) != 0 && m_PhysicsShapes.cookedConvexMesh == nullptr)
        m_PhysicsShapes.cookedConvexMesh = physics->CookMeshToNewStream(*this, true);
}

void Mesh::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);

    MeshPhysicsShapes& shapes = m_PhysicsShapes;
    // Taken before the streams are consumed below, so that shapes still waiting in a stream count
    // too.
    const bool slotFilled = shapes.HasPhysicsMesh() || shapes.cookedTriangleMesh != nullptr ||
                            shapes.cookedConvexMesh != nullptr;
    // Shapes cooked from data fresh from disk match it; after another kind of load the filled
    // slots may describe the earlier geometry.
    if (slotFilled && (mode & kAfterLoadFromDisk) == 0)
        shapes.dirty = true;
    if ((mode & kAfterLoadThreaded) != 0)
    {
        IPhysics* physics = GetPhysicsModule();
        if (shapes.cookedTriangleMesh != nullptr && physics != nullptr)
        {
            // An existing collision mesh is kept, but the stream is deleted either way, as it has
            // served its purpose.
            if (shapes.triangleMesh == nullptr)
                shapes.triangleMesh =
                    static_cast<physkit::TriangleMesh*>(physics->CreateCollisionMesh(false, *shapes.cookedTriangleMesh));
            physics->DeleteMemoryStream(shapes.cookedTriangleMesh);
            shapes.cookedTriangleMesh = nullptr;
        }
        if (shapes.cookedConvexMesh != nullptr && physics != nullptr)
        {
            if (shapes.convexMesh == nullptr)
                shapes.convexMesh =
                    static_cast<physkit::ConvexMesh*>(physics->CreateCollisionMesh(true, *shapes.cookedConvexMesh));
            physics->DeleteMemoryStream(shapes.cookedConvexMesh);
            shapes.cookedConvexMesh = nullptr;
        }
    }

    ClearSkinCaches();
    // Loaded data may be stored in formats this device does not take. A vertex count without
    // any channel (only a file can say so) names no data: the mesh takes it as no vertices,
    // or giving it colours for a shader would allocate them for every vertex it claims.
    const uint32_t channels = m_VertexData.GetChannelMask();
    ResizeVertices(channels != 0 ? m_VertexData.GetVertexCount() : 0, channels);

    // Skinned meshes are uploaded by their renderers.
    if (m_Skin.empty())
    {
        // A readable mesh goes through the ordinary buffer update with all its channels; an
        // unreadable one takes its own upload path.
        if (m_IsReadable)
            UpdateVBO(m_VertexData.GetChannelMask());
        else
            UploadAfterLoad();
    }

    // A mesh loaded again keeps the id it has.
    if (m_MeshID == 0)
        m_MeshID = MeshIDs().Allocate();
}

// ---- Vertex layout -----------------------------------------------------------------------------

const VertexStreamsLayout& Mesh::GetStreamLayout() const
{
    // The answer follows the present skin and shapes, so filling or emptying them can make the
    // next ResizeVertices rearrange the vertices even when count and channels stay the same.
    return !m_Skin.empty() || !m_Shapes.channels.empty() ? SkinnedStreamsLayout : DefaultStreamsLayout;
}

const VertexChannelsLayout& Mesh::GetChannelFormats() const
{
    // Without half-float support on the device, the stream compression setting has no effect.
    if (!gGraphicsCaps.hasVertexHalfFloat)
        return ChannelFormatsUncompressed;
    switch (m_StreamCompression)
    {
    case 1: return ChannelFormatsHalf;
    case 2: return ChannelFormatsCompact;
    default: return ChannelFormatsUncompressed;
    }
}

// Returns the channels the mesh did not have before, which is the mask to hand to
// InitChannelsToDefault. Going from channels 0x1 to 0x5 returns 0x4; changing only the vertex
// count or the formats returns 0, just as when nothing had to be done.
uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels, const VertexStreamsLayout& streams,
                              const VertexChannelsLayout& formats)
{
    const uint32_t before = m_VertexData.GetChannelMask();
    if (vertexCount == m_VertexData.GetVertexCount() && channels == before &&
        m_VertexData.ConformsToStreamsLayout(streams) && m_VertexData.ConformsToChannelsLayout(formats))
        return 0;

    // Waiting comes after the early return, so a call that changes nothing never stalls, and
    // before Resize, which replaces the memory.
    WaitOnCPUFence();
    m_VertexData.Resize(vertexCount, channels, streams, formats);
    // A skin holds one influence per vertex and has to follow the count. An empty one stays empty,
    // since filling it would turn the mesh into a skinned one.
    if (!m_Skin.empty())
        m_Skin.resize_initialized(m_VertexData.GetVertexCount(), BoneInfluence());
    return m_VertexData.GetChannelMask() & ~before;
}

uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels)
{
    return ResizeVertices(vertexCount, channels, GetStreamLayout(), GetChannelFormats());
}

void Mesh::InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channels)
{
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    if (firstVertex >= vertexCount)
        return;
    // Comparing against the remaining vertices avoids overflow in firstVertex + count. With 100
    // vertices, firstVertex 10 and count 0xFFFFFFFF, the remainder is 90 and the end becomes 100.
    const uint32_t end = count < vertexCount - firstVertex ? firstVertex + count : vertexCount;
    static const float kZero[4] = {0, 0, 0, 0};
    static const float kWhite[4] = {1, 1, 1, 1};
    const bool hasUV0 = m_VertexData.HasChannel(kShaderChannelTexCoord0);
    for (uint32_t v = firstVertex; v < end; ++v)
    {
        for (ShaderChannel channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor,
                                      kShaderChannelTexCoord0, kShaderChannelTangent})
            if ((channels & (1u << channel)) != 0)
                SetVertexChannelValues(m_VertexData, channel, v, channel == kShaderChannelColor ? kWhite : kZero);
        // After uv0, which it copies.
        if ((channels & (1u << kShaderChannelTexCoord1)) != 0)
        {
            // If the mesh has no uv0, uv1 becomes zero. If both are asked for, uv1 copies the
            // zeros just written; if only uv1 is, it copies the uv0 already stored.
            float uv[4] = {0, 0, 0, 0};
            if (hasUV0)
                GetVertexChannelValues(m_VertexData, kShaderChannelTexCoord0, v, uv);
            SetVertexChannelValues(m_VertexData, kShaderChannelTexCoord1, v, uv);
        }
    }
}

StrideIterator<Vector3f> Mesh::GetPositions() const
{
    const ChannelInfo& position = m_VertexData.GetChannel(kShaderChannelVertex);
    // Positions in another format cannot be walked as Vector3f in place, so callers get an empty
    // iterator and must be ready for it.
    if (position.format != kChannelFormatFloat || position.dimension < 3)
        return StrideIterator<Vector3f>();
    return m_VertexData.GetChannelIteratorVector3(kShaderChannelVertex);
}

// ---- Changes and users -------------------------------------------------------------------------

void Mesh::SetChannelsDirty(uint32_t channels, bool indicesChanged)
{
    if (channels != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    // Shapes and bone bounds depend only on positions and triangles, so a change of colours alone
    // keeps them. The notice below goes out in either case.
    if ((channels & kPositionChannel) != 0 || indicesChanged)
    {
        MarkPhysicsShapesDirty();
        m_CachedBoneBounds.clear_dealloc();
    }
    NotifyObjectUsers(kDidModifyMesh);
}

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    VisitUserList(m_ObjectUsers, [&](Object& user) {
        MessageData data;
        // The message is recognised by its address, so callers must pass the kDidModifyMeshDelete
        // object itself, not a copy. Only this message carries the mesh.
        if (&message == &kDidModifyMeshDelete)
            data.SetData<Mesh*>(this, kClassMesh);
        SendMessageToObject(user, message, data);
    });
}

void Mesh::NotifyBoundsChanged()
{
    NotifyObjectUsers(kDidModifyMeshBounds);
    SendUserListNotice(m_IntermediateUsers, kUserNoticeChanged);
}

void Mesh::SetCurrentCPUFence(uint32_t fence)
{
    // Only the latest fence is kept; the next wait covers that one.
    m_CurrentCPUFence = fence;
    m_WaitOnCPUFence = true;
}

void Mesh::WaitOnCPUFence()
{
    if (!m_WaitOnCPUFence)
        return;
    // The flag is cleared even when there is no device left to wait on, so later calls return at
    // once until a new fence is set.
    if (GfxDevice* device = PeekGfxDevice())
        device->WaitOnCPUFence(m_CurrentCPUFence);
    m_WaitOnCPUFence = false;
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnCPUFence();
    // Read before the data goes, so that SetChannelsDirty at the end can report the channels that
    // were removed.
    const uint32_t channels = m_VertexData.GetChannelMask();

    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    // Swapping with a temporary hands it the old indices, and their memory is freed with it.
    IndexContainer().swap(m_IndexBuffer);

    if (m_VertexData.GetVertexCount() > 0)
    {
        if (keepVertexLayout)
        {
            // The streams are read from the data itself because the shapes have just been cleared,
            // and GetStreamLayout could now pick a different layout.
            VertexStreamsLayout streams;
            for (int s = 0; s < kMaxVertexStreams; ++s)
                streams.channelMasks[s] = m_VertexData.GetStream(s).channelMask;
            m_VertexData.Resize(0, channels, streams, m_VertexData.GetChannelsLayout());
        }
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    if (!m_Skin.empty())
        m_Skin.clear_dealloc();
    ClearSkinCaches();
    // Passing true for the indices marks shapes and drops bone bounds even when the mesh had no
    // position channel.
    SetChannelsDirty(channels, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const VertexData& from = source.m_VertexData;
    const uint32_t vertexCount = from.GetVertexCount();
    const uint32_t channels = from.GetChannelMask();
    // The destination uses its own layout and formats, which may differ from the source's; the
    // loop below therefore goes through floats instead of copying memory.
    ResizeVertices(vertexCount, channels);

    Matrix3x3f normalMatrix;
    Matrix3x3FromMatrix4x4(normalMatrix, matrix);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale. With x
    // scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, and the surface
    // direction (1, -1, 0) becomes (2, -1, 0): their dot product is still 0.
    Matrix3x3InvertTranspose(normalMatrix);

    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channels & (1u << c)) == 0)
            continue;
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            float values[4];
            GetVertexChannelValues(from, (ShaderChannel)c, v, values);
            Vector3f xyz(values[0], values[1], values[2]);
            if (c == kShaderChannelVertex)
                TransformPoints3x4(matrix, &xyz, &xyz, 1);
            else if (c == kShaderChannelNormal || c == kShaderChannelTangent)
                xyz = TransformNormal(normalMatrix, xyz);
            // Only the first three values are replaced; the fourth, which for a tangent holds its
            // handedness, passes through. Colours and texture coordinates are copied as they are.
            if (c == kShaderChannelVertex || c == kShaderChannelNormal || c == kShaderChannelTangent)
            {
                values[0] = xyz.x;
                values[1] = xyz.y;
                values[2] = xyz.z;
            }
            SetVertexChannelValues(m_VertexData, (ShaderChannel)c, v, values);
        }
    }

    // A mesh may be transformed in place; its indices, submeshes and skin are then already where
    // they belong.
    if (&source != this)
    {
        m_IndexBuffer = source.m_IndexBuffer;
        m_SubMeshes = source.m_SubMeshes;
        m_Skin = source.m_Skin;
    }
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}

// ---- Physics meshes ----------------------------------------------------------------------------

physkit::TriangleMesh* Mesh::GetTrianglePhysicsMesh()
{
    // The first call cooks the shape and later ones return the same pointer. The mesh keeps
    // ownership and releases it in ReleasePhysicsShapes.
    return MakeSharedPhysicsMesh(m_PhysicsShapes.triangleMesh, *this, false);
}

physkit::ConvexMesh* Mesh::GetConvexPhysicsMesh()
{
    return MakeSharedPhysicsMesh(m_PhysicsShapes.convexMesh, *this, true);
}

void Mesh::MarkPhysicsShapesDirty()
{
    // With no shape made yet nothing can be stale: the first request will cook from the current
    // data.
    if (m_PhysicsShapes.HasPhysicsMesh())
        m_PhysicsShapes.dirty = true;
}

bool Mesh::ExtractVertexPositions(Vector3f* positions) const
{
    // On false the caller's array is untouched. Otherwise it needs room for one position per
    // vertex.
    if (m_VertexData.GetDataPtr() == nullptr || !m_VertexData.HasChannel(kShaderChannelVertex))
        return false;
    GetVertices(positions);
    return true;
}

void Mesh::ReleasePhysicsShapes()
{
    MeshPhysicsShapes& shapes = m_PhysicsShapes;
    IPhysics* physics = GetPhysicsModule();
    if (physics != nullptr)
    {
        if (shapes.triangleMesh != nullptr)
            physics->ReleaseTriangleMesh(shapes.triangleMesh);
        if (shapes.convexMesh != nullptr)
            physics->ReleaseConvexMesh(shapes.convexMesh);
        // Streams cooked for an after-load step that never came.
        if (shapes.cookedTriangleMesh != nullptr)
            physics->DeleteMemoryStream(shapes.cookedTriangleMesh);
        if (shapes.cookedConvexMesh != nullptr)
            physics->DeleteMemoryStream(shapes.cookedConvexMesh);
    }
    // The pointers are forgotten even without a physics module, as there is then nothing to
    // release them through. Clearing them also lets this run again from the destructor.
    shapes.triangleMesh = nullptr;
    shapes.convexMesh = nullptr;
    shapes.cookedTriangleMesh = nullptr;
    shapes.cookedConvexMesh = nullptr;
}

ORMEL_IMPLEMENT_CLASS(Mesh, nullptr, nullptr, nullptr);
