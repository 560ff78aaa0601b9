/*
 * Computes each transpose or product in a local matrix and stores it last, so a destination may be
 * one of its own operands; the plain copy gets the same freedom from memmove. The array product is
 * the single product repeated per element.
 */
#include "Runtime/Math/MatrixKernels.h"

#include <cstring>

void CopyMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    std::memmove(destination->m_Data, source->m_Data, sizeof(source->m_Data));
}

void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    Matrix4x4f result = *source;
    Matrix4x4Transpose(result);
    *destination = result;
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    // Matrix4x4MultiplyInPlace reads both inputs into registers before it writes.
    Matrix4x4f result = *a;
    Matrix4x4MultiplyInPlace(result, *b);
    *out = result;
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        MultiplyMatrices4x4(&a[i], &b[i], &out[i]);
}

void MultiplyMatrixArrayWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                 size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Both a[i] and b[i] are consumed before out[i] is stored, so an array can be overwritten
        // by its own results.
        Matrix4x4f product = *base;
        Matrix4x4MultiplyInPlace(product, a[i]);
        Matrix4x4MultiplyInPlace(product, b[i]);
        out[i] = product;
    }
}
