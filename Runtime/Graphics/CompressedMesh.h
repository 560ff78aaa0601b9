#pragma once
// A mesh's geometry quantised into bit vectors, the form a mesh with a compression level
// stores: positions, texture coordinates, normals and tangents as x and y with the sign of z
// apart, colours, the skin as weights in 31sts with their bone indices, and the 16-bit
// indices. The mesh's stored record holds it in place of the raw index buffer, skin and
// vertex data (Mesh::Transfer).
//
// Stored as "CompressedMesh": "m_Vertices", "m_UV", "m_BindPoses", "m_Normals", "m_Tangents"
// (float form), then "m_Weights", "m_NormalSigns", "m_TangentSigns", "m_BoneIndices",
// "m_Triangles", "m_Colors" (integer form).

#include <cstdint>

#include "Runtime/Core/Utilities/PackedBitVector.h"

class Mesh;

struct CompressedMesh
{
    // 3 values a vertex.
    PackedFloatVector m_Vertices;
    // 2 values a vertex, then the second set's 2 a vertex when the mesh has both.
    PackedFloatVector m_UV;
    // 16 values a matrix; read, never written.
    PackedFloatVector m_BindPoses;
    // x and y of each normal, of each tangent.
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    // 31sts; a vertex stores at most three weights, its last slot takes what they leave of 31.
    PackedIntVector m_Weights;
    // 1 where the normal's z is positive; for tangents two values, z and w.
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    // The four colour bytes r, g, b, a as one value, r lowest.
    PackedIntVector m_Colors;

    // Bits per value of positions, texture coordinates and normals at compression levels 1 to
    // 3 (any other level gives 0).
    static int GetVertexBits(int level);
    static int GetUVBits(int level);
    static int GetNormalBits(int level);

    // Packs the mesh's geometry at the level. A mesh with second texture coordinates but no
    // first ones logs an error and is packed without texture coordinates.
    void Compress(const Mesh& mesh, int level);
    // Replaces the mesh's indices, vertices, bind poses (when stored) and skin with what the
    // vectors hold. Only what the bytes hold is read: a vector that claims more values than
    // its bits give, a bit size above 32, or a vector in no bits claiming more values than
    // any mesh can use, refuses the whole record before anything changes. Answers why it was
    // refused, else null.
    const char* Decompress(Mesh& mesh) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
