/*
 * Writes transformed vertices, tightly packed, into the caller's buffer. TransformVertices tests
 * the channels' pointers and strides against the one layout the NEON kernels can walk, then either
 * picks a kernel from a table or falls back to TransformVerticesLoop. The loop goes vertex by
 * vertex through small writers that share and advance one output pointer, so the order of their
 * calls is the output layout. TransformSpriteVertices has a fixed source layout and goes straight
 * to a kernel.
 */
#include "Runtime/Math/VertexTransform.h"

#include <cstring>

#include "Runtime/Math/VertexKernels.h"

namespace
{
// M's 3x3 part times the normal scale, column by column, as the kernels build it.
struct NormalMatrix
{
    float n[9];

    explicit NormalMatrix(const Matrix4x4f& matrix)
    {
        const float scale = NormalTransformScale(matrix);
        // The source has four floats to a column and n has three, so m_Data[4..6], the second
        // column, lands in n[3..5].
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                n[column * 3 + row] = matrix.m_Data[column * 4 + row] * scale;
    }
};

// Each component summed in the kernels' order: column 0, 1, 2 (then the translation).
void WritePoint(uint8_t*& out, const float* m, const uint8_t* source)
{
    float p[3], r[3];
    // Goes through locals because source and out are byte pointers that need not be aligned for
    // float.
    std::memcpy(p, source, sizeof(p));
    for (int k = 0; k < 3; ++k)
        r[k] = m[k] * p[0] + m[4 + k] * p[1] + m[8 + k] * p[2] + m[12 + k];
    std::memcpy(out, r, sizeof(r));
    out += sizeof(r);
}

// Uses no translation, so moving an object leaves its normals and tangents unchanged. Writes 12
// bytes; a tangent's w is left to the caller.
void WriteDirection(uint8_t*& out, const NormalMatrix& normal, const uint8_t* source)
{
    const float* n = normal.n;
    float d[3], r[3];
    std::memcpy(d, source, sizeof(d));
    for (int k = 0; k < 3; ++k)
        r[k] = n[k] * d[0] + n[3 + k] * d[1] + n[6 + k] * d[2];
    std::memcpy(out, r, sizeof(r));
    out += sizeof(r);
}

void Copy(uint8_t*& out, const uint8_t* source, size_t size)
{
    std::memcpy(out, source, size);
    out += size;
}

// The portable loop: any channels, any streams.
void TransformVerticesLoop(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                           StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv0,
                           StrideIterator<Vector2f> uv1, StrideIterator<Vector4f> tangent, uint8_t* out,
                           const Matrix4x4f& matrix, size_t vertexCount)
{
    const float* m = matrix.m_Data;
    const NormalMatrix normalMatrix(matrix);
    for (size_t i = 0; i < vertexCount; ++i)
    {
        // With every channel present a vertex takes 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes. An absent
        // channel takes no space.
        WritePoint(out, m, position.GetPointer());
        ++position;
        if (!normal.IsNull())
        {
            WriteDirection(out, normalMatrix, normal.GetPointer());
            ++normal;
        }
        if (!color.IsNull())
        {
            Copy(out, color.GetPointer(), 4);
            ++color;
        }
        if (!uv0.IsNull())
        {
            Copy(out, uv0.GetPointer(), 8);
            ++uv0;
        }
        if (!uv1.IsNull())
        {
            Copy(out, uv1.GetPointer(), 8);
            ++uv1;
        }
        if (!tangent.IsNull())
        {
            WriteDirection(out, normalMatrix, tangent.GetPointer());
            // The w lies behind x, y and z at byte 12 and goes out as stored, since the matrix
            // applies only to the direction.
            Copy(out, tangent.GetPointer() + 12, 4);
            ++tangent;
        }
    }
}

template <class T>
bool InStride(const StrideIterator<T>& channel, size_t stride)
{
    return channel.IsNull() || channel.GetStride() == stride;
}
}

void TransformVertices(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                       StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv0, StrideIterator<Vector2f> uv1,
                       StrideIterator<Vector4f> tangent, void* destination, const Matrix4x4f& matrix,
                       size_t vertexCount, bool severalStreams)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (vertexCount == 0)
        return;

    // The kernels read one stream with a fixed walk: the normal straight after the position,
    // colour, uv0 and uv1 as one run of words. Vertices laid out otherwise take the loop.
    const size_t stride = position.GetStride();
    const uint8_t* base = position.GetPointer();
    // A tangent needs a normal because there is no channel set of positions and tangents alone.
    // Colour or uv1 needs uv0, which ties the run of extra words together.
    bool useKernel = !severalStreams && (tangent.IsNull() || !normal.IsNull()) &&
                     (!uv0.IsNull() || (color.IsNull() && uv1.IsNull()));
    // One stride steps all channels, and it is handed over as an int, hence the upper limit.
    useKernel = useKernel && stride > 0 && stride <= 0x7FFFFFFF && InStride(normal, stride) &&
                InStride(color, stride) && InStride(uv0, stride) && InStride(uv1, stride) && InStride(tangent, stride);
    useKernel = useKernel && (normal.IsNull() || normal.GetPointer() == base + 12);
    const uint8_t* extra = !color.IsNull() ? color.GetPointer() : uv0.GetPointer();
    // With colour at byte 24, uv0 must start at 28 and uv1 at 36.
    useKernel = useKernel && (color.IsNull() || uv0.GetPointer() == color.GetPointer() + 4) &&
                (uv1.IsNull() || uv1.GetPointer() == uv0.GetPointer() + 8);
    if (!useKernel)
    {
        TransformVerticesLoop(position, normal, color, uv0, uv1, tangent, out, matrix, vertexCount);
        return;
    }

    const int channels = tangent.IsNull() ? (normal.IsNull() ? kVertexPositions : kVertexPositionsNormals)
                                          : kVertexPositionsNormalsTangents;
    // The second table index is the length of the run in 4-byte words: colour and uv0 give 3, all
    // three give 5. A lone colour would give 1, but the tests above have already sent it to the
    // loop.
    const int words = (color.IsNull() ? 0 : 1) + (uv0.IsNull() ? 0 : 2) + (uv1.IsNull() ? 0 : 2);
    // The tangent has its own pointer, so only its stride was tested and not its place in the
    // vertex.
    TransformVerticesStridedNEON[channels][words](base, base + vertexCount * stride, extra, &matrix, out, (int)stride,
                                                  tangent.GetPointer());
}

void TransformSpriteVertices(void* destination, const void* source, size_t byteLength, const Matrix4x4f& matrix,
                             uint32_t color, bool wantNormal, bool wantTangent)
{
    const int channels = !wantNormal ? kVertexPositions
                                     : (wantTangent ? kVertexPositionsNormalsTangents : kVertexPositionsNormals);
    // Whole 20-byte vertices only.
    const uint8_t* begin = static_cast<const uint8_t*>(source);
    // The division drops an incomplete last vertex: 50 bytes become 40, which is two vertices.
    TransformVerticesNEON[channels](begin, begin + byteLength / 20 * 20, &matrix, destination, color);
}
