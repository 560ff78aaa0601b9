// Cooked meshes: cooking triangle, convex and cloth meshes into a stream, and making the kit's
// meshes back from such a stream.
//
// The cooked form is the kit's own, little-endian and versioned:
//   magic "OKTM" (triangles), "OKCM" (convex) or "OKCL" (cloth), version (uint32, 1), flags
//   (uint32: the MeshFlag or ClothMeshFlag bits the mesh was cooked with; 0 for a convex
//   mesh), vertex count and
//   triangle count (uint32 each), the vertices (three floats each), the triangles (three
//   uint16 each).
// A stream is outside data to the reader: a wrong magic or version, counts beyond the kit's
// limits, a stream cut short, an index naming no vertex or a coordinate whose square is not
// finite is refused with a report, and nothing is made. The reader takes the arrays in
// pieces, so a count the stream does not back costs no more memory than the stream holds.

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/physics_kit/KitCloth.h"
#include "platform/physics_kit/KitRecord.h"

namespace physkit
{
namespace
{
// ReadCooked refuses every other number, so a change to the layout needs a new one here; otherwise
// streams cooked earlier would be read with the wrong layout.
const uint32_t kCookedVersion = 1;
// The magics are four bare bytes with no terminating zero: they are written and compared by size,
// and string functions must not be used on them.
const char kTriangleMagic[4] = {'O', 'K', 'T', 'M'};
const char kConvexMagic[4] = {'O', 'K', 'C', 'M'};
const char kClothMagic[4] = {'O', 'K', 'C', 'L'};
// Elements read at a time.
const size_t kReadPiece = 4096;

// Cooking may run on a loading thread while the main thread starts or stops the kit.
std::atomic<bool> s_CookingStarted{false};

// Written byte by byte, lowest first, so the stream does not depend on the machine's byte order:
// 0x01020304 goes out as 04 03 02 01.
void StoreUint32(Stream& stream, uint32_t value)
{
    const uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
    stream.StoreBuffer(bytes, sizeof(bytes));
}

// On a short stream the value keeps what it held before, so the result has to be checked before
// the value is used.
bool ReadUint32(Stream& stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (!stream.ReadBuffer(bytes, sizeof(bytes)))
        return false;
    // Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would run into the sign bit.
    value = (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
    return true;
}

void StoreFloat(Stream& stream, float value)
{
    // The bit pattern is copied, not the number converted, so a coordinate comes back from
    // ReadCooked exactly as it was stored.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    StoreUint32(stream, bits);
}

// The whole cooked mesh at once, so that a refusal writes nothing.
void StoreCooked(Stream& stream, const char magic[4], uint32_t flags, const std::vector<Vec3>& vertices,
                 const std::vector<uint16_t>& triangles)
{
    stream.StoreBuffer(magic, 4);
    StoreUint32(stream, kCookedVersion);
    StoreUint32(stream, flags);
    StoreUint32(stream, (uint32_t)vertices.size());
    // The array holds three indices per triangle and the header counts triangles: 12 indices are
    // stored as 4. ReadCooked multiplies by three again.
    StoreUint32(stream, (uint32_t)(triangles.size() / 3));
    for (const Vec3& v : vertices)
    {
        StoreFloat(stream, v.x);
        StoreFloat(stream, v.y);
        StoreFloat(stream, v.z);
    }
    for (uint16_t index : triangles)
    {
        const uint8_t bytes[2] = {(uint8_t)index, (uint8_t)(index >> 8)};
        stream.StoreBuffer(bytes, sizeof(bytes));
    }
}

// Filled piece by piece while the stream is read. After a failed ReadCooked it may hold part of a
// mesh, so callers drop it and return.
struct CookedMesh
{
    uint32_t flags = 0;
    std::vector<Vec3> vertices;
    std::vector<uint16_t> triangles;
};

// Reads a cooked mesh of the magic; false (reported, naming what was wrong) for anything else.
bool ReadCooked(Stream& stream, const char magic[4], const char* operation, CookedMesh& mesh)
{
    char readMagic[4];
    uint32_t version = 0, vertexCount = 0, triangleCount = 0;
    // The order of the calls is the order of the fields in the stream, and || keeps it: each read
    // starts where the one before ended. The header takes 20 bytes, the magic and five fields less
    // one, four bytes each.
    if (!stream.ReadBuffer(readMagic, sizeof(readMagic)) || !ReadUint32(stream, version) ||
        !ReadUint32(stream, mesh.flags) || !ReadUint32(stream, vertexCount) || !ReadUint32(stream, triangleCount))
    {
        KIT_ERROR(kErrorInvalidParameter, "%s: the stream ends inside the header", operation);
        return false;
    }
    if (std::memcmp(readMagic, magic, sizeof(readMagic)) != 0 || version != kCookedVersion)
    {
        KIT_ERROR(kErrorInvalidParameter, "%s: not a cooked mesh of this kind and version", operation);
        return false;
    }
    // The counts are bounded before anything is computed or read from them; the loops below and
    // the index arithmetic rely on that.
    if (vertexCount < 3 || vertexCount > kMaxCookedVertices || triangleCount == 0 || triangleCount > kMaxCookedTriangles)
    {
        KIT_ERROR(kErrorInvalidParameter, "%s: %u vertices and %u triangles are beyond the kit's limits", operation,
                  vertexCount, triangleCount);
        return false;
    }
    std::vector<uint8_t> piece;
    for (size_t done = 0; done < vertexCount;)
    {
        // A mesh of 10000 vertices is read as 4096, 4096 and 1808. The count is at least 1 while
        // vertices remain, so the loop ends.
        size_t count = std::min(kReadPiece, (size_t)vertexCount - done);
        piece.resize(count * 12);
        if (!stream.ReadBuffer(piece.data(), piece.size()))
        {
            KIT_ERROR(kErrorInvalidParameter, "%s: the stream ends inside the vertices", operation);
            return false;
        }
        for (size_t i = 0; i < count; ++i)
        {
            float xyz[3];
            for (int k = 0; k < 3; ++k)
            {
                const uint8_t* b = &piece[i * 12 + (size_t)k * 4];
                uint32_t bits = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
                std::memcpy(&xyz[k], &bits, sizeof(float));
                if (!IsComputableLength(xyz[k]))
                {
                    KIT_ERROR(kErrorInvalidParameter, "%s: a vertex lies beyond what the kit computes with", operation);
                    return false;
                }
            }
            mesh.vertices.push_back(Vec3{xyz[0], xyz[1], xyz[2]});
        }
        done += count;
    }
    const size_t indexCount = (size_t)triangleCount * 3;
    for (size_t done = 0; done < indexCount;)
    {
        // Counted in indices: up to 12288 at a time, which is 4096 whole triangles or 24576 bytes.
        size_t count = std::min(kReadPiece * 3, indexCount - done);
        piece.resize(count * 2);
        if (!stream.ReadBuffer(piece.data(), piece.size()))
        {
            KIT_ERROR(kErrorInvalidParameter, "%s: the stream ends inside the triangles", operation);
            return false;
        }
        for (size_t i = 0; i < count; ++i)
        {
            uint16_t index = (uint16_t)(piece[i * 2] | piece[i * 2 + 1] << 8);
            // This is the check that lets TriangleMeshImpl and ConvexMeshImpl look vertices up by
            // index without testing again.
            if (index >= vertexCount)
            {
                KIT_ERROR(kErrorInvalidParameter, "%s: a triangle names vertex %u of %u", operation, (unsigned)index,
                          vertexCount);
                return false;
            }
            mesh.triangles.push_back(index);
        }
        done += count;
    }
    return true;
}

// Notes a cooking while the kit is recording. The triangle and convex cookers call it once nothing
// can be refused any more, so refused meshes leave no entry. The counts are the descriptor's, not
// those of the computed hull.
void RecordCooking(bool convex, uint32_t vertices, uint32_t triangles, uint32_t flags)
{
    if (IsKitRecording())
        GetKitRecord().meshesCooked.push_back(KitRecord::MeshCooking{convex, vertices, triangles, flags});
}

// Copies the point out, because a stride of any size from 12 up may leave it unaligned for a
// float. The offset is computed in size_t, so a large index times the stride does not wrap at 32
// bits; with stride 16, point 3 starts at byte 48.
Vec3 PointAt(const void* points, uint32_t stride, uint32_t i)
{
    float xyz[3];
    std::memcpy(xyz, static_cast<const uint8_t*>(points) + (size_t)i * stride, sizeof(xyz));
    return Vec3{xyz[0], xyz[1], xyz[2]};
}

// The stride must hold at least three floats. A count of 0 passes here, so the descriptors check
// their counts first. The caller's memory has to reach as far as the last point, since its size is
// not known here.
bool PointsValid(const void* points, uint32_t count, uint32_t stride)
{
    if (points == nullptr || stride < 12)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        Vec3 p = PointAt(points, stride, i);
        if (!IsComputableLength(p.x) || !IsComputableLength(p.y) || !IsComputableLength(p.z))
            return false;
    }
    return true;
}

// The triangle's three indices, 16- or 32-bit by the flags.
void TriangleAt(const void* triangles, uint32_t stride, uint32_t flags, uint32_t t, uint32_t out[3])
{
    const uint8_t* at = static_cast<const uint8_t*>(triangles) + (size_t)t * stride;
    for (int k = 0; k < 3; ++k)
    {
        // A 16-bit index goes through a variable of its own size and is then widened; copied
        // straight into out[k], it would leave half of that value unset.
        if (flags & kMeshFlag16BitIndices)
        {
            uint16_t index;
            std::memcpy(&index, at + (size_t)k * 2, sizeof(index));
            out[k] = index;
        }
        else
            std::memcpy(&out[k], at + (size_t)k * 4, sizeof(uint32_t));
    }
}

// A triangle takes 6 bytes with 16-bit indices and 12 with 32-bit ones, and the stride may not be
// smaller. Indices are compared at full width, before TakeCookedArrays narrows them: 65537 must
// fail here, as it would turn into 1 afterwards.
bool TrianglesValid(const void* triangles, uint32_t count, uint32_t stride, uint32_t flags, uint32_t vertexCount)
{
    uint32_t size = (flags & kMeshFlag16BitIndices) ? 6 : 12;
    if (triangles == nullptr || stride < size)
        return false;
    for (uint32_t t = 0; t < count; ++t)
    {
        uint32_t indices[3];
        TriangleAt(triangles, stride, flags, t, indices);
        if (indices[0] >= vertexCount || indices[1] >= vertexCount || indices[2] >= vertexCount)
            return false;
    }
    return true;
}

// The points and the triangles (16-bit, turned over when asked) of a mesh to cook; false, with a
// report, when cooking was not started or the descriptor is not valid.
bool TakeCookedArrays(const SimpleTriangleMesh& desc, bool valid, const char* operation, bool flip,
                      std::vector<Vec3>& vertices, std::vector<uint16_t>& triangles)
{
    if (!s_CookingStarted)
    {
        KIT_ERROR(kErrorInvalidOperation, "%s: cooking was not started", operation);
        return false;
    }
    // The caller passes the verdict of its own descriptor type, because triangle and cloth meshes
    // allow different flags. Everything below relies on it: the arrays are walked without further
    // checks.
    if (!valid)
    {
        KIT_ERROR(kErrorInvalidParameter, "%s: invalid mesh descriptor", operation);
        return false;
    }
    vertices.resize(desc.numVertices);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
        vertices[i] = PointAt(desc.points, desc.pointStrideBytes, i);
    triangles.resize((size_t)desc.numTriangles * 3);
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
    {
        uint32_t indices[3];
        TriangleAt(desc.triangles, desc.triangleStrideBytes, desc.flags & kMeshFlag16BitIndices, t, indices);
        // Swapping the last two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1.
        if (flip)
            std::swap(indices[1], indices[2]);
        // The cast loses nothing as long as kMaxCookedVertices is at most 65536, because each
        // index has been checked to be below the vertex count.
        for (int k = 0; k < 3; ++k)
            triangles[(size_t)t * 3 + (size_t)k] = (uint16_t)indices[k];
    }
    return true;
}

// Six times the signed volume of the tetrahedron formed by the origin and the three points. The
// three unit axes in order give 1, a volume of 1/6; swapping two of the points changes the sign.
float Determinant(const btVector3& a, const btVector3& b, const btVector3& c)
{
    return a.dot(b.cross(c));
}
} // namespace

// ---- Descriptors ------------------------------------------------------------------------------
bool TriangleMeshDesc::IsValid() const
{
    if (numVertices < 3 || numVertices > kMaxCookedVertices || numTriangles == 0 || numTriangles > kMaxCookedTriangles)
        return false;
    // Unknown bits are refused. CreateTriangleMesh applies the same mask to the stream's flags, so
    // a new flag has to be admitted in both places.
    if ((flags & ~(uint32_t)(kMeshFlagFlipNormals | kMeshFlag16BitIndices)) != 0)
        return false;
    return PointsValid(points, numVertices, pointStrideBytes) &&
           TrianglesValid(triangles, numTriangles, triangleStrideBytes, flags, numVertices);
}

bool ClothMeshDesc::IsValid() const
{
    if (numVertices < 3 || numVertices > kMaxCookedVertices || numTriangles == 0 || numTriangles > kMaxCookedTriangles)
        return false;
    if ((flags & ~(uint32_t)(kClothMesh16BitIndices | kClothMeshTearable)) != 0)
        return false;
    // The 16-bit choice is read through the triangle mesh's flag, here and in TakeCookedArrays, so
    // kClothMesh16BitIndices must be the same bit as kMeshFlag16BitIndices.
    return PointsValid(points, numVertices, pointStrideBytes) &&
           TrianglesValid(triangles, numTriangles, triangleStrideBytes, flags & kMeshFlag16BitIndices, numVertices);
}

bool ConvexMeshDesc::IsValid() const
{
    if (numVertices < 3 || numVertices > kMaxCookedVertices)
        return false;
    if ((flags & ~(uint32_t)(kMeshFlagFlipNormals | kMeshFlag16BitIndices | kMeshFlagComputeConvex)) != 0)
        return false;
    // The compute flag is required, since CookConvexMesh always builds the hull from the points
    // and takes no ready-made faces.
    if ((flags & kMeshFlagComputeConvex) == 0 || !PointsValid(points, numVertices, pointStrideBytes))
        return false;
    // Triangles are optional: with a count of 0 their pointer and stride are not looked at.
    return numTriangles == 0 ||
           (numTriangles <= kMaxCookedTriangles && TrianglesValid(triangles, numTriangles, triangleStrideBytes, flags, numVertices));
}

bool ConvexShapeDesc::IsValid() const
{
    // The tests run left to right, so the SDK pointer is known to be set before it is used.
    // OwnsMesh compares addresses with the SDK's list and does not read the mesh.
    SdkImpl* sdk = GetKitGlobals().sdk;
    return ShapeDesc::IsValid() && meshData != nullptr && sdk != nullptr && sdk->OwnsMesh(meshData) &&
           (meshFlags & ~(uint32_t)kMeshShapeSmoothSphereCollisions) == 0;
}

bool TriangleMeshShapeDesc::IsValid() const
{
    SdkImpl* sdk = GetKitGlobals().sdk;
    return ShapeDesc::IsValid() && meshData != nullptr && sdk != nullptr && sdk->OwnsMesh(meshData) &&
           (meshFlags & ~(uint32_t)kMeshShapeSmoothSphereCollisions) == 0;
}

// ---- Cooking ----------------------------------------------------------------------------------
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    std::vector<Vec3> vertices;
    std::vector<uint16_t> triangles;
    // Flipped: the winding turned over, so the face looks the other way.
    if (!TakeCookedArrays(desc, desc.IsValid(), "CookTriangleMesh", (desc.flags & kMeshFlagFlipNormals) != 0, vertices,
                          triangles))
        return false;
    RecordCooking(false, desc.numVertices, desc.numTriangles, desc.flags);
    // The flags are stored as the descriptor gave them, although the arrays already reflect them:
    // the winding is turned and the indices are 16-bit. They record how the mesh was cooked;
    // applying the flip again after reading would undo it.
    StoreCooked(stream, kTriangleMagic, desc.flags, vertices, triangles);
    return true;
}

bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    if (!s_CookingStarted)
    {
        KIT_ERROR(kErrorInvalidOperation, "CookConvexMesh: cooking was not started");
        return false;
    }
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CookConvexMesh: invalid convex mesh descriptor");
        return false;
    }
    // The hull computer gets a tightly packed copy, whatever stride the descriptor uses.
    std::vector<float> points((size_t)desc.numVertices * 3);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        Vec3 p = PointAt(desc.points, desc.pointStrideBytes, i);
        points[(size_t)i * 3] = p.x;
        points[(size_t)i * 3 + 1] = p.y;
        points[(size_t)i * 3 + 2] = p.z;
    }
    // The given triangles only name the points of the hull: its faces come from the points.
    btConvexHullComputer hull;
    // The two zeros are the shrink amount and its clamp: the hull keeps its full size.
    hull.compute(points.data(), 3 * sizeof(float), (int)desc.numVertices, 0.0f, 0.0f);
    if (hull.vertices.size() < 3 || hull.faces.size() == 0 || hull.vertices.size() > (int)kMaxCookedVertices)
    {
        KIT_ERROR(kErrorInvalidParameter, "CookConvexMesh: the points span no hull");
        return false;
    }
    // The order is kept, because the edges below name their corners by position in hull.vertices.
    // Points inside the hull are not in it, so there may be fewer vertices than points given.
    std::vector<Vec3> vertices;
    for (int i = 0; i < hull.vertices.size(); ++i)
        vertices.push_back(FromBt(hull.vertices[i]));
    std::vector<uint16_t> triangles;
    float volume = 0.0f;
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        // A face is given by the index of one of its edges; following getNextEdgeOfFace leads
        // round the face and back to that edge.
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const int a = first->getSourceVertex();
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        int b = edge->getSourceVertex();
        // Cuts the face into a fan around its first corner: corners 0, 1, 2, 3 give the triangles
        // 0, 1, 2 and 0, 2, 3. A face with n corners gives n - 2 triangles.
        for (edge = edge->getNextEdgeOfFace(); edge != first; edge = edge->getNextEdgeOfFace())
        {
            int c = edge->getSourceVertex();
            triangles.insert(triangles.end(), {(uint16_t)a, (uint16_t)b, (uint16_t)c});
            // This sums six times the volume; the factor does not matter, as just the sign is used
            // below.
            volume += Determinant(hull.vertices[a], hull.vertices[b], hull.vertices[c]);
            b = c;
        }
    }
    // Faces look outwards: the hull's volume comes out positive.
    if (volume < 0.0f)
        for (size_t t = 0; t < triangles.size(); t += 3)
            std::swap(triangles[t + 1], triangles[t + 2]);
    RecordCooking(true, desc.numVertices, desc.numTriangles, desc.flags);
    // The flags are 0 whatever the descriptor had, and CreateConvexMesh refuses any other value.
    StoreCooked(stream, kConvexMagic, 0, vertices, triangles);
    return true;
}

bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    std::vector<Vec3> vertices;
    std::vector<uint16_t> triangles;
    // Never flipped: ClothMeshDesc::IsValid admits no flip flag.
    if (!TakeCookedArrays(desc, desc.IsValid(), "CookClothMesh", false, vertices, triangles))
        return false;
    StoreCooked(stream, kClothMagic, desc.flags, vertices, triangles);
    return true;
}

bool InitCooking(Allocator*, OutputStream*)
{
    // Counted before the availability check, so the record also shows starts that failed.
    if (IsKitRecording())
        ++GetKitRecord().cookingStarts;
    if (!IsKitAvailable())
        return false;
    s_CookingStarted = true;
    return true;
}

// Starts are not counted: one call ends cooking however often InitCooking ran. A cooking that has
// already passed its check runs to its end.
void CloseCooking()
{
    s_CookingStarted = false;
}

// ---- Meshes -----------------------------------------------------------------------------------
TriangleMeshImpl::TriangleMeshImpl(std::vector<Vec3>&& vertices, std::vector<uint16_t>&& triangles, uint32_t flags)
    : m_Vertices(std::move(vertices)), m_Triangles(std::move(triangles)), m_Flags(flags)
{
    // Bullet keeps these pointers and copies nothing, so m_Vertices and m_Triangles must not be
    // resized or changed while the mesh lives.
    btIndexedMesh part;
    part.m_numTriangles = (int)GetTriangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = (int)m_Vertices.size();
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Vertices.data());
    // Together with PHY_FLOAT this requires Vec3 to begin with its three floats, x, y, z.
    part.m_vertexStride = sizeof(Vec3);
    // Bullet reads PHY_SHORT indices as unsigned, so indices above 32767 work too.
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    m_Arrays = new btTriangleIndexVertexArray();
    m_Arrays->addIndexedMesh(part, PHY_SHORT);
    // The box starts inside out, so the first vertex sets both corners.
    btVector3 minimum(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 maximum = -minimum;
    for (const Vec3& v : m_Vertices)
    {
        minimum.setMin(ToBt(v));
        maximum.setMax(ToBt(v));
    }
    // Every shape on the mesh starts from these bounds instead of walking the triangles.
    m_Arrays->setPremadeAabb(minimum, maximum);
    // The tree type needs 16-byte alignment, hence the aligned allocation and placement new. The
    // destructor has to undo both steps itself; a plain delete would not match.
    m_Tree = new (btAlignedAlloc(sizeof(btOptimizedBvh), 16)) btOptimizedBvh();
    // Built once for all shapes on the mesh, in quantized form, which needs the bounds. The arrays
    // must be complete by now.
    m_Tree->build(m_Arrays, true, minimum, maximum);
}

