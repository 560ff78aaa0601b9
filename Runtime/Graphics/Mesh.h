#pragma once
// The geometry asset: vertex channels in streams (VertexData), one buffer of 16-bit indices
// divided into sub-meshes, an optional skin (four bone influences a vertex and a bind pose a
// bone), blend shapes, bounds in the mesh's own space, and the device vertex buffer made of
// them when the mesh is drawn.
//
// Meshes come from files and from code. Whatever changes a mesh marks what changed (vertices,
// indices) so that the next draw uploads only that, drops the caches built from it, and tells
// the mesh's users: components that hold the mesh get the messages "OnDidModifyMesh",
// "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete"; intermediate renderers are told through
// their user list. Everything here runs on the main thread, but for the loading thread's
// physics cooking (AfterLoadThreaded).
//
// Data from files is trusted in nothing: a sub-mesh whose indices lie outside the index
// buffer counts as empty, indices and blend-shape vertices naming vertices the mesh does not
// have and bone indices naming bones it has no bind pose for are passed over.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Graphics/BlendShapeData.h"
#include "Runtime/Graphics/IntermediateUsers.h"
#include "Runtime/Graphics/MeshSkin.h"
#include "Runtime/Graphics/SubMesh.h"
#include "Runtime/Graphics/VertexData.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class MemoryStream;
class VBO;
namespace physkit
{
class ConvexMesh;
class TriangleMesh;
}

typedef std::vector<uint8_t, stl_allocator<uint8_t, kMemVertexData>> IndexContainer;
// The index buffer holds 16-bit indices: the bytes of one.
inline constexpr uint32_t kMeshIndexBytes = sizeof(uint16_t);
typedef std::vector<SubMesh, stl_allocator<SubMesh, kMemGeometry>> SubMeshContainer;

// The physics meshes made of a mesh, which its unscaled colliders share. Between the loading
// thread and the after-load step a slot may hold the physics module's cooked stream instead.
struct MeshPhysicsShapes
{
    physkit::TriangleMesh* triangleMesh = nullptr;
    physkit::ConvexMesh* convexMesh = nullptr;
    MemoryStream* cookedTriangleMesh = nullptr;
    MemoryStream* cookedConvexMesh = nullptr;
    // The mesh changed after the physics meshes were made; nothing clears it again, and
    // colliders then cook meshes of their own.
    bool dirty = false;

    bool HasPhysicsMesh() const { return triangleMesh != nullptr || convexMesh != nullptr; }
};

class Mesh : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Mesh, NamedObject)
    // The stored record "Mesh" (MeshTransfer.cpp): with a compression level the index buffer,
    // skin and vertex data are stored as a CompressedMesh, except in in-memory copies. A record
    // read whose parts do not fit together is refused with an error and leaves the mesh empty.
    ORMEL_DECLARE_SERIALIZE(Mesh)
