/*
 * Turns a mesh into collision data and has the kit cook it. Data runs one way:
 * ExtractCollisionData copies positions and triangle indices out of the mesh, checks them and
 * welds equal vertices, CookMeshToStream scales the result and cooks it into a MemoryStream, and
 * CreateCollisionMesh has the SDK read a kit mesh from that stream. CreateCookedMesh runs the
 * whole chain, while CookMeshToNewStream stops at the stream. A step that fails ends the chain
 * with false or null, and nothing is kept between calls.
 */
#include "Runtime/Physics/MeshCooking.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/WeldVertices.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const int kIndexSize = sizeof(uint16_t);
// The transform's scale kind of a mirroring scale.
const int kMirroringScaleKind = 4;

void LogMeshError(const char* message, const Mesh& mesh)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, mesh.GetInstanceID(), 0);
}

// The sub-mesh's indices when they lie wholly inside the index buffer; a sub-mesh from a file
// may name any range, and one outside the buffer counts as empty, as it does for the mesh.
const uint16_t* SubMeshIndices(const Mesh& mesh, size_t subMeshIndex, uint32_t& count)
{
    const SubMesh& subMesh = mesh.GetSubMesh(subMeshIndex);
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(subMeshIndex);
    count = subMesh.indexCount;
    // The end of the range is summed in 64 bits, because count * 2 can wrap in 32: a count of
    // 0x80000000 would give 0 and pass. Six indices from byte 12 end at byte 24, which a buffer of
    // 24 bytes just holds.
    if (indices == nullptr || (uint64_t)subMesh.firstByte + (uint64_t)count * kIndexSize > mesh.GetIndexBuffer().size())
    {
        count = 0;
        return nullptr;
    }
    return indices;
}

// Uses the upper left 3x3 part only, so a translation in the fourth column has no effect.
Vector3f MultiplyScaleAndShear(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}
} // namespace

// On false the output arrays may already hold part of the data, so a caller must not use them.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<uint16_t>& remap, dynamic_array<uint16_t>* sourceTriangles)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (mesh.GetVertexData().GetDataPtr() == nullptr)
    {
        LogMeshError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible", mesh);
        return false;
    }
    if (vertexCount > kMaxWeldVertices)
    {
        LogMeshError("Failed to extract collision data: more vertices than 16-bit indices can name.", mesh);
        return false;
    }
    vertices.resize_uninitialized(vertexCount);
    if (!mesh.ExtractVertexPositions(vertices.data()))
    {
        LogMeshError("Failed to extract collision data: the mesh has no vertex positions.", mesh);
        return false;
    }

    triangles.clear();
    for (size_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        uint32_t count = 0;
        const uint16_t* indices = SubMeshIndices(mesh, s, count);
        switch (mesh.GetSubMesh(s).topology)
        {
        case kPrimitiveTriangles:
            // A trailing index or two of no whole triangle are no triangle.
            count -= count % 3;
            for (uint32_t i = 0; i < count; ++i)
                triangles.push_back(indices[i]);
            break;
        case kPrimitiveTriangleStrip:
        {
            // Clamped before the cast, since a count above INT32_MAX would turn negative.
            const int32_t stripCount = (int32_t)std::min<uint32_t>(count, INT32_MAX);
            const size_t first = triangles.size();
            // Strips are appended behind the triangles of earlier sub-meshes. The room made here
            // is all StripToTriangles may fill, so the two strip functions must agree: a strip of
            // 5 distinct indices makes 3 triangles, or 9 entries.
            triangles.resize_uninitialized(first + (size_t)CountStripTriangles(indices, stripCount) * 3);
            if (triangles.size() > first)
                StripToTriangles(indices, stripCount, triangles.data() + first);
            break;
        }
        // The topology alone decides: a sub-mesh of lines refuses the whole mesh even when it has
        // no indices.
        default:
            LogMeshError("Failed to extract collision data: non-triangle mesh.", mesh);
            return false;
        }
    }
    // Indices come from files too: one that names no vertex is refused here, before the
    // weld and the kit ever see it.
    for (uint16_t index : triangles)
        if (index >= vertexCount)
        {
            LogMeshError("Failed to extract collision data: an index names a vertex the mesh does not have.", mesh);
            return false;
        }
    // Must stay ahead of the weld, which rewrites the indices in place.
    if (sourceTriangles != nullptr)
        sourceTriangles->assign(triangles.begin(), triangles.end());
    WeldVertices(vertices, triangles, remap);
    return true;
}

bool CookMeshToStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind, MemoryStream& stream)
{
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    if (!ExtractCollisionData(mesh, vertices, triangles, remap))
        return false;
    // The scale follows the weld, so vertices that coincide only once scaled, as with a scale of 0
    // on one axis, are not merged.
    if (scaleKind != 0)
        for (Vector3f& vertex : vertices)
            vertex = MultiplyScaleAndShear(scale, vertex);
    // The kit takes no mesh of a single triangle: it gets the triangle twice.
    if (triangles.size() == 3)
        for (int k = 0; k < 3; ++k)
            triangles.push_back(triangles[(size_t)k]);

    bool cooked;
    if (convex)
    {
        // The hull is made from the points alone, yet the checks on the triangles have already
        // run: a bad index fails a convex mesh too.
        physkit::ConvexMeshDesc desc;
        desc.numVertices = (uint32_t)vertices.size();
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = vertices.data();
        desc.flags = physkit::kMeshFlagComputeConvex;
        cooked = physkit::CookConvexMesh(desc, stream);
    }
    else
    {
        physkit::TriangleMeshDesc desc;
        desc.numVertices = (uint32_t)vertices.size();
        desc.numTriangles = (uint32_t)(triangles.size() / 3);
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.triangleStrideBytes = 3 * kIndexSize;
        desc.points = vertices.data();
        desc.triangles = triangles.data();
        desc.flags = physkit::kMeshFlag16BitIndices;
        // Mirroring reverses the winding of each triangle, so the kit is told to turn the normals
        // back. A kind of 5 (4 + 1) sets the flag, a kind of 1 does not.
        if (scaleKind & kMirroringScaleKind)
            desc.flags |= physkit::kMeshFlagFlipNormals;
        cooked = physkit::CookTriangleMesh(desc, stream);
    }
    // A stream that failed on the way makes the cook a failure, even when the kit reports success.
    return cooked && !stream.HasFailed();
}

MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex)
{
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    auto* stream = new MemoryStream(nullptr, 0);
    // With kind 0 the matrix is not applied; the identity only fills the parameter.
    if (CookMeshToStream(mesh, convex, identity, 0, *stream))
        return stream;
    delete stream;
    return nullptr;
}

// The flag must be the one the stream was cooked with. The caller has to keep it beside the
// result, as the void pointer no longer tells a convex mesh from a triangle mesh.
void* CreateCollisionMesh(bool convex, MemoryStream& stream)
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    if (convex)
        return sdk->CreateConvexMesh(stream);
    return sdk->CreateTriangleMesh(stream);
}

void* CreateCookedMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind)
{
    // CreateCollisionMesh makes the same test, but only after the cooking, which would then be
    // wasted.
    if (GetPhysicsSDK() == nullptr)
        return nullptr;
    MemoryStream stream(nullptr, 0);
    if (!CookMeshToStream(mesh, convex, scale, scaleKind, stream))
        return nullptr;
    return CreateCollisionMesh(convex, stream);
}