// Shapes from MakeBtShape point into the tree and the arrays, so none may be left. ReleaseMesh
// refuses while the reference count is not 0.
TriangleMeshImpl::~TriangleMeshImpl()
{
    m_Tree->~btOptimizedBvh();
    btAlignedFree(m_Tree);
    delete m_Arrays;
}

btBvhTriangleMeshShape* TriangleMeshImpl::MakeBtShape()
{
    // The last argument stops the shape from building a tree of its own; it borrows the mesh's
    // instead and does not free it. The quantization argument matches the one the tree was built
    // with.
    auto* shape = new btBvhTriangleMeshShape(m_Arrays, true, false);
    shape->setOptimizedBvh(m_Tree);
    return shape;
}

void TriangleMeshImpl::GetTriangle(uint32_t triangle, btVector3 corners[3]) const
{
    for (int k = 0; k < 3; ++k)
        corners[k] = ToBt(m_Vertices[m_Triangles[(size_t)triangle * 3 + (size_t)k]]);
}

btVector3 TriangleMeshImpl::FaceNormal(uint32_t triangle) const
{
    btVector3 c[3];
    GetTriangle(triangle, c);
    btVector3 normal = (c[1] - c[0]).cross(c[2] - c[0]);
    float length = normal.length();
    // The length is twice the triangle's area. A triangle collapsed to a line or a point gets the
    // zero vector instead of a division by nearly nothing, so callers cannot count on a unit
    // vector.
    return length > 1e-12f ? normal / length : btVector3(0, 0, 0);
}