public:
    // m_MeshUsageFlags: physics meshes to cook while loading.
    enum
    {
        kUsageConvexPhysicsMesh = 2,
        kUsageTrianglePhysicsMesh = 4
    };
    // Flags of SetTriangles.
    enum
    {
        // The indices are 16-bit (otherwise 32-bit).
        kIndices16Bit = 1,
        kMarkPhysicsShapesDirty = 4,
        // No indices are given: only their room is made, unchecked; the producer writes them
        // through GetSubMeshIndexPointer.
        kReserveIndicesOnly = 8,
        // Sub-mesh 0 covers all vertices and takes the mesh's bounds.
        kSubMeshZeroCoversMesh = 0x10,
        // No sub-mesh bounds and no bounds notice: the producer knows them.
        kNoSubMeshBounds = 0x20
    };

    explicit Mesh(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Constructs a mesh under the label in memory the caller took from NewWithLabel (the
    // mesh's size, aligned to 16). The caller then does what creation by code does: gives it
    // an instance identifier, resets it, runs its after-load step (mode 4) and sets its hide
    // flags; the mesh is freed as any object is.
    static Mesh* ConstructInPlace(void* memory, MemoryLabel label);
    // Runs the clean-up, then frees every container.
    ~Mesh() override;

    // Tells the users the mesh is going, releases the physics meshes, the vertex buffer and
    // the mesh id.
    bool MainThreadCleanup() override;
    // Turns cooked physics streams into physics meshes, drops the skin caches, brings the
    // vertices into this device's layout, uploads (meshes without skin) and takes a mesh id.
    void AfterLoad(AfterLoadMode mode) override;
    // The loading thread's part: cooks the physics meshes m_MeshUsageFlags asks for.
    void AfterLoadThreaded() override;
    bool SkipInUnusedAssetScan() const override { return true; }

    // ---- Vertex layout ----------------------------------------------------------------------
    // SkinnedStreamsLayout with a skin or blend-shape channels, else DefaultStreamsLayout.
    const VertexStreamsLayout& GetStreamLayout() const;
    // The table of m_StreamCompression when the device takes half-float vertex components;
    // the uncompressed table without that support.
    const VertexChannelsLayout& GetChannelFormats() const;
    // Re-lays the vertices out (nothing when count, channels and both layouts already hold)
    // and sizes the skin to the new count; answers the channels added. New vertices and
    // channels hold unspecified bytes until their caller fills them.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channels, const VertexStreamsLayout& streams,
                            const VertexChannelsLayout& formats);
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channels);
    // Position, normal, uv0 and tangent 0, colour white, uv1 a copy of uv0 when there is one.
    void InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channels);
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }

    // ---- Settings ---------------------------------------------------------------------------
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(int compression) { m_StreamCompression = (uint8_t)compression; }
    int GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(int compression) { m_MeshCompression = (uint8_t)compression; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    // The buffer is filled as dynamic data from now on.
    void MarkDynamic() { m_IsDynamic = true; }
    bool IsDynamic() const { return m_IsDynamic; }
    // Copied into every vertex buffer the mesh makes.
    void SetHiddenFromRuntimeStats(bool hidden) { m_HiddenFromRuntimeStats = hidden; }
    InstanceID GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetOwnerInstanceID(InstanceID owner) { m_OwnerInstanceID = owner; }
    // 0 until the after-load step; then a small number, unique among live meshes.
    uint32_t GetMeshID() const { return m_MeshID; }

    // ---- Changes and users ------------------------------------------------------------------
    // Marks the vertices (channels not 0) and the indices dirty; positions or indices also
    // date the physics meshes and drop the bone boxes. Then "OnDidModifyMesh" to the users.
    void SetChannelsDirty(uint32_t channels, bool indicesChanged);
    // Sends the message to every object user; "OnDidModifyMeshDelete" carries the mesh.
    void NotifyObjectUsers(const MessageIdentifier& message);
    // A component that holds the mesh links its node here; it unlinks the node itself (also
    // from inside a handler of the mesh's messages) when it lets the mesh go.
    void AddObjectUser(ListNode<Object>& node) { m_ObjectUsers.PushBack(node); }
    IntermediateUserList& GetIntermediateUsers() { return m_IntermediateUsers; }
    // A renderer that hands the mesh's data to the device: the data must not change before
    // the device passes the fence.
    void SetCurrentCPUFence(uint32_t fence);
    void WaitOnCPUFence();
    // Empties indices, sub-meshes (one empty one stays), blend shapes and the skin; the
    // vertices become 0 with their channels kept, or none at all. Bind poses and bone name
    // hashes stay.
    void Clear(bool keepVertexLayout);
    // This mesh becomes source carried by the matrix (a renderer's scaled copy): positions
    // transformed, normals and tangents by the inverse transpose and normalised, the rest,
    // the indices, sub-meshes, skin and bounds copied. Bind poses, bone name hashes and blend
    // shapes are not.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // ---- Physics meshes ---------------------------------------------------------------------
    // Made through the physics module on first request and kept; null without a module or
    // when cooking fails.
    physkit::TriangleMesh* GetTrianglePhysicsMesh();
    physkit::ConvexMesh* GetConvexPhysicsMesh();
    const MeshPhysicsShapes& GetPhysicsShapes() const { return m_PhysicsShapes; }
    // Dates the physics meshes, when there are any.
    void MarkPhysicsShapesDirty();
    // Every vertex position into the array, which holds the vertex count; false, writing
    // nothing, when the mesh keeps no positions in memory.
    bool ExtractVertexPositions(Vector3f* positions) const;

    // ---- Sub-meshes, indices and bounds (MeshSubMeshes.cpp) ---------------------------------
    size_t GetSubMeshCount() const { return m_SubMeshes.size(); }
    const SubMesh& GetSubMesh(size_t index) const { return m_SubMeshes[index]; }
    // The sub-mesh's first index, or null when the index buffer is empty or its first byte
    // does not lie inside it. The sub-mesh index is not checked.
    uint16_t* GetSubMeshIndexPointer(size_t subMeshIndex);
    const uint16_t* GetSubMeshIndexPointer(size_t subMeshIndex) const;
    uint32_t GetTotalIndexCount() const { return (uint32_t)(m_IndexBuffer.size() / 2); }
    // The primitives of all sub-meshes: an empty strip counts -2, an empty line strip -1.
    int GetPrimitiveCount() const;
    // 0 empties the index buffer and the list; fewer cuts both; more appends empty sub-meshes
    // at the end of the index buffer (and recomputes the bounds when asked).
    void SetSubMeshCount(size_t count, bool recalculateBounds);
    // Replaces the indices of one sub-mesh (flags above); every check runs before anything
    // changes, and a refused request is reported and changes nothing.
    bool SetTriangles(const void* indices, uint32_t count, size_t subMeshIndex, MeshTopology topology, uint32_t flags);
    // The sub-meshes' triangles as 32-bit indices: out is emptied, then every sub-mesh or the
    // one given is appended.
    void GetTriangles(dynamic_array<uint32_t>& out) const;
    void GetTriangles(dynamic_array<uint32_t>& out, size_t subMeshIndex) const;
    void AppendTriangles(dynamic_array<uint32_t>& out, size_t subMeshIndex) const;
    // A triangle-list sub-mesh's indices as they lie in the index buffer, and how many of them
    // AppendTriangles would append (count); null for any other sub-mesh, whose triangles
    // AppendTriangles makes (or refuses).
    const uint16_t* GetTriangleListIndices(size_t subMeshIndex, uint32_t& count) const;
    // The bounds of all positions widened by every blend-shape delta, then every sub-mesh's;
    // the bounds notices follow.
    void RecalculateBounds();
    // The local bounds only (sub-meshes keep theirs); the bounds notices follow.
    void SetBounds(const AABB& bounds);
    const AABB& GetBounds() const { return m_LocalAABB; }
    void RecalculateSubMeshBounds(size_t subMeshIndex);
    void RecalculateSubMeshVertexRange(size_t subMeshIndex);

    // ---- Vertex buffer (MeshVertexBuffer.cpp) -----------------------------------------------
    // The mesh's buffer holding at least these channels (0 counts as position), brought up to
    // date first; null while the mesh has no indices.
    VBO* GetSharedVBO(uint32_t channels);
    void UpdateVBO(uint32_t channels);
    // What an upload hands the buffer. Asking for colour gives a mesh without colours white
    // ones; a mesh with uv0 but no uv1 hands uv0 as uv1 too.
    void FillVertexBufferData(VertexBufferData& record, uint32_t channels);
    void GetIndexBufferData(IndexBufferData& record) const;
    // Fills a buffer the caller owns; false without indices. The mesh's own buffer and flags
    // stay as they are.
    bool UploadToVBO(uint32_t channels, VBO& buffer);
    // The channels the buffer holds (the mask only grows).
    uint32_t GetVBOChannels() const { return m_VBOChannels; }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }

    // ---- Skin caches (MeshSkinCaches.cpp) ---------------------------------------------------
    // Per-vertex influences for 1 (int32 bone indices), 2 (BoneInfluence2) or 4
    // (BoneInfluence) bones; null without a skin or for another count.
    const void* GetBoneWeights(int bonesPerVertex);
    // The largest bone index of any influence, whatever its weight; 0 without a skin.
    int GetMaxBoneIndex();
    // A box per bind pose, in the bone's space, around the vertices the bone moves (with
    // every blend-shape delta); a bone that moves none keeps +infinity to -infinity.
    const dynamic_array<BoneBounds>& GetCachedBoneBounds();

    // ---- Script access (MeshScriptAccess.cpp) -----------------------------------------------
    // What scripts change meshes through. While the stream compression is not 0 every setter
    // and RecalculateNormals return at once and change nothing. Refusals are logged errors and
    // change nothing; arrays hold count entries. Setters that change a channel mark the
    // vertices dirty and send "OnDidModifyMesh".
    //
    // More than 65535 positions are refused, as are fewer than an index of the index buffer
    // names. A new vertex count re-lays the vertices out (new vertices of the other channels
    // take their defaults) and recomputes the bounds; the same count keeps them.
    void SetVertices(const Vector3f* positions, uint32_t count);
    // Null or 0 removes the channel; otherwise count must be the vertex count.
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    // which 0 is uv0, 1 is uv1 ("uv2" to scripts).
    void SetUV(int which, const Vector2f* uvs, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    // Each component clamped to 0..1 and stored as a byte.
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    // The positions and every other channel given at once, with the result of SetVertices
    // followed by the setters of normals, colours, uv0, uv1 and tangents, except that the
    // vertices are laid out once (and the users told once). Arrays a setter would refuse
    // take the setters one after the other, with their messages.
    struct VertexChannelArrays
    {
        const Vector3f* positions = nullptr;
        uint32_t positionCount = 0;
        const Vector3f* normals = nullptr;
        uint32_t normalCount = 0;
        const ColorRGBAf* colors = nullptr;
        uint32_t colorCount = 0;
        const Vector2f* uv0 = nullptr;
        uint32_t uv0Count = 0;
        const Vector2f* uv1 = nullptr;
        uint32_t uv1Count = 0;
        const Vector4f* tangents = nullptr;
        uint32_t tangentCount = 0;
        // Colours as the bytes stored, in place of colors (colorCount of them); only
        // SetVertexChannelsAt reads them.
        const ColorRGBA32* colorBytes = nullptr;
    };
    void SetVertexChannels(const VertexChannelArrays& arrays);
    // A part of a mesh built whole (the game's mesh combiner): with the mesh laid out for
    // vertexCount vertices and every channel (done here when it has another count or other
    // channels), all six arrays' values, positionCount of each (the colours from colorBytes,
    // stored as they are), written from vertex first on as SetVertexChannels writes them; the
    // users are told once a part. The bounds are the caller's to recalculate once the last
    // part is in. Answers the vertices written: 0, with the mesh unchanged, for arrays missing
    // or of different counts, a range past vertexCount, a count above 65535 or below the
    // mesh's, or compressed streams.
    uint32_t SetVertexChannelsAt(uint32_t vertexCount, uint32_t first, const VertexChannelArrays& arrays);
    // The getters write vertex count entries, whatever format the channel is stored in; an
    // absent channel reads zeros.
    void GetVertices(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void GetTangents(Vector4f* out) const;
    void GetUV(int which, Vector2f* out) const;
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBAf* out) const;
    // Each vertex's normal becomes the normalised sum of the unnormalised face normals of the
    // triangles of all sub-meshes that use it (0 when there are none).
    void RecalculateNormals();
    // The mesh the owner has for itself: the mesh when it already belongs to the owner (owner
    // null: to no one), else a copy named after it with " Instance" (a mesh without vertex
    // data, or none, is taken over and named after the owner). Outside play that leaks
    // meshes, and an error naming the owner says so.
    static Mesh* GetInstantiatedMesh(Mesh* mesh, Object* owner);

    // ---- Stored data, for the stored form's reader and the script accessors -----------------
    // Writers that change what the caches are built from drop them (AfterLoad does).
    IndexContainer& GetIndexBuffer() { return m_IndexBuffer; }
    const IndexContainer& GetIndexBuffer() const { return m_IndexBuffer; }
    SubMeshContainer& GetSubMeshes() { return m_SubMeshes; }
    const SubMeshContainer& GetSubMeshes() const { return m_SubMeshes; }
    dynamic_array<BoneInfluence>& GetSkin() { return m_Skin; }
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Skin; }
    dynamic_array<Matrix4x4f>& GetBindPoses() { return m_BindPose; }
    const dynamic_array<Matrix4x4f>& GetBindPoses() const { return m_BindPose; }
    dynamic_array<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    // Empties the two-bone, one-bone and bone-box caches and forgets the largest bone index.
    void ClearSkinCaches();