// For each triangle edge, the triangle on its other side, or -1 for none. Entry 3 * t + k belongs
// to the edge from corner k of triangle t to the next corner. The first call builds the list and
// later ones return it, so two first calls must not overlap. Triangles 0, 1, 2 and 2, 1, 3 share
// edge 1-2: entry 1 becomes 1, entry 3 becomes 0, the others stay -1.
const std::vector<int32_t>& TriangleMeshImpl::GetNeighbours()
{
    if (!m_Neighbours.empty() || m_Triangles.empty())
        return m_Neighbours;
    m_Neighbours.assign(m_Triangles.size(), -1);
    // Each edge by its two vertices, lower first: the first triangle that had it.
    std::unordered_map<uint32_t, uint32_t> firstOwner;
    firstOwner.reserve(m_Triangles.size());
    for (uint32_t slot = 0; slot < m_Triangles.size(); ++slot)
    {
        uint32_t t = slot / 3;
        uint16_t a = m_Triangles[slot];
        // The last corner wraps to the first of the same triangle: slot 5 pairs with slot 3.
        uint16_t b = m_Triangles[t * 3 + (slot + 1) % 3];
        if (a == b)
            continue;
        // The direction is left out, since neighbours with matching winding run along their common
        // edge in opposite ways: 7 to 3 and 3 to 7 both give 3 << 16 | 7.
        uint32_t key = (uint32_t)std::min(a, b) << 16 | std::max(a, b);
        auto found = firstOwner.find(key);
        if (found == firstOwner.end())
        {
            firstOwner.emplace(key, slot);
            continue;
        }
        // Two triangles share it; a third one sharing it too leaves the pair as it was.
        if (m_Neighbours[found->second] == -1 && found->second / 3 != t)
        {
            m_Neighbours[found->second] = (int32_t)t;
            m_Neighbours[slot] = (int32_t)(found->second / 3);
        }
    }
    return m_Neighbours;
}

ConvexMeshImpl::ConvexMeshImpl(std::vector<Vec3>&& vertices, std::vector<uint16_t>&& triangles)
    : m_Vertices(std::move(vertices)), m_Triangles(std::move(triangles))
{
}

// Volume, centre of mass and inertia about that centre, for a density of 1. The faces must be
// closed and look outwards, as CookConvexMesh leaves them; the origin may lie outside the hull,
// because the surplus parts then count negative and cancel.
void ConvexMeshImpl::GetUnitMassProperties(float& volume, btVector3& centre, btMatrix3x3& inertia) const
{
    // Tetrahedra from the origin to each face: their signed volumes, centres and second
    // moments add up to the hull's.
    float sixVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    btMatrix3x3 covariance(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        btVector3 a = ToBt(m_Vertices[m_Triangles[t]]);
        btVector3 b = ToBt(m_Vertices[m_Triangles[t + 1]]);
        btVector3 c = ToBt(m_Vertices[m_Triangles[t + 2]]);
        float d = Determinant(a, b, c);
        sixVolume += d;
        weighted += (a + b + c) * d;
        btVector3 s = a + b + c;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                covariance[i][j] += d / 120.0f * (a[i] * a[j] + b[i] * b[j] + c[i] * c[j] + s[i] * s[j]);
    }
    volume = sixVolume / 6.0f;
    // Written as a negation so that a NaN volume ends here too, as do flat and inward-facing
    // meshes. The caller gets zeros throughout and can tell by the volume.
    if (!(volume > 0.0f))
    {
        volume = 0.0f;
        centre.setZero();
        inertia = btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
        return;
    }
    // A tetrahedron's centre is (a + b + c) / 4, the origin being its fourth corner; the 4 is
    // divided out here. For the tetrahedron of the three unit axes, the sum (1, 1, 1) over 4 gives
    // 0.25 on each axis.
    centre = weighted / (4.0f * sixVolume);
    // The second moments about the centre, then the inertia tensor of them.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            covariance[i][j] -= volume * centre[i] * centre[j];
    // The moment about x is the sum of the second moments along y and z, that is the trace less
    // the x one. In the same example each is 1/60 - 1/96 = 1/160, so each diagonal entry becomes
    // 1/80.
    float trace = covariance[0][0] + covariance[1][1] + covariance[2][2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inertia[i][j] = (i == j ? trace : 0.0f) - covariance[i][j];
}

// ---- The SDK's meshes -------------------------------------------------------------------------
TriangleMesh* SdkImpl::CreateTriangleMesh(Stream& stream)
{
    CookedMesh cooked;
    if (!ReadCooked(stream, kTriangleMagic, "CreateTriangleMesh", cooked))
        return nullptr;
    // ReadCooked passes the flags on unchecked, because the permitted bits differ with the kind of
    // mesh.
    if ((cooked.flags & ~(uint32_t)(kMeshFlagFlipNormals | kMeshFlag16BitIndices)) != 0)
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateTriangleMesh: unknown mesh flags %u", cooked.flags);
        return nullptr;
    }
    // The arrays are moved, so cooked is left without them. The SDK's list holds the mesh from
    // here until ReleaseTriangleMesh.
    auto* mesh = new TriangleMeshImpl(std::move(cooked.vertices), std::move(cooked.triangles), cooked.flags);
    m_TriangleMeshes.push_back(mesh);
    return mesh;
}