private:
    // "OnDidModifyMeshBounds" to the object users, "changed" to the intermediate users.
    void NotifyBoundsChanged();
    // A refused record leaves no vertices, indices, skin, bind poses or blend shapes, one
    // empty sub-mesh and empty bounds; name and settings stay.
    void DropStoredGeometry();
    void ReleasePhysicsShapes();
    // The after-load upload: a non-readable mesh then drops the CPU copies its buffer keeps.
    void UploadAfterLoad();
    // The sub-mesh's indices when they lie wholly inside the index buffer, else null (a
    // sub-mesh from a file may name any range).
    const uint16_t* GetSubMeshIndices(const SubMesh& subMesh) const;
    // The positions when the mesh has them as three or more floats, else a null iterator.
    StrideIterator<Vector3f> GetPositions() const;

    VertexData m_VertexData;
    uint8_t m_MeshCompression;
    uint8_t m_StreamCompression;
    bool m_IsReadable;
    bool m_KeepVertices;
    bool m_KeepIndices;
    uint32_t m_MeshID;
    int32_t m_MeshUsageFlags;
    IndexContainer m_IndexBuffer;
    SubMeshContainer m_SubMeshes;
    dynamic_array<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash;
    dynamic_array<BoneBounds> m_CachedBoneBounds;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_CachedBones2;
    dynamic_array<int32_t> m_CachedBones1;
    int32_t m_MaxBoneIndex;
    AABB m_LocalAABB;
    MeshPhysicsShapes m_PhysicsShapes;
    List<Object> m_ObjectUsers;
    IntermediateUserList m_IntermediateUsers;
    uint32_t m_CurrentCPUFence;
    bool m_WaitOnCPUFence;
    InstanceID m_OwnerInstanceID;
    VBO* m_VBO;
    uint32_t m_VBOChannels;
    bool m_VerticesDirty;
    bool m_IndicesDirty;
    bool m_IsDynamic;
    bool m_HiddenFromRuntimeStats;
};

// A new mesh made by code (scripts, the canvas, terrain): constructed under the label, given
// an instance identifier, reset, then taken through its after-load step in the mode. No
// script object is bound.
Mesh* CreateMeshObject(AfterLoadMode mode, MemoryLabel label);