ConvexMesh* SdkImpl::CreateConvexMesh(Stream& stream)
{
    CookedMesh cooked;
    if (!ReadCooked(stream, kConvexMagic, "CreateConvexMesh", cooked))
        return nullptr;
    if (cooked.flags != 0)
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateConvexMesh: unknown mesh flags %u", cooked.flags);
        return nullptr;
    }
    auto* mesh = new ConvexMeshImpl(std::move(cooked.vertices), std::move(cooked.triangles));
    m_ConvexMeshes.push_back(mesh);
    return mesh;
}

ClothMesh* SdkImpl::CreateClothMesh(Stream& stream)
{
    CookedMesh cooked;
    if (!ReadCooked(stream, kClothMagic, "CreateClothMesh", cooked))
        return nullptr;
    if ((cooked.flags & ~(uint32_t)(kClothMesh16BitIndices | kClothMeshTearable)) != 0)
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateClothMesh: unknown mesh flags %u", cooked.flags);
        return nullptr;
    }
    auto* mesh = new ClothMeshImpl(std::move(cooked.vertices), std::move(cooked.triangles), cooked.flags);
    m_ClothMeshes.push_back(mesh);
    return mesh;
}

namespace
{
// The shared release of all three kinds. Ownership is checked first, by address alone, because the
// reference count can be read just from a mesh known to be alive. A refusal leaves the mesh and
// the list as they were.
template <class Impl, class Interface>
bool ReleaseMesh(std::vector<Impl*>& meshes, Interface& mesh, const char* operation)
{
    auto it = std::find(meshes.begin(), meshes.end(), static_cast<Impl*>(&mesh));
    if (it == meshes.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "%s: the mesh is not this SDK's", operation);
        return false;
    }
    if (mesh.GetReferenceCount() != 0)
    {
        KIT_ERROR(kErrorInvalidOperation, "%s: %d shapes still use the mesh", operation, mesh.GetReferenceCount());
        return false;
    }
    // Removed from the list before it is deleted, so OwnsMesh stops accepting it.
    meshes.erase(it);
    delete static_cast<Impl*>(&mesh);
    return true;
}
} // namespace

// The result is dropped: a caller learns of a refused release from the error report alone.
void SdkImpl::ReleaseTriangleMesh(TriangleMesh& mesh)
{
    ReleaseMesh(m_TriangleMeshes, mesh, "ReleaseTriangleMesh");
}

void SdkImpl::ReleaseConvexMesh(ConvexMesh& mesh)
{
    ReleaseMesh(m_ConvexMeshes, mesh, "ReleaseConvexMesh");
}

void SdkImpl::ReleaseClothMesh(ClothMesh& mesh)
{
    ReleaseMesh(m_ClothMeshes, mesh, "ReleaseClothMesh");
}

// Null gives false, since the list holds just meshes made by CreateClothMesh.
bool SdkImpl::OwnsMesh(const ClothMesh* mesh) const
{
    return std::find(m_ClothMeshes.begin(), m_ClothMeshes.end(), mesh) != m_ClothMeshes.end();
}

// Unlike ReleaseMesh this does not look at the reference counts, so whatever uses the meshes must
// be gone before.
void SdkImpl::DeleteClothMeshes()
{
    for (ClothMeshImpl* mesh : m_ClothMeshes)
        delete mesh;
    m_ClothMeshes.clear();
}

bool SdkImpl::OwnsMesh(const TriangleMesh* mesh) const
{
    return std::find(m_TriangleMeshes.begin(), m_TriangleMeshes.end(), mesh) != m_TriangleMeshes.end();
}

bool SdkImpl::OwnsMesh(const ConvexMesh* mesh) const
{
    return std::find(m_ConvexMeshes.begin(), m_ConvexMeshes.end(), mesh) != m_ConvexMeshes.end();
}
} // namespace physkit
